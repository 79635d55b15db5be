// The character codes that the program's rules name, as 8-bit codes: the
// number grammar, the item reader and the screen all read text by code,
// whatever the signedness of char.
#pragma once

#include <cstdint>

namespace values {

inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kQuote = 34;
inline constexpr std::uint8_t kComma = 44;

// The blanks that the item reader skips between items and the number grammar
// before a number: spaces, tabs and line feeds. `code` may also be one that
// stands for no character, such as -1 past the end.
constexpr bool IsBlank(int code) {
  return code == kSpace || code == kTab || code == kLineFeed;
}

}  // namespace values

// Text values: 0 to 32767 characters of 8 bits each, owned by the variable
// that holds them and copied on assignment, and the operations on them. Every
// operation gives a new text and leaves its arguments alone.
#pragma once

#include <string>
#include <string_view>

#include "values/wide.h"

namespace values {

using Text = std::string;

// The longest text a variable can hold.
inline constexpr int kMaxTextLength = 32767;

Integer TextLength(std::string_view text);

// LeftText, RightText, MidText, TrimLeft and JoinTexts: the emulated runtime's, not the report's.
//
// The first or last `count` characters; all of the text when it is shorter.
// A negative count stops the run with "Illegal function call".
Text LeftText(std::string_view text, Integer count);
Text RightText(std::string_view text, Integer count);

// `count` characters from position `start` (1 is the first), or those there
// are. A negative count, then a start below 1, stop the run with "Illegal
// function call"; a start past the end gives the empty text.
Text MidText(std::string_view text, Integer start, Integer count);

// The same three slices as views of `text`, for a slice that is only read:
// the same characters and the same errors, without a text of their own.
std::string_view LeftPart(std::string_view text, Integer count);
std::string_view RightPart(std::string_view text, Integer count);
std::string_view MidPart(std::string_view text, Integer start, Integer count);

// The text without its leading spaces; only the space counts, not a tab.
Text TrimLeft(std::string_view text);
// The same as a view of `text`, for a trimmed text that is only read.
std::string_view TrimLeftPart(std::string_view text);

// The left text's characters, then the right one's. Together longer than a
// text can be, they stop the run with "Illegal function call".
Text JoinTexts(std::string_view left, std::string_view right);

}  // namespace values

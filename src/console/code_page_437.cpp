#include "console/code_page_437.h"

#include <algorithm>

namespace console {
namespace {

// A glyph that were a C0 or C1 control, or DEL, would act on the terminal
// instead of showing; every glyph lies in the Basic Multilingual Plane, so
// UTF-8 needs at most three bytes for it.
constexpr bool IsShownAsIs(char32_t glyph) {
  return glyph >= 0x20 && !(glyph >= 0x7F && glyph <= 0x9F) && glyph <= 0xFFFF;
}
static_assert(std::all_of(kCodePage437.begin(), kCodePage437.end(), IsShownAsIs));

}  // namespace

void AppendGlyph(std::string& text, std::uint8_t code) {
  const char32_t glyph = kCodePage437[code];
  if (glyph < 0x80) {
    text.push_back(static_cast<char>(glyph));
  } else if (glyph < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
    text.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
    text.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  }
}

}  // namespace console

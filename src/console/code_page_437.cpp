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
  char bytes[3];
  text.append(bytes, WriteGlyph(bytes, code));
}

}  // namespace console

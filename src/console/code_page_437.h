// The PC's character set, code page 437, as the Unicode characters that show
// its glyphs, so that a screen of 8-bit character codes can be drawn on a
// UTF-8 terminal.
//
// Every code has a visible glyph: codes 1 to 31 and 127 are the PC's graphic
// symbols (faces, card suits, arrows, the house), not control codes, so no
// cell can ever move the terminal's cursor or start an escape sequence.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace console {

// Code 0 shows as a space, as on the PC, where it is a blank cell; 255 is the
// PC's no-break space.
// clang-format off
inline constexpr std::array<char32_t, 256> kCodePage437 = {
    // blank, faces, card suits, bullets, gender signs, notes, sun
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',       // 0x00
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',  // 0x08
    // pointers, arrows, pilcrow, section sign, right angle
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',  // 0x10
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',  // 0x18
    // ASCII as itself, and the house at 0x7F
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',                                         // 0x20
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',                                          // 0x28
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',                                          // 0x30
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',                                          // 0x38
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',                                          // 0x40
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',                                          // 0x48
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',                                          // 0x50
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',                                         // 0x58
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',                                          // 0x60
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',                                          // 0x68
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',                                          // 0x70
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',                                     // 0x78
    // accented letters and currency signs
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 0x80
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 0x88
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 0x90
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  // 0x98
    // accented letters, ordinals, fractions, guillemets
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // 0xA0
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // 0xA8
    // shades, single and double box drawing, blocks
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // 0xB0
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  // 0xB8
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // 0xC0
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  // 0xC8
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // 0xD0
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  // 0xD8
    // Greek letters and mathematical signs
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // 0xE0
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  // 0xE8
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // 0xF0
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',  // 0xF8
};
// clang-format on

// Every glyph in UTF-8, worked out once when the program is built: the
// terminal's picture spells out every cell of the screen, so this lookup is
// the innermost step of drawing it. Every glyph lies in the Basic
// Multilingual Plane, so three bytes always hold it.
struct GlyphBytes {
  std::array<char, 3> Bytes;
  std::uint8_t Length;  // 1 to 3
};
inline constexpr std::array<GlyphBytes, 256> kGlyphBytes = [] {
  std::array<GlyphBytes, 256> table{};
  for (std::size_t code = 0; code < table.size(); ++code) {
    const char32_t glyph = kCodePage437[code];
    GlyphBytes& bytes = table[code];
    if (glyph < 0x80) {
      bytes = {{static_cast<char>(glyph)}, 1};
    } else if (glyph < 0x800) {
      bytes = {{static_cast<char>(0xC0 | (glyph >> 6)), static_cast<char>(0x80 | (glyph & 0x3F))},
               2};
    } else {
      bytes = {
          {static_cast<char>(0xE0 | (glyph >> 12)), static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)),
           static_cast<char>(0x80 | (glyph & 0x3F))},
          3};
    }
  }
  return table;
}();

// Writes the glyph of `code` at `out` in UTF-8 and gives the end; `out` must
// have room for three bytes.
inline char* WriteGlyph(char* out, std::uint8_t code) {
  const GlyphBytes& glyph = kGlyphBytes[code];
  out[0] = glyph.Bytes[0];
  out[1] = glyph.Bytes[1];
  out[2] = glyph.Bytes[2];
  return out + glyph.Length;
}

// Appends the glyph of `code` to `text` in UTF-8 (one to three bytes).
void AppendGlyph(std::string& text, std::uint8_t code);

}  // namespace console

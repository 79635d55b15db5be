// Reading a number from text: the one number grammar of the program, used by
// TextToNumber and by the calendar's number items.
//
// Spaces, tabs and line feeds at the start are skipped. Then either
//
//   radix form:   "&" ["H" | "O"] ["+" | "-"] digits
//                 "&H" (either case) reads hexadecimal digits, "&O" octal
//                 ones; after any other character "&" reads octal and that
//                 character is already the first digit. No blanks inside.
//   decimal form: ["+" | "-"] digits with at most one "."
//                 [("E" | "D") ["+" | "-"] digits]
//                 letters in either case; spaces, tabs, line feeds and
//                 carriage returns anywhere inside are ignored; a second
//                 "." ends the number; the exponent letter belongs to the
//                 number even with no digits after it.
//
// and then an optional type mark, "%", "&", "!" or "#", right after. The
// first character that fits none of this ends the number and the rest of the
// text is ignored; a text without a number reads as +0.
//
// The radix digits make a 32-bit two's-complement value, negated after "-".
// Unless an "&" mark follows, a value whose upper 16 bits are zero is read as
// a 16-bit one: &HFFFF is -1, &H7FFF 32767, &H10000 65536.
//
// A decimal number is formed from its first 18 significant digits as a whole
// number N (later digits are dropped without rounding, though those before
// the point still move it), times the nearest wide value of one power of ten
// for the point and the exponent together; that product, rounded to the wide
// format, is stored as a double. Too large a value stops the run with
// "Overflow"; a tiny one becomes subnormal or 0. A number without a non-zero
// digit is +0.
//
// "%" needs a whole number (no point, no exponent) from -32768 to 32767, and
// "&" after a decimal number a whole number from -2147483648 to 2147483647;
// otherwise the run stops with "Type mismatch".
#pragma once

#include <cstddef>
#include <string_view>

#include "values/wide.h"

namespace values {

// A number read from the start of a text: its value, and how many characters
// from the start of the text it took, counting the blanks before it, the
// blanks it ignored and its type mark. The rest of the text begins there.
struct NumberReading {
  Double Value;
  std::size_t Length;
};

// Characters are 8-bit codes, whatever the signedness of char.
NumberReading ReadNumber(std::string_view text);

// The value of the number at the start of `text`, as ReadNumber reads it.
Double TextToNumber(std::string_view text);

// The powers of ten a decimal number is scaled by: k from kLeastPowerOfTen
// to kGreatestPowerOfTen. Below, every number reads as 0; above, every
// number with a non-zero digit is too large for a double.
inline constexpr int kLeastPowerOfTen = -341;
inline constexpr int kGreatestPowerOfTen = 308;

// The wide value nearest to 10^k, for k in that range.
Wide NearestPowerOfTen(int k);

}  // namespace values

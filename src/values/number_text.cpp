#include "values/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "frame/fatal_error.h"

namespace values {
namespace {

// The longest text is a double's: the sign position, 16 digits, the point,
// "D", the exponent's sign and three exponent digits make 23 characters. The
// printed form adds its one space.
constexpr int kLongestText = 23;
using TextBuffer = std::array<char, kLongestText + 1>;

// How many significant digits a floating kind keeps and the letter of its
// exponent form.
struct FloatingForm {
  int Digits;
  char ExponentLetter;
};
constexpr FloatingForm kRealForm{7, 'E'};
constexpr FloatingForm kDoubleForm{16, 'D'};

// A non-zero magnitude as 0.d1d2...dk x 10^Exponent, with d1 and dk not 0.
// Exponent lies in -323 to 309: a double's magnitudes run from about
// 4.9e-324 (0.49e-323) to about 1.8e308 (0.18e309), and a real's from about
// 1.4e-45 to 3.4e38 lie inside.
struct SignificantDigits {
  std::array<char, 16> Digits;
  int Count;  // k, 1 to 16
  int Exponent;
};

void DropTrailingZeros(SignificantDigits& number) {
  // d1 is not 0, so at least one digit stays.
  while (number.Digits[number.Count - 1] == '0') --number.Count;
}

// The magnitude rounded to nearest at 16 significant digits. A real converts
// to a double exactly, so one routine serves both kinds. The scientific form
// of to_chars with 15 digits after the point is exactly this rounding of the
// double's exact value, with a tie going to the even digit as every rounding
// of the run does.
//
// For a real, how such a tie goes never shows: it moves only the 16th digit,
// by one and without a carry when that digit is even, and the real's text
// depends on the 16 digits only through the first 8 and a carry out of the
// 9th to 16th, which rounding up from an odd 16th digit makes in both ways.
SignificantDigits SixteenDigitsOf(double magnitude) {
  // "d.ddddddddddddddde+XX": 1 + 1 + 15 + 1 + 1 + 2 or 3 characters, since a
  // double's decimal exponent lies in -324 to 308.
  std::array<char, 24> scientific;
  const char* const end = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                        magnitude, std::chars_format::scientific, 15)
                              .ptr;
  SignificantDigits number;
  number.Digits[0] = scientific[0];
  std::copy(&scientific[2], &scientific[17], &number.Digits[1]);
  int power = 0;
  for (const char* digit = &scientific[19]; digit != end; ++digit)
    power = 10 * power + *digit - '0';
  // d.ddd... x 10^power is 0.dddd... x 10^(power + 1).
  number.Exponent = (scientific[18] == '-' ? -power : power) + 1;
  number.Count = 16;
  DropTrailingZeros(number);
  return number;
}

// Keeps `keep` digits when there are more, adding one to the last kept digit
// when the next is 5 or more: an exact half goes away from zero. The carry
// turns the nines it passes into trailing zeros, which are dropped, and turns
// all nines into the single digit 1 of the next power of ten.
void KeepDigits(SignificantDigits& number, int keep) {
  if (number.Count <= keep) return;
  const bool roundUp = number.Digits[keep] >= '5';
  number.Count = keep;
  if (!roundUp) {
    DropTrailingZeros(number);
    return;
  }
  while (number.Count > 0 && number.Digits[number.Count - 1] == '9') --number.Count;
  if (number.Count == 0) {
    number.Digits[0] = '1';
    number.Count = 1;
    ++number.Exponent;
  } else {
    ++number.Digits[number.Count - 1];  // not a 9, so it becomes 1 to 9: never a trailing 0
  }
}

char* WriteSign(char* out, bool negative) {
  *out = negative ? '-' : ' ';
  return out + 1;
}

// Writes the sign position and the digits, and gives the end. With k digits
// D and q the power of ten of the last one, the point stands k + q digits
// after the first: the fixed form is used when at most form.Digits digits
// stand on either side of it, the exponent form otherwise.
char* WriteDigits(char* out, bool negative, const SignificantDigits& number, FloatingForm form) {
  out = WriteSign(out, negative);
  const char* const digits = number.Digits.data();
  const int k = number.Count;
  const int beforePoint = number.Exponent;  // k + q
  const int q = beforePoint - k;
  if (q >= -form.Digits && beforePoint <= form.Digits) {
    if (beforePoint <= 0) {
      *out++ = '.';
      out = std::fill_n(out, -beforePoint, '0');
      return std::copy_n(digits, k, out);
    }
    if (q >= 0) {
      out = std::copy_n(digits, k, out);
      return std::fill_n(out, q, '0');
    }
    out = std::copy_n(digits, beforePoint, out);
    *out++ = '.';
    return std::copy_n(digits + beforePoint, k - beforePoint, out);
  }
  *out++ = digits[0];
  if (k > 1) {
    *out++ = '.';
    out = std::copy_n(digits + 1, k - 1, out);
  }
  *out++ = form.ExponentLetter;
  const int power = beforePoint - 1;  // -324 to 308
  *out++ = power < 0 ? '-' : '+';
  int magnitude = std::abs(power);
  if (magnitude >= 100) {
    *out++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// The longest texts, in characters:
//   real, exponent form: sign, 7 digits, point, "E", sign, 2 digits (a
//     real's exponent lies in -45 to 38) = 13;
//   real, fixed form: sign, point, at most 7 places = 9;
//   double: 23 as for the buffer, its fixed form at most 18.
char* WriteFloating(char* out, double value, FloatingForm form) {
  // A fault that could have made an infinity or a NaN stops the run with
  // "Overflow" before the value is stored, so none can arrive here.
  if (!std::isfinite(value)) frame::Raise(frame::ErrorNumber::Overflow);
  if (value == 0) return std::copy_n(" 0", 2, out);  // +0 and -0 alike
  SignificantDigits number = SixteenDigitsOf(std::fabs(value));
  KeepDigits(number, form.Digits);
  return WriteDigits(out, value < 0, number, form);
}

char* WriteNumber(char* out, Long value) {
  out = WriteSign(out, value < 0);
  // The magnitude as an unsigned value, so that -2147483648 has one; it has
  // at most 10 digits.
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = value < 0 ? 0u - bits : bits;
  return std::to_chars(out, out + 10, magnitude).ptr;
}

char* WriteNumber(char* out, Integer value) {
  return WriteNumber(out, static_cast<Long>(value));
}
char* WriteNumber(char* out, Real value) {
  return WriteFloating(out, static_cast<double>(value), kRealForm);
}
char* WriteNumber(char* out, Double value) {
  return WriteFloating(out, value, kDoubleForm);
}

// The text is built in place and copied once into the result.
template <typename Value>
Text NumberTextOf(Value value, bool printed) {
  TextBuffer buffer;
  char* end = WriteNumber(buffer.data(), value);
  if (printed) *end++ = ' ';
  return Text(buffer.data(), end);
}

}  // namespace

Text NumberText(Integer value) {
  return NumberTextOf(value, false);
}
Text NumberText(Long value) {
  return NumberTextOf(value, false);
}
Text NumberText(Real value) {
  return NumberTextOf(value, false);
}
Text NumberText(Double value) {
  return NumberTextOf(value, false);
}

Text PrintedNumber(Integer value) {
  return NumberTextOf(value, true);
}
Text PrintedNumber(Long value) {
  return NumberTextOf(value, true);
}
Text PrintedNumber(Real value) {
  return NumberTextOf(value, true);
}
Text PrintedNumber(Double value) {
  return NumberTextOf(value, true);
}

}  // namespace values

#include "values/text_to_number.h"

#include <array>
#include <bit>
#include <cstdint>

#include "frame/fatal_error.h"
#include "values/character_codes.h"

namespace values {
namespace {

// ---------------------------------------------------------------------------
// The powers of ten.
//
// A decimal number with a non-zero digit is N x 10^k with N a whole number
// of 1 to 18 digits, 1 <= N <= 10^18 - 1, and its wide power P of 10^k is
// within a factor 1 +- 2^-64 of it. Only k from -341 to 308 can give a value
// that is neither 0 nor too large:
//
//   k >= 309:  N x P >= 10^309 (1 - 2^-64), and rounded to the wide format
//              it is still above 9 x 10^308, far above 2^1024 ~ 1.8 x 10^308:
//              as a double it is infinite, "Overflow", whatever N is.
//   k <= -342: N x P <= (10^18 - 1) x 10^-342 (1 + 2^-64) < 10^-324, below
//              2^-1075 ~ 2.47 x 10^-324, half the least subnormal double. Its
//              rounding is at most 2^-1075, itself a wide value, and that
//              stores as 0 (the tie goes to the even 0), whatever N is.
//
// Both ends are reached: 1E308 is a finite double, and
// 999999999999999999E-341 ~ 1.0 x 10^-323 stores as twice the least
// subnormal. Inside the range N x P lies between 10^-341 and 10^326, far
// inside the wide range (about 10^-4951 to 10^4932), so the product is an
// ordinary rounding and the one place a value can overflow is its storing as
// a double.
//
// The table is built at compile time with exact whole-number arithmetic,
// so it cannot drift from the rule it follows, and a test holds every entry
// against an independent multiple-precision library:
//
//   10^k  = 5^k x 2^k                 for k >= 0: 5^k exactly, then rounded
//   10^-j = (2^864 / 5^j) x 2^(-864-j)  for j >= 1: the quotient, floored
//
// 5^k fits in 64 bits up to k = 27, so 10^0 to 10^27 are exact. 2^864 / 5^j
// lies above 2^72 for every j up to 341, and it is never a whole number: its
// floor has more bits than are kept, and a non-zero remainder below them, so
// that its rounding never meets a tie.
// ---------------------------------------------------------------------------

// A wide value as Significand x 2^Exponent, Significand with its top bit set.
struct PowerOfTenParts {
  std::uint64_t Significand;
  int Exponent;
};

// A whole number below 2^896, as 32-bit words, lowest first: room for 5^308
// and for 2^864.
struct BigNumber {
  std::array<std::uint32_t, 28> Words{};
};

constexpr int kQuotientScale = 864;

constexpr void MultiplyByFive(BigNumber& n) {
  std::uint64_t carry = 0;
  for (std::uint32_t& word : n.Words) {
    const std::uint64_t product = std::uint64_t{word} * 5 + carry;  // < 5 x 2^32 + 5
    word = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
}

// Floors n / 5. Floored division by 5 j times is the floor of n / 5^j.
constexpr void DivideByFive(BigNumber& n) {
  std::uint64_t remainder = 0;
  for (auto word = n.Words.rbegin(); word != n.Words.rend(); ++word) {
    const std::uint64_t dividend = (remainder << 32) | *word;  // < 5 x 2^32
    *word = static_cast<std::uint32_t>(dividend / 5);
    remainder = dividend % 5;
  }
}

constexpr int BitLength(const BigNumber& n) {
  for (int i = static_cast<int>(n.Words.size()) - 1; i >= 0; --i) {
    const std::uint32_t word = n.Words[static_cast<std::size_t>(i)];
    if (word != 0) return 32 * i + std::bit_width(word);
  }
  return 0;
}

constexpr std::uint32_t WordAt(const BigNumber& n, int index) {
  return index < static_cast<int>(n.Words.size()) ? n.Words[static_cast<std::size_t>(index)] : 0;
}

// Bits first to first + 63 of n.
constexpr std::uint64_t BitsFrom(const BigNumber& n, int first) {
  const int word = first / 32;
  const int shift = first % 32;
  const std::uint64_t low = WordAt(n, word) | std::uint64_t{WordAt(n, word + 1)} << 32;
  if (shift == 0) return low;
  return low >> shift | std::uint64_t{WordAt(n, word + 2)} << (64 - shift);
}

// Whether any of the bits below bit `end` of n is set.
constexpr bool AnyBitBelow(const BigNumber& n, int end) {
  for (int word = 0; word < end / 32; ++word)
    if (WordAt(n, word) != 0) return true;
  return end % 32 != 0 && (WordAt(n, end / 32) & ((std::uint32_t{1} << (end % 32)) - 1)) != 0;
}

// The wide value nearest to (n + f) x 2^scale, ties to even, where f lies in
// (0, 1) when `floored` and is 0 otherwise. A floored n has more than 64
// bits, so that f always lies below its last kept bit.
constexpr PowerOfTenParts NearestWide(const BigNumber& n, int scale, bool floored) {
  int shift = BitLength(n) - 64;
  if (shift <= 0) return {BitsFrom(n, 0) << -shift, scale + shift};  // exact
  std::uint64_t significand = BitsFrom(n, shift);
  const bool half = (BitsFrom(n, shift - 1) & 1) != 0;
  const bool aboveHalf = floored || AnyBitBelow(n, shift - 1);
  if (half && (aboveHalf || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the top: 2^64 = 2^63 x 2
      significand = std::uint64_t{1} << 63;
      ++shift;
    }
  }
  return {significand, scale + shift};
}

constexpr auto kPowersOfTen = [] {
  std::array<PowerOfTenParts, kGreatestPowerOfTen - kLeastPowerOfTen + 1> table{};
  BigNumber five;  // 5^k
  five.Words[0] = 1;
  for (int k = 0; k <= kGreatestPowerOfTen; ++k) {
    table[static_cast<std::size_t>(k - kLeastPowerOfTen)] = NearestWide(five, k, false);
    MultiplyByFive(five);
  }
  BigNumber quotient;  // floor(2^864 / 5^j)
  quotient.Words[kQuotientScale / 32] = std::uint32_t{1} << (kQuotientScale % 32);
  for (int j = 1; j <= -kLeastPowerOfTen; ++j) {
    DivideByFive(quotient);
    table[static_cast<std::size_t>(-j - kLeastPowerOfTen)] =
        NearestWide(quotient, -kQuotientScale - j, true);
  }
  return table;
}();

// A few entries worked by hand: 10^0 and 10^1 are exact, and 0.1 is
// 0x0.CCCC...CCCC|CCCC... in binary, which rounds up in its last digit.
static_assert(kPowersOfTen[0 - kLeastPowerOfTen].Significand == 0x8000000000000000 &&
              kPowersOfTen[0 - kLeastPowerOfTen].Exponent == -63);
static_assert(kPowersOfTen[1 - kLeastPowerOfTen].Significand == 0xA000000000000000 &&
              kPowersOfTen[1 - kLeastPowerOfTen].Exponent == -60);
static_assert(kPowersOfTen[-1 - kLeastPowerOfTen].Significand == 0xCCCCCCCCCCCCCCCD &&
              kPowersOfTen[-1 - kLeastPowerOfTen].Exponent == -67);

// ---------------------------------------------------------------------------
// Reading.
// ---------------------------------------------------------------------------

constexpr int kEnd = -1;  // the code past the last character

// More significant digits than this are dropped: N < 10^18 < 2^63, a whole
// number that the 64-bit significand of the wide format holds exactly.
constexpr int kSignificantDigits = 18;

// The text and the reading position within it.
struct Cursor {
  std::string_view Text;
  std::size_t At = 0;
};

// The 8-bit code at the position, or kEnd.
int CodeAt(const Cursor& cursor) {
  if (cursor.At >= cursor.Text.size()) return kEnd;
  return static_cast<std::uint8_t>(cursor.Text[cursor.At]);
}

bool IsDigit(int code) {
  return code >= '0' && code <= '9';
}

// The value of a digit in the radix, or -1 when it is none.
int DigitValue(int code, unsigned radix) {
  int value = -1;
  if (IsDigit(code)) value = code - '0';
  if (code >= 'A' && code <= 'F') value = code - 'A' + 10;
  if (code >= 'a' && code <= 'f') value = code - 'a' + 10;
  return value < static_cast<int>(radix) ? value : -1;
}

bool IsTypeMark(int code) {
  return code == '%' || code == '&' || code == '!' || code == '#';
}

bool IsExponentLetter(int code) {
  return code == 'E' || code == 'e' || code == 'D' || code == 'd';
}

// Inside a decimal number a carriage return is ignored too.
bool IsIgnoredInDecimal(int code) {
  return IsBlank(code) || code == kCarriageReturn;
}

void SkipLeadingBlanks(Cursor& cursor) {
  while (IsBlank(CodeAt(cursor))) ++cursor.At;
}

void SkipIgnored(Cursor& cursor) {
  while (IsIgnoredInDecimal(CodeAt(cursor))) ++cursor.At;
}

// Takes a "+" or "-" at the cursor, if one stands there; true for "-".
bool TakeSign(Cursor& cursor) {
  const int code = CodeAt(cursor);
  if (code != '+' && code != '-') return false;
  ++cursor.At;
  return code == '-';
}

[[noreturn]] void TypeMismatch() {
  frame::Raise(frame::ErrorNumber::TypeMismatch);
}

// "&", then the radix letter, the sign and the digits; the cursor stands on
// the "&".
//
// The digits pass through a 32-bit value, so that digits past 32 bits push
// the highest ones out: &H123456789 is &H23456789. An unsigned value from
// 2^31 on is a negative long, &HFFFFFFFF is -1, and so always meets an "&"
// mark.
Double ReadRadixForm(Cursor& cursor) {
  ++cursor.At;
  unsigned radix = 8;
  const int letter = CodeAt(cursor);
  if (letter == 'H' || letter == 'h') {
    radix = 16;
    ++cursor.At;
  } else if (letter == 'O' || letter == 'o') {
    ++cursor.At;
  }
  const bool negative = TakeSign(cursor);
  std::uint32_t value = 0;
  for (int digit = DigitValue(CodeAt(cursor), radix); digit >= 0;
       digit = DigitValue(CodeAt(cursor), radix)) {
    value = value * radix + static_cast<std::uint32_t>(digit);  // modulo 2^32
    ++cursor.At;
  }
  if (negative) value = 0 - value;  // two's complement, modulo 2^32

  const int mark = CodeAt(cursor);
  if (IsTypeMark(mark)) ++cursor.At;
  const Double result = mark != '&' && value >> 16 == 0
                            ? Double(static_cast<std::int16_t>(value))   // modulo 2^16
                            : Double(static_cast<std::int32_t>(value));  // modulo 2^32
  if (mark == '%' && (result < -32768 || result > 32767)) TypeMismatch();
  return result;
}

// The parts of a decimal number as written: (-1)^Negative x Whole x 10^Scale.
struct DecimalNumber {
  bool Negative = false;
  std::uint64_t Whole = 0;  // the first significant digits: [0, 10^18)
  std::int64_t Scale = 0;   // the power of ten of Whole's last digit
  bool HasPoint = false;
  bool HasExponent = false;
};

// The sign, the digits, the point and the exponent, with the blanks among
// and after them.
DecimalNumber TakeDecimalNumber(Cursor& cursor) {
  DecimalNumber number;
  SkipIgnored(cursor);
  number.Negative = TakeSign(cursor);

  int counted = 0;  // digits in Whole, [0, 18]
  for (;;) {
    SkipIgnored(cursor);
    const int code = CodeAt(cursor);
    if (IsDigit(code)) {
      const int digit = code - '0';
      if (number.Whole == 0 && digit == 0) {
        if (number.HasPoint) --number.Scale;  // a leading zero only moves the point
      } else if (counted < kSignificantDigits) {
        number.Whole = number.Whole * 10 + static_cast<std::uint64_t>(digit);
        ++counted;
        if (number.HasPoint) --number.Scale;
      } else if (!number.HasPoint) {
        ++number.Scale;  // dropped, but it still stands before the point
      }
    } else if (code == '.' && !number.HasPoint) {
      number.HasPoint = true;
    } else {
      break;
    }
    ++cursor.At;
  }

  if (!IsExponentLetter(CodeAt(cursor))) return number;
  number.HasExponent = true;
  ++cursor.At;
  SkipIgnored(cursor);
  const bool negative = TakeSign(cursor);
  // The exponent stops growing once it reaches the text's length plus 342.
  // |Scale| is at most the number of digits, so from there on the sum lies
  // beyond the table on the exponent's side (342 or more, or -342 or less),
  // just as the exact sum would; below that the exponent is exact. Texts are
  // far shorter than 2^48 characters, so nothing here overflows.
  const auto cap = static_cast<std::int64_t>(cursor.Text.size()) - kLeastPowerOfTen + 1;
  std::int64_t exponent = 0;
  for (;;) {
    SkipIgnored(cursor);
    const int code = CodeAt(cursor);
    if (!IsDigit(code)) break;
    if (exponent < cap) exponent = exponent * 10 + (code - '0');
    ++cursor.At;
  }
  number.Scale += negative ? -exponent : exponent;
  return number;
}

Double DecimalValue(const DecimalNumber& number) {
  if (number.Whole == 0) return 0.0;  // +0, even after "-"
  if (number.Scale > kGreatestPowerOfTen) frame::Raise(frame::ErrorNumber::Overflow);
  if (number.Scale < kLeastPowerOfTen) return number.Negative ? -0.0 : 0.0;
  const Wide product =
      Wide::FromParts(number.Whole, 0) * NearestPowerOfTen(static_cast<int>(number.Scale));
  return StoreAsDouble(number.Negative ? -product : product);
}

Double ReadDecimalForm(Cursor& cursor) {
  const DecimalNumber number = TakeDecimalNumber(cursor);
  const Double value = DecimalValue(number);
  const int mark = CodeAt(cursor);
  if (!IsTypeMark(mark)) return value;
  ++cursor.At;
  const bool whole = !number.HasPoint && !number.HasExponent;
  if (mark == '%' && !(whole && value >= -32768 && value <= 32767)) TypeMismatch();
  if (mark == '&' && !(whole && value >= -2147483648.0 && value <= 2147483647.0)) TypeMismatch();
  return value;
}

// The common number, a few plain digits, read directly. Up to 15 digits make
// a whole number below 10^15 < 2^53, which a double holds exactly, just as
// the decimal form's product of the number and 10^0 gives it (and no
// non-zero digit gives +0 in both). The digits must be followed by something
// that cannot continue the number: a further digit, a point, an exponent
// letter, an ignored blank or a type mark leave the reading to the general
// forms. Gives false, and leaves the cursor alone, when the reading is not
// this plain. Without it, 162,960 instructions on a terminal, 1.36 x the
// floor, over the 1.35 limit.
bool ReadPlainDigits(Cursor& cursor, Double& value) {
  constexpr std::size_t kPlainDigits = 15;
  const std::size_t first = cursor.At;
  Cursor digits = cursor;
  std::uint64_t whole = 0;
  for (int code = CodeAt(digits); IsDigit(code) && digits.At - first < kPlainDigits;
       code = CodeAt(digits)) {
    whole = whole * 10 + static_cast<std::uint64_t>(code - '0');
    ++digits.At;
  }
  if (digits.At == first) return false;
  const int next = CodeAt(digits);
  if (IsDigit(next) || next == '.' || IsExponentLetter(next) || IsIgnoredInDecimal(next) ||
      IsTypeMark(next))
    return false;
  cursor.At = digits.At;
  value = static_cast<Double>(whole);
  return true;
}

Double ReadEitherForm(Cursor& cursor) {
  return CodeAt(cursor) == '&' ? ReadRadixForm(cursor) : ReadDecimalForm(cursor);
}

}  // namespace

Wide NearestPowerOfTen(int k) {
  const PowerOfTenParts& parts = kPowersOfTen[static_cast<std::size_t>(k - kLeastPowerOfTen)];
  return Wide::FromParts(parts.Significand, parts.Exponent);
}

NumberReading ReadNumber(std::string_view text) {
  Cursor cursor{text};
  SkipLeadingBlanks(cursor);
  Double value = 0;
  if (!ReadPlainDigits(cursor, value)) value = ReadEitherForm(cursor);
  return {value, cursor.At};
}

Double TextToNumber(std::string_view text) {
  return ReadNumber(text).Value;
}

}  // namespace values

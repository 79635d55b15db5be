#include "values/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "frame/fatal_error.h"
#include "values/bit_cast.h"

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

// base^0 to base^(Count - 1).
template <std::size_t Count>
constexpr std::array<std::uint64_t, Count> PowersOf(std::uint64_t base) {
  std::array<std::uint64_t, Count> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= base;
  }
  return powers;
}

// 10^0 to 10^19, the powers of ten a 64-bit word holds.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = PowersOf<20>(10);

int DigitCount(std::uint64_t value) {
  int count = 1;
  while (count < 20 && value >= kPowersOfTen[count]) ++count;
  return count;
}

// The magnitude of a non-zero finite double as Odd x 2^Power, with Odd odd.
struct BinaryForm {
  std::uint64_t Odd;
  int Power;
};

// The sign bit plays no part: the form is that of the magnitude.
BinaryForm BinaryFormOf(double value) {
  const auto bits = values::bit_cast<std::uint64_t>(value);
  const int field = static_cast<int>(bits >> 52 & 0x7ff);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int power = -1074;  // a subnormal is its fraction field x 2^-1074
  if (field != 0) {
    significand |= std::uint64_t{1} << 52;
    power = field - 1075;
  }
  const int zeros = std::countr_zero(significand);
  return {significand >> zeros, power + zeros};
}

// The first digits of a whole number: 17 of them when it has that many, one
// beyond the 16 kept so as to round by it, and whether any digit after those
// is not 0, which tells an exact half from a little more.
struct LeadingDigits {
  std::uint64_t Value;  // the digits as a whole number
  int Count;            // 1 to 17
  bool MoreAfter;
  int Total;  // how many digits the whole number has
};

// A non-zero whole number of up to 767 digits in base 10^9, least
// significant limb first, with no heap. The top limb is never 0.
class DecimalWhole {
 public:
  constexpr explicit DecimalWhole(std::uint64_t value) { AppendCarry(value); }

  constexpr void MultiplyByPowerOfTwo(int power) {
    for (; power >= 32; power -= 32) MultiplyBy(std::uint64_t{1} << 32);
    if (power > 0) MultiplyBy(std::uint64_t{1} << power);
  }

  constexpr void MultiplyByPowerOfFive(int power) {
    for (; power >= 13; power -= 13) MultiplyBy(kPowersOfFive[13]);
    if (power > 0) MultiplyBy(kPowersOfFive[power]);
  }

  LeadingDigits Leading() const;

 private:
  static constexpr int kLimbDigits = 9;
  static constexpr std::uint64_t kLimbBase = 1'000'000'000;
  static constexpr int kMaxLimbs = 86;  // 767 digits, 9 to a limb

  // 5^13 is the largest power of five below 2^32.
  static constexpr std::array<std::uint64_t, 14> kPowersOfFive = PowersOf<14>(5);

  // A factor of at most 2^32 keeps every step in 64 bits: a limb times it
  // is below 10^9 x 2^32, and the carry below 2^33.
  constexpr void MultiplyBy(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < count_; ++i) {
      const std::uint64_t product = limbs_[i] * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % kLimbBase);
      carry = product / kLimbBase;
    }
    AppendCarry(carry);
  }

  constexpr void AppendCarry(std::uint64_t carry) {
    for (; carry != 0; carry /= kLimbBase)
      limbs_[count_++] = static_cast<std::uint32_t>(carry % kLimbBase);
  }

  std::array<std::uint32_t, kMaxLimbs> limbs_;
  int count_ = 0;
};

// The largest whole number a double needs, (2^53 - 1) x 5^1074 for the
// doubles just above the smallest normal one, fits: working it out at compile
// time would fail on a write beyond the limbs.
static_assert([] {
  DecimalWhole largest((std::uint64_t{1} << 53) - 1);
  largest.MultiplyByPowerOfFive(1074);
  return true;
}());

LeadingDigits DecimalWhole::Leading() const {
  int limb = count_ - 1;
  const int topDigits = DigitCount(limbs_[limb]);
  LeadingDigits leading{limbs_[limb], topDigits, false, kLimbDigits * limb + topDigits};
  // Whole limbs while they fit, then the top of the one that brings the
  // count to 17; the rest only need to be zero or not.
  for (--limb; limb >= 0 && leading.Count < 17; --limb) {
    const int take = std::min(kLimbDigits, 17 - leading.Count);
    const std::uint64_t below = kPowersOfTen[kLimbDigits - take];
    leading.Value = leading.Value * kPowersOfTen[take] + limbs_[limb] / below;
    leading.MoreAfter |= limbs_[limb] % below != 0;
    leading.Count += take;
  }
  for (; limb >= 0 && !leading.MoreAfter; --limb) leading.MoreAfter = limbs_[limb] != 0;
  return leading;
}

// Rounds to nearest at 16 digits, an exact half going to the even digit;
// all nines carry into 1 at the next power of ten.
SignificantDigits RoundToSixteen(const LeadingDigits& leading, int exponent) {
  std::uint64_t digits = leading.Value;
  int count = leading.Count;
  if (count == 17) {
    const std::uint64_t next = digits % 10;
    digits /= 10;
    count = 16;
    if (next > 5 || (next == 5 && (leading.MoreAfter || digits % 2 != 0))) ++digits;
    if (digits == kPowersOfTen[16]) {
      digits = kPowersOfTen[15];
      ++exponent;
    }
  }
  SignificantDigits number;
  for (int i = count - 1; i >= 0; --i, digits /= 10)
    number.Digits[i] = static_cast<char>('0' + digits % 10);
  number.Count = count;
  number.Exponent = exponent;
  DropTrailingZeros(number);
  return number;
}

// The magnitude of a non-zero finite value rounded to nearest at 16
// significant digits. A real converts to a double exactly, so one routine
// serves both kinds. The double's exact value is the whole number N times
// 10^p: Odd x 2^Power itself when Power is not negative, and otherwise
// Odd x 5^-Power times 10^Power. N's digits are the value's, and with D of
// them the value is 0.d1d2... x 10^(D + p).
//
// For a real, how a tie at the 16th digit goes never shows: it moves only
// the 16th digit, by one and without a carry when that digit is even, and
// the real's text depends on the 16 digits only through the first 8 and a
// carry out of the 9th to 16th, which rounding up from an odd 16th digit
// makes in both ways.
SignificantDigits SixteenDigitsOf(double value) {
  const BinaryForm binary = BinaryFormOf(value);
  DecimalWhole whole(binary.Odd);
  int decimalPower = 0;  // p
  if (binary.Power >= 0) {
    whole.MultiplyByPowerOfTwo(binary.Power);
  } else {
    whole.MultiplyByPowerOfFive(-binary.Power);
    decimalPower = binary.Power;
  }
  const LeadingDigits leading = whole.Leading();
  return RoundToSixteen(leading, leading.Total + decimalPower);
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
char* WriteSignificantDigits(char* out, bool negative, const SignificantDigits& number,
                             FloatingForm form) {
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
  // A whole number of at most form.Digits digits is written in full, with no
  // point: its digits alone, the commonest text of all (days, years). Without
  // this shortcut, 501 more instructions a run in every setting.
  const double magnitude = value < 0 ? -value : value;
  if (magnitude < kPowersOfTen[static_cast<std::size_t>(form.Digits)]) {
    const auto whole = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude)
      return std::to_chars(WriteSign(out, value < 0), out + kLongestText, whole).ptr;
  }
  SignificantDigits number = SixteenDigitsOf(value);
  KeepDigits(number, form.Digits);
  return WriteSignificantDigits(out, value < 0, number, form);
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

template <ValueKind Kind>
Text NumberText(Kind value) {
  return NumberTextOf(value, false);
}

template <ValueKind Kind>
Text PrintedNumber(Kind value) {
  return NumberTextOf(value, true);
}

// Made here for each of the four kinds, the only ones a caller can name.
template Text NumberText(Integer);
template Text NumberText(Long);
template Text NumberText(Real);
template Text NumberText(Double);
template Text PrintedNumber(Integer);
template Text PrintedNumber(Long);
template Text PrintedNumber(Real);
template Text PrintedNumber(Double);

}  // namespace values

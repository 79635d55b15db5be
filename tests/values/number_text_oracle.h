// The reference for the text of reals and doubles: which number a text must
// show, worked out with MPFR and whole-number arithmetic, never with the
// program's own number-text code.
//
// MPFR gives the decimal digits of the exact binary value rounded to nearest
// at 16 significant digits. A real then keeps seven of them: the whole number
// the first seven make, plus one when the eighth is 5 or more. A double keeps
// all 16. The text under test is read back into its sign, digits and power of
// ten, and its shape is checked on the way: the fixed form exactly when at
// most the kept number of digits stand before and after the point.
#pragma once

#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace values::oracle {

// A number as its text shows it: Digits x 10^Power, with no trailing zero
// in Digits. Zero has Digits 0 and Power 0 and is never negative.
struct ShownNumber {
  bool Negative = false;
  std::uint64_t Digits = 0;
  int Power = 0;

  friend bool operator==(const ShownNumber&, const ShownNumber&) = default;
};

inline std::string Describe(const ShownNumber& number) {
  std::string text = number.Negative ? "-" : "";
  text.append(std::to_string(number.Digits)).append("e").append(std::to_string(number.Power));
  return text;
}

inline ShownNumber WithoutTrailingZeros(ShownNumber number) {
  if (number.Digits == 0) return ShownNumber{};
  while (number.Digits % 10 == 0) {
    number.Digits /= 10;
    ++number.Power;
  }
  return number;
}

inline int DigitCount(std::uint64_t digits) {
  int count = 1;
  while (digits >= 10) {
    digits /= 10;
    ++count;
  }
  return count;
}

// The number kinds: how many digits each keeps and its exponent letter.
struct Kind {
  int KeptDigits;
  char ExponentLetter;
};
inline constexpr Kind kReal{7, 'E'};
inline constexpr Kind kDouble{16, 'D'};

// The exact value rounded at 16 significant digits: Digits has exactly 16
// digits (or is 0), and the value is Digits x 10^Power.
struct SixteenDigits {
  bool Negative = false;
  std::uint64_t Digits = 0;
  int Power = 0;
};

// Seven digits, half away from zero on the eighth.
inline ShownNumber RoundedToSevenDigits(const SixteenDigits& sixteen) {
  if (sixteen.Digits == 0) return ShownNumber{};
  std::uint64_t seven = sixteen.Digits / 1'000'000'000;
  const std::uint64_t eighth = sixteen.Digits / 100'000'000 % 10;
  int power = sixteen.Power + 9;
  if (eighth >= 5) ++seven;
  if (seven == 10'000'000) {  // 9999999 went up to the next power of ten
    seven = 1'000'000;
    ++power;
  }
  return WithoutTrailingZeros({sixteen.Negative, seven, power});
}

inline ShownNumber AllSixteenDigits(const SixteenDigits& sixteen) {
  return WithoutTrailingZeros({sixteen.Negative, sixteen.Digits, sixteen.Power});
}

// One per thread: an MPFR value is not to be shared.
class MpfrOracle {
 public:
  MpfrOracle() { mpfr_init2(value_, 64); }  // holds a real or a double exactly
  ~MpfrOracle() { mpfr_clear(value_); }
  MpfrOracle(const MpfrOracle&) = delete;
  MpfrOracle& operator=(const MpfrOracle&) = delete;

  // At 16 digits, to nearest (MPFR_RNDN: a tie goes to the even digit), or
  // in the direction `rounding` gives.
  SixteenDigits OfRealAt16(float value, mpfr_rnd_t rounding = MPFR_RNDN) {
    mpfr_set_flt(value_, value, MPFR_RNDN);
    return Digits(rounding);
  }
  SixteenDigits OfDoubleAt16(double value, mpfr_rnd_t rounding = MPFR_RNDN) {
    mpfr_set_d(value_, value, MPFR_RNDN);
    return Digits(rounding);
  }

  ShownNumber OfReal(float value) { return RoundedToSevenDigits(OfRealAt16(value)); }
  ShownNumber OfDouble(double value) { return AllSixteenDigits(OfDoubleAt16(value)); }

  // The first `count` digits of the exact value, cut off: enough digits show
  // the whole exact value of a real, and how far it lies from a boundary.
  std::string ExactDigitsOfReal(float value, int count) {
    mpfr_set_flt(value_, value, MPFR_RNDN);
    std::vector<char> digits(count + 2);
    mpfr_exp_t exponent;
    mpfr_get_str(digits.data(), &exponent, 10, count, value_, MPFR_RNDZ);
    return digits.data() + (digits[0] == '-');
  }

 private:
  SixteenDigits Digits(mpfr_rnd_t rounding) {
    SixteenDigits number;
    if (mpfr_zero_p(value_)) return number;
    char digits[16 + 2];  // a sign, 16 digits and the terminating 0
    mpfr_exp_t exponent;  // the value is 0.d1...d16 x 10^exponent
    mpfr_get_str(digits, &exponent, 10, 16, value_, rounding);
    number.Negative = digits[0] == '-';
    for (const char* digit = digits + number.Negative; *digit != 0; ++digit) {
      number.Digits = 10 * number.Digits + static_cast<std::uint64_t>(*digit - '0');
    }
    number.Power = static_cast<int>(exponent) - 16;
    return number;
  }

  mpfr_t value_;
};

// A text read back into the number it shows.
struct ReadBack {
  ShownNumber Number;
  bool ExponentForm = false;
  std::string Error;  // empty when the text has one of the shapes of a number
};

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the text of a number of `kind`: a sign position, then "0", or a
// fixed form (digits with no leading 0, "." and digits with no trailing 0,
// or both around the point), or an exponent form (one digit, optionally "."
// and digits with no trailing 0, the letter, a sign and two exponent digits,
// three from 100 on).
inline ReadBack ReadNumberText(std::string_view text, Kind kind) {
  ReadBack read;
  auto fail = [&read](const char* why) {
    read.Error = why;
    return read;
  };
  if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) return fail("no sign position");
  const bool negative = text[0] == '-';
  const std::string_view body = text.substr(1);
  if (body == "0") return negative ? fail("negative zero") : read;

  const std::size_t letter = body.find(kind.ExponentLetter);
  const std::string_view mantissa = body.substr(0, letter);
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  if (!whole.empty() && whole[0] == '0') return fail("a leading 0");
  if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) {
    return fail("no digit after the point, or a trailing 0 after it");
  }

  // Digits x 10^power, with the point after the whole part.
  std::uint64_t digits = 0;
  int significant = 0;
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (!IsDigit(c)) return fail("not a digit");
      if (digits == 0 && c == '0') continue;  // zeros after the point, before the first digit
      if (++significant > 19) return fail("too many digits");
      digits = 10 * digits + static_cast<std::uint64_t>(c - '0');
    }
  }
  if (digits == 0) return fail("no non-zero digit");
  int power = -static_cast<int>(fraction.size());

  if (letter != std::string_view::npos) {
    read.ExponentForm = true;
    if (whole.size() != 1) return fail("not one digit before the point of the exponent form");
    const std::string_view exponent = body.substr(letter + 1);
    if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-')) {
      return fail("no exponent sign and digits");
    }
    int magnitude = 0;
    for (char c : exponent.substr(1)) {
      if (!IsDigit(c)) return fail("not an exponent digit");
      magnitude = 10 * magnitude + (c - '0');
      if (magnitude > 999) return fail("exponent too large");
    }
    const std::size_t width = exponent.size() - 1;
    if (width != (magnitude >= 100 ? 3u : 2u)) return fail("exponent not of two digits or three");
    if (magnitude == 0 && exponent[0] == '-') return fail("exponent -00");
    power += exponent[0] == '-' ? -magnitude : magnitude;
  }
  read.Number = WithoutTrailingZeros({negative, digits, power});

  // D of k digits times 10^q: fixed form iff q >= -P and k + q <= P, for P
  // the kept number of digits.
  const int k = DigitCount(read.Number.Digits);
  const int q = read.Number.Power;
  const bool fixed = q >= -kind.KeptDigits && k + q <= kind.KeptDigits;
  if (fixed == read.ExponentForm) {
    return fail(fixed ? "exponent form where the fixed form fits" : "fixed form beyond its range");
  }
  return read;
}

// Empty when `text` shows `expected`; otherwise what is wrong with it.
inline std::string TextMismatch(std::string_view text, const ShownNumber& expected, Kind kind) {
  const ReadBack read = ReadNumberText(text, kind);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the
  // same texts built with operator+.
  std::string mismatch;
  if (!read.Error.empty()) {
    mismatch.append("\"").append(text).append("\": ").append(read.Error);
  } else if (read.Number != expected) {
    mismatch.append("\"").append(text).append("\" shows ").append(Describe(read.Number));
    mismatch.append(", expected ").append(Describe(expected));
  }
  return mismatch;
}

inline std::string HexBits(std::uint64_t bits, int width) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%0*llx", width, static_cast<unsigned long long>(bits));
  return std::string("0x") + hex;
}

inline std::string WithValue(std::string mismatch, float value) {
  if (mismatch.empty()) return mismatch;
  return "real " + HexBits(std::bit_cast<std::uint32_t>(value), 8) + ": " + mismatch;
}
inline std::string WithValue(std::string mismatch, double value) {
  if (mismatch.empty()) return mismatch;
  return "double " + HexBits(std::bit_cast<std::uint64_t>(value), 16) + ": " + mismatch;
}

// Empty when `text` is the text of the real or double `value`.
inline std::string RealMismatch(MpfrOracle& oracle, float value, std::string_view text) {
  return WithValue(TextMismatch(text, oracle.OfReal(value), kReal), value);
}
inline std::string DoubleMismatch(MpfrOracle& oracle, double value, std::string_view text) {
  return WithValue(TextMismatch(text, oracle.OfDouble(value), kDouble), value);
}

// The tally of a sweep: how many values, how many wrong, and the first few.
struct Tally {
  std::uint64_t Checked = 0;
  std::uint64_t Mismatches = 0;
  std::vector<std::string> First;

  void Record(const std::string& mismatch) {
    ++Checked;
    if (mismatch.empty()) return;
    ++Mismatches;
    if (First.size() < 10) First.push_back(mismatch);
  }
  void Add(const Tally& other) {
    Checked += other.Checked;
    Mismatches += other.Mismatches;
    for (const std::string& line : other.First) {
      if (First.size() < 10) First.push_back(line);
    }
  }
};

}  // namespace values::oracle

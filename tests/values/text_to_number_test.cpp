#include "values/text_to_number.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

#include "frame/fatal_error_testing.h"
#include "values/text_to_number_model.h"

namespace values {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;

std::uint64_t BitsOf(Double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// A text with its control characters made visible, for failure messages.
std::string Shown(std::string_view text) {
  std::string shown = "\"";
  for (const char c : text) {
    if (c == '\t')
      shown += "\\t";
    else if (c == '\n')
      shown += "\\n";
    else if (c == '\r')
      shown += "\\r";
    else
      shown += c;
  }
  return shown + "\"";
}

struct ReadingCase {
  std::string text;
  Double value;        // compared bit for bit, so that +0 and -0 differ
  std::size_t length;  // characters taken from the start of the text
};

template <std::size_t Count>
void ExpectReadings(const ReadingCase (&cases)[Count]) {
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    const NumberReading reading = ReadNumber(c.text);
    EXPECT_EQ(BitsOf(reading.Value), BitsOf(c.value)) << std::hexfloat << reading.Value;
    EXPECT_EQ(reading.Length, c.length);
    EXPECT_EQ(BitsOf(TextToNumber(c.text)), BitsOf(c.value));
  }
}

TEST(TextToNumber, DecimalGrammar) {
  const ReadingCase cases[] = {
      {"", 0.0, 0},
      {"abc", 0.0, 0},  // no number at all
      {"12abc", 12.0, 2},
      {" \t\n12", 12.0, 5},  // leading spaces, tabs and line feeds
      {"+7", 7.0, 2},
      {"-", 0.0, 1},   // a lone sign is a number without digits: +0
      {"-0", 0.0, 2},  // no non-zero digit: +0, not -0
      {"-0.00", 0.0, 5},
      {".5", 0x1p-1, 2},
      {"1.2.3", 0x1.3333333333333p+0, 3},  // the second point ends the number
      {"1.", 1.0, 2},
      // Blanks inside are ignored, and those after the number belong to it.
      {"1 2", 12.0, 3},
      {"- 1\t2\n.\r5 ,", -12.5, 10},
      {"12 x", 12.0, 3},
      {"1e3", 1000.0, 3},
      {"1D3", 1000.0, 3},
      {"1d-2", 0x1.47ae147ae147bp-7, 4},
      {"25E+ 1", 250.0, 6},
      {"1E0000000000000000000000003", 1000.0, 27},  // leading zeros do not make it huge
      {"1E", 1.0, 2},  // the letter belongs to the number even without digits
      {"1e+", 1.0, 3},
      {"1E3.5", 1000.0, 3},  // no point in the exponent
      {"1E-3-", 0x1.0624dd2f1a9fcp-10, 4},
      {"E5", 0.0, 2},  // an exponent without digits before it: no non-zero digit
  };
  ExpectReadings(cases);
}

// Digits alone are the commonest number; whatever follows them decides
// whether it continues the number or ends it.
TEST(TextToNumber, DigitsAndWhatFollowsThem) {
  const ReadingCase cases[] = {
      {"0", 0.0, 1},
      {"007,", 7.0, 3},
      {"2024-", 2024.0, 4},
      {"12\xFF", 12.0, 2},
      {"12\r3", 123.0, 4},
      {"12\t3", 123.0, 4},
      {"12\n3", 123.0, 4},
      {"12.5", 12.5, 4},
      {"12E1", 120.0, 4},
      {"12d1", 120.0, 4},
      {"12!", 12.0, 3},
      {"12#", 12.0, 3},
      {"12&H1", 12.0, 3},
      {"999999999999999", 999999999999999.0, 15},
      {"000000000000000012", 12.0, 18},
      // 2^53 + 1, a tie between two doubles, goes to the even 2^53.
      {"9007199254740993", 0x1p+53, 16},
  };
  ExpectReadings(cases);
}

// Plain digits are read by a shortcut; a sign in front sends the same digits
// through the whole grammar. Whatever code follows them, both readings agree.
TEST(TextToNumber, PlainDigitsReadAsTheGrammarReadsThem) {
  for (int code = 0; code < 256; ++code) {
    const std::string after = std::string(1, static_cast<char>(code)) + "3";
    const std::string plain = "12" + after;
    const std::string withSign = "+12" + after;
    const auto plainError = FatalErrorOf([&] { ReadNumber(plain); });
    EXPECT_EQ(plainError, FatalErrorOf([&] { ReadNumber(withSign); })) << "code " << code;
    if (plainError) continue;
    const NumberReading viaShortcut = ReadNumber(plain);
    const NumberReading viaGrammar = ReadNumber(withSign);
    EXPECT_EQ(BitsOf(viaShortcut.Value), BitsOf(viaGrammar.Value)) << "code " << code;
    EXPECT_EQ(viaShortcut.Length + 1, viaGrammar.Length) << "code " << code;
  }
}

TEST(TextToNumber, RadixGrammar) {
  const ReadingCase cases[] = {
      {"&hff", 255.0, 4},
      {"&H 1", 0.0, 2},  // no blanks skipped inside: no digits
      {"&H", 0.0, 2},
      {"&", 0.0, 1},
      {" &O17", 15.0, 5},
      {"&o17", 15.0, 4},
      {"&17", 15.0, 3},  // any other character after "&" is the first octal digit
      {"&18", 1.0, 2},
      {"&H1fG", 31.0, 4},
      // A value whose upper 16 bits are zero is a 16-bit integer, unless an
      // "&" mark makes it a long.
      {"&HFFFF", -1.0, 6},
      {"&H7FFF", 32767.0, 6},
      {"&H8000", -32768.0, 6},
      {"&H10000", 65536.0, 7},
      {"&HFFFF&", 65535.0, 7},
      {"&HFFFF%", -1.0, 7},
      {"&HFFFF!", -1.0, 7},
      {"&O177777", -1.0, 8},
      // "-" negates the 32-bit value; the 16-bit reading looks at the result.
      {"&H-1", -1.0, 4},
      {"&-17", -15.0, 4},
      {"&H-FFFF", -65535.0, 7},
      {"&H-8000", -32768.0, 7},
      {"&H+10", 16.0, 5},
      // From 2^31 on the 32-bit value is negative, and digits past 32 bits
      // push the highest ones out.
      {"&H80000000", -2147483648.0, 10},
      {"&HFFFFFFFF&", -1.0, 11},
      {"&H123456789", 0x23456789, 11},
      {"&H12 %", 18.0, 4},  // the mark must follow at once
  };
  ExpectReadings(cases);
}

TEST(TextToNumber, TypeMarksAreTakenAndChecked) {
  const ReadingCase cases[] = {
      {"12%", 12.0, 3},
      {"12.5!", 12.5, 5},
      {"12.5#x", 12.5, 5},
      {"1E3!", 1000.0, 4},
      {"12&", 12.0, 3},
      {"12 %", 12.0, 4},  // the blank belongs to the number, so the mark follows it
      {"-32768%", -32768.0, 7},
      {"32767%", 32767.0, 6},
      {"-2147483648&", -2147483648.0, 12},
      {"2147483647&", 2147483647.0, 11},
      {"%", 0.0, 1},
      {"12%%", 12.0, 3},
  };
  ExpectReadings(cases);
}

TEST(TextToNumber, RoundingAtTheEdgesOfTheDoubleRange) {
  const ReadingCase cases[] = {
      {"1E308", 0x1.1ccf385ebc8a0p+1023, 5},
      {"1.7976931348623157e308", 0x1.fffffffffffffp+1023, 22},
      // Below the halfway point 1.797693134862315807...e308 to 2^1024.
      {"1.7976931348623158e308", 0x1.fffffffffffffp+1023, 22},
      {"2.2250738585072014e-308", 0x1p-1022, 23},
      {"1e-310", 0x0.012688b70e62bp-1022, 6},
      {"4.9406564584124654e-324", 0x0.0000000000001p-1022, 23},
      // On either side of 2^-1075 = 2.47032822920623272...e-324, half the
      // least subnormal.
      {"2.4703282292062328e-324", 0x0.0000000000001p-1022, 23},
      {"2.4703282292062327e-324", 0.0, 23},
      // The least power of ten that can give more than 0, and the one below.
      {"999999999999999999E-341", 0x0.0000000000002p-1022, 23},
      {"999999999999999999E-342", 0.0, 23},
      {"1E-400", 0.0, 6},
      {"-1E-400", -0.0, 7},  // a negative value that underflows keeps its sign
      {"1E-99999999999999999999999", 0.0, 26},
  };
  ExpectReadings(cases);
}

TEST(TextToNumber, OnlyEighteenSignificantDigitsCount) {
  // 2^53 + 1 lies halfway between two doubles. Rounded, the 19th digit would
  // lift it to 2^53 + 2; dropped, it leaves the tie, which goes to the even
  // 2^53.
  EXPECT_EQ(TextToNumber("9007199254740993.001"), 0x1p+53);
  EXPECT_EQ(TextToNumber("9007199254740993.01"), 0x1.0000000000001p+53);

  struct SameValue {
    std::string text;
    std::string same;
  };
  const SameValue cases[] = {
      // Dropped digits before the point still count for its position.
      {"123456789012345678901234", "123456789012345678E6"},
      {"12345678901234567899.5", "123456789012345678E2"},
      {"0.00000123456789012345678999", "123456789012345678E-23"},
      // Leading zeros are not significant, before the point or after it.
      {"000000000000000000001.5", "15E-1"},
      {"0.0000000000000000000000001234", "1234E-28"},
      // Digits and exponent move the point together: neither alone reaches
      // the double range.
      {"1" + std::string(400, '0') + "E-400", "1"},
      {"0." + std::string(400, '0') + "1E401", "1"},
      {"1" + std::string(308, '0'), "1E308"},
  };
  for (const SameValue& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BitsOf(TextToNumber(c.text)), BitsOf(TextToNumber(c.same)));
  }
}

TEST(TextToNumber, FatalErrors) {
  struct ErrorCase {
    std::string text;
    ErrorNumber error;
  };
  const ErrorCase cases[] = {
      {"1E400", ErrorNumber::Overflow},
      {"-1E400", ErrorNumber::Overflow},
      {"1E309", ErrorNumber::Overflow},  // the least power too large for every number
      // Above the halfway point 1.797693134862315807...e308 to 2^1024.
      {"1.7976931348623159e308", ErrorNumber::Overflow},
      {"1" + std::string(309, '0'), ErrorNumber::Overflow},
      {"1E99999999999999999999999", ErrorNumber::Overflow},
      {"1E400%", ErrorNumber::Overflow},  // the value is formed before its mark is checked
      {"12.5%", ErrorNumber::TypeMismatch},
      {"12.%", ErrorNumber::TypeMismatch},  // a point, even without a fraction
      {"1E2%", ErrorNumber::TypeMismatch},  // an exponent, even of a whole number
      {"32768%", ErrorNumber::TypeMismatch},
      {"-32769%", ErrorNumber::TypeMismatch},
      {"&H10000%", ErrorNumber::TypeMismatch},
      {"1.0&", ErrorNumber::TypeMismatch},
      {"2147483648&", ErrorNumber::TypeMismatch},
      {"-2147483649&", ErrorNumber::TypeMismatch},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(FatalErrorOf([&] { TextToNumber(c.text); }), c.error);
  }
}

TEST(TextToNumber, EveryPowerOfTenIsTheNearestWideValue) {
  WideModel model;
  mpz_t significand;
  mpz_init(significand);
  for (int k = kLeastPowerOfTen; k <= kGreatestPowerOfTen; ++k) {
    const mpfr_exp_t exponent = mpfr_get_z_2exp(significand, model.Power(k));
    const WideParts parts = NearestPowerOfTen(k).Parts();
    EXPECT_FALSE(parts.Negative);
    EXPECT_EQ(parts.Significand, mpz_get_ui(significand)) << "10^" << k;
    EXPECT_EQ(parts.Exponent, exponent) << "10^" << k;
  }
  mpz_clear(significand);
}

// A random decimal text, as written and as the model needs it.
struct RandomText : WrittenDecimal {
  std::string text;
  std::size_t length = 0;  // up to the end of the number and its mark
};

// Texts with up to 25 digits, a point or none, exponents across the double
// range and beyond, blanks inside, signs and marks. They are the same on
// every platform: the engine's sequence is fixed by the standard, and no
// library distribution is used.
class TextMaker {
 public:
  explicit TextMaker(std::uint64_t seed) : random_(seed) {}

  RandomText Make() {
    RandomText made;
    for (std::size_t blanks = Below(4) == 0 ? 1 + Below(2) : 0; blanks > 0; --blanks)
      made.text += " \t\n"[Below(3)];
    const std::size_t start = made.text.size();

    const std::size_t sign = Below(3);
    if (sign > 0) Put(made, sign == 1 ? '+' : '-');
    made.negative = sign == 2;
    const std::size_t count = Below(26);
    const std::size_t zeros = Below(4) == 0 ? Below(6) : 0;  // leading zeros
    made.hasPoint = Below(2) == 0;
    made.beforePoint = made.hasPoint ? Below(count + 1) : count;
    for (std::size_t i = 0; i <= count; ++i) {
      if (made.hasPoint && i == made.beforePoint) Put(made, '.');
      if (i == count) break;
      const char digit = i < zeros ? '0' : static_cast<char>('0' + Below(10));
      made.digits += digit;
      Put(made, digit);
    }

    if (Below(4) != 0) {
      made.hasExponent = true;
      Put(made, "EeDd"[Below(4)]);
      const std::size_t exponentSign = Below(3);
      if (exponentSign > 0) Put(made, exponentSign == 1 ? '+' : '-');
      made.exponentNegative = exponentSign == 2;
      std::string written;
      const std::size_t kind = Below(20);
      if (kind == 1) {
        written = std::to_string(1 + Below(9));
        for (std::size_t i = 18 + Below(12); i > 0; --i)
          written += static_cast<char>('0' + Below(10));
      } else if (kind > 1) {
        written = std::string(kind == 2 ? Below(4) : 0, '0');  // leading zeros
        written += std::to_string(Below(361));
      }  // kind 0: no digits, an exponent of 0
      for (const char digit : written) Put(made, digit);
      made.hugeExponent = written.size() > 18;
      if (!made.hugeExponent && !written.empty()) made.exponent = std::stol(written);
      if (made.exponentNegative) made.exponent = -made.exponent;
    }

    if (Below(3) == 0) {
      // "&" first would make the radix form.
      made.mark = made.text.size() == start ? "%!#"[Below(3)] : "%&!#"[Below(4)];
      made.text += made.mark;
    }
    made.length = made.text.size();
    // Nothing that could continue the number.
    constexpr std::string_view kRests[] = {"abc", ",7", "x1", "$"};
    if (Below(2) == 0) made.text += kRests[Below(4)];
    return made;
  }

 private:
  std::size_t Below(std::size_t bound) { return random_() % bound; }

  // A character of the number, sometimes with a blank after it.
  void Put(RandomText& made, char c) {
    made.text += c;
    if (Below(16) == 0) made.text += " \t\n\r"[Below(4)];
  }

  std::mt19937_64 random_;
};

// The correctly rounded double of a decimal text.
Double CorrectlyRounded(const std::string& decimal) {
  errno = 0;  // strtod reports underflow through it; the value is still right
  return std::strtod(decimal.c_str(), nullptr);
}

TEST(TextToNumber, RandomDecimalTextsFollowTheRule) {
  constexpr std::uint64_t kSeed = 0x4A756C69616E;
  constexpr int kTexts = 300000;
  TextMaker maker(kSeed);
  WideModel model;
  int failures = 0;
  int errors = 0;
  int compared = 0;
  int differFromWritten = 0;  // the written decimal, every digit, correctly rounded
  int differFromKept = 0;     // the 18 digits kept, correctly rounded
  for (int i = 0; i < kTexts && failures < 10; ++i) {
    const RandomText made = maker.Make();
    const Expected expected = ByTheRule(made, model);
    const auto where = [&] {
      return "seed " + std::to_string(kSeed) + ", text " + std::to_string(i) + ": " +
             Shown(made.text);
    };
    if (expected.error) {
      ++errors;
      const auto error = FatalErrorOf([&] { ReadNumber(made.text); });
      if (error != expected.error) {
        ++failures;
        ADD_FAILURE() << where() << " gave error " << (error ? static_cast<int>(*error) : 0)
                      << ", not " << static_cast<int>(*expected.error);
      }
      continue;
    }
    const NumberReading reading = ReadNumber(made.text);
    if (BitsOf(reading.Value) != BitsOf(expected.value) || reading.Length != made.length) {
      ++failures;
      ADD_FAILURE() << where() << " read " << std::hexfloat << reading.Value << " in "
                    << reading.Length << " characters, not " << expected.value << " in "
                    << made.length;
      continue;
    }
    if (!expected.scaled) continue;
    ++compared;
    std::string written = made.negative ? "-" : "";
    written += made.digits.substr(0, made.beforePoint) + "." +
               made.digits.substr(made.beforePoint) + "e" + std::to_string(made.exponent);
    if (BitsOf(CorrectlyRounded(written)) != BitsOf(reading.Value)) ++differFromWritten;
    const std::string kept = std::string(made.negative ? "-" : "") +
                             std::to_string(expected.whole) + "e" + std::to_string(expected.k);
    if (BitsOf(CorrectlyRounded(kept)) != BitsOf(reading.Value)) ++differFromKept;
  }
  std::printf(
      "[   NOTE   ] %d texts (seed %llu), %d stopping with an error; of %d numbers,\n"
      "[   NOTE   ] %d differ from the written decimal correctly rounded, %d from the\n"
      "[   NOTE   ] 18 digits kept correctly rounded\n",
      kTexts, static_cast<unsigned long long>(kSeed), errors, compared, differFromWritten,
      differFromKept);
}

}  // namespace
}  // namespace values

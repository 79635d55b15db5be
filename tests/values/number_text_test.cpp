#include "values/number_text.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/fatal_error_testing.h"
#include "values/number_text_oracle.h"

namespace values {
namespace {

using oracle::MpfrOracle;
using oracle::Tally;

constexpr Real RealOfBits(std::uint32_t bits) {
  return std::bit_cast<Real>(bits);
}
constexpr std::uint32_t BitsOf(Real value) {
  return std::bit_cast<std::uint32_t>(value);
}

// The largest bit pattern of a finite positive real and of a finite positive double.
constexpr std::uint32_t kLargestRealBits = 0x7f7fffff;
constexpr std::uint64_t kLargestDoubleBits = 0x7fefffffffffffff;

// Reports the first mismatches, and records the count under `property` in
// the test's XML report.
void ExpectNoMismatch(const Tally& tally, std::string_view context,
                      const char* property = "values_checked") {
  for (const std::string& line : tally.First) ADD_FAILURE() << context << ": " << line;
  EXPECT_EQ(tally.Mismatches, 0u) << context << ", of " << tally.Checked << " values";
  testing::Test::RecordProperty(property, std::to_string(tally.Checked));
}

// Only the four kinds have a text; any other type must be converted on
// purpose, as it must be to enter the wide format.
template <typename T>
constexpr bool kHasText = requires(T value) {
  NumberText(value);
  PrintedNumber(value);
};
static_assert(kHasText<Integer> && kHasText<Long> && kHasText<Real> && kHasText<Double>);
static_assert(!kHasText<bool> && !kHasText<char> && !kHasText<unsigned> &&
              !kHasText<std::int64_t> && !kHasText<long double>);
static_assert(!std::is_constructible_v<Wide, bool> &&
              !std::is_constructible_v<Wide, std::int64_t> &&
              !std::is_constructible_v<Wide, std::uint16_t> &&
              std::is_constructible_v<Wide, Integer> && std::is_constructible_v<Wide, Real>);

// ---------------------------------------------------------------------------
// Whole numbers

TEST(NumberTextOfWholeNumbers, SignPositionThenAllDigits) {
  struct Case {
    Long value;
    const char* text;
  };
  const Case longs[] = {
      {0, " 0"},
      {7, " 7"},
      {-7, "-7"},
      {45656, " 45656"},
      {-693975, "-693975"},
      {2147483647, " 2147483647"},
      {std::numeric_limits<Long>::min(), "-2147483648"},  // a magnitude with no positive Long
  };
  for (const Case& row : longs) {
    EXPECT_EQ(NumberText(row.value), row.text);
    EXPECT_EQ(PrintedNumber(row.value), std::string(row.text) + " ");
  }
  struct IntegerCase {
    Integer value;
    const char* text;
  };
  const IntegerCase integers[] = {
      {0, " 0"}, {366, " 366"}, {-1, "-1"}, {32767, " 32767"}, {-32768, "-32768"},
  };
  for (const IntegerCase& row : integers) {
    EXPECT_EQ(NumberText(row.value), row.text);
    EXPECT_EQ(PrintedNumber(row.value), std::string(row.text) + " ");
  }
}

// ---------------------------------------------------------------------------
// Reals and doubles: tables of the rules

struct RealCase {
  Real value;
  const char* text;
};

void ExpectRealTexts(const RealCase* first, const RealCase* last) {
  MpfrOracle oracle;
  for (const RealCase* row = first; row != last; ++row) {
    SCOPED_TRACE(oracle::HexBits(BitsOf(row->value), 8));
    EXPECT_EQ(NumberText(row->value), row->text);
    EXPECT_EQ(PrintedNumber(row->value), std::string(row->text) + " ");
    // The oracle agrees with the row, so that the sweeps below check the same rules.
    EXPECT_EQ(oracle::RealMismatch(oracle, row->value, row->text), "");
  }
}

template <std::size_t N>
void ExpectRealTexts(const RealCase (&rows)[N]) {
  ExpectRealTexts(rows, rows + N);
}

TEST(NumberTextOfReals, WrittenValues) {
  const RealCase rows[] = {
      {0x0p+0f, " 0"},
      {-0x0p+0f, " 0"},  // -0 has no sign
      {0x1.cp+2f, " 7"},
      {0x1.6ep+8f, " 366"},
      {0x1.fap+10f, " 2024"},
      {0x1.312cfep+23f, " 9999999"},
      {0x1.312dp+23f, " 1E+07"},           // 10000000
      {0x1.78c29cp+23f, " 1.234568E+07"},  // 12345678
      {0x1p+24f, " 1.677722E+07"},
      {0x1.2d6878p+20f, " 1234568"},  // 1234567.5
      {0x1.6d4p+8f, " 365.25"},
      {-0x1.52daep+19f, "-693975"},
      {0x1p-1f, " .5"},
      {-0x1p-1f, "-.5"},
      {0x1.555556p-2f, " .3333333"},   // nearest to one third
      {0x1.555556p-1f, " .6666667"},   // nearest to two thirds
      {0x1.ad7f2ap-24f, " .0000001"},  // 1.00000001e-7
      {0x1.01b2b2p-23f, " 1.2E-07"},   // 1.19999996e-7
      {0x1.c363ccp+126f, " 1.5E+38"},
  };
  ExpectRealTexts(rows);
}

TEST(NumberTextOfReals, SevenDigitsRoundHalfAwayFromZero) {
  const RealCase rows[] = {
      {0x1.2d6878p+20f, " 1234568"},       // 1234567.5
      {-0x1.2d6878p+20f, "-1234568"},      // away from zero, not up
      {0x1.312d0ap+23f, " 1.000001E+07"},  // 10000005: half to even would keep 1000000
      {0x1.fffffep+23f, " 1.677722E+07"},  // 16777215: 8th digit 1
      {0x1.fffffep-1f, " .9999999"},       // 0.99999994: 8th digit 4, the nines stay
      {0x1.3d61f8p+20f, " 1300000"},       // 1299999.5: the carry passes five nines
      // All seven digits 9 and the eighth 5 or more: the digit 1 of the next
      // power of ten.
      {0x1.47ae14p-7f, " .01"},       // 0.01 is 9.9999998e-3
      {0x1.0c6f7ap-20f, " .000001"},  // 9.99999997e-7
      {0x1.5798eep-27f, " 1E-08"},    // 9.99999994e-9
      {0x1.74876ep+36f, " 1E+11"},    // 99999997952
      {0x1.2ced32p+126f, " 1E+38"},   // 9.9999997e37
  };
  ExpectRealTexts(rows);
}

TEST(NumberTextOfReals, FixedFormUpToSevenPlacesEachSideOfThePoint) {
  // D has k digits and its last digit stands for 10^q.
  const RealCase rows[] = {
      {0x1.312cfep+23f, " 9999999"},   // k + q = 7
      {0x1.312dp+23f, " 1E+07"},       // k + q = 8
      {0x1.e240b4p+16f, " 123456.7"},  // 123456.703125
      {0x1.edd3aap+6f, " 123.4567"},     {0x1.8p+0f, " 1.5"},
      {0x1.f9adbcp-4f, " .1234567"},      // q = -7
      {0x1.948afcp-7f, " 1.234567E-02"},  // q = -8, with only one place before the digits
      {0x1.99999ap-5f, " .05"},          {0x1.ad7f2ap-24f, " .0000001"},  // q = -7
      {0x1.01b2b2p-23f, " 1.2E-07"},                                      // q = -8
      {0x1.98059ap-24f, " 9.5E-08"},  // 9.49999997e-8 rounds to 95 x 10^-9
  };
  ExpectRealTexts(rows);
}

TEST(NumberTextOfReals, ExponentOfTwoDigits) {
  const RealCase rows[] = {
      {0x1.fffffep+127f, " 3.402823E+38"},  // the largest real
      {-0x1.fffffep+127f, "-3.402823E+38"},
      {0x1p-126f, " 1.175494E-38"},  // the smallest normal real
      {0x1p-149f, " 1.401298E-45"},  // the smallest real
      {-0x1p-149f, "-1.401298E-45"},
      {0x1.8p+26f, " 1.006633E+08"},  // 100663296: the exponent's leading 0
  };
  ExpectRealTexts(rows);
}

struct DoubleCase {
  Double value;
  const char* text;
};

TEST(NumberTextOfDoubles, SixteenDigitsAndTheLetterD) {
  const DoubleCase rows[] = {
      {0x0p+0, " 0"},
      {-0x0p+0, " 0"},
      {0x1.6d4p+8, " 365.25"},
      {0x1.999999999999ap-4, " .1"},  // 0.1000000000000000055
      {0x1.5555555555555p-2, " .3333333333333333"},
      {-0x1.5555555555555p-1, "-.6666666666666666"},  // 0.66666666666666663: the 17th digit is 2
      {0x1.5bf0a8b145769p+1, " 2.718281828459045"},
      {0x1.34a4584fd0fdfp+10, " 1234.567890123457"},  // ...4566638: rounds up at the 16th digit
      // D has k digits and its last digit stands for 10^q.
      {0x1.c6bf52634p+49, " 1000000000000000"},           // 1e15: k + q = 16
      {0x1.1c37937e08p+53, " 1D+16"},                     // 1e16: k + q = 17
      {0x1.18b54f22aebp+50, " 1234567890123456"},         // k + q = 16
      {0x1.5ee2a2eb5a5c4p+53, " 1.234567890123457D+16"},  // 12345678901234568: k + q = 17
      {0x1p+54, " 1.801439850948198D+16"},               // 18014398509481984: the 17th digit 4 goes
      {0x1.cd2b297d889bcp-54, " .0000000000000001"},     // 1e-16: q = -16
      {0x1.14b37f4b51f71p-53, " 1.2D-16"},               // 1.2e-16: q = -17
      {0x1.f9add3746f659p-4, " .1234567890123456"},      // q = -16
      {0x1.948b0f90591e1p-7, " 1.234567890123456D-02"},  // q = -17
      // Exponents of two digits and of three.
      {0x1.4f8b588e368f1p-17, " .00001"},  // 1e-5: q = -5
      {0x1.70ef54646d497p-57, " 1D-17"},
      {0x1.b1ae4d6e2ef5p+69, " 1D+21"},
      {0x1.249ad2594c37dp+332, " 1D+100"},
      {0x1.bff2ee48e053p-333, " 1D-100"},
      {0x1.fffffffffffffp+1023, " 1.797693134862316D+308"},  // the largest double
      {0x0.0000000000001p-1022, " 4.940656458412465D-324"},  // the smallest double
      {-0x0.0000000000001p-1022, "-4.940656458412465D-324"},
      // Exact halves at the 16th digit go to the even digit, as every
      // rounding of the run does.
      {0x1.c6bf526340004p+49, " 1000000000000000"},  // 1000000000000000.5
      {0x1.c6bf52634000cp+49, " 1000000000000002"},  // 1000000000000001.5
      {0x1.c6bf526340014p+49, " 1000000000000002"},  // 1000000000000002.5
  };
  MpfrOracle oracle;
  for (const DoubleCase& row : rows) {
    SCOPED_TRACE(oracle::HexBits(std::bit_cast<std::uint64_t>(row.value), 16));
    EXPECT_EQ(NumberText(row.value), row.text);
    EXPECT_EQ(PrintedNumber(row.value), std::string(row.text) + " ");
    EXPECT_EQ(oracle::DoubleMismatch(oracle, row.value, row.text), "");
  }
}

TEST(NumberTextOfReals, NonFiniteValueStopsTheRunWithOverflow) {
  // No fault lets one through to be stored; should one arrive, the run stops
  // rather than showing a made-up number.
  using frame::ErrorNumber;
  EXPECT_EQ(frame::FatalErrorOf([] { NumberText(std::numeric_limits<Real>::infinity()); }),
            ErrorNumber::Overflow);
  EXPECT_EQ(frame::FatalErrorOf([] { PrintedNumber(-std::numeric_limits<Double>::infinity()); }),
            ErrorNumber::Overflow);
  EXPECT_EQ(frame::FatalErrorOf([] { NumberText(std::numeric_limits<Double>::quiet_NaN()); }),
            ErrorNumber::Overflow);
}

// ---------------------------------------------------------------------------
// Reals and doubles against MPFR

enum class Signs { Positive, Both };

// Every real whose bit pattern lies in [first, last].
void CheckRealRange(MpfrOracle& oracle, Tally& tally, std::uint32_t first, std::uint32_t last,
                    Signs signs) {
  for (std::uint64_t bits = first; bits <= last; ++bits) {
    const Real value = RealOfBits(static_cast<std::uint32_t>(bits));
    tally.Record(oracle::RealMismatch(oracle, value, NumberText(value)));
    if (signs == Signs::Both)
      tally.Record(oracle::RealMismatch(oracle, -value, NumberText(-value)));
  }
}

// The bit pattern of the real nearest to 10^power, as MPFR rounds it.
std::uint32_t RealNearestPowerOfTen(int power) {
  mpfr_t ten;
  mpfr_init2(ten, 256);
  mpfr_set_str(ten, ("1e" + std::to_string(power)).c_str(), 10, MPFR_RNDN);
  const float nearest = mpfr_get_flt(ten, MPFR_RNDN);
  mpfr_clear(ten);
  return BitsOf(nearest);
}

TEST(NumberTextAgreesWithMpfr, EveryRealAcrossTheBoundariesOfTheForms) {
  // 2^16 reals on each side of each place where the digits or the form
  // change: 10^-8, below which no real has a fixed form; 10^-7, the last
  // place of the fixed form; 1, where ".9999999" meets "1"; 2^23, from which
  // every real is whole; 10^7, where seven plain digits give way to the
  // exponent form; and 2^24, the first real with eight digits that are not
  // all its own.
  constexpr std::uint32_t kReach = 1u << 16;
  MpfrOracle oracle;
  Tally tally;
  for (std::uint32_t boundary :
       {RealNearestPowerOfTen(-8), RealNearestPowerOfTen(-7), BitsOf(0x1p+0f), BitsOf(0x1p+23f),
        RealNearestPowerOfTen(7), BitsOf(0x1p+24f)}) {
    CheckRealRange(oracle, tally, boundary - kReach, boundary + kReach - 1, Signs::Positive);
  }
  ExpectNoMismatch(tally, "across the boundaries of the forms");
}

TEST(NumberTextAgreesWithMpfr, AroundEveryPowerOfTen) {
  // 1e-45 to 1e38 are the powers of ten within the reals; around each, the
  // digits carry into the next power and the form may change.
  constexpr int kUlps = 64;
  MpfrOracle oracle;
  Tally tally;
  for (int power = -45; power <= 38; ++power) {
    const std::uint32_t nearest = RealNearestPowerOfTen(power);
    const std::uint32_t first = nearest > kUlps ? nearest - kUlps : 1;
    const std::uint32_t last = std::min(nearest + kUlps, kLargestRealBits);
    CheckRealRange(oracle, tally, first, last, Signs::Both);
  }
  ExpectNoMismatch(tally, "reals around powers of ten", "reals_checked");

  Tally doubles;
  for (int power = -323; power <= 308; ++power) {
    mpfr_t ten;
    mpfr_init2(ten, 256);
    mpfr_set_str(ten, ("1e" + std::to_string(power)).c_str(), 10, MPFR_RNDN);
    const auto nearest = std::bit_cast<std::uint64_t>(mpfr_get_d(ten, MPFR_RNDN));
    mpfr_clear(ten);
    for (std::uint64_t bits = nearest - std::min<std::uint64_t>(nearest - 1, kUlps);
         bits <= std::min<std::uint64_t>(nearest + kUlps, kLargestDoubleBits); ++bits) {
      const auto value = std::bit_cast<Double>(bits);
      doubles.Record(oracle::DoubleMismatch(oracle, value, NumberText(value)));
      doubles.Record(oracle::DoubleMismatch(oracle, -value, NumberText(-value)));
    }
  }
  ExpectNoMismatch(doubles, "doubles around powers of ten", "doubles_checked");
}

// Every real whose exact decimal value has eight significant digits, the
// last a 5: there the eighth digit is an exact half, which goes away from
// zero. Such a real is m x 2^-n with m odd and m x 5^n the eight-digit whole
// number, or a whole real of eight digits ending in 5. Its expected text
// follows from those digits alone.
TEST(NumberTextOfReals, EveryExactHalfAtTheEighthDigitGoesAwayFromZero) {
  Tally tally;
  auto check = [&tally](Real value, std::uint64_t eightDigits, int power) {
    // eightDigits x 10^power; seven digits, one more for the half.
    const oracle::ShownNumber expected =
        oracle::RoundedToSevenDigits({false, eightDigits * 100'000'000, power - 8});
    tally.Record(
        oracle::WithValue(oracle::TextMismatch(NumberText(value), expected, oracle::kReal), value));
  };
  std::uint64_t fivePower = 1;
  for (int n = 1; n <= 11; ++n) {  // 5^11 x 1 is the last to stay below 10^8
    fivePower *= 5;
    for (std::uint64_t m = 1; m < (1u << 24); m += 2) {
      const std::uint64_t digits = m * fivePower;
      if (digits < 10'000'000) continue;
      if (digits >= 100'000'000) break;
      check(std::ldexp(static_cast<Real>(m), -n), digits, -n);  // m < 2^24: exact
    }
  }
  for (std::uint64_t whole = 10'000'005; whole < (1u << 24); whole += 10) {
    check(static_cast<Real>(whole), whole, 0);
  }
  ExpectNoMismatch(tally, "exact halves at the eighth digit");
  // Found by counting: no other real has an eighth digit of 5 and zeros
  // after it at 16 digits, as the exhaustive sweep confirms.
  EXPECT_EQ(tally.Checked, 10'316'329u);
}

// Random bit patterns over the whole range; the seed is fixed, so a failure
// repeats.
constexpr std::uint64_t kSeed = 0x6a756c69616e;

TEST(NumberTextAgreesWithMpfr, RandomReals) {
  std::mt19937_64 random(kSeed);
  MpfrOracle oracle;
  Tally tally;
  while (tally.Checked < 2'000'000) {
    const auto bits = static_cast<std::uint32_t>(random());
    const Real value = RealOfBits(bits);
    if (!std::isfinite(value)) continue;
    tally.Record(oracle::RealMismatch(oracle, value, NumberText(value)));
  }
  ExpectNoMismatch(tally, "random reals, seed " + oracle::HexBits(kSeed, 12));
}

TEST(NumberTextAgreesWithMpfr, RandomDoubles) {
  std::mt19937_64 random(kSeed);
  MpfrOracle oracle;
  Tally tally;
  while (tally.Checked < 1'000'000) {
    const auto value = std::bit_cast<Double>(random());
    if (!std::isfinite(value)) continue;
    tally.Record(oracle::DoubleMismatch(oracle, value, NumberText(value)));
  }
  ExpectNoMismatch(tally, "random doubles, seed " + oracle::HexBits(kSeed, 12));
}

}  // namespace
}  // namespace values

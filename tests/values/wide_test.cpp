#include "values/wide.h"

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "frame/fatal_error_testing.h"
#include "values/bit_cast.h"

namespace values {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;

Real RealFromBits(std::uint32_t bits) {
  return values::bit_cast<Real>(bits);
}
std::uint32_t BitsOf(Real value) {
  return values::bit_cast<std::uint32_t>(value);
}

const Real kHundredth = RealFromBits(0x3C23D70A);             // 0.01 in single precision
const Real kMinusThreeHundredths = RealFromBits(0xBCF5C28F);  // -0.03 in single precision

TEST(PrecisionRules, SingleConstantsGiveAnExactlyZeroMarchCorrection) {
  // Three times the single 0.01 is exactly the single 0.03: the product of a
  // 24-bit significand by 3 needs 26 bits, far inside the wide format.
  const Wide correction = Wide(Real{3}) * Wide(kHundredth) + Wide(kMinusThreeHundredths);
  EXPECT_EQ(correction, Wide());
  // The double 0.03 is larger than the single one: mixing them gives a
  // negative correction.
  EXPECT_LT(Wide(Real{3}) * Wide(kHundredth) + Wide(-0.03), Wide());
}

TEST(PrecisionRules, IntermediatesKeepTheWideSignificand) {
  const Wide one(Real{1});
  const Wide tiny(0x1p-60f);
  // In double 1 + 2^-60 would be 1; in the wide format it is not.
  EXPECT_NE(one + tiny, one);
  EXPECT_EQ((one + tiny) - one, tiny);
  // 2^-64 is below the wide format's last place at 1: the sum rounds to 1.
  EXPECT_EQ(one + Wide(0x1p-64f), one);
  // Storing rounds once, to nearest.
  EXPECT_EQ(StoreAsReal(one + tiny), 1.0f);
}

TEST(PrecisionRules, StoringRoundsToNearestTiesToEven) {
  struct Case {
    Wide value;
    std::uint32_t stored;
  };
  const Wide one(Real{1});
  const Case cases[] = {
      {one + Wide(0x1p-24f), 0x3F800000},                           // tie: down to even 1
      {one + Wide(0x1.8p-23f), 0x3F800002},                         // tie: up to even
      {one + Wide(0x1p-24f) + Wide(0x1p-60f), 0x3F800001},          // just above the tie
      {Wide(0x1.fffffep127f) + Wide(0x1.fffffep102f), 0x7F7FFFFF},  // below half an ulp
      {Wide(0x1p-149f) * Wide(0x1.8p0f), 0x00000002},               // subnormal tie to even
      {Wide(0x1p-149f) / Wide(Real{2}), 0x00000000},                // underflow to 0, quietly
      {-(Wide(0x1p-149f) / Wide(Real{4})), 0x80000000},             // and to -0
  };
  for (const Case& c : cases) EXPECT_EQ(BitsOf(StoreAsReal(c.value)), c.stored);
}

TEST(PrecisionRules, FaultsStopTheRun) {
  const Wide largestReal(0x1.fffffep127f);
  const Wide largestDouble(std::numeric_limits<Double>::max());
  const Wide largestWide = Wide::FromParts(~std::uint64_t{0}, 16384 - 64);
  struct Case {
    const char* what;
    Wide (*operation)(Wide, Wide, Wide);
    ErrorNumber error;
  };
  const Wide inputs[] = {largestReal, largestDouble, largestWide};
  const Case cases[] = {
      {"a real stored beyond its range",
       [](Wide r, Wide, Wide) { return Wide(StoreAsReal(r + r)); }, ErrorNumber::Overflow},
      {"a real stored at the halfway point to 2^128",
       [](Wide r, Wide, Wide) { return Wide(StoreAsReal(r + Wide(0x1p103f))); },
       ErrorNumber::Overflow},
      {"a double stored beyond its range",
       [](Wide, Wide d, Wide) { return Wide(StoreAsDouble(d * Wide(Real{2}))); },
       ErrorNumber::Overflow},
      {"a product beyond the wide range", [](Wide, Wide, Wide w) { return w * w; },
       ErrorNumber::Overflow},
      {"a sum beyond the wide range", [](Wide, Wide, Wide w) { return w + w; },
       ErrorNumber::Overflow},
      {"a division by zero", [](Wide r, Wide, Wide) { return r / Wide(); },
       ErrorNumber::DivisionByZero},
      {"zero divided by zero", [](Wide, Wide, Wide) { return Wide() / Wide(-0.0f); },
       ErrorNumber::DivisionByZero},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatalErrorOf([&] { c.operation(inputs[0], inputs[1], inputs[2]); }), c.error)
        << c.what;
  }
  // Within the range nothing is reported.
  EXPECT_EQ(StoreAsReal(largestReal), 0x1.fffffep127f);
  EXPECT_EQ(StoreAsDouble(largestDouble), std::numeric_limits<Double>::max());
}

TEST(Comparisons, AreExactAndSignlessAtZero) {
  EXPECT_EQ(Wide(0.0f), Wide(-0.0f));
  const Wide four(Real{4});
  EXPECT_EQ(Wide(Real{124}) / four, Floor(Wide(Real{124}) / four));
  EXPECT_NE(Wide(Real{123}) / four, Floor(Wide(Real{123}) / four));
  // No tolerance: the last place of the wide format counts.
  const Wide one(Real{1});
  EXPECT_LT(one, one + Wide(0x1p-63f));
}

TEST(Floor, IsExactAtEveryMagnitude) {
  const Wide big = Wide::FromParts(std::uint64_t{1} << 62, 0);
  const Wide half(0.5f);
  struct Case {
    Wide x, floor;
  };
  const Case cases[] = {
      {Wide(2.0f), Wide(2.0f)},
      {Wide(-0.5f), Wide(-1.0f)},
      {Wide(-2.0f), Wide(-2.0f)},
      {Wide(0x1.fffffep-1f), Wide(0.0f)},
      {Wide(-0x1p-149f), Wide(-1.0f)},
      {big + half, big},  // 2^62 + 0.5 needs all 64 bits
      {-(big + half), -(big + Wide(1.0f))},
      {Wide(0x1.fffffep127f), Wide(0x1.fffffep127f)},  // already whole
      {Wide(std::numeric_limits<Double>::max()), Wide(std::numeric_limits<Double>::max())},
  };
  for (const Case& c : cases) EXPECT_EQ(Floor(c.x), c.floor);
}

TEST(Floor, LeavesTheRoundingOfTheRunAlone) {
  Floor(Wide(-0.5f));
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // Two thirds still round up in the last place, as to nearest does.
  const Wide twoThirds = Wide(Real{2}) / Wide(Real{3});
  EXPECT_EQ(twoThirds.Parts().Significand, 0xAAAAAAAAAAAAAAABu);
}

TEST(RoundToInteger, TiesToEvenAndRangeOnTheRoundedValue) {
  struct Case {
    Real x;
    std::optional<Integer> result;  // none: "Overflow"
  };
  const Case cases[] = {
      {2.5f, 2},
      {3.5f, 4},
      {-2.5f, -2},
      {0.5f, 0},
      {-0.5f, 0},
      {1.5f, 2},
      {32767.4f, 32767},
      {32767.5f, std::nullopt},
      {-32768.4f, -32768},
      {-32768.5f, -32768},  // the tie goes to the even -32768
      {-32769.5f, std::nullopt},
      {1e10f, std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.result) {
      EXPECT_EQ(RoundToInteger(Wide(c.x)), *c.result) << c.x;
    } else {
      EXPECT_EQ(FatalErrorOf([&] { RoundToInteger(Wide(c.x)); }), ErrorNumber::Overflow) << c.x;
    }
  }
}

TEST(RoundToLong, TiesToEvenAndRangeOnTheRoundedValue) {
  const Wide half(0.5f);
  const Wide largest(Long{2147483647});
  const Wide smallest(Long{-2147483647 - 1});
  EXPECT_EQ(RoundToLong(largest + Wide(0.25f)), 2147483647);
  EXPECT_EQ(RoundToLong(smallest - half), -2147483647 - 1);  // tie to the even end
  EXPECT_EQ(RoundToLong(Wide(45656.5)), 45656);
  EXPECT_EQ(RoundToLong(Wide(45657.5)), 45658);
  EXPECT_EQ(FatalErrorOf([&] { RoundToLong(largest + half); }), ErrorNumber::Overflow);
  EXPECT_EQ(FatalErrorOf([&] { RoundToLong(smallest - Wide(1.0f)); }), ErrorNumber::Overflow);
}

TEST(WideParts, TakeTheValueApartExactly) {
  const WideParts third = (Wide(Real{1}) / Wide(Real{3})).Parts();
  EXPECT_FALSE(third.Negative);
  EXPECT_EQ(third.Significand, 0xAAAAAAAAAAAAAAABu);
  EXPECT_EQ(third.Exponent, -65);
  const WideParts real = Wide(-0x1.fffffep127f).Parts();
  EXPECT_TRUE(real.Negative);
  EXPECT_EQ(real.Significand, 0xFFFFFF0000000000u);
  EXPECT_EQ(real.Exponent, 128 - 64);
  EXPECT_EQ(Wide::FromParts(real.Significand, real.Exponent), Wide(0x1.fffffep127f));
  EXPECT_TRUE(Wide(-0.0f).Parts().Negative);
}

}  // namespace
}  // namespace values

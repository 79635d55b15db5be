// The portable 128-bit integer: worked cases that every machine runs, and,
// where the compiler has its own 128-bit integer, every operation against it
// on operands from a fixed generator.
#include "values/wide_integer.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace values::soft {
namespace {

using Portable = PortableUnsigned128;

// 2^64 - 1, the greatest word: adding 1 to it must carry, and as a divisor it is the largest one a
// single word can hold.
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// The high word is widened before the shift, since shifting a plain 64-bit word by 64 is
// undefined. The shift binds tighter than the "|", which then fills the empty low half.
constexpr Portable Make(std::uint64_t high, std::uint64_t low) {
  return Portable{high} << 64 | low;
}
constexpr std::uint64_t High(Portable x) {
  return static_cast<std::uint64_t>(x >> 64);
}
constexpr std::uint64_t Low(Portable x) {
  return static_cast<std::uint64_t>(x);
}

TEST(PortableUnsigned128, CarriesAndBorrowsCrossTheWords) {
  struct Case {
    const char* rule;
    Portable result;
    std::uint64_t high, low;
  };
  // The two words add up to 2^64 - 1, which makes the last two rows exact: high x 2^64 + low =
  // high x (2^64 - 1) + (high + low), so the quotient is high + 1 and nothing remains.
  const Portable n = Make(0xFEDCBA9876543210, 0x0123456789ABCDEF);
  const Case cases[] = {
      {"a sum carries into the high word", Portable{kAllOnes} + 1, 1, 0},
      {"a sum wraps at 2^128", Make(kAllOnes, kAllOnes) + 1, 0, 0},
      {"a difference borrows from the high word", Make(1, 0) - 1, 0, kAllOnes},
      {"a difference wraps below 0", Portable{0} - 1, kAllOnes, kAllOnes},
      // (2^64 - 1)^2 = 2^128 - 2^65 + 1: every partial product carries.
      {"the greatest product of two words", Portable{kAllOnes} * kAllOnes, kAllOnes - 1, 1},
      // (2^64 + 2)(3 x 2^64 + 2^31): the 3 x 2^128 falls off the top.
      {"a product keeps its low 128 bits", Make(1, 2) * Make(3, std::uint64_t{1} << 31), 0x80000006,
       std::uint64_t{1} << 32},
      {"shifting by 64 moves a whole word", n >> 64, 0, 0xFEDCBA9876543210},
      {"a shift carries bits across the words", n << 4, 0xEDCBA98765432100, 0x123456789ABCDEF0},
      {"shifting by 127 keeps one bit", Portable{1} << 127 >> 127, 0, 1},
      // A quotient of 65 bits, as the software division's can be.
      {"a quotient above 2^64", n / 0x8000000000000001, 1, 0xFDB97530ECA8641C},
      {"its remainder", n % 0x8000000000000001, 0, 0x369D0369D0369D3},
      {"an exact quotient by the greatest divisor", n / kAllOnes, 0, 0xFEDCBA9876543211},
      {"leaves no remainder", n % kAllOnes, 0, 0},
  };
  // The halves are compared as plain words, so these checks do not lean on the portable type's own
  // "==".
  for (const Case& c : cases) {
    EXPECT_EQ(High(c.result), c.high) << c.rule;
    EXPECT_EQ(Low(c.result), c.low) << c.rule;
  }
  // The low words alone would order these two the other way round.
  EXPECT_LT(Make(0, kAllOnes), Make(1, 0)) << "the high word orders first";
  EXPECT_GT(Make(1, 0), Make(0, kAllOnes));
}

#if defined(__SIZEOF_INT128__)
using Native = __uint128_t;

// splitmix64: the same operands on every machine, so a failure repeats.
std::uint64_t Next(std::uint64_t& state) {
  // The state advances before it is mixed, so successive calls differ. In the lines below ">>"
  // binds tighter than "^": each step is z ^ (z >> n).
  std::uint64_t z = state += 0x9E3779B97F4A7C15;
  z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
  z = (z ^ z >> 27) * 0x94D049BB133111EB;
  return z ^ z >> 31;
}

// Words of every size: runs of zeros and ones above and below, where carries
// and the division's steps go wrong.
std::uint64_t Word(std::uint64_t& state) {
  // Each shift count stays within 0 to 63, as a 64-bit shift requires. A count of 60 leaves at
  // most 15 in the first case, only the top four bits in the second, and in the third sets the top
  // four bits to ones.
  const std::uint64_t bits = Next(state);
  switch (Next(state) % 4) {
    case 0:
      return bits >> (Next(state) % 64);
    case 1:
      return bits << (Next(state) % 64);
    case 2:
      return bits | ~std::uint64_t{0} << (Next(state) % 64);
    default:
      return bits;
  }
}

testing::AssertionResult Same(const char* operation, Portable portable, Native native) {
  if (High(portable) == static_cast<std::uint64_t>(native >> 64) &&
      Low(portable) == static_cast<std::uint64_t>(native)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << operation << " differs from the compiler's";
}

TEST(PortableUnsigned128, EveryOperationAsTheCompilersInteger) {
  std::uint64_t state = 20260101;
  for (int i = 0; i < 1'000'000; ++i) {
    // Declarators are initialized from left to right, so the words are drawn in the same order by
    // every compiler. Drawing them as arguments of one call would leave the order open.
    const std::uint64_t aHigh = Word(state), aLow = Word(state);
    const std::uint64_t bHigh = Word(state), bLow = Word(state);
    const Portable a = Make(aHigh, aLow), b = Make(bHigh, bLow);
    const Native x = Native{aHigh} << 64 | aLow, y = Native{bHigh} << 64 | bLow;
    // The compiler's integer has no defined shift by 128 or more, nor a division by zero. The
    // shifted words above do produce zeros, hence the replacement by 1.
    const int count = static_cast<int>(Next(state) % 128);
    const std::uint64_t divisor = bLow != 0 ? bLow : 1;
    // ASSERT ends the test at the first difference, so one broken operation does not print up to a
    // million failures.
    ASSERT_TRUE(Same("+", a + b, x + y)) << "case " << i;
    ASSERT_TRUE(Same("-", a - b, x - y)) << "case " << i;
    ASSERT_TRUE(Same("*", a * b, x * y)) << "case " << i;
    ASSERT_TRUE(Same("/", a / divisor, x / divisor)) << "case " << i;
    ASSERT_TRUE(Same("%", a % divisor, x % divisor)) << "case " << i;
    ASSERT_TRUE(Same("<<", a << count, x << count)) << "case " << i;
    ASSERT_TRUE(Same(">>", a >> count, x >> count)) << "case " << i;
    ASSERT_TRUE(Same("&", a & b, x & y)) << "case " << i;
    ASSERT_TRUE(Same("|", a | b, x | y)) << "case " << i;
    ASSERT_EQ(a < b, x < y) << "case " << i;
    ASSERT_EQ(a == b, x == y) << "case " << i;
  }
}
#endif

}  // namespace
}  // namespace values::soft

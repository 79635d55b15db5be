// The 128-bit unsigned integer in which the software wide format works its
// exact products, quotients and sums.
//
// It is the compiler's own where the compiler has one. 32-bit GCC has none,
// so there it is PortableUnsigned128: two 64-bit words with the operations
// the software form uses, worked as the compiler's would work them, modulo
// 2^128. A build may take the portable form everywhere with
// JULIAN_PORTABLE_WIDE_INTEGER, so that machines with the compiler's form
// can test it against the hardware too.
#pragma once

#include <compare>
#include <cstdint>

namespace values::soft {

class PortableUnsigned128 {
 public:
  constexpr PortableUnsigned128() = default;
  // Implicit, as a narrower integer widens to the compiler's.
  constexpr PortableUnsigned128(std::uint64_t low) : low_(low) {}

  constexpr explicit operator std::uint64_t() const { return low_; }

  friend constexpr bool operator==(const PortableUnsigned128&,
                                   const PortableUnsigned128&) = default;
  // The high word first: the words order as the numbers do.
  friend constexpr std::strong_ordering operator<=>(const PortableUnsigned128&,
                                                    const PortableUnsigned128&) = default;

  // Shifts by 0 to 127 places, as for the compiler's integer.
  friend constexpr PortableUnsigned128 operator<<(PortableUnsigned128 x, int count) {
    if (count == 0) return x;
    if (count >= 64) return {x.low_ << (count - 64), 0};
    return {x.high_ << count | x.low_ >> (64 - count), x.low_ << count};
  }
  friend constexpr PortableUnsigned128 operator>>(PortableUnsigned128 x, int count) {
    if (count == 0) return x;
    if (count >= 64) return {0, x.high_ >> (count - 64)};
    return {x.high_ >> count, x.low_ >> count | x.high_ << (64 - count)};
  }

  friend constexpr PortableUnsigned128 operator&(PortableUnsigned128 a, PortableUnsigned128 b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  friend constexpr PortableUnsigned128 operator|(PortableUnsigned128 a, PortableUnsigned128 b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }

  friend constexpr PortableUnsigned128 operator+(PortableUnsigned128 a, PortableUnsigned128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
  }
  friend constexpr PortableUnsigned128 operator-(PortableUnsigned128 a, PortableUnsigned128 b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
  }

  // The low 128 bits of the product. The low words' product is taken whole
  // from their 32-bit halves, bits 0 to 31 and 32 to 63; the cross products
  // with the high words reach only the high word, where they count modulo
  // 2^64. No sum below passes 64 bits: with M = 2^32 - 1, a half is at most
  // M, a product of two halves at most M^2 = 2^64 - 2^33 + 1, and that
  // product's top 32 bits at most M - 1, so
  //   middle <= (M - 1) + M + M^2 = (M + 1)^2 - 2 = 2^64 - 2,
  // its top 32 bits are at most M, and the high word's first three terms
  // add up to at most M^2 + (M - 1) + M, the same bound.
  friend constexpr PortableUnsigned128 operator*(PortableUnsigned128 a, PortableUnsigned128 b) {
    constexpr std::uint64_t kHalf = 0xFFFFFFFF;                                   // M
    const std::uint64_t aBits0To31 = a.low_ & kHalf, aBits32To63 = a.low_ >> 32;  // [0, M]
    const std::uint64_t bBits0To31 = b.low_ & kHalf, bBits32To63 = b.low_ >> 32;  // [0, M]
    const std::uint64_t lowest = aBits0To31 * bBits0To31;                         // [0, M^2]
    const std::uint64_t crossed = aBits32To63 * bBits0To31;                       // [0, M^2]
    const std::uint64_t middle =
        (lowest >> 32) + (crossed & kHalf) + aBits0To31 * bBits32To63;  // [0, 2^64 - 2]
    const std::uint64_t high = aBits32To63 * bBits32To63 + (crossed >> 32) + (middle >> 32) +
                               a.high_ * b.low_ + a.low_ * b.high_;
    return {high, middle << 32 | (lowest & kHalf)};
  }

  constexpr PortableUnsigned128& operator<<=(int count) { return *this = *this << count; }
  constexpr PortableUnsigned128& operator>>=(int count) { return *this = *this >> count; }
  constexpr PortableUnsigned128& operator|=(PortableUnsigned128 x) { return *this = *this | x; }
  constexpr PortableUnsigned128& operator+=(PortableUnsigned128 x) { return *this = *this + x; }
  constexpr PortableUnsigned128& operator-=(PortableUnsigned128 x) { return *this = *this - x; }
  constexpr PortableUnsigned128& operator++() { return *this += 1; }

 private:
  constexpr PortableUnsigned128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

struct PortableDivision {
  PortableUnsigned128 Quotient;
  std::uint64_t Remainder;
};

// Division by a nonzero divisor below 2^64 (the software form divides by a
// significand), as on paper: the high word by the machine's own division,
// then its remainder, below the divisor, followed by the low word's bits one
// at a time. Doubled, the running remainder may pass 2^64 by the one bit
// `carry`; it is then surely at least the divisor, and the subtraction
// (modulo 2^64) leaves it below the divisor again.
constexpr PortableDivision DivideWithRemainder(PortableUnsigned128 a, std::uint64_t divisor) {
  const auto high = static_cast<std::uint64_t>(a >> 64);
  const auto low = static_cast<std::uint64_t>(a);
  std::uint64_t remainder = high % divisor;
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = remainder >> 63 != 0;
    remainder = remainder << 1 | (low >> bit & 1);
    quotient <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  return {PortableUnsigned128{high / divisor} << 64 | quotient, remainder};
}

constexpr PortableUnsigned128 operator/(PortableUnsigned128 a, std::uint64_t divisor) {
  return DivideWithRemainder(a, divisor).Quotient;
}
constexpr PortableUnsigned128 operator%(PortableUnsigned128 a, std::uint64_t divisor) {
  return DivideWithRemainder(a, divisor).Remainder;
}

// The build chooses (JULIAN_PORTABLE_WIDE_INTEGER, set where the compiler
// has no 128-bit integer or the build asks for the portable one).
#if JULIAN_PORTABLE_WIDE_INTEGER
using Unsigned128 = PortableUnsigned128;
#else
using Unsigned128 = __uint128_t;
#endif

}  // namespace values::soft

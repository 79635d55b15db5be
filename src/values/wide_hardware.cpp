// The hardware form of the wide format behind Wide: x87 long double. The
// build takes this file or values/wide_soft.cpp, never both.
#include "values/wide.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "frame/fatal_error.h"
#include "values/bit_cast.h"

namespace values {

void wide_form::StopWithOverflow() {
  frame::Raise(frame::ErrorNumber::Overflow);
}

void wide_form::StopWithDivisionByZero() {
  frame::Raise(frame::ErrorNumber::DivisionByZero);
}

// The x87 layout of the wide format: the 64-bit significand with its integer
// bit written out, then the sign and the 15-bit exponent biased by 16383.
// Building and taking apart values through it keeps the mathematical library
// out of the program: the C library's scaling routines live in libm, which
// would otherwise be loaded at every start for these two steps alone.
struct WideBits {
  std::uint64_t Significand;
  std::uint16_t SignAndExponent;
  char Padding[sizeof(long double) - 10];
};
static_assert(sizeof(WideBits) == sizeof(long double));
constexpr int kExponentBias = 16383;
constexpr int kGreatestBiasedExponent = 32766;

long double FromBits(std::uint64_t significand, int biasedExponent) {
  return values::bit_cast<long double>(
      WideBits{significand, static_cast<std::uint16_t>(biasedExponent), {}});
}

Wide Wide::FromParts(std::uint64_t significand, int exponent) {
  if (significand == 0) return Wide();
  // Normalized, the integer bit on top: significand x 2^(unbiased - 63).
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  const long long biased = static_cast<long long>(exponent) - shift + 63 + kExponentBias;
  if (biased > kGreatestBiasedExponent) wide_form::StopWithOverflow();
  if (biased >= 1) return Wide(FromBits(significand, static_cast<int>(biased)), Exact{});
  // Below the normal range the value is rounded into the subnormals: one
  // multiplication of two normal factors rounds the exact product once. Far
  // enough below, every value rounds to 0, so the exponent can be bounded.
  const int raised = static_cast<int>(std::max(biased, -200LL)) + (kExponentBias - 1);
  return Wide(FromBits(significand, raised) * FromBits(std::uint64_t{1} << 63, 1), Exact{});
}

WideParts Wide::Parts() const {
  const auto bits = values::bit_cast<WideBits>(value_);
  const bool negative = (bits.SignAndExponent & 0x8000) != 0;
  const int biased = bits.SignAndExponent & 0x7FFF;
  if (bits.Significand == 0) return {negative, 0, 0};
  // A subnormal has exponent field 0 and stands for 2^(1 - bias); it is
  // given normalized like every other value.
  const int shift = std::countl_zero(bits.Significand);
  return {negative, std::max(biased, 1) - kExponentBias - 63 - shift, bits.Significand << shift};
}

}  // namespace values

// The wide format worked in software, with integer operations only, so that
// every machine gives the same results to the byte.
//
// A value is held in the double-extended layout itself: a sign, a 15-bit
// exponent biased by 16383 and a 64-bit significand whose top bit is the
// integer bit. Every operation rounds its exact result once, to nearest with
// ties to even, and faults as the hardware form does: "Overflow" for a result
// too large for its format, "Division by zero" for any division by zero.
// Tiny results underflow gradually. No infinity or NaN ever exists, so the
// all-ones exponent never occurs and no operation handles one.
//
// These functions are always built, whichever form Wide has, so that the
// tests can hold them against the hardware on machines that have it.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>

#include "values/bit_cast.h"
#include "values/wide_parts.h"

namespace values::soft {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

// (-1)^Negative x Significand x 2^(Exponent - 16383 - 63) for Exponent 1 to
// 32766, where the top bit of Significand is set. Exponent 0 holds zero and
// the subnormals: the top bit is clear and the scale is that of Exponent 1.
struct WideValue {
  bool Negative = false;
  std::uint16_t Exponent = 0;
  std::uint64_t Significand = 0;

  friend bool operator==(const WideValue&, const WideValue&) = default;  // bit for bit
};

inline constexpr int kWideBias = 16383;
inline constexpr int kGreatestWideExponent = 32766;  // 32767 would be infinity or NaN

// magnitude x 2^exponent, which every real, double and 32-bit integer is
// with a magnitude below 2^53 and an exponent from -1074 to 971: its leading
// bit lies between 2^-1074 and 2^1023, far inside the normal wide range, so
// the value is exact.
constexpr WideValue ExactWide(bool negative, std::uint64_t magnitude, int exponent) {
  if (magnitude == 0) return {negative, 0, 0};
  const int shift = std::countl_zero(magnitude);
  return {negative, static_cast<std::uint16_t>(exponent + 63 - shift + kWideBias),
          magnitude << shift};
}

// The four kinds enter the wide format exactly. A real or double here is
// finite, as every value in the program is.
constexpr WideValue FromReal(float value) {
  const auto bits = values::bit_cast<std::uint32_t>(value);
  const std::uint32_t exponent = bits >> 23 & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const bool negative = bits >> 31 != 0;
  if (exponent == 0) return ExactWide(negative, fraction, -149);  // subnormal or zero
  return ExactWide(negative, fraction | 1u << 23, static_cast<int>(exponent) - 150);
}

constexpr WideValue FromDouble(double value) {
  const auto bits = values::bit_cast<std::uint64_t>(value);
  const std::uint64_t exponent = bits >> 52 & 0x7FF;
  const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
  const bool negative = bits >> 63 != 0;
  if (exponent == 0) return ExactWide(negative, fraction, -1074);  // subnormal or zero
  return ExactWide(negative, fraction | std::uint64_t{1} << 52, static_cast<int>(exponent) - 1075);
}

constexpr WideValue FromWhole(std::int32_t value) {
  // The magnitude of -2^31 is 2^31, which needs the 64-bit arithmetic.
  const std::int64_t wide = value;
  return ExactWide(value < 0, static_cast<std::uint64_t>(wide < 0 ? -wide : wide), 0);
}

constexpr WideValue Negate(WideValue x) {
  x.Negative = !x.Negative;
  return x;
}

// Exact, with +0 and -0 equivalent. The magnitudes order as the pairs
// (Exponent, Significand) do, subnormals included, since a normal value's
// significand has its top bit set and a subnormal's has not.
constexpr std::weak_ordering Compare(WideValue a, WideValue b) {
  const bool aZero = a.Significand == 0;
  const bool bZero = b.Significand == 0;
  if (aZero && bZero) return std::weak_ordering::equivalent;
  if (a.Negative != b.Negative) {
    return a.Negative ? std::weak_ordering::less : std::weak_ordering::greater;
  }
  const std::weak_ordering magnitude =
      a.Exponent != b.Exponent ? a.Exponent <=> b.Exponent : a.Significand <=> b.Significand;
  return a.Negative ? 0 <=> magnitude : magnitude;
}

// significand x 2^exponent, rounded where it does not fit; "Overflow"
// beyond the wide range.
WideValue FromParts(std::uint64_t significand, int exponent);
WideParts TakeApart(WideValue x);

WideValue Add(WideValue a, WideValue b);
WideValue Subtract(WideValue a, WideValue b);
WideValue Multiply(WideValue a, WideValue b);
WideValue Divide(WideValue a, WideValue b);  // "Division by zero" for b = 0, 0 / 0 too

// Rounded to single or double precision; "Overflow" beyond their range.
float StoreAsReal(WideValue x);
double StoreAsDouble(WideValue x);

// The greatest integer not above x, exactly.
WideValue Floor(WideValue x);

// The integer nearest to x, ties to even; "Overflow" when it lies outside
// least to greatest, a range within -2^62 to 2^62.
std::int64_t NearestWholeWithin(WideValue x, std::int64_t least, std::int64_t greatest);

}  // namespace values::soft

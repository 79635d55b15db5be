// The hardware form of the wide format: x87 long double. The software form,
// chosen by JULIAN_SOFT_WIDE, lives in values/soft_wide.cpp.
#include "values/wide.h"

#if !JULIAN_SOFT_WIDE

#include <cmath>

#include "frame/fatal_error.h"

namespace values {
namespace {

[[noreturn]] void Overflow() {
  frame::Raise(frame::ErrorNumber::Overflow);
}

// The integer nearest to x, ties to even: the run's rounding is to nearest.
// rint rather than nearbyint: the same result, without saving and restoring
// the floating-point state on every call (inexact is never trapped here).
long double NearestInteger(long double x) {
  return std::rint(x);
}

// The result of an operation: "Overflow" when it left the wide range.
long double Checked(long double value) {
  // With finite operands only an overflow can give a non-finite result: an
  // invalid operation needs an infinity, or the 0 / 0 stopped before it.
  if (!std::isfinite(value)) Overflow();
  return value;
}

}  // namespace

Wide Wide::FromParts(std::uint64_t significand, int exponent) {
  // The conversion is exact (64 bits fit the significand); only the scaling
  // can leave the range, or round a value into the subnormals.
  return Wide(Checked(std::ldexp(static_cast<long double>(significand), exponent)), Exact{});
}

WideParts Wide::Parts() const {
  if (value_ == 0) return {std::signbit(value_), 0, 0};
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value_), &exponent);  // [0.5, 1)
  // 2^64 times the fraction is a whole number below 2^64, exactly.
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return {std::signbit(value_), exponent - 64, significand};
}

Wide operator+(Wide a, Wide b) {
  return Wide(Checked(a.value_ + b.value_), Wide::Exact{});
}
Wide operator-(Wide a, Wide b) {
  return Wide(Checked(a.value_ - b.value_), Wide::Exact{});
}
Wide operator*(Wide a, Wide b) {
  return Wide(Checked(a.value_ * b.value_), Wide::Exact{});
}

Wide operator/(Wide a, Wide b) {
  if (b.value_ == 0) frame::Raise(frame::ErrorNumber::DivisionByZero);
  return Wide(Checked(a.value_ / b.value_), Wide::Exact{});
}

Real StoreAsReal(Wide x) {
  const auto stored = static_cast<Real>(x.value_);
  if (std::isinf(stored)) Overflow();
  return stored;
}

Double StoreAsDouble(Wide x) {
  const auto stored = static_cast<Double>(x.value_);
  if (std::isinf(stored)) Overflow();
  return stored;
}

Wide Floor(Wide x) {
  return Wide(std::floor(x.value_), Wide::Exact{});
}

Integer RoundToInteger(Wide x) {
  const long double nearest = NearestInteger(x.value_);
  if (nearest < -32768.0L || nearest > 32767.0L) Overflow();
  return static_cast<Integer>(nearest);
}

Long RoundToLong(Wide x) {
  const long double nearest = NearestInteger(x.value_);
  if (nearest < -2147483648.0L || nearest > 2147483647.0L) Overflow();
  return static_cast<Long>(nearest);
}

}  // namespace values

#endif  // !JULIAN_SOFT_WIDE

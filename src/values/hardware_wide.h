// The hardware form of the wide format's steps: x87 long double, where each
// is an instruction or two and a check, so they are worked in line wherever
// they are used; the conversions are made of little else. Included by
// values/wide.h only, after the class. The software form's steps live in
// values/soft_wide.cpp.
#pragma once

#include <cmath>
#include <cstdint>

#include "frame/fatal_error.h"

namespace values {
namespace wide_form {

// Out of line: a fault happens at most once in a run.
[[noreturn]] void StopWithOverflow();
[[noreturn]] void StopWithDivisionByZero();

// The result of an operation: "Overflow" when it left the wide range.
inline long double Checked(long double value) {
  // With finite operands only an overflow can give a non-finite result: an
  // invalid operation needs an infinity, or the 0 / 0 stopped before it.
  if (!std::isfinite(value)) StopWithOverflow();
  return value;
}

// The integer nearest to x, ties to even: the unit's own rounding
// instruction, in the run's rounding to nearest (inexact is never trapped
// here). Written as the instruction itself: as a library call, a compiler
// may make it a call into the mathematical library (Clang does, for a value
// that came from a real), which would then be loaded at every start.
inline long double NearestInteger(long double x) {
  asm("frndint" : "+t"(x));
  return x;
}

// x rounded to the nearest integer, ties to even, for an x that rounds into
// the 32-bit range: the unit's own store to an integer, in the run's rounding
// (the language's conversion would switch the unit to truncation and back).
inline std::int32_t StoreAsInteger(long double x) {
  std::int32_t stored;
  asm("fistl %0" : "=m"(stored) : "t"(x));
  return stored;
}

}  // namespace wide_form

inline Wide operator+(Wide a, Wide b) {
  return Wide(wide_form::Checked(a.value_ + b.value_), Wide::Exact{});
}
inline Wide operator-(Wide a, Wide b) {
  return Wide(wide_form::Checked(a.value_ - b.value_), Wide::Exact{});
}
inline Wide operator*(Wide a, Wide b) {
  return Wide(wide_form::Checked(a.value_ * b.value_), Wide::Exact{});
}
inline Wide operator/(Wide a, Wide b) {
  if (b.value_ == 0) wide_form::StopWithDivisionByZero();
  return Wide(wide_form::Checked(a.value_ / b.value_), Wide::Exact{});
}

inline Real StoreAsReal(Wide x) {
  const auto stored = static_cast<Real>(x.value_);
  if (std::isinf(stored)) wide_form::StopWithOverflow();
  return stored;
}

inline Double StoreAsDouble(Wide x) {
  const auto stored = static_cast<Double>(x.value_);
  if (std::isinf(stored)) wide_form::StopWithOverflow();
  return stored;
}

inline Wide Floor(Wide x) {
  // The nearest whole number, less one where it lies above x: no library
  // call, and the rounding stays to nearest throughout. A whole number above
  // x is at most 2^63, where less one is still exact; -0 stays -0.
  const long double nearest = wide_form::NearestInteger(x.value_);
  return Wide(nearest > x.value_ ? nearest - 1 : nearest, Wide::Exact{});
}

// The unit's store to an integer rounds by the run's rounding, to nearest
// with ties to even: RoundToInteger and RoundToLong in one instruction, once
// the value is known to round into the range. x rounds into [lowest, highest]
// exactly when it lies in [lowest - 1/2, highest + 1/2), the lower tie going
// to the even lowest and the upper one to the even highest + 1.
inline Integer RoundToInteger(Wide x) {
  if (!(x.value_ >= -32768.5L && x.value_ < 32767.5L)) wide_form::StopWithOverflow();
  return static_cast<Integer>(wide_form::StoreAsInteger(x.value_));
}

inline Long RoundToLong(Wide x) {
  if (!(x.value_ >= -2147483648.5L && x.value_ < 2147483647.5L)) wide_form::StopWithOverflow();
  return wide_form::StoreAsInteger(x.value_);
}

}  // namespace values

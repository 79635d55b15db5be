// The hardware form of the wide format's steps: x87 long double, where each
// is an instruction or two and a check, so they are worked in line wherever
// they are used; the conversions are made of little else. Included by
// values/wide.h only, after the class. The software form's steps live in
// values/soft_wide.cpp.
#pragma once

#include <cmath>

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

// The integer nearest to x, ties to even: the run's rounding is to nearest.
// rint rather than nearbyint: the same result, without saving and restoring
// the floating-point state on every call (inexact is never trapped here).
inline long double NearestInteger(long double x) {
  return std::rint(x);
}

// A whole number below 2^53 in magnitude, exactly, as a double: converting
// that to an integer is one instruction, where converting the wide value
// itself would switch the unit's rounding to truncation and back.
inline double WholeAsDouble(long double whole) {
  return static_cast<double>(whole);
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
  return Wide(std::floor(x.value_), Wide::Exact{});
}

inline Integer RoundToInteger(Wide x) {
  const long double nearest = wide_form::NearestInteger(x.value_);
  if (nearest < -32768.0L || nearest > 32767.0L) wide_form::StopWithOverflow();
  return static_cast<Integer>(wide_form::WholeAsDouble(nearest));
}

inline Long RoundToLong(Wide x) {
  const long double nearest = wide_form::NearestInteger(x.value_);
  if (nearest < -2147483648.0L || nearest > 2147483647.0L) wide_form::StopWithOverflow();
  return static_cast<Long>(wide_form::WholeAsDouble(nearest));
}

}  // namespace values

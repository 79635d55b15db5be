// The value kinds, and the wide format in which every expression is worked.
//
// Every operand enters the wide format exactly, every operation rounds its
// exact result to the wide format (to nearest, ties to even), and a value
// leaves it only when it is stored: StoreAsReal and StoreAsDouble are the one
// place each where that rounding happens. A fault stops the run: a result too
// large for its format with "Overflow", a division by zero with "Division by
// zero". Tiny results underflow gradually and are not reported; since no
// fault ever lets an infinity or a NaN through, no such value exists here.
//
// The rest of the program names only Wide, never the representation behind it,
// and constants enter it visibly at their own precision: Wide(0.01f) is the
// single-precision constant, Wide(0.01) the double-precision one.
#pragma once

#include <cfloat>
#include <compare>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "values/wide_parts.h"

#if JULIAN_SOFT_WIDE
#include "values/soft_wide.h"
#endif

namespace values {

using Real = float;            // IEEE single precision: every variable and stored result
using Double = double;         // IEEE double precision: double constants, TextToNumber
using Integer = std::int16_t;  // table indexes, text lengths and positions
using Long = std::int32_t;     // Julian day numbers

static_assert(std::numeric_limits<Real>::is_iec559 && std::numeric_limits<Real>::digits == 24);
static_assert(std::numeric_limits<Double>::is_iec559 && std::numeric_limits<Double>::digits == 53);

// One of the four kinds. Every other type must be converted to one of them on
// purpose: a bool, a char or an unsigned count would otherwise pick a kind by
// accident.
template <typename T>
concept ValueKind = std::is_same_v<T, Real> || std::is_same_v<T, Double> ||
    std::is_same_v<T, Integer> || std::is_same_v<T, Long>;

// The wide format is IEEE 754 double-extended: a 64-bit significand with an
// explicit integer bit and a 15-bit exponent. On x86 with GCC and Clang that
// is long double, worked by the x87 unit at full precision; everywhere else,
// or when the build asks for it with JULIAN_SOFT_WIDE, it is worked in
// software (values/soft_wide.h), with the same results to the bit. Only the
// representation and the few inline steps below differ between the two
// forms; the class and everything using it are the same.
namespace wide_form {
#if JULIAN_SOFT_WIDE
using Value = soft::WideValue;
constexpr Value Enter(Real value) {
  return soft::FromReal(value);
}
constexpr Value Enter(Double value) {
  return soft::FromDouble(value);
}
constexpr Value Enter(Long value) {
  return soft::FromWhole(value);
}
constexpr Value Negate(Value value) {
  return soft::Negate(value);
}
constexpr std::partial_ordering Compare(Value a, Value b) {
  return soft::Compare(a, b);
}
constexpr bool Less(Value a, Value b) {
  return soft::Compare(a, b) < 0;
}
#else
#if LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#error "the wide format needs a long double with a 64-bit significand and a 15-bit exponent"
#endif
using Value = long double;
constexpr Value Enter(Real value) {
  return value;
}
constexpr Value Enter(Double value) {
  return value;
}
constexpr Value Enter(Long value) {
  return value;
}
constexpr Value Negate(Value value) {
  return -value;
}
constexpr std::partial_ordering Compare(Value a, Value b) {
  return a <=> b;
}
constexpr bool Less(Value a, Value b) {
  return a < b;
}
#endif
}  // namespace wide_form

class Wide {
 public:
  constexpr Wide() = default;  // +0
  constexpr explicit Wide(Real value) : value_(wide_form::Enter(value)) {}
  constexpr explicit Wide(Double value) : value_(wide_form::Enter(value)) {}
  constexpr explicit Wide(Integer value) : value_(wide_form::Enter(Long{value})) {}
  constexpr explicit Wide(Long value) : value_(wide_form::Enter(value)) {}
  template <typename Other>
  requires(!ValueKind<Other>) Wide(Other)
  = delete;

  // Significand x 2^exponent, rounded to the wide format where it does not
  // fit; "Overflow" beyond the wide range.
  static Wide FromParts(std::uint64_t significand, int exponent);

  WideParts Parts() const;

  friend Wide operator+(Wide a, Wide b);
  friend Wide operator-(Wide a, Wide b);
  friend Wide operator*(Wide a, Wide b);
  friend Wide operator/(Wide a, Wide b);
  friend Wide operator-(Wide a) { return Wide(wide_form::Negate(a.value_), Exact{}); }

  // Exact, with no tolerance; +0 and -0 are equal.
  friend bool operator==(Wide a, Wide b) { return wide_form::Compare(a.value_, b.value_) == 0; }
  friend std::partial_ordering operator<=>(Wide a, Wide b) {
    return wide_form::Compare(a.value_, b.value_);
  }
  // Each ordering test is one comparison of the representation, not a
  // three-way result tested afterwards: the calendar's month search makes
  // dozens of them. No NaN exists, so each is the negation of another.
  friend bool operator<(Wide a, Wide b) { return wide_form::Less(a.value_, b.value_); }
  friend bool operator>(Wide a, Wide b) { return wide_form::Less(b.value_, a.value_); }
  friend bool operator<=(Wide a, Wide b) { return !wide_form::Less(b.value_, a.value_); }
  friend bool operator>=(Wide a, Wide b) { return !wide_form::Less(a.value_, b.value_); }

 private:
  struct Exact {};
  constexpr Wide(wide_form::Value value, Exact) : value_(value) {}

  friend Wide Floor(Wide x);
  friend Integer RoundToInteger(Wide x);
  friend Long RoundToLong(Wide x);
  friend Real StoreAsReal(Wide x);
  friend Double StoreAsDouble(Wide x);

  wide_form::Value value_{};
};

// Storing into a variable: rounded to nearest, ties to even; "Overflow" when
// the value is too large for the format. Tiny values become subnormal or 0.
Real StoreAsReal(Wide x);
Double StoreAsDouble(Wide x);

// The greatest integer not above x, exactly, at any magnitude. The rounding
// of the run is the same before and after.
Wide Floor(Wide x);

// The nearest integer, ties to even (2.5 gives 2, 3.5 gives 4); "Overflow"
// when that integer lies outside the 16-bit or 32-bit range.
Integer RoundToInteger(Wide x);
Long RoundToLong(Wide x);

}  // namespace values

#if !JULIAN_SOFT_WIDE
#include "values/hardware_wide.h"
#endif

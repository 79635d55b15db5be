// The software form of the wide format behind Wide (values/soft_wide.h). The
// build takes this file or values/wide_hardware.cpp, never both.
#include "values/soft_wide.h"
#include "values/wide.h"

namespace values {

// The Exact tag picks the private constructor, which keeps the software result as it is, with no
// second conversion.
Wide Wide::FromParts(std::uint64_t significand, int exponent) {
  return Wide(soft::FromParts(significand, exponent), Exact{});
}

// One comes apart as significand 2^63 with exponent -63.
WideParts Wide::Parts() const {
  return soft::TakeApart(value_);
}

Wide operator+(Wide a, Wide b) {
  return Wide(soft::Add(a.value_, b.value_), Wide::Exact{});
}
Wide operator-(Wide a, Wide b) {
  return Wide(soft::Subtract(a.value_, b.value_), Wide::Exact{});
}
Wide operator*(Wide a, Wide b) {
  return Wide(soft::Multiply(a.value_, b.value_), Wide::Exact{});
}
Wide operator/(Wide a, Wide b) {
  return Wide(soft::Divide(a.value_, b.value_), Wide::Exact{});
}

// Rounds straight from the wide value; going through StoreAsDouble first would round twice.
Real StoreAsReal(Wide x) {
  return soft::StoreAsReal(x.value_);
}
Double StoreAsDouble(Wide x) {
  return soft::StoreAsDouble(x.value_);
}

// Goes downwards for negatives too: -2.5 gives -3, where RoundToLong gives -2.
Wide Floor(Wide x) {
  return Wide(soft::Floor(x.value_), Wide::Exact{});
}

// The limits apply after rounding, so the cast cannot wrap: 32767.4 gives 32767, but 32767.5 ties
// to 32768 and overflows.
Integer RoundToInteger(Wide x) {
  return static_cast<Integer>(soft::NearestWholeWithin(x.value_, -32768, 32767));
}
Long RoundToLong(Wide x) {
  return static_cast<Long>(soft::NearestWholeWithin(x.value_, -2147483648LL, 2147483647));
}

}  // namespace values

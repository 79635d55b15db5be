// The calendar's counted loops: a real counter that starts at 1, steps by 1
// and is tested against its last value before every pass, in the wide format
// like every other comparison. The counter only holds whole numbers far
// below 2^24, so every step is exact.
#pragma once

#include "values/wide.h"

namespace calendar {

template <typename Body>
void CountFromOneTo(values::Real last, Body body) {
  using values::Real;
  using values::Wide;
  for (Real k = 1; Wide(k) <= Wide(last); k = values::StoreAsReal(Wide(k) + Wide(Real{1}))) body(k);
}

}  // namespace calendar

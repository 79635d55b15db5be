// Numbers as text: the form in which the program shows a number and builds
// texts from one.
//
// Every text starts with a sign position, "-" for a negative value and a
// space otherwise, so that TrimLeft of a non-negative number's text gives its
// bare digits. Whole numbers are written with all their digits: 45656 gives
// " 45656", -7 gives "-7". A real keeps at most 7 significant digits and a
// double 16; small and large magnitudes go to an exponent form:
//
//   Real      text          Double                  text
//   0.5       " .5"         0.1                     " .1"
//   365.25    " 365.25"     1e15                    " 1000000000000000"
//   1e7       " 1E+07"      1e16                    " 1D+16"
//   1.2e-7    " 1.2E-07"    4.9406564584124654e-324 " 4.940656458412465D-324"
//
// A real's seven digits are rounded half away from zero, unlike the
// rounding to integers in wide.h: 1234567.5 gives " 1234568". +0 and -0 both
// give " 0".
#pragma once

#include "values/text.h"
#include "values/wide.h"

namespace values {

// The sign position, then the digits. A real's text has at most 13
// characters, a double's 23, a long's 11 and an integer's 6.
template <ValueKind Kind>
Text NumberText(Kind value);

// NumberText followed by one space.
template <ValueKind Kind>
Text PrintedNumber(Kind value);

}  // namespace values

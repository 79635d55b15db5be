#include "calendar/conversions.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "calendar/counted_loop.h"
#include "calendar/tables.h"
#include "frame/fatal_error.h"
#include "values/number_text.h"
#include "values/text_to_number.h"

namespace calendar {

using values::Floor;
using values::Long;
using values::Real;
using values::RoundToInteger;
using values::StoreAsReal;
using values::Text;
using values::Wide;

Real DayOfWeek = 0;
Real DayOfYear = 0;
Real MonthOfYear = 0;

namespace {

// The month correction's constants: the single-precision values nearest to
// 0.01 and -0.03. Three times the first is exactly the second with its sign
// turned (a 24-bit significand times 3 needs 26 bits, exact in the wide
// format), so March's correction is exactly 0.
const Real kHundredth = std::bit_cast<Real>(std::uint32_t{0x3C23D70A});
const Real kMinusThreeHundredths = std::bit_cast<Real>(std::uint32_t{0xBCF5C28F});

// A slice of a date text and its value, stored as a real. The slices hold 0
// to 9999, whole and exact in single precision. The slice is only read, so it
// is taken as a view of the date text.
Real SliceValue(std::string_view slice) {
  return StoreAsReal(Wide(values::TextToNumber(slice)));
}

// The date text is written in place, one part after the other, and copied
// into the text at once. A part is TrimLeft(NumberText(value)); month and day
// are padded to two characters: "7" becomes "07".
class DateTextWriter {
 public:
  void Append(Real value, int width) {
    const Text digits = values::TrimLeft(values::NumberText(value));
    for (int padding = width - values::TextLength(digits); padding > 0; --padding) Put('0');
    for (const char c : digits) Put(c);
  }

  void Put(char c) { text_[length_++] = c; }

  Text Written() const { return Text(text_, length_); }

 private:
  // A real's text has at most 13 characters: three of them and two dashes.
  char text_[3 * 13 + 2];
  std::size_t length_ = 0;
};

Wide DaysBefore(Real month) {
  return Wide(TableEntry(DaysBeforeMonth, RoundToInteger(Wide(month))));
}

}  // namespace

Long GregorianToJulian(std::string_view dateText) {
  const Real month = SliceValue(values::LeftPart(dateText, 2));
  const Real day = SliceValue(values::MidPart(dateText, 4, 2));
  const Real year = SliceValue(values::RightPart(dateText, 4));

  // c(m) = m x 0.01 - 0.03 is about -0.02 and -0.01 in January and February,
  // exactly 0 in March and 0.01 to 0.09 from April on. year x 365.25 has the
  // fraction .00 in a year divisible by 4 and .25, .50 or .75 otherwise, so
  // only January and February of a leap year, before the leap day, lose one
  // to the floor. The correction is formed on its own and added last.
  const Wide correction = Wide(month) * Wide(kHundredth) + Wide(kMinusThreeHundredths);
  //
  // Every term and partial sum is exact in the wide format: year x 365.25
  // for a year below 10^4 stays below 2^22 with two fraction bits, and so do
  // the partial sums; the correction is exact too (a 24-bit constant times a
  // month below 100), and its last bit lies above 2^-31, so the whole sum
  // needs fewer than 64 bits. The floored sum, a whole number below 2^24 in
  // magnitude, is exact in single precision.
  const Wide sum =
      Wide(year) * Wide(365.25f) + Wide(-693975.0f) + Wide(day) + DaysBefore(month) + correction;
  const Real flooredSum = StoreAsReal(Floor(sum));
  return values::RoundToLong(Wide(flooredSum));
}

Text JulianToGregorian(Long number) {
  if (number == std::numeric_limits<Long>::min()) frame::Raise(frame::ErrorNumber::Overflow);
  const Long previous = number - 1;

  // Day 0 is a Sunday; the floor keeps the remainder at 0 to 6 for any day.
  DayOfWeek =
      StoreAsReal(Wide(previous) - Floor(Wide(previous) / Wide(7.0)) * Wide(7.0) + Wide(1.0));

  // Every value stored below is a whole number far below 2^24 in magnitude
  // for the day numbers of years 0 to 9999, so each store is exact: the
  // facts 1 to 7 and 1 to 366, the years since 1900 and the full year.
  Real year = StoreAsReal(Floor(Wide(number) / Wide(365.25)));  // years since 1900
  // year / 4 is exact in the wide format, so it equals its floor exactly when
  // the year is divisible by 4.
  const Real leap = Wide(year) / Wide(4.0f) == Floor(Wide(year) / Wide(4.0f)) ? 1.0f : 0.0f;
  DayOfYear = StoreAsReal(Wide(number) - Floor(Wide(year) * Wide(365.25f) + Wide(-0.25f)));
  year = StoreAsReal(Wide(year) + Wide(1900.0f));

  // The last month whose start lies before the day wins; from March on the
  // months start one day later in a leap year.
  CountFromOneTo(12, [leap](Real k) {
    if (Wide(k) < Wide(3.0f) && DaysBefore(k) < Wide(DayOfYear)) MonthOfYear = k;
    if (Wide(k) >= Wide(3.0f) && DaysBefore(k) + Wide(leap) < Wide(DayOfYear)) MonthOfYear = k;
  });

  const Wide intoMonth = Wide(DayOfYear) - DaysBefore(MonthOfYear);
  const Real dayOfMonth =
      StoreAsReal(Wide(MonthOfYear) < Wide(3.0f) ? intoMonth : intoMonth - Wide(leap));

  // Month, day and year: a few characters, far below the longest text.
  DateTextWriter text;
  text.Append(MonthOfYear, 2);
  text.Put('-');
  text.Append(dayOfMonth, 2);
  text.Put('-');
  text.Append(year, 1);
  return text.Written();
}

}  // namespace calendar

#include "calendar/conversions.h"

#include <cstdint>
#include <limits>

#include "calendar/tables.h"
#include "frame/fatal_error.h"
#include "values/bit_cast.h"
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

// Day 0 is 1 January 1900, and every year of the count has 365.25 days on
// average, so the days before 1900 are 1900 x 365.25: all three are exact in
// single precision.
constexpr Real kDaysPerYear = 365.25f;
constexpr Real kFirstYear = 1900.0f;
constexpr Real kDaysBeforeFirstYear = 693975.0f;
static_assert(kFirstYear * kDaysPerYear == kDaysBeforeFirstYear);

// The month correction's constants: the single-precision values nearest to
// 0.01 and -0.03. Three times the first is exactly the second with its sign
// turned (a 24-bit significand times 3 needs 26 bits, exact in the wide
// format), so March's correction is exactly 0.
constexpr Real kHundredth = values::bit_cast<Real>(std::uint32_t{0x3C23D70A});
constexpr Real kMinusThreeHundredths = values::bit_cast<Real>(std::uint32_t{0xBCF5C28F});

// Both are whole multiples of 2^-29, and so is every correction.
static_assert(double{kHundredth} == 0x51EB85 * 0x1p-29);
static_assert(double{kMinusThreeHundredths} == -0xF5C28F * 0x1p-29);

// The correction c(m) = m x 0.01 + (-0.03), worked in double precision: in
// units of 2^-29 a month times 23 bits plus 24 bits, a whole number below
// 2^27, exact there as it is in the wide format. The floor in
// GregorianToJulian relies on c(1) and c(2) lying in (-0.25, 0) and c(3) to
// c(12) in [0, 0.25); c grows with the month, so these four pin them all.
constexpr double Correction(int month) {
  return month * double{kHundredth} + double{kMinusThreeHundredths};
}
static_assert(-0.25 < Correction(1) && Correction(2) < 0);
static_assert(Correction(3) == 0 && Correction(12) < 0.25);

// The sum's bounds over a date text's digits, a year of 0 to 9999 and a day
// of 0 to 99: below 2^22 in magnitude, so that its floor, a whole number, is
// exact in single precision, and the sum itself, a multiple of 2^-29, needs
// at most 22 + 29 = 51 of the wide format's 64 bits.
static_assert(-0x1p22 < 0 * kDaysPerYear - kDaysBeforeFirstYear + 0 + 0 + Correction(1));
static_assert(9999 * kDaysPerYear - kDaysBeforeFirstYear + 99 + 334 + Correction(12) < 0x1p22);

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
    const Text number = values::NumberText(value);
    const std::string_view digits = values::TrimLeftPart(number);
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
  // The ranges are a date text's; a month outside them stops the run at the
  // table, and a day is not checked: any two digits give 0 to 99.
  const Real month = SliceValue(values::LeftPart(dateText, 2));  // [1, 12]
  const Real day = SliceValue(values::MidPart(dateText, 4, 2));  // [1, 31]
  const Real year = SliceValue(values::RightPart(dateText, 4));  // [0, 9999]

  // c(m) = m x 0.01 - 0.03 is about -0.02 and -0.01 in January and February,
  // exactly 0 in March and 0.01 to 0.09 from April on. year x 365.25 has the
  // fraction .00 in a year divisible by 4 and .25, .50 or .75 otherwise, so
  // only January and February of a leap year, before the leap day, lose one
  // to the floor. The correction is formed on its own and added last.
  const Wide correction =  // (-0.25, 0) in January and February, [0, 0.25) after
      Wide(month) * Wide(kHundredth) + Wide(kMinusThreeHundredths);

  // Every term and partial sum is exact in the wide format: year x 365.25,
  // [0, 3652134.75], is a multiple of 1/4, the day and the table entry,
  // [0, 334], are whole, and the correction is a multiple of 2^-29. The sum
  // stays below 2^22 in magnitude (see the bounds above), so it needs at
  // most 51 bits, and its floor is exact in single precision.
  const Wide sum =  // (-2^22, 2^22)
      Wide(year) * Wide(kDaysPerYear) + Wide(-kDaysBeforeFirstYear) + Wide(day) +
      DaysBefore(month) + correction;
  // [-693975, 2958524] for the dates of years 0 to 9999, 01-01-0000 to
  // 12-31-9999; [-693976, 2958592] for any two digits of day.
  const Real flooredSum = StoreAsReal(Floor(sum));
  return values::RoundToLong(Wide(flooredSum));
}

// The ranges below are those of the day numbers of the years 1000 to 9999,
// [-328725, 2958524]: the years whose text is written in four digits, so
// that the date text reads back unchanged, and every day of which the tests
// walk through both conversions. Below 1000 the year's text is shorter
// (12-31-999), and the last four characters are no longer the year.
Text JulianToGregorian(Long number) {
  if (number == std::numeric_limits<Long>::min()) frame::Raise(frame::ErrorNumber::Overflow);
  const Long previous = number - 1;  // [-328726, 2958523]

  // Day 0 is a Sunday; the floor keeps the remainder at 0 to 6 for any day.
  // previous / 7 is whole or at least 1/7 from a whole number, far more
  // than its rounding in the wide format, so the floor is the exact one.
  DayOfWeek =  // [1, 7]
      StoreAsReal(Wide(previous) - Floor(Wide(previous) / Wide(7.0)) * Wide(7.0) + Wide(1.0));

  // Every value stored below is a whole number below 2^22 in magnitude, so
  // each store is exact.
  //
  // The years since 1900, y. The first day of year y is 365y + ceil(y/4),
  // whose quotient by 365.25 lies in [y, y + 0.75 / 365.25]; the last day's
  // lies at least 0.25 / 365.25 below y + 1. The quotient is 4 x number /
  // 1461, whole or at least 1/1461 from a whole number, far more than its
  // rounding, so the floor is the year.
  // The year length enters here as a double-precision constant, of the same
  // value.
  Real year =
      StoreAsReal(Floor(Wide(number) / Wide(values::Double{kDaysPerYear})));  // [-900, 8099]
  // year / 4 is exact in the wide format, so it equals its floor exactly when
  // the year is divisible by 4.
  const Real leap =  // {0, 1}
      Wide(year) / Wide(4.0f) == Floor(Wide(year) / Wide(4.0f)) ? 1.0f : 0.0f;
  // year x 365.25 - 0.25 is exact (a multiple of 1/4 below 2^22), and its
  // floor, 365y + ceil(y/4) - 1, is the number of the last day of the year
  // before: 1 January is day 1, and 31 December day 366 only in a leap year.
  DayOfYear =  // [1, 366]
      StoreAsReal(Wide(number) - Floor(Wide(year) * Wide(kDaysPerYear) + Wide(-0.25f)));
  year = StoreAsReal(Wide(year) + Wide(kFirstYear));  // [1000, 9999]

  // The last month whose start lies before the day wins; from March on the
  // months start one day later in a leap year. k runs through [1, 12] and
  // the entries through [0, 334], and January always passes, since its
  // entry 0 lies below every day of the year: MonthOfYear is in [1, 12].
  //
  // The counter is a real that starts at 1, steps by 1 and is tested against
  // its last value before every pass, in the wide format like every other
  // comparison; it holds whole numbers far below 2^24, so every step is exact.
  for (Real k = 1; Wide(k) <= Wide(Real{12}); k = StoreAsReal(Wide(k) + Wide(Real{1}))) {
    const Wide start = Wide(k) < Wide(3.0f) ? DaysBefore(k) : DaysBefore(k) + Wide(leap);
    if (start < Wide(DayOfYear)) MonthOfYear = k;
  }

  // [1, 31]; [2, 32] from March in a leap year, where the leap day comes off.
  const Wide intoMonth = Wide(DayOfYear) - DaysBefore(MonthOfYear);
  const Real dayOfMonth =  // [1, 31]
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

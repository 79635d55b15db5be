// The two conversions between a date text "MM-DD-YYYY" and the program's
// Julian day number: the count of days from 1 January 1900 (day 0) in which
// every year divisible by 4 is a leap year, 1900 and 2100 included. The count
// agrees with the Gregorian calendar, day for day, from 1 March 1900 through
// 28 February 2100.
//
// Both conversions are worked exactly as the calendar engine always has:
// every expression in the wide format, stored to single precision only where
// a step stores, with each constant at its own precision. The day count is
// right only by that arithmetic: see the month correction below.
#pragma once

#include <string_view>

#include "values/text.h"
#include "values/wide.h"

namespace calendar {

// The facts that JulianToGregorian leaves about the day it converted, for the
// report to read right after; every call overwrites all three.
extern values::Real DayOfWeek;    // 1 (Monday) to 7 (Sunday)
extern values::Real DayOfYear;    // 1 to 366
extern values::Real MonthOfYear;  // 1 to 12; 0 before the first call

// The day number of a date text. Reads only the month (characters 1-2), the
// day (4-5) and the year (the last four) and validates nothing: 02-30-2000
// counts on to 03-01-2000. A month outside 1 to 12 stops the run with
// "Subscript out of range".
values::Long GregorianToJulian(std::string_view dateText);

// The date text of a day number, with month and day in two digits and the
// year unpadded; sets DayOfWeek, DayOfYear and MonthOfYear.
values::Text JulianToGregorian(values::Long number);

}  // namespace calendar

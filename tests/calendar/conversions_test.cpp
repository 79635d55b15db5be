#include "calendar/conversions.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "calendar/item_reader.h"
#include "calendar/tables.h"
#include "frame/fatal_error_testing.h"

namespace calendar {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;
namespace chrono = std::chrono;

class ConversionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ReadItemsFrom(TableDataLines);
    LoadCalendarTables();
  }
};

TEST_F(ConversionsTest, DateTextToDayNumber) {
  struct Case {
    const char* text;
    values::Long number;
  };
  const Case cases[] = {
      {"01-01-1900", 0},
      {"02-28-1900", 58},
      {"02-29-1900", 59},  // 1900 counts as leap
      {"03-01-1900", 60},
      {"12-31-1900", 365},
      {"01-01-1901", 366},
      {"01-01-1980", 29220},
      {"02-29-1984", 30740},
      {"12-31-1999", 36524},
      {"01-01-2000", 36525},
      {"02-29-2000", 36584},
      {"03-01-2000", 36585},
      {"12-31-2024", 45656},
      {"12-31-2099", 73049},
      {"02-28-2024", 45349},
      {"03-01-2024", 45351},
      {"02-28-2023", 44984},
      {"03-01-2023", 44985},
      {"02-28-2100", 73108},
      {"02-29-2100", 73109},
      {"03-01-2100", 73110},
      // March of a leap year must not fall back onto 29 February.
      {"03-01-1980", 29280},
      // Nothing is validated: days count on, separators are never read, and
      // a slice with no number in it counts as 0.
      {"02-30-2000", 36585},
      {"02-29-2023", 44985},
      {"01/07/2025", 45663},
      {"01-xx-2000", 36524},
      {"1-07-2025", 45663},
  };
  for (const Case& c : cases) EXPECT_EQ(GregorianToJulian(c.text), c.number) << c.text;
}

TEST_F(ConversionsTest, MonthOutsideTheTableStopsTheRun) {
  for (const char* text : {"13-01-2000", "00-10-2000", "-1-10-2000", "ab-01-2000"}) {
    EXPECT_EQ(FatalErrorOf([&] { GregorianToJulian(text); }), ErrorNumber::SubscriptOutOfRange)
        << text;
  }
}

TEST_F(ConversionsTest, DayNumberToDateTextAndFacts) {
  struct Case {
    values::Long number;
    const char* text;
    values::Real dayOfWeek, dayOfYear, monthOfYear;
  };
  const Case cases[] = {
      {0, "01-01-1900", 7, 1, 1},        {59, "02-29-1900", 3, 60, 2},
      {29220, "01-01-1980", 2, 1, 1},    {36524, "12-31-1999", 5, 365, 12},
      {36584, "02-29-2000", 2, 60, 2},   {36585, "03-01-2000", 3, 61, 3},
      {45656, "12-31-2024", 2, 366, 12}, {73049, "12-31-2099", 4, 365, 12},
      {44985, "03-01-2023", 3, 60, 3},  // day 60 of a common year is 1 March
      {73109, "02-29-2100", 1, 60, 2},   {73415, "12-31-2100", 6, 366, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JulianToGregorian(c.number), c.text) << c.number;
    EXPECT_EQ(DayOfWeek, c.dayOfWeek) << c.number;
    EXPECT_EQ(DayOfYear, c.dayOfYear) << c.number;
    EXPECT_EQ(MonthOfYear, c.monthOfYear) << c.number;
  }
}

// The year is written as its number is, unpadded and with its sign, beyond
// the four digits of the date text too.
TEST_F(ConversionsTest, YearIsWrittenAsItsNumber) {
  struct Case {
    values::Long number;
    const char* text;
  };
  const Case cases[] = {
      {-693975, "01-01-0"},
      {-693976, "12-31--1"},
      {2958525, "01-01-10000"},
  };
  for (const Case& c : cases) EXPECT_EQ(JulianToGregorian(c.number), c.text) << c.number;
}

// The two deviations of the count from the Gregorian calendar, as seen in
// the facts: 1900 and 2100 both have a 29 February.
struct Deviation {
  int weekday;    // the count's weekday minus the true one, in days
  int dayOfYear;  // the count's day of the year minus the true one
};

Deviation DeviationOn(chrono::year_month_day date) {
  using namespace std::chrono_literals;
  const auto marchOf = [](int year) { return chrono::year(year) / chrono::March / 1; };
  if (date < marchOf(1900)) return {-1, 0};  // day 0 is a Sunday, the true one a Monday
  if (date < chrono::year(1901) / 1 / 1) return {0, 1};
  if (date < marchOf(2100)) return {0, 0};
  if (date < chrono::year(2101) / 1 / 1) return {1, 1};
  return {1, 0};
}

std::string TextOf(chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", unsigned{date.month()}, unsigned{date.day()},
                int{date.year()});
  return text;
}

// Every date of 1900 through 2107, against the standard library's calendar.
TEST_F(ConversionsTest, EveryDateAgreesWithTheGregorianCalendarButForTheTwoLeapDays) {
  const chrono::sys_days first = chrono::year(1900) / 1 / 1;
  const chrono::sys_days last = chrono::year(2107) / 12 / 31;
  const chrono::sys_days march1900 = chrono::year(1900) / 3 / 1;
  const chrono::sys_days march2100 = chrono::year(2100) / 3 / 1;
  int checked = 0;
  values::Long previous = -1;
  for (chrono::sys_days day = first; day <= last; day += chrono::days(1), ++checked) {
    const chrono::year_month_day date(day);
    const std::string text = TextOf(date);
    const values::Long number = GregorianToJulian(text);
    const int count = (day - first).count() + (day >= march1900) + (day >= march2100);
    ASSERT_EQ(number, count) << text;
    ASSERT_EQ(number, previous + 1 + (day == march1900) + (day == march2100)) << text;
    previous = number;

    ASSERT_EQ(JulianToGregorian(number), text);
    const Deviation deviation = DeviationOn(date);
    const unsigned weekday = chrono::weekday(day).iso_encoding();  // 1 Monday .. 7 Sunday
    ASSERT_EQ(int(DayOfWeek), (weekday - 1 + 7 + deviation.weekday) % 7 + 1) << text;
    const int dayOfYear = (day - chrono::sys_days(date.year() / 1 / 1)).count() + 1;
    ASSERT_EQ(int(DayOfYear), dayOfYear + deviation.dayOfYear) << text;
    ASSERT_EQ(int(MonthOfYear), int(unsigned{date.month()})) << text;
  }
  EXPECT_EQ(checked, 75970);
}

TEST_F(ConversionsTest, EachCallOverwritesAllThreeFacts) {
  JulianToGregorian(45656);  // 31 December 2024
  JulianToGregorian(29220);  // 1 January 1980
  EXPECT_EQ(DayOfWeek, 2);
  EXPECT_EQ(DayOfYear, 1);
  EXPECT_EQ(MonthOfYear, 1);
}

}  // namespace
}  // namespace calendar

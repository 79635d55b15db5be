// Every day of the years whose date text has four year digits, 1000 to 9999,
// through both conversions. A few seconds in the software wide format, so it
// runs as a test of its own, under the `exhaustive` label.
#include <gtest/gtest.h>

#include "calendar/conversions.h"
#include "calendar/item_reader.h"
#include "calendar/tables.h"

namespace calendar {
namespace {

// The months' lengths in the program's calendar, in which February has 29
// days in every year divisible by 4, 1900 and 2100 included.
constexpr int kMonthLength[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 1 January 1000 lies 900 years before day 0: 225 runs of 4 x 365 + 1 days.
constexpr values::Long kFirstNumber = -225 * 1461;
constexpr long kDays = 9000 / 4 * 1461;  // 3,287,250

class EveryDayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ReadItemsFrom(TableDataLines);
    LoadCalendarTables();
  }
};

// Each date text's number is the one before plus 1 and converts back to the
// same text; the weekday steps by one through 1 to 7, with day 0 a Sunday;
// the day of the year starts at 1 on every 1 January and reaches 366 exactly
// in the years divisible by 4; the month is the text's month and changes
// exactly when the day of the month goes back to 1.
TEST_F(EveryDayTest, EachDayFollowsTheDayBefore) {
  char text[] = "MM-DD-YYYY";
  const auto writeTwoDigits = [&text](int at, int value) {
    text[at] = char('0' + value / 10);
    text[at + 1] = char('0' + value % 10);
  };
  long checked = 0;
  values::Long previous = kFirstNumber - 1;
  values::Real previousDayOfWeek = 0;
  values::Real previousDayOfYear = 0;
  values::Real previousMonth = 0;
  for (int year = 1000; year <= 9999; ++year) {
    const bool leap = year % 4 == 0;
    writeTwoDigits(6, year / 100);
    writeTwoDigits(8, year % 100);
    for (int month = 1; month <= 12; ++month) {
      writeTwoDigits(0, month);
      const int length = kMonthLength[month] + (month == 2 && leap);
      for (int day = 1; day <= length; ++day, ++checked) {
        writeTwoDigits(3, day);
        const values::Long number = GregorianToJulian(text);
        ASSERT_EQ(number, previous + 1) << text;
        ASSERT_EQ(JulianToGregorian(number), text) << number;

        if (checked == 0) {
          ASSERT_TRUE(DayOfWeek >= 1 && DayOfWeek <= 7) << text << ": " << DayOfWeek;
        } else {
          ASSERT_EQ(DayOfWeek, previousDayOfWeek == 7 ? 1 : previousDayOfWeek + 1) << text;
        }
        if (number == 0) {
          ASSERT_EQ(DayOfWeek, 7) << text;
        }
        ASSERT_EQ(DayOfYear, month == 1 && day == 1 ? 1 : previousDayOfYear + 1) << text;
        if (month == 12 && day == 31) {
          ASSERT_EQ(DayOfYear, leap ? 366 : 365) << text;
        }
        ASSERT_EQ(MonthOfYear, month) << text;
        ASSERT_EQ(MonthOfYear != previousMonth, day == 1) << text;

        previous = number;
        previousDayOfWeek = DayOfWeek;
        previousDayOfYear = DayOfYear;
        previousMonth = MonthOfYear;
      }
    }
  }
  EXPECT_EQ(checked, kDays);
  EXPECT_EQ(previous, kFirstNumber + kDays - 1);
}

}  // namespace
}  // namespace calendar

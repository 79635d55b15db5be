#include "calendar/tables.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include <gtest/gtest.h>

#include "calendar/item_reader.h"
#include "frame/fatal_error.h"
#include "frame/fatal_error_testing.h"

namespace calendar {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;

class CalendarTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartAfresh(); }
  void TearDown() override { ReadItemsFrom(TableDataLines); }

  // The state the run starts in: empty tables, the reader at the start of
  // the table data.
  static void StartAfresh() {
    DaysBeforeMonth = {};
    DayNames = {};
    MonthNames = {};
    ReadItemsFrom(TableDataLines);
  }
};

// Entry 0 stays 0 or empty; no name keeps the blank its line begins with; the
// month names run on from line 3 into line 4.
TEST_F(CalendarTablesTest, LoadingFillsEveryEntryButEntryZero) {
  LoadCalendarTables();

  struct Row {
    float daysBeforeMonth;
    std::string_view monthName;
    const char* dayName;  // null: DayNames has no such entry
  };
  // clang-format off
  const Row expected[] = {
      //       DaysBeforeMonth  MonthNames   DayNames
      /*  0 */ {  0,            "",          ""},
      /*  1 */ {  0,            "January",   "Monday"},
      /*  2 */ { 31,            "February",  "Tuesday"},
      /*  3 */ { 59,            "March",     "Wednesday"},
      /*  4 */ { 90,            "April",     "Thursday"},
      /*  5 */ {120,            "May",       "Friday"},
      /*  6 */ {151,            "June",      "Saturday"},
      /*  7 */ {181,            "July",      "Sunday"},  // July: line 4's first item
      /*  8 */ {212,            "August",    nullptr},
      /*  9 */ {243,            "September", nullptr},
      /* 10 */ {273,            "October",   nullptr},
      /* 11 */ {304,            "November",  nullptr},
      /* 12 */ {334,            "December",  nullptr},
  };
  // clang-format on
  ASSERT_EQ(std::size(expected), DaysBeforeMonth.size());
  ASSERT_EQ(std::size(expected), MonthNames.size());
  ASSERT_EQ(DayNames.size(), 8u);
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(DaysBeforeMonth[k], expected[k].daysBeforeMonth);
    EXPECT_EQ(MonthNames[k], expected[k].monthName);
    if (expected[k].dayName != nullptr) {
      EXPECT_EQ(DayNames[k], expected[k].dayName);
    }
  }
}

TEST_F(CalendarTablesTest, LoadingConsumesEveryItem) {
  LoadCalendarTables();
  EXPECT_EQ(ItemCursor.Line, TableDataLines.size());  // past the last line
  EXPECT_EQ(ItemCursor.Character, 0u);
  // A 32nd item is not there.
  EXPECT_EQ(FatalErrorOf(NextTextItem), ErrorNumber::OutOfData);
  EXPECT_EQ(FatalErrorOf(NextNumberItem), ErrorNumber::OutOfData);
}

TEST_F(CalendarTablesTest, LinesDoNotBoundTheLoops) {
  LoadCalendarTables();
  const auto days = DaysBeforeMonth;
  const auto dayNames = DayNames;
  const auto monthNames = MonthNames;

  // The same 31 items, with every table starting or ending in mid-line.
  const std::array<std::string_view, 3> lines = {
      "0,31,59,90,120,151,181,212,243,273,304,334,Monday,Tuesday",
      "Wednesday,Thursday,Friday,Saturday,Sunday,January",
      "February,March,April,May,June,July,August,September,October,November,December",
  };
  StartAfresh();
  ReadItemsFrom(lines);
  LoadCalendarTables();
  EXPECT_EQ(DaysBeforeMonth, days);
  EXPECT_EQ(DayNames, dayNames);
  EXPECT_EQ(MonthNames, monthNames);
}

TEST_F(CalendarTablesTest, TooFewItemsStopTheLoadingWithOutOfData) {
  // Without its fourth line the data end after June.
  ReadItemsFrom(std::span(TableDataLines).first(3));
  EXPECT_EQ(FatalErrorOf(LoadCalendarTables), ErrorNumber::OutOfData);
  EXPECT_EQ(MonthNames[6], "June");
  EXPECT_EQ(MonthNames[7], "");
}

TEST_F(CalendarTablesTest, OnlyFilledEntriesCanBeRead) {
  LoadCalendarTables();
  EXPECT_EQ(TableEntry(DayNames, 7), "Sunday");
  EXPECT_EQ(TableEntry(MonthNames, 12), "December");
  EXPECT_EQ(TableEntry(DaysBeforeMonth, 1), 0.0f);
  for (const values::Integer index : {-1, 0, 8, 32767}) {
    EXPECT_EQ(FatalErrorOf([&] { TableEntry(DayNames, index); }), ErrorNumber::SubscriptOutOfRange)
        << index;
  }
  for (const values::Integer index : {0, 13}) {
    EXPECT_EQ(FatalErrorOf([&] { TableEntry(MonthNames, index); }),
              ErrorNumber::SubscriptOutOfRange)
        << index;
  }
}

}  // namespace
}  // namespace calendar

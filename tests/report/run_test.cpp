#include "report/run.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/item_reader.h"
#include "calendar/tables.h"
#include "console/byte_output_testing.h"
#include "console/memory_display.h"
#include "console/text_screen.h"

namespace report {
namespace {

// Hands out the given dates in turn, as a clock read at those moments would,
// and counts how often it was asked.
class DateSequence final : public DateSource {
 public:
  explicit DateSequence(std::vector<CalendarDate> dates) : dates_(std::move(dates)) {}

  CalendarDate Today() override {
    const CalendarDate date = dates_[std::min(reads, dates_.size() - 1)];
    ++reads;
    return date;
  }

  std::size_t reads = 0;

 private:
  std::vector<CalendarDate> dates_;
};

TEST(CurrentDateText, MonthDayAndYearWithLeadingZeros) {
  struct Case {
    CalendarDate date;
    std::string_view text;
  };
  const Case cases[] = {
      {{2025, 1, 7}, "01-07-2025"},   {{1980, 1, 1}, "01-01-1980"},
      {{1999, 12, 31}, "12-31-1999"}, {{2099, 12, 31}, "12-31-2099"},
      {{1979, 6, 15}, "06-15-1979"},  {{2100, 3, 1}, "03-01-2100"},   // outside the service's years
      {{1066, 10, 14}, "10-14-1066"}, {{12025, 1, 7}, "01-07-2025"},  // its last four digits
  };
  for (const Case& c : cases) {
    DateSequence dates({c.date});
    EXPECT_EQ(CurrentDateText(dates), c.text);
  }
}

TEST(CurrentDateText, AsksTheSourceAfreshEveryTime) {
  DateSequence dates({{2024, 12, 31}, {2025, 1, 1}});
  EXPECT_EQ(CurrentDateText(dates), "12-31-2024");
  EXPECT_EQ(CurrentDateText(dates), "01-01-2025");
  EXPECT_EQ(dates.reads, 2u);
}

class RunTest : public ::testing::Test {
 protected:
  // Each run reads the tables' items from the start, as a fresh process does.
  void SetUp() override { calendar::ReadItemsFrom(calendar::TableDataLines); }

  console::MemoryDisplay display;
  console::CollectedOutput output;
};

// What the report says of one day; the rest of it is the same every day.
struct Day {
  CalendarDate Date;
  std::string_view Text;  // month-day-year, as the report writes it
  std::string_view Number;
  std::string_view Weekday;
  std::string_view DayOfYear;
  std::string_view Month;
};

void PrintTo(const Day& day, std::ostream* out) {
  *out << day.Text;
}

// The report's rows, each as far as the run wrote it: every character of
// these, the gaps TabTo made included, stands in green, and nothing else.
// `read` is the date the heading and the conversion start from; `day` gives
// the Julian day number and everything after it.
std::array<std::string, 11> ReportRows(std::string_view read, const Day& day) {
  const std::string date(read);
  return {
      "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
      "",
      "  DOS Date of " + date + " Converted to Julian and Back",
      "",
      "          " + date + "  >  " + std::string(day.Number) + "  >  " + std::string(day.Text),
      "",
      "             Day of the week ..... " + std::string(day.Weekday),
      "",
      "             Day of the Year ..... " + std::string(day.DayOfYear) + " ",
      "",
      "             Month of the Year ... " + std::string(day.Month),
  };
}

// The report as redirected output: each row ended by CR LF.
std::string ReportBytes(const std::array<std::string, 11>& rows) {
  std::string bytes;
  for (const std::string& row : rows) bytes.append(row).append("\r\n");
  return bytes;
}

const Day kDays[] = {
    {{2024, 12, 31}, "12-31-2024", "45656", "Tuesday", "366", "December"},  // a leap year's last
    {{1980, 1, 1}, "01-01-1980", "29220", "Tuesday", "1", "January"},  // the first date DOS keeps
    {{2000, 2, 29}, "02-29-2000", "36584", "Tuesday", "60", "February"},  // leap: 400 divides it
    {{2000, 3, 1}, "03-01-2000", "36585", "Wednesday", "61", "March"},
};

// One fresh run, tables and display, for each day.
class RunOnTheDay : public RunTest, public ::testing::WithParamInterface<Day> {};

INSTANTIATE_TEST_SUITE_P(Days, RunOnTheDay, ::testing::ValuesIn(kDays),
                         [](const ::testing::TestParamInfo<Day>& info) {
                           std::string name(info.param.Text);  // 12_31_2024
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST_P(RunOnTheDay, ReportStandsGreenOnTheClearedScreen) {
  const Day& day = GetParam();
  const std::array<std::string, 11> rows = ReportRows(day.Text, day);
  // Whatever stood on the display before the run is cleared away.
  display.StoreCharacters(14, 1, "old prompt", 0x4F);
  console::StartScreen(display, nullptr);
  DateSequence dates({day.Date});
  RunReport(dates);

  for (int row = 1; row <= 25; ++row) {
    const std::string_view expected = row <= 11 ? std::string_view(rows[row - 1]) : "";
    for (int column = 1; column <= 80; ++column) {
      const bool written = column <= static_cast<int>(expected.size());
      const console::Cell cell = display.At(row, column);
      ASSERT_EQ(cell.Code, written ? expected[column - 1] : ' ') << row << "," << column;
      ASSERT_EQ(cell.Attribute, written ? 2 : 7) << row << "," << column;
    }
  }
  EXPECT_EQ(console::Screen.CursorRow, 12);
  EXPECT_EQ(console::Screen.CursorColumn, 1);
  EXPECT_EQ(dates.reads, 4u);  // the heading, then three for the results
}

TEST_P(RunOnTheDay, RedirectedReportIsItsRowsWithCrLf) {
  const Day& day = GetParam();
  display.StoreCharacters(14, 1, "old prompt", 0x4F);
  console::StartScreen(display, &output);
  DateSequence dates({day.Date});
  RunReport(dates);

  EXPECT_EQ(output.Bytes, ReportBytes(ReportRows(day.Text, day)));
  // The display is still cleared, and the report stays off it.
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(display.RowText(row), "") << row;
  EXPECT_EQ(display.At(14, 1).Attribute, 7);
}

TEST_F(RunTest, RunStraddlingMidnightShowsEachDateAsRead) {
  // Read in the heading, then for the conversion line, its day number and
  // the rebuilt date with its facts: the first two before midnight.
  DateSequence dates({{2024, 12, 31}, {2024, 12, 31}, {2025, 1, 1}, {2025, 1, 1}});
  console::StartScreen(display, &output);
  RunReport(dates);
  const Day newYear{{2025, 1, 1}, "01-01-2025", "45657", "Wednesday", "1", "January"};
  EXPECT_EQ(output.Bytes, ReportBytes(ReportRows("12-31-2024", newYear)));
}

}  // namespace
}  // namespace report

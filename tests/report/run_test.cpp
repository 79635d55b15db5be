#include "report/run.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/item_reader.h"
#include "calendar/tables.h"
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

// The report's rows, each as far as the run wrote it: every character of
// these, the gaps TabTo made included, stands in green, and nothing else.
struct Report {
  CalendarDate date;
  std::array<std::string_view, 11> rows;
};

// clang-format off
const Report kReports[] = {
    {{2024, 12, 31}, {
        "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
        "",
        "  DOS Date of 12-31-2024 Converted to Julian and Back",
        "",
        "          12-31-2024  >  45656  >  12-31-2024",
        "",
        "             Day of the week ..... Tuesday",
        "",
        "             Day of the Year ..... 366 ",
        "",
        "             Month of the Year ... December"}},
    {{1980, 1, 1}, {
        "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
        "",
        "  DOS Date of 01-01-1980 Converted to Julian and Back",
        "",
        "          01-01-1980  >  29220  >  01-01-1980",
        "",
        "             Day of the week ..... Tuesday",
        "",
        "             Day of the Year ..... 1 ",
        "",
        "             Month of the Year ... January"}},
    {{2000, 2, 29}, {
        "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
        "",
        "  DOS Date of 02-29-2000 Converted to Julian and Back",
        "",
        "          02-29-2000  >  36584  >  02-29-2000",
        "",
        "             Day of the week ..... Tuesday",
        "",
        "             Day of the Year ..... 60 ",
        "",
        "             Month of the Year ... February"}},
    {{2000, 3, 1}, {
        "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
        "",
        "  DOS Date of 03-01-2000 Converted to Julian and Back",
        "",
        "          03-01-2000  >  36585  >  03-01-2000",
        "",
        "             Day of the week ..... Wednesday",
        "",
        "             Day of the Year ..... 61 ",
        "",
        "             Month of the Year ... March"}},
};
// clang-format on

TEST_F(RunTest, ReportStandsGreenOnTheClearedScreen) {
  for (const Report& report : kReports) {
    SetUp();
    // Whatever stood on the display before the run is cleared away.
    display.StoreCharacters(14, 1, "old prompt", 0x4F);
    console::StartScreen(display, nullptr);
    DateSequence dates({report.date});
    RunReport(dates);

    for (int row = 1; row <= 25; ++row) {
      const std::string_view expected = row <= 11 ? report.rows[row - 1] : "";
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
}

TEST_F(RunTest, RedirectedReportIsItsRowsWithCrLf) {
  for (const Report& report : kReports) {
    SetUp();
    output.Bytes.clear();
    display.StoreCharacters(14, 1, "old prompt", 0x4F);
    console::StartScreen(display, &output);
    DateSequence dates({report.date});
    RunReport(dates);

    std::string expected;
    for (const std::string_view row : report.rows) expected.append(row).append("\r\n");
    EXPECT_EQ(output.Bytes, expected);
    // The display is still cleared, and the report stays off it.
    for (int row = 1; row <= 25; ++row) ASSERT_EQ(display.RowText(row), "") << row;
    EXPECT_EQ(display.At(14, 1).Attribute, 7);
  }
}

TEST_F(RunTest, RunStraddlingMidnightShowsEachDateAsRead) {
  // Read in the heading, then for the conversion line, its day number and
  // the rebuilt date with its facts.
  DateSequence dates({{2024, 12, 31}, {2024, 12, 31}, {2025, 1, 1}, {2025, 1, 1}});
  console::StartScreen(display, &output);
  RunReport(dates);
  EXPECT_EQ(output.Bytes,
            "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *\r\n"
            "\r\n"
            "  DOS Date of 12-31-2024 Converted to Julian and Back\r\n"
            "\r\n"
            "          12-31-2024  >  45657  >  01-01-2025\r\n"
            "\r\n"
            "             Day of the week ..... Wednesday\r\n"
            "\r\n"
            "             Day of the Year ..... 1 \r\n"
            "\r\n"
            "             Month of the Year ... January\r\n");
}

}  // namespace
}  // namespace report

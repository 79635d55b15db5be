#include "report/run.h"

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

constexpr CalendarDate kSeventhOfJanuary2025{2025, 1, 7};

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

TEST_F(RunTest, HeadingStandsGreenOnTheClearedScreen) {
  // Whatever stood on the display before the run is cleared away.
  display.StoreCharacters(10, 1, "old prompt", 0x4F);
  console::StartScreen(display, nullptr);
  DateSequence dates({kSeventhOfJanuary2025});
  RunReport(dates);

  const std::string rows[] = {
      "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
      "",
      "  DOS Date of 01-07-2025 Converted to Julian and Back",
      "",
  };
  for (int row = 1; row <= 25; ++row) {
    const std::string expected = row <= 4 ? rows[row - 1] : "";
    EXPECT_EQ(display.RowText(row), expected) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      const bool report = column <= static_cast<int>(expected.size());
      ASSERT_EQ(display.At(row, column).Attribute, report ? 2 : 7) << row << "," << column;
    }
  }
  EXPECT_EQ(console::Screen.CursorRow, 5);
  EXPECT_EQ(console::Screen.CursorColumn, 1);
  EXPECT_EQ(dates.reads, 1u);
}

TEST_F(RunTest, RedirectedHeadingIsExactBytesAndTheDisplayIsStillCleared) {
  display.StoreCharacters(10, 1, "old prompt", 0x4F);
  console::StartScreen(display, &output);
  DateSequence dates({kSeventhOfJanuary2025});
  RunReport(dates);
  EXPECT_EQ(output.Bytes,
            "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *\r\n"
            "\r\n"
            "  DOS Date of 01-07-2025 Converted to Julian and Back\r\n"
            "\r\n");
  EXPECT_EQ(display.RowText(10), "");
  EXPECT_EQ(display.At(10, 1).Attribute, 7);
}

TEST_F(RunTest, EachRunShowsTheDateAsReadThen) {
  // A run straddling midnight: the heading shows the date read when it printed.
  DateSequence dates({{2024, 12, 31}, {2025, 1, 1}});
  console::StartScreen(display, &output);
  RunReport(dates);
  SetUp();
  console::StartScreen(display, &output);
  RunReport(dates);
  EXPECT_NE(output.Bytes.find("  DOS Date of 12-31-2024 Converted"), std::string::npos);
  EXPECT_NE(output.Bytes.find("  DOS Date of 01-01-2025 Converted"), std::string::npos);
}

}  // namespace
}  // namespace report

// The web build's system parts under node, with the page's part played
// through the module object as a page plays it: the clock it hands over,
// the terminal it offers, and writes that fail.
#include <cerrno>

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include "console/terminal.h"
#include "frame/output.h"
#include "report/run.h"

namespace {

using report::CalendarDate;

// clang-format off
EM_JS(void, SetPageClock, (double milliseconds, const char* zone), {
  process.env.TZ = UTF8ToString(zone);
  Module.julianNow = function() { return milliseconds; };
});

// Negative columns stand for a page without a terminal; 0 still makes one, with an empty size. The
// settings stay on the module object after a test ends, so each terminal test sets its own first.
EM_JS(void, SetPageTerminal, (int columns, int rows, int standardOutput), {
  Module.julianTerminal = columns < 0 ? null : {columns: columns, rows: rows};
  Module.julianStandardOutputIsTerminal = standardOutput != 0;
});
// clang-format on

struct ClockCase {
  // A double holds these whole milliseconds exactly, though they are far beyond 32 bits.
  double Milliseconds;  // since 1970, UTC
  const char* Zone;
  CalendarDate Local;
  const char* Why;
};

TEST(PageClock, TodayIsTheLocalDateOfThePagesClock) {
  // Each instant is noon UTC, so the zones decide the day: 14 hours ahead is 02:00 on the next
  // day, 11 hours behind is 01:00 on the same one. In seconds the first is 2222164800, above 2^31
  // - 1.
  const ClockCase cases[] = {
      {2222164800000, "UTC", {2040, 6, 1}, "a 32-bit time_t reads 1904 here"},
      {2222164800000, "Pacific/Kiritimati", {2040, 6, 2}, "14 hours ahead: the next day"},
      {2222164800000, "Pacific/Pago_Pago", {2040, 6, 1}, "11 hours behind: still the day"},
      {-2208945600000, "UTC", {1900, 1, 1}, "day 0"},
      {-30610180800000, "UTC", {1000, 1, 1}, "the date field's first day"},
      {253402257600000, "UTC", {9999, 12, 31}, "the date field's last day"},
  };
  // One clock serves all rows, so it has to ask the page again at each call; a date kept from the
  // first row would fail the second.
  report::SystemClock clock;
  for (const ClockCase& c : cases) {
    SetPageClock(c.Milliseconds, c.Zone);
    const CalendarDate today = clock.Today();
    EXPECT_EQ(today.Year, c.Local.Year) << c.Why;
    EXPECT_EQ(today.Month, c.Local.Month) << c.Why;
    EXPECT_EQ(today.Day, c.Local.Day) << c.Why;
  }
}

TEST(PageTerminal, StandardOutputIsThePagesTerminalWhenThePageSaysSo) {
  SetPageTerminal(40, 25, 1);
  ASSERT_TRUE(console::StandardOutputIsTerminal());
  const console::TerminalHandle terminal = console::OpenTerminal(true);
  EXPECT_EQ(terminal, console::TerminalHandle{frame::kStandardOutput});
  const console::TerminalSize size = console::QueryTerminalSize(terminal);
  // 40 columns differ from the fallback of 80, so the size must come from the page.
  EXPECT_EQ(size.Columns, 40);
  EXPECT_EQ(size.Rows, 25);
}

TEST(PageTerminal, BesideARedirectedStandardOutputTheTerminalIsAnotherNumber) {
  SetPageTerminal(80, 43, 0);
  EXPECT_FALSE(console::StandardOutputIsTerminal());
  const console::TerminalHandle terminal = console::OpenTerminal(false);
  // A number of its own keeps the terminal apart from the redirected output and from the error
  // stream. The 43 rows again differ from the fallback, 25.
  EXPECT_NE(terminal, console::kNoTerminal);
  EXPECT_NE(terminal, console::TerminalHandle{frame::kStandardOutput});
  EXPECT_NE(terminal, console::TerminalHandle{frame::kStandardError});
  EXPECT_EQ(console::QueryTerminalSize(terminal).Rows, 43);
}

TEST(PageTerminal, NoTerminalOrNoSize) {
  SetPageTerminal(-1, 0, 0);
  EXPECT_EQ(console::OpenTerminal(false), console::kNoTerminal);
  // A size of nothing is read as the standard screen's.
  SetPageTerminal(0, 0, 0);
  // Zero columns are not negative, so there is a terminal to open here, and only its size is
  // replaced.
  const console::TerminalSize size = console::QueryTerminalSize(console::OpenTerminal(false));
  EXPECT_EQ(size.Columns, 80);
  EXPECT_EQ(size.Rows, 25);
}

// Without a page, under node, the bytes go to node's own descriptors.
TEST(NodeOutput, AFailedWriteIsAFailureWithTheSystemsWords) {
  try {
    frame::WriteAll(99, "lost", "standard output");
    FAIL() << "a write to a descriptor that is not open succeeded";
  } catch (const frame::WriteFailure& failure) {
    // The error is compared by name because its number differs between platforms.
    EXPECT_EQ(failure.Error, EBADF);
    EXPECT_EQ(failure.Destination, "standard output");
    EXPECT_EQ(frame::SystemErrorText(failure.Error), "Bad file descriptor");
  }
}

}  // namespace

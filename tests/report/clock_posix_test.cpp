// The POSIX clock: the local date of instants past the 32-bit time_t's end,
// in zones either side of UTC, and the run stopped, never given a made-up
// date, when the C library has no time or no local date to give.
#include "report/clock_posix.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "frame/exit.h"
#include "report/program.h"

namespace report {
namespace {

// The zone the C library takes local dates in, for one test.
class InZone {
 public:
  explicit InZone(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~InZone() {
    ::unsetenv("TZ");
    ::tzset();
  }
};

TEST(PosixClock, LocalDateOfInstantsPast2038) {
  struct Case {
    std::time_t now;
    const char* zone;
    CalendarDate local;
    const char* why;
  };
  const Case cases[] = {
      {2147483648, "UTC", {2038, 1, 19}, "2^31 s: one past the 32-bit time_t"},
      {2147483648, "America/Los_Angeles", {2038, 1, 18}, "8 hours behind: the day before"},
      {2200000000, "Europe/Berlin", {2039, 9, 19}, "summer time carries it past midnight"},
      {4294967296, "UTC", {2106, 2, 7}, "2^32 s: past an unsigned 32-bit count too"},
      {4294967296, "Pacific/Honolulu", {2106, 2, 6}, "10 hours behind"},
      {-1, "UTC", {1969, 12, 31}, "the last second of 1969, read without an error, is a time"},
      {-1, "Asia/Tokyo", {1970, 1, 1}, "and its local date"},
  };
  for (const Case& c : cases) {
    const InZone zone(c.zone);
    const CalendarDate local = LocalDateOf(c.now, 0);
    EXPECT_EQ(local.Year, c.local.Year) << c.why;
    EXPECT_EQ(local.Month, c.local.Month) << c.why;
    EXPECT_EQ(local.Day, c.local.Day) << c.why;
  }
}

TEST(PosixClock, NoTimeOrNoLocalDateIsAClockFailure) {
  struct Case {
    std::time_t now;
    int timeError;
    const char* why;
  };
  const Case cases[] = {
      {-1, EOVERFLOW, "std::time past 2038 with a 32-bit time_t"},
      {std::numeric_limits<std::time_t>::max(), 0, "a year beyond int: no local date"},
  };
  const InZone zone("UTC");
  for (const Case& c : cases) {
    try {
      const CalendarDate madeUp = LocalDateOf(c.now, c.timeError);
      ADD_FAILURE() << c.why << ": gave " << madeUp.Year << "-" << madeUp.Month << "-"
                    << madeUp.Day;
    } catch (const ClockFailure& failure) {
      EXPECT_EQ(failure.Error, EOVERFLOW) << c.why;
    }
  }
}

class FailingClock final : public DateSource {
 public:
  CalendarDate Today() override { throw ClockFailure{EOVERFLOW}; }
};

TEST(PosixClock, AFailedClockEndsTheRunWithItsStatusAndOneLine) {
  EXPECT_EXIT(
      {
        // No controlling terminal and no standard output to see: the screen
        // runs unseen, and the line on standard error is all there is.
        ::setsid();
        ::dup2(::open("/dev/null", O_WRONLY), frame::kStandardOutput);
        FailingClock clock;
        frame::EndProcess(RunProgram(clock, nullptr));
      },
      ::testing::ExitedWithCode(frame::kStatusClockFailed),
      "^julian-demo: cannot read the clock: Value too large for defined data type\n$");
}

}  // namespace
}  // namespace report

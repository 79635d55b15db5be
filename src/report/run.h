// The run: the report's heading and the steps between taking the screen over
// and ending the run.
#pragma once

#include "values/text.h"

namespace report {

struct CalendarDate {
  int Year;
  int Month;  // 1 to 12
  int Day;    // 1 to 31
};

// Where today's date comes from: the system clock in the program, a fixed
// sequence of dates in tests.
class DateSource {
 public:
  virtual ~DateSource() = default;
  virtual CalendarDate Today() = 0;
};

// A clock that could not say what day it is: the run stops rather than
// show a date it made up. `Error` is the system's error number (errno).
struct ClockFailure {
  int Error;
};

// Today's local date from the system's clock and time zone, read afresh at
// every call: through the C library on POSIX systems (report/clock_posix.cpp),
// from Windows' local time on Windows (report/clock_windows.cpp). Throws
// ClockFailure when the C library cannot give the time or its local date.
class SystemClock final : public DateSource {
 public:
  CalendarDate Today() override;
};

// Today's date as "MM-DD-YYYY", asking `dates` afresh.
values::Text CurrentDateText(DateSource& dates);

// Everything between StartScreen and EndRun: loads the tables, clears the
// screen, and prints the report in green.
void RunReport(DateSource& dates);

}  // namespace report

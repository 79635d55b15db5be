#include "report/run.h"

#include <windows.h>

namespace report {

// The system's local time, in the time zone Windows is set to. The C
// library's localtime_s would follow a TZ variable in the environment
// instead, and the program reads no environment.
// GetLocalTime has no failure to report: it always fills in a date (of the
// years 1601 to 30827), so this clock never raises ClockFailure.
CalendarDate SystemClock::Today() {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay};
}

}  // namespace report

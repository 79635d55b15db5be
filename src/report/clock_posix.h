// The POSIX clock's one step after reading the time, on its own so that the
// tests can hand it the instants and failures that a real clock cannot be
// made to give.
#pragma once

#include <ctime>

#include "report/run.h"

namespace report {

// The local date at `now`, as std::time gave it, with `timeError` the errno
// that std::time set when it gave -1 (0 when it set none). Throws
// ClockFailure when std::time could not read the clock (it gave -1 and set an
// errno) or when the time has no local date whose year fits in an int (a
// clock set more than two thousand million years ahead).
CalendarDate LocalDateOf(std::time_t now, int timeError);

}  // namespace report

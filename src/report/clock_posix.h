// The POSIX clock's one step after reading the time, on its own so that the
// tests can hand it the instants and failures that a real clock cannot be
// made to give.
#pragma once

#include <ctime>

#include "report/run.h"

namespace report {

// The local date at `now`, as std::time gave it, with `timeError` the errno
// that std::time set when it gave -1 (0 when it set none). Throws
// ClockFailure for a time that std::time could not give (past 2038 with a
// 32-bit time_t) or that has no local date.
CalendarDate LocalDateOf(std::time_t now, int timeError);

}  // namespace report

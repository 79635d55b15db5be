#include "report/clock_posix.h"

#include <cerrno>
#include <climits>

namespace report {

// Dates past 2038 need more than 32 bits of seconds: glibc's 32-bit targets
// give them only with _TIME_BITS=64, which the build sets.
static_assert(sizeof(std::time_t) >= 8, "the clock needs a 64-bit time_t");

CalendarDate LocalDateOf(std::time_t now, int timeError) {
  // -1 is both std::time's failure and the last second of 1969; only the
  // error it sets tells them apart.
  if (now == static_cast<std::time_t>(-1) && timeError != 0) throw ClockFailure{timeError};
  std::tm local{};
  // Fails only for a year beyond int, as does the year counted from 0 below.
  if (localtime_r(&now, &local) == nullptr || local.tm_year > INT_MAX - 1900) {
    throw ClockFailure{EOVERFLOW};
  }
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDate SystemClock::Today() {
  std::time_t now = std::time(nullptr);
  int timeError = 0;
  if (now == static_cast<std::time_t>(-1)) {
    // Only errno tells a failure from the last second of 1969, and it may
    // hold any earlier call's error: read the clock again with it cleared.
    // A clock that gives a time never touches errno: binding
    // __errno_location costs every run 807 instructions (161,225 on a
    // terminal, 1.35 x the floor, at the limit).
    errno = 0;
    now = std::time(nullptr);
    timeError = errno;
  }
  return LocalDateOf(now, timeError);
}

}  // namespace report

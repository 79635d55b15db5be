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
  errno = 0;
  const std::time_t now = std::time(nullptr);
  return LocalDateOf(now, errno);
}

}  // namespace report

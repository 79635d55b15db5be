#include <emscripten/emscripten.h>

#include "report/run.h"

namespace report {
namespace {

// The local date in the visitor's time zone, packed as YYYYMMDD. The page may
// set the clock that the run sees (`julianNow()` on the module object, in
// milliseconds since 1970, as Date.now() gives), as faketime does for a
// program on Linux. JavaScript's own Date is read, not the C library's
// time(), whose 32 bits end in 2038.
// Its instant is Date.now() or the page's date field (years 1000 to 9999),
// each with a local date, so this clock raises no ClockFailure.
// clang-format off
EM_JS(int, LocalDateOnPage, (), {
  const now = new Date(Module.julianNow ? Module.julianNow() : Date.now());
  return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
});
// clang-format on

}  // namespace

CalendarDate SystemClock::Today() {
  const int packed = LocalDateOnPage();
  return {packed / 10000, packed / 100 % 100, packed % 100};
}

}  // namespace report

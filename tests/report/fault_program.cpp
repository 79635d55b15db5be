// The program with a fault forced inside its run, for the end-to-end tests:
// `julian-demo-faults NAME` runs the real program, with the real terminal and
// standard output, and makes one service stop the run with its fatal error,
// or holds the run until a signal ends it.
//
//   out-of-data, syntax-error   the calendar tables' items are cut short or
//                               malformed, so loading them fails
//   illegal-function-call, overflow, division-by-zero, type-mismatch
//                               a service meets an argument it cannot handle
//                               while the report is printed, after its heading
//   subscript-out-of-range      the date converted to a day number has
//                               month 13
//   hold                        the run waits for a signal after its heading
//   uncaught                    an exception that nothing catches leaves the
//                               run after its heading (as running out of
//                               memory would)
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>

#include "calendar/item_reader.h"
#include "console/text_screen.h"
#include "report/program.h"
#include "values/text.h"
#include "values/text_to_number.h"
#include "values/wide.h"

namespace {

using report::CalendarDate;

// The system clock, with the fault at the second read: after the heading,
// while the results are printed.
class FaultingClock final : public report::DateSource {
 public:
  explicit FaultingClock(std::string_view fault) : fault_(fault) {}

  CalendarDate Today() override {
    CalendarDate today = clock_.Today();
    ++reads_;
    if (reads_ == 3 && fault_ == "subscript-out-of-range") today.Month = 13;
    if (reads_ != 2) return today;
    if (fault_ == "illegal-function-call") console::SetColour(32);
    if (fault_ == "overflow") values::TextToNumber("1E400");
    if (fault_ == "division-by-zero") values::Wide(values::Real{1}) / values::Wide();
    if (fault_ == "type-mismatch") values::TextToNumber("12.5%");
    if (fault_ == "hold") std::this_thread::sleep_for(std::chrono::hours(24));
    if (fault_ == "uncaught") throw std::bad_alloc();
    return today;
  }

 private:
  std::string_view fault_;
  report::SystemClock clock_;
  int reads_ = 0;
};

constexpr std::array<std::string_view, 1> kTooFewItems = {" 0,31,59,90"};
constexpr std::array<std::string_view, 1> kMalformedItem = {" 0,31 days,59"};

}  // namespace

int main(int argc, char** argv, char** environment) {
  const std::string_view fault = argc == 2 ? argv[1] : "";
  if (fault == "out-of-data") calendar::ReadItemsFrom(kTooFewItems);
  if (fault == "syntax-error") calendar::ReadItemsFrom(kMalformedItem);
  FaultingClock clock(fault);
  return report::RunProgram(clock, environment);
}

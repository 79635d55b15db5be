#include "report/program.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "console/memory_display.h"
#include "console/terminal.h"
#include "console/terminal_display.h"
#include "console/text_screen.h"
#include "frame/exit.h"
#include "report/terminal_choices.h"

namespace report {
namespace {

// The place of one of the run's program-wide objects, made there when the run
// starts and never destroyed: a run ends in _exit, or with its status handed
// straight to the exit, and none of these objects holds anything the system
// does not take back. Plain std::optional locals would be zeroed whole where
// they are declared (the displays' cells and the output's buffer, 20 KiB):
// 163,331 instructions on a terminal, 1.36 x the floor, over the 1.35 limit.
template <typename T>
class RunObject {
 public:
  template <typename... Arguments>
  T& Make(Arguments&&... arguments) {
    return *std::construct_at(reinterpret_cast<T*>(storage_),
                              std::forward<Arguments>(arguments)...);
  }

 private:
  alignas(T) std::byte storage_[sizeof(T)];
};

// With no terminal at all the screen still runs, in memory, unseen. Only the
// display in use is made: each holds a whole screen of cells.
RunObject<console::MemoryDisplay> unseen;
RunObject<console::TerminalDisplay> shown;
RunObject<console::FileOutput> standardOutput;

// A run that stops leaves what it printed on the screen, and hands the
// terminal back in order before the message explains.
void CloseScreenAfterStop() noexcept {
  try {
    console::CloseScreen();
  } catch (const frame::WriteFailure& failure) {
    frame::ReportWriteFailure(failure);
  }
}

}  // namespace

int RunProgram(DateSource& dates, const char* const* environment) {
  const TerminalChoices choices = ReadTerminalChoices(environment);
  // A terminal without cursor control is not drawn on: the report's lines go
  // to standard output, which may be that terminal, as they go to a pipe.
  const bool standardOutputIsTerminal = !choices.PlainText && console::StandardOutputIsTerminal();
  const console::TerminalHandle terminal =
      choices.PlainText ? console::kNoTerminal : console::OpenTerminal(standardOutputIsTerminal);

  console::Display& display =
      terminal != console::kNoTerminal
          ? static_cast<console::Display&>(
                shown.Make(terminal, console::QueryTerminalSize(terminal), choices.Colours))
          : unseen.Make();
  console::ByteOutput* const output =
      standardOutputIsTerminal ? nullptr
                               : &standardOutput.Make(frame::kStandardOutput, "standard output");
  console::StartScreen(display, output);

  try {
    RunReport(dates);
    console::EndRun();
  } catch (const frame::FatalError& error) {
    CloseScreenAfterStop();
    frame::ReportFatalError(error);
    return frame::kStatusFatalError;
  } catch (const ClockFailure& failure) {
    CloseScreenAfterStop();
    frame::ReportSystemFailure("cannot read the clock", failure.Error);
    return frame::kStatusClockFailed;
  } catch (const frame::WriteFailure& failure) {
    frame::ReportWriteFailure(failure);
    return frame::kStatusOutputFailed;
  }
}

}  // namespace report

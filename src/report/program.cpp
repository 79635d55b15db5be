#include "report/program.h"

#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "console/memory_display.h"
#include "console/terminal_display.h"
#include "console/text_screen.h"
#include "frame/exit.h"

namespace report {
namespace {

// The terminal the screen is emulated on: standard output when that is a
// terminal, else the process's controlling terminal, else none (-1).
int OpenTerminal(bool standardOutputIsTerminal) {
  if (standardOutputIsTerminal) return STDOUT_FILENO;
  const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  // Opened into the place of a closed standard descriptor: move it away, so
  // that the report meant for a closed standard output fails as it should
  // instead of landing on the terminal.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

}  // namespace

int RunProgram(DateSource& dates) {
  const bool standardOutputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  const int terminal = OpenTerminal(standardOutputIsTerminal);

  // With no terminal at all the screen still runs, in memory, unseen. Only
  // the display in use is made: each holds a whole screen of cells.
  static std::optional<console::MemoryDisplay> unseen;
  static std::optional<console::TerminalDisplay> shown;
  console::Display* display = nullptr;
  if (terminal >= 0) {
    display = &shown.emplace(terminal, console::QueryTerminalSize(terminal));
  } else {
    display = &unseen.emplace();
  }

  static console::FileOutput standardOutput(STDOUT_FILENO, "standard output");
  console::StartScreen(*display, standardOutputIsTerminal ? nullptr : &standardOutput);

  try {
    RunReport(dates);
    console::EndRun();
  } catch (const frame::FatalError& error) {
    // What the run printed before it stopped stays on the screen, and the
    // terminal is handed back in order, before the message explains.
    try {
      console::CloseScreen();
    } catch (const frame::WriteFailure& failure) {
      frame::ReportWriteFailure(failure);
    }
    frame::ReportFatalError(error);
    return frame::kStatusFatalError;
  } catch (const frame::WriteFailure& failure) {
    frame::ReportWriteFailure(failure);
    return frame::kStatusOutputFailed;
  }
}

}  // namespace report

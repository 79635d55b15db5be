#include "console/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/terminal_display.h"
#include "frame/output.h"
#include "frame/signals.h"

namespace console {
namespace {

// A terminal's handle is its file descriptor.
int DescriptorOf(TerminalHandle terminal) {
  return static_cast<int>(terminal);
}

// Read by the signal handler, so a plain value set before it is installed.
int drawnOn = -1;

// Only async-signal-safe calls here: it runs in the signal handler.
void WriteTerminalRestore() noexcept {
  const char* bytes = kTerminalRestore.data();
  std::size_t left = kTerminalRestore.size();
  while (left > 0) {
    const ssize_t written = ::write(drawnOn, bytes, left);
    if (written <= 0) break;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

bool StandardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

TerminalHandle OpenTerminal(bool standardOutputIsTerminal) {
  if (standardOutputIsTerminal) return TerminalHandle{STDOUT_FILENO};
  const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return kNoTerminal;
  if (fd > STDERR_FILENO) return TerminalHandle{fd};
  // Opened into the place of a closed standard descriptor: move it away, so
  // that the report meant for a closed standard output fails as it should
  // instead of landing on the terminal.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved < 0 ? kNoTerminal : TerminalHandle{moved};
}

TerminalSize QueryTerminalSize(TerminalHandle terminal) {
  winsize window = {};
  if (::ioctl(DescriptorOf(terminal), TIOCGWINSZ, &window) != 0 || window.ws_col == 0 ||
      window.ws_row == 0)
    return kStandardTerminalSize;
  return TerminalSize{window.ws_col, window.ws_row};
}

void DrawOnTerminal(TerminalHandle terminal, const MemoryDisplay& cells, TerminalSize size,
                    TerminalColours colours) {
  drawnOn = DescriptorOf(terminal);
  frame::RestoreTerminalOnSignal(WriteTerminalRestore);
  frame::WriteAll(drawnOn, ComposeTerminalPicture(cells, size, colours), "the terminal");
}

}  // namespace console

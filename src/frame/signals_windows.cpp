#include "frame/signals.h"

#include <windows.h>

namespace frame {
namespace {

RestoreTerminal terminalRestore = nullptr;

// The system calls this on a thread of its own. Windows' own handler, next
// in line, would end the process with STATUS_CONTROL_C_EXIT for every one of
// these events; the program ends it so itself, because under Wine the next
// handler exits with status 0 instead.
BOOL WINAPI RestoreAndEnd(DWORD /*event*/) {
  terminalRestore();
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void RestoreTerminalOnSignal(RestoreTerminal restore) noexcept {
  terminalRestore = restore;
  // A process started with Ctrl+C ignored (start /b, or a parent that asked
  // for it) keeps ignoring it: the system then calls no handler for it.
  ::SetConsoleCtrlHandler(RestoreAndEnd, TRUE);
}

}  // namespace frame

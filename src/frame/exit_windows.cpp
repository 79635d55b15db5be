#include "frame/exit.h"

#include <windows.h>

namespace frame {

// The system's own exit, as _exit is on POSIX systems: no exit handlers, and
// nothing of the C library's left to flush, since the program writes only
// through the system's handles.
void EndProcess(int status) noexcept {
  ::ExitProcess(static_cast<UINT>(status));
}

}  // namespace frame

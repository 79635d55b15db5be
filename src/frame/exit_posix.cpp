/*
 * Ends the process through _exit, skipping atexit handlers and stdio flushing.
 */
#include "frame/exit.h"

#include <unistd.h>

namespace frame {

void EndProcess(int status) noexcept {
  ::_exit(status);
}

}  // namespace frame

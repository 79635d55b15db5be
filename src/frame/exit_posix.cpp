#include "frame/exit.h"

#include <unistd.h>

namespace frame {

void ExitProcess(int status) noexcept {
  ::_exit(status);
}

}  // namespace frame

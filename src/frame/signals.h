// Leaving the terminal usable when a signal ends the run.
#pragma once

#include <string_view>

namespace frame {

// From now until the process ends, an interrupt, terminate or hangup signal
// first writes `restore` to `fd` (to put the terminal's attributes and cursor
// back) and then ends the process as the signal itself would. `restore` must
// live as long as the process.
void RestoreTerminalOnSignal(int fd, std::string_view restore) noexcept;

}  // namespace frame

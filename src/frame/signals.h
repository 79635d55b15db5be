// Leaving the terminal usable when the run is ended from outside.
#pragma once

namespace frame {

// Puts the terminal back: its attributes, its cursor, and whatever else the
// picture being drawn changed. It may run at any moment of the run, so it
// may use only calls that are safe there: on POSIX systems the
// async-signal-safe ones.
using RestoreTerminal = void (*)() noexcept;

// From now until the process ends, whatever ends the run from outside first
// calls `restore`, and then the process ends as it would have without it. On
// POSIX systems that is an interrupt, terminate or hangup signal; on Windows
// Ctrl+C, Ctrl+Break, closing the console, logging off and shutting down.
void RestoreTerminalOnSignal(RestoreTerminal restore) noexcept;

}  // namespace frame

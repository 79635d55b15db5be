// The user's terminal, as the operating system offers it: whether standard
// output is the terminal, which terminal the screen is drawn on, its size,
// and the drawing of the screen's one picture on it, with the terminal put
// back afterwards and on the way out when the run is ended from outside.
//
// One file per platform: terminal_posix.cpp draws on a terminal device,
// terminal_windows.cpp on the Windows console, terminal_web.cpp on the web
// page's terminal.
#pragma once

#include <cstdint>

#include "console/memory_display.h"

namespace console {

struct TerminalSize {
  int Columns;
  int Rows;
};

// The size a terminal is taken to have when its own cannot be read or is
// reported as zero (a serial line, a pipe): the standard screen's.
inline constexpr TerminalSize kStandardTerminalSize{kStandardTextMode.Columns,
                                                    kStandardTextMode.Rows};

// How the picture gives its cells' colours.
enum class TerminalColours {
  // The terminal's 16 colour codes, painted as its theme has them.
  Theme,
  // The PC's own palette as 24-bit colours, for a terminal that takes them.
  Pc,
  // No colour at all, where the user asked for none: the same glyphs in the
  // same places in the terminal's own colours, blinking where the PC blinks.
  None,
};

// A terminal is named by the platform's own handle for it, held at pointer
// width so that either kind fits whole: a file descriptor on POSIX systems,
// the console's HANDLE on Windows. -1 is neither.
enum class TerminalHandle : std::intptr_t {};
inline constexpr TerminalHandle kNoTerminal{-1};

// Whether standard output is the terminal: a terminal device on POSIX
// systems, the console on Windows (a file, a pipe or NUL is not).
bool StandardOutputIsTerminal();

// The terminal the screen is drawn on, or kNoTerminal. On POSIX systems that
// is standard output when it is the terminal, else the process's controlling
// terminal; on Windows the console the process is attached to (CONOUT$),
// wherever standard output goes.
TerminalHandle OpenTerminal(bool standardOutputIsTerminal);

// The size of the terminal's window, or kStandardTerminalSize.
TerminalSize QueryTerminalSize(TerminalHandle terminal);

// Draws `cells` on the terminal: their picture as ComposeTerminalPicture
// (console/terminal_display.h) makes it for a terminal of `size` in
// `colours`, in one write, where the terminal acts on escape sequences (every
// POSIX terminal; a Windows console that does so in virtual terminal
// processing), else the cells themselves through the Windows console's cell
// API, to the same effect in the console's own colours. From then on, a run
// ended from outside puts the terminal back first. Throws
// frame::WriteFailure.
void DrawOnTerminal(TerminalHandle terminal, const MemoryDisplay& cells, TerminalSize size,
                    TerminalColours colours);

}  // namespace console

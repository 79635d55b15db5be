// The Windows tests' seam into the console's drawing (terminal_windows.cpp):
// how the console is drawn on, and the moment a picture is about to be
// written. The program itself never calls these.
#pragma once

namespace console {

enum class ConsoleDrawing {
  // Escape sequences where the console acts on them (Windows 10 and later,
  // Windows Terminal), else the cell API (older consoles, Wine's).
  Automatic,
  // Escape sequences wherever the console accepts virtual terminal
  // processing, whether it acts on them or keeps them as characters.
  Escapes,
  // The cell API always, as on a console that takes no escape sequences.
  CellApi,
};

void SetConsoleDrawing(ConsoleDrawing drawing);

// Calls `hook` (none when null) each time the console has been taken over for
// a picture, right before the picture is written: the moment at which the
// tests end a run from outside.
void SetConsoleTakenOverHook(void (*hook)());

}  // namespace console

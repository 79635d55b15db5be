#include "console/terminal.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <windows.h>

#include "console/code_page_437.h"
#include "console/terminal_display.h"
#include "console/terminal_windows_testing.h"
#include "frame/output.h"
#include "frame/output_windows.h"
#include "frame/signals.h"

namespace console {
namespace {

// The console's HANDLE as the terminal's handle and back, bit for bit.
TerminalHandle TerminalHandleOf(HANDLE console) {
  return TerminalHandle{reinterpret_cast<std::intptr_t>(console)};
}
HANDLE ConsoleOf(TerminalHandle terminal) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(terminal));
}

// The console as the picture found it: what drawing changes, to be put back
// when the picture has gone out, or when the run is ended while it goes out.
struct FoundConsole {
  HANDLE Console = INVALID_HANDLE_VALUE;
  DWORD Mode = 0;
  WORD Attributes = 0;
  CONSOLE_CURSOR_INFO Cursor = {};
  bool TakesEscapes = false;
  bool Changed = false;  // from taking the console over until it is put back
};
FoundConsole found;

// Held while the console is taken over, so that the handler of Ctrl+C, which
// the system runs on a thread of its own, does not change the mode under a
// picture being written.
SRWLOCK takenOver = SRWLOCK_INIT;

ConsoleDrawing drawing = ConsoleDrawing::Automatic;
void (*takenOverHook)() = nullptr;

// Puts back what drawing changed. A picture cut short may have left colours,
// a hidden cursor or half an escape sequence behind: the restoring sequence
// goes first, while the console still takes escapes.
void PutBack(bool cutShort) noexcept {
  if (!found.Changed) return;
  found.Changed = false;
  if (cutShort && found.TakesEscapes) {
    wchar_t restore[kTerminalRestore.size()];
    std::copy(kTerminalRestore.begin(), kTerminalRestore.end(), restore);
    DWORD written;
    ::WriteConsoleW(found.Console, restore, kTerminalRestore.size(), &written, nullptr);
  }
  ::SetConsoleMode(found.Console, found.Mode);
  ::SetConsoleTextAttribute(found.Console, found.Attributes);
  // The cursor is left shown, as the picture leaves it, in its own size.
  CONSOLE_CURSOR_INFO shown = found.Cursor;
  shown.bVisible = TRUE;
  ::SetConsoleCursorInfo(found.Console, &shown);
}

void PutBackOnSignal() noexcept {
  // A picture being written is given a moment to go out whole; one that
  // stays blocked (output paused in the console) is not waited for.
  for (int tries = 0; tries < 50 && !::TryAcquireSRWLockExclusive(&takenOver); ++tries) ::Sleep(10);
  PutBack(true);
}

// What the console does with what it is sent, found on a screen buffer of
// its own that nobody sees, so that probing shows nothing.
struct ConsoleNature {
  // Whether escape sequences are acted on. A console may accept virtual
  // terminal processing and still keep the sequences as characters (Wine's
  // does): a picture of escapes would show there as text.
  bool ActsOnEscapes;
  // The colours outside the screen: those that an escape picture erases in
  // (ESC[0m) where escapes are acted on, else the console's current ones.
  WORD OwnAttributes;
};

// Where the probe cannot be made, Wine is the console known to keep escapes
// as characters.
bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

ConsoleNature ProbeConsole(WORD currentAttributes) {
  const HANDLE probe =
      ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ConsoleNature{!UnderWine(), currentAttributes};
  // "ESC[2;3H" puts the cursor on row 2, column 3 of a console that acts on
  // it; one that keeps it as characters leaves the cursor on row 1. "ESC[0m"
  // then sets the colours that the escape picture erases in.
  constexpr std::wstring_view kProbe = L"\x1b[2;3H\x1b[0m";
  DWORD written = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  const bool acts =
      ::SetConsoleMode(probe, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
      ::WriteConsoleW(probe, kProbe.data(), kProbe.size(), &written, nullptr) &&
      ::GetConsoleScreenBufferInfo(probe, &info) && info.dwCursorPosition.X == 2 &&
      info.dwCursorPosition.Y == 1;
  ::CloseHandle(probe);
  return ConsoleNature{acts, acts ? info.wAttributes : currentAttributes};
}

// The console's colour bits are the PC's: blue 1, green 2, red 4 and
// intensity 8 for the foreground, the same four bits higher up for the
// background. The PC's blink bit would be the background's intensity there:
// a console does not blink, so the bit is dropped and the character shows
// steady in its colours.
static_assert(FOREGROUND_BLUE == 0x01 && FOREGROUND_GREEN == 0x02 && FOREGROUND_RED == 0x04 &&
              FOREGROUND_INTENSITY == 0x08 && BACKGROUND_BLUE == 0x10 && BACKGROUND_GREEN == 0x20 &&
              BACKGROUND_RED == 0x40);
WORD AttributeWord(std::uint8_t attribute) {
  return attribute & 0x7F;
}

// The console takes at most about 64 KiB in one call before Windows 8: the
// cells go out in bands of rows of at most this many cells (16 KiB).
constexpr int kCellsPerCall = 4096;

// The same picture through the cell API, band by band over the whole window:
// the screen's cells in its top-left corner, the rest blank in the console's
// own colours, and the cursor where the escape picture leaves it.
DWORD WriteCells(HANDLE console, const MemoryDisplay& cells, const CONSOLE_SCREEN_BUFFER_INFO& info,
                 WORD ownAttributes) {
  const SMALL_RECT window = info.srWindow;
  const int columns = window.Right - window.Left + 1;
  const int rows = window.Bottom - window.Top + 1;
  CHAR_INFO blank;
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = ownAttributes;
  std::vector<CHAR_INFO> picture(static_cast<std::size_t>(columns) * rows, blank);
  const ShownPart shown = PartShownOn(TerminalSize{columns, rows}, cells);
  for (int row = 1; row <= shown.Rows; ++row) {
    for (int column = 1; column <= shown.Columns; ++column) {
      const Cell& cell = cells.At(row, column);
      CHAR_INFO& out = picture[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
      // Every glyph of the character set lies in the Basic Multilingual Plane.
      out.Char.UnicodeChar = static_cast<WCHAR>(kCodePage437[cell.Code]);
      out.Attributes = AttributeWord(cell.Attribute);
    }
  }
  if (cells.BellCount() > 0) {
    DWORD written;
    ::WriteConsoleW(console, L"\a", 1, &written, nullptr);
  }
  const int bandRows = std::max(1, kCellsPerCall / columns);
  for (int top = 0; top < rows; top += bandRows) {
    const int height = std::min(bandRows, rows - top);
    SMALL_RECT band{window.Left, static_cast<SHORT>(window.Top + top), window.Right,
                    static_cast<SHORT>(window.Top + top + height - 1)};
    if (!::WriteConsoleOutputW(console, &picture[static_cast<std::size_t>(top) * columns],
                               COORD{static_cast<SHORT>(columns), static_cast<SHORT>(height)},
                               COORD{0, 0}, &band))
      return ::GetLastError();
  }
  ::SetConsoleCursorPosition(console,
                             COORD{static_cast<SHORT>(window.Left + shown.CursorColumn - 1),
                                   static_cast<SHORT>(window.Top + shown.CursorRow - 1)});
  return ERROR_SUCCESS;
}

}  // namespace

bool StandardOutputIsTerminal() {
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The console's active screen buffer, which is what the user sees, whether
// standard output is that console or not. Opened for reading too: its size
// and mode are read from it.
TerminalHandle OpenTerminal(bool /*standardOutputIsTerminal*/) {
  const HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return kNoTerminal;
  DWORD mode;
  if (!::GetConsoleMode(console, &mode)) {
    ::CloseHandle(console);
    return kNoTerminal;
  }
  return TerminalHandleOf(console);
}

// The window, not the buffer: the buffer holds the scrollback as well.
TerminalSize QueryTerminalSize(TerminalHandle terminal) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(ConsoleOf(terminal), &info)) return kStandardTerminalSize;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) return kStandardTerminalSize;
  return TerminalSize{columns, rows};
}

// The colours apply to the escape picture; the cell API gives every cell its
// attribute bits, which are the console's own colours.
void DrawOnTerminal(TerminalHandle terminal, const MemoryDisplay& cells, TerminalSize size,
                    TerminalColours colours) {
  const HANDLE console = ConsoleOf(terminal);
  CONSOLE_SCREEN_BUFFER_INFO info;
  DWORD mode;
  CONSOLE_CURSOR_INFO cursor;
  if (!::GetConsoleScreenBufferInfo(console, &info) || !::GetConsoleMode(console, &mode) ||
      !::GetConsoleCursorInfo(console, &cursor))
    throw frame::WriteFailure{static_cast<int>(::GetLastError()), "the terminal"};

  const ConsoleNature nature = ProbeConsole(info.wAttributes);

  ::AcquireSRWLockExclusive(&takenOver);
  found = FoundConsole{console, mode, info.wAttributes, cursor, false, true};
  frame::RestoreTerminalOnSignal(PutBackOnSignal);
  // Processed output, so that the bell sounds rather than shows.
  const DWORD drawingMode = mode | ENABLE_PROCESSED_OUTPUT;
  const bool escapesWanted = drawing == ConsoleDrawing::Escapes ||
                             (drawing == ConsoleDrawing::Automatic && nature.ActsOnEscapes);
  found.TakesEscapes =
      escapesWanted &&
      ::SetConsoleMode(console, drawingMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  if (!found.TakesEscapes) ::SetConsoleMode(console, drawingMode);
  if (takenOverHook) takenOverHook();

  // The picture is UTF-8, and goes to the console whole as UTF-16, so
  // that the output code page, which the console shares with every program
  // attached to it, is never changed.
  const DWORD error =
      found.TakesEscapes
          ? frame::WriteConsoleText(console, ComposeTerminalPicture(cells, size, colours))
          : WriteCells(console, cells, info, nature.OwnAttributes);
  PutBack(false);
  ::ReleaseSRWLockExclusive(&takenOver);
  if (error != ERROR_SUCCESS) throw frame::WriteFailure{static_cast<int>(error), "the terminal"};
}

void SetConsoleDrawing(ConsoleDrawing forced) {
  drawing = forced;
}

void SetConsoleTakenOverHook(void (*hook)()) {
  takenOverHook = hook;
}

}  // namespace console

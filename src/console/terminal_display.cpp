#include "console/terminal_display.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include <sys/ioctl.h>

#include "console/code_page_437.h"
#include "frame/output.h"
#include "frame/signals.h"

namespace console {
namespace {

constexpr TerminalSize kStandardSize{80, 25};

// The PC numbers its eight base colours blue = 1, green = 2, red = 4 (blue in
// the low bit); the terminal's colour codes put red in the low bit instead.
// Indexed by PC colour 0 to 7: black, blue, green, cyan, red, magenta, brown,
// light grey.
constexpr std::array<int, 8> kTerminalColourOf = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& text, int number) {
  std::array<char, 12> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  text.append(digits.data(), end);
}

void AppendCursorPosition(std::string& text, int row, int column) {
  text += "\x1b[";
  AppendNumber(text, row);
  text += ';';
  AppendNumber(text, column);
  text += 'H';
}

// The rendition of a cell's attribute byte: bits 0 to 3 the foreground, 8 to
// 15 being the bright forms of 0 to 7; bits 4 to 6 the background; bit 7
// blink. Starts from 0 so that nothing of the previous cell's rendition stays.
void AppendRendition(std::string& text, std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blinking = (attribute & 0x80) != 0;
  text += "\x1b[0;";
  AppendNumber(text, (foreground < 8 ? 30 : 90) + kTerminalColourOf[foreground & 0x07]);
  text += ';';
  AppendNumber(text, 40 + kTerminalColourOf[background]);
  if (blinking) text += ";5";
  text += 'm';
}

}  // namespace

TerminalSize QueryTerminalSize(int fd) {
  winsize window = {};
  if (::ioctl(fd, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0)
    return kStandardSize;
  return TerminalSize{window.ws_col, window.ws_row};
}

DisplayStatus TextModeFor(TerminalSize size) {
  DisplayStatus status;
  status.Columns = size.Columns >= 80 ? 80 : 40;
  status.Rows = size.Rows >= 50 ? 50 : size.Rows >= 43 ? 43 : 25;
  return status;
}

std::string ComposeTerminalPicture(const MemoryDisplay& cells, TerminalSize size) {
  const int rows = std::min(cells.Rows(), size.Rows);
  const int columns = std::min(cells.Columns(), size.Columns);

  std::string picture;
  // Each cell takes at most three bytes of glyph; room for a rendition at
  // every few cells keeps most screens to one allocation.
  picture.reserve(
      static_cast<std::size_t>(std::max(rows, 0) * (std::max(columns, 0) * 4 + 8) + 64));

  picture += "\x1b[?25l";
  if (cells.BellCount() > 0) picture += '\x07';
  // Erasing in the default colours blanks whatever of a larger terminal lies
  // outside the screen.
  picture += "\x1b[0m\x1b[H\x1b[2J";

  // Each row is placed explicitly and stops at the terminal's last column, so
  // no row wraps into the next and the last row never scrolls the terminal.
  // Blank cells are sent like any other: a terminal's erased cells do not
  // reliably keep a background colour. A row's glyphs are gathered and
  // appended once for each run of one rendition, not cell by cell.
  int lastAttribute = -1;  // none sent yet
  std::array<char, MemoryDisplay::kMaxColumns * 3> glyphs;
  for (int row = 1; row <= rows; ++row) {
    AppendCursorPosition(picture, row, 1);
    char* end = glyphs.data();
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = cells.At(row, column);
      if (cell.Attribute != lastAttribute) {
        picture.append(glyphs.data(), end);
        end = glyphs.data();
        AppendRendition(picture, cell.Attribute);
        lastAttribute = cell.Attribute;
      }
      end = WriteGlyph(end, cell.Code);
    }
    picture.append(glyphs.data(), end);
  }

  // The line-full state (column Width + 1) shows the cursor on the last
  // column, as the PC does; a cursor beyond a small terminal shows on its
  // edge.
  const int cursorRow = std::clamp(cells.CursorRow(), 1, std::max(rows, 1));
  const int cursorColumn = std::clamp(cells.CursorColumn(), 1, std::max(columns, 1));
  picture += "\x1b[0m";
  AppendCursorPosition(picture, cursorRow, cursorColumn);
  picture += "\x1b[?25h";
  return picture;
}

void TerminalDisplay::Present() {
  if (presented_ || !Changed()) return;
  presented_ = true;
  frame::RestoreTerminalOnSignal(fd_, kTerminalRestore);
  frame::WriteAll(fd_, ComposeTerminalPicture(*this, size_), "the terminal");
}

}  // namespace console

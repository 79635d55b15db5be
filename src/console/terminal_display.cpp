#include "console/terminal_display.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "console/code_page_437.h"
#include "console/palette.h"
#include "values/bit_cast.h"

namespace console {
namespace {

// The PC numbers its eight base colours blue = 1, green = 2, red = 4 (blue in
// the low bit); the terminal's colour codes put red in the low bit instead.
// Indexed by PC colour 0 to 7: black, blue, green, cyan, red, magenta, brown,
// light grey.
constexpr std::array<int, 8> kTerminalColourOf = {0, 4, 2, 6, 1, 5, 3, 7};

// The picture is written at a cursor into room made up front for the longest
// picture any screen can need, so that no step checks for room or allocates:
// drawing is the one sizeable job of a run on a terminal.
//
// The longest pieces, in bytes: a cursor position "ESC[rr;cccH" (rows and
// columns stay below 100) 10; a rendition in 24-bit colour
// "ESC[0;38;2;rrr;ggg;bbb;48;2;rrr;ggg;bbb;5m" 40; a glyph 3.
constexpr std::size_t kLongestPosition = 10;
constexpr std::size_t kLongestRendition = 40;
constexpr std::size_t kLongestGlyph = 3;
constexpr std::size_t kLongestPicture =
    64 + MemoryDisplay::kMaxRows *
             (kLongestPosition + MemoryDisplay::kMaxColumns * (kLongestRendition + kLongestGlyph));

char* WriteText(char* out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

// 0 to 999, the most a row, a column or a colour code needs.
char* WriteNumber(char* out, int number) {
  if (number >= 100) *out++ = static_cast<char>('0' + number / 100);
  if (number >= 10) *out++ = static_cast<char>('0' + number / 10 % 10);
  *out++ = static_cast<char>('0' + number % 10);
  return out;
}

char* WriteCursorPosition(char* out, int row, int column) {
  out = WriteText(out, "\x1b[");
  out = WriteNumber(out, row);
  *out++ = ';';
  out = WriteNumber(out, column);
  *out++ = 'H';
  return out;
}

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kBackgroundBits = 0x70;

// ";38;2;r;g;b" for a foreground (`kind` 38) or ";48;2;r;g;b" for a
// background (48).
char* WriteRgb(char* out, int kind, RgbColour colour) {
  *out++ = ';';
  out = WriteNumber(out, kind);
  out = WriteText(out, ";2;");
  out = WriteNumber(out, colour.Red);
  *out++ = ';';
  out = WriteNumber(out, colour.Green);
  *out++ = ';';
  return WriteNumber(out, colour.Blue);
}

// The rendition of a cell's attribute byte: bits 0 to 3 the foreground, 8 to
// 15 being the bright forms of 0 to 7; bits 4 to 6 the background; bit 7
// blink. Starts from 0 so that nothing of the previous cell's rendition stays.
char* WriteRendition(char* out, std::uint8_t attribute, TerminalColours colours) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute & kBackgroundBits) >> 4;
  out = WriteText(out, "\x1b[0");
  switch (colours) {
    case TerminalColours::Theme:
      *out++ = ';';
      out = WriteNumber(out, (foreground < 8 ? 30 : 90) + kTerminalColourOf[foreground & 0x07]);
      *out++ = ';';
      out = WriteNumber(out, 40 + kTerminalColourOf[background]);
      break;
    case TerminalColours::Pc:
      out = WriteRgb(out, 38, kPcPalette[foreground]);
      out = WriteRgb(out, 48, kPcPalette[background]);
      break;
    case TerminalColours::None:
      break;
  }
  if ((attribute & kBlinkBit) != 0) out = WriteText(out, ";5");
  *out++ = 'm';
  return out;
}

// A run of blanks in one attribute, sent as spaces eight cells at a time,
// compared as bytes. Without it, 176,796 instructions on a terminal, 1.47 x
// the floor, over the 1.35 limit. Gives the first cell after the run, which
// is `cell` when fewer than eight blanks follow.
static_assert(std::has_unique_object_representations_v<Cell>,
              "equal cells must be equal bytes for memcmp");
const Cell* WriteBlankRun(char*& out, const Cell* cell, const Cell* end) {
  constexpr int kStep = 8;
  std::array<Cell, kStep> blanks;
  blanks.fill(Cell{' ', cell->Attribute});
  while (end - cell >= kStep && std::memcmp(cell, blanks.data(), sizeof blanks) == 0) {
    out = std::fill_n(out, kStep, ' ');
    cell += kStep;
  }
  return cell;
}

// Whether every cell from `cell` to `end` is a space on black, whatever its
// foreground: four cells at a time, compared as one word. Without it, 162,085
// instructions on a terminal, 1.35 x the floor, on the 1.35 limit.
static_assert(sizeof(Cell) == 2, "four cells make a 64-bit word");
bool AllBlankOnBlack(const Cell* cell, const Cell* end) {
  constexpr auto kFourCells = [](Cell each) {
    return values::bit_cast<std::uint64_t>(std::array<Cell, 4>{each, each, each, each});
  };
  constexpr std::uint64_t kCompared = kFourCells(Cell{0xFF, kBackgroundBits});
  constexpr std::uint64_t kBlanks = kFourCells(Cell{' ', 0});
  for (; end - cell >= 4; cell += 4) {
    std::uint64_t four;
    std::memcpy(&four, cell, sizeof four);
    if ((four & kCompared) != kBlanks) return false;
  }
  for (; cell != end; ++cell) {
    if (cell->Code != ' ' || (cell->Attribute & kBackgroundBits) != 0) return false;
  }
  return true;
}

// One row of cells: a rendition wherever the attribute changes from the last
// one, then the glyphs; without colour, only where the blink changes. A code
// from ' ' to '~' is its own glyph, sent without the glyph table: 1,315
// instructions fewer on a terminal, where without it the run stands at 1.35 x
// the floor, on the 1.35 limit.
char* WriteRow(char* out, const Cell* cell, const Cell* end, int& lastAttribute,
               TerminalColours colours) {
  while (cell != end) {
    if (cell->Attribute != lastAttribute) {
      if (colours != TerminalColours::None || ((cell->Attribute ^ lastAttribute) & kBlinkBit) != 0)
        out = WriteRendition(out, cell->Attribute, colours);
      lastAttribute = cell->Attribute;
    }
    const Cell* const afterBlanks = cell->Code == ' ' ? WriteBlankRun(out, cell, end) : cell;
    if (afterBlanks != cell) {
      cell = afterBlanks;
    } else if (cell->Code >= ' ' && cell->Code <= '~') {
      *out++ = static_cast<char>(cell->Code);
      ++cell;
    } else {
      out = WriteGlyph(out, cell->Code);
      ++cell;
    }
  }
  return out;
}

// The whole picture at `out`, which has room for kLongestPicture bytes;
// gives its end. Kept out of line: inlined into its one caller, it costs 479
// instructions more on a terminal (160,523 against 160,044).
[[gnu::noinline]] char* WritePicture(char* out, const MemoryDisplay& cells, TerminalSize size,
                                     TerminalColours colours) {
  const ShownPart shown = PartShownOn(size, cells);

  out = WriteText(out, "\x1b[?25l\x1b[?7l");
  if (cells.BellCount() > 0) *out++ = '\x07';
  // Erasing in the default colours blanks whatever of a larger terminal lies
  // outside the screen.
  out = WriteText(out, "\x1b[0m\x1b[H\x1b[2J");

  // Each row is placed explicitly and stops at the terminal's last column, so
  // no row wraps into the next and the last row never scrolls the terminal;
  // with autowrap off that holds on a terminal that has shrunk since too.
  // Blank cells are sent like any other: a terminal's erased cells do not
  // reliably keep a background colour. The reset above left no blink and the
  // attribute of no cell, so that the first cell's colours always go out.
  int lastAttribute = 0x100;
  for (int row = 1; row <= shown.Rows && shown.Columns > 0; ++row) {
    out = WriteCursorPosition(out, row, 1);
    const Cell* const first = &cells.At(row, 1);
    out = WriteRow(out, first, first + shown.Columns, lastAttribute, colours);
  }

  out = WriteText(out, "\x1b[0m");
  out = WriteCursorPosition(out, shown.CursorRow, shown.CursorColumn);
  if (shown.CursorRowErased) out = WriteText(out, "\x1b[K");
  return WriteText(out, "\x1b[?7h\x1b[?25h");
}

// The room the picture is made in, kept with the program's other state
// rather than on the stack or the heap: only the part written is ever touched.
// Without it (a zero-filled std::string of that size per picture), 222,986
// instructions on a terminal, 1.86 x the floor, over the 1.35 limit.
std::array<char, kLongestPicture> pictureRoom;

}  // namespace

DisplayStatus TextModeFor(TerminalSize size) {
  const TextMode mode = ChooseTextMode(size.Columns, size.Rows);
  DisplayStatus status;
  status.Columns = mode.Columns;
  status.Rows = mode.Rows;
  return status;
}

ShownPart PartShownOn(TerminalSize size, const MemoryDisplay& cells) {
  ShownPart part;
  part.Rows = std::min(cells.Rows(), size.Rows);
  part.Columns = std::min(cells.Columns(), size.Columns);
  part.CursorRow = std::clamp(cells.CursorRow(), 1, std::max(part.Rows, 1));
  part.CursorColumn = std::clamp(cells.CursorColumn(), 1, std::max(part.Columns, 1));
  part.CursorRowErased = part.Rows > 0 && part.Columns > 0 &&
                         cells.CursorColumn() <= cells.Columns() &&
                         AllBlankOnBlack(&cells.At(part.CursorRow, part.CursorColumn),
                                         &cells.At(part.CursorRow, 1) + part.Columns);
  return part;
}

std::string_view ComposeTerminalPicture(const MemoryDisplay& cells, TerminalSize size,
                                        TerminalColours colours) {
  char* const picture = pictureRoom.data();
  const char* const end = WritePicture(picture, cells, size, colours);
  return std::string_view(picture, static_cast<std::size_t>(end - picture));
}

void TerminalDisplay::Present() {
  if (presented_ || !Changed()) return;
  presented_ = true;
  DrawOnTerminal(terminal_, *this, size_, colours_);
}

}  // namespace console

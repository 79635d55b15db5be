// The display the text screen is shown on: a grid of character cells, each an
// 8-bit character code with an attribute byte, with a border colour and a
// hardware cursor.
//
// The screen model (console/text_screen.h) drives a Display through these few
// platform operations and nothing else, so that the same model runs on an
// in-memory grid (tests, runs without a terminal) and on the user's terminal.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// The cursor's shape as the scan lines it covers within a cell.
struct CursorShape {
  std::uint8_t TopLine;
  std::uint8_t BottomLine;

  friend bool operator==(CursorShape, CursorShape) = default;
};

// The shape shown when the run found the cursor hidden.
inline constexpr CursorShape kUnderlineCursor{6, 7};

// A PC text mode: 80 or 40 columns by 25, 43 or 50 rows.
struct TextMode {
  int Columns;
  int Rows;
};

// The standard mode: the PC's own, and the screen of a display or terminal
// of any size that is not one of the other modes'.
inline constexpr TextMode kStandardTextMode{80, 25};

// The rows a display shows, by what it reports: one that cannot tell its row
// count reports 0 and shows 25.
constexpr int RowsShown(int reportedRows) {
  return reportedRows == 0 ? kStandardTextMode.Rows : reportedRows;
}

// The text mode that a display, or a terminal, of that size is shown in: 40
// columns when it is exactly 40 wide, 43 or 50 rows when it is exactly that
// tall, as a PC display in such a mode reports itself; every other size gets
// the standard 80 x 25 mode.
constexpr TextMode ChooseTextMode(int columns, int rows) {
  return TextMode{columns == 40 ? 40 : kStandardTextMode.Columns,
                  rows == 43 || rows == 50 ? rows : kStandardTextMode.Rows};
}

// What the display reports about itself when the run starts.
struct DisplayStatus {
  bool InTextMode = true;  // false in a graphics mode
  int Columns = 80;
  int Rows = 25;  // 0 when the display cannot tell its row count
  int CursorRow = 1;
  int CursorColumn = 1;
  bool CursorHidden = false;
  CursorShape Shape = kUnderlineCursor;
};

// How the display's border colour is set.
enum class BorderKind {
  Separate,       // a border register of its own (CGA class)
  InColourTable,  // part of a programmable colour table (EGA and VGA class)
};

class Display {
 public:
  virtual ~Display() = default;

  virtual DisplayStatus Status() const = 0;
  virtual BorderKind Border() const = 0;

  // Switches to the text mode of that size, which blanks every cell.
  virtual void SwitchToTextMode(int columns, int rows) = 0;
  // Stores `codes` with `attribute` from (row, column) on along the row; the
  // caller keeps them within the row.
  virtual void StoreCharacters(int row, int column, std::string_view codes,
                               std::uint8_t attribute) = 0;
  // Every cell of rows top to bottom becomes a space with `attribute`.
  virtual void BlankRows(int top, int bottom, std::uint8_t attribute) = 0;
  // Rows top + 1 to bottom move up one row over the full width; row bottom
  // becomes spaces with `attribute`.
  virtual void ScrollUp(int top, int bottom, std::uint8_t attribute) = 0;
  virtual void SetBorderColour(int colour) = 0;
  virtual void LoadStandardColours() = 0;
  virtual void PlaceCursor(int row, int column) = 0;
  virtual void HideCursor() = 0;
  virtual void ShowCursor(CursorShape shape) = 0;
  virtual void SoundBell() = 0;

  // Makes what stands on the display visible to the user; a no-op for a
  // display that shows each change as it happens. Throws frame::WriteFailure.
  virtual void Present() = 0;
};

}  // namespace console

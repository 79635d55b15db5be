/*
 * Carries out each display operation directly on one array of cells plus a few fields for cursor,
 * border and counts. Row and column arguments are used unchecked, so callers must keep them within
 * the size shown. Each operation also sets changed_, even when the new state equals the old, and
 * nothing here clears it.
 */
#include "console/memory_display.h"

#include <algorithm>

namespace console {

// Only the working size is clamped: a start of 132 x 0 is held as 80 x 25, while Status() still
// gives 132 x 0.
MemoryDisplay::MemoryDisplay(DisplayStatus start, BorderKind border)
    : start_(start),
      border_(border),
      columns_(std::clamp(start.Columns, 1, kMaxColumns)),
      rows_(std::clamp(RowsShown(start.Rows), 1, kMaxRows)),
      cursorRow_(start.CursorRow),
      cursorColumn_(start.CursorColumn),
      cursorHidden_(start.CursorHidden),
      shape_(start.Shape) {}

// Cursor visibility, cursor shape and border colour carry over.
void MemoryDisplay::SwitchToTextMode(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kMaxColumns);
  rows_ = std::clamp(rows, 1, kMaxRows);
  cells_.fill(Cell{});
  cursorRow_ = 1;
  cursorColumn_ = 1;
  ++modeSwitches_;
  changed_ = true;
}

void MemoryDisplay::StoreCharacters(int row, int column, std::string_view codes,
                                    std::uint8_t attribute) {
  // Codes running past column 80 would land in the next row.
  Cell* cell = &cells_[Index(row, column)];
  for (const char code : codes) *cell++ = Cell{static_cast<std::uint8_t>(code), attribute};
  changed_ = true;
}

void MemoryDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  for (int row = top; row <= bottom; ++row)
    std::fill_n(&cells_[Index(row, 1)], columns_, Cell{' ', attribute});
  changed_ = true;
}

// Going downwards reads each row before it is overwritten; with top equal to bottom, only the
// blanking happens.
void MemoryDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  // Row by row over the columns shown: the rows are stored the widest mode's
  // width apart, and on a narrower display the cells beyond are no part of it.
  for (int row = top; row < bottom; ++row)
    std::copy_n(&cells_[Index(row + 1, 1)], columns_, &cells_[Index(row, 1)]);
  BlankRows(bottom, bottom, attribute);
}

void MemoryDisplay::SetBorderColour(int colour) {
  borderColour_ = colour;
  changed_ = true;
}

void MemoryDisplay::LoadStandardColours() {
  ++colourTableLoads_;
  changed_ = true;
}

void MemoryDisplay::PlaceCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
  changed_ = true;
}

void MemoryDisplay::HideCursor() {
  cursorHidden_ = true;
  changed_ = true;
}

void MemoryDisplay::ShowCursor(CursorShape shape) {
  cursorHidden_ = false;
  shape_ = shape;
  changed_ = true;
}

void MemoryDisplay::SoundBell() {
  ++bells_;
  changed_ = true;
}

std::string MemoryDisplay::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column)
    text.push_back(static_cast<char>(At(row, column).Code));
  // For an all-blank row the search gives npos, and adding 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace console

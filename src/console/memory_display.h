// A display kept in memory: the cells, the cursor and the colour state as a
// PC text display would hold them. Tests drive the screen model on it and
// read the cells back; the terminal display keeps its cells in one too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/display.h"

namespace console {

// One character cell; Cell{} is what a mode switch leaves in every cell, a
// space in light grey.
struct Cell {
  std::uint8_t Code = ' ';
  std::uint8_t Attribute = 7;

  friend bool operator==(Cell, Cell) = default;
};

class MemoryDisplay : public Display {
 public:
  static constexpr int kMaxColumns = 80;
  static constexpr int kMaxRows = 50;

  explicit MemoryDisplay(DisplayStatus start = {}, BorderKind border = BorderKind::InColourTable);

  DisplayStatus Status() const override { return start_; }
  BorderKind Border() const override { return border_; }

  void SwitchToTextMode(int columns, int rows) override;
  void StoreCharacters(int row, int column, std::string_view codes,
                       std::uint8_t attribute) override;
  void BlankRows(int top, int bottom, std::uint8_t attribute) override;
  void ScrollUp(int top, int bottom, std::uint8_t attribute) override;
  void SetBorderColour(int colour) override;
  void LoadStandardColours() override;
  void PlaceCursor(int row, int column) override;
  void HideCursor() override;
  void ShowCursor(CursorShape shape) override;
  void SoundBell() override;
  void Present() override {}

  // What stands on the display now. Rows and columns are 1-based.
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  // The character codes of a row, trailing spaces dropped.
  std::string RowText(int row) const;
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorHidden() const { return cursorHidden_; }
  CursorShape Shape() const { return shape_; }
  int BorderColour() const { return borderColour_; }
  int BellCount() const { return bells_; }
  int ModeSwitches() const { return modeSwitches_; }
  int ColourTableLoads() const { return colourTableLoads_; }
  // Whether any operation has changed the display since it was made.
  bool Changed() const { return changed_; }

 private:
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kMaxColumns + (column - 1));
  }

  // Every row the widest mode's width, whatever the mode shows.
  static constexpr int kCells = kMaxColumns * kMaxRows;

  DisplayStatus start_;
  BorderKind border_;
  int columns_;
  int rows_;
  std::array<Cell, kCells> cells_;
  int cursorRow_;
  int cursorColumn_;
  bool cursorHidden_;
  CursorShape shape_;
  int borderColour_ = 0;
  int bells_ = 0;
  int modeSwitches_ = 0;
  int colourTableLoads_ = 0;
  bool changed_ = false;
};

}  // namespace console

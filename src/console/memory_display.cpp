#include "console/memory_display.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace console {
namespace {

// A display that cannot tell its row count shows 25.
int RowsShown(const DisplayStatus& status) {
  return std::clamp(status.Rows == 0 ? 25 : status.Rows, 1, MemoryDisplay::kMaxRows);
}

// Cells are filled and stored as words: a cell is two bytes to copy, its code
// first.
static_assert(std::is_trivially_copyable_v<Cell> && sizeof(Cell) == 2 && offsetof(Cell, Code) == 0);

// Four cells at `at` from one 64-bit word.
void StoreFourCells(Cell* at, std::uint64_t word) {
  std::memcpy(static_cast<void*>(at), &word, sizeof word);
}

// Filling rows is most of the cell work a run does, so cells are filled as
// 64-bit words of four, thirty-two cells to a step.
void FillCells(Cell* first, int count, Cell cell) {
  std::uint16_t lane;
  std::memcpy(&lane, &cell, sizeof lane);
  const std::uint64_t word = lane * 0x0001000100010001u;
  for (; count >= 32; count -= 32, first += 32) {
    for (int i = 0; i < 32; i += 4) StoreFourCells(first + i, word);
  }
  for (; count >= 4; count -= 4, first += 4) StoreFourCells(first, word);
  for (; count > 0; --count) *first++ = cell;
}

// Items are stored whole, most of them a few words long. Where the machine
// has 128-bit vectors (every x86-64 has), eight or four codes become as many
// cells in one step: the codes interleaved with attribute bytes, a code first
// in each cell. The last step may overlap cells already stored, and an item
// under four cells long is stored at its first, middle and last cell.
void StoreCells(Cell* cells, std::string_view codes, std::uint8_t attribute) {
  const std::size_t count = codes.size();
  const char* const from = codes.data();
#if defined(__SSE2__)
  const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
  if (count >= 8) {
    const auto storeEight = [&](std::size_t at) {
      const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + at),
                       _mm_unpacklo_epi8(eight, attributes));
    };
    for (std::size_t at = 0; at + 8 < count; at += 8) storeEight(at);
    storeEight(count - 8);
    return;
  }
  if (count >= 4) {
    const auto storeFour = [&](std::size_t at) {
      std::int32_t four;
      std::memcpy(&four, from + at, sizeof four);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(cells + at),
                       _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), attributes));
    };
    storeFour(0);
    storeFour(count - 4);
    return;
  }
  if (count > 0) {
    const auto storeOne = [&](std::size_t at) {
      cells[at] = Cell{static_cast<std::uint8_t>(from[at]), attribute};
    };
    storeOne(0);
    storeOne(count / 2);
    storeOne(count - 1);
  }
#else
  for (std::size_t at = 0; at < count; ++at)
    cells[at] = Cell{static_cast<std::uint8_t>(from[at]), attribute};
#endif
}

}  // namespace

MemoryDisplay::MemoryDisplay(DisplayStatus start, BorderKind border)
    : start_(start),
      border_(border),
      columns_(std::clamp(start.Columns, 1, kMaxColumns)),
      rows_(RowsShown(start)),
      cursorRow_(start.CursorRow),
      cursorColumn_(start.CursorColumn),
      cursorHidden_(start.CursorHidden),
      shape_(start.Shape) {}

void MemoryDisplay::WriteBlankRowsFrom(int firstRow, int lastRow) const {
  // The rows lie one after the other, each the widest mode's width.
  FillCells(&Cells()[Index(firstRow, 1)], (lastRow - firstRow + 1) * kMaxColumns, Cell{});
  firstUnwrittenRow_ = lastRow + 1;
}

void MemoryDisplay::SwitchToTextMode(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kMaxColumns);
  rows_ = std::clamp(rows, 1, kMaxRows);
  firstUnwrittenRow_ = 1;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  ++modeSwitches_;
  changed_ = true;
}

void MemoryDisplay::StoreCharacters(int row, int column, std::string_view codes,
                                    std::uint8_t attribute) {
  WriteBlankRows(row);
  StoreCells(&Cells()[Index(row, column)], codes, attribute);
  changed_ = true;
}

void MemoryDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  changed_ = true;
  // Unwritten rows already stand blank in grey.
  const int last =
      attribute == Cell{}.Attribute ? std::min(bottom, firstUnwrittenRow_ - 1) : bottom;
  if (last < top) return;
  WriteBlankRows(last);
  for (int row = top; row <= last; ++row)
    FillCells(&Cells()[Index(row, 1)], columns_, Cell{' ', attribute});
}

void MemoryDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  WriteBlankRows(bottom);
  // Row by row over the columns shown: the rows are stored the widest mode's
  // width apart, and on a narrower display the cells beyond are no part of it.
  for (int row = top; row < bottom; ++row)
    std::copy_n(&Cells()[Index(row + 1, 1)], columns_, &Cells()[Index(row, 1)]);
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
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace console

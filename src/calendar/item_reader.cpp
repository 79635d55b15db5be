#include "calendar/item_reader.h"

#include <cstdint>

#include "calendar/tables.h"
#include "frame/fatal_error.h"
#include "values/character_codes.h"
#include "values/text_to_number.h"
#include "values/wide.h"

namespace calendar {

ItemPosition ItemCursor;

namespace {

using values::IsBlank;
using values::kComma;
using values::kQuote;
using values::kSpace;

// The lines being read. The run reads the calendar's table data, so the
// reader starts aimed at them, before any code of the run has executed.
constinit std::span<const std::string_view> itemLines = TableDataLines;

bool PastLastLine() {
  return ItemCursor.Line >= itemLines.size();
}

std::string_view CurrentLine() {
  return itemLines[ItemCursor.Line];
}

bool AtLineEnd() {
  return ItemCursor.Character >= CurrentLine().size();
}

// Characters are 8-bit codes, whatever the signedness of char.
std::uint8_t CodeAt(std::string_view line, std::size_t character) {
  return static_cast<std::uint8_t>(line[character]);
}

std::uint8_t CodeAtCursor() {
  return CodeAt(CurrentLine(), ItemCursor.Character);
}

// The first character from `from` on with the given code, or the line end.
std::size_t FindCode(std::string_view line, std::size_t from, std::uint8_t code) {
  while (from < line.size() && CodeAt(line, from) != code) ++from;
  return from;
}

// Blanks are skipped within the current line only: a line end is where an
// item ends, never a blank.
void SkipBlanks() {
  while (!AtLineEnd() && IsBlank(CodeAtCursor())) ++ItemCursor.Character;
}

// What every item begins with. Since skipping blanks never leaves the line,
// it makes no difference that the past-the-end test comes first.
void BeginItem() {
  if (PastLastLine()) frame::Raise(frame::ErrorNumber::OutOfData);
  SkipBlanks();
}

// What every item ends with: a comma, which the cursor moves past, or the
// line end, where the cursor moves to the start of the next line.
void EndItem() {
  if (AtLineEnd()) {
    ++ItemCursor.Line;
    ItemCursor.Character = 0;
    return;
  }
  if (CodeAtCursor() != kComma) frame::Raise(frame::ErrorNumber::SyntaxError);
  ++ItemCursor.Character;
}

// Takes the text item at the cursor, leaving the cursor where the item ends.
std::string_view TakeText() {
  const std::string_view line = CurrentLine();
  const std::size_t first = ItemCursor.Character;
  if (!AtLineEnd() && CodeAtCursor() == kQuote) {
    // Inside quotes a comma is part of the item; with no closing quote the
    // item runs to the line end.
    const std::size_t close = FindCode(line, first + 1, kQuote);
    const std::string_view item = line.substr(first + 1, close - (first + 1));
    ItemCursor.Character = close;
    if (!AtLineEnd()) {
      ++ItemCursor.Character;
      SkipBlanks();
    }
    return item;
  }
  const std::size_t end = FindCode(line, first, kComma);
  // Only spaces are dropped from the end; a tab there is part of the item.
  std::size_t last = end;
  while (last > first && CodeAt(line, last - 1) == kSpace) --last;
  ItemCursor.Character = end;
  return line.substr(first, last - first);
}

}  // namespace

void ReadItemsFrom(std::span<const std::string_view> lines) {
  itemLines = lines;
  ItemCursor = ItemPosition{};
}

float NextNumberItem() {
  BeginItem();
  // The number is read as TextToNumber reads it, from the cursor on; it
  // cannot run past the line end.
  const values::NumberReading number =
      values::ReadNumber(CurrentLine().substr(ItemCursor.Character));
  ItemCursor.Character += number.Length;
  const float value = values::StoreAsReal(values::Wide(number.Value));
  SkipBlanks();
  EndItem();
  return value;
}

std::string_view NextTextItem() {
  BeginItem();
  const std::string_view item = TakeText();
  EndItem();
  return item;
}

}  // namespace calendar

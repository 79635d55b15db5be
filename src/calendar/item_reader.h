// Reading the calendar's item text: comma-separated items on constant lines,
// taken one at a time from a program-wide position that only moves forward.
//
// Before an item, blanks (space, tab, line feed) are skipped. An item is a
// number, in the grammar of TextToNumber (values/text_to_number.h), an
// unquoted text (up to the next comma or the line end, without the spaces
// before it ends) or a quoted text (up to the next double quote, or the line
// end when none follows; blanks after the closing quote are skipped). The item must then end at a
// comma or the line end, and the position moves past the comma, or to the start of the next line.
// So reading runs on from line to line, and a comma at the end of a line, like an empty line,
// leaves one empty item there.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace calendar {

// Where the next item is read: a line, counted from 0, and a character
// within it, counted from 0. Line equal to the number of lines is past the
// last line, with Character 0.
struct ItemPosition {
  std::size_t Line = 0;
  std::size_t Character = 0;
};

// The reading position. The run starts it at the first character of
// TableDataLines and never resets it.
extern ItemPosition ItemCursor;

// Aims the reader at `lines`, which must stay alive while they are read (and
// while the views NextTextItem gave of them are used), and puts
// ItemCursor at the start of the first of them.
void ReadItemsFrom(std::span<const std::string_view> lines);

// Reads the item at ItemCursor as a number and moves past it. Gives the
// double that TextToNumber reads there, rounded to single precision, to
// nearest with ties to even. Stops the run with "Out of DATA" past the last
// line, "Syntax error" when the number is followed by anything but a comma or
// the line end, "Overflow" when it is too large for a real, and "Type
// mismatch" when its type mark does not fit it.
float NextNumberItem();

// Reads the item at ItemCursor as text and moves past it. Stops the run with
// "Out of DATA" past the last line, and "Syntax error" when a quoted text is
// followed by anything but a comma or the line end. Every item is a stretch of
// its line, so it is given as a view of the line rather than as a text of its
// own, valid for as long as the lines are.
std::string_view NextTextItem();

}  // namespace calendar

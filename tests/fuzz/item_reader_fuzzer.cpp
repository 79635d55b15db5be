// The calendar tables loaded from any item text. The input is cut into up to
// kMaxLines lines at each "|" (further ones stay in the last line); line
// feeds stay inside the lines, where the reader takes them as blanks.
//
// Every load ends either with the tables filled or with one of the reader's
// fatal errors: "Out of DATA", "Syntax error", or those of the number
// grammar, "Overflow" and "Type mismatch". Anything else, another exception,
// a crash or a sanitizer report, is a finding.
//
// The same lines are then read again item by item, in the load's order and
// on past its 31 items: the reads must give the tables' entries and stop
// with the load's error, and each item must move the cursor forward to just
// past a comma or to the start of the next line, and be what the cursor
// passed over.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "calendar/item_reader.h"
#include "calendar/tables.h"
#include "frame/fatal_error.h"
#include "values/text.h"
#include "values/text_to_number.h"
#include "values/wide.h"

namespace {

using calendar::ItemCursor;
using calendar::ItemPosition;
using frame::ErrorNumber;

using Lines = std::span<const std::string_view>;

constexpr std::size_t kMaxLines = 8;
constexpr char kLineBreak = '|';
// The load reads 12 numbers, then 19 texts; reading on after them, texts and
// numbers by turns, this many more items show nothing new.
constexpr int kNumberItems = 12;
constexpr int kLoadedItems = 31;
constexpr int kFurtherItems = 64;

// What entry 0 of each table holds before the load; the load never writes
// there, so it must hold it afterwards.
constexpr std::uint32_t kEntryZeroBits = 0x7FC0DEAD;  // a NaN no reading gives
constexpr std::string_view kEntryZeroText = "entry 0";

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s (cursor at line %zu, character %zu)\n", what, ItemCursor.Line,
               ItemCursor.Character);
  std::abort();
}

bool IsReaderError(ErrorNumber error) {
  return error == ErrorNumber::OutOfData || error == ErrorNumber::SyntaxError ||
         error == ErrorNumber::Overflow || error == ErrorNumber::TypeMismatch;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool OnlyBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlank);
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool Before(const ItemPosition& a, const ItemPosition& b) {
  return a.Line < b.Line || (a.Line == b.Line && a.Character < b.Character);
}

// The cursor stands on a character of a line, at a line's end, or just past
// the last line.
void ExpectCursorWithin(Lines lines) {
  if (ItemCursor.Line > lines.size()) Finding("cursor past the line after the last");
  if (ItemCursor.Line == lines.size()) {
    if (ItemCursor.Character != 0) Finding("cursor inside the line after the last");
    return;
  }
  if (ItemCursor.Character > lines[ItemCursor.Line].size()) Finding("cursor past its line's end");
}

// What the cursor passed over while it read an item, up to the comma that
// ended it, or to the line end.
struct Passed {
  std::string_view Text;
  bool ToLineEnd;
};

// An item read from `before` ends at a comma on its line, which the cursor
// then stands just past, or at the line's end, from where the cursor moves
// to the start of the next line.
Passed ExpectItemEnd(const ItemPosition& before, Lines lines) {
  if (!Before(before, ItemCursor)) Finding("an item read without moving forward");
  ExpectCursorWithin(lines);
  const std::string_view line = lines[before.Line];
  if (ItemCursor.Line == before.Line + 1 && ItemCursor.Character == 0)
    return {line.substr(before.Character), true};
  if (ItemCursor.Line != before.Line) Finding("an item read across a line end");
  if (line[ItemCursor.Character - 1] != ',') Finding("an item not ended by a comma");
  return {line.substr(before.Character, ItemCursor.Character - 1 - before.Character), false};
}

// Blanks, then the text as written: in quotes, up to the closing quote and
// blanks after it, or to the line end; or else up to the comma or the line
// end, with the spaces before it dropped.
void ExpectTextAsWritten(const Passed& passed, std::string_view item) {
  std::string_view written = WithoutLeadingBlanks(passed.Text);
  if (!written.empty() && written.front() == '"') {
    written.remove_prefix(1);
    if (item.find('"') != item.npos || !written.starts_with(item))
      Finding("quoted text item not as written");
    const std::string_view after = written.substr(item.size());
    if (after.empty() ? !passed.ToLineEnd : after.front() != '"' || !OnlyBlanks(after.substr(1)))
      Finding("quoted text item not up to its closing quote or the line end");
    return;
  }
  if (item.find(',') != item.npos || !written.starts_with(item) ||
      written.find_first_not_of(' ', item.size()) != written.npos || item.ends_with(' '))
    Finding("unquoted text item not as written");
}

// Blanks, then the number as the number grammar reads it, then blanks.
void ExpectNumberAsWritten(const Passed& passed, values::Real item) {
  const std::string_view written = WithoutLeadingBlanks(passed.Text);
  const values::NumberReading reading = values::ReadNumber(written);
  if (!OnlyBlanks(written.substr(reading.Length))) Finding("number item followed by more");
  const values::Real value = values::StoreAsReal(values::Wide(reading.Value));
  if (std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(item))
    Finding("number item not the number written");
}

void ResetTables() {
  calendar::DaysBeforeMonth.fill(0);
  calendar::DayNames.fill({});
  calendar::MonthNames.fill({});
  calendar::DaysBeforeMonth[0] = std::bit_cast<float>(kEntryZeroBits);
  calendar::DayNames[0] = kEntryZeroText;
  calendar::MonthNames[0] = kEntryZeroText;
}

void ExpectEntryZeroKept() {
  if (std::bit_cast<std::uint32_t>(calendar::DaysBeforeMonth[0]) != kEntryZeroBits ||
      calendar::DayNames[0] != kEntryZeroText || calendar::MonthNames[0] != kEntryZeroText)
    Finding("entry 0 written");
}

// Item `index` of the load read again: a number for DaysBeforeMonth, then
// texts for DayNames and MonthNames. Gives the error that stopped it.
std::optional<ErrorNumber> ReadAgain(int index, bool loaded, Lines lines) {
  const ItemPosition before = ItemCursor;
  const bool asNumber = index < kLoadedItems ? index < kNumberItems : index % 2 == 1;
  std::optional<values::Real> number;
  std::optional<values::Text> text;
  try {
    if (asNumber) {
      number = calendar::NextNumberItem();
    } else {
      text = calendar::NextTextItem();
    }
  } catch (const frame::FatalError& error) {
    if (!IsReaderError(error.Number)) Finding("a fatal error not the reader's");
    ExpectCursorWithin(lines);
    return error.Number;
  }
  const Passed passed = ExpectItemEnd(before, lines);
  if (number) {
    ExpectNumberAsWritten(passed, *number);
    if (loaded && index < kNumberItems &&
        std::bit_cast<std::uint32_t>(*number) !=
            std::bit_cast<std::uint32_t>(calendar::DaysBeforeMonth[index + 1]))
      Finding("DaysBeforeMonth entry not its item");
  } else {
    ExpectTextAsWritten(passed, *text);
    const int name = index - kNumberItems + 1;  // 1 to 7 days, then 8 to 19 months
    if (loaded && index < kLoadedItems &&
        *text != (name <= 7 ? calendar::DayNames[name] : calendar::MonthNames[name - 7]))
      Finding("name entry not its item");
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, kMaxLines> storage;
  std::size_t count = 0;
  for (std::size_t from = 0;;) {
    const std::size_t end = count + 1 < kMaxLines ? input.find(kLineBreak, from) : input.npos;
    storage[count++] = input.substr(from, end == input.npos ? input.npos : end - from);
    if (end == input.npos) break;
    from = end + 1;
  }
  const Lines lines(storage.data(), count);

  ResetTables();
  calendar::ReadItemsFrom(lines);
  std::optional<ErrorNumber> loadError;
  try {
    calendar::LoadCalendarTables();
  } catch (const frame::FatalError& error) {
    if (!IsReaderError(error.Number)) Finding("a fatal error not the reader's");
    loadError = error.Number;
  }
  ExpectCursorWithin(lines);
  ExpectEntryZeroKept();
  const ItemPosition afterLoad = ItemCursor;

  calendar::ReadItemsFrom(lines);
  for (int index = 0; index < kLoadedItems + kFurtherItems; ++index) {
    const std::optional<ErrorNumber> error = ReadAgain(index, !loadError, lines);
    if (index < kLoadedItems && (error || index == kLoadedItems - 1)) {
      if (error != loadError) Finding("items read one by one stop otherwise than the load");
      if (ItemCursor.Line != afterLoad.Line || ItemCursor.Character != afterLoad.Character)
        Finding("items read one by one end elsewhere than the load");
    }
    if (error) break;
  }
  return 0;
}

// The calendar tables: the days before each month of a common year, and the
// names of the weekdays and months that the report prints.
//
// The tables are program-wide. They are filled once, when the run starts,
// from their item text, and only read afterwards. Each is picked by an
// integer index from 0; entry 0 is never filled and stays 0 or the empty
// name. The tables are plain arrays with no range check of their own; the
// program reads them only through TableEntry, which checks the index against
// the filled entries, 1 to 12, and 1 to 7 for DayNames.
#pragma once

#include <array>
#include <string_view>

#include "frame/fatal_error.h"
#include "values/wide.h"

namespace calendar {

// The tables' contents as comma-separated items, in the order the loading
// reads them: 12 numbers, 7 weekday names, then 12 month names over two
// lines, 31 items in all. Each line begins with one blank, which the reader
// skips, so no entry carries it.
inline constexpr std::array<std::string_view, 4> TableDataLines = {
    " 0,31,59,90,120,151,181,212,243,273,304,334",
    " Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday",
    " January,February,March,April,May,June",
    " July,August,September,October,November,December",
};

// Entry k (1 to 12): the days of a common year before the first of month k.
// All are whole numbers below 365, exact in single precision. The leap day is
// the conversions' business, not this table's.
extern std::array<values::Real, 13> DaysBeforeMonth;

// The names are views of the items they were loaded from, so they are valid
// for as long as the item lines are; TableDataLines last the whole run. A
// view needs no construction or destruction of its own, so these tables cost
// nothing when the program starts or ends.
//
// Entries 1 (Monday) to 7 (Sunday).
extern std::array<std::string_view, 8> DayNames;
// Entries 1 (January) to 12 (December).
extern std::array<std::string_view, 13> MonthNames;

// Fills the three tables from the items at the reader's position, which at
// the start of the run is the first of TableDataLines. Reading past the last
// item stops the run with "Out of DATA".
void LoadCalendarTables();

// Entry `index` of a table. Only the filled entries, 1 to the last, can be
// read: any other index stops the run with "Subscript out of range".
template <typename Entry, std::size_t Size>
const Entry& TableEntry(const std::array<Entry, Size>& table, values::Integer index) {
  if (index < 1 || static_cast<std::size_t>(index) >= Size)
    frame::Raise(frame::ErrorNumber::SubscriptOutOfRange);
  return table[static_cast<std::size_t>(index)];
}

}  // namespace calendar

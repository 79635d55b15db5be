#include "calendar/tables.h"

#include <cstddef>

#include "calendar/counted_loop.h"
#include "calendar/item_reader.h"

namespace calendar {

std::array<values::Real, 13> DaysBeforeMonth{};
std::array<values::Text, 8> DayNames;
std::array<values::Text, 13> MonthNames;

namespace {

// The counter's integer value picks the entry.
std::size_t EntryIndex(values::Real counter) {
  return static_cast<std::size_t>(values::RoundToInteger(values::Wide(counter)));
}

}  // namespace

void LoadCalendarTables() {
  // The loops know nothing of the lines: the reader's position alone decides
  // where each item comes from, so the month names run on from the third
  // line into the fourth.
  CountFromOneTo(12, [](values::Real k) { DaysBeforeMonth[EntryIndex(k)] = NextNumberItem(); });
  CountFromOneTo(7, [](values::Real k) { DayNames[EntryIndex(k)] = NextTextItem(); });
  CountFromOneTo(12, [](values::Real k) { MonthNames[EntryIndex(k)] = NextTextItem(); });
}

}  // namespace calendar

#include "calendar/tables.h"

#include <cstddef>

#include "calendar/item_reader.h"

namespace calendar {

std::array<values::Real, 13> DaysBeforeMonth{};
std::array<std::string_view, 8> DayNames;
std::array<std::string_view, 13> MonthNames;

void LoadCalendarTables() {
  // Each table takes the next items in turn, from entry 1 to its last. The
  // loops know nothing of the lines: the reader's position alone decides
  // where each item comes from, so the month names run on from the third
  // line into the fourth. The entry index is counted as a plain integer: it
  // only picks the entry, and every count gives the same entries.
  for (std::size_t k = 1; k < DaysBeforeMonth.size(); ++k) DaysBeforeMonth[k] = NextNumberItem();
  for (std::size_t k = 1; k < DayNames.size(); ++k) DayNames[k] = NextTextItem();
  for (std::size_t k = 1; k < MonthNames.size(); ++k) MonthNames[k] = NextTextItem();
}

}  // namespace calendar

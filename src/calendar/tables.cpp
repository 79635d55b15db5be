#include "calendar/tables.h"

#include <cstddef>

#include "calendar/item_reader.h"

namespace calendar {

std::array<float, 13> DaysBeforeMonth{};
std::array<values::Text, 8> DayNames;
std::array<values::Text, 13> MonthNames;

namespace {

// A loading counter only ever holds the whole numbers 1 to 13, each exact in
// single precision, so its integer value is the counter itself.
std::size_t EntryIndex(float counter) {
  return static_cast<std::size_t>(counter);
}

}  // namespace

void LoadCalendarTables() {
  // Each loop's counter is a real that starts at 1 and steps by 1, tested
  // against the last index before every pass. The loops know nothing of the
  // lines: the reader's position alone decides where each item comes from,
  // so the month names run on from the third line into the fourth.
  for (float k = 1; k <= 12; k += 1) DaysBeforeMonth[EntryIndex(k)] = NextNumberItem();
  for (float k = 1; k <= 7; k += 1) DayNames[EntryIndex(k)] = NextTextItem();
  for (float k = 1; k <= 12; k += 1) MonthNames[EntryIndex(k)] = NextTextItem();
}

}  // namespace calendar

#include "report/run.h"

#include <cstdlib>
#include <ctime>

#include "calendar/tables.h"
#include "console/text_screen.h"

namespace report {
namespace {

using console::PrintItem;
using console::Separator;

constexpr int kGreen = 2;

constexpr std::string_view kTitle = "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *";
constexpr std::string_view kDateOf = "  DOS Date of ";
constexpr std::string_view kConverted = " Converted to Julian and Back";

void AppendDigits(values::Text& text, int value, int count) {
  char digits[4];
  for (int i = count - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  text.append(digits, static_cast<std::size_t>(count));
}

void PrintHeading(DateSource& dates) {
  PrintItem(kTitle, Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  PrintItem(kDateOf, Separator::Semicolon);
  PrintItem(CurrentDateText(dates), Separator::Semicolon);
  PrintItem(kConverted, Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
}

}  // namespace

CalendarDate SystemClock::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

values::Text CurrentDateText(DateSource& dates) {
  const CalendarDate today = dates.Today();
  values::Text text;
  text.reserve(10);
  AppendDigits(text, today.Month, 2);
  text.push_back('-');
  AppendDigits(text, today.Day, 2);
  text.push_back('-');
  // The four digits of the year: the year itself for every year the date
  // service reports, and its last four digits beyond 9999.
  AppendDigits(text, std::abs(today.Year) % 10000, 4);
  return text;
}

void RunReport(DateSource& dates) {
  calendar::LoadCalendarTables();
  console::ClearScreen();
  console::SetColour(kGreen);
  PrintHeading(dates);
}

}  // namespace report

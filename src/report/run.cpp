#include "report/run.h"

#include <cstdlib>

#include "calendar/conversions.h"
#include "calendar/tables.h"
#include "console/text_screen.h"
#include "values/number_text.h"

namespace report {
namespace {

using console::PrintItem;
using console::Separator;

constexpr int kGreen = 2;

constexpr std::string_view kTitle = "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *";
constexpr std::string_view kDateOf = "  DOS Date of ";
constexpr std::string_view kConverted = " Converted to Julian and Back";
constexpr std::string_view kTo = "  > ";
constexpr std::string_view kBack = " >  ";
constexpr std::string_view kDayOfWeek = "Day of the week ..... ";
constexpr std::string_view kDayOfYear = "Day of the Year .....";
constexpr std::string_view kMonthOfYear = "Month of the Year ... ";

constexpr std::int16_t kConversionColumn = 11;
constexpr std::int16_t kFactColumn = 14;

// The last `count` digits of `value`, written at `out`.
void WriteLastDigits(char* out, int value, int count) {
  for (int i = count - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

void PrintHeading(DateSource& dates) {
  PrintItem(kTitle, Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  PrintItem(kDateOf, Separator::Semicolon);
  PrintItem(CurrentDateText(dates), Separator::Semicolon);
  PrintItem(kConverted, Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
}

// A fact's name: the fact, rounded, picks the table entry.
std::string_view NameOf(const auto& names, values::Real fact) {
  return calendar::TableEntry(names, values::RoundToInteger(values::Wide(fact)));
}

void PrintFact(std::string_view label, std::string_view value) {
  console::TabTo(kFactColumn);
  PrintItem(label, Separator::Semicolon);
  PrintItem(value, Separator::EndOfLine);
}

// The conversion line and the three fact lines. Each conversion reads the
// date afresh, so a run that straddles midnight shows each date as read.
void PrintResults(DateSource& dates) {
  console::TabTo(kConversionColumn);
  PrintItem(CurrentDateText(dates), Separator::Semicolon);
  PrintItem(kTo, Separator::Semicolon);
  const values::Long number = calendar::GregorianToJulian(CurrentDateText(dates));
  PrintItem(values::PrintedNumber(number), Separator::Semicolon);
  PrintItem(kBack, Separator::Semicolon);
  // The facts printed below are the ones this conversion leaves.
  PrintItem(calendar::JulianToGregorian(calendar::GregorianToJulian(CurrentDateText(dates))),
            Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);

  PrintFact(kDayOfWeek, NameOf(calendar::DayNames, calendar::DayOfWeek));
  PrintItem("", Separator::EndOfLine);
  PrintFact(kDayOfYear, values::PrintedNumber(calendar::DayOfYear));
  PrintItem("", Separator::EndOfLine);
  PrintFact(kMonthOfYear, NameOf(calendar::MonthNames, calendar::MonthOfYear));
}

}  // namespace

values::Text CurrentDateText(DateSource& dates) {
  const CalendarDate today = dates.Today();
  // "MM-DD-YYYY" is written in place and then copied into the text at once.
  char text[10];
  WriteLastDigits(&text[0], today.Month, 2);
  text[2] = '-';
  WriteLastDigits(&text[3], today.Day, 2);
  text[5] = '-';
  // The four digits of the year: the year itself for every year the date
  // service reports, and its last four digits beyond 9999.
  WriteLastDigits(&text[6], std::abs(today.Year) % 10000, 4);
  return values::Text(text, sizeof text);
}

void RunReport(DateSource& dates) {
  calendar::LoadCalendarTables();
  console::ClearScreen();
  console::SetColour(kGreen);
  PrintHeading(dates);
  PrintResults(dates);
}

}  // namespace report

// The calendar round trip, date text to day number and back with the three
// facts, on every date from 1980 to 2099 (the years the system's date
// service reports), beside the same job done with std::chrono.

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/conversions.h"
#include "calendar/item_reader.h"
#include "calendar/tables.h"

namespace {

namespace chrono = std::chrono;

constexpr chrono::year kFirstYear{1980};
constexpr chrono::year kLastYear{2099};

// Day 0 of the program's count is 1 January 1900, and the count has a
// 29 February 1900. From 1 March 1900 on it is therefore the Gregorian count
// from 31 December 1899.
constexpr chrono::sys_days kDayBeforeDayOne = chrono::year{1899} / chrono::December / 31;

void AppendTwoDigits(std::string& text, unsigned value) {
  text.push_back(static_cast<char>('0' + value / 10));
  text.push_back(static_cast<char>('0' + value % 10));
}

const std::vector<std::string>& EveryDateText() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    const chrono::sys_days last = kLastYear / chrono::December / 31;
    for (chrono::sys_days day = kFirstYear / chrono::January / 1; day <= last;
         day += chrono::days{1}) {
      const chrono::year_month_day date{day};
      std::string text;
      AppendTwoDigits(text, static_cast<unsigned>(date.month()));
      text.push_back('-');
      AppendTwoDigits(text, static_cast<unsigned>(date.day()));
      text.push_back('-');
      text += std::to_string(static_cast<int>(date.year()));
      all.push_back(text);
    }
    return all;
  }();
  return texts;
}

// What one round trip gives: the day number, the rebuilt text, and the facts
// as whole numbers (weekday 1 for Monday to 7 for Sunday).
struct RoundTrip {
  int Number;
  std::string Text;
  int DayOfWeek;
  int DayOfYear;
  int MonthOfYear;
};

void LoadTablesOnce() {
  static const bool loaded = [] {
    calendar::ReadItemsFrom(calendar::TableDataLines);
    calendar::LoadCalendarTables();
    return true;
  }();
  benchmark::DoNotOptimize(loaded);
}

RoundTrip OursOnce(const std::string& text) {
  RoundTrip result;
  result.Number = calendar::GregorianToJulian(text);
  result.Text = calendar::JulianToGregorian(result.Number);
  result.DayOfWeek = static_cast<int>(calendar::DayOfWeek);
  result.DayOfYear = static_cast<int>(calendar::DayOfYear);
  result.MonthOfYear = static_cast<int>(calendar::MonthOfYear);
  return result;
}

// The peer: the three slices read with from_chars, the day count from
// sys_days, the date, weekday and day of the year back from it, and the text
// written again with to_chars.
RoundTrip ChronoOnce(const std::string& text) {
  unsigned month = 0;
  unsigned day = 0;
  int year = 0;
  const char* const p = text.data();
  std::from_chars(p, p + 2, month);
  std::from_chars(p + 3, p + 5, day);
  std::from_chars(p + 6, p + text.size(), year);
  const chrono::sys_days date = chrono::year{year} / chrono::month{month} / chrono::day{day};
  const int number = (date - kDayBeforeDayOne).count();

  const chrono::sys_days back = kDayBeforeDayOne + chrono::days{number};
  const chrono::year_month_day parts{back};
  RoundTrip result;
  result.Number = number;
  result.DayOfWeek = static_cast<int>(chrono::weekday{back}.iso_encoding());
  result.DayOfYear = (back - chrono::sys_days{parts.year() / chrono::January / 1}).count() + 1;
  result.MonthOfYear = static_cast<int>(static_cast<unsigned>(parts.month()));
  char written[16];
  char* out = written;
  const unsigned m = static_cast<unsigned>(parts.month());
  const unsigned d = static_cast<unsigned>(parts.day());
  *out++ = static_cast<char>('0' + m / 10);
  *out++ = static_cast<char>('0' + m % 10);
  *out++ = '-';
  *out++ = static_cast<char>('0' + d / 10);
  *out++ = static_cast<char>('0' + d % 10);
  *out++ = '-';
  out = std::to_chars(out, written + sizeof written, static_cast<int>(parts.year())).ptr;
  result.Text.assign(written, out);
  return result;
}

// Both do the same job on every date, or the ratio means nothing.
bool PeersAgree(benchmark::State& state) {
  for (const std::string& text : EveryDateText()) {
    const RoundTrip ours = OursOnce(text);
    const RoundTrip theirs = ChronoOnce(text);
    if (ours.Number != theirs.Number || ours.Text != text || theirs.Text != text ||
        ours.DayOfWeek != theirs.DayOfWeek || ours.DayOfYear != theirs.DayOfYear ||
        ours.MonthOfYear != theirs.MonthOfYear) {
      state.SkipWithError(("the round trips disagree on " + text).c_str());
      return false;
    }
  }
  return true;
}

template <RoundTrip (*Once)(const std::string&)>
void RoundTripEveryDate(benchmark::State& state) {
  LoadTablesOnce();
  if (!PeersAgree(state)) return;
  const std::vector<std::string>& texts = EveryDateText();
  std::size_t next = 0;
  for (auto _ : state) {
    RoundTrip result = Once(texts[next]);
    benchmark::DoNotOptimize(result);
    if (++next == texts.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(RoundTripEveryDate<OursOnce>)->Name("RoundTrip/ours");
BENCHMARK(RoundTripEveryDate<ChronoOnce>)->Name("RoundTrip/chrono");

}  // namespace

// Numbers as text and back, beside the standard library and the C library:
// NumberText of reals against std::to_chars and snprintf("%.7G"), which
// write the same seven significant digits, and TextToNumber against
// std::from_chars and strtod.
//
// Two kinds of input each: the values the calendar actually meets (small
// whole numbers, the two- and four-digit slices of a date text), and reals
// of every magnitude, drawn from a fixed seed.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "values/number_text.h"
#include "values/text_to_number.h"

namespace {

constexpr std::uint32_t kSeed = 20240101;
constexpr std::size_t kRandomCount = 4096;

// The whole numbers the calendar writes: months, days, days of the year and
// years.
const std::vector<float>& WholeReals() {
  static const std::vector<float> values = [] {
    std::vector<float> all;
    for (int n = 1; n <= 366; ++n) all.push_back(static_cast<float>(n));
    for (int year = 1980; year <= 2099; ++year) all.push_back(static_cast<float>(year));
    return all;
  }();
  return values;
}

// Finite reals with uniformly drawn bit patterns: every sign and exponent
// about equally often.
const std::vector<float>& AnyReals() {
  static const std::vector<float> values = [] {
    std::mt19937 bits(kSeed);
    std::vector<float> all;
    while (all.size() < kRandomCount) {
      const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
      if (std::isfinite(value)) all.push_back(value);
    }
    return all;
  }();
  return values;
}

// The whole numbers must come out as the same digits from all three: the
// peers have no sign position, and the forms of other reals differ (" .5"
// against "0.5").
bool WholeNumbersAgree(benchmark::State& state) {
  for (const float value : WholeReals()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    char other[32];
    const auto end =
        std::to_chars(other, other + sizeof other, value, std::chars_format::general, 7);
    const std::string ours = values::TrimLeft(values::NumberText(value));
    if (ours != text || ours != std::string(other, end.ptr)) {
      state.SkipWithError(("the texts disagree on " + ours).c_str());
      return false;
    }
  }
  return true;
}

template <const std::vector<float>& (*Inputs)(), void (*Write)(float)>
void WriteEach(benchmark::State& state) {
  if (!WholeNumbersAgree(state)) return;
  const std::vector<float>& values = Inputs();
  std::size_t next = 0;
  for (auto _ : state) {
    Write(values[next]);
    if (++next == values.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void NumberTextOurs(float value) {
  values::Text text = values::NumberText(value);
  benchmark::DoNotOptimize(text);
}

void NumberTextToChars(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  benchmark::DoNotOptimize(text);
  benchmark::DoNotOptimize(end);
}

void NumberTextSnprintf(float value) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
  benchmark::DoNotOptimize(text);
  benchmark::DoNotOptimize(length);
}

// The slices GregorianToJulian reads: two-digit months and days, four-digit
// years.
const std::vector<std::string>& DateSlices() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    char text[8];
    for (int n = 1; n <= 31; ++n) {
      std::snprintf(text, sizeof text, "%02d", n);
      all.emplace_back(text);
    }
    for (int year = 1980; year <= 2099; ++year) all.push_back(std::to_string(year));
    return all;
  }();
  return texts;
}

// Reals of every magnitude in the exponent form all three read, with the
// nine digits that tell every real apart: "-1.17549435E-38".
const std::vector<std::string>& RealTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    char text[32];
    for (const float value : AnyReals()) {
      std::snprintf(text, sizeof text, "%.9G", static_cast<double>(value));
      all.emplace_back(text);
    }
    return all;
  }();
  return texts;
}

template <const std::vector<std::string>& (*Inputs)(), double (*Read)(const std::string&)>
void ReadEach(benchmark::State& state) {
  const std::vector<std::string>& texts = Inputs();
  // Every text must read as the same real, whoever reads it. (As doubles
  // they may differ in the last bit: ours rounds twice, through the wide
  // format, where strtod rounds once.)
  for (const std::string& text : texts) {
    if (static_cast<float>(Read(text)) != static_cast<float>(values::TextToNumber(text))) {
      state.SkipWithError(("the readings disagree on " + text).c_str());
      return;
    }
  }
  std::size_t next = 0;
  for (auto _ : state) {
    double value = Read(texts[next]);
    benchmark::DoNotOptimize(value);
    if (++next == texts.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

double TextToNumberOurs(const std::string& text) {
  return values::TextToNumber(text);
}

double TextToNumberFromChars(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

double TextToNumberStrtod(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

BENCHMARK(WriteEach<WholeReals, NumberTextOurs>)->Name("NumberText/whole/ours");
BENCHMARK(WriteEach<WholeReals, NumberTextToChars>)->Name("NumberText/whole/to_chars");
BENCHMARK(WriteEach<WholeReals, NumberTextSnprintf>)->Name("NumberText/whole/snprintf");
BENCHMARK(WriteEach<AnyReals, NumberTextOurs>)->Name("NumberText/any/ours");
BENCHMARK(WriteEach<AnyReals, NumberTextToChars>)->Name("NumberText/any/to_chars");
BENCHMARK(WriteEach<AnyReals, NumberTextSnprintf>)->Name("NumberText/any/snprintf");

BENCHMARK(ReadEach<DateSlices, TextToNumberOurs>)->Name("TextToNumber/slices/ours");
BENCHMARK(ReadEach<DateSlices, TextToNumberFromChars>)->Name("TextToNumber/slices/from_chars");
BENCHMARK(ReadEach<DateSlices, TextToNumberStrtod>)->Name("TextToNumber/slices/strtod");
BENCHMARK(ReadEach<RealTexts, TextToNumberOurs>)->Name("TextToNumber/reals/ours");
BENCHMARK(ReadEach<RealTexts, TextToNumberFromChars>)->Name("TextToNumber/reals/from_chars");
BENCHMARK(ReadEach<RealTexts, TextToNumberStrtod>)->Name("TextToNumber/reals/strtod");

}  // namespace

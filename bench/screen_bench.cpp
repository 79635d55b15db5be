// The report's items printed through the screen model, beside the same
// result made directly: on an in-memory display, the cells stored into a
// grid; to standard output, the lines appended to one buffer. Each item is
// the whole report of 31 December 2024 on a cleared screen; the clearing
// itself is not timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/byte_output_testing.h"
#include "console/memory_display.h"
#include "console/text_screen.h"

namespace {

using console::PrintItem;
using console::Separator;

constexpr std::array<std::string_view, 11> kReportLines = {
    "* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *",
    "",
    "  DOS Date of 12-31-2024 Converted to Julian and Back",
    "",
    "          12-31-2024  >  45656  >  12-31-2024",
    "",
    "             Day of the week ..... Tuesday",
    "",
    "             Day of the Year ..... 366 ",
    "",
    "             Month of the Year ... December",
};

// The report's items in the order and with the separators the run prints
// them, its numbers already in their printed form.
void PrintReportItems() {
  constexpr std::string_view kDate = "12-31-2024";
  PrintItem("* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *", Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  PrintItem("  DOS Date of ", Separator::Semicolon);
  PrintItem(kDate, Separator::Semicolon);
  PrintItem(" Converted to Julian and Back", Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  console::TabTo(11);
  PrintItem(kDate, Separator::Semicolon);
  PrintItem("  > ", Separator::Semicolon);
  PrintItem(" 45656 ", Separator::Semicolon);
  PrintItem(" >  ", Separator::Semicolon);
  PrintItem(kDate, Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  console::TabTo(14);
  PrintItem("Day of the week ..... ", Separator::Semicolon);
  PrintItem("Tuesday", Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  console::TabTo(14);
  PrintItem("Day of the Year .....", Separator::Semicolon);
  PrintItem(" 366 ", Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  console::TabTo(14);
  PrintItem("Month of the Year ... ", Separator::Semicolon);
  PrintItem("December", Separator::EndOfLine);
}

// The screen, cleared and green, with the cursor at the top left: where the
// run's report begins.
void StartReport(console::Display& display, console::ByteOutput* output) {
  console::StartScreen(display, output);
  console::ClearScreen();
  console::SetColour(2);
}

// The peer on a display: the report's characters stored in green, row by
// row, into a grid of cells.
using Grid = std::array<console::Cell, 80 * 25>;
void StoreReport(Grid& grid) {
  for (std::size_t row = 0; row < kReportLines.size(); ++row) {
    console::Cell* cell = &grid[row * 80];
    for (const char code : kReportLines[row])
      *cell++ = console::Cell{static_cast<std::uint8_t>(code), 2};
  }
}

// Only the printing is timed: every report lands on the same cells, so the
// cursor is put back at the top left each time instead of clearing again.
void OnDisplayOurs(benchmark::State& state) {
  console::MemoryDisplay display;
  StartReport(display, nullptr);
  for (auto _ : state) {
    console::Screen.CursorRow = 1;
    console::Screen.CursorColumn = 1;
    PrintReportItems();
    benchmark::DoNotOptimize(display.At(11, 14));
  }
  state.SetItemsProcessed(state.iterations());
  // The model's cells must be the peer's, or the two did different work.
  Grid grid;
  grid.fill(console::Cell{' ', 7});
  StoreReport(grid);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (display.At(row, column) != grid[static_cast<std::size_t>((row - 1) * 80 + column - 1)])
        state.SkipWithError("the screens differ");
}

void OnDisplayCells(benchmark::State& state) {
  Grid grid;
  grid.fill(console::Cell{' ', 7});
  for (auto _ : state) {
    StoreReport(grid);
    benchmark::DoNotOptimize(grid.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void AppendReportLines(std::string& bytes) {
  bytes.clear();
  for (const std::string_view line : kReportLines) bytes.append(line).append("\r\n");
}

// The report ends with a new line, so the next one starts at column 1 of the
// stream, as the first did.
void ToStreamOurs(benchmark::State& state) {
  console::MemoryDisplay display;
  console::CollectedOutput output;
  StartReport(display, &output);
  for (auto _ : state) {
    output.Bytes.clear();  // keeps its room, as the one buffer of a run would
    PrintReportItems();
    benchmark::DoNotOptimize(output.Bytes.data());
  }
  state.SetItemsProcessed(state.iterations());
  std::string expected;
  AppendReportLines(expected);
  if (output.Bytes != expected) state.SkipWithError("the streams differ");
}

void ToStreamAppend(benchmark::State& state) {
  std::string bytes;
  for (auto _ : state) {
    AppendReportLines(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(OnDisplayOurs)->Name("PrintItem/display/ours");
BENCHMARK(OnDisplayCells)->Name("PrintItem/display/cells");
BENCHMARK(ToStreamOurs)->Name("PrintItem/stream/ours");
BENCHMARK(ToStreamAppend)->Name("PrintItem/stream/append");

}  // namespace

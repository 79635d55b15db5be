// The screen a terminal of a given size should show after a run on a given
// date, for the end-to-end tests to hold a tmux pane against:
//
//   julian-demo-model COLUMNS ROWS YYYY-MM-DD
//
// runs the report on an in-memory display in the PC text mode that the
// program picks for such a terminal, and prints the terminal's expected
// picture in the form the tests' capture reader writes it:
//
//   ROWS lines of text     each terminal row's characters, trailing blanks
//                          dropped
//   ROWS lines of colours  one letter per terminal column:
//                            g  green on black (attribute 2)
//                            .  light grey on black (attribute 7)
//                            -  the terminal's default colours: a cell
//                               outside the screen, or erased on the
//                               cursor's row at the end
//                            ?  any other attribute
//   cursor ROW COLUMN      where the terminal's cursor should stand, 1-based
//
// The terminal shows the screen in its top-left corner; a terminal smaller
// than the screen shows the part that fits, and its cursor on the edge when
// the screen's cursor lies beyond it. Where the picture erases the rest of
// the cursor's row (console::PartShownOn), those cells are the terminal's.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/code_page_437.h"
#include "console/memory_display.h"
#include "console/terminal_display.h"
#include "console/text_screen.h"
#include "report/run.h"

namespace {

// The same date at every read.
class FixedDate final : public report::DateSource {
 public:
  explicit FixedDate(report::CalendarDate date) : date_(date) {}
  report::CalendarDate Today() override { return date_; }

 private:
  report::CalendarDate date_;
};

bool ParseNumber(std::string_view text, int& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// "2025-01-07"
bool ParseDate(std::string_view text, report::CalendarDate& date) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
         ParseNumber(text.substr(0, 4), date.Year) && ParseNumber(text.substr(5, 2), date.Month) &&
         ParseNumber(text.substr(8, 2), date.Day);
}

char ColourLetter(std::uint8_t attribute) {
  switch (attribute) {
    case 2:
      return 'g';
    case 7:
      return '.';
    default:
      return '?';
  }
}

}  // namespace

int main(int argc, char** argv) {
  int columns = 0;
  int rows = 0;
  report::CalendarDate date{};
  if (argc != 4 || !ParseNumber(argv[1], columns) || !ParseNumber(argv[2], rows) ||
      !ParseDate(argv[3], date) || columns < 1 || rows < 1) {
    std::fputs("usage: julian-demo-model COLUMNS ROWS YYYY-MM-DD\n", stderr);
    return 2;
  }

  console::MemoryDisplay screen(console::TextModeFor({columns, rows}));
  console::StartScreen(screen, nullptr);
  FixedDate today(date);
  report::RunReport(today);
  console::CloseScreen();

  const int shownRows = std::min(rows, screen.Rows());
  const int shownColumns = std::min(columns, screen.Columns());
  const int cursorRow = std::clamp(screen.CursorRow(), 1, shownRows);
  const int cursorColumn = std::clamp(screen.CursorColumn(), 1, shownColumns);
  const bool cursorRowErased = console::PartShownOn({columns, rows}, screen).CursorRowErased;
  std::string text;
  std::string colours;
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    for (int column = 1; column <= shownColumns && row <= shownRows; ++column)
      console::AppendGlyph(line, screen.At(row, column).Code);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';

    std::string letters(static_cast<std::size_t>(columns), '-');
    const int erasedFrom = cursorRowErased && row == cursorRow ? cursorColumn : shownColumns + 1;
    for (int column = 1; column < erasedFrom && column <= shownColumns && row <= shownRows;
         ++column)
      letters[static_cast<std::size_t>(column - 1)] =
          ColourLetter(screen.At(row, column).Attribute);
    colours += letters + '\n';
  }
  std::fputs(text.c_str(), stdout);
  std::fputs(colours.c_str(), stdout);
  std::printf("cursor %d %d\n", cursorRow, cursorColumn);
  return 0;
}

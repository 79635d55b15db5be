// The screen on the Windows console, read back from the console itself.
//
// Run in a console of its own (with_console.sh). Under Wine that console
// differs from Windows' in ways these tests lean on, and each test says
// which it checks:
// - Wine keeps every cell written through the cell API exactly, as Windows
//   does, so the cell picture is read back cell by cell on both.
// - Wine accepts virtual terminal processing but does not interpret the
//   sequences: it keeps them in the console as characters. The program
//   finds that out and draws through the cell API there; forced to send the
//   escapes, it lets the test read back exactly what it wrote in its one
//   write. On Windows, which interprets them, that test is skipped.
// - Wine delivers Ctrl+C from GenerateConsoleCtrlEvent to the process's
//   handler as Windows does; Ctrl+Break for a whole console it refuses, so
//   only Ctrl+C is generated here.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/item_reader.h"
#include "calendar/tables.h"
#include "console/code_page_437.h"
#include "console/memory_display.h"
#include "console/terminal.h"
#include "console/terminal_display.h"
#include "console/terminal_windows_testing.h"
#include "console/text_screen.h"
#include "frame/output.h"
#include "report/run.h"

namespace console {
namespace {

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

class FixedDate final : public report::DateSource {
 public:
  report::CalendarDate Today() override { return {2025, 1, 7}; }
};

// What drawing may change of the console, to compare before and after.
struct ConsoleSettings {
  DWORD Mode;
  WORD Attributes;
  UINT CodePage;
  DWORD CursorSize;
  BOOL CursorVisible;

  friend bool operator==(const ConsoleSettings&, const ConsoleSettings&) = default;
};

ConsoleSettings SettingsOf(HANDLE console) {
  ConsoleSettings settings{};
  CONSOLE_SCREEN_BUFFER_INFO info;
  CONSOLE_CURSOR_INFO cursor;
  EXPECT_TRUE(::GetConsoleMode(console, &settings.Mode));
  EXPECT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
  EXPECT_TRUE(::GetConsoleCursorInfo(console, &cursor));
  settings.Attributes = info.wAttributes;
  settings.CodePage = ::GetConsoleOutputCP();
  settings.CursorSize = cursor.dwSize;
  settings.CursorVisible = cursor.bVisible;
  return settings;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal = OpenTerminal(false);
    ASSERT_NE(terminal, kNoTerminal) << "no console: run the test through with_console.sh";
    console = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(terminal));
    // Settings of the user's that the picture must leave alone: a cursor
    // hidden and half a cell high, yellow on blue.
    CONSOLE_CURSOR_INFO cursor{50, FALSE};
    ASSERT_TRUE(::SetConsoleCursorInfo(console, &cursor));
    ASSERT_TRUE(::SetConsoleTextAttribute(console, 0x1E));
    before = SettingsOf(console);
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
    window = info.srWindow;
    size = QueryTerminalSize(terminal);

    calendar::ReadItemsFrom(calendar::TableDataLines);
    screen.emplace(TextModeFor(size));
    StartScreen(*screen, nullptr);
    FixedDate today;
    report::RunReport(today);
    // A few cells beyond the report: glyphs of the PC's own, a bright
    // background, and a blinking cell, on the bottom row.
    screen->StoreCharacters(25, 1, "\x01\xDB\xB0\xE0", 0x4F);
    screen->StoreCharacters(25, 5, "b", 0x82);
    screen->PlaceCursor(Screen.CursorRow, Screen.CursorColumn);
  }

  void TearDown() override { SetConsoleDrawing(ConsoleDrawing::Automatic); }

  void ExpectTheCellPicture(WORD outside);
  WORD OwnColours();

  TerminalHandle terminal = kNoTerminal;
  HANDLE console = INVALID_HANDLE_VALUE;
  ConsoleSettings before{};
  SMALL_RECT window{};
  TerminalSize size{};
  std::optional<MemoryDisplay> screen;
};

TEST_F(ConsoleTest, TheSizeIsTheWindowsNotTheBuffers) {
  EXPECT_EQ(size.Columns, window.Right - window.Left + 1);
  EXPECT_EQ(size.Rows, window.Bottom - window.Top + 1);
  EXPECT_EQ(QueryTerminalSize(kNoTerminal).Columns, 80);
  EXPECT_EQ(QueryTerminalSize(kNoTerminal).Rows, 25);
}

// The window as the cell API leaves it: every cell of the screen, and beyond
// it blanks in `outside`.
void ConsoleTest::ExpectTheCellPicture(WORD outside) {
  const int columns = window.Right - window.Left + 1;
  const int rows = window.Bottom - window.Top + 1;
  std::vector<CHAR_INFO> shown(static_cast<std::size_t>(columns) * rows);
  SMALL_RECT region = window;
  ASSERT_TRUE(::ReadConsoleOutputW(console, shown.data(),
                                   COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                                   COORD{0, 0}, &region));
  int wrong = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const CHAR_INFO& cell = shown[static_cast<std::size_t>((row - 1) * columns + column - 1)];
      WCHAR character = L' ';
      WORD attributes = outside;
      if (row <= screen->Rows() && column <= screen->Columns()) {
        const Cell& expected = screen->At(row, column);
        character = static_cast<WCHAR>(kCodePage437[expected.Code]);
        attributes = expected.Attribute & 0x7F;  // no blinking on a console
      }
      if ((cell.Char.UnicodeChar != character || cell.Attributes != attributes) && ++wrong <= 5)
        ADD_FAILURE() << "row " << row << ", column " << column << ": U+" << std::hex
                      << unsigned{cell.Char.UnicodeChar} << " in " << cell.Attributes
                      << ", expected U+" << unsigned{character} << " in " << attributes;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Spot checks of the mapping itself, in the PC's terms.
  EXPECT_EQ(shown[0].Char.UnicodeChar, L'*');
  EXPECT_EQ(shown[0].Attributes, FOREGROUND_GREEN);
  const CHAR_INFO* const bottom = &shown[static_cast<std::size_t>(24 * columns)];
  EXPECT_EQ(std::wstring({bottom[0].Char.UnicodeChar, bottom[1].Char.UnicodeChar,
                          bottom[2].Char.UnicodeChar, bottom[3].Char.UnicodeChar}),
            L"\u263A\u2588\u2591\u03B1");
  EXPECT_EQ(bottom[0].Attributes, BACKGROUND_RED | FOREGROUND_RED | FOREGROUND_GREEN |
                                      FOREGROUND_BLUE | FOREGROUND_INTENSITY);
  EXPECT_EQ(bottom[4].Attributes, FOREGROUND_GREEN);

  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
  EXPECT_EQ(info.dwCursorPosition.X, window.Left + 0);
  EXPECT_EQ(info.dwCursorPosition.Y, window.Top + 11);  // row 12, below the report
  ConsoleSettings expected = before;
  expected.CursorVisible = TRUE;  // left shown, as on every terminal
  EXPECT_EQ(SettingsOf(console), expected);
}

// The colours that the cell API must leave outside the screen: those that
// the escape picture erases in, read back from the first cell beyond the
// screen, where the console acts on escapes; else (Wine) its current ones.
WORD ConsoleTest::OwnColours() {
  if (UnderWine()) return before.Attributes;
  SetConsoleDrawing(ConsoleDrawing::Escapes);
  DrawOnTerminal(terminal, *screen, size, TerminalColours::Theme);
  const bool below = window.Bottom - window.Top + 1 > screen->Rows();
  const COORD beyond{static_cast<SHORT>(window.Left + (below ? 0 : screen->Columns())),
                     static_cast<SHORT>(window.Top + (below ? screen->Rows() : 0))};
  WORD attributes = 0;
  DWORD read = 0;
  EXPECT_TRUE(::ReadConsoleOutputAttribute(console, &attributes, 1, beyond, &read));
  return attributes;
}

// Windows and Wine alike: outside the screen, the colours of the escape
// picture (the test's own yellow on blue under Wine). The cells keep their
// attribute bits, whatever colours an escape picture would have been given.
TEST_F(ConsoleTest, CellApiShowsEveryCellThenTheConsolesOwnBlanks) {
  const WORD outside = OwnColours();
  SetConsoleDrawing(ConsoleDrawing::CellApi);
  DrawOnTerminal(terminal, *screen, size, TerminalColours::None);
  ExpectTheCellPicture(outside);
}

// A window taller than one call of the cell API takes (4,096 cells), drawn
// band by band: every band lands in its own rows.
TEST_F(ConsoleTest, CellApiDrawsATallWindowInBands) {
  const SMALL_RECT found = window;
  SMALL_RECT tall{0, 0, static_cast<SHORT>(window.Right - window.Left), 119};
  if (!::SetConsoleWindowInfo(console, TRUE, &tall)) GTEST_SKIP() << "the window cannot grow";
  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
  window = info.srWindow;
  EXPECT_GT((window.Bottom - window.Top + 1) * (window.Right - window.Left + 1), 2 * 4096);
  const WORD outside = OwnColours();
  SetConsoleDrawing(ConsoleDrawing::CellApi);
  DrawOnTerminal(terminal, *screen, QueryTerminalSize(terminal), TerminalColours::Theme);
  ExpectTheCellPicture(outside);
  ::SetConsoleWindowInfo(console, TRUE, &found);
}

// Wine only: its console accepts virtual terminal processing and keeps the
// sequences as characters; the program finds that out and draws the cells.
TEST_F(ConsoleTest, ConsoleThatKeepsEscapesAsCharactersGetsTheCells) {
  if (!UnderWine()) GTEST_SKIP() << "Windows acts on the escape sequences it is sent";
  DrawOnTerminal(terminal, *screen, size, TerminalColours::Theme);
  ExpectTheCellPicture(before.Attributes);
}

// Wine only: Windows interprets the sequences, Wine keeps them as characters.
// The picture is the one in the colours asked for: here the PC's, in 24-bit.
TEST_F(ConsoleTest, EscapesGoOutAsThePictureInOneWrite) {
  if (!UnderWine()) GTEST_SKIP() << "Windows interprets the escape sequences it is sent";
  // A cleared console, so that what the picture leaves is all there is.
  const DWORD cells = static_cast<DWORD>((window.Right - window.Left + 1) * 150);
  DWORD done;
  ASSERT_TRUE(::FillConsoleOutputCharacterW(console, L' ', cells, COORD{0, 0}, &done));
  ASSERT_TRUE(::SetConsoleCursorPosition(console, COORD{0, 0}));

  SetConsoleDrawing(ConsoleDrawing::Escapes);
  DrawOnTerminal(terminal, *screen, size, TerminalColours::Pc);
  const std::string composed(ComposeTerminalPicture(*screen, size, TerminalColours::Pc));
  ASSERT_FALSE(composed.empty());
  std::wstring expected(composed.size(), L'\0');
  expected.resize(static_cast<std::size_t>(
      ::MultiByteToWideChar(CP_UTF8, 0, composed.data(), static_cast<int>(composed.size()),
                            expected.data(), static_cast<int>(expected.size()))));
  std::wstring written(expected.size(), L'\0');
  DWORD read = 0;
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(
      console, written.data(), static_cast<DWORD>(written.size()), COORD{0, 0}, &read));
  EXPECT_EQ(read, written.size());
  EXPECT_TRUE(written == expected) << "the console holds something else than the picture";
  // The block glyph of the bottom row came through the UTF-8 to wide step.
  EXPECT_NE(written.find(L'\u2588'), std::wstring::npos);

  ConsoleSettings expectedSettings = before;
  expectedSettings.CursorVisible = TRUE;
  EXPECT_EQ(SettingsOf(console), expectedSettings);
}

// Windows and Wine alike: a message for a console reaches it as the text it
// is, whatever the console's code page, which stays as it was.
TEST_F(ConsoleTest, MessagesReachTheConsoleAsUtf16) {
  const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
  ASSERT_TRUE(::SetStdHandle(STD_ERROR_HANDLE, console));
  ASSERT_TRUE(::SetConsoleCursorPosition(console, COORD{0, 0}));
  frame::WriteAll(frame::kStandardError, "Ung\u00fcltiges Handle \u041d\u0435\u0432\u0435\r\n",
                  "standard error");
  ::SetStdHandle(STD_ERROR_HANDLE, standardError);
  wchar_t shown[24] = {};
  DWORD read = 0;
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, shown, 22, COORD{0, 0}, &read));
  EXPECT_TRUE(std::wstring(shown, read) == L"Ung\u00fcltiges Handle \u041d\u0435\u0432\u0435");
  EXPECT_EQ(SettingsOf(console), before);
}

void CtrlCWhileTakenOver() {
  ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  // The picture is never written: the handler ends the run meanwhile.
  ::Sleep(INFINITE);
}

BOOL WINAPI IgnoreCtrlC(DWORD) {
  return TRUE;
}

// Windows and Wine alike: both deliver the Ctrl+C to the handler.
TEST_F(ConsoleTest, CtrlCPutsTheConsoleBackThenEndsTheRun) {
  // The test's own process, which shares the console, lives on; the run
  // ends, by the program's handler, which stands before this one.
  ASSERT_TRUE(::SetConsoleCtrlHandler(IgnoreCtrlC, TRUE));
  for (const ConsoleDrawing drawing : {ConsoleDrawing::Escapes, ConsoleDrawing::CellApi}) {
    EXPECT_EXIT(
        {
          SetConsoleDrawing(drawing);
          SetConsoleTakenOverHook(CtrlCWhileTakenOver);
          DrawOnTerminal(terminal, *screen, size, TerminalColours::Theme);
        },
        ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
    ConsoleSettings expected = before;
    expected.CursorVisible = TRUE;
    EXPECT_EQ(SettingsOf(console), expected) << static_cast<int>(drawing);
  }
  ::SetConsoleCtrlHandler(IgnoreCtrlC, FALSE);
}

}  // namespace
}  // namespace console

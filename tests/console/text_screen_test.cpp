/*
 * Runs the text screen against a display held in memory and compares cells, cursor and the global
 * Screen state with worked-out values. The fixture builds a display and calls StartScreen before a
 * test body runs; later calls such as PrintItem take no display argument, so they act on what
 * StartScreen was given. With a byte collector passed as well, printed items go out as a stream
 * with its own column count instead of into cells. Tests place the cursor by writing Screen's
 * fields and fill cells directly through the display. The last test covers FileOutput alone, on a
 * temporary file.
 */
#include "console/text_screen.h"

#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "console/byte_output_testing.h"
#include "console/memory_display.h"
#include "frame/fatal_error.h"
#include "frame/fatal_error_testing.h"

namespace console {
namespace {

using frame::ErrorNumber;
using frame::FatalErrorOf;

constexpr std::uint8_t kGrey = 7;
constexpr std::uint8_t kGreen = 2;

class TextScreenTest : public ::testing::Test {
 protected:
  // A fresh display and screen; the report's own start: cleared, then green.
  void SetUp() override { Start(DisplayStatus{}); }

  // Replaces the display and starts the screen on it again. The two steps belong together:
  // StartScreen takes its starting state from the display just built.
  void Start(DisplayStatus status, BorderKind border = BorderKind::InColourTable) {
    display.emplace(status, border);
    StartScreen(*display, nullptr);
  }

  // The collector is not emptied here, so a test that calls this more than once has to clear
  // output.Bytes itself.
  void StartOnStandardOutput() {
    display.emplace();
    StartScreen(*display, &output);
  }

  // Sets the fields without a range check. Column 81 on an 80-column row is a legal value: it is
  // the line-full state, where the last cell is written but the move to the next row is still
  // pending.
  void MoveTo(int row, int column) {
    Screen.CursorRow = row;
    Screen.CursorColumn = column;
  }

  void ExpectCursorAt(int row, int column) {
    EXPECT_EQ(Screen.CursorRow, row);
    EXPECT_EQ(Screen.CursorColumn, column);
  }

  std::optional<MemoryDisplay> display;
  CollectedOutput output;
};

TEST_F(TextScreenTest, ClearScreenBlanksEveryRowInTheCurrentAttribute) {
  SetColour(14, 1);
  PrintItem("text", Separator::EndOfLine);
  ClearScreen();
  // The default mode covers row 25 as well, which lies below the scrolling area. Attribute 30 is
  // background 1 * 16 + foreground 14.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(display->At(row, column), (Cell{' ', 30})) << row << "," << column;
  ExpectCursorAt(1, 1);
}

TEST_F(TextScreenTest, ClearScreenModes) {
  // Stored straight into the display, so the screen's cursor does not move and MoveTo has to set
  // it separately.
  display->StoreCharacters(25, 1, "bottom", kGrey);
  display->StoreCharacters(3, 1, "area", kGrey);
  MoveTo(3, 5);

  ClearScreen(1);  // nothing on a text screen
  EXPECT_EQ(display->RowText(3), "area");
  ExpectCursorAt(3, 5);

  ClearScreen(2);  // the text area only
  EXPECT_EQ(display->RowText(3), "");
  EXPECT_EQ(display->RowText(25), "bottom");
  ExpectCursorAt(1, 1);

  ClearScreen(0);
  EXPECT_EQ(display->RowText(25), "");
}

TEST_F(TextScreenTest, ClearScreenWithAnUnknownModeChangesNothing) {
  display->StoreCharacters(3, 1, "kept", kGrey);
  MoveTo(3, 5);
  // The mode is checked before any first-use work, so a rejected call leaves ScreenTouched false
  // as well as the cells and the cursor. FatalErrorOf gives an empty optional when nothing is
  // raised, which also fails the comparison.
  for (const int mode : {-1, 3, 255}) {
    EXPECT_EQ(FatalErrorOf([&] { ClearScreen(mode); }), ErrorNumber::IllegalFunctionCall) << mode;
  }
  EXPECT_EQ(display->RowText(3), "kept");
  ExpectCursorAt(3, 5);
  EXPECT_FALSE(Screen.ScreenTouched);
}

TEST_F(TextScreenTest, SetColourAttributes) {
  struct Case {
    std::optional<int> foreground, background;
    std::uint8_t attribute;
  };
  // The attribute is the foreground's low four bits, plus (background mod 8) * 16, plus 128 when
  // the foreground is 16 or more. So 18 gives 2 + 128 = 130, and 15 on 9 gives 15 + 1 * 16 = 0x1F.
  const Case cases[] = {
      {2, std::nullopt, 2},         // the report's green; black background kept
      {18, std::nullopt, 130},      // blinking green
      {14, 1, 30},                  // yellow on blue
      {15, 9, 0x1F},                // background 9 shows as 1 (mod 8)
      {31, 15, 0xFF},               // every bit
      {std::nullopt, 4, 0x40 + 7},  // foreground kept from the start
  };
  for (const Case& c : cases) {
    // Restarting resets the colours, so an omitted argument falls back to the starting grey on
    // black and not to the previous case's colours.
    StartScreen(*display, nullptr);
    SetColour(c.foreground, c.background);
    EXPECT_EQ(Screen.Attribute, c.attribute);
  }
}

TEST_F(TextScreenTest, SetColourOutOfRangeChangesNothing) {
  // Gives attribute 2 * 16 + 3 = 0x23, different from the starting value, so that both a partial
  // change and a reset to the start would show.
  SetColour(3, 2);
  struct Case {
    std::optional<int> foreground, background, border;
  };
  // All three arguments have to be checked before the first one is stored; the last case fails
  // only on its border, after two valid values.
  const Case cases[] = {
      {32, std::nullopt, std::nullopt},
      {-1, std::nullopt, std::nullopt},
      {1, 16, std::nullopt},
      {1, -1, std::nullopt},
      {1, 1, 16},  // a good foreground and background do not slip through
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatalErrorOf([&] { SetColour(c.foreground, c.background, c.border); }),
              ErrorNumber::IllegalFunctionCall);
    EXPECT_EQ(Screen.Foreground, 3);
    EXPECT_EQ(Screen.Background, 2);
    EXPECT_EQ(Screen.Border, 0);
    EXPECT_EQ(Screen.Attribute, 0x23);
  }
}

TEST_F(TextScreenTest, SeparateBorderIsSentOnEveryCall) {
  Start(DisplayStatus{}, BorderKind::Separate);
  SetColour(2, std::nullopt, 5);
  EXPECT_EQ(display->BorderColour(), 5);
  // The value sent is the kept border 5 plus 16, because background 9 has its bright bit (8) set:
  // 21. Screen.Border keeps the plain 5.
  SetColour(2, 9);  // border omitted: sent again, brightened by the background
  EXPECT_EQ(Screen.Border, 5);
  EXPECT_EQ(display->BorderColour(), 21);
}

// With this kind of border a valid border argument is accepted but neither stored nor sent, and
// setting colours alone does not count as using the display.
TEST_F(TextScreenTest, BorderInTheColourTableStaysBlack) {
  SetColour(2, std::nullopt, 5);
  EXPECT_EQ(Screen.Border, 0);
  EXPECT_FALSE(display->Changed());
}

TEST_F(TextScreenTest, CellsKeepTheAttributeTheyWereWrittenIn) {
  ClearScreen();
  SetColour(kGreen);
  PrintItem("ab", Separator::Semicolon);
  EXPECT_EQ(display->At(1, 1), (Cell{'a', kGreen}));
  // The cell after the text keeps the grey of the earlier clear: SetColour affects later writes
  // and does not recolour what is on the screen.
  EXPECT_EQ(display->At(1, 3), (Cell{' ', kGrey}));
}

TEST_F(TextScreenTest, ItemThatFillsTheRowLeavesTheLineFullState) {
  // Ten characters from column 71 end exactly in column 80, so the item fits and the cursor is
  // left at 81. The following line end uses up that pending move, giving row 6 and not row 7.
  MoveTo(5, 71);
  PrintItem("0123456789", Separator::Semicolon);
  ExpectCursorAt(5, 81);
  EXPECT_EQ(display->RowText(5).substr(70), "0123456789");
  PrintItem("", Separator::EndOfLine);  // one row down, no blank row
  ExpectCursorAt(6, 1);
}

TEST_F(TextScreenTest, ItemTooLongForTheRoomLeftStartsOnTheNextRow) {
  // Only nine columns, 72 to 80, are left for ten characters, so the whole item moves down and row
  // 5 stays empty.
  MoveTo(5, 72);
  PrintItem("0123456789", Separator::Semicolon);
  EXPECT_EQ(display->RowText(5), "");
  EXPECT_EQ(display->RowText(6), "0123456789");
  ExpectCursorAt(6, 11);
}

TEST_F(TextScreenTest, ItemLongerThanTheRowWrapsFromColumnOne) {
  // An item longer than 80 cannot fit on any row, so it is split: 80 characters fill row 1 and the
  // other 5 leave the cursor at column 6.
  const std::string item(85, 'x');
  PrintItem(item, Separator::Semicolon);
  EXPECT_EQ(display->RowText(1), std::string(80, 'x'));
  EXPECT_EQ(display->RowText(2), "xxxxx");
  ExpectCursorAt(2, 6);
}

TEST_F(TextScreenTest, PrintedNumberNeedsRoomForItsTrailingSpace) {
  MoveTo(5, 74);  // seven columns left: sign space, five digits, trailing space
  PrintItem(" 45656 ", Separator::Semicolon);
  ExpectCursorAt(5, 81);
  // One column further right leaves six for seven characters. The item goes to row 8 and ends at
  // column 1 + 7 = 8, counting the trailing space, which RowText leaves out of the text it
  // returns.
  MoveTo(7, 75);
  PrintItem(" 45656 ", Separator::Semicolon);
  EXPECT_EQ(display->RowText(8), " 45656");
  ExpectCursorAt(8, 8);
}

// Having no characters, an empty item does not trigger the pending row change at column 81; only
// its separator can move the cursor.
TEST_F(TextScreenTest, EmptyItemNeverStartsARow) {
  MoveTo(5, 81);
  PrintItem("", Separator::Semicolon);
  ExpectCursorAt(5, 81);
  MoveTo(7, 1);
  PrintItem("", Separator::EndOfLine);  // a blank row
  ExpectCursorAt(8, 1);
}

TEST_F(TextScreenTest, EndOfLineOnTheLastAreaRowScrollsTheAreaOnly) {
  ClearScreen();
  // Numbering the rows shows where each one ends up: the scroll moves rows 2 to 24 up by one and
  // leaves row 25 in place.
  for (int row = 1; row <= 25; ++row) display->StoreCharacters(row, 1, std::to_string(row), kGrey);
  SetColour(kGreen);
  MoveTo(24, 3);
  PrintItem("", Separator::EndOfLine);
  EXPECT_EQ(display->RowText(1), "2");
  EXPECT_EQ(display->RowText(23), "24");
  EXPECT_EQ(display->RowText(24), "");
  // The row freed by the scroll is filled with the current colour, not with the grey it was
  // cleared in.
  EXPECT_EQ(display->At(24, 80), (Cell{' ', kGreen}));
  EXPECT_EQ(display->RowText(25), "25");
  ExpectCursorAt(24, 1);
}

TEST_F(TextScreenTest, WritingTheLastCellOfTheAreaScrollsOnlyWithTheNextCharacter) {
  ClearScreen();
  display->StoreCharacters(1, 1, "top", kGrey);
  MoveTo(24, 80);
  PrintItem("a", Separator::Semicolon);
  EXPECT_EQ(display->RowText(1), "top");
  ExpectCursorAt(24, 81);
  // The pending move from column 81 is carried out now: the area scrolls, "a" goes up to row 23
  // with its line, and "b" lands in column 1 of row 24.
  PrintItem("b", Separator::Semicolon);
  EXPECT_EQ(display->RowText(1), "");
  EXPECT_EQ(display->At(23, 80).Code, 'a');
  EXPECT_EQ(display->RowText(24), "b");
}

TEST_F(TextScreenTest, TabToTargets) {
  struct Case {
    std::int16_t target;
    int fromColumn;
    int row, column;  // where the cursor ends, starting on row 5
  };
  // Targets below 1 count as 1, and targets beyond the width wrap as (target - 1) mod 80 + 1, so
  // 81 and 161 both become 1. If the result is left of the cursor, the tab goes to that column on
  // the next row: 10 from column 14 ends at row 6, column 10.
  const Case cases[] = {
      {1, 1, 5, 1},   {0, 1, 5, 1},    {-32768, 1, 5, 1}, {11, 1, 5, 11},
      {80, 1, 5, 80}, {81, 1, 5, 1},   {81, 2, 6, 1},    // 81 is column 1 of this row or the next
      {161, 5, 6, 1}, {14, 14, 5, 14}, {10, 14, 6, 10},  // left of the cursor: a new row first
      {5, 81, 6, 5},                                     // from the line-full state
  };
  for (const Case& c : cases) {
    ClearScreen();
    MoveTo(5, c.fromColumn);
    TabTo(c.target);
    EXPECT_EQ(Screen.CursorRow, c.row) << c.target << " from " << c.fromColumn;
    EXPECT_EQ(Screen.CursorColumn, c.column) << c.target << " from " << c.fromColumn;
  }
}

// The gap is written as spaces and not skipped, so columns 1 to 3 turn green while the target
// column itself is not written.
TEST_F(TextScreenTest, TabToGapTakesTheCurrentAttribute) {
  ClearScreen();
  SetColour(kGreen);
  TabTo(4);
  for (int column = 1; column <= 3; ++column)
    EXPECT_EQ(display->At(1, column), (Cell{' ', kGreen}));
  EXPECT_EQ(display->At(1, 4), (Cell{' ', kGrey}));
}

TEST_F(TextScreenTest, CommaMovesToTheNextPrintZone) {
  struct Case {
    int width, fromColumn;
    int row, column;  // starting on row 5
  };
  // Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. The next start, 71, would leave
  // only 10 of 80 columns, so a comma from 57 goes to a new row; on 40 columns the same happens
  // after 15, since 29 leaves only 12.
  const Case cases[] = {
      {80, 1, 5, 15},  {80, 2, 5, 15},  {80, 15, 5, 29},
      {80, 43, 5, 57}, {80, 56, 5, 57}, {80, 57, 6, 1},  // no room for a whole zone after 57
      {80, 81, 6, 1},  {40, 1, 5, 15},  {40, 15, 6, 1},
  };
  for (const Case& c : cases) {
    Start(DisplayStatus{.Columns = c.width});
    MoveTo(5, c.fromColumn);
    PrintItem("", Separator::Comma);
    EXPECT_EQ(Screen.CursorRow, c.row) << c.width << ":" << c.fromColumn;
    EXPECT_EQ(Screen.CursorColumn, c.column) << c.width << ":" << c.fromColumn;
  }
}

TEST_F(TextScreenTest, ControlCodesMoveTheCursor) {
  struct Case {
    std::uint8_t code;
    int fromRow, fromColumn;
    int row, column;
  };
  // Tab stops lie 8 columns apart: from 12 the next is 17, and from 80 it is 81, the line-full
  // state. Code 28 at column 80 goes straight to column 1 of the next row instead. Codes 28 to 31
  // stay put at the edges of the area and do not scroll it.
  const Case cases[] = {
      {7, 5, 5, 5, 5},  // bell: the cursor stays
      {9, 5, 1, 5, 9},  // tab: at least one space
      {9, 5, 9, 5, 17},     {9, 5, 12, 5, 17},  {9, 5, 80, 5, 81},
      {9, 5, 81, 6, 9},  // tab from the line-full state starts the next row
      {10, 5, 40, 6, 1},    {13, 5, 40, 6, 1},  {11, 9, 40, 1, 1},
      {28, 5, 40, 5, 41},   {28, 5, 80, 6, 1},  {28, 24, 80, 24, 80},  // no scroll
      {29, 5, 40, 5, 39},   {29, 5, 1, 4, 80},  {29, 1, 1, 1, 1},
      {30, 5, 40, 4, 40},   {30, 1, 40, 1, 40}, {31, 5, 40, 6, 40},
      {31, 24, 40, 24, 40},
  };
  for (const Case& c : cases) {
    // Clearing also undoes any scroll or text from the previous case, and MoveTo then sets the row
    // and column for this one.
    ClearScreen();
    MoveTo(c.fromRow, c.fromColumn);
    WriteCharacter(c.code);
    EXPECT_EQ(Screen.CursorRow, c.row)
        << int{c.code} << " from " << c.fromRow << "," << c.fromColumn;
    EXPECT_EQ(Screen.CursorColumn, c.column)
        << int{c.code} << " from " << c.fromRow << "," << c.fromColumn;
  }
}

TEST_F(TextScreenTest, ControlCodesActOnTheDisplay) {
  ClearScreen();
  display->StoreCharacters(1, 1, "top", kGrey);
  MoveTo(5, 5);
  WriteCharacter(7);
  EXPECT_EQ(display->BellCount(), 1);
  EXPECT_EQ(display->RowText(5), "");  // the bell writes no cell

  WriteCharacter(9);  // spaces up to column 9
  EXPECT_EQ(display->At(5, 8), (Cell{' ', kGrey}));

  display->StoreCharacters(25, 1, "bottom", kGrey);
  // Code 12 clears row 25 too, like the default ClearScreen and unlike mode 2.
  WriteCharacter(12);
  EXPECT_EQ(display->RowText(1), "");
  EXPECT_EQ(display->RowText(25), "");
  ExpectCursorAt(1, 1);
}

TEST_F(TextScreenTest, GlyphCodesAreStoredLikeText) {
  // Being below 32 does not by itself make a code a control code: 0, 1, 6, 8, 14 and 27 have no
  // action here, so they take a cell and move the cursor on by one.
  for (const std::uint8_t code : {0, 1, 6, 8, 14, 27, 127, 255}) {
    ClearScreen();
    WriteCharacter(code);
    EXPECT_EQ(display->At(1, 1).Code, code);
    ExpectCursorAt(1, 2);
  }
}

// An item goes out in one step only when none of its codes is below 32: a
// control code anywhere in it, at the start, the end or mid-word, still acts.
TEST_F(TextScreenTest, ControlCodeAnywhereInAnItemActs) {
  const std::string text = "abcdefghijklmnopq";
  for (std::size_t length = 1; length <= text.size(); ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      ClearScreen();
      std::string item = text.substr(0, length);
      item[at] = 31;  // cursor down, the highest control code
      PrintItem(item, Separator::Semicolon);
      // The control code replaces one letter and takes no cell. Moving down keeps the column, so
      // "abc" with the code at index 1 gives "a" on row 1 and " c" on row 2.
      const std::string after = text.substr(at + 1, length - at - 1);
      ASSERT_EQ(display->RowText(1), text.substr(0, at)) << length << " at " << at;
      ASSERT_EQ(display->RowText(2), after.empty() ? "" : std::string(at, ' ') + after)
          << length << " at " << at;
    }
  }
}

TEST_F(TextScreenTest, TitleWrapsAfterFortyColumns) {
  Start(DisplayStatus{.Columns = 40});
  ClearScreen();
  // The title has 55 characters, more than a 40-column row, so it is cut after 40 even inside a
  // word; the other 15 go on row 2 and the line end moves on to row 3.
  PrintItem("* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *", Separator::EndOfLine);
  EXPECT_EQ(display->RowText(1), "* * * GREGORIAN > JULIAN > GREGORIAN DEM");
  EXPECT_EQ(display->RowText(2), "O PROGRAM * * *");
  ExpectCursorAt(3, 1);
}

// Regression: a scroll on a 40-column display moved the stored cells beyond
// column 40 too.
TEST_F(TextScreenTest, ScrollOnFortyColumnsMovesOnlyTheColumnsShown) {
  Start(DisplayStatus{.Columns = 40});
  ClearScreen();
  display->StoreCharacters(24, 1, "last", kGrey);
  display->StoreCharacters(24, 41, "beyond", kGrey);  // no part of the screen
  MoveTo(24, 1);
  PrintItem("", Separator::EndOfLine);
  EXPECT_EQ(display->RowText(23), "last");
  EXPECT_EQ(display->At(23, 41).Code, ' ');
  // The stored "beyond" has to stay on row 24: the scroll may move only columns 1 to 40, although
  // the display keeps cells to the right of them.
  EXPECT_EQ(display->At(24, 41).Code, 'b');
}

TEST_F(TextScreenTest, TallDisplaysKeepTheirRows) {
  struct Case {
    int rows;
    int height;
  };
  // A reported row count of 0 is taken as 25. The last row stays outside the scrolling area
  // whatever the height, hence AreaBottom is height - 1.
  for (const Case c : {Case{43, 43}, Case{50, 50}, Case{25, 25}, Case{0, 25}}) {
    Start(DisplayStatus{.Rows = c.rows});
    EXPECT_EQ(Screen.Height, c.height);
    EXPECT_EQ(Screen.AreaBottom, c.height - 1);
    EXPECT_FALSE(Screen.ModeSwitchPending) << c.rows;
  }
  Start(DisplayStatus{.Rows = 43});
  ClearScreen();
  display->StoreCharacters(43, 1, "bottom", kGrey);
  // Row 42 is the last area row of a 43-row display, so the line end scrolls "last" up to row 41
  // and leaves row 43 alone.
  MoveTo(42, 1);
  PrintItem("last", Separator::EndOfLine);
  EXPECT_EQ(display->RowText(41), "last");
  EXPECT_EQ(display->RowText(43), "bottom");
  ExpectCursorAt(42, 1);
}

TEST_F(TextScreenTest, StartScreenTakesTheCursorOverAndTouchesNothing) {
  Start(DisplayStatus{.CursorRow = 7, .CursorColumn = 12});
  ExpectCursorAt(7, 12);
  EXPECT_FALSE(Screen.ScreenTouched);
  EXPECT_FALSE(display->Changed());
  EXPECT_EQ(Screen.Attribute, kGrey);
  EXPECT_EQ(Screen.StreamColumn, 1);
}

TEST_F(TextScreenTest, ModeSwitchIsPendingUntilTheDisplayIsUsed) {
  for (const DisplayStatus status : {DisplayStatus{.InTextMode = false}, DisplayStatus{.Rows = 30},
                                     DisplayStatus{.Columns = 132}}) {
    // Rebuilt with the cursor at 9,9 to show that a pending mode switch discards the reported
    // position and starts at 1,1. The values are positional, so they depend on the field order of
    // DisplayStatus.
    Start(DisplayStatus{status.InTextMode, status.Columns, status.Rows, 9, 9});
    EXPECT_TRUE(Screen.ModeSwitchPending);
    ExpectCursorAt(1, 1);
    EXPECT_FALSE(display->Changed());
    // The first output carries out the switch to 80 by 25, before the character is stored;
    // starting alone must not alter the display.
    PrintItem("x", Separator::Semicolon);
    EXPECT_EQ(display->ModeSwitches(), 1);
    EXPECT_EQ(display->Columns(), 80);
    EXPECT_EQ(display->Rows(), 25);
    EXPECT_EQ(display->RowText(1), "x");
  }
}

TEST_F(TextScreenTest, CursorOnTheBottomRowScrollsTheAreaFirst) {
  // Row 25 is outside the area, so the cursor is taken over as row 24 with its column kept. The
  // scroll that makes up for this waits for the first output, which is why rows stored after Start
  // still move.
  Start(DisplayStatus{.CursorRow = 25, .CursorColumn = 3});
  display->StoreCharacters(1, 1, "first", kGrey);
  display->StoreCharacters(24, 1, "above", kGrey);
  display->StoreCharacters(25, 1, "prompt", kGrey);
  ExpectCursorAt(24, 3);
  PrintItem("new", Separator::Semicolon);
  EXPECT_EQ(display->RowText(1), "");
  EXPECT_EQ(display->RowText(23), "above");
  EXPECT_EQ(display->RowText(24), "  new");
  EXPECT_EQ(display->RowText(25), "prompt");
}

TEST_F(TextScreenTest, FirstUseHidesTheCursorAndLoadsTheColourTable) {
  EXPECT_FALSE(display->CursorHidden());
  ClearScreen();
  EXPECT_TRUE(display->CursorHidden());
  EXPECT_EQ(display->ColourTableLoads(), 1);
  PrintItem("more", Separator::EndOfLine);
  // The first-use work runs once; a second print must not load the table again.
  EXPECT_EQ(display->ColourTableLoads(), 1);
}

TEST_F(TextScreenTest, CloseScreenShowsTheCursorWhereOutputStopped) {
  const CursorShape block{0, 7};
  struct Case {
    bool hiddenAtStart;
    CursorShape shown;
  };
  // A cursor visible at the start gets its own shape back, while one that was hidden is shown as
  // an underline.
  for (const Case c : {Case{false, block}, Case{true, kUnderlineCursor}}) {
    Start(DisplayStatus{.CursorHidden = c.hiddenAtStart, .Shape = block});
    ClearScreen();
    PrintItem("report", Separator::Semicolon);
    CloseScreen();
    EXPECT_FALSE(display->CursorHidden());
    EXPECT_EQ(display->Shape(), c.shown);
    EXPECT_EQ(display->CursorRow(), 1);
    EXPECT_EQ(display->CursorColumn(), 7);
    // One load comes from first use and one from closing.
    EXPECT_EQ(display->ColourTableLoads(), 2);
    EXPECT_EQ(display->RowText(1), "report");
  }
}

TEST_F(TextScreenTest, CloseScreenLeavesAnUntouchedDisplayAlone) {
  CloseScreen();
  EXPECT_FALSE(display->Changed());
}

TEST_F(TextScreenTest, EndRunExitsWithStatusZero) {
  ClearScreen();
  // EndRun does not return, so it runs in a child process that inherits the started screen; the
  // test process itself goes on.
  EXPECT_EXIT(EndRun(), ::testing::ExitedWithCode(0), "");
}

TEST_F(TextScreenTest, StandardOutputGetsTheRowsWithCrLf) {
  StartOnStandardOutput();
  ClearScreen();
  SetColour(kGreen);
  PrintItem("title", Separator::EndOfLine);
  PrintItem("", Separator::EndOfLine);
  TabTo(4);
  PrintItem("a", Separator::Semicolon);
  PrintItem("b", Separator::Comma);
  PrintItem("c", Separator::EndOfLine);
  // TabTo(4) sends three spaces, "a" and "b" take columns 4 and 5, and the comma fills columns 6
  // to 14 with nine spaces, so "c" starts the zone at 15.
  EXPECT_EQ(output.Bytes, "title\r\n\r\n   ab         c\r\n");
  // Clearing and colours still reach the display; the items do not.
  EXPECT_TRUE(display->CursorHidden());
  EXPECT_EQ(display->RowText(1), "");
  ExpectCursorAt(1, 1);
}

TEST_F(TextScreenTest, StandardOutputNeverWrapsButFitsItemsByItsColumn) {
  StartOnStandardOutput();
  const std::string row(78, 'x');
  PrintItem(row, Separator::Semicolon);
  EXPECT_EQ(Screen.StreamColumn, 79);
  PrintItem("ab", Separator::Semicolon);  // fits exactly: no line end
  PrintItem("cd", Separator::Semicolon);  // no room left
  EXPECT_EQ(output.Bytes, row + "ab\r\ncd");
  EXPECT_EQ(Screen.StreamColumn, 3);

  output.Bytes.clear();
  // The column is 3, so a line end comes first; then all 100 characters go out unbroken and the
  // column becomes 101, beyond the row width.
  PrintItem(std::string(100, 'y'), Separator::Semicolon);  // longer than a row: sent whole
  EXPECT_EQ(output.Bytes, "\r\n" + std::string(100, 'y'));
  EXPECT_EQ(Screen.StreamColumn, 101);
  PrintItem("", Separator::Semicolon);
  TabTo(5);
  // Skips the 2 bytes of the line end and the 100 characters. The empty item added nothing, and
  // column 5 is left of 101, so the tab sends a line end and four spaces.
  EXPECT_EQ(output.Bytes.substr(102), "\r\n    ");
}

TEST_F(TextScreenTest, StandardOutputControlCodes) {
  struct Case {
    std::uint8_t code;
    std::string bytes;
    int column;  // StreamColumn after it, from column 4
  };
  // A tab goes out as one byte while the column is counted to the next stop, 9. The bell counts as
  // a column, but codes 11 and 12 leave the count alone.
  const Case cases[] = {
      {10, "\r\n", 1}, {13, "\r\n", 1}, {9, "\t", 9},     {11, "\v", 4},
      {12, "\f", 4},   {7, "\a", 5},    {200, "\xC8", 5},
  };
  for (const Case& c : cases) {
    StartOnStandardOutput();
    output.Bytes.clear();
    Screen.StreamColumn = 4;
    WriteCharacter(c.code);
    EXPECT_EQ(output.Bytes, c.bytes) << int{c.code};
    EXPECT_EQ(Screen.StreamColumn, c.column) << int{c.code};
  }
  EXPECT_FALSE(display->Changed());
}

TEST_F(TextScreenTest, StreamColumnStaysAtItsTopOnAVeryLongLine) {
  StartOnStandardOutput();
  PrintItem(std::string(300, 'z'), Separator::Semicolon);
  // The count would be 301 but is held at 255. That is still past column 80, so the next item
  // starts a new line.
  EXPECT_EQ(Screen.StreamColumn, 255);
  PrintItem("w", Separator::Semicolon);  // still past the row: a new one
  EXPECT_EQ(output.Bytes.substr(300), "\r\nw");
}

// The file output gathers into a buffer of its own: pieces that fill it to
// the last byte, cross its end or are larger than all of it still arrive
// whole and in order.
TEST(FileOutputTest, PiecesArriveWholeAndInOrderAcrossItsBuffer) {
  std::FILE* const file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    FileOutput out(fileno(file), "the test");
    char next = 'a';
    const auto send = [&](std::size_t size) {
      std::string piece(size, '\0');
      // Continues the alphabet from one piece to the next, so that swapped or missing bytes change
      // the content.
      for (char& c : piece) c = next = next == 'z' ? 'a' : static_cast<char>(next + 1);
      out.Send(piece);
      expected += piece;
    };
    constexpr std::size_t kBuffer = FileOutput::kBufferSize;
    // 7 + (kBuffer - 8) + 1 fills the buffer exactly. The pieces after that include one that
    // exceeds it on its own, with 5 bytes more, and a last one of exactly its size.
    for (const std::size_t size :
         {std::size_t{7}, kBuffer - 8, std::size_t{1}, kBuffer - 1, kBuffer + 5, std::size_t{3},
          std::size_t{81}, std::size_t{80}, std::size_t{2}, kBuffer})
      send(size);
    out.Flush();
  }
  // One byte longer than expected, so that surplus output shows up as a wrong size instead of
  // being cut off.
  std::string written(expected.size() + 1, '\0');
  std::rewind(file);
  written.resize(std::fread(written.data(), 1, written.size(), file));
  std::fclose(file);
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

}  // namespace
}  // namespace console

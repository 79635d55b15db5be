#include "console/text_screen.h"

#include <algorithm>

#include "frame/exit.h"
#include "frame/fatal_error.h"
#include "frame/output.h"
#include "values/character_codes.h"

namespace console {

TextScreen Screen;

namespace {

// Print zones for the comma separator begin every 14 columns: 1, 15, 29, ...
constexpr int kZoneWidth = 14;
// Tab stops stand after every 8 columns: 9, 17, 25, ...
constexpr int kTabWidth = 8;

using values::kBell;
using values::kCarriageReturn;
using values::kLineFeed;
using values::kTab;
// The codes that the screen alone gives a meaning of its own.
constexpr std::uint8_t kHome = 11;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kCursorUp = 30;
constexpr std::uint8_t kCursorDown = 31;

bool IsControlCode(std::uint8_t code) {
  switch (code) {
    case kBell:
    case kTab:
    case kLineFeed:
    case kHome:
    case kFormFeed:
    case kCarriageReturn:
    case kCursorRight:
    case kCursorLeft:
    case kCursorUp:
    case kCursorDown:
      return true;
    default:
      return false;
  }
}

// The column the next character goes to, wherever output goes now.
int OutputColumn() {
  return Screen.ToStandardOutput ? Screen.StreamColumn : Screen.CursorColumn;
}

// The stream column counts characters on an unbounded line in a byte; it
// stays at its top rather than wrap round to column 0 on a very long line.
void SetStreamColumn(int column) {
  Screen.StreamColumn = std::min(column, 255);
}

// On a display with a programmable colour table: the standard 16 colours and
// a black border, as the run takes the display over and as it leaves it.
void ResetColourTable(Display& display) {
  if (display.Border() != BorderKind::InColourTable) return;
  display.LoadStandardColours();
  display.SetBorderColour(0);
}

// The first operation that uses the display does what StartScreen left
// pending, and hides the cursor until the run ends.
Display& UseDisplay() {
  Display& display = *Screen.Shown;
  if (Screen.ScreenTouched) return display;
  Screen.ScreenTouched = true;
  if (Screen.ModeSwitchPending) {
    display.SwitchToTextMode(Screen.Width, Screen.Height);
    Screen.ModeSwitchPending = false;
  }
  if (Screen.ScrollPending) {
    display.ScrollUp(Screen.AreaTop, Screen.AreaBottom, Screen.Attribute);
    Screen.ScrollPending = false;
  }
  ResetColourTable(display);
  display.HideCursor();
  return display;
}

void BlankScreen(bool bottomRowToo) {
  Display& display = UseDisplay();
  display.BlankRows(Screen.AreaTop, Screen.AreaBottom, Screen.Attribute);
  if (bottomRowToo) display.BlankRows(Screen.Height, Screen.Height, Screen.Attribute);
  Screen.CursorRow = Screen.AreaTop;
  Screen.CursorColumn = 1;
}

// Stores one character at the cursor, first leaving the line-full state.
void PlaceGlyph(std::uint8_t code) {
  if (Screen.CursorColumn > Screen.Width) NewLine();
  const char text = static_cast<char>(code);
  UseDisplay().StoreCharacters(Screen.CursorRow, Screen.CursorColumn, std::string_view(&text, 1),
                               Screen.Attribute);
  ++Screen.CursorColumn;
}

void SendCharacter(std::uint8_t code) {
  if (code == kLineFeed || code == kCarriageReturn) {
    NewLine();
    return;
  }
  const char byte = static_cast<char>(code);
  Screen.Output->Send(std::string_view(&byte, 1));
  switch (code) {
    case kTab:  // to the next tab stop, where a terminal or printer would be
      SetStreamColumn((Screen.StreamColumn - 1) / kTabWidth * kTabWidth + kTabWidth + 1);
      break;
    case kHome:
    case kFormFeed:  // move nothing on a stream
      break;
    default:
      SetStreamColumn(Screen.StreamColumn + 1);
  }
}

void ActOnControlCode(std::uint8_t code) {
  TextScreen& s = Screen;
  switch (code) {
    case kBell:
      UseDisplay().SoundBell();
      break;
    case kTab:
      do PlaceGlyph(' ');
      while ((s.CursorColumn - 1) % kTabWidth != 0);
      break;
    case kLineFeed:
    case kCarriageReturn:
      NewLine();
      break;
    case kHome:
      UseDisplay();
      s.CursorRow = s.AreaTop;
      s.CursorColumn = 1;
      break;
    case kFormFeed:
      BlankScreen(true);
      break;
    case kCursorRight:
      UseDisplay();
      if (s.CursorColumn < s.Width) {
        ++s.CursorColumn;
      } else if (s.CursorRow < s.AreaBottom) {
        ++s.CursorRow;
        s.CursorColumn = 1;
      }
      break;
    case kCursorLeft:
      UseDisplay();
      if (s.CursorColumn > s.Width) {  // line full: back onto the last column
        s.CursorColumn = s.Width;
      } else if (s.CursorColumn > 1) {
        --s.CursorColumn;
      } else if (s.CursorRow > s.AreaTop) {
        --s.CursorRow;
        s.CursorColumn = s.Width;
      }
      break;
    case kCursorUp:
      UseDisplay();
      if (s.CursorRow > s.AreaTop) --s.CursorRow;
      break;
    case kCursorDown:
      UseDisplay();
      if (s.CursorRow < s.AreaBottom) ++s.CursorRow;
      break;
  }
}

// Whether `text` holds no code below 32, which decides whether it can go out
// in one step.
bool HasNoControlCode(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Text with no control code goes to standard output in one step, and to the
// display in one step when it ends within the row; the cells and the cursor
// end as if written one by one. Without it, 169,965 instructions to a file
// and 173,721 on a terminal, 1.41 and 1.44 x the floor, over both limits.
bool PlacePlain(std::string_view text) {
  TextScreen& s = Screen;
  if (s.ToStandardOutput) {
    s.Output->Send(text);
    SetStreamColumn(s.StreamColumn + static_cast<int>(text.size()));
    return true;
  }
  if (static_cast<int>(text.size()) > s.Width - s.CursorColumn + 1) return false;
  UseDisplay().StoreCharacters(s.CursorRow, s.CursorColumn, text, s.Attribute);
  s.CursorColumn += static_cast<int>(text.size());
  return true;
}

bool PlaceInOneStep(std::string_view item) {
  return item.empty() || (HasNoControlCode(item) && PlacePlain(item));
}

void NextPrintZone() {
  const int column = OutputColumn();
  const int spaces = kZoneWidth - (column - 1) % kZoneWidth;  // 1 to 14
  if (column > 1 && (column - 1) + spaces + kZoneWidth > Screen.Width) {
    NewLine();
    return;
  }
  for (int i = 0; i < spaces; ++i) WriteCharacter(' ');
}

}  // namespace

void StartScreen(Display& display, ByteOutput* standardOutput) {
  const DisplayStatus status = display.Status();
  const int rowsShown = RowsShown(status.Rows);
  const TextMode mode = ChooseTextMode(status.Columns, rowsShown);

  TextScreen& s = Screen;
  s = TextScreen{};
  s.Shown = &display;
  s.Output = standardOutput;
  s.ToStandardOutput = standardOutput != nullptr;
  s.Width = mode.Columns;
  s.Height = mode.Rows;
  s.AreaTop = 1;
  s.AreaBottom = s.Height - 1;
  s.StartShape = status.Shape;
  s.StartCursorHidden = status.CursorHidden;

  if (!status.InTextMode || status.Columns != s.Width || rowsShown != s.Height) {
    s.ModeSwitchPending = true;
    s.CursorRow = 1;
    s.CursorColumn = 1;
    return;
  }
  s.CursorRow = std::clamp(status.CursorRow, 1, s.Height);
  s.CursorColumn = std::clamp(status.CursorColumn, 1, s.Width);
  if (s.CursorRow == s.Height) {
    // The bottom row lies outside the text area: output continues on the
    // row above it, after the area has moved up to make room.
    s.CursorRow = s.AreaBottom;
    s.ScrollPending = true;
  }
}

void ClearScreen() {
  BlankScreen(true);
}

void ClearScreen(int mode) {
  switch (mode) {
    case 0:
      BlankScreen(true);
      break;
    case 1:  // a graphics viewport, which a text screen does not have
      break;
    case 2:
      BlankScreen(false);
      break;
    default:
      frame::Raise(frame::ErrorNumber::IllegalFunctionCall);
  }
}

void SetColour(std::optional<int> foreground, std::optional<int> background,
               std::optional<int> border) {
  const auto outside = [](std::optional<int> value, int highest) {
    return value && (*value < 0 || *value > highest);
  };
  if (outside(foreground, 31) || outside(background, 15) || outside(border, 15))
    frame::Raise(frame::ErrorNumber::IllegalFunctionCall);

  TextScreen& s = Screen;
  s.Foreground = foreground.value_or(s.Foreground);
  s.Background = background.value_or(s.Background);
  const int blink = s.Foreground >= 16 ? 128 : 0;
  s.Attribute = static_cast<std::uint8_t>(s.Foreground % 16 + 16 * (s.Background % 8) + blink);

  // A border with a register of its own is sent on every call; one that is
  // part of the colour table keeps the black that the run gave it.
  if (s.Shown->Border() == BorderKind::Separate) {
    s.Border = border.value_or(s.Border);
    UseDisplay().SetBorderColour(s.Border + (s.Background >= 8 ? 16 : 0));
  }
}

void WriteCharacter(std::uint8_t code) {
  if (Screen.ToStandardOutput) {
    SendCharacter(code);
  } else if (IsControlCode(code)) {
    ActOnControlCode(code);
  } else {
    PlaceGlyph(code);
  }
}

void NewLine() {
  TextScreen& s = Screen;
  if (s.ToStandardOutput) {
    s.Output->Send("\r\n");
    s.StreamColumn = 1;
    return;
  }
  Display& display = UseDisplay();
  s.CursorColumn = 1;
  if (s.CursorRow < s.AreaBottom) {
    ++s.CursorRow;
  } else {
    display.ScrollUp(s.AreaTop, s.AreaBottom, s.Attribute);
  }
}

void FitOnLine(int length) {
  const int column = OutputColumn();
  const int room = std::max(0, Screen.Width - column + 1);  // 0 in the line-full state
  if (column > 1 && length > room) NewLine();
}

void PrintItem(std::string_view item, Separator separator) {
  FitOnLine(static_cast<int>(item.size()));
  if (!PlaceInOneStep(item)) {
    for (const char c : item) WriteCharacter(static_cast<std::uint8_t>(c));
  }
  switch (separator) {
    case Separator::Semicolon:
      break;
    case Separator::EndOfLine:
      NewLine();
      break;
    case Separator::Comma:
      NextPrintZone();
      break;
  }
}

void TabTo(std::int16_t column) {
  const int target = (std::max<int>(column, 1) - 1) % Screen.Width + 1;  // 1 to Width
  if (target < OutputColumn()) NewLine();
  // The gap is plain spaces that end before the target column, within the
  // row, so it goes out in one step.
  constexpr std::string_view kBlanks =
      "                                                                                ";
  static_assert(kBlanks.size() == 80);
  const int spaces = target - OutputColumn();  // below Width
  if (spaces > 0 && !PlacePlain(kBlanks.substr(0, static_cast<std::size_t>(spaces)))) {
    for (int left = spaces; left > 0; --left) WriteCharacter(' ');
  }
}

void CloseScreen() {
  TextScreen& s = Screen;
  Display& display = *s.Shown;
  if (s.ScreenTouched) {
    ResetColourTable(display);
    display.PlaceCursor(s.CursorRow, s.CursorColumn);
    display.ShowCursor(s.StartCursorHidden ? kUnderlineCursor : s.StartShape);
  }

  // The terminal's picture goes first: when standard output then fails, or
  // its reader has gone, the terminal is already whole again.
  std::optional<frame::WriteFailure> failure;
  try {
    display.Present();
  } catch (const frame::WriteFailure& f) {
    failure = f;
  }
  if (s.Output) {
    try {
      s.Output->Flush();
    } catch (const frame::WriteFailure& f) {
      if (!failure) failure = f;
    }
  }
  if (failure) throw *failure;
}

void EndRun() {
  CloseScreen();
  frame::EndProcess(frame::kStatusSuccess);
}

}  // namespace console

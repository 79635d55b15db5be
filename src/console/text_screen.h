// The text screen: the program's console.
//
// One program-wide record, TextScreen, holds the screen state; free functions
// act on it. The cells themselves live on the Display the run started with,
// so the same code runs on an in-memory display and on the user's terminal.
// While standard output is not the console, printed items go there instead,
// as bytes with CR LF line ends, and only clearing and colours reach the
// display.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/byte_output.h"
#include "console/display.h"

namespace console {

struct TextScreen {
  // Rows and columns are 1-based.
  int Width = 80;                 // columns per row: 80, or 40
  int Height = 25;                // rows of the display: 25, 43 or 50
  int AreaTop = 1;                // first row of the text area
  int AreaBottom = 24;            // last row of the text area, Height - 1
  int CursorRow = 1;              // row of the next character
  int CursorColumn = 1;           // 1 to Width + 1; Width + 1 is the line-full state
  std::uint8_t Attribute = 7;     // given to every character written and cell blanked
  int Foreground = 7;             // 0..31; 16 and above blink
  int Background = 0;             // 0..15
  int Border = 0;                 // 0..15
  bool ToStandardOutput = false;  // items go to standard output, not the screen
  int StreamColumn = 1;           // column on standard output, 1 to 255
  bool ScreenTouched = false;     // an operation has used the display

  // Found on the display at start, for the end of the run.
  CursorShape StartShape = kUnderlineCursor;
  bool StartCursorHidden = false;
  // Work that StartScreen found needed and left for the first operation
  // that uses the display.
  bool ModeSwitchPending = false;
  bool ScrollPending = false;
  // Where the screen is shown, and where standard output goes (null while
  // standard output is the console).
  Display* Shown = nullptr;
  ByteOutput* Output = nullptr;
};

extern TextScreen Screen;

enum class Separator { Semicolon, Comma, EndOfLine };

// Takes the screen state over from `display`. `standardOutput` is null when
// standard output is the console; otherwise printed items go there.
void StartScreen(Display& display, ByteOutput* standardOutput);

void ClearScreen();
// Mode 0 as without argument, 1 nothing, 2 leaves the bottom row alone; any
// other mode stops the run with "Illegal function call".
void ClearScreen(int mode);

// Omitted arguments keep their values. A value out of range (foreground
// 0..31, background and border 0..15) stops the run with "Illegal function
// call" and changes nothing.
void SetColour(std::optional<int> foreground, std::optional<int> background = std::nullopt,
               std::optional<int> border = std::nullopt);

void PrintItem(std::string_view item, Separator separator);
void TabTo(std::int16_t column);

// The steps every output goes through.
void WriteCharacter(std::uint8_t code);
void NewLine();
void FitOnLine(int length);

// Hands the display back: the cursor is shown again where the output
// stopped. Then everything printed is presented to the user: the display's
// picture first, then standard output. Throws frame::WriteFailure when either
// cannot be written (both are tried).
void CloseScreen();

// Closes the screen and ends the process with status 0. Does not return.
[[noreturn]] void EndRun();

}  // namespace console

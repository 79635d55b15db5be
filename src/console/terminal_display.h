// The emulated PC text screen drawn on the user's terminal.
//
// The cells are kept in memory while the run writes them and are sent to the
// terminal as one picture, built in one buffer and written once, so that the
// terminal never shows a half-drawn screen and nothing flickers. The picture
// reads nothing back from the terminal: it erases the whole terminal, sends
// every cell of the part of the screen that fits, blanks included, and leaves
// the terminal's cursor visible at the screen's cursor, on a cell in the
// terminal's own colours wherever that hides nothing.
//
// Every byte sequence sent to the terminal ("ESC" is 0x1B):
//
// CAN (0x18)
//    Cancel: abandons an escape sequence that was cut off halfway. Sent only
//    when a signal ends the run while a picture may be half written.
//
// BEL (0x07)
//    Bell: sounds the terminal's bell, once per picture however often the run
//    rang it.
//
// ESC [ ? 2 5 l
//    Hide cursor, while the picture is drawn.
//
// ESC [ ? 2 5 h
//    Show cursor, at the end of every picture.
//
// ESC [ ? 7 l
//    Autowrap off, while the picture is drawn: a terminal that has shrunk
//    since its size was read cuts each row off at its edge and keeps the
//    cursor on its last row, instead of wrapping the rows and scrolling the
//    top of the screen away.
//
// ESC [ ? 7 h
//    Autowrap on again, at the end of every picture, as the shell expects it.
//
// ESC [ 0 m
//    Select graphic rendition 0: the terminal's default colours, no blink.
//
// ESC [ H
//    Cursor home: row 1, column 1.
//
// ESC [ 2 J
//    Erase display: the whole terminal becomes blank in the current (default)
//    colours.
//
// ESC [ K
//    Erase in line: from the cursor to the end of its row, blank in the
//    current (default) colours. Sent last, on the cursor's row, when the rest
//    of that row is blank on black: the cursor then stands on a cell in the
//    terminal's own colours, where it shows under any theme. A terminal that
//    draws its cursor in the colours of the cell beneath (rxvt-unicode) loses
//    it on a blank of the screen's under a light theme.
//
// ESC [ <row> ; <column> H
//    Cursor position, 1-based, in decimal: "ESC [ 3 ; 1 H" puts the cursor at
//    the start of row 3.
//
// ESC [ 0 ; <fg> ; <bg> m  and  ESC [ 0 ; <fg> ; <bg> ; 5 m
//    Select graphic rendition: reset, then foreground <fg> (30 to 37, or 90 to
//    97 for the bright colours), background <bg> (40 to 47), and with "; 5"
//    blink. Sent before a cell whose attribute differs from the cell before.
//    The terminal's theme decides what these colours look like.
//
// ESC [ 0 ; 3 8 ; 2 ; <r> ; <g> ; <b> ; 4 8 ; 2 ; <r> ; <g> ; <b> m
//    The same, with foreground and background as 24-bit colours (each part 0
//    to 255, in decimal) from the PC's own palette (console/palette.h), and
//    "; 5" before the "m" for blink. Sent in place of the colour codes on a
//    terminal that takes 24-bit colour.
//
// ESC [ 0 m  and  ESC [ 0 ; 5 m
//    Reset, and blink or not, without any colour: sent in place of the
//    colour codes where the user asked for no colour, before a cell whose
//    blink differs from the cell before.
//
// The glyphs of the cells go out as UTF-8 (console/code_page_437.h); none of
// them is a control code.
#pragma once

#include <string_view>

#include "console/memory_display.h"
#include "console/terminal.h"

namespace console {

// Puts the terminal's attributes, cursor and autowrap back whatever state a
// cut-off picture left them in: cancel a half-sent escape sequence, default
// colours, cursor shown, autowrap on.
inline constexpr std::string_view kTerminalRestore = "\x18\x1b[0m\x1b[?25h\x1b[?7h";

// The whole picture of `cells` for a terminal of `size`, as one byte string,
// made in room of its own that the next call reuses. A terminal smaller than
// the screen shows the top-left part that fits, with nothing wrapped or
// scrolled; a larger one shows the screen in its top-left corner and the rest
// blank.
std::string_view ComposeTerminalPicture(const MemoryDisplay& cells, TerminalSize size,
                                        TerminalColours colours = TerminalColours::Theme);

// The display a terminal of `size` stands for: in the text mode that its size
// gets (ChooseTextMode), shown as far as it fits, with the cursor visible at
// row 1, column 1.
DisplayStatus TextModeFor(TerminalSize size);

// How many rows and columns of the screen a terminal of `size` shows from its
// top-left corner, and where the cursor shows on it: the line-full state
// (column Width + 1) shows the cursor on the last column, as the PC does, and
// a cursor beyond a smaller terminal shows on its edge. The rest of the
// cursor's row, from the cursor on, is erased into the terminal's own colours
// when nothing shows there: every cell of it shown is a space on black, and
// the cursor is not in the line-full state, whose cell holds the row's last
// character.
struct ShownPart {
  int Rows;
  int Columns;
  int CursorRow;
  int CursorColumn;
  bool CursorRowErased;
};
ShownPart PartShownOn(TerminalSize size, const MemoryDisplay& cells);

// The emulated screen on a real terminal: keeps its cells in memory, as a
// display in the text mode that the terminal's size calls for, and presents
// them in one write, in `colours`. `terminal` is as console/terminal.h names
// it.
class TerminalDisplay final : public MemoryDisplay {
 public:
  TerminalDisplay(TerminalHandle terminal, TerminalSize size, TerminalColours colours)
      : MemoryDisplay(TextModeFor(size)), terminal_(terminal), size_(size), colours_(colours) {}

  // Writes the picture to the terminal, at most once. A run that never
  // changed the display writes nothing and leaves the terminal as it was.
  // Throws frame::WriteFailure.
  void Present() override;

 private:
  TerminalHandle terminal_;
  TerminalSize size_;
  TerminalColours colours_;
  bool presented_ = false;
};

}  // namespace console

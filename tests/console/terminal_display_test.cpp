// The terminal picture is checked the way a user would see it: its bytes are
// fed to libvterm, a terminal emulator, and the emulator's cells, colours and
// cursor are compared with the screen that was drawn.
#include "console/terminal_display.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <vterm.h>

#include "console/palette.h"

namespace console {
namespace {

constexpr int kDefaultColour = -1;  // the terminal's own colour, from erasing or a reset

// What one terminal cell shows. Colours are PC colour numbers 0 to 15.
struct Shown {
  char32_t Character;  // 0 for a cell that was erased and never written
  int Foreground;
  int Background;
  bool Blink;

  friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << "{U+" << std::hex << static_cast<std::uint32_t>(shown.Character) << std::dec
             << ", fg " << shown.Foreground << ", bg " << shown.Background
             << (shown.Blink ? ", blink}" : "}");
}

// The terminal's eight base colours in its own order, as PC colour numbers.
constexpr std::array<int, 8> kPcColourOfTerminalIndex = {
    0,  // black
    4,  // red
    2,  // green
    6,  // yellow: the PC's brown
    1,  // blue
    5,  // magenta
    3,  // cyan
    7,  // white: the PC's light grey
};

int PcColour(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kDefaultColour;
  if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx >= 16) return -2;  // not a PC colour
  const int index = colour.indexed.idx;
  return (index & 8) + kPcColourOfTerminalIndex[index & 7];
}

void AppendUtf8(std::string& text, char32_t character) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// A terminal emulator of a given size; rows and columns are 1-based.
class Terminal {
 public:
  explicit Terminal(TerminalSize size) : size_(size), vt_(vterm_new(size.Rows, size.Columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // What an earlier program left: every cell written in blinking brown on
  // red, that pen still set, and the cursor hidden.
  void FillWithLeftovers() {
    Feed("\x1b[?25l\x1b[5;33;41m");
    Feed(std::string(static_cast<std::size_t>(size_.Columns * size_.Rows), 'X'));
  }

  Shown At(int row, int column) const {
    const VTermScreenCell cell = CellAt(row, column);
    return Shown{cell.chars[0], PcColour(cell.fg), PcColour(cell.bg), cell.attrs.blink != 0};
  }

  // A cell's foreground and background where they are 24-bit colours; an
  // indexed or default colour reads as a colour no PC has, {1, 2, 3}.
  std::array<RgbColour, 2> RgbAt(int row, int column) const {
    const VTermScreenCell cell = CellAt(row, column);
    const auto rgb = [](const VTermColor& colour) {
      return VTERM_COLOR_IS_RGB(&colour)
                 ? RgbColour{colour.rgb.red, colour.rgb.green, colour.rgb.blue}
                 : RgbColour{1, 2, 3};
    };
    return {rgb(cell.fg), rgb(cell.bg)};
  }

  // The characters of a row in UTF-8; an erased cell counts as NUL.
  std::string RowText(int row) const {
    std::string text;
    for (int column = 1; column <= size_.Columns; ++column)
      AppendUtf8(text, At(row, column).Character);
    return text;
  }

  VTermPos Cursor() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return VTermPos{position.row + 1, position.col + 1};
  }
  bool CursorVisible() const { return cursorVisible_; }
  // Rows that went off the top into the scrollback.
  int ScrolledOff() const { return scrolledOff_; }
  int Bells() const { return bells_; }

  // The pen that the next character written would take.
  Shown Pen() const {
    VTermState* state = vterm_obtain_state(vt_);
    VTermValue foreground, background, blink;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &foreground);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &background);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
    return Shown{0, PcColour(foreground.color), PcColour(background.color), blink.boolean != 0};
  }

 private:
  VTermScreenCell CellAt(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }

  static int PushLine(int, const VTermScreenCell*, void* user) {
    ++static_cast<Terminal*>(user)->scrolledOff_;
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Terminal*>(user)->cursorVisible_ = value->boolean != 0;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<Terminal*>(user)->bells_;
    return 1;
  }
  static constexpr VTermScreenCallbacks kCallbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = SetTermProp,
      .bell = Bell,
      .resize = nullptr,
      .sb_pushline = PushLine,
      .sb_popline = nullptr,
  };

  TerminalSize size_;
  VTerm* vt_;
  VTermScreen* screen_;
  bool cursorVisible_ = false;
  int bells_ = 0;
  int scrolledOff_ = 0;
};

// Shows `display` on a terminal of `size` that an earlier program left dirty.
void ShowOn(Terminal& terminal, const MemoryDisplay& display, TerminalSize size,
            TerminalColours colours = TerminalColours::Theme) {
  terminal.FillWithLeftovers();
  terminal.Feed(ComposeTerminalPicture(display, size, colours));
}

// A terminal cell from which on its row the picture erased what the screen
// had; row 0 for none.
struct ErasedFrom {
  int Row = 0;
  int Column = 0;
};

// Every terminal cell that the screen covers shows that screen cell's
// character and attribute, but for those erased at the end; every other cell
// is erased in default colours. The screen holds printable ASCII only, which
// shows as itself.
::testing::AssertionResult ShowsScreen(const Terminal& terminal, const MemoryDisplay& display,
                                       TerminalSize size, ErasedFrom erased = {}) {
  int mismatches = 0;
  auto result = ::testing::AssertionSuccess();
  for (int row = 1; row <= size.Rows; ++row) {
    for (int column = 1; column <= size.Columns; ++column) {
      Shown expected{0, kDefaultColour, kDefaultColour, false};
      if (row == erased.Row && column >= erased.Column) {
        // erased: as outside the screen
      } else if (row <= display.Rows() && column <= display.Columns()) {
        const Cell cell = display.At(row, column);
        if (cell.Code < 0x20 || cell.Code > 0x7E)
          return ::testing::AssertionFailure() << "the screen is not printable ASCII";
        expected = Shown{cell.Code, cell.Attribute & 0x0F, (cell.Attribute >> 4) & 0x07,
                         (cell.Attribute & 0x80) != 0};
      }
      const Shown shown = terminal.At(row, column);
      if (shown == expected) continue;
      if (mismatches++ == 0) result = ::testing::AssertionFailure();
      if (mismatches <= 5)
        result << "\n  at " << row << "," << column << ": shows " << shown << ", expected "
               << expected;
    }
  }
  if (mismatches > 5) result << "\n  and " << mismatches - 5 << " more cells";
  return result;
}

// A row of the screen as text, padded with spaces to `columns`.
std::string Padded(std::string_view text, std::size_t columns) {
  std::string row(text);
  row.resize(columns, ' ');
  return row;
}

constexpr TerminalSize kStandard{80, 25};

// The report's screen: cleared in light grey, then green lines on rows 1
// and 3, the cursor on the row below.
MemoryDisplay HeadingScreen() {
  MemoryDisplay display;
  display.HideCursor();
  display.BlankRows(1, 25, 7);
  display.StoreCharacters(1, 1, "Julian day demonstration, today is 05-17-2024", 2);
  display.StoreCharacters(3, 1, " 45427  is  05-17-2024", 2);
  display.PlaceCursor(4, 1);
  return display;
}

// Rows that say which row they are, the full 80 columns wide, so that any
// wrapped or scrolled row shows up as text in the wrong place.
MemoryDisplay NumberedRowsScreen() {
  MemoryDisplay display;
  for (int row = 1; row <= 25; ++row) {
    std::string text = "row " + std::to_string(row) + " ";
    while (text.size() < 80) text += static_cast<char>('a' + text.size() % 26);
    display.StoreCharacters(row, 1, text, static_cast<std::uint8_t>(row % 8 + 16 * (row % 3)));
  }
  return display;
}

TEST(TerminalPicture, ShowsEveryCellsCharacterAndAttribute) {
  const MemoryDisplay display = HeadingScreen();
  Terminal terminal(kStandard);
  ShowOn(terminal, display, kStandard);

  // The cursor's row, blank on black, is erased into the terminal's colours.
  EXPECT_TRUE(ShowsScreen(terminal, display, kStandard, {4, 1}));
  EXPECT_EQ(terminal.RowText(1), Padded("Julian day demonstration, today is 05-17-2024", 80));
  EXPECT_EQ(terminal.At(1, 1), (Shown{'J', 2, 0, false}));
  EXPECT_EQ(terminal.At(2, 1), (Shown{' ', 7, 0, false}));  // a blank is sent, not erased
  EXPECT_EQ(terminal.At(25, 80), (Shown{' ', 7, 0, false}));
}

TEST(TerminalPicture, AttributeByteBecomesColoursAndBlink) {
  struct Case {
    std::uint8_t Attribute;
    Shown Expected;
  };
  const Case cases[] = {
      {7, {'A', 7, 0, false}},      // light grey on black, the start attribute
      {2, {'A', 2, 0, false}},      // the report's green
      {130, {'A', 2, 0, true}},     // bit 7: blinking green
      {30, {'A', 14, 1, false}},    // yellow on blue: a bright foreground
      {0x4F, {'A', 15, 4, false}},  // bright white on red
      {0x61, {'A', 1, 6, false}},   // blue on brown: the two orders differ here
      {0xF8, {'A', 8, 7, true}},    // grey on light grey, blinking
  };
  for (const Case& c : cases) {
    MemoryDisplay display;
    display.StoreCharacters(1, 1, "A", c.Attribute);
    Terminal terminal(kStandard);
    ShowOn(terminal, display, kStandard);
    EXPECT_EQ(terminal.At(1, 1), c.Expected) << "attribute " << int{c.Attribute};
  }

  // Every attribute byte, one per cell, eight rows of 32.
  MemoryDisplay display;
  for (int attribute = 0; attribute < 256; ++attribute)
    display.StoreCharacters(attribute / 32 + 1, attribute % 32 + 1, "#",
                            static_cast<std::uint8_t>(attribute));
  Terminal terminal(kStandard);
  ShowOn(terminal, display, kStandard);
  EXPECT_TRUE(ShowsScreen(terminal, display, kStandard));
}

TEST(TerminalPicture, EveryCodeShowsItsCodePage437Glyph) {
  // Codes 0 to 255, 32 to a row. Control codes show as glyphs and move
  // nothing; 0 is a space and 255 a no-break space.
  MemoryDisplay display;
  for (int code = 0; code < 256; ++code) {
    const char character = static_cast<char>(code);
    display.StoreCharacters(code / 32 + 1, code % 32 + 1, std::string_view(&character, 1), 7);
  }
  const std::string_view expected[8] = {
      " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./0123456789:;<=>?",
      "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_", "`abcdefghijklmnopqrstuvwxyz{|}~⌂",
      "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
  };
  Terminal terminal(kStandard);
  ShowOn(terminal, display, kStandard);
  for (int row = 1; row <= 8; ++row) {
    std::string text(expected[row - 1]);
    text.append(48, ' ');
    EXPECT_EQ(terminal.RowText(row), text) << "codes from " << (row - 1) * 32;
  }
  EXPECT_EQ(terminal.RowText(9), std::string(80, ' '));
  EXPECT_EQ(terminal.At(1, 2).Character, U'\u263A');
  EXPECT_EQ(terminal.At(7, 28).Character, U'\u2588');  // 219, the full block
  EXPECT_EQ(terminal.At(5, 1).Character, U'\u00C7');   // 0x80
  EXPECT_EQ(terminal.Bells(), 0);                      // code 7 is a bullet, not a bell
}

// A 40-column screen whose first row is written to its right edge, and its
// bottom-right cell in another attribute.
MemoryDisplay FortyColumnScreen() {
  MemoryDisplay display;
  display.SwitchToTextMode(40, 25);
  display.StoreCharacters(1, 1, "forty columns fill this row to the edge.", 2);
  display.StoreCharacters(25, 40, "$", 0x1E);
  return display;
}

TEST(TerminalPicture, ScreenStandsTopLeftCutToTheTerminalAndTheRestIsBlank) {
  struct Case {
    const char* What;
    MemoryDisplay (*Screen)();
    TerminalSize Size;
  };
  const Case cases[] = {
      // Columns 41 to 80 are erased: what an earlier program left there goes.
      {"a narrow screen fills the left columns only", FortyColumnScreen, kStandard},
      // 80-column rows on 60 columns, 25 rows on 20: nothing wraps or scrolls.
      {"a smaller terminal shows the part that fits", NumberedRowsScreen, {60, 20}},
      {"a larger terminal shows the rest blank", NumberedRowsScreen, {132, 43}},
  };
  for (const Case& c : cases) {
    const MemoryDisplay display = c.Screen();
    Terminal terminal(c.Size);
    ShowOn(terminal, display, c.Size);
    EXPECT_TRUE(ShowsScreen(terminal, display, c.Size)) << c.What;
  }
}

TEST(TerminalPicture, CursorShowsAtTheScreenCursorWithinScreenAndTerminal) {
  struct Case {
    const char* What;
    int Columns;  // of the screen
    int Row, Column;
    TerminalSize Size;
    int ShownRow, ShownColumn;
  };
  const Case cases[] = {
      {"inside", 80, 4, 1, kStandard, 4, 1},
      {"bottom right", 80, 25, 80, kStandard, 25, 80},
      {"line full", 80, 3, 81, kStandard, 3, 80},
      {"line full, 40 columns", 40, 2, 41, kStandard, 2, 40},
      {"beyond a small terminal", 80, 25, 70, {60, 20}, 20, 60},
      {"line full, large terminal", 80, 24, 81, {132, 43}, 24, 80},
  };
  for (const Case& c : cases) {
    MemoryDisplay display;
    display.SwitchToTextMode(c.Columns, 25);
    display.HideCursor();  // hidden while the run writes; shown at every end
    display.PlaceCursor(c.Row, c.Column);
    Terminal terminal(c.Size);
    ShowOn(terminal, display, c.Size);
    EXPECT_EQ(terminal.Cursor().row, c.ShownRow) << c.What;
    EXPECT_EQ(terminal.Cursor().col, c.ShownColumn) << c.What;
    EXPECT_TRUE(terminal.CursorVisible()) << c.What;
    EXPECT_EQ(terminal.Pen(), (Shown{0, kDefaultColour, kDefaultColour, false})) << c.What;
  }
}

TEST(TerminalPicture, BellRingsOnceHoweverOftenTheScreenRangIt) {
  for (const int rings : {0, 1, 3}) {
    MemoryDisplay display;
    for (int ring = 0; ring < rings; ++ring) display.SoundBell();
    Terminal terminal(kStandard);
    terminal.Feed(ComposeTerminalPicture(display, kStandard));
    EXPECT_EQ(terminal.Bells(), rings > 0 ? 1 : 0) << rings << " rings";
  }
}

int CountRenditions(std::string_view picture) {
  int count = 0;
  for (std::size_t at = picture.find("\x1b[0;"); at != std::string_view::npos;
       at = picture.find("\x1b[0;", at + 1))
    ++count;
  return count;
}

TEST(TerminalPicture, RenditionIsSentOnlyWhereTheAttributeChanges) {
  struct Case {
    const char* What;
    void (*Draw)(MemoryDisplay&);
    TerminalSize Size;
    int Renditions;
  };
  const Case cases[] = {
      {"one attribute throughout", [](MemoryDisplay&) {}, kStandard, 1},
      {"a run of green inside a row", [](MemoryDisplay& d) { d.StoreCharacters(3, 5, "abc", 2); },
       kStandard, 3},
      {"a run of green across a row end",  // the next row's start continues the run
       [](MemoryDisplay& d) {
         d.StoreCharacters(1, 80, "a", 2);
         d.StoreCharacters(2, 1, "b", 2);
       },
       kStandard, 3},
      {"a change beyond the terminal's edge",  // cells not sent need no rendition
       [](MemoryDisplay& d) { d.StoreCharacters(1, 70, "a", 2); }, TerminalSize{60, 20}, 1},
  };
  for (const Case& c : cases) {
    MemoryDisplay display;
    c.Draw(display);
    EXPECT_EQ(CountRenditions(ComposeTerminalPicture(display, c.Size)), c.Renditions) << c.What;
  }
}

TEST(TerminalPicture, BytesAreExactlyTheseSequences) {
  // A 3 x 2 terminal shows just the screen's top-left corner; the cursor,
  // beyond it, shows on its last cell, a blank that is then erased.
  MemoryDisplay display;
  display.StoreCharacters(1, 1, "ab\x01", 2);
  display.StoreCharacters(2, 2, "Z", 0x9E);
  display.PlaceCursor(5, 10);
  EXPECT_EQ(ComposeTerminalPicture(display, {3, 2}),
            "\x1b[?25l\x1b[?7l"
            "\x1b[0m\x1b[H\x1b[2J"
            "\x1b[1;1H\x1b[0;32;40mab\u263A"
            "\x1b[2;1H\x1b[0;37;40m \x1b[0;93;44;5mZ\x1b[0;37;40m "
            "\x1b[0m\x1b[2;3H\x1b[K\x1b[?7h\x1b[?25h");

  display.SoundBell();
  display.SoundBell();
  EXPECT_TRUE(
      ComposeTerminalPicture(display, {3, 2}).starts_with("\x1b[?25l\x1b[?7l\x07\x1b[0m\x1b[H"));
}

TEST(TerminalPicture, RenditionsInEachColourForm) {
  // Light grey, then blinking yellow on blue, then light grey again.
  MemoryDisplay display;
  display.StoreCharacters(1, 2, "Z", 0x9E);
  struct Case {
    TerminalColours Colours;
    std::string_view Row;
  };
  const Case cases[] = {
      {TerminalColours::Theme, "\x1b[0;37;40m \x1b[0;93;44;5mZ\x1b[0;37;40m "},
      {TerminalColours::Pc,
       "\x1b[0;38;2;170;170;170;48;2;0;0;0m "
       "\x1b[0;38;2;255;255;85;48;2;0;0;170;5mZ"
       "\x1b[0;38;2;170;170;170;48;2;0;0;0m "},
      // After the reset that comes before the cells, only the blink changes.
      {TerminalColours::None, " \x1b[0;5mZ\x1b[0m "},
  };
  for (const Case& c : cases) {
    const std::string expected = "\x1b[1;1H" + std::string(c.Row) + "\x1b[0m\x1b[1;1H";
    EXPECT_NE(ComposeTerminalPicture(display, {3, 1}, c.Colours).find(expected),
              std::string_view::npos)
        << "colours " << static_cast<int>(c.Colours);
  }
}

// The screen of every attribute byte, one per cell, eight rows of 32.
MemoryDisplay EveryAttributeScreen() {
  MemoryDisplay display;
  for (int attribute = 0; attribute < 256; ++attribute)
    display.StoreCharacters(attribute / 32 + 1, attribute % 32 + 1, "#",
                            static_cast<std::uint8_t>(attribute));
  return display;
}

TEST(TerminalPicture, PcColoursAre24BitFromThePcPalette) {
  const MemoryDisplay display = EveryAttributeScreen();
  Terminal terminal(kStandard);
  ShowOn(terminal, display, kStandard, TerminalColours::Pc);
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int row = attribute / 32 + 1;
    const int column = attribute % 32 + 1;
    const std::array<RgbColour, 2> expected = {kPcPalette[attribute & 0x0F],
                                               kPcPalette[(attribute >> 4) & 0x07]};
    EXPECT_EQ(terminal.RgbAt(row, column), expected) << "attribute " << attribute;
    EXPECT_EQ(terminal.At(row, column).Character, U'#') << "attribute " << attribute;
    EXPECT_EQ(terminal.At(row, column).Blink, attribute >= 0x80) << "attribute " << attribute;
  }
  EXPECT_EQ(terminal.Pen(), (Shown{0, kDefaultColour, kDefaultColour, false}));
}

// Every "ESC [ ... m" of `picture`, by its parameters.
std::vector<std::string> Renditions(std::string_view picture) {
  std::vector<std::string> found;
  for (std::size_t at = picture.find("\x1b["); at != std::string_view::npos;
       at = picture.find("\x1b[", at + 1)) {
    const std::size_t end = picture.find_first_not_of("0123456789;", at + 2);
    if (end != std::string_view::npos && picture[end] == 'm')
      found.emplace_back(picture.substr(at + 2, end - at - 2));
  }
  return found;
}

TEST(TerminalPicture, NoColourKeepsGlyphsPlacesAndBlinkAlone) {
  const MemoryDisplay display = EveryAttributeScreen();
  const std::string_view picture =
      ComposeTerminalPicture(display, kStandard, TerminalColours::None);
  // The resets around the cells, and a rendition wherever the blink changes:
  // columns 1 to 32 of rows 5 to 8 blink.
  EXPECT_EQ(Renditions(picture),
            (std::vector<std::string>{"0", "0;5", "0", "0;5", "0", "0;5", "0", "0;5", "0", "0"}));

  Terminal terminal(kStandard);
  terminal.FillWithLeftovers();
  terminal.Feed(picture);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool blinks = row >= 5 && row <= 8 && column <= 32;
      const char32_t character = row <= 8 && column <= 32 ? U'#' : U' ';
      ASSERT_EQ(terminal.At(row, column),
                (Shown{character, kDefaultColour, kDefaultColour, blinks}))
          << "at " << row << "," << column;
    }
  }
}

TEST(TerminalPicture, FinalCursorStandsInDefaultColoursWhereNothingShowsAfterIt) {
  struct Case {
    const char* What;
    void (*Draw)(MemoryDisplay&);
    int Row, Column;  // the screen's cursor
    TerminalSize Size;
    bool Erased;  // from the cursor to the end of its row
  };
  const Case cases[] = {
      {"below the report: a blank row", [](MemoryDisplay&) {}, 12, 1, kStandard, true},
      {"after text, the rest blank", [](MemoryDisplay& d) { d.StoreCharacters(3, 1, "abc", 2); }, 3,
       4, kStandard, true},
      // Blanks in any foreground on black show nothing.
      {"blanks in green and grey", [](MemoryDisplay& d) { d.StoreCharacters(3, 9, "   ", 2); }, 3,
       4, kStandard, true},
      {"text later on the row", [](MemoryDisplay& d) { d.StoreCharacters(3, 40, "z", 2); }, 3, 4,
       kStandard, false},
      {"text on the row's last column", [](MemoryDisplay& d) { d.StoreCharacters(3, 80, "z", 2); },
       3, 4, kStandard, false},
      // A blank on blue shows as blue.
      {"a coloured blank later on the row",
       [](MemoryDisplay& d) { d.StoreCharacters(3, 40, " ", 0x17); }, 3, 4, kStandard, false},
      {"a coloured blank on the row's last column",
       [](MemoryDisplay& d) { d.StoreCharacters(3, 80, " ", 0x17); }, 3, 4, kStandard, false},
      {"line full: the cursor's cell holds the row's last character",
       [](MemoryDisplay& d) { d.StoreCharacters(3, 80, " ", 7); }, 3, 81, kStandard, false},
      {"a small terminal whose last row holds text",
       [](MemoryDisplay& d) { d.StoreCharacters(20, 1, "last", 2); },
       25,
       1,
       {60, 20},
       false},
      {"a small terminal whose last row is blank", [](MemoryDisplay&) {}, 25, 1, {60, 20}, true},
      // Text beyond a small terminal's edge is not shown, so not in the way.
      {"text beyond a small terminal's edge",
       [](MemoryDisplay& d) { d.StoreCharacters(5, 70, "hidden", 2); },
       5,
       1,
       {60, 20},
       true},
      {"a large terminal", [](MemoryDisplay&) {}, 12, 1, {132, 43}, true},
  };
  for (const Case& c : cases) {
    MemoryDisplay display;
    display.BlankRows(1, 25, 7);
    c.Draw(display);
    display.PlaceCursor(c.Row, c.Column);
    Terminal terminal(c.Size);
    ShowOn(terminal, display, c.Size);
    const VTermPos cursor = terminal.Cursor();
    const ErasedFrom erased = c.Erased ? ErasedFrom{cursor.row, cursor.col} : ErasedFrom{};
    EXPECT_TRUE(ShowsScreen(terminal, display, c.Size, erased)) << c.What;
    const Shown underCursor = terminal.At(cursor.row, cursor.col);
    EXPECT_EQ(underCursor.Foreground == kDefaultColour, c.Erased) << c.What;
  }
}

TEST(TerminalPicture, TerminalThatShrankCutsRowsOffAndScrollsNothing) {
  // Drawn for 80 x 25, shown on a terminal that shrank to 60 x 20 meanwhile:
  // each row stops at column 60, where the characters beyond it overwrite one
  // another, rows 21 to 25 all land on row 20, and the top of the screen
  // stays.
  const MemoryDisplay display = NumberedRowsScreen();
  const auto cut = [](const std::string& row) { return row.substr(0, 59) + row.back(); };
  Terminal terminal({60, 20});
  terminal.Feed(ComposeTerminalPicture(display, kStandard));
  EXPECT_EQ(terminal.ScrolledOff(), 0);
  for (int row = 1; row <= 19; ++row)
    EXPECT_EQ(terminal.RowText(row), cut(display.RowText(row))) << "row " << row;
  EXPECT_EQ(terminal.RowText(20), cut(display.RowText(25)));

  // Autowrap is on again after the picture: a character after the last
  // column goes to the next row.
  terminal.Feed("\x1b[1;60Hxy");
  EXPECT_EQ(terminal.At(2, 1).Character, U'y');
}

TEST(TerminalRestore, LeavesDefaultsCursorShownAndAutowrapWhereverThePictureWasCut) {
  MemoryDisplay display;
  display.StoreCharacters(1, 1, "a\xDB", 0x9E);  // a three-byte glyph, blink, bright colour
  const std::string picture(ComposeTerminalPicture(display, {2, 1}));
  for (std::size_t cut = 0; cut <= picture.size(); ++cut) {
    Terminal terminal({2, 2});
    terminal.Feed(std::string_view(picture).substr(0, cut));
    terminal.Feed(kTerminalRestore);
    EXPECT_TRUE(terminal.CursorVisible()) << "cut after " << cut << " bytes";
    EXPECT_EQ(terminal.Pen(), (Shown{0, kDefaultColour, kDefaultColour, false}))
        << "cut after " << cut << " bytes";
    // Three characters on a blank row of two wrap onto the next one.
    terminal.Feed("\x1b[2J\x1b[1;1Hxyz");
    EXPECT_NE(terminal.At(2, 1).Character, 0U) << "autowrap, cut after " << cut << " bytes";
  }
}

// Everything that can be read from `fd` until the writing end is closed.
std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

class TerminalDisplayPresent : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(pipe_), 0); }
  void TearDown() override {
    ::close(pipe_[0]);
    if (pipe_[1] >= 0) ::close(pipe_[1]);
  }
  TerminalHandle WriteEnd() const { return TerminalHandle{pipe_[1]}; }
  std::string Written() {
    ::close(pipe_[1]);
    pipe_[1] = -1;
    return ReadAll(pipe_[0]);
  }

 private:
  int pipe_[2] = {-1, -1};
};

TEST_F(TerminalDisplayPresent, WritesNothingWhenNothingChanged) {
  TerminalDisplay display(WriteEnd(), kStandard, TerminalColours::Theme);
  display.Present();
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalDisplayPresent, WritesThePictureOnce) {
  const TerminalSize size{100, 30};
  TerminalDisplay display(WriteEnd(), size, TerminalColours::Pc);
  EXPECT_EQ(display.Columns(), 80);
  EXPECT_EQ(display.Rows(), 25);
  display.BlankRows(1, 25, 7);
  display.StoreCharacters(1, 1, "hello", 2);
  display.PlaceCursor(1, 6);
  display.Present();
  display.Present();
  EXPECT_EQ(Written(), ComposeTerminalPicture(display, size, TerminalColours::Pc));
}

TEST(QueryTerminalSize, ReadsTheWindowSizeOrFallsBackTo80By25) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const TerminalSize ofPipe = QueryTerminalSize(TerminalHandle{pipeEnds[1]});
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  EXPECT_EQ(ofPipe.Columns, 80);
  EXPECT_EQ(ofPipe.Rows, 25);

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    GTEST_SKIP() << "no pseudo-terminal to measure";
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  struct Case {
    unsigned short Columns, Rows;
    int ExpectedColumns, ExpectedRows;
  };
  const Case cases[] = {
      {132, 43, 132, 43},
      {0, 0, 80, 25},  // a terminal that does not know its size
      {100, 0, 80, 25},
  };
  for (const Case& c : cases) {
    winsize window = {};
    window.ws_col = c.Columns;
    window.ws_row = c.Rows;
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &window), 0);
    const TerminalSize size = QueryTerminalSize(TerminalHandle{terminal});
    EXPECT_EQ(size.Columns, c.ExpectedColumns) << c.Columns << " x " << c.Rows;
    EXPECT_EQ(size.Rows, c.ExpectedRows) << c.Columns << " x " << c.Rows;
  }
  ::close(terminal);
  ::close(master);
}

TEST(TextModeFor, The80By25ScreenUnlessTheTerminalShowsAnotherModesExactSize) {
  struct Case {
    TerminalSize terminal;
    int columns, rows;
  };
  // One row per terminal: its size, then the screen it gets.
  const Case cases[] = {
      {{80, 25}, 80, 25},   // the PC's own size
      {{40, 25}, 40, 25},   // the 40-column mode
      {{80, 43}, 80, 43},   // the 43- and 50-row modes
      {{80, 50}, 80, 50},   //
      {{40, 50}, 40, 50},   //
      {{132, 43}, 80, 43},  // 43 rows on a wide terminal: the 43-row mode
      {{79, 25}, 80, 25},   // one column short of 80: 80 x 25, clipped, not 40 wide
      {{60, 20}, 80, 25},   //
      {{41, 24}, 80, 25},   //
      {{39, 25}, 80, 25},   //
      {{80, 49}, 80, 25},   // a row short of 50, a row more: no mode of that height
      {{80, 51}, 80, 25},   //
      {{200, 60}, 80, 25},  // larger than every mode: 80 x 25, the rest cleared
      {{30, 10}, 80, 25},   //
  };
  for (const Case& c : cases) {
    const DisplayStatus status = TextModeFor(c.terminal);
    EXPECT_EQ(status.Columns, c.columns) << c.terminal.Columns << "x" << c.terminal.Rows;
    EXPECT_EQ(status.Rows, c.rows) << c.terminal.Columns << "x" << c.terminal.Rows;
    EXPECT_TRUE(status.InTextMode);
  }
}

}  // namespace
}  // namespace console

// The screen model on any display it may find at start and any sequence of
// operations, decoded from the input bytes (a byte past the input reads 0):
//
//   columns   byte % 3: 80, 40, or the next byte (signed) as some other count
//   rows      byte % 5: 25, 43, 50, 0 (cannot tell), or the next byte (signed)
//   cursor    row and column, 16 bits each, little-endian
//   flags     bit 0 cursor hidden, 1 graphics mode, 2 separate border register,
//             3 standard output is not the console
//
// then operations, one byte each (% 16) with their arguments:
//
//   0 WriteCharacter(byte)
//   1 PrintItem: a length byte, that many bytes, a separator byte (% 3)
//   2 TabTo(16 bits)           3 NewLine()
//   4 FitOnLine(16 bits, signed)
//   5 SetColour: a byte whose bits 0-2 tell which of foreground, background
//     and border follow, then those as signed bytes
//   6 ClearScreen()            7 ClearScreen(signed byte)
//   8 to 15: as 0 to 5, 0 and 1; a clear, the costliest step, comes least often
//
// After every operation: the cursor stands within the rows and at most one
// column past the last; no cell outside the screen's grid has changed; the
// bottom row has changed only by a clear or the pending mode switch; the only
// fatal error is "Illegal function call", from the operations and arguments
// that raise it, changing nothing; and on standard output exactly the item
// bytes have gone out, with CR LF for each line end.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/byte_output_testing.h"
#include "console/memory_display.h"
#include "console/text_screen.h"
#include "frame/fatal_error.h"

namespace {

using console::Cell;
using console::MemoryDisplay;
using console::Screen;
using console::Separator;

constexpr int kMaxOperations = 256;
constexpr int kColumns = MemoryDisplay::kMaxColumns;
constexpr int kRows = MemoryDisplay::kMaxRows;
constexpr int kZoneWidth = 14;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ == size_; }
  std::uint8_t Next() { return Empty() ? 0 : data_[at_++]; }
  int NextSigned() { return static_cast<std::int8_t>(Next()); }
  std::int16_t NextInt16() {
    const int low = Next();
    return static_cast<std::int16_t>(low | Next() << 8);
  }
  std::string_view Take(std::size_t count) {
    count = std::min(count, size_ - at_);
    const std::string_view taken(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return taken;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

enum class Operation {
  WriteCharacter,
  PrintItem,
  TabTo,
  NewLine,
  FitOnLine,
  SetColour,
  Clear,
  ClearWithMode,
};

// Codes 8 to 15 repeat all but the clears.
constexpr Operation kOperationByCode[16] = {
    Operation::WriteCharacter, Operation::PrintItem,     Operation::TabTo,
    Operation::NewLine,        Operation::FitOnLine,     Operation::SetColour,
    Operation::Clear,          Operation::ClearWithMode, Operation::WriteCharacter,
    Operation::PrintItem,      Operation::TabTo,         Operation::NewLine,
    Operation::FitOnLine,      Operation::SetColour,     Operation::WriteCharacter,
    Operation::PrintItem,
};

const char* NameOf(Operation operation) {
  constexpr const char* kNames[] = {"WriteCharacter", "PrintItem",        "TabTo",
                                    "NewLine",        "FitOnLine",        "SetColour",
                                    "ClearScreen",    "ClearScreen(mode)"};
  return kNames[static_cast<int>(operation)];
}

// One operation and its arguments.
struct Step {
  Operation operation = Operation::NewLine;
  int mode = 0;
  std::optional<int> foreground, background, border;
  std::string_view item;
  Separator separator = Separator::Semicolon;
  int number = 0;  // TabTo's column, WriteCharacter's code, FitOnLine's length
};

Step NextStep(Bytes& bytes) {
  Step step;
  step.operation = kOperationByCode[bytes.Next() % 16];
  switch (step.operation) {
    case Operation::ClearWithMode:
      step.mode = bytes.NextSigned();
      break;
    case Operation::SetColour: {
      const std::uint8_t given = bytes.Next();
      if (given & 1) step.foreground = bytes.NextSigned();
      if (given & 2) step.background = bytes.NextSigned();
      if (given & 4) step.border = bytes.NextSigned();
      break;
    }
    case Operation::PrintItem:
      step.item = bytes.Take(bytes.Next());
      step.separator = static_cast<Separator>(bytes.Next() % 3);
      break;
    case Operation::TabTo:
    case Operation::FitOnLine:
      step.number = bytes.NextInt16();
      break;
    case Operation::WriteCharacter:
      step.number = bytes.Next();
      break;
    default:
      break;
  }
  return step;
}

void Run(const Step& step) {
  switch (step.operation) {
    case Operation::Clear:
      console::ClearScreen();
      break;
    case Operation::ClearWithMode:
      console::ClearScreen(step.mode);
      break;
    case Operation::SetColour:
      console::SetColour(step.foreground, step.background, step.border);
      break;
    case Operation::PrintItem:
      console::PrintItem(step.item, step.separator);
      break;
    case Operation::TabTo:
      console::TabTo(static_cast<std::int16_t>(step.number));
      break;
    case Operation::WriteCharacter:
      console::WriteCharacter(static_cast<std::uint8_t>(step.number));
      break;
    case Operation::NewLine:
      console::NewLine();
      break;
    case Operation::FitOnLine:
      console::FitOnLine(step.number);
      break;
  }
}

// The operations that stop the run, and the arguments they stop it for.
bool RaisesError(const Step& step) {
  const auto outside = [](std::optional<int> value, int highest) {
    return value && (*value < 0 || *value > highest);
  };
  switch (step.operation) {
    case Operation::ClearWithMode:
      return step.mode < 0 || step.mode > 2;
    case Operation::SetColour:
      return outside(step.foreground, 31) || outside(step.background, 15) ||
             outside(step.border, 15);
    default:
      return false;
  }
}

// The operations that blank the bottom row.
bool ClearsBottomRow(const Step& step) {
  if (step.operation == Operation::Clear) return true;
  if (step.operation == Operation::ClearWithMode) return step.mode == 0;
  if (Screen.ToStandardOutput) return false;  // code 12 is then a byte like any other
  if (step.operation == Operation::WriteCharacter) return step.number == 12;
  if (step.operation == Operation::PrintItem) return step.item.find('\f') != step.item.npos;
  return false;
}

// What standard output must receive: each character as one byte, codes 10
// and 13 as CR LF like every line end, and the column it stands in, by which
// FitOnLine, TabTo and the comma decide. A tab moves to the next tab stop
// after every 8 columns, codes 11 and 12 move nothing, and the column stays
// at its top, 255, on a longer line.
class StreamModel {
 public:
  void Start(int width) {
    width_ = width;
    column_ = 1;
    bytes_.clear();
  }

  const std::string& Bytes() const { return bytes_; }
  int Column() const { return column_; }

  void NewLine() {
    bytes_ += "\r\n";
    column_ = 1;
  }

  void Character(std::uint8_t code) {
    if (code == 10 || code == 13) return NewLine();
    bytes_ += static_cast<char>(code);
    if (code == 9) {
      MoveTo((column_ - 1) / 8 * 8 + 9);
    } else if (code != 11 && code != 12) {
      MoveTo(column_ + 1);
    }
  }

  void Fit(int length) {
    if (column_ > 1 && length > std::max(0, width_ - column_ + 1)) NewLine();
  }

  void Print(std::string_view item, Separator separator) {
    Fit(static_cast<int>(item.size()));
    for (const char c : item) Character(static_cast<std::uint8_t>(c));
    if (separator == Separator::EndOfLine) NewLine();
    if (separator != Separator::Comma) return;
    const int spaces = kZoneWidth - (column_ - 1) % kZoneWidth;
    if (column_ > 1 && (column_ - 1) + spaces + kZoneWidth > width_) return NewLine();
    for (int i = 0; i < spaces; ++i) Character(' ');
  }

  void TabTo(int n) {
    const int target = (std::max(n, 1) - 1) % width_ + 1;
    if (target < column_) NewLine();
    for (int spaces = target - column_; spaces > 0; --spaces) Character(' ');
  }

  void Run(const Step& step) {
    switch (step.operation) {
      case Operation::PrintItem:
        return Print(step.item, step.separator);
      case Operation::TabTo:
        return TabTo(step.number);
      case Operation::WriteCharacter:
        return Character(static_cast<std::uint8_t>(step.number));
      case Operation::NewLine:
        return NewLine();
      case Operation::FitOnLine:
        return Fit(step.number);
      default:
        return;  // clearing and colours act on the display only
    }
  }

 private:
  void MoveTo(int column) { column_ = std::min(column, 255); }

  int width_ = 80;
  int column_ = 1;
  std::string bytes_;
};

// Every cell of the display, row by row, as MemoryDisplay holds them.
using Cells = std::array<Cell, kRows * kColumns>;

// Every cell, rows one after the other. A display writes its untouched rows
// out only when they are looked at, so the last row is looked at first.
const Cell* CellsOf(const MemoryDisplay& display) {
  display.At(MemoryDisplay::kMaxRows, 1);
  return &display.At(1, 1);
}

bool SameCells(const Cells& cells, const MemoryDisplay& display) {
  return std::memcmp(cells.data(), CellsOf(display), sizeof(Cells)) == 0;
}

Cells CopyOfCells(const MemoryDisplay& display) {
  Cells cells;
  std::memcpy(cells.data(), CellsOf(display), sizeof(Cells));
  return cells;
}

class Checker {
 public:
  explicit Checker(const MemoryDisplay& display) : display_(display) {}

  void Before(const Step& step, int index) {
    step_ = &step;
    index_ = index;
    before_ = CopyOfCells(display_);
    screen_ = Screen;
    modeSwitches_ = display_.ModeSwitches();
  }

  [[noreturn]] void Finding(const char* what) const {
    std::fprintf(stderr, "finding after operation %d, %s: %s\n", index_,
                 step_ ? NameOf(step_->operation) : "StartScreen", what);
    std::abort();
  }

  bool CellsUnchanged() const { return SameCells(before_, display_); }

  void ExpectCursorOnTheGrid() const {
    const int row = Screen.CursorRow;
    const int column = Screen.CursorColumn;
    if (row < 1 || row > Screen.Height) Finding("cursor row off the screen");
    if (column < 1 || column > Screen.Width + 1) Finding("cursor column off the screen");
  }

  // Cells beyond the grid keep what they held; a mode switch blanks them.
  void ExpectGridOnly() const {
    static const Cells kSwitched{};  // as a mode switch leaves every cell
    const Cells& expected = display_.ModeSwitches() != modeSwitches_ ? kSwitched : before_;
    const Cell* now = CellsOf(display_);
    for (int row = 0; row < kRows; ++row) {
      const int first = row * kColumns + (row < Screen.Height ? Screen.Width : 0);
      const int end = (row + 1) * kColumns;
      if (std::memcmp(&expected[first], now + first, sizeof(Cell) * (end - first)) == 0) continue;
      std::fprintf(stderr, "row %d, beyond column %d\n", row + 1, first % kColumns);
      Finding("a cell outside the grid changed");
    }
  }

  void ExpectBottomRowKept() const {
    if (ClearsBottomRow(*step_) || display_.ModeSwitches() != modeSwitches_) return;
    const int first = (Screen.Height - 1) * kColumns;
    if (std::memcmp(&before_[first], CellsOf(display_) + first, sizeof(Cell) * Screen.Width) != 0)
      Finding("the bottom row changed");
  }

  void ExpectBlank(int top, int bottom) const {
    const Cell blank{' ', Screen.Attribute};
    const Cell* now = CellsOf(display_);
    for (int row = top; row <= bottom; ++row) {
      const Cell* first = now + (row - 1) * kColumns;
      if (!std::all_of(first, first + Screen.Width, [&](Cell cell) { return cell == blank; }))
        Finding("a cleared cell is not blank");
    }
  }

  // A failed operation changes nothing at all.
  void ExpectUnchanged() const {
    if (Screen.Foreground != screen_.Foreground || Screen.Background != screen_.Background ||
        Screen.Border != screen_.Border || Screen.Attribute != screen_.Attribute)
      Finding("a failed operation changed the colours");
    if (Screen.CursorRow != screen_.CursorRow || Screen.CursorColumn != screen_.CursorColumn)
      Finding("a failed operation moved the cursor");
    if (!CellsUnchanged()) Finding("a failed operation changed cells");
  }

  void ExpectColoursSet() const {
    const Step& step = *step_;
    if (Screen.Foreground != step.foreground.value_or(screen_.Foreground) ||
        Screen.Background != step.background.value_or(screen_.Background))
      Finding("colours not set as given");
    const int expected =
        Screen.Foreground % 16 + 16 * (Screen.Background % 8) + (Screen.Foreground >= 16 ? 128 : 0);
    if (Screen.Attribute != expected) Finding("attribute does not follow the colours");
    if (display_.Border() == console::BorderKind::Separate) {
      if (Screen.Border != step.border.value_or(screen_.Border) ||
          display_.BorderColour() != Screen.Border + (Screen.Background >= 8 ? 16 : 0))
        Finding("separate border not sent");
    } else if (Screen.Border != screen_.Border) {
      Finding("border in the colour table changed");
    }
  }

  // What the operation itself promises, beyond what holds after every one.
  void ExpectOwnEffect() const {
    const Step& step = *step_;
    const bool clears = step.operation == Operation::Clear ||
                        (step.operation == Operation::ClearWithMode && step.mode != 1);
    if (clears) {
      ExpectBlank(Screen.AreaTop, Screen.AreaBottom);
      if (step.mode != 2) ExpectBlank(Screen.Height, Screen.Height);
      if (Screen.CursorRow != 1 || Screen.CursorColumn != 1) Finding("clear left the cursor");
    } else if (step.operation == Operation::ClearWithMode) {
      if (!CellsUnchanged()) Finding("mode 1 changed cells");
    } else if (step.operation == Operation::SetColour) {
      ExpectColoursSet();
    } else if (Screen.ToStandardOutput && !CellsUnchanged()) {
      Finding("output to standard output changed cells");
    }
  }

  void After(const std::optional<frame::ErrorNumber>& error) const {
    if (error && *error != frame::ErrorNumber::IllegalFunctionCall)
      Finding("a fatal error other than Illegal function call");
    if (error.has_value() != RaisesError(*step_))
      Finding(error ? "a fatal error for a valid argument" : "no fatal error for a bad argument");
    if (Screen.Width != screen_.Width || Screen.Height != screen_.Height ||
        Screen.AreaTop != screen_.AreaTop || Screen.AreaBottom != screen_.AreaBottom)
      Finding("the screen's size changed");
    ExpectCursorOnTheGrid();
    ExpectGridOnly();
    ExpectBottomRowKept();
    if (Screen.ScreenTouched && !display_.CursorHidden()) Finding("cursor shown while in use");
    if (error) {
      ExpectUnchanged();
    } else {
      ExpectOwnEffect();
    }
  }

 private:
  const MemoryDisplay& display_;
  const Step* step_ = nullptr;
  int index_ = 0;
  Cells before_;
  console::TextScreen screen_;
  int modeSwitches_ = 0;
};

// Fills every cell of the display with a pattern that no operation writes by
// chance, so that a change anywhere shows.
void Prefill(MemoryDisplay& display) {
  char codes[kColumns];
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column)
      codes[column - 1] = static_cast<char>(row * 7 + column * 3 + 128);
    display.StoreCharacters(row, 1, std::string_view(codes, kColumns),
                            static_cast<std::uint8_t>(row * 37 + 1));
  }
}

// An item placed in one step leaves the cells and the cursor as if its
// characters had been written one by one: the same item is written that way
// on a copy of the display, with the separator's rule, and both must agree.
void ExpectAsIfWrittenOneByOne(const Step& step, MemoryDisplay& display, const Checker& checker) {
  MemoryDisplay copy = display;
  const console::TextScreen saved = Screen;
  Screen.Shown = &copy;
  console::FitOnLine(static_cast<int>(step.item.size()));
  for (const char c : step.item) console::WriteCharacter(static_cast<std::uint8_t>(c));
  if (step.separator == Separator::EndOfLine) {
    console::NewLine();
  } else if (step.separator == Separator::Comma) {
    const int column = Screen.CursorColumn;
    const int spaces = kZoneWidth - (column - 1) % kZoneWidth;
    if (column > 1 && (column - 1) + spaces + kZoneWidth > Screen.Width) {
      console::NewLine();
    } else {
      for (int i = 0; i < spaces; ++i) console::WriteCharacter(' ');
    }
  }
  const int row = Screen.CursorRow;
  const int column = Screen.CursorColumn;
  Screen = saved;

  console::PrintItem(step.item, step.separator);
  if (Screen.CursorRow != row || Screen.CursorColumn != column)
    checker.Finding("item left the cursor elsewhere than written one by one");
  if (!SameCells(CopyOfCells(copy), display))
    checker.Finding("item left other cells than written one by one");
  if (display.BellCount() != copy.BellCount()) checker.Finding("item rang differently");
}

console::DisplayStatus StartStatus(Bytes& bytes, std::uint8_t& flags) {
  console::DisplayStatus status;
  switch (bytes.Next() % 3) {
    case 0:
      status.Columns = 80;
      break;
    case 1:
      status.Columns = 40;
      break;
    default:
      status.Columns = bytes.NextSigned();
  }
  switch (bytes.Next() % 5) {
    case 0:
      status.Rows = 25;
      break;
    case 1:
      status.Rows = 43;
      break;
    case 2:
      status.Rows = 50;
      break;
    case 3:
      status.Rows = 0;
      break;
    default:
      status.Rows = bytes.NextSigned();
  }
  status.CursorRow = bytes.NextInt16();
  status.CursorColumn = bytes.NextInt16();
  flags = bytes.Next();
  status.CursorHidden = (flags & 1) != 0;
  status.InTextMode = (flags & 2) == 0;
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static console::CollectedOutput output;
  static StreamModel stream;
  Bytes bytes(data, size);
  std::uint8_t flags = 0;
  const console::DisplayStatus status = StartStatus(bytes, flags);
  const bool toStandardOutput = (flags & 8) != 0;
  MemoryDisplay display(status, (flags & 4) != 0 ? console::BorderKind::Separate
                                                 : console::BorderKind::InColourTable);
  Prefill(display);
  const Cells prefilled = CopyOfCells(display);
  output.Bytes.clear();
  console::StartScreen(display, toStandardOutput ? &output : nullptr);
  stream.Start(Screen.Width);

  Checker checker(display);
  if (!SameCells(prefilled, display) || display.ModeSwitches() != 0)
    checker.Finding("StartScreen wrote to the display");
  checker.ExpectCursorOnTheGrid();

  for (int index = 0; index < kMaxOperations && !bytes.Empty(); ++index) {
    const Step step = NextStep(bytes);
    checker.Before(step, index);
    std::optional<frame::ErrorNumber> error;
    try {
      if (step.operation == Operation::PrintItem && !Screen.ToStandardOutput) {
        ExpectAsIfWrittenOneByOne(step, display, checker);
      } else {
        Run(step);
      }
    } catch (const frame::FatalError& fatal) {
      error = fatal.Number;
    }
    checker.After(error);

    if (!toStandardOutput) continue;
    const std::size_t checked = stream.Bytes().size();
    stream.Run(step);
    if (output.Bytes.size() != stream.Bytes().size() ||
        output.Bytes.compare(checked, output.Bytes.npos, stream.Bytes(), checked) != 0)
      checker.Finding("standard output received other bytes than the items'");
    if (Screen.StreamColumn != stream.Column()) checker.Finding("stream column off");
  }
  return 0;
}

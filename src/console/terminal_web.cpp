// The terminal in a web page: the page's xterm.js terminal, whose size and
// whose place (standard output itself, or beside a standard output that goes
// elsewhere) the page sets on the module object before the run:
//
//   julianTerminal                    {columns, rows}, or null for none
//   julianStandardOutputIsTerminal    true when standard output is it
//
// The picture goes through the page's writes (frame/output_web.cpp). Under
// node without a page, the terminal is node's standard output when that is
// a terminal.
#include "console/terminal.h"

#include <emscripten/emscripten.h>

#include "console/terminal_display.h"
#include "frame/output.h"

namespace console {
namespace {

// The number the page's writes get for its terminal when standard output
// goes elsewhere.
constexpr int kPageTerminal = 3;

// A terminal's handle is the number the page's writes know it by.
int DescriptorOf(TerminalHandle terminal) {
  return static_cast<int>(terminal);
}

// What the page says of its terminal, numbered as ReadPageFact reads them.
enum class PageFact { StandardOutputIsTerminal = 0, HasTerminal = 1, Columns = 2, Rows = 3 };

// A fact as the page set it; under node without a page, which sets nothing,
// as node's standard output gives it when that is a terminal. A size is 0
// when unknown.
// clang-format off
EM_JS(int, ReadPageFact, (int fact), {
  const node = typeof process == "object" && process.stdout && process.stdout.isTTY
      ? process.stdout : null;
  const terminal = "julianTerminal" in Module ? Module.julianTerminal : node;
  switch (fact) {
    case 0:
      if ("julianStandardOutputIsTerminal" in Module)
        return Module.julianStandardOutputIsTerminal ? 1 : 0;
      return node ? 1 : 0;
    case 1:
      return terminal ? 1 : 0;
    default:
      return ((terminal || node || {})[fact == 2 ? "columns" : "rows"]) | 0;
  }
});
// clang-format on

int PageFactOf(PageFact fact) {
  return ReadPageFact(static_cast<int>(fact));
}

}  // namespace

bool StandardOutputIsTerminal() {
  return PageFactOf(PageFact::StandardOutputIsTerminal) == 1;
}

TerminalHandle OpenTerminal(bool standardOutputIsTerminal) {
  if (standardOutputIsTerminal) return TerminalHandle{frame::kStandardOutput};
  return PageFactOf(PageFact::HasTerminal) == 1 ? TerminalHandle{kPageTerminal} : kNoTerminal;
}

TerminalSize QueryTerminalSize(TerminalHandle) {
  const TerminalSize size{PageFactOf(PageFact::Columns), PageFactOf(PageFact::Rows)};
  return size.Columns > 0 && size.Rows > 0 ? size : kStandardTerminalSize;
}

// A run in a page is one call that nothing interrupts, so no restore is
// registered: the picture is always written whole or not at all.
void DrawOnTerminal(TerminalHandle terminal, const MemoryDisplay& cells, TerminalSize size,
                    TerminalColours colours) {
  frame::WriteAll(DescriptorOf(terminal), ComposeTerminalPicture(cells, size, colours),
                  "the terminal");
}

}  // namespace console

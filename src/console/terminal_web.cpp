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

// clang-format off
EM_JS(int, PageStandardOutputIsTerminal, (), {
  if ("julianStandardOutputIsTerminal" in Module)
    return Module.julianStandardOutputIsTerminal ? 1 : 0;
  return typeof process == "object" && process.stdout && process.stdout.isTTY ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, PageHasTerminal, (), {
  if ("julianTerminal" in Module) return Module.julianTerminal ? 1 : 0;
  return typeof process == "object" && process.stdout && process.stdout.isTTY ? 1 : 0;
});
// clang-format on

// The page's terminal's columns (`which` 0) or rows (1); 0 when unknown.
// clang-format off
EM_JS(int, PageTerminalExtent, (int which), {
  const terminal = Module.julianTerminal || (typeof process == "object" && process.stdout) || {};
  return (which == 0 ? terminal.columns : terminal.rows) | 0;
});
// clang-format on

}  // namespace

bool StandardOutputIsTerminal() {
  return PageStandardOutputIsTerminal() == 1;
}

TerminalHandle OpenTerminal(bool standardOutputIsTerminal) {
  if (standardOutputIsTerminal) return TerminalHandle{frame::kStandardOutput};
  return PageHasTerminal() == 1 ? TerminalHandle{kPageTerminal} : kNoTerminal;
}

TerminalSize QueryTerminalSize(TerminalHandle) {
  const TerminalSize size{PageTerminalExtent(0), PageTerminalExtent(1)};
  return size.Columns > 0 && size.Rows > 0 ? size : kStandardTerminalSize;
}

// A run in a page is one call that nothing interrupts, so no restore is
// registered: the picture is always written whole or not at all.
void DrawOnTerminal(TerminalHandle terminal, const MemoryDisplay& cells, TerminalSize size,
                    ComposePicture compose) {
  frame::WriteAll(DescriptorOf(terminal), compose(cells, size), "the terminal");
}

}  // namespace console

#include "report/terminal_choices.h"

#include <string_view>

namespace report {
namespace {

// The value of an entry "NAME=value" whose name is `name`, or null. Compares
// no further than the first difference, so that most entries cost a byte or
// two.
const char* ValueIn(const char* entry, std::string_view name) {
  for (const char c : name) {
    if (*entry++ != c) return nullptr;
  }
  return *entry == '=' ? entry + 1 : nullptr;
}

bool Is(const char* value, std::string_view text) {
  return value != nullptr && std::string_view(value) == text;
}

}  // namespace

// Read from the environment that main is handed, not with getenv, which the
// loader would bind for this alone: with getenv, 162,910 instructions on a
// terminal, 1.35 x the floor, on the 1.35 limit (161,815 without).
TerminalChoices ReadTerminalChoices(const char* const* environment) {
  const char* term = nullptr;
  const char* noColour = nullptr;
  const char* colourTerm = nullptr;
  for (; environment != nullptr && *environment != nullptr; ++environment) {
    const char* const entry = *environment;
    const char* value;
    if (term == nullptr && (value = ValueIn(entry, "TERM")) != nullptr) {
      term = value;
    } else if (noColour == nullptr && (value = ValueIn(entry, "NO_COLOR")) != nullptr) {
      noColour = value;
    } else if (colourTerm == nullptr && (value = ValueIn(entry, "COLORTERM")) != nullptr) {
      colourTerm = value;
    }
  }

  TerminalChoices choices;
  choices.PlainText = Is(term, "dumb");
  if (noColour != nullptr && *noColour != '\0') {
    choices.Colours = console::TerminalColours::None;
  } else if (Is(colourTerm, "truecolor") || Is(colourTerm, "24bit")) {
    choices.Colours = console::TerminalColours::Pc;
  }
  return choices;
}

}  // namespace report

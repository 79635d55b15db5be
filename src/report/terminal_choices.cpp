#include "report/terminal_choices.h"

#include <string_view>

namespace report {
namespace {

// The value of an entry "NAME=value" whose name is `name`, or null. Compares
// no further than the first difference.
const char* ValueIn(const char* entry, std::string_view name) {
  for (const char c : name) {
    if (*entry++ != c) return nullptr;
  }
  return *entry == '=' ? entry + 1 : nullptr;
}

// Keeps `value` when an earlier entry of the name gave it, as getenv does.
void TakeFirst(const char*& value, const char* entry, std::string_view name) {
  if (value == nullptr) value = ValueIn(entry, name);
}

// Whether `value` is `text`, compared character by character: measuring it
// first would have the loader bind strlen for this alone, 696 instructions
// more in a login's environment (52 variables, TERM set).
bool Is(const char* value, std::string_view text) {
  if (value == nullptr) return false;
  for (const char c : text) {
    if (*value++ != c) return false;
  }
  return *value == '\0';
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
    // Most names differ from all three in their first letter.
    switch (entry[0]) {
      case 'T':
        TakeFirst(term, entry, "TERM");
        break;
      case 'N':
        TakeFirst(noColour, entry, "NO_COLOR");
        break;
      case 'C':
        TakeFirst(colourTerm, entry, "COLORTERM");
        break;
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

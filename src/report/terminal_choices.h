// What the user's environment says of the terminal, in the conventions that
// the terminals people use speak, read from the environment that the program
// is handed. TZ, the time zone, is the C library's to read.
#pragma once

#include "console/terminal.h"

namespace report {

struct TerminalChoices {
  // TERM=dumb: a terminal without cursor control (an editor's shell, a CI
  // log, a pager). It gets the report's lines as a pipe gets them, and no
  // escape sequence at all.
  bool PlainText = false;
  // NO_COLOR set and not empty asks for no colour, over COLORTERM=truecolor
  // or 24bit, which says that 24-bit colours work and so the PC's own can be
  // shown; else the terminal's colour codes.
  console::TerminalColours Colours = console::TerminalColours::Theme;
};

// `environment` is a list of "NAME=value" entries ending in a null pointer,
// as main is handed it; null is an empty one. Where a name appears twice, the
// first entry counts, as getenv has it.
TerminalChoices ReadTerminalChoices(const char* const* environment);

}  // namespace report

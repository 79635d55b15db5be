#include "report/terminal_choices.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace report {
namespace {

using console::TerminalColours;

// An environment as main is handed it, from its entries.
std::vector<const char*> Environment(std::initializer_list<const char*> entries) {
  std::vector<const char*> environment(entries);
  environment.push_back(nullptr);
  return environment;
}

TEST(ReadTerminalChoices, EachVariableAndWhichTakesPrecedence) {
  struct Case {
    std::initializer_list<const char*> Entries;
    bool PlainText;
    TerminalColours Colours;
  };
  const Case cases[] = {
      {{}, false, TerminalColours::Theme},
      {{"TERM=xterm-256color", "LANG=C.UTF-8"}, false, TerminalColours::Theme},
      {{"TERM=dumb"}, true, TerminalColours::Theme},
      {{"TERM=dumber"}, false, TerminalColours::Theme},  // the name whole, not a prefix
      {{"TERM="}, false, TerminalColours::Theme},
      {{"NO_COLOR=1"}, false, TerminalColours::None},
      {{"NO_COLOR=0"}, false, TerminalColours::None},  // any value but the empty one
      {{"NO_COLOR="}, false, TerminalColours::Theme},
      {{"COLORTERM=truecolor"}, false, TerminalColours::Pc},
      {{"COLORTERM=24bit"}, false, TerminalColours::Pc},
      {{"COLORTERM=yes"}, false, TerminalColours::Theme},  // said of 256 colours, not 24-bit
      {{"COLORTERM=Truecolor"}, false, TerminalColours::Theme},
      // NO_COLOR over COLORTERM, in either order; TERM=dumb over both.
      {{"COLORTERM=truecolor", "NO_COLOR=1"}, false, TerminalColours::None},
      {{"NO_COLOR=1", "COLORTERM=truecolor"}, false, TerminalColours::None},
      {{"NO_COLOR=", "COLORTERM=24bit"}, false, TerminalColours::Pc},
      {{"COLORTERM=truecolor", "TERM=dumb", "NO_COLOR=1"}, true, TerminalColours::None},
      // Names that begin like the three, or end like them, are others.
      {{"TERMINFO=dumb", "NO_COLORS=1", "COLORTERMS=truecolor", "XTERM=dumb"},
       false,
       TerminalColours::Theme},
      {{"NO_COLOR"}, false, TerminalColours::Theme},  // no "=": not an entry of it
      // The first entry of a name counts, as getenv has it.
      {{"TERM=dumb", "TERM=xterm"}, true, TerminalColours::Theme},
      {{"COLORTERM=", "COLORTERM=truecolor"}, false, TerminalColours::Theme},
  };
  for (const Case& c : cases) {
    const std::vector<const char*> environment = Environment(c.Entries);
    std::string described;
    for (const char* entry : c.Entries) described += std::string(entry) + " ";
    const TerminalChoices choices = ReadTerminalChoices(environment.data());
    EXPECT_EQ(choices.PlainText, c.PlainText) << described;
    EXPECT_EQ(choices.Colours, c.Colours) << described;
  }
}

TEST(ReadTerminalChoices, NoEnvironmentAtAll) {
  const TerminalChoices choices = ReadTerminalChoices(nullptr);
  EXPECT_FALSE(choices.PlainText);
  EXPECT_EQ(choices.Colours, TerminalColours::Theme);
}

}  // namespace
}  // namespace report

// The program with its console drawn through the cell API, for the Wine
// tests: `julian-demo-console` runs the real program, with the system's
// clock, the real console and standard output, as on a console that takes no
// escape sequences.
//
// Wine draws the cells of its console on the Unix terminal it runs in, and
// does not interpret the escape sequences of the program's other way of
// drawing; so the tests hold the tmux pane against this way.
#include "console/terminal_windows.h"
#include "report/program.h"

int main() {
  console::SetConsoleDrawing(console::ConsoleDrawing::CellApi);
  report::SystemClock clock;
  return report::RunProgram(clock);
}

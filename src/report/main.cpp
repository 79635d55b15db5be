/*
 * Starts the run on the system clock and the given environment, ignoring command-line arguments.
 */
#include "report/program.h"

int main(int, char**, char** environment) {
  report::SystemClock clock;
  return report::RunProgram(clock, environment);
}

/*
 * Runs the report on the real clock; a returned status becomes the process's exit status.
 */
#include "report/program.h"

int main() {
  report::SystemClock clock;
  return report::RunProgram(clock);
}

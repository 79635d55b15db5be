// The program as a whole: finds its display and standard output, as the
// environment asks of the terminal, runs the report, and ends with the status
// the README documents.
#pragma once

#include "report/run.h"

namespace report {

// Returns only when the run failed, with the status to exit with; a run that
// succeeds ends the process with status 0. The program hands it the system
// clock and the environment it was started with (report/terminal_choices.h);
// tests hand it sources that force a fault or hold the run.
int RunProgram(DateSource& dates, const char* const* environment);

}  // namespace report

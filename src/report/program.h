// The program as a whole: finds its display and standard output, runs the
// report, and ends with the status the README documents.
#pragma once

namespace report {

// Returns only when the run failed, with the status to exit with; a run that
// succeeds ends the process with status 0.
int RunProgram();

}  // namespace report

// The exit path: statuses, the one-line messages on standard error, and the
// end of the process.
#pragma once

#include "frame/fatal_error.h"
#include "frame/output.h"

namespace frame {

// Exit statuses of the program.
inline constexpr int kStatusSuccess = 0;
inline constexpr int kStatusFatalError = 1;    // a service stopped the run
inline constexpr int kStatusOutputFailed = 2;  // the report could not be written
// The system could not say today's date. Not 3, which is the status an
// aborted program ends with on Windows.
inline constexpr int kStatusClockFailed = 4;

// "julian-demo: error 6: Overflow", one line on standard error.
void ReportFatalError(const FatalError& error) noexcept;

// "julian-demo: cannot write to standard output: No space left on device", with
// the system's own text for the cause (frame::SystemErrorText).
void ReportWriteFailure(const WriteFailure& failure) noexcept;

// "julian-demo: cannot read the clock: Value too large for defined data
// type": what the program could not do, and the system's text for `error`.
void ReportSystemFailure(std::string_view action, int error) noexcept;

// "julian-demo: internal error: terminated", when the C++ runtime must end
// the program. Builds the line without allocating: the runtime may be ending
// the program for want of memory.
void ReportTermination() noexcept;

// Ends the process at once with `status`; nothing is left to flush.
[[noreturn]] void EndProcess(int status) noexcept;

}  // namespace frame

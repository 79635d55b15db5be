#include "frame/exit.h"

#include <charconv>
#include <string>

namespace frame {
namespace {

constexpr std::string_view kProgramName = "julian-demo: ";

// Standard error is the last resort: when it cannot take the message there is
// nobody left to tell, and the exit status still says what happened.
void SayOnStandardError(const std::string& line) noexcept {
  try {
    WriteAll(kStandardError, line, "standard error");
  } catch (const WriteFailure&) {
  }
}

}  // namespace

void ReportFatalError(const FatalError& error) noexcept {
  char digits[12];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, static_cast<int>(error.Number)).ptr;
  std::string line(kProgramName);
  line.append("error ").append(digits, end).append(": ").append(error.Text()).append("\n");
  SayOnStandardError(line);
}

void ReportWriteFailure(const WriteFailure& failure) noexcept {
  std::string line(kProgramName);
  line.append("cannot write to ")
      .append(failure.Destination)
      .append(": ")
      .append(SystemErrorText(failure.Error))
      .append("\n");
  SayOnStandardError(line);
}

}  // namespace frame

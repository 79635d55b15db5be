#include "frame/exit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace frame {
namespace {

constexpr std::string_view kProgramName = "julian-demo: ";

// Standard error is the last resort: when it cannot take the message there is
// nobody left to tell, and the exit status still says what happened.
void SayOnStandardError(std::string_view line) noexcept {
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
  ReportSystemFailure(std::string("cannot write to ").append(failure.Destination), failure.Error);
}

void ReportSystemFailure(std::string_view action, int error) noexcept {
  std::string line(kProgramName);
  line.append(action).append(": ").append(SystemErrorText(error)).append("\n");
  SayOnStandardError(line);
}

void ReportTermination() noexcept {
  constexpr std::string_view kText = "internal error: terminated\n";
  std::array<char, kProgramName.size() + kText.size()> line;
  std::copy(kText.begin(), kText.end(),
            std::copy(kProgramName.begin(), kProgramName.end(), line.begin()));
  SayOnStandardError(std::string_view(line.data(), line.size()));
}

}  // namespace frame

// Handing bytes to the operating system, checked.
#pragma once

#include <string>
#include <string_view>

namespace frame {

// The standard streams, numbered as the C library numbers them on every
// platform the program runs on.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// A write that the operating system refused or cut short. `Destination` names
// where the bytes were going, for the message: "standard output".
struct WriteFailure {
  int Error;  // the system's error number: errno, or a Windows error code
  std::string_view Destination;
};

// Writes all of `bytes` to `fd`, resuming after interruptions and short
// writes. Throws WriteFailure when the bytes cannot all be written; a write
// that makes no progress counts as a failure, never as success. The bytes go
// out exactly as given: no line end is translated on any platform. Text for
// a Windows console goes to it as the UTF-16 of its UTF-8.
void WriteAll(int fd, std::string_view bytes, std::string_view destination);

// The system's own text for the error of a WriteFailure, on one line and
// without a closing full stop: "No space left on device". In UTF-8 on
// Windows, whatever the system's language.
std::string SystemErrorText(int error);

}  // namespace frame

// Handing bytes to the operating system, checked.
#pragma once

#include <string_view>

namespace frame {

// A write that the operating system refused or cut short. `Destination` names
// where the bytes were going, for the message: "standard output".
struct WriteFailure {
  int Error;  // the errno value
  std::string_view Destination;
};

// Writes all of `bytes` to `fd`, resuming after interruptions and short
// writes. Throws WriteFailure when the bytes cannot all be written; a write
// that makes no progress counts as a failure, never as success.
void WriteAll(int fd, std::string_view bytes, std::string_view destination);

}  // namespace frame

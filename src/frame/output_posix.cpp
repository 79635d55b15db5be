/*
 * Repeats write until the system has taken every byte, or throws WriteFailure.
 */
#include "frame/output.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace frame {

void WriteAll(int fd, std::string_view bytes, std::string_view destination) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // Interrupted before any byte was taken, so the same bytes are tried again.
      if (errno == EINTR) continue;
      throw WriteFailure{errno, destination};
    }
    // A zero return sets no errno, and looping on could spin forever.
    if (written == 0) throw WriteFailure{EIO, destination};
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string SystemErrorText(int error) {
  return std::strerror(error);
}

}  // namespace frame

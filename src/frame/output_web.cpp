// Checked writes in a web page, where the page is the operating system: the
// bytes of every write go whole to the page's `julianWrite(fd, bytes)` on the
// module object (standard output, standard error or the page's terminal),
// and under node, without a page, to node's own file descriptors. The
// runtime's own standard streams are not used: they keep a line until its
// newline, and the terminal's picture has none.
#include "frame/output.h"

#include <cerrno>
#include <cstring>

#include <emscripten/emscripten.h>

namespace frame {
namespace {

// What the write below returns, by the index it gives: nothing went wrong,
// or the error that stopped it.
constexpr int kWriteErrors[] = {0, EBADF, EPIPE, ENOSPC, EIO};

// A page's write takes everything or throws; node's may take part (a pipe
// that is full takes nothing and says EAGAIN, and is tried again).
// clang-format off
EM_JS(int, WriteOnPage, (int fd, const char* bytes, std::size_t size), {
  const data = HEAPU8.slice(bytes, bytes + size);
  const failed = function(error) {
    return {EBADF: 1, EPIPE: 2, ENOSPC: 3}[error && error.code] || 4;
  };
  if (Module.julianWrite) {
    try {
      Module.julianWrite(fd, data);
      return 0;
    } catch (error) {
      return failed(error);
    }
  }
  if (typeof process != "object" || !process.versions || !process.versions.node) return 4;
  const fs = require("fs");
  let done = 0;
  while (done < data.length) {
    try {
      done += fs.writeSync(fd, data, done, data.length - done);
    } catch (error) {
      if (error.code != "EAGAIN") return failed(error);
    }
  }
  return 0;
});
// clang-format on

}  // namespace

void WriteAll(int fd, std::string_view bytes, std::string_view destination) {
  if (bytes.empty()) return;
  const int error = kWriteErrors[WriteOnPage(fd, bytes.data(), bytes.size())];
  if (error != 0) throw WriteFailure{error, destination};
}

std::string SystemErrorText(int error) {
  return std::strerror(error);
}

}  // namespace frame

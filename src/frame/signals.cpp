#include "frame/signals.h"

#include <csignal>

#include <unistd.h>

namespace frame {
namespace {

// Read by the handler, so plain values set before the handler is installed.
int restoreFd = -1;
const char* restoreBytes = nullptr;
std::size_t restoreLength = 0;

extern "C" void RestoreAndDie(int signal) {
  // Only async-signal-safe calls here. The handler was installed with
  // SA_RESETHAND, so the raise below meets the default action once this
  // handler returns and the signal is unblocked.
  const char* bytes = restoreBytes;
  std::size_t left = restoreLength;
  while (left > 0) {
    const ssize_t written = ::write(restoreFd, bytes, left);
    if (written <= 0) break;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  ::raise(signal);
}

}  // namespace

void RestoreTerminalOnSignal(int fd, std::string_view restore) noexcept {
  restoreFd = fd;
  restoreBytes = restore.data();
  restoreLength = restore.size();
  struct sigaction action = {};
  action.sa_handler = RestoreAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous = {};
    // A signal the caller's shell told us to ignore (nohup, background jobs)
    // stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace frame

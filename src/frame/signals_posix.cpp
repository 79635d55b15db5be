#include "frame/signals.h"

#include <csignal>
#include <initializer_list>

namespace frame {
namespace {

// Read by the handler, so a plain value set before the handler is installed.
RestoreTerminal terminalRestore = nullptr;

extern "C" void RestoreAndDie(int signal) {
  // The handler was installed with SA_RESETHAND, so the raise below meets
  // the default action once this handler returns and the signal is
  // unblocked.
  terminalRestore();
  ::raise(signal);
}

}  // namespace

void RestoreTerminalOnSignal(RestoreTerminal restore) noexcept {
  terminalRestore = restore;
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

// The exit path where it meets the POSIX system: its error texts and its
// signals.
#include <cerrno>
#include <csignal>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "frame/exit.h"
#include "frame/signals.h"

namespace frame {
namespace {

// The statement runs in a child process, whose exit status and standard error are checked. The
// text after the second colon is the system's own for ENOSPC.
TEST(ExitPath, WriteFailureNamesTheDestinationAndTheCause) {
  EXPECT_EXIT(
      {
        ReportWriteFailure(WriteFailure{ENOSPC, "standard output"});
        EndProcess(kStatusOutputFailed);
      },
      ::testing::ExitedWithCode(2),
      "^julian-demo: cannot write to standard output: No space left on device\n$");
}

// Global because the restore function takes no arguments and so has no other way to learn the
// descriptor.
int restoreFd = -1;

void WriteRestore() noexcept {
  [[maybe_unused]] const ssize_t written = ::write(restoreFd, "restore", 7);
}

// The pipe is opened before the child starts, so bytes its restore function writes outlive it and
// can be read here. KilledBySignal accepts only death by that signal, not an ordinary exit.
TEST(ExitPath, SignalRestoresTheTerminalThenEndsTheProcessAsTheSignalWould) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  restoreFd = pipeFds[1];
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          RestoreTerminalOnSignal(WriteRestore);
          ::raise(signal);
        },
        ::testing::KilledBySignal(signal), "");
    char bytes[16] = {};
    ASSERT_EQ(::read(pipeFds[0], bytes, sizeof bytes), 7) << signal;
    EXPECT_EQ(std::string(bytes, 7), "restore");
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace frame

#include "frame/exit.h"

#include <csignal>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "frame/signals.h"

namespace frame {
namespace {

TEST(FatalError, CarriesItsNumberAndText) {
  struct Case {
    ErrorNumber number;
    int value;
    std::string_view text;
  };
  const Case cases[] = {
      {ErrorNumber::SyntaxError, 2, "Syntax error"},
      {ErrorNumber::OutOfData, 4, "Out of DATA"},
      {ErrorNumber::IllegalFunctionCall, 5, "Illegal function call"},
      {ErrorNumber::Overflow, 6, "Overflow"},
      {ErrorNumber::SubscriptOutOfRange, 9, "Subscript out of range"},
      {ErrorNumber::DivisionByZero, 11, "Division by zero"},
      {ErrorNumber::TypeMismatch, 13, "Type mismatch"},
  };
  for (const Case& c : cases) {
    try {
      Raise(c.number);
      ADD_FAILURE() << "Raise returned";
    } catch (const FatalError& error) {
      EXPECT_EQ(static_cast<int>(error.Number), c.value);
      EXPECT_EQ(error.Text(), c.text);
    }
  }
}

TEST(ExitPath, FatalErrorIsOneLineOnStandardError) {
  EXPECT_EXIT(
      {
        ReportFatalError(FatalError{ErrorNumber::DivisionByZero});
        ExitProcess(kStatusFatalError);
      },
      ::testing::ExitedWithCode(1), "^julian-demo: error 11: Division by zero\n$");
}

TEST(ExitPath, WriteFailureNamesTheDestinationAndTheCause) {
  EXPECT_EXIT(
      {
        ReportWriteFailure(WriteFailure{ENOSPC, "standard output"});
        ExitProcess(kStatusOutputFailed);
      },
      ::testing::ExitedWithCode(2),
      "^julian-demo: cannot write to standard output: No space left on device\n$");
}

TEST(ExitPath, SignalRestoresTheTerminalThenEndsTheProcessAsTheSignalWould) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          RestoreTerminalOnSignal(pipeFds[1], "restore");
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

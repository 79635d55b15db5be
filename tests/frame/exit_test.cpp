/*
 * Checks that a raised fatal error carries its number and text, and that reporting it gives one
 * line on standard error before the process ends with status 1.
 */
#include "frame/exit.h"

#include <gtest/gtest.h>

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
      // Raise must leave by throwing. Should it return, the next line records a failure without
      // throwing, and the remaining cases still run.
      Raise(c.number);
      ADD_FAILURE() << "Raise returned";
    } catch (const FatalError& error) {
      EXPECT_EQ(static_cast<int>(error.Number), c.value);
      EXPECT_EQ(error.Text(), c.text);
    }
  }
}

// Runs in a child process, since EndProcess ends whichever process calls it.
TEST(ExitPath, FatalErrorIsOneLineOnStandardError) {
  EXPECT_EXIT(
      {
        ReportFatalError(FatalError{ErrorNumber::DivisionByZero});
        EndProcess(kStatusFatalError);
      },
      ::testing::ExitedWithCode(1), "^julian-demo: error 11: Division by zero\n$");
}

}  // namespace
}  // namespace frame

// Fatal errors: the one way a service stops the run.
//
// A service that meets an argument or a value it cannot handle raises a
// FatalError carrying the error's number and its message text. Nothing is
// returned to the caller; the program's entry catches it, presents the screen
// as it stands and ends the run with the message (see frame/exit.h).
#pragma once

#include <string_view>

namespace frame {

// The error numbers of the services, with the numbers users of this kind of
// program know them by.
enum class ErrorNumber : int {
  SyntaxError = 2,
  OutOfData = 4,
  IllegalFunctionCall = 5,
  Overflow = 6,
  SubscriptOutOfRange = 9,
  DivisionByZero = 11,
  TypeMismatch = 13,
};

// The message text of an error, exactly as it is shown: "Overflow".
std::string_view ErrorText(ErrorNumber number);

struct FatalError {
  ErrorNumber Number;

  std::string_view Text() const { return ErrorText(Number); }
};

// Stops the run with the given error.
[[noreturn]] void Raise(ErrorNumber number);

}  // namespace frame

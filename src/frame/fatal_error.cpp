/*
 * Turns error numbers into fixed message texts and throws the number alone; FatalError looks its
 * text up when asked.
 */
#include "frame/fatal_error.h"

namespace frame {

std::string_view ErrorText(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::SyntaxError:
      return "Syntax error";
    case ErrorNumber::OutOfData:
      return "Out of DATA";
    case ErrorNumber::IllegalFunctionCall:
      return "Illegal function call";
    case ErrorNumber::Overflow:
      return "Overflow";
    case ErrorNumber::SubscriptOutOfRange:
      return "Subscript out of range";
    case ErrorNumber::DivisionByZero:
      return "Division by zero";
    case ErrorNumber::TypeMismatch:
      return "Type mismatch";
  }
  // Each enumerator returns above, so only a number cast from outside the enum gets here.
  return "Unprintable error";
}

void Raise(ErrorNumber number) {
  throw FatalError{number};
}

}  // namespace frame

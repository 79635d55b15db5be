// For tests of code that stops the run: which fatal error an action raised.
#pragma once

#include <optional>

#include "frame/fatal_error.h"

namespace frame {

// Runs `action` and gives the number of the fatal error it raised, if any.
template <typename Action>
std::optional<ErrorNumber> FatalErrorOf(Action action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.Number;
  }
  return std::nullopt;
}

}  // namespace frame

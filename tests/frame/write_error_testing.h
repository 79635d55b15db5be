// For tests of checked writes: what a write to a descriptor met.
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "frame/output.h"

namespace frame {

// The system's error number that WriteAll met on `fd` (errno, or a Windows
// error code), or 0 when every byte went out.
inline int WriteError(int fd, std::string_view bytes) {
  try {
    WriteAll(fd, bytes, "the test");
  } catch (const WriteFailure& failure) {
    EXPECT_EQ(failure.Destination, "the test");
    return failure.Error;
  }
  return 0;
}

}  // namespace frame

// A wide value taken apart, the same in the hardware and the software form.
#pragma once

#include <cstdint>

namespace values {

// (-1)^Negative x Significand x 2^Exponent, exactly, with the top bit of
// Significand set; zero has Significand 0 and Exponent 0.
struct WideParts {
  bool Negative;
  int Exponent;
  std::uint64_t Significand;
};

}  // namespace values

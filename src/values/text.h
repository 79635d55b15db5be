// Text values: 0 to 32767 characters of 8 bits each, owned by the variable
// that holds them and copied on assignment.
#pragma once

#include <string>

namespace values {

using Text = std::string;

// The longest text a variable can hold.
inline constexpr int kMaxTextLength = 32767;

}  // namespace values

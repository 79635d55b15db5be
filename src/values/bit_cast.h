// The bit pattern of a value as another type of the same size.
//
// std::bit_cast where the C++ library has it; the C++ library of the web
// build (libc++ 13) does not, while its compiler has the builtin that the
// standard one is made of, with the same rules and the same constexpr use.
#pragma once

#include <bit>

namespace values {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
// The builtin itself refuses types of different sizes.
template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace values

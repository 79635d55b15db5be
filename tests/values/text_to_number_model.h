// The rule of reading a decimal number worked again in multiple precision,
// independently of the code under test: the whole number N of the first 18
// significant digits, 10^k rounded to a 64-bit significand, their product
// rounded to 64 bits, and that rounded to a double. MPFR's exponent range is
// far wider than the wide format's, whose subnormals begin below 2^-16382, so
// none of these roundings meets a range limit; mpfr_get_d rounds correctly to
// double, subnormals included.
//
// The unit tests and the fuzz target share it: the tests on texts they make
// with known parts, the fuzz target on parts it reads from any text.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <gmp.h>
#include <mpfr.h>

#include "frame/fatal_error.h"
#include "values/wide.h"

namespace values {

constexpr int kWideBits = 64;

class WideModel {
 public:
  WideModel() { mpfr_inits2(kWideBits, power_, product_, static_cast<mpfr_ptr>(nullptr)); }
  ~WideModel() { mpfr_clears(power_, product_, static_cast<mpfr_ptr>(nullptr)); }
  WideModel(const WideModel&) = delete;
  WideModel& operator=(const WideModel&) = delete;

  // 10^k to the nearest 64-bit significand.
  mpfr_srcptr Power(long k) {
    mpfr_set_ui(power_, 10, MPFR_RNDN);
    mpfr_pow_si(power_, power_, k, MPFR_RNDN);
    return power_;
  }

  // (-1)^negative x whole x 10^k by the rule; nullopt when it is too large
  // for a double.
  std::optional<Double> Value(bool negative, std::uint64_t whole, long k) {
    mpfr_set_ui(product_, whole, MPFR_RNDN);  // exact: whole < 10^18 < 2^64
    mpfr_mul(product_, product_, Power(k), MPFR_RNDN);
    if (negative) mpfr_neg(product_, product_, MPFR_RNDN);
    const Double value = mpfr_get_d(product_, MPFR_RNDN);
    if (std::isinf(value)) return std::nullopt;
    return value;
  }

 private:
  mpfr_t power_;
  mpfr_t product_;
};

// A decimal number as written, blanks left out.
struct WrittenDecimal {
  bool negative = false;
  std::string digits;           // every digit of the number, in order
  std::size_t beforePoint = 0;  // how many of them stand before the point
  bool hasPoint = false;
  bool hasExponent = false;
  bool exponentNegative = false;
  bool hugeExponent = false;  // at least 10^18 in magnitude
  long exponent = 0;          // with its sign, unless huge
  char mark = 0;              // the type mark, or 0
};

struct Expected {
  std::optional<frame::ErrorNumber> error;
  Double value = 0;
  // The number as a whole number and a power of ten, after the digits past
  // the 18th are dropped; meaningful when it has a non-zero digit and no
  // huge exponent.
  bool scaled = false;
  std::uint64_t whole = 0;
  long k = 0;
};

inline Expected ByTheRule(const WrittenDecimal& made, WideModel& model) {
  using frame::ErrorNumber;
  Expected expected;
  const std::size_t first = made.digits.find_first_not_of('0');
  if (first != std::string::npos) {
    const std::size_t kept = std::min<std::size_t>(18, made.digits.size() - first);
    expected.whole = std::stoull(made.digits.substr(first, kept));
    if (made.hugeExponent) {
      // 10^(10^18) and 10^(-10^18), whatever the digits.
      if (!made.exponentNegative) return {ErrorNumber::Overflow};
      expected.value = made.negative ? -0.0 : 0.0;
    } else {
      // The digit at index i stands for 10^(beforePoint - 1 - i); the last
      // one kept is at index first + kept - 1.
      expected.scaled = true;
      expected.k =
          static_cast<long>(made.beforePoint) - static_cast<long>(first + kept) + made.exponent;
      const std::optional<Double> value = model.Value(made.negative, expected.whole, expected.k);
      if (!value) return {ErrorNumber::Overflow};
      expected.value = *value;
    }
  }
  const bool whole = !made.hasPoint && !made.hasExponent;
  const Double v = expected.value;
  if ((made.mark == '%' && !(whole && v >= -32768 && v <= 32767)) ||
      (made.mark == '&' && !(whole && v >= -2147483648.0 && v <= 2147483647.0)))
    expected.error = ErrorNumber::TypeMismatch;
  return expected;
}

}  // namespace values

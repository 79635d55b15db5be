#include "values/soft_wide.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "frame/fatal_error.h"
#include "values/bit_cast.h"
#include "values/wide_integer.h"

namespace values::soft {
namespace {

[[noreturn]] void Overflow() {
  frame::Raise(frame::ErrorNumber::Overflow);
}

int BitLength(Unsigned128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// The shape of a binary format: its significand bits, and the exponents of
// the leading bit of its normal values.
struct Format {
  int Precision;
  int LeastExponent;
  int GreatestExponent;
};

constexpr Format kWide{64, 1 - kWideBias, kGreatestWideExponent - kWideBias};  // -16382, 16383
constexpr Format kDouble{53, -1022, 1023};
constexpr Format kReal{24, -126, 127};

// An exact result, or one whose bits below the last of 128 have been folded
// into that last bit: (-1)^Negative x Significand x 2^Exponent.
struct Unrounded {
  bool Negative;
  int Exponent;
  Unsigned128 Significand;
};

// A result in a format: (-1)^Negative x Significand x 2^Exponent, with
// Significand below 2^Precision. A normal value has the top bit set; a
// subnormal one, or zero, has not and has the least exponent's scale.
struct Rounded {
  bool Negative;
  int Exponent;
  std::uint64_t Significand;
};

// The one rounding of the software form: the exact value to the nearest
// value of the format, ties to even, gradually into the subnormals, and
// "Overflow" when the rounded value is beyond the format's largest. Its
// input is exact, or has what its producer dropped folded into the last of
// 128 bits, far below the half-way bit of any result; so the kept bits, the
// half below them and whether anything lies under that half are all known.
Rounded RoundToFormat(const Format& format, const Unrounded& x) {
  if (x.Significand == 0) return {x.Negative, 0, 0};
  const int leading = x.Exponent + BitLength(x.Significand) - 1;
  // The weight of the last bit kept: p - 1 places below the leading bit, or
  // below the least normal exponent for a subnormal result.
  const int last = std::max(leading, format.LeastExponent) - format.Precision + 1;
  const int dropped = last - x.Exponent;  // bits of the significand below that weight
  Unsigned128 kept = 0;
  if (dropped <= 0) {
    kept = x.Significand << -dropped;  // fewer bits than the precision: exact
  } else if (dropped <= 128) {
    const Unsigned128 half = Unsigned128{1} << (dropped - 1);
    const Unsigned128 rest = x.Significand & (half - 1 + half);
    kept = dropped == 128 ? 0 : x.Significand >> dropped;
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  }  // else below half the least subnormal: 0
  int exponent = last;
  if ((kept >> format.Precision) != 0) {  // carried out of the top: 2^p = 2^(p-1) x 2
    kept >>= 1;
    ++exponent;
  }
  // A subnormal result carries at most into the least normal value.
  if (exponent + format.Precision - 1 > format.GreatestExponent) Overflow();
  return {x.Negative, exponent, static_cast<std::uint64_t>(kept)};
}

WideValue RoundAndPackWide(const Unrounded& x) {
  const Rounded r = RoundToFormat(kWide, x);
  if (r.Significand >> 63 == 0) return {r.Negative, 0, r.Significand};  // subnormal or zero
  return {r.Negative, static_cast<std::uint16_t>(r.Exponent + 63 + kWideBias), r.Significand};
}

// The wide value as an integer significand and the weight of its last bit.
Unrounded Unpacked(WideValue x) {
  return {x.Negative, std::max<int>(x.Exponent, 1) - kWideBias - 63, x.Significand};
}

// The bits of the single or double interchange format: a sign, the
// exponent biased by the greatest one, and the fraction without its
// leading bit, which the exponent field implies.
std::uint64_t InterchangeBits(const Format& format, WideValue x) {
  const Rounded r = RoundToFormat(format, Unpacked(x));
  const int fractionBits = format.Precision - 1;
  const int exponentBits = std::bit_width(static_cast<unsigned>(format.GreatestExponent)) + 1;
  const std::uint64_t leadingBit = std::uint64_t{1} << fractionBits;
  const std::uint64_t exponent =
      (r.Significand & leadingBit) == 0
          ? 0
          : static_cast<std::uint64_t>(r.Exponent + fractionBits + format.GreatestExponent);
  return std::uint64_t{r.Negative} << (fractionBits + exponentBits) | exponent << fractionBits |
         (r.Significand & (leadingBit - 1));
}

// x shifted right by `count` bits, with whatever falls off folded into the
// last bit so that rounding still sees it.
Unsigned128 ShiftRightFolding(Unsigned128 x, int count) {
  if (count == 0) return x;
  if (count >= 128) return x != 0 ? 1 : 0;
  const bool lost = (x & ((Unsigned128{1} << count) - 1)) != 0;
  return x >> count | (lost ? 1 : 0);
}

}  // namespace

WideValue FromParts(std::uint64_t significand, int exponent) {
  // Beyond these bounds a nonzero significand overflows, or rounds to 0,
  // whatever the exact exponent; within them the rounding's exponent
  // arithmetic stays far inside int.
  const int bounded = std::clamp(exponent, -(1 << 20), 1 << 20);
  return RoundAndPackWide({false, bounded, significand});
}

WideParts TakeApart(WideValue x) {
  if (x.Significand == 0) return {x.Negative, 0, 0};
  const int shift = std::countl_zero(x.Significand);  // 0 unless subnormal
  const Unrounded u = Unpacked(x);
  return {x.Negative, u.Exponent - shift, x.Significand << shift};
}

WideValue Add(WideValue a, WideValue b) {
  Unrounded x = Unpacked(a);
  Unrounded y = Unpacked(b);
  if (x.Exponent < y.Exponent) std::swap(x, y);
  // Both significands at bits 63 to 126, so that the sum cannot pass bit
  // 127, and y aligned to x's weight. With no more than 63 bits of shift
  // nothing falls off; with more, y is below 2^63 while x is at least 2^126
  // (x is normal, y being that much smaller), so the result keeps at least
  // 126 bits and its half-way bit lies far above the folded last bit.
  const int apart = x.Exponent - y.Exponent;
  x.Significand <<= 63;
  x.Exponent -= 63;
  y.Significand = ShiftRightFolding(y.Significand << 63, apart);
  if (x.Negative == y.Negative) {
    x.Significand += y.Significand;
  } else if (x.Significand >= y.Significand) {
    x.Significand -= y.Significand;
    if (x.Significand == 0) x.Negative = false;  // an exact 0 is +0 when rounding to nearest
  } else {
    x.Significand = y.Significand - x.Significand;
    x.Negative = y.Negative;
  }
  return RoundAndPackWide(x);
}

WideValue Subtract(WideValue a, WideValue b) {
  return Add(a, Negate(b));
}

WideValue Multiply(WideValue a, WideValue b) {
  // The 128-bit product of the two significands is exact.
  const Unrounded x = Unpacked(a);
  const Unrounded y = Unpacked(b);
  return RoundAndPackWide({x.Negative != y.Negative, x.Exponent + y.Exponent,
                           Unsigned128{x.Significand} * y.Significand});
}

WideValue Divide(WideValue a, WideValue b) {
  if (b.Significand == 0) frame::Raise(frame::ErrorNumber::DivisionByZero);
  const bool negative = a.Negative != b.Negative;
  if (a.Significand == 0) return {negative, 0, 0};
  const WideParts x = TakeApart(a);
  const WideParts y = TakeApart(b);
  // Both significands lie in [2^63, 2^64), so x * 2^64 / y lies in
  // (2^63, 2^65). One more quotient bit when it is below 2^64 gives 65 bits
  // in all: the 64 to keep and the half-way bit, with the remainder telling
  // whether anything lies under it.
  const Unsigned128 dividend = Unsigned128{x.Significand} << 64;
  Unsigned128 quotient = dividend / y.Significand;
  Unsigned128 remainder = dividend % y.Significand;
  int exponent = x.Exponent - y.Exponent - 64;
  if ((quotient >> 64) == 0) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= y.Significand) {
      remainder -= y.Significand;
      quotient |= 1;
    }
    --exponent;
  }
  return RoundAndPackWide(
      {negative, exponent - 63, quotient << 63 | (remainder != 0 ? 1 : 0)});  // top at bit 127
}

float StoreAsReal(WideValue x) {
  return values::bit_cast<float>(static_cast<std::uint32_t>(InterchangeBits(kReal, x)));
}

double StoreAsDouble(WideValue x) {
  return values::bit_cast<double>(InterchangeBits(kDouble, x));
}

WideValue Floor(WideValue x) {
  if (x.Significand == 0) return x;            // +0 and -0 stay
  const int leading = x.Exponent - kWideBias;  // for a normal value
  if (x.Exponent == 0 || leading < 0) {        // 0 < |x| < 1
    return x.Negative ? FromWhole(-1) : WideValue{};
  }
  const int fractionBits = 63 - leading;
  if (fractionBits <= 0) return x;  // every bit weighs at least 1
  const std::uint64_t unit = std::uint64_t{1} << fractionBits;
  if ((x.Significand & (unit - 1)) == 0) return x;
  x.Significand &= ~(unit - 1);
  if (x.Negative) {
    // A negative value with a fraction floors to one more in magnitude than
    // its whole part; a carry out of the top makes that 2^(leading + 1).
    x.Significand += unit;
    if (x.Significand == 0) {
      x.Significand = std::uint64_t{1} << 63;
      ++x.Exponent;
    }
  }
  return x;
}

std::int64_t NearestWholeWithin(WideValue x, std::int64_t least, std::int64_t greatest) {
  std::uint64_t whole = 0;
  const int leading = x.Exponent - kWideBias;
  if (x.Significand == 0 || x.Exponent == 0 || leading < -1) {
    whole = 0;  // |x| below one half
  } else if (leading >= 62) {
    Overflow();  // |x| at least 2^62, beyond every range asked for
  } else {
    // 2 to 64 fraction bits: the value 1/2 has leading -1 and 64 of them.
    const int fractionBits = 63 - leading;
    const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
    const std::uint64_t rest = x.Significand & (half - 1 + half);
    whole = fractionBits == 64 ? 0 : x.Significand >> fractionBits;
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;  // whole <= 2^62
  }
  const auto magnitude = static_cast<std::int64_t>(whole);
  const std::int64_t nearest = x.Negative ? -magnitude : magnitude;
  if (nearest < least || nearest > greatest) Overflow();
  return nearest;
}

}  // namespace values::soft

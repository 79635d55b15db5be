// The software form of the wide format: against the x87 hardware on millions
// of operands drawn where rounding goes wrong, against MPFR on fewer, and on
// hand-picked cases that every machine runs.
//
// The random operands are the same on every platform: they come from a
// fixed generator and no library distribution is used. A failure
// names its seed; JULIAN_WIDE_SEED=<seed> repeats the run and
// JULIAN_WIDE_CASES=<count> sets the number of cases per operation.
#include "values/soft_wide.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#if JULIAN_TEST_WITH_MPFR
#include <gmp.h>
#include <mpfr.h>
#endif

#include "frame/fatal_error_testing.h"
#include "values/bit_cast.h"
#include "values/wide.h"

namespace values {
namespace {

using frame::ErrorNumber;
using soft::WideValue;

constexpr int kBias = soft::kWideBias;
constexpr int kGreatestExponent = soft::kGreatestWideExponent;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// The form behind Wide in this build: the differential test needs it to be
// the hardware one.
#if JULIAN_SOFT_WIDE
constexpr bool kHardwareInThisBuild = false;
#else
constexpr bool kHardwareInThisBuild = true;
#endif

// s x 2^(leading - 63): a normal value whose leading bit weighs 2^leading.
constexpr WideValue Normal(int leading, std::uint64_t significand) {
  return {false, static_cast<std::uint16_t>(leading + kBias), significand};
}
// s x 2^-16445, below the least normal value 2^-16382.
constexpr WideValue Subnormal(std::uint64_t significand) {
  return {false, 0, significand};
}
constexpr WideValue Minus(WideValue x) {
  return soft::Negate(x);
}

constexpr WideValue kOne = Normal(0, kTopBit);
constexpr WideValue kLargest = Normal(16383, kAllOnes);
constexpr WideValue kLeastNormal = Normal(-16382, kTopBit);
constexpr WideValue kLeastSubnormal = Subnormal(1);
constexpr WideValue kLargestSubnormal = Subnormal(kAllOnes >> 1);
constexpr WideValue kZero{};

// Texts put together for failure messages.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  return joined;
}

std::string Shown(WideValue x) {
  char text[64];
  std::snprintf(text, sizeof text, "{%c, 0x%04X, 0x%016" PRIX64 "}", x.Negative ? '-' : '+',
                x.Exponent, x.Significand);
  return text;
}

// ---------------------------------------------------------------------------
// Outcomes, compared bit for bit

// What an operation gave: a fault, or a wide result, or the bits of a real,
// a double, an integer or an ordering.
struct Outcome {
  std::optional<ErrorNumber> Fault;
  WideValue Value;
  std::uint64_t Bits = 0;

  [[maybe_unused]] friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string Shown(const Outcome& outcome) {
  if (outcome.Fault) return Joined({"fault ", std::to_string(static_cast<int>(*outcome.Fault))});
  char bits[32];
  std::snprintf(bits, sizeof bits, " 0x%" PRIX64, outcome.Bits);
  return Joined({Shown(outcome.Value), bits});
}

template <typename Action>
Outcome Trying(Action action) {
  try {
    return action();
  } catch (const frame::FatalError& error) {
    return {error.Number, {}, 0};
  }
}

Outcome OfWide(WideValue x) {
  return {std::nullopt, x, 0};
}
Outcome OfBits(std::uint64_t bits) {
  return {std::nullopt, {}, bits};
}
// An ordering as 0, 1 or 2 for less, equal and greater, with 4 added where
// == says equal, so that the two must agree.
template <typename Ordering>
Outcome OfOrdering(Ordering order, bool equal) {
  return OfBits((order < 0 ? 0u : order == 0 ? 1u : 2u) + (equal ? 4u : 0u));
}

// The layout of the value a Wide holds, read through its public parts:
// (-1)^n x s x 2^e with the top bit of s set, or zero.
WideValue LayoutOf(WideParts parts) {
  if (parts.Significand == 0) return {parts.Negative, 0, 0};
  const int leading = parts.Exponent + 63;
  if (leading >= 1 - kBias) {
    return {parts.Negative, static_cast<std::uint16_t>(leading + kBias), parts.Significand};
  }
  return {parts.Negative, 0, parts.Significand >> (1 - kBias - leading)};  // exact, subnormal
}

Wide WideOf(WideValue x) {
  const Wide magnitude = Wide::FromParts(x.Significand, std::max<int>(x.Exponent, 1) - kBias - 63);
  return x.Negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------
// Operands drawn where rounding goes wrong

// SplitMix64: a fixed, fast sequence of 64-bit draws from a seed, the same
// on every machine.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t operator()() {
    std::uint64_t z = state_ += 0x9E3779B97F4A7C15;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return z ^ z >> 31;
  }

 private:
  std::uint64_t state_;
};

class OperandMaker {
 public:
  explicit OperandMaker(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  // [0, n) for n up to 2^31, from 32 bits of a draw, two to a draw.
  int Below(int n) {
    if (!spare_) {
      spare_ = random_();
      return static_cast<int>((*spare_ & 0xFFFFFFFF) * static_cast<std::uint64_t>(n) >> 32);
    }
    const std::uint64_t half = *spare_ >> 32;
    spare_.reset();
    return static_cast<int>(half * static_cast<std::uint64_t>(n) >> 32);
  }
  bool OneIn(int n) { return Below(n) == 0; }

  // Significands with long runs of ones and zeros, a few lone bits, or a
  // random multiple of 2^k nudged by a little: these put ties, carries and
  // borrows at every rounding position.
  std::uint64_t Significand() {
    switch (Below(4)) {
      case 0:
        return Bits();
      case 1: {
        // Run lengths of 1 to 8, or 1 to 64, from a few bits each.
        const bool shortRuns = OneIn(2);
        const int lengthBits = shortRuns ? 3 : 6;
        std::uint64_t lengths = Bits();
        int left = 64;
        std::uint64_t s = 0;
        bool ones = OneIn(2);
        for (int at = 64; at > 0; ones = !ones) {
          if (left < lengthBits) {
            lengths = Bits();
            left = 64;
          }
          const int run = std::min(at, 1 + static_cast<int>(lengths & ((1u << lengthBits) - 1)));
          lengths >>= lengthBits;
          left -= lengthBits;
          at -= run;
          if (ones) s |= (kAllOnes >> (64 - run)) << at;
        }
        return s;
      }
      case 2: {
        std::uint64_t s = 0;
        for (int n = Below(4); n >= 0; --n) s |= std::uint64_t{1} << Below(64);
        return OneIn(2) ? s : ~s;
      }
      default: {
        const int k = Below(64);
        const std::uint64_t multiple = Bits() >> k << k;
        return multiple + static_cast<std::uint64_t>(Below(7) - 3);
      }
    }
  }

  // A biased exponent, often at the ends of the range.
  int Exponent() {
    switch (Below(8)) {
      case 0:
        return Below(kGreatestExponent + 1);
      case 1:
        return Below(70);  // subnormals and the least normals
      case 2:
        return kGreatestExponent - Below(70);
      default:
        return Near(kBias);
    }
  }
  int ExtremeExponent() { return OneIn(2) ? Below(70) : kGreatestExponent - Below(70); }
  int Near(int exponent) { return exponent + (OneIn(3) ? Below(5) - 2 : Below(141) - 70); }

  WideValue Value(int exponent) {
    if (OneIn(64)) return {OneIn(2), 0, 0};  // a zero of either sign
    const auto biased = static_cast<std::uint16_t>(std::clamp(exponent, 0, kGreatestExponent));
    std::uint64_t s = Significand();
    s = biased == 0 ? s & ~kTopBit : s | kTopBit;
    return {OneIn(2), biased, s};
  }

  // x with its significand moved by a few units in the last place, within
  // the same exponent: the cancellations of a difference.
  WideValue Beside(WideValue x) {
    const std::uint64_t moved = x.Significand + static_cast<std::uint64_t>(Below(9) - 4);
    if (x.Exponent == 0 ? (moved & kTopBit) != 0 : (moved & kTopBit) == 0) return x;
    x.Significand = moved;
    if (OneIn(2)) x.Negative = !x.Negative;
    return x;
  }

 private:
  Draws random_;
  std::optional<std::uint64_t> spare_;  // a draw whose upper half Below has not used yet
};

// The operands of one case: one or two wide values, or for FromParts the
// significand of A with the exponent Scale.
struct Operands {
  WideValue A{};
  WideValue B{};
  int Scale = 0;
};

// Two operands whose exponents are near each other, for sums.
Operands SumOperands(OperandMaker& make) {
  const WideValue a = make.Value(make.Exponent());
  if (make.OneIn(6)) return {a, make.Beside(a)};
  return {a, make.Value(make.OneIn(10) ? make.Exponent() : make.Near(a.Exponent))};
}
// Two operands whose product or quotient lies near an end of the range.
Operands ProductOperands(OperandMaker& make) {
  const int target = (make.OneIn(3) ? make.Exponent() : make.ExtremeExponent()) - kBias;
  const int a = make.Exponent();
  return {make.Value(a), make.Value(make.Near(target - (a - kBias) + kBias))};
}
Operands QuotientOperands(OperandMaker& make) {
  const int target = (make.OneIn(3) ? make.Exponent() : make.ExtremeExponent()) - kBias;
  const int a = make.Exponent();
  return {make.Value(a), make.Value(make.Near((a - kBias) - target + kBias))};
}
// Operands around the range of a narrower format, and around its least
// subnormal, where storing rounds and overflows.
Operands RealOperands(OperandMaker& make) {
  const int leading =
      make.OneIn(8) ? make.Exponent() - kBias : -149 - 66 + make.Below(128 + 70 + 66);
  return {make.Value(leading + kBias), {}};
}
Operands DoubleOperands(OperandMaker& make) {
  const int leading =
      make.OneIn(8) ? make.Exponent() - kBias : -1074 - 66 + make.Below(1024 + 1074 + 70 + 66);
  return {make.Value(leading + kBias), {}};
}
// Operands near the integers and their halves, up to where every bit is
// whole, and for rounding up to past the 16-bit and 32-bit ends.
Operands WholeOperands(OperandMaker& make) {
  const int leading = make.OneIn(8) ? make.Exponent() - kBias : make.Below(70) - 3;
  return {make.Value(leading + kBias), {}};
}
Operands IntegerOperands(OperandMaker& make) {
  const int leading = make.OneIn(8) ? make.Exponent() - kBias : make.Below(21) - 3;
  return {make.Value(leading + kBias), {}};
}
Operands LongOperands(OperandMaker& make) {
  const int leading = make.OneIn(8) ? make.Exponent() - kBias : make.Below(37) - 3;
  return {make.Value(leading + kBias), {}};
}
// Operands that are often equal, opposite or a unit apart.
Operands ComparedOperands(OperandMaker& make) {
  const Operands near = SumOperands(make);
  switch (make.Below(4)) {
    case 0:
      return {near.A, near.A};
    case 1:
      return {near.A, make.Beside(near.A)};
    default:
      return near;
  }
}
// A significand and an exponent for FromParts, drawn around the ends of the
// wide range in its terms (s x 2^e), with the far ends of int now and then.
Operands FromPartsOperands(OperandMaker& make) {
  std::uint64_t s = make.Significand() >> (make.OneIn(2) ? make.Below(64) : 0);
  int exponent = 0;
  switch (make.Below(5)) {
    case 0:
      exponent = -16445 - make.Below(70);  // down to 0 and the least subnormals
      break;
    case 1:
      exponent = 16384 - 64 + make.Below(70) - 35;  // up to the largest value
      break;
    case 2:
      exponent = -16382 - 64 + make.Below(140) - 70;  // across the least normal
      break;
    case 3:
      exponent = make.Below(141) - 70;
      break;
    default:
      exponent = make.OneIn(2) ? std::numeric_limits<int>::max() - make.Below(3)
                               : std::numeric_limits<int>::min() + make.Below(3);
  }
  return {{false, 0, s}, {}, exponent};
}

// ---------------------------------------------------------------------------
// The operations, in the three forms that are compared

// One operation: how its operands are drawn, and what the software form,
// the hardware form and MPFR make of them.
struct Operation {
  const char* Name;
  Operands (*Draw)(OperandMaker&);
  Outcome (*Soft)(Operands);
  Outcome (*Hardware)(Operands);
};

void PrintTo(const Operation& operation, std::ostream* out) {
  *out << operation.Name;
}

std::uint64_t RealBits(float x) {
  return values::bit_cast<std::uint32_t>(x);
}
std::uint64_t DoubleBits(double x) {
  return values::bit_cast<std::uint64_t>(x);
}
std::uint64_t WholeBits(std::int64_t x) {
  return static_cast<std::uint64_t>(x);
}

const Operation kOperations[] = {
    {"Add", SumOperands, [](Operands x) { return OfWide(soft::Add(x.A, x.B)); },
     [](Operands x) { return OfWide(LayoutOf((WideOf(x.A) + WideOf(x.B)).Parts())); }},
    {"Subtract", SumOperands, [](Operands x) { return OfWide(soft::Subtract(x.A, x.B)); },
     [](Operands x) { return OfWide(LayoutOf((WideOf(x.A) - WideOf(x.B)).Parts())); }},
    {"Multiply", ProductOperands, [](Operands x) { return OfWide(soft::Multiply(x.A, x.B)); },
     [](Operands x) { return OfWide(LayoutOf((WideOf(x.A) * WideOf(x.B)).Parts())); }},
    {"Divide", QuotientOperands, [](Operands x) { return OfWide(soft::Divide(x.A, x.B)); },
     [](Operands x) { return OfWide(LayoutOf((WideOf(x.A) / WideOf(x.B)).Parts())); }},
    {"StoreAsReal", RealOperands,
     [](Operands x) { return OfBits(RealBits(soft::StoreAsReal(x.A))); },
     [](Operands x) { return OfBits(RealBits(StoreAsReal(WideOf(x.A)))); }},
    {"StoreAsDouble", DoubleOperands,
     [](Operands x) { return OfBits(DoubleBits(soft::StoreAsDouble(x.A))); },
     [](Operands x) { return OfBits(DoubleBits(StoreAsDouble(WideOf(x.A)))); }},
    {"Floor", WholeOperands, [](Operands x) { return OfWide(soft::Floor(x.A)); },
     [](Operands x) { return OfWide(LayoutOf(Floor(WideOf(x.A)).Parts())); }},
    {"RoundToInteger", IntegerOperands,
     [](Operands x) { return OfBits(WholeBits(soft::NearestWholeWithin(x.A, -32768, 32767))); },
     [](Operands x) { return OfBits(WholeBits(RoundToInteger(WideOf(x.A)))); }},
    {"RoundToLong", LongOperands,
     [](Operands x) {
       return OfBits(WholeBits(soft::NearestWholeWithin(x.A, -2147483648LL, 2147483647)));
     },
     [](Operands x) { return OfBits(WholeBits(RoundToLong(WideOf(x.A)))); }},
    {"Compare", ComparedOperands,
     [](Operands x) {
       const std::weak_ordering order = soft::Compare(x.A, x.B);
       return OfOrdering(order, order == 0);
     },
     [](Operands x) {
       const Wide a = WideOf(x.A);
       const Wide b = WideOf(x.B);
       return OfOrdering(a <=> b, a == b);
     }},
    {"FromParts", FromPartsOperands,
     [](Operands x) { return OfWide(soft::FromParts(x.A.Significand, x.Scale)); },
     [](Operands x) {
       return OfWide(LayoutOf(Wide::FromParts(x.A.Significand, x.Scale).Parts()));
     }},
};

std::string ShownOperands(const Operation& operation, const Operands& x) {
  if (operation.Draw == FromPartsOperands) {
    char text[64];
    std::snprintf(text, sizeof text, "(0x%016" PRIX64 ", %d)", x.A.Significand, x.Scale);
    return text;
  }
  return Joined({"(", Shown(x.A), ", ", Shown(x.B), ")"});
}

// ---------------------------------------------------------------------------
// Sweeps

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoull(text, nullptr, 0) : otherwise;
}

const std::uint64_t kSeed = FromEnvironment("JULIAN_WIDE_SEED", 0x3C23D70A5EEDF00D);

// Cases come in chunks of a fixed size, chunk k drawn from the engine seeded
// with seed + k, so that a run is the same however many threads share it.
constexpr std::uint64_t kChunk = 1 << 16;

// Runs `check(make)` `cases` times on all hardware threads; it gives an
// empty text when the case passes. Gives the first few failures, each
// naming where it was drawn.
template <typename Check>
std::vector<std::string> Sweep(std::uint64_t cases, bool threaded, Check check) {
  const std::uint64_t chunks = (cases + kChunk - 1) / kChunk;
  std::atomic<std::uint64_t> next{0};
  std::mutex guard;
  std::vector<std::string> failures;
  auto work = [&] {
    for (std::uint64_t chunk = next++; chunk < chunks; chunk = next++) {
      OperandMaker make(kSeed + chunk);
      const std::uint64_t count = std::min(kChunk, cases - chunk * kChunk);
      for (std::uint64_t i = 0; i < count; ++i) {
        std::string failure = check(make);
        if (failure.empty()) continue;
        const std::lock_guard<std::mutex> lock(guard);
        char where[96];
        std::snprintf(where, sizeof where,
                      "seed 0x%" PRIX64 " chunk %" PRIu64 " case %" PRIu64 ": ", kSeed, chunk, i);
        if (failures.size() < 10) failures.push_back(Joined({where, failure}));
      }
    }
  };
  const unsigned threads = threaded ? static_cast<unsigned>(std::min<std::uint64_t>(
                                          std::thread::hardware_concurrency(), chunks))
                                    : 1;
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return failures;
}

[[maybe_unused]] void ExpectNoFailures(const std::vector<std::string>& failures) {
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

// ---------------------------------------------------------------------------
// MPFR, the reference

#if JULIAN_TEST_WITH_MPFR

static_assert(sizeof(unsigned long) == 8, "MPFR takes the 64-bit significands as unsigned long");

// One MPFR number of the wide precision, or of another.
class Number {
 public:
  explicit Number(mpfr_prec_t precision = 64) { mpfr_init2(value_, precision); }
  ~Number() { mpfr_clear(value_); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpfr_ptr operator*() { return value_; }

 private:
  mpfr_t value_;
};

// In MPFR's terms a value is m x 2^e with m in [1/2, 1): the least wide
// subnormal 2^-16445 has e = -16444, and the largest wide value, just below
// 2^16384, has e = 16384. With this range and mpfr_subnormalize, MPFR at
// 64 bits rounds exactly as the wide format does.
class WideRange {
 public:
  WideRange() : least_(mpfr_get_emin()), greatest_(mpfr_get_emax()) {
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
  }
  ~WideRange() {
    mpfr_set_emin(least_);
    mpfr_set_emax(greatest_);
  }
  WideRange(const WideRange&) = delete;
  WideRange& operator=(const WideRange&) = delete;

 private:
  mpfr_exp_t least_, greatest_;
};

void SetExactly(mpfr_ptr out, WideValue x) {
  if (x.Significand == 0) {
    mpfr_set_zero(out, x.Negative ? -1 : 1);
    return;
  }
  mpfr_set_ui_2exp(out, x.Significand, std::max<int>(x.Exponent, 1) - kBias - 63, MPFR_RNDN);
  if (x.Negative) mpfr_neg(out, out, MPFR_RNDN);
}

// The wide result of an MPFR operation that gave `ternary`, rounded as the
// wide format rounds; "Overflow" when it became infinite.
Outcome WideResult(mpfr_ptr result, int ternary) {
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  if (mpfr_inf_p(result)) return {ErrorNumber::Overflow, {}, 0};
  if (mpfr_zero_p(result)) return OfWide({mpfr_signbit(result) != 0, 0, 0});
  mpz_t significand;
  mpz_init(significand);
  const mpfr_exp_t exponent = mpfr_get_z_2exp(significand, result);
  const WideValue value = LayoutOf(
      {mpfr_signbit(result) != 0, static_cast<int>(exponent), mpz_getlimbn(significand, 0)});
  mpz_clear(significand);
  return OfWide(value);
}

Outcome OracleStore(mpfr_ptr a, bool real) {
  const double stored = real ? mpfr_get_flt(a, MPFR_RNDN) : mpfr_get_d(a, MPFR_RNDN);
  if (std::isinf(stored)) return {ErrorNumber::Overflow, {}, 0};
  return OfBits(real ? RealBits(static_cast<float>(stored)) : DoubleBits(stored));
}

Outcome OracleNearestWhole(mpfr_ptr a, long greatest) {
  Number nearest;
  mpfr_rint(*nearest, a, MPFR_RNDN);  // ties to even
  if (mpfr_cmp_si(*nearest, -greatest - 1) < 0 || mpfr_cmp_si(*nearest, greatest) > 0) {
    return {ErrorNumber::Overflow, {}, 0};
  }
  return OfBits(WholeBits(mpfr_get_si(*nearest, MPFR_RNDN)));
}

// How MPFR works an operation, given its operands held exactly.
using OracleStep = Outcome (*)(mpfr_ptr a, mpfr_ptr b, const Operands& x);

OracleStep OracleFor(std::string_view name) {
  struct Entry {
    std::string_view Name;
    OracleStep Step;
  };
  static const Entry kSteps[] = {
      {"Add",
       [](mpfr_ptr a, mpfr_ptr b, const Operands&) {
         Number r;
         return WideResult(*r, mpfr_add(*r, a, b, MPFR_RNDN));
       }},
      {"Subtract",
       [](mpfr_ptr a, mpfr_ptr b, const Operands&) {
         Number r;
         return WideResult(*r, mpfr_sub(*r, a, b, MPFR_RNDN));
       }},
      {"Multiply",
       [](mpfr_ptr a, mpfr_ptr b, const Operands&) {
         Number r;
         return WideResult(*r, mpfr_mul(*r, a, b, MPFR_RNDN));
       }},
      {"Divide",
       [](mpfr_ptr a, mpfr_ptr b, const Operands&) {
         if (mpfr_zero_p(b)) return Outcome{ErrorNumber::DivisionByZero, {}, 0};
         Number r;
         return WideResult(*r, mpfr_div(*r, a, b, MPFR_RNDN));
       }},
      {"StoreAsReal", [](mpfr_ptr a, mpfr_ptr, const Operands&) { return OracleStore(a, true); }},
      {"StoreAsDouble",
       [](mpfr_ptr a, mpfr_ptr, const Operands&) { return OracleStore(a, false); }},
      {"Floor",
       [](mpfr_ptr a, mpfr_ptr, const Operands&) {
         Number r;
         return WideResult(*r, mpfr_floor(*r, a));
       }},
      {"RoundToInteger",
       [](mpfr_ptr a, mpfr_ptr, const Operands&) { return OracleNearestWhole(a, 32767); }},
      {"RoundToLong",
       [](mpfr_ptr a, mpfr_ptr, const Operands&) { return OracleNearestWhole(a, 2147483647); }},
      {"Compare",
       [](mpfr_ptr a, mpfr_ptr b, const Operands&) {
         return OfOrdering(mpfr_cmp(a, b), mpfr_equal_p(a, b) != 0);
       }},
      {"FromParts",
       [](mpfr_ptr, mpfr_ptr, const Operands& x) {
         Number r;
         return WideResult(*r, mpfr_set_ui_2exp(*r, x.A.Significand, x.Scale, MPFR_RNDN));
       }},
  };
  for (const Entry& entry : kSteps)
    if (entry.Name == name) return entry.Step;
  return nullptr;
}

Outcome Oracle(OracleStep step, const Operands& x) {
  const WideRange range;
  Number a, b;
  SetExactly(*a, x.A);
  SetExactly(*b, x.B);
  return step(*a, *b, x);
}

#endif  // JULIAN_TEST_WITH_MPFR

// ---------------------------------------------------------------------------
// Hand-picked cases, on every machine; the hardware form and MPFR must
// give the same where this build has them

const Operation& OperationNamed(std::string_view name) {
  for (const Operation& operation : kOperations)
    if (operation.Name == name) return operation;
  std::abort();
}

Outcome Gives(WideValue x) {
  return OfWide(x);
}
Outcome GivesBits(std::uint64_t bits) {
  return OfBits(bits);
}
Outcome GivesWhole(std::int64_t x) {
  return OfBits(WholeBits(x));
}
Outcome Faults(ErrorNumber error) {
  return {error, {}, 0};
}
const Outcome kLess = OfOrdering(-1, false);
const Outcome kEqual = OfOrdering(0, true);
const Outcome kGreater = OfOrdering(1, false);

struct Case {
  const char* Rule;
  Operands X;
  Outcome Expected;
};

template <std::size_t Count>
void ExpectCases(std::string_view name, const Case (&cases)[Count]) {
  const Operation& operation = OperationNamed(name);
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined({name, ShownOperands(operation, c.X), ": ", c.Rule}));
    EXPECT_EQ(Shown(Trying([&] { return operation.Soft(c.X); })), Shown(c.Expected));
    if (kHardwareInThisBuild) {
      EXPECT_EQ(Shown(Trying([&] { return operation.Hardware(c.X); })), Shown(c.Expected))
          << "the hardware form";
    }
#if JULIAN_TEST_WITH_MPFR
    EXPECT_EQ(Shown(Oracle(OracleFor(name), c.X)), Shown(c.Expected)) << "MPFR";
#endif
  }
}

constexpr WideValue kHalf = Normal(-1, kTopBit);
constexpr WideValue kThree = Normal(1, 0xC000000000000000);

TEST(SoftWide, SumsRoundToNearestEven) {
  const Case cases[] = {
      {"1 + 2^-64 is a tie: the even 1", {kOne, Normal(-64, kTopBit)}, Gives(kOne)},
      {"a tie from an odd last bit goes up",
       {Normal(0, kTopBit | 1), Normal(-64, kTopBit)},
       Gives(Normal(0, kTopBit | 2))},
      // The bit that breaks the tie lies 127 places below 1, past the
      // aligned significand: only the folded bit carries it.
      {"a bit far below breaks the tie",
       {kOne, Normal(-64, kTopBit | 1)},
       Gives(Normal(0, kTopBit | 1))},
      {"the carry of a rounding moves the exponent",
       {Normal(0, kAllOnes), Normal(-64, kTopBit)},
       Gives(Normal(1, kTopBit))},
      // Below 1 the unit is 2^-64: 1 - 2^-65 lies halfway to 1 - 2^-64.
      {"a borrow onto a tie goes to the even 1", {kOne, Minus(Normal(-65, kTopBit))}, Gives(kOne)},
      {"a little more goes down",
       {kOne, Minus(Normal(-65, kTopBit | 1))},
       Gives(Normal(-1, kAllOnes))},
      {"cancellation is exact", {Normal(0, kTopBit | 1), Minus(kOne)}, Gives(Normal(-63, kTopBit))},
      {"x - x is +0", {Minus(kOne), kOne}, Gives(kZero)},
      {"-0 + -0 is -0", {Minus(kZero), Minus(kZero)}, Gives(Minus(kZero))},
      {"+0 + -0 is +0", {kZero, Minus(kZero)}, Gives(kZero)},
      {"subnormals add into the least normal",
       {kLargestSubnormal, kLeastSubnormal},
       Gives(kLeastNormal)},
      {"and subtract back out of it",
       {kLeastNormal, Minus(kLeastSubnormal)},
       Gives(kLargestSubnormal)},
      {"half a unit above the largest value overflows",
       {kLargest, Normal(16319, kTopBit)},
       Faults(ErrorNumber::Overflow)},
      {"just under half a unit stays the largest",
       {kLargest, Normal(16318, kAllOnes)},
       Gives(kLargest)},
  };
  ExpectCases("Add", cases);
  const Case differences[] = {
      {"x - x is +0", {kThree, kThree}, Gives(kZero)},
      {"-0 - +0 is -0", {Minus(kZero), kZero}, Gives(Minus(kZero))},
  };
  ExpectCases("Subtract", differences);
}

TEST(SoftWide, ProductsAndQuotientsRoundToNearestEven) {
  const Case products[] = {
      {"(1 + 2^-63)^2 drops its 2^-126",
       {Normal(0, kTopBit | 1), Normal(0, kTopBit | 1)},
       Gives(Normal(0, kTopBit | 2))},
      // (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64: half a unit above an even value.
      {"a tie stays even",
       {Normal(0, kTopBit | 1ull << 31), Normal(0, kTopBit | 1ull << 31)},
       Gives(Normal(0, kTopBit | 1ull << 32))},
      // (1 + 3 x 2^-32)(1 + 2^-32) = 1 + 2^-30 + 2^-63 + 2^-64: odd, and a tie.
      {"a tie from odd goes up",
       {Normal(0, kTopBit | 3ull << 31), Normal(0, kTopBit | 1ull << 31)},
       Gives(Normal(0, kTopBit | 1ull << 33 | 2))},
      {"the least normal halved is an exact subnormal",
       {kLeastNormal, kHalf},
       Gives(Subnormal(kTopBit >> 1))},
      {"half the least subnormal is a tie: 0", {kLeastSubnormal, kHalf}, Gives(kZero)},
      {"three quarters of it round up to it",
       {kLeastSubnormal, Normal(-1, 0xC000000000000000)},
       Gives(kLeastSubnormal)},
      {"1.5 least subnormals are a tie: 2", {Subnormal(3), kHalf}, Gives(Subnormal(2))},
      {"a subnormal rounds up into the least normal",
       {kLargestSubnormal, Normal(0, kTopBit | 1)},
       Gives(kLeastNormal)},
      {"a zero product keeps the sign", {Minus(kOne), kZero}, Gives(Minus(kZero))},
      {"2^16383 x 2 overflows",
       {Normal(16383, kTopBit), Normal(1, kTopBit)},
       Faults(ErrorNumber::Overflow)},
  };
  ExpectCases("Multiply", products);
  const Case quotients[] = {
      {"1/3 rounds up in its last place", {kOne, kThree}, Gives(Normal(-2, 0xAAAAAAAAAAAAAAAB))},
      {"x / -x is -1", {kThree, Minus(kThree)}, Gives(Minus(kOne))},
      // 2^63 / 3 = 0x2AAAAAAAAAAAAAAA + 2/3 least subnormals.
      {"the least normal / 3 rounds among the subnormals",
       {kLeastNormal, kThree},
       Gives(Subnormal(0x2AAAAAAAAAAAAAAB))},
      {"2^-16446 is a tie between 0 and the least subnormal",
       {kLeastNormal, Normal(64, kTopBit)},
       Gives(kZero)},
      {"1 / the least subnormal overflows", {kOne, kLeastSubnormal}, Faults(ErrorNumber::Overflow)},
      {"dividing by -0", {kOne, Minus(kZero)}, Faults(ErrorNumber::DivisionByZero)},
      {"0 / 0 is a division by zero too", {kZero, kZero}, Faults(ErrorNumber::DivisionByZero)},
      {"0 / -3 is -0", {kZero, Minus(kThree)}, Gives(Minus(kZero))},
  };
  ExpectCases("Divide", quotients);
}

TEST(SoftWide, StoresRoundOnceWithTheirSubnormalsAndOverflow) {
  const Case reals[] = {
      {"1 + 2^-24 is a tie: the even 1", {Normal(0, kTopBit | 1ull << 39)}, GivesBits(0x3F800000)},
      {"a tie from odd goes up", {Normal(0, kTopBit | 3ull << 39)}, GivesBits(0x3F800002)},
      {"the last wide bit breaks the tie",
       {Normal(0, kTopBit | 1ull << 39 | 1)},
       GivesBits(0x3F800001)},
      {"a subnormal tie goes to even", {Normal(-149, 0xC000000000000000)}, GivesBits(0x00000002)},
      {"half the least subnormal is 0", {Normal(-150, kTopBit)}, GivesBits(0x00000000)},
      {"a little more is the least subnormal", {Normal(-150, kTopBit | 1)}, GivesBits(0x00000001)},
      {"the largest subnormal and a half rounds into the normals",
       {Normal(-127, 0xFFFFFF0000000000)},
       GivesBits(0x00800000)},
      {"a wide subnormal is -0 as a real", {Minus(kLeastSubnormal)}, GivesBits(0x80000000)},
      {"halfway to 2^128 overflows",
       {Normal(127, 0xFFFFFF8000000000)},
       Faults(ErrorNumber::Overflow)},
      {"just below stays the largest real",
       {Normal(127, 0xFFFFFF7FFFFFFFFF)},
       GivesBits(0x7F7FFFFF)},
      {"the largest wide value overflows", {Minus(kLargest)}, Faults(ErrorNumber::Overflow)},
  };
  ExpectCases("StoreAsReal", reals);
  const Case doubles[] = {
      {"1 + 2^-53 is a tie: the even 1",
       {Normal(0, kTopBit | 1ull << 10)},
       GivesBits(0x3FF0000000000000)},
      {"three quarters of the least subnormal round up to it",
       {Normal(-1075, 0xC000000000000000)},
       GivesBits(0x0000000000000001)},
      {"halfway to 2^1024 overflows",
       {Normal(1023, 0xFFFFFFFFFFFFFC00)},
       Faults(ErrorNumber::Overflow)},
      {"just below stays the largest double",
       {Normal(1023, 0xFFFFFFFFFFFFFBFF)},
       GivesBits(0x7FEFFFFFFFFFFFFF)},
  };
  ExpectCases("StoreAsDouble", doubles);
}

TEST(SoftWide, WholeNumbersAreExact) {
  const Case floors[] = {
      {"-(2 - 2^-63) floors to -2, carrying into the exponent",
       {Minus(Normal(0, kAllOnes))},
       Gives(Minus(Normal(1, kTopBit)))},
      {"-0 stays -0", {Minus(kZero)}, Gives(Minus(kZero))},
      {"a negative subnormal floors to -1", {Minus(kLeastSubnormal)}, Gives(Minus(kOne))},
      {"a positive fraction floors to +0", {Normal(-1, kAllOnes)}, Gives(kZero)},
      {"2^62 + 1/2 floors to 2^62", {Normal(62, kTopBit | 1)}, Gives(Normal(62, kTopBit))},
      {"the largest value is whole", {kLargest}, Gives(kLargest)},
  };
  ExpectCases("Floor", floors);
  const Case nearest[] = {
      {"one half is a tie: the even 0", {kHalf}, GivesWhole(0)},
      {"just above one half is 1", {Normal(-1, kTopBit | 1)}, GivesWhole(1)},
      {"just below one half is 0", {Normal(-2, kAllOnes)}, GivesWhole(0)},
      {"2^30 + 1/2 is a tie: the even 2^30",
       {Normal(30, kTopBit | 1ull << 32)},
       GivesWhole(1 << 30)},
      {"-(2^31 + 1/2) is a tie: the even -2^31, in range",
       {Minus(Normal(31, kTopBit | 1ull << 31))},
       GivesWhole(-2147483648LL)},
      {"-(2^31 + 1) is out of range",
       {Minus(Normal(31, kTopBit | 1ull << 32))},
       Faults(ErrorNumber::Overflow)},
      {"the largest value is out of range", {kLargest}, Faults(ErrorNumber::Overflow)},
  };
  ExpectCases("RoundToLong", nearest);
}

TEST(SoftWide, ComparisonsAreExact) {
  const Case cases[] = {
      {"+0 and -0 are equal", {kZero, Minus(kZero)}, kEqual},
      {"-0 lies below the least subnormal", {Minus(kZero), kLeastSubnormal}, kLess},
      {"the least negative subnormal lies below +0", {Minus(kLeastSubnormal), kZero}, kLess},
      {"the largest subnormal lies below the least normal",
       {kLargestSubnormal, kLeastNormal},
       kLess},
      {"between negatives the larger magnitude is less", {Minus(kThree), Minus(kOne)}, kLess},
      {"one unit in the last place counts", {Normal(0, kTopBit | 1), kOne}, kGreater},
  };
  ExpectCases("Compare", cases);
}

TEST(SoftWide, PartsRoundOnlyAmongTheSubnormals) {
  const Case cases[] = {
      {"2^64 - 1 is exact", {{false, 0, kAllOnes}, {}, 0}, Gives(Normal(63, kAllOnes))},
      {"below half the least subnormal: 0", {{false, 0, 1}, {}, -16447}, Gives(kZero)},
      {"half the least subnormal is a tie: 0", {{false, 0, 1}, {}, -16446}, Gives(kZero)},
      {"three quarters of it round up to it", {{false, 0, 3}, {}, -16447}, Gives(kLeastSubnormal)},
      {"the largest subnormal and a half rounds into the normals",
       {{false, 0, kAllOnes}, {}, -16446},
       Gives(kLeastNormal)},
      {"the largest value", {{false, 0, kAllOnes}, {}, 16320}, Gives(kLargest)},
      {"twice the largest overflows",
       {{false, 0, kAllOnes}, {}, 16321},
       Faults(ErrorNumber::Overflow)},
      {"so does 2^16384", {{false, 0, 1}, {}, 16384}, Faults(ErrorNumber::Overflow)},
      {"an exponent at the end of int",
       {{false, 0, 1}, {}, std::numeric_limits<int>::max()},
       Faults(ErrorNumber::Overflow)},
      {"zero at any exponent", {{false, 0, 0}, {}, std::numeric_limits<int>::max()}, Gives(kZero)},
  };
  ExpectCases("FromParts", cases);
}

// A digest of every outcome of a fixed stream of cases, recorded from the
// x87 hardware: the software form must give it on every machine, and the
// hardware form where the build has it. A change to the operand makers
// changes the stream; record the digest again from a hardware build.
class Digest {
 public:
  void Add(const Outcome& outcome) {
    Fold(outcome.Fault ? static_cast<std::uint64_t>(*outcome.Fault) : 0);
    Fold(outcome.Value.Negative ? 1 : 0);
    Fold(outcome.Value.Exponent);
    Fold(outcome.Value.Significand);
    Fold(outcome.Bits);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Fold(std::uint64_t word) {  // FNV-1a, a byte at a time
    for (int byte = 0; byte < 8; ++byte, word >>= 8)
      hash_ = (hash_ ^ (word & 0xFF)) * 0x100000001B3;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325;
};

TEST(SoftWide, SameBytesOnEveryMachine) {
  constexpr std::uint64_t kRecorded = 0x813C4278D07B7884;
  Digest soft, hardware;
  for (const Operation& operation : kOperations) {
    OperandMaker make(0x0123456789ABCDEF);
    for (int i = 0; i < 20'000; ++i) {
      const Operands x = operation.Draw(make);
      soft.Add(Trying([&] { return operation.Soft(x); }));
      if (kHardwareInThisBuild) hardware.Add(Trying([&] { return operation.Hardware(x); }));
    }
  }
  EXPECT_EQ(soft.Value(), kRecorded) << std::hex << soft.Value();
  if (kHardwareInThisBuild) {
    EXPECT_EQ(hardware.Value(), kRecorded) << std::hex << hardware.Value();
  }
}

// ---------------------------------------------------------------------------
// The software form against the hardware

const std::uint64_t kDifferentialCases = FromEnvironment("JULIAN_WIDE_CASES", 1'000'000);

// Only a build with the hardware form has it to compare with: elsewhere
// these tests are not there at all, rather than always skipped.
#if !JULIAN_SOFT_WIDE
// Whether x is in the layout the format allows: the integer bit set exactly
// for the normal exponents, and no infinity or NaN.
bool IsCanonical(WideValue x) {
  return x.Exponent <= kGreatestExponent && (x.Exponent != 0) == ((x.Significand & kTopBit) != 0);
}

class SoftAgainstHardware : public testing::TestWithParam<Operation> {};

TEST_P(SoftAgainstHardware, SameBitsAndSameFaults) {
  const Operation& operation = GetParam();
  ExpectNoFailures(Sweep(kDifferentialCases, true, [&](OperandMaker& make) -> std::string {
    const Operands x = operation.Draw(make);
    const Outcome soft = Trying([&] { return operation.Soft(x); });
    const Outcome hardware = Trying([&] { return operation.Hardware(x); });
    if (soft == hardware && IsCanonical(soft.Value)) return {};
    return Joined({operation.Name, ShownOperands(operation, x), ": soft ", Shown(soft),
                   ", hardware ", Shown(hardware)});
  }));
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftAgainstHardware, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(SoftAgainstHardware, EveryKindEntersExactly) {
  auto expectSame = [](WideValue soft, Wide hardware) -> std::string {
    const WideValue seen = LayoutOf(hardware.Parts());
    if (soft == seen && IsCanonical(soft)) return {};
    return Joined({"soft ", Shown(soft), ", hardware ", Shown(seen)});
  };
  for (int i = -32768; i <= 32767; ++i) {
    const auto value = static_cast<Integer>(i);
    EXPECT_EQ(expectSame(soft::FromWhole(value), Wide(value)), "") << i;
  }
  for (const Long value : {Long{-2147483647 - 1}, Long{2147483647}, Long{-1}, Long{0}}) {
    EXPECT_EQ(expectSame(soft::FromWhole(value), Wide(value)), "") << value;
  }
  ExpectNoFailures(Sweep(kDifferentialCases / 2, true, [&](OperandMaker& make) -> std::string {
    const std::uint64_t bits = make.Bits();
    const auto real = values::bit_cast<Real>(static_cast<std::uint32_t>(bits));
    const Double number = values::bit_cast<Double>(bits);
    const auto whole = static_cast<Long>(bits >> make.Below(64));
    std::string failure;
    if (std::isfinite(real)) failure += expectSame(soft::FromReal(real), Wide(real));
    if (std::isfinite(number)) failure += expectSame(soft::FromDouble(number), Wide(number));
    failure += expectSame(soft::FromWhole(whole), Wide(whole));
    return failure.empty() ? failure : Joined({"bits ", std::to_string(bits), ": ", failure});
  }));
}

#endif  // !JULIAN_SOFT_WIDE

// ---------------------------------------------------------------------------
// The software form against MPFR

// Unused where there is no MPFR to hold the cases against.
[[maybe_unused]] const std::uint64_t kOracleCases = kDifferentialCases / 4;

class SoftAgainstMpfr : public testing::TestWithParam<Operation> {
 protected:
  void SetUp() override {
#if !JULIAN_TEST_WITH_MPFR
    GTEST_SKIP() << "skipped: install the Debian package libmpfr-dev";
#endif
  }
};

TEST_P(SoftAgainstMpfr, SameBitsAndSameFaults) {
#if JULIAN_TEST_WITH_MPFR
  const Operation& operation = GetParam();
  const OracleStep step = OracleFor(operation.Name);
  ASSERT_NE(step, nullptr) << operation.Name;
  // MPFR's exponent range is per thread only where it was built so.
  const bool threads = mpfr_buildopt_tls_p() != 0;
  ExpectNoFailures(Sweep(kOracleCases, threads, [&](OperandMaker& make) -> std::string {
    const Operands x = operation.Draw(make);
    const Outcome soft = Trying([&] { return operation.Soft(x); });
    const Outcome oracle = Oracle(step, x);
    if (soft == oracle) return {};
    return Joined({operation.Name, ShownOperands(operation, x), ": soft ", Shown(soft), ", MPFR ",
                   Shown(oracle)});
  }));
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftAgainstMpfr, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace values

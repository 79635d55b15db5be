// Every finite real against MPFR: NumberText of each real, of both signs,
// must show the digits and power of ten that the oracle gives, in the form
// they call for.
//
//   number_text_exhaustive_test            every finite real
//   number_text_exhaustive_test --decades  every real from 1e-8 to 1e8
//
// The work is split across the hardware threads. Exits 0 only when no text
// differs; prints the counts and the first mismatches.
//
// Beside the check it counts the reals where the 16-digit step could make a
// difference, to show what the rules leave open:
//   - reals whose exact value is a half at the 16th digit: whether such a
//     half goes to the even digit or away from zero must never change the
//     seven digits of a real;
//   - reals whose 16 digits end in an eighth digit 5 followed by zeros:
//     unless the exact value is that half itself, rounding first to 16 digits
//     would move the result away from the nearest seven digits.
#include <mpfr.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "values/number_text.h"
#include "values/number_text_oracle.h"

namespace {

using values::oracle::MpfrOracle;
using values::oracle::Tally;

std::uint32_t BitsOf(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// The first real at or above 10^power (rounding up) or at or below it.
float RealAtPowerOfTen(int power, mpfr_rnd_t rounding) {
  mpfr_t ten;
  mpfr_init2(ten, 256);
  mpfr_set_str(ten, ("1e" + std::to_string(power)).c_str(), 10, MPFR_RNDN);
  const float real = mpfr_get_flt(ten, rounding);
  mpfr_clear(ten);
  return real;
}

// Whether the exact value of a positive real is a half at the 16th digit:
// m x 2^-n with m odd is the whole number m x 5^n times 10^-n, whose last
// digit is 5; the half stands at the 16th digit when that number has 17
// digits.
bool IsHalfAtSixteenthDigit(float value) {
  const std::uint32_t bits = BitsOf(value);
  const int field = static_cast<int>(bits >> 23);
  std::uint64_t m = bits & 0x7fffff;
  int n = 149;  // a subnormal is m x 2^-149
  if (field != 0) {
    m |= 0x800000;
    n = 150 - field;
  }
  while (m % 2 == 0 && n > 0) {
    m /= 2;
    --n;
  }
  if (n <= 0) return false;  // whole: m x 2^k of 8 digits or an even number
  constexpr std::uint64_t kSeventeenDigits = 100'000'000'000'000'000;
  std::uint64_t digits = m;
  for (int i = 0; i < n; ++i) {
    if (digits > kSeventeenDigits / 5) return false;
    digits *= 5;
  }
  return digits >= kSeventeenDigits / 10 && digits < kSeventeenDigits;
}

struct Counts {
  Tally Texts;
  std::uint64_t SixteenthDigitHalves = 0;
  std::uint64_t HalvesWhereTheTieRuleMovesSixteenDigits = 0;
  std::uint64_t HalvesWhereTheTieRuleMovesTheText = 0;
  std::uint64_t EighthDigitHalvesAtSixteen = 0;
  std::uint64_t EighthDigitHalvesNotExact = 0;
  std::vector<std::string> Notes;

  void Add(const Counts& other) {
    Texts.Add(other.Texts);
    SixteenthDigitHalves += other.SixteenthDigitHalves;
    HalvesWhereTheTieRuleMovesSixteenDigits += other.HalvesWhereTheTieRuleMovesSixteenDigits;
    HalvesWhereTheTieRuleMovesTheText += other.HalvesWhereTheTieRuleMovesTheText;
    EighthDigitHalvesAtSixteen += other.EighthDigitHalvesAtSixteen;
    EighthDigitHalvesNotExact += other.EighthDigitHalvesNotExact;
    for (const std::string& note : other.Notes) {
      if (Notes.size() < 20) Notes.push_back(note);
    }
  }
};

// Checks the text of `value`, a positive real or +0, and of its negative.
void CheckReal(MpfrOracle& oracle, Counts& counts, float value) {
  using values::oracle::kReal;
  using values::oracle::TextMismatch;
  using values::oracle::WithValue;
  const values::oracle::SixteenDigits sixteen = oracle.OfRealAt16(value);
  const values::oracle::ShownNumber expected = values::oracle::RoundedToSevenDigits(sixteen);
  values::oracle::ShownNumber negative = expected;
  negative.Negative = expected.Digits != 0;  // -0 shows as 0
  counts.Texts.Record(WithValue(TextMismatch(values::NumberText(value), expected, kReal), value));
  counts.Texts.Record(WithValue(TextMismatch(values::NumberText(-value), negative, kReal), -value));

  if (IsHalfAtSixteenthDigit(value)) {
    ++counts.SixteenthDigitHalves;
    const values::oracle::SixteenDigits away = oracle.OfRealAt16(value, MPFR_RNDA);
    if (away.Digits != sixteen.Digits) ++counts.HalvesWhereTheTieRuleMovesSixteenDigits;
    if (values::oracle::RoundedToSevenDigits(away) !=
        values::oracle::RoundedToSevenDigits(sixteen)) {
      ++counts.HalvesWhereTheTieRuleMovesTheText;
      if (counts.Notes.size() < 20) {
        counts.Notes.push_back("tie rule moves the text of " +
                               values::oracle::HexBits(BitsOf(value), 8));
      }
    }
  }
  if (sixteen.Digits / 100'000'000 % 10 == 5 && sixteen.Digits % 100'000'000 == 0) {
    ++counts.EighthDigitHalvesAtSixteen;
    // 120 digits hold the whole exact value of any real.
    const std::string exact = oracle.ExactDigitsOfReal(value, 120);
    if (exact.find_first_not_of('0', 8) != std::string::npos) {
      ++counts.EighthDigitHalvesNotExact;
      if (counts.Notes.size() < 20) {
        counts.Notes.push_back("a half at the eighth digit only at 16 digits: " +
                               values::oracle::HexBits(BitsOf(value), 8) + " " + exact);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t first = 0;          // +0
  std::uint32_t last = 0x7f7fffff;  // the largest real
  const char* what = "every finite real, both signs";
  if (argc == 2 && std::strcmp(argv[1], "--decades") == 0) {
    first = BitsOf(RealAtPowerOfTen(-8, MPFR_RNDU));
    last = BitsOf(RealAtPowerOfTen(8, MPFR_RNDD));
    what = "every real from 1e-8 to 1e8, both signs";
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--decades]\n", argv[0]);
    return 2;
  }

  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::printf("%s: bit patterns %08x to %08x on %u threads\n", what, first, last, threads);
  const auto start = std::chrono::steady_clock::now();

  // Blocks of reals handed out in turn, since a real's cost depends on its
  // exponent.
  constexpr std::uint64_t kBlock = 1 << 20;
  std::atomic<std::uint64_t> next{first};
  std::mutex merge;
  Counts total;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      MpfrOracle oracle;
      Counts counts;
      for (;;) {
        const std::uint64_t begin = next.fetch_add(kBlock);
        if (begin > last) break;
        const std::uint64_t end = std::min<std::uint64_t>(begin + kBlock - 1, last);
        for (std::uint64_t bits = begin; bits <= end; ++bits) {
          CheckReal(oracle, counts, std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        }
      }
      const std::lock_guard<std::mutex> lock(merge);
      total.Add(counts);
    });
  }
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("texts checked: %llu, mismatches: %llu, %.1f s\n",
              static_cast<unsigned long long>(total.Texts.Checked),
              static_cast<unsigned long long>(total.Texts.Mismatches), seconds);
  for (const std::string& line : total.Texts.First) std::printf("  %s\n", line.c_str());
  std::printf(
      "positive reals that are halves at the 16th digit: %llu; the tie rule moves their 16 "
      "digits in %llu and their text in %llu\n",
      static_cast<unsigned long long>(total.SixteenthDigitHalves),
      static_cast<unsigned long long>(total.HalvesWhereTheTieRuleMovesSixteenDigits),
      static_cast<unsigned long long>(total.HalvesWhereTheTieRuleMovesTheText));
  std::printf(
      "positive reals with an eighth digit 5 and zeros after it at 16 digits: %llu; not exactly "
      "that half: %llu\n",
      static_cast<unsigned long long>(total.EighthDigitHalvesAtSixteen),
      static_cast<unsigned long long>(total.EighthDigitHalvesNotExact));
  for (const std::string& note : total.Notes) std::printf("  %s\n", note.c_str());
  return total.Texts.Mismatches == 0 ? 0 : 1;
}

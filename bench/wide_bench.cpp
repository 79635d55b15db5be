// The wide format's arithmetic in software beside the x87 hardware form, on
// ordinary operands: the calendar's magnitudes, with no subnormals and no
// faults. The ratio is what a build with JULIAN_SOFT_WIDE, or a machine
// without the x87 format, pays for each operation.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "values/soft_wide.h"
#include "values/wide.h"

namespace {

using values::Real;
using values::Wide;
namespace soft = values::soft;

constexpr std::size_t kCount = 1024;  // a power of two, for the index wrap

// Reals from 1/64 to about 2^22 with random significands, from a fixed
// linear congruential sequence so that every run works the same operands.
const std::array<Real, kCount>& Operands() {
  static const std::array<Real, kCount> reals = [] {
    std::array<Real, kCount> made{};
    std::uint64_t state = 0x3C23D70A;
    for (Real& real : made) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      const auto significand = static_cast<Real>(state >> 40 | 1u << 23);    // [2^23, 2^24)
      const int exponent = static_cast<int>((state >> 32 & 0xFF) % 28) - 6;  // [-6, 21]
      real = std::ldexp(significand, exponent - 23);
    }
    return made;
  }();
  return reals;
}

template <typename Value, typename Enter>
const std::array<Value, kCount>& Entered(Enter enter) {
  static const std::array<Value, kCount> values = [&] {
    std::array<Value, kCount> made{};
    for (std::size_t i = 0; i < kCount; ++i) made[i] = enter(Operands()[i]);
    return made;
  }();
  return values;
}

const std::array<soft::WideValue, kCount>& SoftOperands() {
  return Entered<soft::WideValue>(soft::FromReal);
}
const std::array<Wide, kCount>& WideOperands() {
  return Entered<Wide>([](Real real) { return Wide(real); });
}

template <typename Value, typename Operation>
void Run(benchmark::State& state, const std::array<Value, kCount>& values, Operation operation) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(operation(values[i], values[(i + 1) % kCount]));
    i = (i + 1) % kCount;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SoftAdd(benchmark::State& state) {
  Run(state, SoftOperands(), soft::Add);
}
void BM_SoftMultiply(benchmark::State& state) {
  Run(state, SoftOperands(), soft::Multiply);
}
void BM_SoftDivide(benchmark::State& state) {
  Run(state, SoftOperands(), soft::Divide);
}
void BM_SoftStoreAsReal(benchmark::State& state) {
  Run(state, SoftOperands(),
      [](soft::WideValue a, soft::WideValue b) { return soft::StoreAsReal(soft::Subtract(a, b)); });
}
BENCHMARK(BM_SoftAdd)->Name("Wide/Add/ours");
BENCHMARK(BM_SoftMultiply)->Name("Wide/Multiply/ours");
BENCHMARK(BM_SoftDivide)->Name("Wide/Divide/ours");
BENCHMARK(BM_SoftStoreAsReal)->Name("Wide/StoreAsReal/ours");

// Wide itself: the hardware form, unless the build forced the software one.
void BM_WideAdd(benchmark::State& state) {
  Run(state, WideOperands(), [](Wide a, Wide b) { return a + b; });
}
void BM_WideMultiply(benchmark::State& state) {
  Run(state, WideOperands(), [](Wide a, Wide b) { return a * b; });
}
void BM_WideDivide(benchmark::State& state) {
  Run(state, WideOperands(), [](Wide a, Wide b) { return a / b; });
}
void BM_WideStoreAsReal(benchmark::State& state) {
  Run(state, WideOperands(), [](Wide a, Wide b) { return values::StoreAsReal(a - b); });
}
BENCHMARK(BM_WideAdd)->Name("Wide/Add/hardware");
BENCHMARK(BM_WideMultiply)->Name("Wide/Multiply/hardware");
BENCHMARK(BM_WideDivide)->Name("Wide/Divide/hardware");
BENCHMARK(BM_WideStoreAsReal)->Name("Wide/StoreAsReal/hardware");

}  // namespace

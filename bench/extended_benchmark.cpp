// The cost of extended operations, natively (x87 long double) and by the software type, on
// values like the game's: each benchmark is a chain of two dependent operations (each result
// waits for the one before, as in a formula) that keeps the values in the same range.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "numerics/soft_extended.hpp"

namespace numenhold {
namespace {

constexpr std::array<float, 8> kOperands = {1400.0f,     375.5f, 0.0312f, 12.5f,
                                            16777216.0f, 3.0f,   1e30f,   0.86104846f};

template <typename T, typename Operation>
void chain(benchmark::State& state, Operation operation) {
    std::array<T, kOperands.size()> operands, inverses;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        operands[i] = T(kOperands[i]);
        inverses[i] = T(1) / operands[i];
    }
    T value = T(1);
    std::size_t i = 0;
    for (auto _ : state) {
        value = operation(value, operands[i], inverses[i]);
        i = (i + 1) % operands.size();
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

template <typename T>
void BM_Add(benchmark::State& state) {
    chain<T>(state, [](T a, T b, T) { return (a + b) - b; });
}
template <typename T>
void BM_Multiply(benchmark::State& state) {
    chain<T>(state, [](T a, T b, T inverse) { return (a * b) * inverse; });
}
template <typename T>
void BM_Divide(benchmark::State& state) {
    chain<T>(state, [](T a, T b, T) { return (a / b) * b; });
}
template <typename T>
void BM_StoreToSingle(benchmark::State& state) {
    chain<T>(state, [](T a, T b, T) { return T(static_cast<float>(a + b)) - b; });
}

BENCHMARK_TEMPLATE(BM_Add, SoftExtended);
BENCHMARK_TEMPLATE(BM_Multiply, SoftExtended);
BENCHMARK_TEMPLATE(BM_Divide, SoftExtended);
BENCHMARK_TEMPLATE(BM_StoreToSingle, SoftExtended);
// The native type for comparison (on x86, the x87 format).
BENCHMARK_TEMPLATE(BM_Add, long double);
BENCHMARK_TEMPLATE(BM_Multiply, long double);
BENCHMARK_TEMPLATE(BM_Divide, long double);
BENCHMARK_TEMPLATE(BM_StoreToSingle, long double);

}  // namespace
}  // namespace numenhold

BENCHMARK_MAIN();

// The engine's index sort of 10^7 doubles against std::stable_sort of a copy of the same values
// (the target: at most 1.5 times its time), on random, ascending, descending and all-equal data;
// and the stable sort of indices by 32-bit keys. Each run sorts a fresh copy of the data; the copy
// is made with the timer paused. Measured here (8 cores shared, load 20-30): random data 1.02-1.09 s
// against 1.16-1.25 s, 0.87-0.92 of the stable sort; the ordered and all-equal shapes 16-21 ms
// against 0.20-0.25 s.
#include "numeric/sorting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

constexpr INT4 kCount = 10000000;

enum Shape { RANDOM, ASCENDING, DESCENDING, EQUAL };

uint64_t mix(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const std::vector<double>& data(Shape shape) {
    static std::vector<double> cache[4];
    std::vector<double>& v = cache[shape];
    if (v.empty()) {
        v.resize(kCount);
        uint64_t state = 42;
        for (INT4 k = 0; k < kCount; ++k) {
            switch (shape) {
            case RANDOM:
                v[k] = static_cast<double>(mix(state) >> 11) * 0x1.0p-53 * 1E6 - 5E5;
                break;
            case ASCENDING:
                v[k] = k;
                break;
            case DESCENDING:
                v[k] = kCount - k;
                break;
            case EQUAL:
                v[k] = 1.5;
                break;
            }
        }
    }
    return v;
}

void IndexSort(benchmark::State& state) {
    const auto& values = data(static_cast<Shape>(state.range(0)));
    std::vector<INT4> index(kCount);
    for (auto _ : state) {
        mIndexSort(values.data(), kCount, index.data());
        benchmark::DoNotOptimize(index.data());
    }
}

void StableSort(benchmark::State& state) {
    const auto& values = data(static_cast<Shape>(state.range(0)));
    std::vector<double> copy(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(values.begin(), values.end(), copy.begin());
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

void SortIndicesByKey(benchmark::State& state) {
    std::vector<UINT4> keys(kCount);
    uint64_t s = 7;
    for (auto& k : keys)
        k = static_cast<UINT4>(mix(s) % 100000);
    std::vector<INT4> index(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        std::iota(index.begin(), index.end(), 1);
        state.ResumeTiming();
        mSortIndicesByKey(keys.data(), 0, index.data(), kCount);
        benchmark::DoNotOptimize(index.data());
    }
}

void StableSortKeys(benchmark::State& state) {
    std::vector<UINT4> keys(kCount);
    uint64_t s = 7;
    for (auto& k : keys)
        k = static_cast<UINT4>(mix(s) % 100000);
    std::vector<UINT4> copy(kCount);
    for (auto _ : state) {
        state.PauseTiming();
        copy = keys;
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

BENCHMARK(IndexSort)->ArgName("shape")->DenseRange(RANDOM, EQUAL)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSort)->ArgName("shape")->DenseRange(RANDOM, EQUAL)->Unit(benchmark::kMillisecond);
BENCHMARK(SortIndicesByKey)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortKeys)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Least squares through the Givens path straight from cell-store columns: a 1,000,000 by 10
// design (the constant and 9 predictors) and one response are accumulated into the packed factor
// and solved. The same data are written to a binary file for bench/least_squares_lmfit.R, which
// times R's lm.fit on them; when Rscript is installed the benchmark runs it and reports its time
// as the counter "lmfit_seconds" (skipped otherwise).
#include "app/startup/engine_reset.h"
#include "bench/support/bench_paths.h"
#include "columns/weighted_rows.h"
#include "numeric/givens.h"
#include "numeric/vecmat.h"
#include "worksheet/cell_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kPredictors = 9;
constexpr INT4 kColumns = kPredictors + 1; // with the constant

// Deterministic data: predictor j, row i, from a 64-bit mixing generator; the response is a fixed
// linear combination plus noise.
using ksxbench::uniform;

struct Data {
    std::vector<double> values; // predictors column by column, then the response
};

const Data& data() {
    static const Data d = [] {
        Data out;
        out.values.resize(static_cast<std::size_t>(kRows) * (kPredictors + 1));
        uint64_t state = 20240601;
        for (INT4 j = 0; j < kPredictors; ++j)
            for (INT4 i = 0; i < kRows; ++i)
                out.values[static_cast<std::size_t>(j) * kRows + i] = 10.0 * uniform(state) + j;
        double* y = &out.values[static_cast<std::size_t>(kPredictors) * kRows];
        for (INT4 i = 0; i < kRows; ++i) {
            double v = 3.0;
            for (INT4 j = 0; j < kPredictors; ++j)
                v += (j + 1) * 0.5 * out.values[static_cast<std::size_t>(j) * kRows + i];
            y[i] = v + (uniform(state) - 0.5);
        }
        return out;
    }();
    return d;
}

// Pushes the columns into the cell store; returns the offsets (predictors, then the response).
std::vector<INT4> storeColumns() {
    mResetEngineState();
    const Data& d = data();
    std::vector<INT4> offsets;
    for (INT4 j = 0; j <= kPredictors; ++j) {
        INT4 index = 0;
        mAllocWorkArea(kRows, WORK_REAL, index);
        const double* src = &d.values[static_cast<std::size_t>(j) * kRows];
        for (INT4 i = 0; i < kRows; ++i)
            g_CellStore.setReal(index + i, src[i]);
        offsets.push_back(index - 1);
    }
    return offsets;
}

// Runs the R script on the same data once; its time in seconds, or -1 without R.
double lmFitSeconds() {
    static const double seconds = [] {
        if (std::system("command -v Rscript > /dev/null 2>&1") != 0)
            return -1.0;
        const std::string file = "least_squares_data.bin";
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f)
            return -1.0;
        const Data& d = data();
        std::fwrite(d.values.data(), sizeof(double), d.values.size(), f); // little-endian host
        std::fclose(f);
        // the script lies beside this source file
        const std::string script = std::string(ksxbench::benchSourceDir()) + "/least_squares_lmfit.R";
        const std::string command = "Rscript " + script + " " + file + " " + std::to_string(kRows) + " " +
                                    std::to_string(kPredictors);
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return -1.0;
        double t = -1.0;
        if (std::fscanf(pipe, "%lf", &t) != 1)
            t = -1.0;
        pclose(pipe);
        std::remove(file.c_str());
        return t;
    }();
    return seconds;
}

void BM_GivensLeastSquares(benchmark::State& state) {
    const std::vector<INT4> offsets = storeColumns();
    const INT4 p = kColumns;
    std::vector<double> r(p * (p + 1) / 2), z(p), xrow(p), c(p), s(p);
    INT4 used = 0, negativeRow = 0, info = 0;
    double rho = 0;
    for (auto _ : state) {
        mAccumulateWeightedRows(p, 1, used, kRows, offsets[kPredictors], 0, 0, offsets.data(), p, p, rho,
                                r.data(), p, xrow.data(), z.data(), c.data(), s.data(), g_CellStore,
                                negativeRow);
        mSolvePackedTriangular(1, r.data(), p, p, z.data(), info);
        benchmark::DoNotOptimize(z.data());
    }
    state.counters["rows"] = used;
    state.counters["b0"] = z[0];
    state.counters["b9"] = z[p - 1];
    const double lmfit = lmFitSeconds();
    if (lmfit >= 0)
        state.counters["lmfit_seconds"] = lmfit;
}
BENCHMARK(BM_GivensLeastSquares)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same design, the constant included, folded as the response-surface fit folds its rows: the
// rows of a block stored column by column and folded together (mAddRowsToFactorStrided), a block of
// 256 rows at a time.
void BM_GivensFoldRowsTogether(benchmark::State& state) {
    const Data& d = data();
    constexpr INT4 kBlock = 256;
    const INT4 p = kColumns;
    std::vector<double> x(static_cast<std::size_t>(kBlock) * p), y(kBlock);
    std::vector<double> r(p * (p + 1) / 2), z(p), s(1);
    for (auto _ : state) {
        std::fill(r.begin(), r.end(), 0.0);
        std::fill(z.begin(), z.end(), 0.0);
        s[0] = 0.0;
        for (INT4 first = 0; first < kRows; first += kBlock) {
            const INT4 rows = std::min(kBlock, kRows - first);
            for (INT4 i = 0; i < rows; ++i) {
                x[static_cast<std::size_t>(i)] = 1.0;
                for (INT4 j = 0; j < kPredictors; ++j)
                    x[static_cast<std::size_t>(j + 1) * kBlock + static_cast<std::size_t>(i)] =
                        d.values[static_cast<std::size_t>(j) * kRows + static_cast<std::size_t>(first + i)];
                y[static_cast<std::size_t>(i)] = d.values[static_cast<std::size_t>(kPredictors) * kRows +
                                                          static_cast<std::size_t>(first + i)];
            }
            mAddRowsToFactorStrided(rows, x.data(), 1, kBlock, p, y.data(), 1, r.data(), z.data(), s.data());
        }
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(kRows),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GivensFoldRowsTogether)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

// Compute time of the principal components of 10^6 rows by 20 columns on the correlation matrix:
// the two passes over the columns that build the matrix, and the eigen-analysis of the 20 by 20
// result. Compare with R's eigen(cor(x), symmetric = TRUE) on the same kind of data
// (bench/pca_eigen.R).
#include "app/startup/engine_reset.h"
#include "numeric/eigen_solver.h"
#include "stats/multivariate/correlation_matrix.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kColumns = 20;

// C1..C20 of a fresh worksheet: normal values with a common factor, so that the columns are
// correlated.
std::vector<INT4> fillColumns() {
    mDeleteWorkBook();
    mResetEngineState();
    mAddWorksheet(1);
    std::mt19937_64 generator(20261214);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> common(kRows);
    for (double& v : common)
        v = normal(generator);
    std::vector<INT4> offsets;
    for (INT4 c = 1; c <= kColumns; ++c) {
        mAllocColumnStorage(kRows, c, 0, 0, g_CellStore);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, c);
        for (INT4 r = 1; r <= kRows; ++r)
            g_CellStore.setReal(offset + r, 10.0 * c + 0.5 * c * common[r - 1] + normal(generator));
        offsets.push_back(offset + 1);
    }
    return offsets;
}

void BM_PCACorrelation(benchmark::State& state) {
    const std::vector<INT4> offsets = fillColumns();
    std::vector<INT4> columns;
    for (INT4 c = 1; c <= kColumns; ++c)
        columns.push_back(c);
    for (auto _ : state) {
        std::vector<double> means, scales, R;
        INT4 incomplete = 0;
        mComputeCorrelationMatrix(means, scales, R, incomplete, offsets, columns, kRows, kColumns,
                                  MATRIX_CORRELATION);
        std::vector<double> Z(kColumns * kColumns), d(kColumns), e(kColumns);
        INT4 failed = 0;
        mTridiagonalize(kColumns, kColumns, R.data(), d.data(), e.data(), Z.data());
        mTridiagonalQL(kColumns, kColumns, d.data(), e.data(), Z.data(), failed);
        benchmark::DoNotOptimize(d.data());
    }
}

} // namespace

BENCHMARK(BM_PCACorrelation)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

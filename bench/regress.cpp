// REGRESS of a response on 10 predictors over 1,000,000 rows with the default output (brief
// level 2: equation, coefficient table, summary, analysis of variance, sequential sums of
// squares, unusual observations), against an ordinary least-squares fit with its coefficient
// table by a plain Cholesky factorisation of X'X over the same cell-store columns; and REGRESS
// storing the standardized residuals, which needs every row's diagnostics. Only the
// computation is timed; the columns are filled once before.
#include "stats/regression/regress.h"
#include "app/startup/engine_reset.h"
#include "bench/support/bench_paths.h"
#include "bench/support/engine_session.h"
#include "command/command_feed.h"
#include "command/session_loop.h"
#include "numeric/dist_front_ends.h"
#include "services/variable_kind.h"
#include "session/line_store.h"
#include "stats/regression/regress_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kPredictors = 10;

using ksxbench::uniform;

// A worksheet with the predictors in C2..C11 and the response in C1 (uniform noise, so that no
// row is unusual and the listing stays empty).
void setUpWorksheet() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ksxbench::startEngineSession();
    uint64_t state = 20241214;
    std::vector<std::vector<double>> x(kPredictors, std::vector<double>(kRows));
    for (INT4 j = 0; j < kPredictors; ++j)
        for (INT4 i = 0; i < kRows; ++i)
            x[j][i] = 10.0 * uniform(state) + j;
    for (INT4 j = 0; j <= kPredictors; ++j) {
        mAllocColumnStorage(kRows, j + 1, 0, 0, g_CellStore);
        const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, j + 1);
        for (INT4 i = 0; i < kRows; ++i) {
            double v = 0.0;
            if (j == 0) {
                v = 3.0 + (uniform(state) - 0.5);
                for (INT4 k = 0; k < kPredictors; ++k)
                    v += (k + 1) * 0.5 * x[k][i];
            } else {
                v = x[j - 1][i];
            }
            g_CellStore.setReal(at + i + 1, v);
        }
    }
}

void runRegress(benchmark::State& state, INT4 sres) {
    setUpWorksheet();
    for (auto _ : state) {
        RegressSettings& s = g_RegressSettings;
        s = RegressSettings{};
        s.response = 1;
        s.K = kPredictors;
        for (INT4 j = 2; j <= kPredictors + 1; ++j)
            s.predictors.push_back(j);
        s.sres = sres;
        INT4 result = 0;
        mExecRegress(result);
        benchmark::DoNotOptimize(g_RegressFit.b.data());
        state.PauseTiming();
        mResetSessionView(2000);
        mAttachSessionToEngine();
        state.ResumeTiming();
    }
    state.counters["b1"] = g_RegressFit.b[1];
}

void BM_Regress(benchmark::State& state) {
    runRegress(state, 0);
}
BENCHMARK(BM_Regress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with the standardized residuals stored in C20: every row's diagnostics are computed
// in a second pass over the data.
void BM_RegressStoringResiduals(benchmark::State& state) {
    runRegress(state, 20);
}
BENCHMARK(BM_RegressStoringResiduals)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plain way: X'X and X'y row by row, Cholesky, solve, standard errors, t and P values.
void BM_CholeskyCoefficientTable(benchmark::State& state) {
    setUpWorksheet();
    constexpr INT4 p = kPredictors + 1;
    std::vector<INT4> at(p + 1);
    for (INT4 j = 0; j <= kPredictors; ++j)
        at[j] = mGetVarOffsetByRef(COLUMN_VARIABLE, j + 1);
    std::vector<double> b(p), se(p), t(p), pv(p);
    for (auto _ : state) {
        double a[p][p] = {}, xy[p] = {}, yy = 0.0, x[p];
        for (INT4 i = 1; i <= kRows; ++i) {
            const double y = g_CellStore.real(at[0] + i);
            x[0] = 1.0;
            for (INT4 j = 1; j < p; ++j)
                x[j] = g_CellStore.real(at[j] + i);
            for (INT4 j = 0; j < p; ++j) {
                for (INT4 k = 0; k <= j; ++k)
                    a[j][k] += x[j] * x[k];
                xy[j] += x[j] * y;
            }
            yy += y * y;
        }
        // a = L L'
        for (INT4 j = 0; j < p; ++j) {
            for (INT4 k = 0; k < j; ++k)
                a[j][j] -= a[j][k] * a[j][k];
            a[j][j] = std::sqrt(a[j][j]);
            for (INT4 i = j + 1; i < p; ++i) {
                for (INT4 k = 0; k < j; ++k)
                    a[i][j] -= a[i][k] * a[j][k];
                a[i][j] /= a[j][j];
            }
        }
        double u[p];
        for (INT4 j = 0; j < p; ++j) {
            double v = xy[j];
            for (INT4 k = 0; k < j; ++k)
                v -= a[j][k] * u[k];
            u[j] = v / a[j][j];
        }
        double rss = yy;
        for (INT4 j = 0; j < p; ++j)
            rss -= u[j] * u[j];
        for (INT4 j = p - 1; j >= 0; --j) {
            double v = u[j];
            for (INT4 k = j + 1; k < p; ++k)
                v -= a[k][j] * b[k];
            b[j] = v / a[j][j];
        }
        // diagonal of (X'X)^-1 = L^-T L^-1
        double inv[p][p] = {};
        for (INT4 c = 0; c < p; ++c) {
            for (INT4 i = c; i < p; ++i) {
                double v = i == c ? 1.0 : 0.0;
                for (INT4 k = c; k < i; ++k)
                    v -= a[i][k] * inv[k][c];
                inv[i][c] = v / a[i][i];
            }
        }
        const INT4 dfe = kRows - p;
        const double s2 = rss / dfe;
        for (INT4 j = 0; j < p; ++j) {
            double d = 0.0;
            for (INT4 i = j; i < p; ++i)
                d += inv[i][j] * inv[i][j];
            se[j] = std::sqrt(s2 * d);
            t[j] = b[j] / se[j];
            pv[j] = mFUpperTail(1, dfe, t[j] * t[j]);
        }
        benchmark::DoNotOptimize(pv.data());
    }
    state.counters["b1"] = b[1];
}
BENCHMARK(BM_CholeskyCoefficientTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

// The executor of REGRESS and its numerical core: the data checks, the triangular factor of the
// design (from centred cross products for a well-conditioned unweighted model with the constant
// term, otherwise by folding the rows in with orthogonal reflections on centred and scaled
// predictors), the removal of constant and collinear predictors, the coefficients, standard
// errors and sums of squares, and the stored coefficient-level results. Rows are read from the
// cell store a block at a time.
#include "stats/regression/regress.h"

#include "base/resource_text.h"
#include "command/session_loop.h"
#include "host/sys/cpu.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/regress_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

double& Rij(INT4 i, INT4 j) {
    return g_RegressFit.R[mRegressPackedIndex(i, j)];
}

using regline::isMissing;

void leastSquaresFitPutName(INT4 column) {
    mLinePutVarName(COLUMN_VARIABLE, column, 0, 0, 0);
}

bool rowCountOk(INT4 column) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    if (rows != g_RegressFit.n) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return false;
    }
    return true;
}

bool setUpRegressData() {
    g_RegressFit = RegressFit{};
    g_RegressFit.cons = g_RegressSettings.constant ? 1 : 0;
    g_RegressFit.p = g_RegressSettings.K + g_RegressFit.cons;
    g_RegressFit.n = mGetRCRowCtByRef(COLUMN_VARIABLE, g_RegressSettings.response);
    if (g_RegressFit.n == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    if (g_RegressFit.n < 3 || g_RegressFit.n < g_RegressFit.p) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    for (INT4 c : g_RegressSettings.predictors)
        if (!rowCountOk(c))
            return false;
    if (g_RegressSettings.weight != 0 && !rowCountOk(g_RegressSettings.weight))
        return false;
    if (!g_RegressSettings.constant || g_RegressSettings.K == 1)
        g_RegressSettings.vif = false;
    g_RegressFit.inMask.assign(static_cast<std::size_t>(g_RegressFit.n), 1);
    if (mCountRowsInMask(g_RegressFit.n) != g_RegressFit.n)
        for (INT4 row = 1; row <= g_RegressFit.n; ++row)
            g_RegressFit.inMask[row - 1] = static_cast<char>(mIsRowInMask(row));
    for (std::size_t i = 0; i < g_RegressSettings.predictors.size(); ++i) {
        bool repeated = g_RegressSettings.predictors[i] == g_RegressSettings.response;
        for (std::size_t j = i + 1; j < g_RegressSettings.predictors.size(); ++j)
            repeated = repeated || g_RegressSettings.predictors[i] == g_RegressSettings.predictors[j];
        if (repeated) {
            mPutErrorLine(15, "Column repeated");
            return false;
        }
    }
    return true;
}

// Mean and standard deviation of a predictor over its present values inside the row mask.
void columnMeanSd(INT4 offset, double& mean, double& sd) {
    double sum = 0.0;
    INT4 count = 0;
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        const double v = g_CellStore.real(offset + row);
        if (!isMissing(v) && g_RegressFit.inMask[row - 1] != 0) {
            sum += v;
            ++count;
        }
    }
    mean = count > 0 ? sum / count : 0.0;
    double ss = 0.0;
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        const double v = g_CellStore.real(offset + row);
        if (!isMissing(v) && g_RegressFit.inMask[row - 1] != 0)
            ss += (v - mean) * (v - mean);
    }
    sd = count > 1 ? std::sqrt(ss / (count - 1)) : 0.0;
}

// Rows of the fit are gathered in blocks and folded into the factor by Householder reflections:
// the same orthogonal reduction as rotating them in one at a time, with one square root per
// column and block instead of one per column and row, and inner loops over contiguous values.
constexpr INT4 kLeastSquaresFitBlockRows = 64;

// The dot product of two blocks of `rows` values, in four running sums.
double blockDot(const double* a, const double* b, INT4 rows) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    INT4 i = 0;
    for (; i + 4 <= rows; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < rows; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// Folds the block W (q columns of `rows` values, column j at j * kBlockRows) into the packed
// upper-triangular A of order q.
void foldBlock(double* A, INT4 q, double* W, INT4 rows) {
    for (INT4 j = 0; j < q; ++j) {
        double* wj = W + static_cast<std::size_t>(j) * kLeastSquaresFitBlockRows;
        const double sigma = blockDot(wj, wj, rows);
        if (sigma == 0.0)
            continue;
        double& ajj = A[mRegressPackedIndex(j, j)];
        const double alpha = ajj;
        const double norm = std::sqrt(alpha * alpha + sigma);
        const double beta = alpha > 0.0 ? -norm : norm;
        const double tau = (beta - alpha) / beta;
        const double scale = 1.0 / (alpha - beta);
        for (INT4 i = 0; i < rows; ++i)
            wj[i] *= scale;
        for (INT4 k = j + 1; k < q; ++k) {
            double* wk = W + static_cast<std::size_t>(k) * kLeastSquaresFitBlockRows;
            double& ajk = A[mRegressPackedIndex(j, k)];
            const double t = tau * (ajk + blockDot(wj, wk, rows));
            ajk -= t;
            for (INT4 i = 0; i < rows; ++i)
                wk[i] -= t * wj[i];
        }
        ajj = beta;
    }
}

// ---- the direct fit of a well-conditioned model with the constant term ----
//
// For an unweighted model with the constant term, the factor follows from the centred cross
// products of the predictors and the response, which one pass gathers block by block with
// inner loops over contiguous values: R(0,0) = sqrt(n), R(0,j) = sqrt(n) times the mean of
// predictor j, and the rest of R, z and the residual root from the Cholesky factor of the
// centred cross products. That factor is the one the reflections give, up to rounding, as long
// as the predictors are far from collinear and the residual is not a vanishing part of the
// response's variation; otherwise the rows are folded into the factor by reflections.
constexpr double kDirectMaxInflation = 100.0;   // largest variance inflation of a predictor
constexpr double kDirectMinResidualPart = 1e-6; // smallest SSE / centred sum of squares of y
constexpr double kDirectMinCentredPart = 1e-12; // smallest centred / uncentred sum of squares

// Two doubles side by side, the width of the vector registers every x86-64 processor has. Sums
// are taken lane by lane and the lanes added in a fixed order, so results do not depend on the
// instruction set the compiler chooses.
typedef double LeastSquaresFitPair __attribute__((vector_size(16)));

LeastSquaresFitPair leastSquaresFitLoadPair(const double* v) {
    LeastSquaresFitPair l;
    std::memcpy(&l, v, sizeof l);
    return l;
}

// Takes `shift` from the first m4 values (a multiple of 4) of a column; returns their sum.
double shiftAndSum(double* v, INT4 m4, double shift) {
    LeastSquaresFitPair a = {0.0, 0.0}, b = a;
    for (INT4 i = 0; i < m4; i += 4) {
        const LeastSquaresFitPair x = leastSquaresFitLoadPair(v + i) - shift,
                                  y = leastSquaresFitLoadPair(v + i + 2) - shift;
        std::memcpy(v + i, &x, sizeof x);
        std::memcpy(v + i + 2, &y, sizeof y);
        a += x;
        b += y;
    }
    return (a[0] + a[1]) + (b[0] + b[1]);
}

// G (packed upper, order q) = the cross products of the q columns of the block W over its
// first m4 rows (a multiple of 4), four products of one column at a time.
void blockCrossProducts(const double* W, INT4 q, INT4 m4, double* G) {
    constexpr INT4 B = kRegressBlockRows;
    for (INT4 j = 0; j < q; ++j) {
        const double* wj = W + static_cast<std::size_t>(j) * B;
        for (INT4 k = j; k < q; k += 4) {
            const INT4 t = std::min(4, q - k);
            const double* w0 = W + static_cast<std::size_t>(k) * B;
            const double* w1 = t > 1 ? w0 + B : w0;
            const double* w2 = t > 2 ? w0 + 2 * B : w0;
            const double* w3 = t > 3 ? w0 + 3 * B : w0;
            LeastSquaresFitPair a0 = {0.0, 0.0}, b0 = a0, a1 = a0, b1 = a0, a2 = a0, b2 = a0, a3 = a0,
                                b3 = a0;
            for (INT4 i = 0; i < m4; i += 4) {
                const LeastSquaresFitPair x = leastSquaresFitLoadPair(wj + i),
                                          y = leastSquaresFitLoadPair(wj + i + 2);
                a0 += x * leastSquaresFitLoadPair(w0 + i);
                b0 += y * leastSquaresFitLoadPair(w0 + i + 2);
                a1 += x * leastSquaresFitLoadPair(w1 + i);
                b1 += y * leastSquaresFitLoadPair(w1 + i + 2);
                a2 += x * leastSquaresFitLoadPair(w2 + i);
                b2 += y * leastSquaresFitLoadPair(w2 + i + 2);
                a3 += x * leastSquaresFitLoadPair(w3 + i);
                b3 += y * leastSquaresFitLoadPair(w3 + i + 2);
            }
            const double sums[4] = {(a0[0] + a0[1]) + (b0[0] + b0[1]), (a1[0] + a1[1]) + (b1[0] + b1[1]),
                                    (a2[0] + a2[1]) + (b2[0] + b2[1]), (a3[0] + a3[1]) + (b3[0] + b3[1])};
            for (INT4 u = 0; u < t; ++u)
                G[mRegressPackedIndex(j, k + u)] = sums[u];
        }
    }
}

#if defined(__x86_64__)
// The same cross products with four lanes in one register, for processors that have them: the
// same products and sums in the same order, so the results are identical.
typedef double LeastSquaresFitQuad __attribute__((vector_size(32)));

__attribute__((target("avx2"))) void blockCrossProductsWide(const double* W, INT4 q, INT4 m4, double* G) {
    constexpr INT4 B = kRegressBlockRows;
    for (INT4 j = 0; j < q; ++j) {
        const double* wj = W + static_cast<std::size_t>(j) * B;
        for (INT4 k = j; k < q; k += 4) {
            const INT4 t = std::min(4, q - k);
            const double* w0 = W + static_cast<std::size_t>(k) * B;
            const double* w1 = t > 1 ? w0 + B : w0;
            const double* w2 = t > 2 ? w0 + 2 * B : w0;
            const double* w3 = t > 3 ? w0 + 3 * B : w0;
            LeastSquaresFitQuad a0 = {0.0, 0.0, 0.0, 0.0}, a1 = a0, a2 = a0, a3 = a0, x, y;
            for (INT4 i = 0; i < m4; i += 4) {
                std::memcpy(&x, wj + i, sizeof x);
                std::memcpy(&y, w0 + i, sizeof y);
                a0 += x * y;
                std::memcpy(&y, w1 + i, sizeof y);
                a1 += x * y;
                std::memcpy(&y, w2 + i, sizeof y);
                a2 += x * y;
                std::memcpy(&y, w3 + i, sizeof y);
                a3 += x * y;
            }
            const double sums[4] = {(a0[0] + a0[1]) + (a0[2] + a0[3]), (a1[0] + a1[1]) + (a1[2] + a1[3]),
                                    (a2[0] + a2[1]) + (a2[2] + a2[3]), (a3[0] + a3[1]) + (a3[2] + a3[3])};
            for (INT4 u = 0; u < t; ++u)
                G[mRegressPackedIndex(j, k + u)] = sums[u];
        }
    }
}

#else
void blockCrossProductsWide(const double* W, INT4 q, INT4 m4, double* G) {
    blockCrossProducts(W, q, m4, G);
}
#endif

// A running sum with its compensation (Neumaier), so that thousands of block sums add up
// without losing digits.
struct CompensatedSum {
    double sum = 0.0, carry = 0.0;
    void add(double x) {
        const double t = sum + x;
        carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + carry; }
};

// Means and centred cross products of the q columns over the rows in use. The values are
// taken relative to those of the first row in use (so that sums and means keep the digits of
// the spread, not of the location), every block is centred on its own means and merged with
// the rows before it (the update of the pooled cross products by the product of the mean
// differences).
struct CentredCrossProducts {
    double n = 0.0;
    std::vector<double> shift;        // the first row's values
    std::vector<CompensatedSum> sums; // of each column, relative to the shift
    std::vector<CompensatedSum> C;    // packed upper
};

// A bound of the largest ratio x'(R'R)^-1 x / x'(Rm'Rm)^-1 x (both factors upper triangular,
// packed): the squared norm of A = Rm R^-1, at most the product of its largest column and row
// sums of magnitudes.
double leverageRatioBound(const std::vector<double>& Rm, const std::vector<double>& R, INT4 p) {
    std::vector<double> inv(static_cast<std::size_t>(p) * (p + 1) / 2, 0.0);
    for (INT4 j = 0; j < p; ++j) {
        inv[mRegressPackedIndex(j, j)] = 1.0 / R[mRegressPackedIndex(j, j)];
        for (INT4 i = j - 1; i >= 0; --i) {
            double t = 0.0;
            for (INT4 k = i + 1; k <= j; ++k)
                t += R[mRegressPackedIndex(i, k)] * inv[mRegressPackedIndex(k, j)];
            inv[mRegressPackedIndex(i, j)] = -t / R[mRegressPackedIndex(i, i)];
        }
    }
    std::vector<double> columnSum(static_cast<std::size_t>(p), 0.0), rowSum(columnSum);
    for (INT4 j = 0; j < p; ++j)
        for (INT4 i = 0; i <= j; ++i) {
            double t = 0.0;
            for (INT4 k = i; k <= j; ++k)
                t += Rm[mRegressPackedIndex(i, k)] * inv[mRegressPackedIndex(k, j)];
            columnSum[j] += std::fabs(t);
            rowSum[i] += std::fabs(t);
        }
    return *std::max_element(columnSum.begin(), columnSum.end()) *
           *std::max_element(rowSum.begin(), rowSum.end()) * (1.0 + 1e-9);
}

// The rows that may be unusual under the final fit, picked with the provisional fit of the
// screen: a row is passed over when its leverage under the final fit (at most `ratio` times
// the provisional one, g) stays 1% below the threshold 3p/n, and its residual (the provisional
// one, off by at most sqrt(g) times `distance`) stays 0.5% below twice the smallest s times
// sqrt(1 - leverage). Without square roots: sqrt(g) is at most (g + t^2) / 2t for any t
// (t^2 = p/n, about the average leverage), and sqrt(1 - l) is at least 1 - l.
void pickRowsToList(double* W, INT4 m, const INT4* rows, RegressFit::Screen& screen,
                    const RegressScaledFactor& factor, double* U, double* fit, double* g) {
    const INT4 K = g_RegressSettings.K, m8 = (m + kRegressChunk - 1) / kRegressChunk * kRegressChunk;
    for (INT4 j = 0; j < K; ++j)
        std::fill(W + static_cast<std::size_t>(j) * kRegressBlockRows + m,
                  W + static_cast<std::size_t>(j) * kRegressBlockRows + m8, 0.0);
    mRegressBlockFitsAndLeverages(W, m8, g_RegressFit.p, 1, screen.b.data(),
                                  screen.diagonal ? nullptr : &factor, U, fit, g);
    if (screen.diagonal) {
        const double base = 1.0 / g_RegressFit.n;
        std::fill(g, g + m, base);
        for (INT4 j = 0; j < K; ++j) {
            const double* xj = W + static_cast<std::size_t>(j) * kRegressBlockRows;
            const double mean = screen.mean[j], scale = screen.invSd[j] * std::sqrt(base);
            for (INT4 i = 0; i < m; ++i) {
                const double d = (xj[i] - mean) * scale;
                g[i] += d * d;
            }
        }
    }
    const double* y = W + static_cast<std::size_t>(K) * kRegressBlockRows;
    const double hx = 0.99 * std::min(3.0 * g_RegressFit.p / g_RegressFit.n, 0.99);
    const double t2 = static_cast<double>(g_RegressFit.p) / g_RegressFit.n,
                 spread = screen.distance / (2.0 * std::sqrt(t2));
    const double limit = 1.99 * screen.sLow;
    INT4 picked[kRegressBlockRows];
    INT4 count = 0;
    for (INT4 i = 0; i < m; ++i) {
        const double lev = screen.ratio * g[i];
        const double e = std::fabs(y[i] - fit[i]) + (g[i] + t2) * spread;
        const bool quiet = lev <= hx && e < limit * (1.0 - lev);
        picked[count] = rows[i];
        count += quiet ? 0 : 1;
    }
    screen.rows.insert(screen.rows.end(), picked, picked + count);
}

// Gathers rows 1..last; `record` notes the blocks used whole (F.completeBlocks); with an active
// screen, the rows that may be unusual are picked on the way.
bool gatherCentredCrossProducts(CentredCrossProducts& acc, const std::vector<INT4>& offsets, INT4 last,
                                bool record, RegressFit::Screen* screen) {
    constexpr INT4 B = kRegressBlockRows;
    const INT4 q = static_cast<INT4>(offsets.size());
    acc.shift.assign(static_cast<std::size_t>(q), 0.0);
    acc.sums.assign(static_cast<std::size_t>(q), {});
    acc.C.assign(static_cast<std::size_t>(q) * (q + 1) / 2, {});
    std::vector<double> W(static_cast<std::size_t>(q) * B), G(acc.C.size()), blockMean(q), delta(q);
    std::vector<INT4> rows(B);
    RegressScaledFactor factor;
    std::vector<double> U, fit, g;
    if (screen != nullptr) {
        factor = mScaleRegressFactor(g_RegressFit.p, screen->R);
        U.resize(static_cast<std::size_t>(g_RegressFit.p) * B);
        fit.resize(B);
        g.resize(B);
    }
    const bool wide = host::hasWideVectorRegisters();
    constexpr INT4 kBlocksPerRun = 16;
    std::vector<double> run(acc.C.size(), 0.0);
    INT4 inRun = 0;
    auto closeRun = [&] {
        for (std::size_t i = 0; i < run.size(); ++i)
            acc.C[i].add(run[i]);
        std::fill(run.begin(), run.end(), 0.0);
        inRun = 0;
    };
    if (record)
        g_RegressFit.completeBlocks.assign(static_cast<std::size_t>((g_RegressFit.n + B - 1) / B), 0);
    for (INT4 first = 1; first <= last; first += B) {
        const INT4 count = std::min(B, last - first + 1);
        const INT4 m = mReadRegressRowBlock(offsets.data(), q, q, first, count, W.data(), rows.data());
        if (record)
            g_RegressFit.completeBlocks[(first - 1) / B] = m == count ? 1 : 0;
        if (m == 0)
            continue;
        if (screen != nullptr)
            pickRowsToList(W.data(), m, rows.data(), *screen, factor, U.data(), fit.data(), g.data());
        const INT4 m4 = (m + 3) & ~3;
        for (INT4 j = 0; j < q; ++j) {
            double* wj = W.data() + static_cast<std::size_t>(j) * B;
            if (acc.n == 0.0)
                acc.shift[j] = wj[0];
            std::fill(wj + m, wj + m4, acc.shift[j]);
            const double sum = shiftAndSum(wj, m4, acc.shift[j]);
            blockMean[j] = sum / m;
            for (INT4 i = 0; i < m; ++i)
                wj[i] -= blockMean[j];
            delta[j] = acc.n > 0.0 ? blockMean[j] - acc.sums[j].value() / acc.n : 0.0;
            acc.sums[j].add(sum);
        }
        if (wide)
            blockCrossProductsWide(W.data(), q, m4, G.data());
        else
            blockCrossProducts(W.data(), q, m4, G.data());
        const double f = acc.n * m / (acc.n + m);
        for (INT4 k = 0; k < q; ++k)
            for (INT4 j = 0; j <= k; ++j)
                run[mRegressPackedIndex(j, k)] += G[mRegressPackedIndex(j, k)] + f * delta[j] * delta[k];
        acc.n += m;
        // the blocks are added up in short runs, the runs with compensation
        if (++inRun == kBlocksPerRun)
            closeRun();
    }
    closeRun();
    return acc.n > 0.0;
}

// The factor of [1 X y] from the centred cross products: R (p = K + 1), z and the residual
// root; false when the model is not well-conditioned enough for it.
struct DirectFactor {
    std::vector<double> R, z;
    double r = 0.0;
};

bool factorFromCrossProducts(const CentredCrossProducts& acc, INT4 K, DirectFactor& out) {
    const INT4 q = K + 1, p = K + 1;
    const double n = acc.n;
    std::vector<double> mean(q), root(q), U(static_cast<std::size_t>(q) * (q + 1) / 2);
    for (INT4 j = 0; j < q; ++j) {
        const double offset = acc.sums[j].value() / n;
        mean[j] = acc.shift[j] + offset;
        const double c = acc.C[mRegressPackedIndex(j, j)].value();
        if (!(c > 0.0) || c < kDirectMinCentredPart * (c + n * mean[j] * mean[j]))
            return false;
        root[j] = std::sqrt(c);
    }
    // Cholesky factor U of the correlation matrix, row by row
    for (INT4 j = 0; j < q; ++j) {
        for (INT4 k = j; k < q; ++k) {
            double t = k == j ? 1.0 : acc.C[mRegressPackedIndex(j, k)].value() / (root[j] * root[k]);
            for (INT4 i = 0; i < j; ++i)
                t -= U[mRegressPackedIndex(i, j)] * U[mRegressPackedIndex(i, k)];
            if (k == j) {
                const double floor = j < K ? 1.0 / kDirectMaxInflation : kDirectMinResidualPart;
                if (!(t >= floor))
                    return false;
                t = std::sqrt(t);
            } else {
                t /= U[mRegressPackedIndex(j, j)];
            }
            U[mRegressPackedIndex(j, k)] = t;
        }
    }
    // variance inflations: the diagonal of the inverse of the predictors' correlation matrix
    std::vector<double> u(static_cast<std::size_t>(K));
    for (INT4 i = 0; i < K; ++i) {
        u[i] = 1.0 / U[mRegressPackedIndex(i, i)];
        double inflation = u[i] * u[i];
        for (INT4 m = i + 1; m < K; ++m) {
            double t = 0.0;
            for (INT4 k = i; k < m; ++k)
                t += U[mRegressPackedIndex(k, m)] * u[k];
            u[m] = -t / U[mRegressPackedIndex(m, m)];
            inflation += u[m] * u[m];
        }
        if (!(inflation <= kDirectMaxInflation))
            return false;
    }
    const double rootN = std::sqrt(n);
    out.R.assign(static_cast<std::size_t>(p) * (p + 1) / 2, 0.0);
    out.z.assign(static_cast<std::size_t>(p), 0.0);
    out.R[mRegressPackedIndex(0, 0)] = rootN;
    out.z[0] = rootN * mean[K];
    for (INT4 j = 1; j <= K; ++j) {
        out.R[mRegressPackedIndex(0, j)] = rootN * mean[j - 1];
        for (INT4 i = 1; i <= j; ++i)
            out.R[mRegressPackedIndex(i, j)] = U[mRegressPackedIndex(i - 1, j - 1)] * root[j - 1];
        out.z[j] = U[mRegressPackedIndex(j - 1, K)] * root[K];
    }
    out.r = U[mRegressPackedIndex(K, K)] * root[K];
    return true;
}

// A listing of unusual observations is the only row output: a provisional fit from the first
// rows lets the fit's own pass over the data pick the rows that may be unusual, so that the
// listing needs no second pass (mScreenedRowsSuffice checks the choice against the final fit).
constexpr INT4 kPilotRows = 256 * kRegressBlockRows;

bool listingAloneWanted() {
    return g_RegressSettings.brief == 2 && !g_RegressSettings.press && !g_RegressSettings.dw &&
           g_RegressSettings.fits == 0 && g_RegressSettings.sres == 0 && g_RegressSettings.resi == 0 &&
           g_RegressSettings.tres == 0 && g_RegressSettings.hi == 0 && g_RegressSettings.cook == 0 &&
           g_RegressSettings.dfits == 0 && g_RegressFit.n >= 8 * kPilotRows;
}

bool prepareScreen(const std::vector<INT4>& offsets, RegressFit::Screen& screen) {
    const INT4 K = g_RegressSettings.K, p = g_RegressFit.p;
    CentredCrossProducts pilot;
    DirectFactor f;
    if (!gatherCentredCrossProducts(pilot, offsets, kPilotRows, false, nullptr) || pilot.n < 8 * p ||
        !factorFromCrossProducts(pilot, K, f))
        return false;
    const double s = f.r / std::sqrt(pilot.n - p);
    if (!(s > 0.0))
        return false;
    // b from R b = z; the factor scaled as if the pilot rows were the whole data
    screen.b = f.z;
    for (INT4 j = p - 1; j >= 0; --j) {
        double t = screen.b[j];
        for (INT4 k = j + 1; k < p; ++k)
            t -= f.R[mRegressPackedIndex(j, k)] * screen.b[k];
        screen.b[j] = t / f.R[mRegressPackedIndex(j, j)];
    }
    // The provisional leverages: with predictors that are nearly uncorrelated in the pilot rows,
    // from their means and standard deviations alone (the factor of a design with the same
    // means and spreads and no correlation), otherwise from the pilot's factor.
    std::vector<double> plain(f.R.size(), 0.0);
    screen.mean.assign(static_cast<std::size_t>(K), 0.0);
    screen.invSd.assign(static_cast<std::size_t>(K), 0.0);
    plain[mRegressPackedIndex(0, 0)] = f.R[mRegressPackedIndex(0, 0)];
    for (INT4 j = 1; j <= K; ++j) {
        double ss = 0.0;
        for (INT4 i = 1; i <= j; ++i)
            ss += f.R[mRegressPackedIndex(i, j)] * f.R[mRegressPackedIndex(i, j)];
        plain[mRegressPackedIndex(0, j)] = f.R[mRegressPackedIndex(0, j)];
        plain[mRegressPackedIndex(j, j)] = std::sqrt(ss);
        screen.mean[j - 1] = f.R[mRegressPackedIndex(0, j)] / f.R[mRegressPackedIndex(0, 0)];
        screen.invSd[j - 1] = std::sqrt(pilot.n / ss);
    }
    screen.diagonal = leverageRatioBound(plain, f.R, p) <= 1.1;
    const double scale = std::sqrt(g_RegressFit.n / pilot.n);
    screen.R = screen.diagonal ? plain : f.R;
    for (double& v : screen.R)
        v *= scale;
    // the pilot's coefficients err by about s sqrt(p / pilot rows) in its own norm
    screen.ratio = 1.25;
    screen.distance = 2.5 * s * std::sqrt(p * g_RegressFit.n / pilot.n);
    screen.sLow = 0.98 * s;
    screen.rows.clear();
    return true;
}

// The factor of a well-conditioned unweighted model with the constant term; false, with the fit
// untouched, when the model needs the reflections.
bool fitFromCrossProducts() {
    const INT4 K = g_RegressSettings.K, p = g_RegressFit.p;
    if (!g_RegressSettings.constant || g_RegressFit.weighted)
        return false;
    std::vector<INT4> offsets = g_RegressFit.xOffsets;
    offsets.push_back(g_RegressFit.yOffset);
    RegressFit::Screen& screen = g_RegressFit.screen;
    screen = RegressFit::Screen{};
    const bool screening = listingAloneWanted() && prepareScreen(offsets, screen);
    CentredCrossProducts acc;
    DirectFactor f;
    if (!gatherCentredCrossProducts(acc, offsets, g_RegressFit.n, true, screening ? &screen : nullptr) ||
        acc.n < p + 1 || !factorFromCrossProducts(acc, K, f)) {
        screen = RegressFit::Screen{};
        return false;
    }
    g_RegressFit.R = f.R;
    g_RegressFit.z = f.z;
    g_RegressFit.r = f.r;
    g_RegressFit.nused = static_cast<INT4>(acc.n);
    g_RegressFit.nskip = g_RegressFit.n - g_RegressFit.nused;
    screen.active = screening;
    return true;
}

bool accumulateRegressRows() {
    const INT4 p = g_RegressFit.p, K = g_RegressSettings.K, cons = g_RegressFit.cons;
    g_RegressFit.yOffset = mGetVarOffsetByRef(COLUMN_VARIABLE, g_RegressSettings.response);
    g_RegressFit.weighted = g_RegressSettings.weight != 0;
    g_RegressFit.wOffset =
        g_RegressFit.weighted ? mGetVarOffsetByRef(COLUMN_VARIABLE, g_RegressSettings.weight) : 0;
    g_RegressFit.xOffsets.assign(static_cast<std::size_t>(K), 0);
    for (INT4 i = 0; i < K; ++i)
        g_RegressFit.xOffsets[i] = mGetVarOffsetByRef(COLUMN_VARIABLE, g_RegressSettings.predictors[i]);
    if (fitFromCrossProducts())
        return true;
    g_RegressFit.completeBlocks.clear();
    g_RegressFit.screen = RegressFit::Screen{};
    g_RegressFit.centre.assign(static_cast<std::size_t>(K), 0.0);
    g_RegressFit.scale.assign(static_cast<std::size_t>(K), 1.0);
    for (INT4 i = 0; i < K; ++i) {
        double mean = 0.0, sd = 0.0;
        columnMeanSd(g_RegressFit.xOffsets[i], mean, sd);
        sd = std::max(sd, 1e-12);
        if (g_RegressSettings.constant && !g_RegressFit.weighted) {
            g_RegressFit.centre[i] = mean;
            g_RegressFit.scale[i] = sd;
        } else {
            g_RegressFit.scale[i] = std::sqrt(sd * sd + mean * mean);
        }
    }
    // the factor of [X y]: R, then z in column p and the residual root at (p, p)
    const INT4 q = p + 1;
    std::vector<double> A(static_cast<std::size_t>(q) * (q + 1) / 2, 0.0);
    std::vector<double> W(static_cast<std::size_t>(q) * kLeastSquaresFitBlockRows);
    INT4 inBlock = 0;
    g_RegressFit.nused = g_RegressFit.nskip = 0;
    std::vector<double> x(static_cast<std::size_t>(p));
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        double y = g_CellStore.real(g_RegressFit.yOffset + row);
        bool skip = g_RegressFit.inMask[row - 1] == 0 || isMissing(y);
        if (cons == 1)
            x[0] = 1.0;
        for (INT4 i = 0; i < K && !skip; ++i) {
            const double v = g_CellStore.real(g_RegressFit.xOffsets[i] + row);
            skip = isMissing(v);
            x[cons + i] = (v - g_RegressFit.centre[i]) / g_RegressFit.scale[i];
        }
        if (!skip && g_RegressFit.weighted) {
            const double w = g_CellStore.real(g_RegressFit.wOffset + row);
            if (isMissing(w) || w == 0.0) {
                skip = true;
            } else if (w < 0.0) {
                mLinePutText("* ERROR * " + mFormatMessagePlaceholders(
                                                mStringText(MSG_NEGATIVE_WEIGHT_IN_ROW), {int64_t{row}}));
                mLineEndAsError();
                mQueueMessage(0, ERROR_MSG);
                return false;
            } else {
                const double root = std::sqrt(w);
                y *= root;
                for (double& v : x)
                    v *= root;
            }
        }
        if (skip) {
            ++g_RegressFit.nskip;
            continue;
        }
        ++g_RegressFit.nused;
        for (INT4 j = 0; j < p; ++j)
            W[static_cast<std::size_t>(j) * kLeastSquaresFitBlockRows + inBlock] = x[j];
        W[static_cast<std::size_t>(p) * kLeastSquaresFitBlockRows + inBlock] = y;
        if (++inBlock == kLeastSquaresFitBlockRows) {
            foldBlock(A.data(), q, W.data(), inBlock);
            inBlock = 0;
        }
    }
    foldBlock(A.data(), q, W.data(), inBlock);
    // rows with a negative diagonal change sign, as a rotation would have left them
    for (INT4 j = 0; j < p; ++j)
        if (A[mRegressPackedIndex(j, j)] < 0.0)
            for (INT4 k = j; k < q; ++k)
                A[mRegressPackedIndex(j, k)] = -A[mRegressPackedIndex(j, k)];
    g_RegressFit.R.assign(static_cast<std::size_t>(p) * (p + 1) / 2, 0.0);
    g_RegressFit.z.assign(static_cast<std::size_t>(p), 0.0);
    for (INT4 j = 0; j < p; ++j) {
        for (INT4 i = 0; i <= j; ++i)
            Rij(i, j) = A[mRegressPackedIndex(i, j)];
        g_RegressFit.z[j] = A[mRegressPackedIndex(j, p)];
    }
    g_RegressFit.r = std::fabs(A[mRegressPackedIndex(p, p)]);
    if (g_RegressFit.nused + g_RegressFit.nskip != g_RegressFit.n) {
        mPutInternalError("REGRESS ", "107400");
        return false;
    }
    // back to the unscaled, uncentred design: column j = g_i (scaled column) + c_i (constant)
    for (INT4 i = 0; i < K; ++i) {
        const INT4 j = cons + i;
        for (INT4 k = 0; k <= j; ++k)
            Rij(k, j) *= g_RegressFit.scale[i];
        if (cons == 1)
            Rij(0, j) += g_RegressFit.centre[i] * Rij(0, 0);
    }
    return true;
}

// Removes predictor i (0-based) with its reason; false when no predictor is left.
bool removePredictor(INT4 i, const char* reason, bool correlation) {
    const INT4 column = g_RegressSettings.predictors[i];
    if (correlation)
        mLineEnd();
    mLinePutText("* ");
    leastSquaresFitPutName(column);
    mLinePutText(reason);
    mLineEnd();
    mLinePutText("* ");
    leastSquaresFitPutName(column);
    mLinePutText(" has been removed from the equation");
    mLineEnd();
    mLineEnd();
    if (g_RegressSettings.K < 2) {
        mPutErrorLine(38, "All variables eliminated from equation");
        return false;
    }
    g_RegressSettings.predictors.erase(g_RegressSettings.predictors.begin() + i);
    --g_RegressSettings.K;
    g_RegressFit.p = g_RegressSettings.K + g_RegressFit.cons;
    if (!g_RegressSettings.predicts.empty()) {
        mLinePutText("* NOTE * No predictions will be done");
        mLineEnd();
        mLinePutText("         Rerun with extra variables removed");
        mLineEnd();
        g_RegressSettings.predicts.clear();
    }
    g_RegressFit.removed = true;
    return true;
}

// Checks the factor for constant and collinear predictors. `removed` tells whether one was
// taken out (the fit is then repeated); false on an error.
bool checkCollinearity(bool& removed) {
    removed = false;
    const INT4 p = g_RegressFit.p, cons = g_RegressFit.cons;
    if (g_RegressFit.nused < p) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    g_RegressFit.ss.assign(static_cast<std::size_t>(p), 0.0);
    for (INT4 j = cons; j < p; ++j) {
        const INT4 i = j - cons;
        double ss = 0.0;
        for (INT4 k = cons; k <= j; ++k)
            ss += Rij(k, j) * Rij(k, j);
        g_RegressFit.ss[j] = ss;
        const double tot = ss + (cons == 1 ? Rij(0, j) * Rij(0, j) : 0.0);
        if (tot <= 1e-30) {
            removed = true;
            return removePredictor(i, " has all values = 0", false);
        }
        if (cons == 1) {
            const double q = ss / tot;
            if (q <= g_RegressSettings.tolerances[2]) {
                removed = true;
                return removePredictor(i, " is (essentially) constant", false);
            }
            if (q <= g_RegressSettings.tolerances[3]) {
                mLinePutText("* NOTE * ");
                leastSquaresFitPutName(g_RegressSettings.predictors[i]);
                mLinePutText(" is nearly constant");
                mLineEnd();
            }
        }
        if (Rij(j, j) * Rij(j, j) / ss <= g_RegressSettings.tolerances[0]) {
            removed = true;
            return removePredictor(i, " is highly correlated with other X variables", true);
        }
    }
    // diagonal of (R'R)^-1 from the rows of R^-1
    g_RegressFit.d.assign(static_cast<std::size_t>(p), 0.0);
    std::vector<double> u(static_cast<std::size_t>(p));
    for (INT4 i = 0; i < p; ++i) {
        u[i] = 1.0 / Rij(i, i);
        double sum = u[i] * u[i];
        for (INT4 m = i + 1; m < p; ++m) {
            double t = 0.0;
            for (INT4 k = i; k < m; ++k)
                t += Rij(k, m) * u[k];
            u[m] = -t / Rij(m, m);
            sum += u[m] * u[m];
        }
        if (sum < 0.0) {
            mPutInternalError("REGRESS ", "145400");
            return false;
        }
        g_RegressFit.d[i] = sum;
    }
    g_RegressFit.vif.assign(static_cast<std::size_t>(p), kMissingValue);
    for (INT4 j = cons; j < p; ++j) {
        const INT4 i = j - cons;
        const double tol = 1.0 / (g_RegressFit.ss[j] * g_RegressFit.d[j]);
        if (tol <= g_RegressSettings.tolerances[0]) {
            removed = true;
            return removePredictor(i, " is highly correlated with other X variables", true);
        }
        if (g_RegressSettings.vif)
            g_RegressFit.vif[j] = 1.0 / tol;
        if (tol <= g_RegressSettings.tolerances[1]) {
            mLinePutText("* NOTE * ");
            leastSquaresFitPutName(g_RegressSettings.predictors[i]);
            mLinePutText(" is highly correlated with other ");
            mLinePutText(" predictor variables");
            mLineEnd();
        }
    }
    return true;
}

// Back substitution R v = v.
void solveWithFactor(double* v) {
    for (INT4 j = g_RegressFit.p - 1; j >= 0; --j) {
        double t = v[j];
        for (INT4 k = j + 1; k < g_RegressFit.p; ++k)
            t -= Rij(j, k) * v[k];
        v[j] = t / Rij(j, j);
    }
}

// Refinement: the residuals of the rows in the fit, in extended precision, give X'W(y - Xb),
// and (R'R)^-1 of it corrects b for the rounding of the rotations and the back substitution.
// Returns the largest correction relative to its coefficient.
double refinementStep() {
    const INT4 p = g_RegressFit.p, cons = g_RegressFit.cons;
    std::vector<long double> gl(static_cast<std::size_t>(p), 0.0L);
    std::vector<double> g(gl.size()), x(gl.size());
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        if (g_RegressFit.inMask[row - 1] == 0)
            continue;
        const double y = g_CellStore.real(g_RegressFit.yOffset + row);
        if (isMissing(y))
            continue;
        double w = 1.0;
        if (g_RegressFit.weighted) {
            w = g_CellStore.real(g_RegressFit.wOffset + row);
            if (isMissing(w) || w <= 0.0)
                continue;
        }
        bool missing = false;
        if (cons == 1)
            x[0] = 1.0;
        for (INT4 i = 0; i < g_RegressSettings.K && !missing; ++i) {
            x[cons + i] = g_CellStore.real(g_RegressFit.xOffsets[i] + row);
            missing = isMissing(x[cons + i]);
        }
        if (missing)
            continue;
        long double e = y;
        for (INT4 j = 0; j < p; ++j)
            e -= static_cast<long double>(x[j]) * g_RegressFit.b[j];
        e *= w;
        for (INT4 j = 0; j < p; ++j)
            gl[j] += e * x[j];
    }
    for (INT4 j = 0; j < p; ++j)
        g[j] = static_cast<double>(gl[j]);
    for (INT4 j = 0; j < p; ++j) {
        double t = g[j];
        for (INT4 k = 0; k < j; ++k)
            t -= Rij(k, j) * g[k];
        g[j] = t / Rij(j, j);
    }
    solveWithFactor(g.data());
    double largest = 0.0;
    for (INT4 j = 0; j < p; ++j) {
        g_RegressFit.b[j] += g[j];
        if (g_RegressFit.b[j] != 0.0)
            largest = std::max(largest, std::fabs(g[j] / g_RegressFit.b[j]));
    }
    return largest;
}

// Refines b when the design is ill-conditioned: when some predictor's sum of squares times the
// diagonal of (R'R)^-1 (its variance inflation, centred with the constant term) passes 1e4, the
// rounding of the factor may cost digits; otherwise b is already accurate to about 12 digits.
void refineCoefficients() {
    double inflation = 0.0;
    for (INT4 j = g_RegressFit.cons; j < g_RegressFit.p; ++j)
        inflation = std::max(inflation, g_RegressFit.ss[j] * g_RegressFit.d[j]);
    if (inflation <= 1e4)
        return;
    for (INT4 step = 0; step < 3; ++step)
        if (refinementStep() <= 1e-14)
            break;
}

void solveRegressCoefficients() {
    const INT4 p = g_RegressFit.p, cons = g_RegressFit.cons;
    g_RegressFit.b = g_RegressFit.z;
    double ssm = 0.0;
    if (cons == 1) {
        g_RegressFit.z[0] = g_RegressFit.z[0] * g_RegressFit.z[0];
        ssm = g_RegressFit.z[0];
    }
    g_RegressFit.SSR = 0.0;
    for (INT4 j = cons; j < p; ++j) {
        g_RegressFit.z[j] = g_RegressFit.z[j] * g_RegressFit.z[j];
        g_RegressFit.SSR += g_RegressFit.z[j];
    }
    g_RegressFit.dfe = g_RegressFit.nused - p;
    if (g_RegressFit.dfe > 0) {
        g_RegressFit.SSE = g_RegressFit.r * g_RegressFit.r;
        g_RegressFit.s = std::sqrt(g_RegressFit.SSE / g_RegressFit.dfe);
        const double t = 1e-24 * (g_RegressFit.SSR + ssm + g_RegressFit.SSE);
        if (g_RegressFit.SSE < t) {
            g_RegressFit.SSE = g_RegressFit.s = g_RegressFit.r = 0.0;
            if (g_RegressFit.SSR <= t)
                g_RegressFit.SSR = 0.0;
            for (INT4 j = cons; j < p; ++j)
                if (g_RegressFit.z[j] <= t)
                    g_RegressFit.z[j] = 0.0;
        }
        g_RegressFit.SST = g_RegressFit.SSE + g_RegressFit.SSR;
    } else {
        g_RegressFit.SSE = g_RegressFit.s = kMissingValue;
        g_RegressFit.SST = g_RegressFit.SSR;
    }
    const double s = isMissing(g_RegressFit.s) ? 0.0 : g_RegressFit.s;
    g_RegressFit.se.assign(static_cast<std::size_t>(p), 0.0);
    for (INT4 j = 0; j < p; ++j)
        g_RegressFit.se[j] = std::sqrt(g_RegressFit.d[j]) * s;
    solveWithFactor(g_RegressFit.b.data());
    refineCoefficients();
}

bool storeRegressResults() {
    const INT4 p = g_RegressFit.p;
    if (g_RegressSettings.coef != 0)
        mStoreRegressColumn(g_RegressSettings.coef, g_RegressFit.b);
    if (g_RegressSettings.seco != 0)
        mStoreRegressColumn(g_RegressSettings.seco, g_RegressFit.se);
    const double mse = g_RegressFit.dfe > 0 ? g_RegressFit.SSE / g_RegressFit.dfe : kMissingValue;
    if (g_RegressSettings.mse != 0)
        mSetConstantByRef(g_RegressSettings.mse, mse);
    if (g_RegressSettings.stde != 0)
        mSetConstantByRef(g_RegressSettings.stde, g_RegressFit.dfe > 0 ? std::sqrt(mse) : kMissingValue);
    if (g_RegressSettings.rmat != 0) {
        mAllocMatrixStorage(p, p, g_RegressSettings.rmat, 0, 0, g_CellStore);
        if (mGetErrorCount() > 0)
            return false;
        const INT4 at = mGetVarOffsetByRef(MATRIX_VARIABLE, g_RegressSettings.rmat);
        for (INT4 k = 1; k <= p; ++k)
            for (INT4 i = 1; i <= p; ++i)
                g_CellStore.setReal(mElementIndex(at, p, i, k), i <= k ? Rij(i - 1, k - 1) : 0.0);
    }
    return mGetErrorCount() == 0;
}

void storeXPrimeXInverse() {
    const INT4 p = g_RegressFit.p;
    // U = R^-1, upper triangular, column by column
    std::vector<double> U(static_cast<std::size_t>(p) * p, 0.0);
    for (INT4 i = 0; i < p; ++i) {
        U[i * p + i] = 1.0 / Rij(i, i);
        for (INT4 m = i + 1; m < p; ++m) {
            double t = 0.0;
            for (INT4 k = i; k < m; ++k)
                t += U[i * p + k] * Rij(k, m);
            U[i * p + m] = -t / Rij(m, m);
        }
    }
    mAllocMatrixStorage(p, p, g_RegressSettings.xpxi, 0, 0, g_CellStore);
    if (mGetErrorCount() > 0)
        return;
    const INT4 at = mGetVarOffsetByRef(MATRIX_VARIABLE, g_RegressSettings.xpxi);
    for (INT4 i = 0; i < p; ++i)
        for (INT4 j = 0; j < p; ++j) {
            double t = 0.0;
            for (INT4 k = std::max(i, j); k < p; ++k)
                t += U[i * p + k] * U[j * p + k];
            g_CellStore.setReal(mElementIndex(at, p, i + 1, j + 1), t);
        }
}

void releaseTempColumns() {
    const std::pair<bool*, INT4*> marks[] = {{&g_RegressSettings.tempFits, &g_RegressSettings.fits},
                                             {&g_RegressSettings.tempSres, &g_RegressSettings.sres},
                                             {&g_RegressSettings.tempResi, &g_RegressSettings.resi},
                                             {&g_RegressSettings.tempTres, &g_RegressSettings.tres}};
    for (const auto& [mark, column] : marks)
        if (*mark) {
            mFreeTempColumn(*column);
            *mark = false;
            *column = 0;
        }
}

bool fitAndReport() {
    mClearRegressDiagnostics();
    if (!setUpRegressData())
        return false;
    const bool talk = g_RegressSettings.brief > 0;
    if (talk)
        mImportantOutput();
    bool first = true, removed = false;
    do {
        if (!accumulateRegressRows())
            return false;
        if (first && talk) {
            mSetTitleOneVersusList(STR_TITLE_REGRESSION, g_RegressSettings.response,
                                   g_RegressSettings.predictors.data(), g_RegressSettings.K);
            mEchoPendingCommand();
        }
        first = false;
        if (!checkCollinearity(removed))
            return false;
    } while (removed);
    solveRegressCoefficients();
    if (!storeRegressResults())
        return false;
    if (talk) {
        if (g_RegressFit.weighted) {
            mLineEnd();
            mLinePutText("Weighted analysis using weights in ");
            leastSquaresFitPutName(g_RegressSettings.weight);
            mLineEnd();
        }
        mPutRegressionEquation();
        mPutCoefficientTable();
        mComputeRegressDiagnostics(true);
        mPutRegressSummary();
    }
    mComputeRegressDiagnostics(false);
    if (mGetErrorCount() > 0)
        return false;
    if (!g_RegressSettings.predicts.empty())
        mPutRegressPredictions();
    if (g_RegressSettings.xpxi != 0)
        storeXPrimeXInverse();
    if (g_RegressSettings.xlof)
        mRunLackOfFitTests();
    if (g_RegressSettings.rtype >= 1 && g_RegressSettings.rtype <= 3)
        mDrawRegressResidualPlots();
    return true;
}

} // namespace

void mMakeGivensRotation(double a, double b, double& c, double& s, double& r) {
    const double roe = std::fabs(b) < std::fabs(a) ? a : b;
    double scale = std::fabs(a) + std::fabs(b);
    if (scale == 0.0) {
        c = 1.0;
        s = 0.0;
        r = 0.0;
        return;
    }
    // A pair below the normal range is rotated scaled up by an exact power of two: quotients of
    // subnormal numbers keep too few digits for a rotation that keeps sums of squares.
    constexpr double kTinyPairScale = 0x1p600;
    const bool tiny = scale < std::numeric_limits<double>::min();
    if (tiny) {
        a *= kTinyPairScale;
        b *= kTinyPairScale;
        scale *= kTinyPairScale;
    }
    const double as = a / scale, bs = b / scale;
    r = std::copysign(scale * std::sqrt(as * as + bs * bs), roe);
    c = a / r;
    s = b / r;
    if (tiny)
        r /= kTinyPairScale;
}

bool mRotateRowIntoFactor(INT4 p, double* x, double y, double* R, double* z, double& r, double* c,
                          double* s) {
    for (INT4 j = 0; j < p; ++j) {
        double* col = R + static_cast<std::size_t>(j) * (j + 1) / 2;
        double t = x[j];
        for (INT4 k = 0; k < j; ++k) {
            const double rk = col[k];
            col[k] = c[k] * rk + s[k] * t;
            t = c[k] * t - s[k] * rk;
        }
        double rr = 0.0;
        mMakeGivensRotation(col[j], t, c[j], s[j], rr);
        col[j] = rr;
    }
    for (INT4 k = 0; k < p; ++k) {
        const double zk = z[k];
        z[k] = c[k] * zk + s[k] * y;
        y = c[k] * y - s[k] * zk;
    }
    const double e = std::fabs(y);
    if (r < 0.0)
        return false;
    if (e != 0.0) {
        const double t = e + r;
        const double a = r / t, b = e / t;
        r = t * std::sqrt(a * a + b * b);
    }
    return true;
}

double mLeverageOfRow(INT4 p, const double* R, const double* x, double* u) {
    double h = 0.0;
    for (INT4 j = 0; j < p; ++j) {
        const double* col = R + static_cast<std::size_t>(j) * (j + 1) / 2;
        double t = x[j];
        for (INT4 k = 0; k < j; ++k)
            t -= col[k] * u[k];
        u[j] = t / col[j];
        h += u[j] * u[j];
    }
    return h > 0.0 ? h : 0.0;
}

INT4 mReadRegressRowBlock(const INT4* offsets, INT4 columns, INT4 required, INT4 first, INT4 count, double* W,
                          INT4* rows, bool complete) {
    constexpr INT4 B = kRegressBlockRows;
    // The columns are read side by side, a short run of each at a time, which the processor's
    // own prefetching does not foresee: the rows a few blocks ahead are asked for now.
    constexpr INT4 kAhead = 4 * B, kLine = 8;
    const bool ahead = first + kAhead + B - 1 <= g_RegressFit.n;
    const char* mask = g_RegressFit.inMask.data() + (first - 1);
    bool all = complete || std::memchr(mask, 0, static_cast<std::size_t>(count)) == nullptr;
    for (INT4 j = 0; j < columns; ++j) {
        if (ahead)
            for (INT4 i = 0; i < B; i += kLine)
                __builtin_prefetch(g_CellStore.at(offsets[j] + first + kAhead + i));
        double* wj = W + static_cast<std::size_t>(j) * B;
        if (complete || j >= required) {
            g_CellStore.copyReals(offsets[j] + first, count, wj);
            continue;
        }
        // copied with the largest value on the way: the column has a missing value when that is one
        const std::byte* from = g_CellStore.at(offsets[j] + first);
        LeastSquaresFitPair top0 = {-kMissingValue, -kMissingValue}, top1 = top0, x0, x1;
        INT4 i = 0;
        for (; i + 4 <= count; i += 4) {
            std::memcpy(&x0, from + 8 * i, sizeof x0);
            std::memcpy(&x1, from + 8 * i + 16, sizeof x1);
            std::memcpy(wj + i, &x0, sizeof x0);
            std::memcpy(wj + i + 2, &x1, sizeof x1);
            top0 = x0 > top0 ? x0 : top0;
            top1 = x1 > top1 ? x1 : top1;
        }
        all = all && !isMissing(top0[0]) && !isMissing(top0[1]) && !isMissing(top1[0]) && !isMissing(top1[1]);
        for (; i < count; ++i) {
            std::memcpy(wj + i, from + 8 * i, sizeof(double));
            all = all && !isMissing(wj[i]);
        }
    }
    if (all) {
        if (rows != nullptr)
            for (INT4 i = 0; i < count; ++i)
                rows[i] = first + i;
        return count;
    }
    INT4 kept = 0;
    for (INT4 i = 0; i < count; ++i) {
        bool keep = mask[i] != 0;
        for (INT4 j = 0; j < required && keep; ++j)
            keep = !isMissing(W[static_cast<std::size_t>(j) * B + i]);
        if (!keep)
            continue;
        for (INT4 j = 0; j < columns; ++j)
            W[static_cast<std::size_t>(j) * B + kept] = W[static_cast<std::size_t>(j) * B + i];
        if (rows != nullptr)
            rows[kept] = first + i;
        ++kept;
    }
    return kept;
}

bool mScreenedRowsSuffice() {
    const RegressFit::Screen& screen = g_RegressFit.screen;
    const INT4 p = g_RegressFit.p;
    if (!screen.active || g_RegressFit.dfe < 1 || isMissing(g_RegressFit.s) ||
        !(g_RegressFit.s >= screen.sLow))
        return false;
    // a leverage under the final fit is at most `ratio` times the provisional one
    const double ratio = leverageRatioBound(screen.R, g_RegressFit.R, p);
    // the distance of the final coefficients from the provisional ones, |R_screen (b - b')|
    double distance = 0.0;
    for (INT4 i = 0; i < p; ++i) {
        double t = 0.0;
        for (INT4 k = i; k < p; ++k)
            t += screen.R[mRegressPackedIndex(i, k)] * (g_RegressFit.b[k] - screen.b[k]);
        distance += t * t;
    }
    distance = std::sqrt(distance) * (1.0 + 1e-9);
    return ratio <= screen.ratio && distance <= screen.distance;
}

void mStoreRegressColumn(INT4 column, const std::vector<double>& values) {
    if (column == 0)
        return;
    const INT4 rows = static_cast<INT4>(values.size());
    mAllocColumnStorage(rows, column, 0, 0, g_CellStore);
    if (mGetErrorCount() > 0)
        return;
    const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 0; r < rows; ++r)
        g_CellStore.setReal(at + r + 1, values[r]);
    mSetRCMissingCtByRef(COLUMN_VARIABLE, column, -1);
}

void mExecRegress(INT4&) {
    if (!g_RegressSettings.abort && mGetErrorCount() == 0)
        fitAndReport();
    releaseTempColumns();
    if (g_RegressSettings.brief > 0)
        mLineEnd();
}

// Row diagnostics of a fitted REGRESS model: fitted values, residuals, leverages, standard
// errors of the fits, standardized and deleted residuals, Cook's distances and DFITS; PRESS, the
// Durbin-Watson statistic, the unusual-observation listing and the per-row storage columns.
// Values that cannot be computed (a leverage of 1, no residual degrees of freedom) are missing.
#include "stats/regression/regress.h"

#include "host/sys/cpu.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/regress_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const RegressSettings& St = g_RegressSettings;
RegressFit& F = g_RegressFit;

using regline::isMissing;

struct ListedRow {
    INT4 row;
    double x1, y, fit, seFit, e, r;
    bool rMark, xMark;
};

// What one computation over the rows yields; the first pass fills it, the second uses it.
struct RowResults {
    bool done = false;
    std::vector<double> fits, sres, resi, tres, hi, cook, dfits;
    std::vector<ListedRow> listed;
    bool anyR = false, anyX = false;
    double S2 = 0.0, D2 = 0.0;
};
RowResults g_rows;

bool leveragesNeeded() {
    return St.press || St.tres != 0 || St.cook != 0 || St.dfits != 0 || St.hi != 0 || St.sres != 0 ||
           St.brief >= 2;
}

bool anythingToDo() {
    return St.dw || St.resi != 0 || St.fits != 0 || leveragesNeeded();
}

double leverageThreshold() {
    return F.p < F.nused ? std::min(3.0 * F.p / F.nused, 0.99) : 0.0;
}

// Rows are read in blocks (mReadRegressRowBlock): the predictors of the rows in use column by
// column, then the response and the weights, so that the fits and the leverages x'(R'R)^-1 x
// are computed eight rows at a time over contiguous values.
constexpr INT4 kBlock = kRegressBlockRows;

// Two doubles side by side, the width of the vector registers every x86-64 processor has.
typedef double Pair __attribute__((vector_size(16)));

Pair loadPair(const double* v) {
    Pair l;
    std::memcpy(&l, v, sizeof l);
    return l;
}

void storePair(double* v, const Pair& l) {
    std::memcpy(v, &l, sizeof l);
}

void blockFitsAndLeveragesNarrow(const double* W, INT4 m8, INT4 p, INT4 cons, const double* b,
                                 const RegressScaledFactor* f, double* U, double* fit, double* h) {
    for (INT4 i = 0; i < m8; i += kRegressChunk) {
        Pair sum[4] = {}, lev[4] = {};
        for (INT4 j = 0; j < p; ++j) {
            Pair x[4];
            for (INT4 t = 0; t < 4; ++t)
                x[t] = cons == 1 && j == 0
                           ? Pair{1.0, 1.0}
                           : loadPair(W + static_cast<std::size_t>(j - cons) * kBlock + i + 2 * t);
            const double bj = b[j];
            for (INT4 t = 0; t < 4; ++t)
                sum[t] += x[t] * bj;
            if (f == nullptr)
                continue;
            const double dj = f->dinv[j];
            Pair u[4];
            for (INT4 t = 0; t < 4; ++t)
                u[t] = x[t] * dj;
            for (INT4 k = 0; k < j; ++k) {
                const double s = f->S[mRegressPackedIndex(k, j)];
                const double* uk = U + static_cast<std::size_t>(k) * kBlock + i;
                for (INT4 t = 0; t < 4; ++t)
                    u[t] -= s * loadPair(uk + 2 * t);
            }
            double* uj = U + static_cast<std::size_t>(j) * kBlock + i;
            for (INT4 t = 0; t < 4; ++t) {
                storePair(uj + 2 * t, u[t]);
                lev[t] += u[t] * u[t];
            }
        }
        for (INT4 t = 0; t < 4; ++t) {
            storePair(fit + i + 2 * t, sum[t]);
            storePair(h + i + 2 * t, lev[t]);
        }
    }
}

#if defined(__x86_64__)
// The same kernel with four lanes in one register, for processors that have them: the same
// operations row by row, so the results are identical.
typedef double Quad __attribute__((vector_size(32)));

__attribute__((target("avx2"))) void blockFitsAndLeveragesWide(const double* W, INT4 m8, INT4 p, INT4 cons,
                                                               const double* b, const RegressScaledFactor* f,
                                                               double* U, double* fit, double* h) {
    const Quad one = {1.0, 1.0, 1.0, 1.0};
    for (INT4 i = 0; i < m8; i += kRegressChunk) {
        Quad sum0 = {0.0, 0.0, 0.0, 0.0}, sum1 = sum0, lev0 = sum0, lev1 = sum0;
        for (INT4 j = 0; j < p; ++j) {
            Quad x0 = one, x1 = one;
            if (cons == 0 || j > 0) {
                const double* xj = W + static_cast<std::size_t>(j - cons) * kBlock + i;
                std::memcpy(&x0, xj, sizeof x0);
                std::memcpy(&x1, xj + 4, sizeof x1);
            }
            const double bj = b[j];
            sum0 += x0 * bj;
            sum1 += x1 * bj;
            if (f == nullptr)
                continue;
            const double dj = f->dinv[j];
            Quad u0 = x0 * dj, u1 = x1 * dj, v;
            for (INT4 k = 0; k < j; ++k) {
                const double s = f->S[mRegressPackedIndex(k, j)];
                const double* uk = U + static_cast<std::size_t>(k) * kBlock + i;
                std::memcpy(&v, uk, sizeof v);
                u0 -= s * v;
                std::memcpy(&v, uk + 4, sizeof v);
                u1 -= s * v;
            }
            double* uj = U + static_cast<std::size_t>(j) * kBlock + i;
            std::memcpy(uj, &u0, sizeof u0);
            std::memcpy(uj + 4, &u1, sizeof u1);
            lev0 += u0 * u0;
            lev1 += u1 * u1;
        }
        std::memcpy(fit + i, &sum0, sizeof sum0);
        std::memcpy(fit + i + 4, &sum1, sizeof sum1);
        std::memcpy(h + i, &lev0, sizeof lev0);
        std::memcpy(h + i + 4, &lev1, sizeof lev1);
    }
}

#else
void blockFitsAndLeveragesWide(const double* W, INT4 m8, INT4 p, INT4 cons, const double* b,
                               const RegressScaledFactor* f, double* U, double* fit, double* h) {
    blockFitsAndLeveragesNarrow(W, m8, p, cons, b, f, U, fit, h);
}
#endif

} // namespace

RegressScaledFactor mScaleRegressFactor(INT4 p, const std::vector<double>& R) {
    RegressScaledFactor f;
    f.S = R;
    f.dinv.assign(static_cast<std::size_t>(p), 0.0);
    for (INT4 j = 0; j < p; ++j) {
        const double d = 1.0 / R[mRegressPackedIndex(j, j)];
        f.dinv[j] = d;
        for (INT4 k = 0; k < j; ++k)
            f.S[mRegressPackedIndex(k, j)] *= d;
    }
    return f;
}

void mRegressBlockFitsAndLeverages(const double* W, INT4 m8, INT4 p, INT4 cons, const double* b,
                                   const RegressScaledFactor* f, double* U, double* fit, double* h) {
    (host::hasWideVectorRegisters() ? blockFitsAndLeveragesWide
                                    : blockFitsAndLeveragesNarrow)(W, m8, p, cons, b, f, U, fit, h);
}

namespace {

void computeRows() {
    RowResults& out = g_rows;
    out = RowResults{};
    out.done = true;
    const INT4 n = F.n, p = F.p;
    const bool lev = leveragesNeeded();
    const bool listing = St.brief >= 2;
    const double hx = leverageThreshold();
    const bool sMissing = isMissing(F.s);
    const double s2 = sMissing ? 0.0 : F.s * F.s;
    auto want = [n](INT4 target, std::vector<double>& v) {
        if (target != 0)
            v.assign(static_cast<std::size_t>(n), kMissingValue);
    };
    want(St.fits, out.fits);
    want(St.sres, out.sres);
    want(St.resi, out.resi);
    want(St.tres, out.tres);
    want(St.hi, out.hi);
    want(St.cook, out.cook);
    want(St.dfits, out.dfits);
    const bool influence = St.hi != 0 || St.dfits != 0 || St.tres != 0 || St.cook != 0;
    // Standardized residuals of every row are needed for storage and for a listing of every
    // row; otherwise only for the rows that may be listed.
    const bool everyR = !out.sres.empty() || influence || St.brief >= 3;
    // A row may be listed when its leverage passes the threshold or its standardized residual
    // may pass 2: e^2 below 3.99 times the residual variance (taken without the rounding of
    // the exact formula) keeps |r| below 2 with a wide margin.
    auto mayBeListed = [&](double e, double w, double h0) {
        if (w * h0 > hx)
            return true;
        if (isMissing(e) || !(w > 0.0))
            return false;
        const double v = (F.weighted ? s2 / w : s2) - s2 * h0;
        return !(v > 1e-11 * s2 && e * e < 3.99 * v);
    };
    const RegressScaledFactor factor = lev ? mScaleRegressFactor(p, F.R) : RegressScaledFactor{};
    const INT4 K = St.K;
    std::vector<INT4> offsets = F.xOffsets;
    offsets.push_back(F.yOffset);
    if (F.weighted)
        offsets.push_back(F.wOffset);
    std::vector<double> W(offsets.size() * kBlock), U(static_cast<std::size_t>(p) * kBlock), fits(kBlock),
        h(kBlock);
    std::vector<INT4> rows(kBlock), picked(kBlock);
    const double* ys = W.data() + static_cast<std::size_t>(K) * kBlock;
    const double* ws = ys + kBlock;
    const bool quietRowsPass =
        lev && listing && !everyR && !St.press && !St.dw && !sMissing && out.fits.empty() && out.resi.empty();
    // The rows go through in blocks: every block of rows, or only the rows that the fit picked
    // as possibly unusual while it read the data, when the final fit bears that choice out.
    const bool picksOnly = quietRowsPass && mScreenedRowsSuffice();
    const std::vector<INT4>& picks = F.screen.rows;
    std::size_t nextPick = 0;
    INT4 first = 1;
    auto nextBlock = [&]() -> INT4 {
        if (picksOnly) {
            INT4 m = 0;
            for (; m < kBlock && nextPick < picks.size(); ++m, ++nextPick) {
                for (std::size_t j = 0; j < offsets.size(); ++j)
                    W[j * kBlock + static_cast<std::size_t>(m)] =
                        g_CellStore.real(offsets[j] + picks[nextPick]);
                rows[m] = picks[nextPick];
            }
            return m > 0 ? m : -1;
        }
        if (first > n)
            return -1;
        const std::size_t block = static_cast<std::size_t>((first - 1) / kBlock);
        const bool complete = block < F.completeBlocks.size() && F.completeBlocks[block] != 0;
        const INT4 m = mReadRegressRowBlock(offsets.data(), static_cast<INT4>(offsets.size()), K, first,
                                            std::min(kBlock, n - first + 1), W.data(), rows.data(), complete);
        first += kBlock;
        return m;
    };
    double press = 0.0, previous = kMissingValue, S2 = 0.0, D2 = 0.0;
    for (INT4 m = nextBlock(); m >= 0; m = nextBlock()) {
        const INT4 m8 = (m + kRegressChunk - 1) / kRegressChunk * kRegressChunk;
        for (INT4 j = 0; j < K; ++j)
            std::fill(W.begin() + static_cast<std::ptrdiff_t>(j) * kBlock + m,
                      W.begin() + static_cast<std::ptrdiff_t>(j) * kBlock + m8, 0.0);
        mRegressBlockFitsAndLeverages(W.data(), m8, p, F.cons, F.b.data(), lev ? &factor : nullptr, U.data(),
                                      fits.data(), h.data());
        // With only the listing to make, the rows that cannot be listed are passed over at once.
        INT4 todo = m;
        if (quietRowsPass) {
            todo = 0;
            for (INT4 in = 0; in < m; ++in) {
                const double w = F.weighted ? ws[in] : 1.0;
                const double h0 = h[in] > 0.0 ? h[in] : 0.0;
                const double e = ys[in] - fits[in];
                const double v = (F.weighted ? s2 / w : s2) - s2 * h0;
                const bool quiet = w * h0 <= hx && v > 1e-11 * s2 && e * e < 3.99 * v;
                picked[todo] = in;
                todo += quiet ? 0 : 1;
            }
        }
        for (INT4 c = 0; c < todo; ++c) {
            const INT4 in = quietRowsPass ? picked[c] : c;
            const INT4 row = rows[in];
            const std::size_t at = static_cast<std::size_t>(row - 1);
            const double fit = fits[in];
            const double y = ys[in];
            const double e = isMissing(y) ? kMissingValue : y - fit;
            const double w = F.weighted ? ws[in] : 1.0;
            double h0 = kMissingValue, seFit = kMissingValue, r = kMissingValue;
            bool inDw = true;
            if (lev) {
                h0 = h[in] > 0.0 ? h[in] : 0.0;
                if (isMissing(w) || w < 0.0) {
                    h0 = kMissingValue;
                    inDw = false;
                } else {
                    if (St.press && !isMissing(press) && !isMissing(e) && w > 0.0) {
                        if (h0 >= 1.0 - 1e-12)
                            press = kMissingValue;
                        else
                            press += w * (e / (1.0 - h0)) * (e / (1.0 - h0));
                    }
                    if (sMissing) {
                        h0 = kMissingValue;
                        inDw = false;
                    } else if (everyR || (listing && mayBeListed(e, w, h0))) {
                        seFit = F.s * std::sqrt(h0);
                        double v = 0.0;
                        if (w > 0.0)
                            v = F.weighted ? s2 / w - seFit * seFit : s2 - seFit * seFit;
                        if (v <= 1e-12 * s2)
                            v = 0.0;
                        if (w > 0.0 && v > 0.0 && !isMissing(e))
                            r = e / std::sqrt(v);
                    }
                }
            }
            if (St.dw && inDw && !isMissing(e)) {
                S2 += e * e;
                if (!isMissing(previous))
                    D2 += (previous - e) * (previous - e);
                previous = e;
            }
            if (listing) {
                const bool rMark = !isMissing(r) && std::fabs(r) > 2.0;
                const bool xMark = !isMissing(h0) && !isMissing(w) && w * h0 > hx;
                out.anyR = out.anyR || rMark;
                out.anyX = out.anyX || xMark;
                if (St.brief >= 3 || rMark || xMark)
                    out.listed.push_back({row, W[in], y, fit, seFit, e, r, rMark, xMark});
            }
            if (!out.fits.empty())
                out.fits[at] = fit;
            if (!out.sres.empty())
                out.sres[at] = r;
            if (!out.resi.empty())
                out.resi[at] = e;
            if (!influence)
                continue;
            const double hw = isMissing(h0) || isMissing(w) ? kMissingValue : w * h0;
            if (!out.hi.empty())
                out.hi[at] = hw;
            if (isMissing(r) || isMissing(hw) || hw >= 1.0)
                continue;
            const double cook = r * r * hw / ((1.0 - hw) * p);
            double tres = kMissingValue, dfits = kMissingValue;
            if (F.dfe > 1 && r * r < F.dfe * (1.0 - 1e-10)) {
                tres = r * std::sqrt(std::max((F.dfe - 1.0) / (F.dfe - r * r), 0.0));
                dfits = tres * std::sqrt(hw / (1.0 - hw));
            }
            if (!out.cook.empty())
                out.cook[at] = cook;
            if (!out.tres.empty())
                out.tres[at] = tres;
            if (!out.dfits.empty())
                out.dfits[at] = dfits;
        }
    }
    out.S2 = S2;
    out.D2 = D2;
    F.press = press;
}

double largestMagnitude(INT4 offset) {
    double largest = 0.0;
    for (INT4 row = 1; row <= F.n; ++row) {
        const double v = g_CellStore.real(offset + row);
        if (!isMissing(v))
            largest = std::max(largest, std::fabs(v));
    }
    return largest;
}

void putNameField(INT4 column) {
    mLinePutString(8, mColumnNameField(column, 1));
}

void putListing() {
    const RowResults& res = g_rows;
    INT4 wo = 1;
    for (INT4 v = F.n; v >= 10; v /= 10)
        ++wo;
    wo = std::max(wo, 3);
    INT4 dx = 0, dy = 0;
    bool first = true;
    // A response of tiny values (3 significant digits need more than the 6 decimals): the
    // response, fits, standard errors and residuals in the exponent form (they showed 0.000000).
    const double largestY = largestMagnitude(F.yOffset);
    const bool tiny = largestY > 0.0 && regline::decimalsFor(largestY, 3) > 6;
    // the first predictor alike: values near 1e-9 showed as 0.000000
    const double largestX = largestMagnitude(F.xOffsets[0]);
    const bool tinyX = largestX > 0.0 && regline::decimalsFor(largestX, 3) > 6;
    auto putY = [&](double value, INT4 width) {
        if (tiny && !isMissing(value))
            mLinePutExponent(value, width, 4);
        else
            mLinePutFixed(value, width, dy);
    };
    for (const ListedRow& l : res.listed) {
        if (first) {
            dx = std::min(regline::decimalsFor(largestMagnitude(F.xOffsets[0]), 3), 6);
            dy = std::min(regline::decimalsFor(largestMagnitude(F.yOffset), 6), 6);
            if (!isMissing(F.s))
                dy = std::min(dy, regline::decimalsFor(F.s / std::sqrt(static_cast<double>(F.nused)), 3));
            mLinePageControl(5);
            if (St.brief <= 2) {
                mLinePutText("Unusual Observations");
                mLineEnd();
            }
            mLineSkip(wo - 3);
            mLinePutText("Obs   ");
            putNameField(St.predictors[0]);
            mLineSkip(3);
            putNameField(St.response);
            mLinePutText("         Fit      SE Fit    Residual    St Resid");
            mLineEnd();
            first = false;
        }
        mLinePutInteger(l.row, wo);
        mLinePutText(" ");
        if (tinyX && !isMissing(l.x1))
            mLinePutExponent(l.x1, 10, 4);
        else
            mLinePutFixed(l.x1, 10, dx);
        mLinePutText(" ");
        putY(l.y, 10);
        mLinePutText(" ");
        putY(l.fit, 11);
        mLinePutText(" ");
        putY(l.seFit, 11);
        mLinePutText(" ");
        putY(l.e, 11);
        mLinePutText(" ");
        mLinePutFixed(l.r, 11, 2);
        mLinePutText(l.rMark ? "R" : " ");
        mLinePutText(l.xMark ? "X" : " ");
        mLineEnd();
    }
    mLineEnd();
    if (res.anyR) {
        mLinePutText("R denotes an observation with a large standardized residual");
        mLineEnd();
    }
    if (res.anyX) {
        mLinePutText("X denotes an observation whose X value gives it large influence.");
        mLineEnd();
    }
}

} // namespace

void mClearRegressDiagnostics() {
    g_rows = RowResults{};
}

void mComputeRegressDiagnostics(bool firstPass) {
    if (!anythingToDo())
        return;
    if (!g_rows.done)
        computeRows();
    if (firstPass)
        return;
    mStoreRegressColumn(St.fits, g_rows.fits);
    mStoreRegressColumn(St.sres, g_rows.sres);
    mStoreRegressColumn(St.resi, g_rows.resi);
    mStoreRegressColumn(St.tres, g_rows.tres);
    mStoreRegressColumn(St.hi, g_rows.hi);
    mStoreRegressColumn(St.cook, g_rows.cook);
    mStoreRegressColumn(St.dfits, g_rows.dfits);
    if (St.brief >= 2)
        putListing();
    if (St.dw) {
        const double dw = g_rows.S2 == 0.0 || isMissing(F.s) ? kMissingValue : g_rows.D2 / g_rows.S2;
        mLineEnd();
        mLinePutText("Durbin-Watson statistic = ");
        if (isMissing(dw))
            mLinePutText("*");
        else
            mLinePutFixed(dw, 0, 2);
        mLineEnd();
    }
    g_rows = RowResults{};
}

// Row diagnostics of a fitted REGRESS model: fitted values, residuals, leverages, standard
// errors of the fits, standardized and deleted residuals, Cook's distances and DFITS; PRESS, the
// Durbin-Watson statistic, the unusual-observation listing and the per-row storage columns.
// Values that cannot be computed (a leverage of 1, no residual degrees of freedom) are missing.
#include "stats/regression/regress.h"

#include "data/row_mask.h"
#include "session/number_format.h"
#include "session/output_line.h"
#include "stats/regression/regress_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double M = kMissingValue;

const RegressSettings& St = g_RegressSettings;
RegressFit& F = g_RegressFit;

bool isMissing(double v) {
    return v >= kMissingValue;
}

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

// The factor with each column divided by its diagonal element, and the reciprocal diagonal, so
// that a leverage needs no division: u_j = x_j / R(j,j) - sum of R(k,j)/R(j,j) u_k.
struct ScaledFactor {
    std::vector<double> S, dinv;
};

ScaledFactor scaledFactor() {
    ScaledFactor f;
    f.S = F.R;
    f.dinv.assign(static_cast<std::size_t>(F.p), 0.0);
    for (INT4 j = 0; j < F.p; ++j) {
        const double d = 1.0 / F.R[mPackedIndex(j, j)];
        f.dinv[j] = d;
        for (INT4 k = 0; k < j; ++k)
            f.S[mPackedIndex(k, j)] *= d;
    }
    return f;
}

// Rows are taken in blocks: the predictors of the rows in use are gathered column by column, so
// that the fits and the leverages x'(R'R)^-1 x run their inner loops over contiguous values.
constexpr INT4 kBlock = 64;

struct RowBlock {
    INT4 m = 0;             // rows in use in the block
    std::vector<double> X;  // column j of the design at j * kBlock
    std::vector<INT4> rows; // their row numbers (from 1)
    std::vector<double> fit, x1, h;
};

// Gathers the rows first..first+kBlock-1 that the mask admits and have every predictor present.
void gatherBlock(RowBlock& b, INT4 first) {
    const INT4 cons = F.cons;
    b.m = 0;
    for (INT4 row = first; row < first + kBlock && row <= F.n; ++row) {
        if (F.inMask[row - 1] == 0)
            continue;
        bool missing = false;
        for (INT4 i = 0; i < St.K; ++i) {
            const double v = g_CellStore.real(F.xOffsets[i] + row);
            missing = missing || isMissing(v);
            b.X[static_cast<std::size_t>(cons + i) * kBlock + b.m] = v;
        }
        if (missing)
            continue;
        if (cons == 1)
            b.X[b.m] = 1.0;
        b.rows[b.m++] = row;
    }
}

// The fits of the block, and the leverages when asked (the design block is overwritten).
void blockFitsAndLeverages(RowBlock& b, const ScaledFactor* f) {
    const INT4 m = b.m, p = F.p;
    std::fill(b.fit.begin(), b.fit.begin() + m, 0.0);
    for (INT4 j = 0; j < p; ++j) {
        const double* xj = &b.X[static_cast<std::size_t>(j) * kBlock];
        const double bj = F.b[j];
        for (INT4 i = 0; i < m; ++i)
            b.fit[i] += xj[i] * bj;
    }
    std::copy(b.X.begin() + static_cast<std::ptrdiff_t>(F.cons) * kBlock,
              b.X.begin() + static_cast<std::ptrdiff_t>(F.cons) * kBlock + m, b.x1.begin());
    if (f == nullptr)
        return;
    std::fill(b.h.begin(), b.h.begin() + m, 0.0);
    for (INT4 j = 0; j < p; ++j) {
        double* uj = &b.X[static_cast<std::size_t>(j) * kBlock];
        const double dj = f->dinv[j];
        for (INT4 i = 0; i < m; ++i)
            uj[i] *= dj;
        for (INT4 k = 0; k < j; ++k) {
            const double s = f->S[mPackedIndex(k, j)];
            const double* uk = &b.X[static_cast<std::size_t>(k) * kBlock];
            for (INT4 i = 0; i < m; ++i)
                uj[i] -= s * uk[i];
        }
        for (INT4 i = 0; i < m; ++i)
            b.h[i] += uj[i] * uj[i];
    }
    for (INT4 i = 0; i < m; ++i)
        b.h[i] = b.h[i] > 0.0 ? b.h[i] : 0.0;
}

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
            v.assign(static_cast<std::size_t>(n), M);
    };
    want(St.fits, out.fits);
    want(St.sres, out.sres);
    want(St.resi, out.resi);
    want(St.tres, out.tres);
    want(St.hi, out.hi);
    want(St.cook, out.cook);
    want(St.dfits, out.dfits);
    const bool influence = St.hi != 0 || St.dfits != 0 || St.tres != 0 || St.cook != 0;
    const ScaledFactor factor = lev ? scaledFactor() : ScaledFactor{};
    RowBlock block;
    block.X.resize(static_cast<std::size_t>(p) * kBlock);
    block.rows.resize(kBlock);
    block.fit.resize(kBlock);
    block.x1.resize(kBlock);
    block.h.resize(kBlock);
    double press = 0.0, previous = M;
    for (INT4 first = 1; first <= n; first += kBlock) {
        gatherBlock(block, first);
        blockFitsAndLeverages(block, lev ? &factor : nullptr);
        for (INT4 in = 0; in < block.m; ++in) {
            const INT4 row = block.rows[in];
            const std::size_t at = static_cast<std::size_t>(row - 1);
            const double fit = block.fit[in];
            const double y = g_CellStore.real(F.yOffset + row);
            const double e = isMissing(y) ? M : y - fit;
            const double w = F.weighted ? g_CellStore.real(F.wOffset + row) : 1.0;
            double h0 = M, seFit = M, r = M;
            bool inDw = true;
            if (lev) {
                h0 = block.h[in];
                if (isMissing(w) || w < 0.0) {
                    h0 = M;
                    inDw = false;
                } else {
                    if (!isMissing(press) && !isMissing(e) && w > 0.0) {
                        if (h0 >= 1.0 - 1e-12)
                            press = M;
                        else
                            press += w * (e / (1.0 - h0)) * (e / (1.0 - h0));
                    }
                    if (sMissing) {
                        h0 = M;
                        inDw = false;
                    } else {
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
            if (inDw && !isMissing(e)) {
                out.S2 += e * e;
                if (!isMissing(previous))
                    out.D2 += (previous - e) * (previous - e);
                previous = e;
            }
            if (listing) {
                const bool rMark = !isMissing(r) && std::fabs(r) > 2.0;
                const bool xMark = !isMissing(h0) && !isMissing(w) && w * h0 > hx;
                out.anyR = out.anyR || rMark;
                out.anyX = out.anyX || xMark;
                if (St.brief >= 3 || rMark || xMark)
                    out.listed.push_back({row, block.x1[in], y, fit, seFit, e, r, rMark, xMark});
            }
            if (!out.fits.empty())
                out.fits[at] = fit;
            if (!out.sres.empty())
                out.sres[at] = r;
            if (!out.resi.empty())
                out.resi[at] = e;
            if (!influence)
                continue;
            const double hw = isMissing(h0) || isMissing(w) ? M : w * h0;
            if (!out.hi.empty())
                out.hi[at] = hw;
            if (isMissing(r) || isMissing(hw) || hw >= 1.0)
                continue;
            const double cook = r * r * hw / ((1.0 - hw) * p);
            double tres = M, dfits = M;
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
    F.press = press;
}

INT4 decimalsOf(double x, INT4 digits) {
    INT4 integer = 1, decimals = 0;
    mFormatNumberEngine(x, digits, integer, decimals);
    return decimals;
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
    char field[9] = {};
    INT4 length = 0;
    mGetVarNameField(3, column, field, 8, 1, 1, length);
    mLinePutString(8, std::string_view(field, 8));
}

void putListing() {
    const RowResults& res = g_rows;
    INT4 wo = 1;
    for (INT4 v = F.n; v >= 10; v /= 10)
        ++wo;
    wo = std::max(wo, 3);
    const INT4 dx = std::min(decimalsOf(largestMagnitude(F.xOffsets[0]), 3), 6);
    INT4 dy = std::min(decimalsOf(largestMagnitude(F.yOffset), 6), 6);
    if (!isMissing(F.s))
        dy = std::min(dy, decimalsOf(F.s / std::sqrt(static_cast<double>(F.nused)), 3));
    bool first = true;
    for (const ListedRow& l : res.listed) {
        if (first) {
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
        mLinePutFixed(l.x1, 10, dx);
        mLinePutText(" ");
        mLinePutFixed(l.y, 10, dy);
        mLinePutText(" ");
        mLinePutFixed(l.fit, 11, dy);
        mLinePutText(" ");
        mLinePutFixed(l.seFit, 11, dy);
        mLinePutText(" ");
        mLinePutFixed(l.e, 11, dy);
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
        const double dw = g_rows.S2 == 0.0 || isMissing(F.s) ? M : g_rows.D2 / g_rows.S2;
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

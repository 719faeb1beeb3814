// Lack-of-fit tests of a REGRESS model: the pure-error test on replicated predictor values, and
// the data-subsetting tests (curvature and interaction per predictor, points with large
// leverage) with their overall conclusion.
#include "stats/regression/regress.h"

#include "numeric/dist_front_ends.h"
#include "services/engine_support.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/regress_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using regline::isMissing;

// The row's response, predictors (x[0..K-1]) and weight; false when the row takes no part.
bool readRow(INT4 row, double& y, std::vector<double>& x, double& w) {
    if (g_RegressFit.inMask[row - 1] == 0)
        return false;
    y = g_CellStore.real(g_RegressFit.yOffset + row);
    if (isMissing(y))
        return false;
    for (INT4 i = 0; i < g_RegressSettings.K; ++i) {
        x[i] = g_CellStore.real(g_RegressFit.xOffsets[i] + row);
        if (isMissing(x[i]))
            return false;
    }
    w = 1.0;
    if (g_RegressFit.weighted) {
        w = g_CellStore.real(g_RegressFit.wOffset + row);
        if (isMissing(w) || w == 0.0)
            return false;
    }
    return true;
}

bool matches(double g, double x) {
    double lo = g * (1.0 - 1e-12), hi = g * (1.0 + 1e-12);
    if (g < 0.0)
        std::swap(lo, hi);
    return lo <= x && x <= hi;
}

struct Group {
    std::vector<double> x;
    INT4 count = 0;
    double W = 0.0, mean = 0.0, SS = 0.0;
};

void putName(INT4 column) {
    mLinePutTrimmed(mColumnNameField(column, 0), 8);
}

void putP(double p) {
    mLinePutText(" (P-Value =");
    mLinePutFixed(p, 6, 3);
    mLinePutText(")");
    mLineEnd();
}

} // namespace

PureErrorResult mTestPureError(INT4 decimals) {
    PureErrorResult result;
    double Q = 0.0;
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        const double y = g_CellStore.real(g_RegressFit.yOffset + row);
        if (g_RegressFit.inMask[row - 1] != 0 && !isMissing(y))
            Q += y * y;
    }
    std::vector<Group> groups;
    std::vector<double> x(static_cast<std::size_t>(g_RegressSettings.K));
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        double y = 0.0, w = 1.0;
        if (!readRow(row, y, x, w))
            continue;
        Group* found = nullptr;
        for (Group& g : groups) {
            bool same = true;
            for (INT4 i = 0; i < g_RegressSettings.K && same; ++i)
                same = matches(g.x[i], x[i]);
            if (same) {
                found = &g;
                break;
            }
        }
        if (found == nullptr) {
            groups.push_back({x, 1, w, y, 0.0});
            continue;
        }
        Group& g = *found;
        ++g.count;
        g.W += w;
        const double d = (y - g.mean) * w;
        g.mean += d / g.W;
        g.SS += (y - g.mean) * d;
    }
    INT4 dfpe = 0;
    double sspe = 0.0;
    for (const Group& g : groups) {
        if (g.count >= 2) {
            dfpe += g.count - 1;
            sspe += g.SS;
        } else {
            ++result.singles;
        }
    }
    const INT4 dflof = g_RegressFit.dfe - dfpe;
    if (dfpe == 0) {
        result.reason = 1;
    } else if (dflof < 1) {
        result.reason = 2;
    } else if (sspe < 1e-24 * Q) {
        result.reason = 3;
    }
    if (result.reason != 0)
        return result;
    const double sslof = g_RegressFit.SSE - sspe, mslof = sslof / dflof, mspe = sspe / dfpe;
    const double f = mslof / mspe;
    mLinePutText("  Lack of Fit");
    mLinePutText(" ");
    mLinePutInteger(dflof, 6);
    mLinePutText(" ");
    mLinePutFixed(sslof, 11, decimals);
    mLinePutText(" ");
    mLinePutFixed(mslof, 11, decimals);
    mLinePutText(" ");
    mLinePutFixed(f, 9, 2);
    mLinePutFixed(mFUpperTail(dflof, dfpe, f), 9, 3);
    mLineEnd();
    mLinePutText("  Pure Error");
    mLineSkip(2);
    mLinePutInteger(dfpe, 6);
    mLinePutText(" ");
    mLinePutFixed(sspe, 11, decimals);
    mLinePutText(" ");
    mLinePutFixed(mspe, 11, decimals);
    mLineEnd();
    result.reason = result.singles > 0 ? 4 : 0;
    return result;
}

void mPutPureErrorReason(const PureErrorResult& result) {
    auto line = [](std::string_view text) {
        mLinePutText(text);
        mLineEnd();
    };
    switch (result.reason) {
    case 1:
        mLinePutText("No replicates. ");
        line("Cannot do pure error test.");
        mLineEnd();
        break;
    case 2:
        line("The number of distinct predictor combinations equals the ");
        line("number of parameters. No degrees of freedom for lack of fit.");
        mLineEnd();
        line("Cannot do pure error test.");
        mLineEnd();
        break;
    case 3:
        line("Sum of squares for pure error is (nearly) zero.");
        line("Cannot do pure error test.");
        mLineEnd();
        break;
    case 4:
        mLinePutInteger(result.singles, 0);
        line(" rows with no replicates");
        mLineEnd();
        break;
    default:
        line("Not enough space to do pure error test.");
        break;
    }
}

void mRunLackOfFitTests() {
    auto line = [](std::string_view text) {
        mLinePutText(text);
        mLineEnd();
    };
    if (g_RegressFit.cons == 0) {
        line("* No lack of fit test with NOCONSTANT");
        return;
    }
    const INT4 p = g_RegressFit.p, K = g_RegressSettings.K, m = 2 * p;
    if (m >= g_RegressFit.nused) {
        line("* Not enough data for lack of fit test");
        return;
    }
    if (g_RegressFit.SSE == 0.0)
        return;
    std::vector<double> R(static_cast<std::size_t>(m) * (m + 1) / 2), z(static_cast<std::size_t>(m));
    std::vector<double> row(static_cast<std::size_t>(m)), c(row.size()), s(row.size()),
        x(static_cast<std::size_t>(K));
    double minP = 1.0;
    const INT4 df2 = p - 2, dfe2 = g_RegressFit.nused - m;
    const double multiplier = p > 2 ? 2.0 * K + 1.0 : 2.0;
    for (INT4 i = 0; i < K; ++i) {
        double sum = 0.0;
        INT4 count = 0;
        for (INT4 r = 1; r <= g_RegressFit.n; ++r) {
            const double v = g_CellStore.real(g_RegressFit.xOffsets[i] + r);
            if (g_RegressFit.inMask[r - 1] != 0 && !isMissing(v)) {
                sum += v;
                ++count;
            }
        }
        const double mean = count > 0 ? sum / count : 0.0;
        std::fill(R.begin(), R.end(), 0.0);
        std::fill(z.begin(), z.end(), 0.0);
        double rho = 0.0;
        for (INT4 r = 1; r <= g_RegressFit.n; ++r) {
            double y = 0.0, w = 1.0;
            if (!readRow(r, y, x, w))
                continue;
            row[0] = 1.0;
            for (INT4 k = 0; k < K; ++k)
                row[1 + k] = x[k];
            const double ind = x[i] > mean ? 1.0 : 0.0;
            for (INT4 k = 0; k < p; ++k)
                row[p + k] = ind * row[k];
            std::swap(row[p + 1], row[p + 1 + i]);
            if (g_RegressFit.weighted) {
                const double root = std::sqrt(w);
                y *= root;
                for (double& v : row)
                    v *= root;
            }
            mRotateRowIntoFactor(m, row.data(), y, R.data(), z.data(), rho, c.data(), s.data());
        }
        double A = z[p] * z[p] + z[p + 1] * z[p + 1], B = 0.0, E = rho * rho;
        for (INT4 k = p + 2; k < m; ++k)
            B += z[k] * z[k];
        const double tiny = 1e-24 * (g_RegressFit.SSR + g_RegressFit.SSE + z[0] * z[0]);
        A = A <= tiny ? 0.0 : A;
        B = B <= tiny ? 0.0 : B;
        E = E <= tiny ? 0.0 : E;
        double p1 = 1.0, p2 = 1.0;
        if (E > 0.0) {
            const double mse2 = E / dfe2;
            p1 = multiplier * mFUpperTail(2, dfe2, (A / 2.0) / mse2);
            if (df2 > 0)
                p2 = multiplier * mFUpperTail(df2, dfe2, (B / df2) / mse2);
        } else {
            p1 = A > 0.0 ? 0.0 : 1.0;
            p2 = B > 0.0 ? 0.0 : 1.0;
        }
        if (minP >= 0.1 && (p1 < 0.1 || p2 < 0.1)) {
            mLineEnd();
            line("Lack of fit test");
        }
        minP = std::min({minP, p1, p2});
        if (p1 < 0.1) {
            mLinePutText("Possible curvature in variable ");
            putName(g_RegressSettings.predictors[i]);
            putP(p1);
        }
        if (p2 < 0.1) {
            mLinePutText("Possible interactions with variable ");
            putName(g_RegressSettings.predictors[i]);
            putP(p2);
        }
    }
    // outer X-values: refit on the rows of small leverage
    const double hlim = 1.100001 * p / g_RegressFit.nused;
    std::vector<double> Rin(static_cast<std::size_t>(p) * (p + 1) / 2, 0.0),
        zin(static_cast<std::size_t>(p), 0.0);
    std::vector<double> u(static_cast<std::size_t>(p));
    double rin = 0.0;
    INT4 mi = 0;
    for (INT4 r = 1; r <= g_RegressFit.n; ++r) {
        double y = 0.0, w = 1.0;
        if (!readRow(r, y, x, w))
            continue;
        row[0] = 1.0;
        for (INT4 k = 0; k < K; ++k)
            row[1 + k] = x[k];
        const double root = std::sqrt(w);
        y *= root;
        for (INT4 k = 0; k < p; ++k)
            row[k] *= root;
        const double h = mLeverageOfRow(p, g_RegressFit.R.data(), row.data(), u.data());
        if (h > hlim)
            continue;
        ++mi;
        mRotateRowIntoFactor(p, row.data(), y, Rin.data(), zin.data(), rin, c.data(), s.data());
    }
    if (mi > p && mi != g_RegressFit.nused) {
        const double ein = rin * rin;
        const double tiny = 1e-24 * (g_RegressFit.SSR + g_RegressFit.SSE + zin[0] * zin[0]);
        double f = 0.0;
        if (g_RegressFit.s != 0.0)
            f = ein <= tiny ? 1000.0
                            : ((g_RegressFit.SSE - ein) / (g_RegressFit.nused - mi)) / (ein / (mi - p));
        const double multiplier2 = p > 2 ? 2.0 * p + 1.0 : 2.0;
        const double pOuter = multiplier2 * mFUpperTail(g_RegressFit.nused - mi, mi - p, f);
        if (pOuter <= 0.1) {
            mLinePutText("Possible lack of fit at outer X-values");
            mLineSkip(7);
            mLinePutText("(P-Value =");
            mLinePutFixed(pOuter, 6, 3);
            mLinePutText(")");
            mLineEnd();
            minP = std::min(minP, pOuter);
        }
    }
    if (minP < 0.1) {
        mLinePutText("Overall lack of fit test is significant at P =");
        mLinePutFixed(minP, 6, 3);
        mLineEnd();
    } else {
        mLineEnd();
        char decimal = '.';
        mGetOutputDecimalByRef(decimal);
        mLinePutText("No evidence of lack of fit (P > 0");
        mLinePutChar(decimal);
        mLinePutText("1)");
        mLineEnd();
    }
}

// The tables of FACT: loadings and communalities (unrotated, rotated, sorted) and the factor
// score coefficients.
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/multivariate/factor.h"
#include "stats/multivariate/multivariate_support.h"

#include <algorithm>
#include <cmath>

namespace {

INT4 perBlock() {
    return std::max<INT4>(1, (g_OutputState.iOutputWidth - 10) / 10);
}

void putFactorHeader(INT4 f, INT4 width) {
    const INT4 digits = f < 10 ? 1 : f < 100 ? 2 : 3;
    mLineSkip(width - 6 - digits);
    mLinePutText("Factor");
    mLinePutInteger(f, digits);
}

} // namespace

void mPrintFactorLoadings(const FactorSettings& s, const FactorResults& r, INT4 kind) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p);
    const bool rotated = kind >= 4, sorted = kind == 2 || kind == 5;
    const std::vector<double>& load = rotated ? r.Lr : r.L;
    const std::vector<double>& variance = rotated ? r.v : r.d;
    switch (kind) {
    case 1:
        mLinePutText("Unrotated Factor Loadings and Communalities");
        break;
    case 2:
        mLinePageControl(p + 7);
        mLinePutText("Sorted Unrotated Factor Loadings and Communalities");
        break;
    case 4:
        mLinePageControl(p + 8);
        mLinePutText("Rotated Factor Loadings and Communalities");
        mLineEnd();
        switch (s.rotation) {
        case ROTATE_VARIMAX:
            mLinePutText("Varimax Rotation");
            break;
        case ROTATE_QUARTIMAX:
            mLinePutText("Quartimax Rotation");
            break;
        case ROTATE_EQUAMAX:
            mLinePutText("Equamax Rotation");
            break;
        default:
            mLinePutText("Orthomax Rotation with Gamma =");
            mLinePutFixed(s.gamma, 5, 2);
            break;
        }
        break;
    default:
        mLinePageControl(p + 7);
        mLinePutText("Sorted Rotated Factor Loadings and Communalities");
        break;
    }
    mLineEnd();
    mLineEnd();
    if (s.missingRows > 0 && (kind == 1 || (kind == 4 && s.level == 1))) {
        mPutCasesUsedLine(r.n - s.missingRows, s.missingRows);
        mLineEnd();
    }
    INT4 integerDigits = 1, d = 0;
    mFormatNumberEngine(variance[0], 5, integerDigits, d);
    double sum = 0.0;
    for (INT4 f = 0; f < m; ++f)
        sum += variance[static_cast<std::size_t>(f)];
    // In a table of tiny values (the covariance matrix of data of tiny values: the largest below
    // 0.01) a loading or communality that 3 decimals would show as 0 keeps digits of its own,
    // unless it is rounding noise beside the largest; a table of the usual size keeps its 3
    // decimals.
    double largest = 0.0;
    for (INT4 i = 0; i < p; ++i) {
        largest = std::max(largest, std::fabs(r.h[static_cast<std::size_t>(i)]));
        for (INT4 f = 0; f < m; ++f)
            largest = std::max(
                largest, std::fabs(load[static_cast<std::size_t>(i) + static_cast<std::size_t>(f) * P]));
    }
    const INT4 g = perBlock();
    const INT4 nameWidth = mVariableNameWidth(s.variables);
    for (INT4 first = 1; first <= m + 1; first += g) {
        const INT4 last = std::min(m + 1, first + g - 1);
        mLinePutText("Variable");
        mLineSkip(nameWidth - 8);
        for (INT4 c = first; c <= last; ++c) {
            if (c <= m)
                putFactorHeader(c, 12);
            else
                mLinePutText(" Communality");
        }
        mLineEnd();
        for (INT4 row = 1; row <= p; ++row) {
            const INT4 i = sorted ? r.order[static_cast<std::size_t>(row - 1)] : row;
            const auto I = static_cast<std::size_t>(i - 1);
            mPutFactorRowName(s, i, nameWidth);
            for (INT4 c = first; c <= last; ++c) {
                double value = c <= m ? load[I + static_cast<std::size_t>(c - 1) * P] : r.h[I];
                if (sorted && c <= m && std::fabs(value) <= s.sortThreshold)
                    value = 0.0;
                mLineSkip(1);
                if (largest < 0.01 && std::fabs(value) > 1e-10 * largest)
                    mLinePutNonzero(value, 11, 3);
                else
                    mLinePutFixed(value, 11, 3);
            }
            mLineEnd();
        }
        mLineEnd();
        mLinePutString(8, "Variance");
        mLineSkip(nameWidth - 8);
        for (INT4 c = first; c <= last; ++c) {
            mLineSkip(2);
            mLinePutFixed(c <= m ? variance[static_cast<std::size_t>(c - 1)] : sum, 10, d);
        }
        mLineEnd();
        if (s.inputLoadings.empty()) {
            mLinePutString(8, "% Var   ");
            mLineSkip(nameWidth - 8);
            for (INT4 c = first; c <= last; ++c) {
                mLineSkip(2);
                mLinePutFixed((c <= m ? variance[static_cast<std::size_t>(c - 1)] : sum) / r.total, 10, 3);
            }
            mLineEnd();
        }
        mLineEnd();
    }
}

void mPrintFactorCoefficients(const FactorSettings& s, const FactorResults& r) {
    const INT4 p = r.p, m = r.m;
    const auto P = static_cast<std::size_t>(p);
    mLinePageControl(p + 4);
    mLinePutText("Factor Score Coefficients");
    mLineEnd();
    mLineEnd();
    double largest = 0.0;
    for (const double b : r.B)
        largest = std::max(largest, std::fabs(b));
    const INT4 g = perBlock();
    const INT4 nameWidth = mVariableNameWidth(s.variables);
    for (INT4 first = 1; first <= m; first += g) {
        const INT4 last = std::min(m, first + g - 1);
        mLinePutText("Variable");
        mLineSkip(nameWidth - 8);
        for (INT4 f = first; f <= last; ++f)
            putFactorHeader(f, 11);
        mLineEnd();
        for (INT4 i = 1; i <= p; ++i) {
            mPutFactorRowName(s, i, nameWidth);
            for (INT4 f = first; f <= last; ++f) {
                // in a table of tiny values, as for the loadings
                const double value =
                    r.B[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(f - 1) * P];
                mLineSkip(1);
                if (largest < 0.01 && std::fabs(value) > 1e-10 * largest)
                    mLinePutNonzero(value, 10, 3);
                else
                    mLinePutFixed(value, 10, 3);
            }
            mLineEnd();
        }
        mLineEnd();
    }
}

#include "stats/anova/covariate_adjustment.h"
#include "stats/anova/usable_denominator.h"

#include "base/missing_value.h"
#include "base/size_index.h"
#include "columns/field_formats.h"
#include "numeric/dist_front_ends.h"
#include "numeric/vecmat.h"
#include "services/output_line.h"
#include "stats/anova/anova_text.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace aovtext;

namespace {

// Regresses the covariates out of response k in the summed blocks: the adjusted sum of squares
// q - s'b; b and the inverse of the covariate matrix on request. False after the error lines.
bool regressOut(const std::vector<const std::vector<double>*>& blocks, INT4 responses, INT4 k,
                const std::vector<INT4>& covariateColumns, bool errorOnly, double& adjusted,
                std::vector<double>* b, std::vector<double>* inverse) {
    const INT4 c = static_cast<INT4>(covariateColumns.size()), p = responses + c;
    auto element = [&](INT4 i, INT4 j) {
        double v = 0.0;
        for (const std::vector<double>* m : blocks)
            v += (*m)[mSizeIndex(i * p + j)];
        return v;
    };
    std::vector<double> S(mSizeIndex(c * c)), s(mSizeIndex(c));
    for (INT4 i = 0; i < c; ++i) {
        s[mSizeIndex(i)] = element(responses + i, k);
        for (INT4 j = 0; j < c; ++j)
            S[mSizeIndex(j * c + i)] = element(responses + i, responses + j);
    }
    const std::vector<double> original = S;
    INT4 info = 0;
    mCholeskyFactor(S.data(), c, c, info);
    if (info != 0) {
        mPutErrorLine(errorOnly ? "SSCP matrix is singular." : "SSCP Matrix is singular.");
        writeLine("Covariates are either constant or collinear.");
        writeLine("Calculation for analysis of covariance cannot be done.");
        return false;
    }
    for (INT4 j = 0; j < c; ++j) {
        const double d = S[mSizeIndex(j * c + j)];
        if (d * d / original[mSizeIndex(j * c + j)] <= 1e-4) {
            mPutErrorLine(" ");
            writeLine(name8(covariateColumns[mSizeIndex(j)]) +
                      " is highly correlated with other covariates.");
            writeLine("Calculation for analysis of covariance cannot be done.");
            return false;
        }
    }
    std::vector<double> x = s;
    mCholeskySolve(S.data(), c, c, x.data());
    double sb = 0.0;
    for (INT4 j = 0; j < c; ++j)
        sb += s[mSizeIndex(j)] * x[mSizeIndex(j)];
    adjusted = element(k, k) - sb;
    if (b != nullptr)
        *b = x;
    if (inverse != nullptr) {
        double det[2] = {0.0, 0.0};
        mCholeskyDetInverse(S.data(), c, c, det, 1);
        *inverse = S;
    }
    return true;
}

} // namespace

bool mAdjustForCovariates(const std::vector<std::vector<double>>& sscp, const std::vector<INT4>& df,
                          INT4 responses, const std::vector<INT4>& covariateColumns,
                          CovariateAdjustment& out) {
    const INT4 blocks = static_cast<INT4>(sscp.size()), nt = blocks - 2;
    const INT4 c = static_cast<INT4>(covariateColumns.size()), p = responses + c;
    out.adjusted.assign(mSizeIndex(blocks * responses), 0.0);
    out.coef.assign(mSizeIndex(responses * c), 0.0);
    out.se.assign(mSizeIndex(responses * c), 0.0);
    const std::vector<double>& error = sscp[mSizeIndex(nt)];
    for (INT4 t = 0; t < nt; ++t)
        for (INT4 k = 0; k < responses; ++k)
            if (!regressOut({&sscp[mSizeIndex(t)], &error}, responses, k, covariateColumns, false,
                            out.adjusted[mSizeIndex(t * responses + k)], nullptr, nullptr))
                return false;
    for (INT4 k = 0; k < responses; ++k) {
        std::vector<double> b, inverse;
        double adjustedError = 0.0;
        if (!regressOut({&error}, responses, k, covariateColumns, true, adjustedError, &b, &inverse))
            return false;
        out.adjusted[mSizeIndex(nt * responses + k)] = adjustedError;
        for (INT4 j = 0; j < c; ++j) {
            out.coef[mSizeIndex(k * c + j)] = b[mSizeIndex(j)];
            const double v = adjustedError / df[mSizeIndex(nt)];
            const double d = inverse[mSizeIndex(j * c + j)];
            out.se[mSizeIndex(k * c + j)] =
                v >= 0.0 && d >= 0.0 ? std::sqrt(d) * std::sqrt(v) : kMissingValue;
        }
        for (INT4 t = 0; t < nt; ++t)
            out.adjusted[mSizeIndex(t * responses + k)] -= adjustedError;
        out.adjusted[mSizeIndex((nt + 1) * responses + k)] = sscp[mSizeIndex(nt + 1)][mSizeIndex(k * p + k)];
    }
    return true;
}

void mPrintCovariateTable(const CovariateAdjustment& a, const std::vector<INT4>& covariateColumns,
                          INT4 responses, INT4 k, INT4 errorDf) {
    (void)responses;
    const INT4 c = static_cast<INT4>(covariateColumns.size());
    auto decimals = [&](auto value, INT4 large, INT4 small) {
        double largest = 0.0, smallest = 1e20;
        for (INT4 j = 0; j < c; ++j) {
            const double v = value(j);
            if (v == kMissingValue)
                continue;
            largest = std::max(largest, std::fabs(v));
            smallest = std::min(smallest, std::fabs(v));
        }
        return std::min({decimalsAt(largest, large), decimalsAt(smallest, small), 6});
    };
    auto coef = [&](INT4 j) { return a.coef[mSizeIndex((k - 1) * c + j)]; };
    auto se = [&](INT4 j) { return a.se[mSizeIndex((k - 1) * c + j)]; };
    auto usable = [&](INT4 j) { return se(j) != kMissingValue && mUsableStandardError(coef(j), se(j)); };
    auto t = [&](INT4 j) { return usable(j) ? coef(j) / se(j) : kMissingValue; };
    const INT4 dc = decimals(coef, 6, 4), ds = decimals(se, 5, 3), dt = decimals(t, 6, 4);
    mLinePageControl(c + 2);
    // covariates' names alike in 8 characters print whole enough to tell apart
    const INT4 nameWidth = mDistinctColumnNameWidth(covariateColumns, 8);
    writeLine("Covariate" + std::string(static_cast<std::size_t>(nameWidth - 8), ' ') +
              "      Coef   SE Coef         T         P");
    for (INT4 j = 0; j < c; ++j) {
        // a coefficient measured beside its standard error keeps its digits when the common
        // decimals would show it as 0 (a covariate on a large scale: hp * 1E9)
        const std::string b = usable(j) ? nonzero(coef(j), 9, dc) : fixed(coef(j), 9, dc);
        std::string line = mColumnNameAt(covariateColumns[mSizeIndex(j)], nameWidth, 0) + "  " + b + " " +
                           nonzero(se(j), 9, ds) + " ";
        if (!usable(j)) {
            line += "        * " + std::string("        *");
        } else {
            const double tv = t(j);
            line += fixed(tv, 9, dt) + " " + fixed(mFUpperTail(1, errorDf, tv * tv), 9, 3);
        }
        writeLine(line);
    }
    emptyLine();
}

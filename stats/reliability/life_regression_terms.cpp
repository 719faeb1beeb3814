// The dependent-column check of LREG's design, its rank-deficiency report, the factor
// information table and the tests of terms with more than one coefficient.
#include "stats/reliability/life_regression_terms.h"

#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "numeric/givens.h"
#include "numeric/quadratic_form.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/report_lines.h"

#include <algorithm>
#include <cmath>

namespace {

using regline::errorLine;
using regline::forcedLine;
using regline::line;

} // namespace

INT4 mLifeDependentDesignColumn(const LifeFitData& data, const LifeSingularityTolerances& t) {
    const INT4 p = data.designColumns;
    if (p <= 1)
        return 0;
    const std::size_t n = static_cast<std::size_t>(p);
    // the factor R of the count-weighted design, built row by row with plane rotations
    std::vector<double> r(n * (n + 1) / 2, 0.0), z(n, 0.0), c(n), s(n), x(n);
    double rho = 0.0;
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        mBreakPoint(int64_t{p} * p);
        const double w = std::sqrt(static_cast<double>(data.cases[i].count));
        for (INT4 j = 0; j < p; ++j)
            x[static_cast<std::size_t>(j)] = w * data.x(i, j);
        mAddObservationToFactor(r.data(), p, p, x.data(), z.data(), 0.0, rho, c.data(), s.data());
    }
    std::vector<INT4> flags(n);
    std::vector<double> dinv(n), work(n), css(n);
    INT4 column = 0, stage = 0;
    mFindDependentColumns(1, p, r.data(), p, t.dependent, t.correlated, t.constant, t.nearlyConstant, column,
                          stage, flags.data(), dinv.data(), work.data(), css.data());
    return stage == COLUMN_OK ? 0 : column;
}

void mPutLifeRankDeficiency(const std::string& term) {
    forcedLine("");
    mLinePutText("Rank deficiency caused by the term ");
    regline::putPadded(term, 8);
    mLineEndAsError();
    forcedLine("due to empty cells or collinearity.");
    forcedLine("");
    forcedLine("No storage of results or further analysis will be done.");
    forcedLine("");
    mQueueMessage(0, ERROR_MSG);
}

void mPutLifeFactorInformation(const std::vector<LifeFactorLevels>& factors) {
    if (factors.empty())
        return;
    line("Factor Information");
    mLineEnd();
    line("Factor     Levels  Values");
    for (const LifeFactorLevels& f : factors) {
        regline::putPadded(f.name, 10);
        mLinePutInteger(static_cast<INT4>(f.levels.size()), 6);
        mLineSkip(2);
        for (std::size_t l = 0; l < f.levels.size(); ++l) {
            if (l > 0)
                mLineSkip(1);
            mLinePutText(f.levels[l]);
        }
        mLineEnd();
    }
    mLineEnd();
}

double mLifeWaldStatistic(const std::vector<double>& theta, const std::vector<double>& covariance,
                          const std::vector<INT4>& positions) {
    const std::size_t q = positions.size();
    const auto packedAt = [](std::size_t i, std::size_t j) {
        if (i > j)
            std::swap(i, j);
        return i + j * (j + 1) / 2;
    };
    std::vector<double> V(q * q, 0.0), b(q);
    for (std::size_t i = 0; i < q; ++i) {
        const std::size_t a = static_cast<std::size_t>(positions[i]);
        if (a >= theta.size())
            return kMissingValue;
        b[i] = theta[a];
        for (std::size_t j = 0; j <= i; ++j) {
            const std::size_t at = packedAt(a, static_cast<std::size_t>(positions[j]));
            if (at >= covariance.size() || covariance[at] >= kMissingValue)
                return kMissingValue;
            V[i * q + j] = covariance[at];
        }
    }
    double w = 0.0;
    return mInverseQuadraticForm(V, b, 0.0, w) ? w : kMissingValue;
}

void mPutLifeMultipleDfTests(const std::vector<LifeTermCoefficients>& terms, const std::vector<double>& theta,
                             const std::vector<double>& covariance) {
    std::size_t g = 8;
    bool any = false;
    for (const LifeTermCoefficients& t : terms)
        if (t.positions.size() > 1) {
            any = true;
            g = std::max(g, t.name.size());
        }
    if (!any)
        return;
    line("Tests for terms with more than 1 degree of freedom");
    mLineEnd();
    mLinePutText("Term");
    mLineSkip(static_cast<INT4>(g) - 8);
    line("      Chi-Square    DF      P");
    bool problem = false;
    for (const LifeTermCoefficients& t : terms) {
        if (t.positions.size() <= 1)
            continue;
        const INT4 df = static_cast<INT4>(t.positions.size());
        const double w = mLifeWaldStatistic(theta, covariance, t.positions);
        regline::putPadded(t.name, g);
        mLineSkip(1);
        if (w >= kMissingValue) {
            mLineSkip(9);
            mLinePutText("*");
            mLineSkip(1);
            mLinePutInteger(df, 5);
            mLineSkip(6);
            mLinePutText("*");
            mLineEnd();
            problem = true;
            continue;
        }
        mPrintLabelledCount(w, df, mChiSqUpperTail(df, w));
    }
    if (problem) {
        forcedLine("* Note * Problems calculating at least one multiple ");
        forcedLine("       * degree of freedom test. ");
        forcedLine("");
    }
    mLineEnd();
}

#include "stats/reliability/dist_analysis_tables.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/life_plot_positions.h"

#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "stats/reliability/life_headings.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void distAnalysisTablesPutChosen(double x, INT4 width) {
    mLinePutFixed(x, width, mIsLifeMissing(x) ? 0 : mChooseDecimals(x, 7));
}

// The limits columns of a survival probability row: lower and upper (two-sided), else the one
// bound.
void putProbabilityLimits(INT4 side, double lower, double upper) {
    if (side == LIFE_TWO_SIDED) {
        mLineSkip(4);
        mLinePutFixed(lower, 6, 4);
        mLineSkip(4);
        mLinePutFixed(upper, 6, 4);
    } else {
        mLineSkip(9);
        mLinePutFixed(side == LIFE_LOWER_BOUND ? lower : upper, 6, 4);
    }
}

} // namespace

void mTableParameterEstimate(bool noFailure, INT4 distribution, INT4 i, bool setParameter,
                             const std::vector<double>& est, const std::vector<double>& se, double& e,
                             double& s) {
    const bool weibullForm = distribution == LIFE_WEIBULL || distribution == LIFE_EXPONENTIAL;
    const double seAt = i <= static_cast<INT4>(se.size()) ? se[i - 1] : kMissingValue;
    if (weibullForm && i == 1) {
        e = s = kMissingValue;
        if (!noFailure) {
            e = mExpOrMissing(est[0]);
            s = mIsLifeMissing(seAt) || mIsLifeMissing(e) ? kMissingValue : e * seAt;
        }
        return;
    }
    if (distribution == LIFE_WEIBULL) {
        const double sigma = est[1];
        e = 1.0 / sigma;
        s = !setParameter && !mIsLifeMissing(seAt) ? seAt / (sigma * sigma) : kMissingValue;
        return;
    }
    if (distribution == LIFE_EXPONENTIAL) {
        e = 1.0;
        s = kMissingValue;
        return;
    }
    e = est[i - 1];
    s = !setParameter || i == 1 ? seAt : kMissingValue;
}

void mParameterConfidenceLimits(INT4 distribution, double z, INT4 i, double m, double s, double& lower,
                                double& upper) {
    lower = upper = kMissingValue;
    if (mIsLifeMissing(m) || mIsLifeMissing(s))
        return;
    if (i == 1) {
        lower = m - z * s;
        upper = m + z * s;
        if (distribution == LIFE_WEIBULL || distribution == LIFE_EXPONENTIAL) {
            lower = mExpOrMissing(lower);
            upper = mExpOrMissing(upper);
        }
        return;
    }
    if (distribution == LIFE_EXPONENTIAL)
        return;
    const double w = z * s / m;
    const double ew = mExpOrMissing(w);
    if (distribution == LIFE_WEIBULL) {
        lower = std::exp(-w) / m;
        upper = mIsLifeMissing(ew) ? kMissingValue : ew / m;
    } else {
        lower = m / std::exp(w);
        upper = mIsLifeMissing(ew) ? kMissingValue : m * ew;
    }
}

void mPutParameterTable(INT4 side, bool noFailure, bool setParameter, double confidence, double z,
                        INT4 distribution, const std::vector<double>& est, const std::vector<double>& se) {
    mLinePageControl(4);
    mPrintRegressionTableHeading(side, 0, confidence, 0);
    const bool weibullForm = distribution == LIFE_WEIBULL || distribution == LIFE_EXPONENTIAL;
    const INT4 order[2] = {weibullForm ? 2 : 1, weibullForm ? 1 : 2};
    for (INT4 i : order) {
        mLinePutText(i == 2 ? (weibullForm ? "Shape     " : "Scale     ")
                            : (weibullForm ? "Scale     " : "Location  "));
        double e = kMissingValue, s = kMissingValue;
        mTableParameterEstimate(noFailure, distribution, i, setParameter, est, se, e, s);
        const bool bare = i != 1 && (setParameter || distribution == LIFE_EXPONENTIAL);
        double lower = kMissingValue, upper = kMissingValue;
        if (!bare) {
            if (!noFailure) {
                const double seAt = i <= static_cast<INT4>(se.size()) ? se[i - 1] : kMissingValue;
                mParameterConfidenceLimits(distribution, z, i, est[i - 1], seAt, lower, upper);
            } else {
                lower = mExpOrMissing(est[0]);
            }
        }
        // without failures the bound stands in for the missing estimate in the decimals
        const double shown = noFailure && i == 1 ? lower : e;
        double v = std::fabs(shown) / 100.0;
        if (std::fabs(s) < kMissingValue)
            v = std::max(s, v);
        INT4 integerDigits = 0, decimals = 0;
        mFormatNumberEngine(v, 4, integerDigits, decimals);
        if (std::fabs(s) <= 1e-12)
            decimals = std::min<INT4>(decimals, 7);
        decimals = std::max<INT4>(decimals, 0);
        mLinePutFixed(e, 10, decimals);
        mLineSkip(2);
        if (!bare) {
            mLinePutFixed(s, 10, decimals);
            mLineSkip(2);
            if (side == LIFE_TWO_SIDED) {
                mLinePutFixed(lower, 10, decimals);
                mLineSkip(2);
                mLinePutFixed(upper, 10, decimals);
            } else {
                mLineSkip(6);
                mLinePutFixed(side == LIFE_LOWER_BOUND ? lower : upper, 10, decimals);
            }
        }
        mLineEnd();
    }
    mLineEnd();
}

void mPutGoodnessOfFit(double andersonDarling, bool correlationShown, double correlation) {
    regline::line("Goodness-of-Fit");
    mLinePutText("Anderson-Darling (adjusted) = ");
    mLinePutFixed(andersonDarling, 0, 4);
    if (correlationShown) {
        mLinePutListSeparator();
        mLineSkip(1);
        mLinePutText("Correlation Coefficient = ");
        mLinePutFixed(correlation, 0, 4);
    }
    mLineEnd();
    mLineEnd();
}

void mPutNormalLimitsHeading(INT4 side, double confidence) {
    if (side == LIFE_TWO_SIDED)
        mLineSkip(2);
    mLinePutFixed(confidence, 4, 1);
    mLinePutText(side == LIFE_TWO_SIDED ? "% Normal CI" : "% Normal Bound");
    mLineEnd();
}

void mPutLimitsCells(INT4 side, double lower, double upper) {
    if (side == LIFE_TWO_SIDED) {
        distAnalysisTablesPutChosen(lower, 10);
        mLineSkip(2);
        distAnalysisTablesPutChosen(upper, 10);
    } else {
        mLineSkip(6);
        distAnalysisTablesPutChosen(side == LIFE_LOWER_BOUND ? lower : upper, 10);
    }
}

void mPutCharacteristicTable(INT4 side, INT4 characteristic, double confidence, double estimate, double se,
                             double lower, double upper) {
    mLinePutText("              Standard      ");
    mPutNormalLimitsHeading(side, confidence);
    mLinePutText(characteristic == 1 ? "Mean(MTTF)" : "    Median");
    mLinePutText(side == LIFE_TWO_SIDED     ? "       Error       Lower       Upper"
                 : side == LIFE_LOWER_BOUND ? "       Error             Lower"
                                            : "       Error             Upper");
    mLineEnd();
    distAnalysisTablesPutChosen(estimate, 10);
    mLineSkip(2);
    distAnalysisTablesPutChosen(se, 10);
    mLineSkip(2);
    mPutLimitsCells(side, lower, upper);
    mLineEnd();
    mLineEnd();
}

LifePlotPoints mRightPlotPositions(INT4 distribution, INT4 method, INT4 tieMode,
                                   const std::vector<LifeCase>& cases, double units) {
    return mPlottingPositions(distribution, method, tieMode, cases, units);
}

void mNormalProbabilityLimits(double p, double se, double z, double& lower, double& upper) {
    lower = upper = kMissingValue;
    if (std::fabs(p) < kMissingValue && std::fabs(se) < kMissingValue) {
        lower = std::max(p - z * se, 0.0);
        upper = std::min(p + z * se, 1.0);
    }
}

KaplanMeierResult mKaplanMeier(const std::vector<LifeCase>& cases, double units) {
    KaplanMeierResult km;
    double r = units, S = 1.0, G = 0.0, mean = 0.0, previous = 0.0, D = 0.0;
    std::vector<double> steps; // the area under the curve from the previous failure to each failure
    const double tolerance[3] = {0.25e-12, 0.5e-12, 0.75e-12};
    double* quartile[3] = {&km.q1, &km.median, &km.q3};
    for (const LifeCase& c : cases) {
        mBreakPoint(16);
        const double d = c.count;
        if (c.kind != LIFE_EXACT) {
            r -= d;
            continue;
        }
        const double t = c.start;
        const double before = S;
        S = (1.0 - d / r) * S;
        for (INT4 q = 0; q < 3; ++q)
            if (mIsLifeMissing(*quartile[q]) && 1.0 - S >= 0.25 * (q + 1) - tolerance[q])
                *quartile[q] = t;
        double se = 0.0;
        if (d < r) {
            G += d / ((r - d) * r);
            se = S * std::sqrt(G);
        }
        km.times.push_back(t);
        km.atRisk.push_back(r);
        km.failed.push_back(d);
        km.survival.push_back(S);
        km.se.push_back(se);
        const double step = (t - previous) * before;
        mean += step;
        steps.push_back(step);
        previous = t;
        D += d;
        r -= d;
        km.hazard.push_back(1.0 / (r + 1.0));
    }
    const std::size_t m = km.times.size();
    if (m == 0)
        return km;
    km.mean = mean;
    // the areas under the curve beyond each failure up to the last one (the last failure's 0):
    // the steps of the later failures summed from the end
    std::vector<double> area(m, 0.0);
    for (std::size_t j = m - 1; j > 0; --j)
        area[j - 1] = area[j] + steps[j];
    double V = 0.0;
    for (std::size_t j = 0; j + 1 < m; ++j) {
        const double rj = km.atRisk[j], dj = km.failed[j];
        if (rj - dj > 0.0)
            V += area[j] * area[j] * dj / ((rj - dj) * rj);
    }
    if (D > 1.0)
        km.meanSe = std::sqrt(V * D / (D - 1.0));
    return km;
}

void mPutKaplanMeierTables(const KaplanMeierResult& km, INT4 side, INT4 detail, double confidence, double z) {
    if (detail <= 0)
        return;
    regline::line("Characteristics of Variable");
    mLineEnd();
    double lower = kMissingValue, upper = kMissingValue;
    if (!mIsLifeMissing(km.mean) && !mIsLifeMissing(km.meanSe)) {
        lower = std::max(km.mean - z * km.meanSe, 0.0);
        upper = km.mean + z * km.meanSe;
    }
    mPutCharacteristicTable(side, 1, confidence, km.mean, km.meanSe, lower, upper);
    mLinePutText("Median = ");
    distAnalysisTablesPutChosen(km.median, 10);
    mLineEnd();
    mLinePutText("IQR =    ");
    distAnalysisTablesPutChosen(
        mIsLifeMissing(km.q1) || mIsLifeMissing(km.q3) ? kMissingValue : km.q3 - km.q1, 10);
    mLineSkip(2);
    mLinePutText("Q1 = ");
    distAnalysisTablesPutChosen(km.q1, 10);
    mLineSkip(2);
    mLinePutText("Q3 = ");
    distAnalysisTablesPutChosen(km.q3, 10);
    mLineEnd();
    mLineEnd();
    if (detail >= 2 && !km.times.empty()) {
        regline::line("Kaplan-Meier Estimates");
        mLineEnd();
        mLinePutText("              Number    Number     Survival    Standard   ");
        mPutNormalLimitsHeading(side, confidence);
        mLinePutText("      Time   at Risk    Failed  Probability");
        mLinePutText(side == LIFE_TWO_SIDED     ? "       Error     Lower     Upper"
                     : side == LIFE_LOWER_BOUND ? "       Error          Lower"
                                                : "       Error          Upper");
        mLineEnd();
        for (std::size_t k = 0; k < km.times.size(); ++k) {
            distAnalysisTablesPutChosen(km.times[k], 10);
            mLineSkip(2);
            mLinePutInteger(static_cast<INT4>(km.atRisk[k]), 8);
            mLineSkip(2);
            mLinePutInteger(static_cast<INT4>(km.failed[k]), 8);
            mLineSkip(7);
            mLinePutFixed(km.survival[k], 6, 4);
            mLineSkip(6);
            mLinePutFixed(km.se[k], 6, 4);
            mNormalProbabilityLimits(km.survival[k], km.se[k], z, lower, upper);
            putProbabilityLimits(side, lower, upper);
            mLineEnd();
        }
        mLineEnd();
    }
    if (detail >= 3 && !km.times.empty()) {
        regline::line("Empirical Hazard Function");
        mLineEnd();
        regline::line("                  Hazard");
        regline::line("      Time     Estimates");
        for (std::size_t k = 0; k < km.times.size(); ++k) {
            distAnalysisTablesPutChosen(km.times[k], 10);
            mLineSkip(4);
            distAnalysisTablesPutChosen(km.hazard[k], 10);
            mLineEnd();
        }
        mLineEnd();
    }
}

namespace {} // namespace

double mQuadraticInverse(const std::vector<double>& u, const std::vector<double>& V, std::size_t k,
                         std::size_t m) {
    std::vector<double> L(m * m, 0.0);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j <= i; ++j) {
            double s = V[i * k + j];
            for (std::size_t q = 0; q < j; ++q)
                s -= L[i * m + q] * L[j * m + q];
            if (i == j) {
                if (!(s > 0.0))
                    return kMissingValue;
                L[i * m + i] = std::sqrt(s);
            } else {
                L[i * m + j] = s / L[j * m + j];
            }
        }
    // solve L y = u; the statistic is y'y
    double total = 0.0;
    std::vector<double> y(m);
    for (std::size_t i = 0; i < m; ++i) {
        double s = u[i];
        for (std::size_t q = 0; q < i; ++q)
            s -= L[i * m + q] * y[q];
        y[i] = s / L[i * m + i];
        total += y[i] * y[i];
    }
    return total;
}

namespace {

void putSampleHeader(std::size_t k) {
    mLinePutText("Variable");
    for (std::size_t j = 1; j <= k; ++j)
        mLinePutInteger(static_cast<INT4>(j), 12);
    mLineEnd();
}

} // namespace

SurvivalComparison mCompareSurvivalCurves(const std::vector<std::vector<LifeCase>>& samples) {
    SurvivalComparison c;
    const std::size_t k = samples.size();
    std::vector<double> pooled;
    for (const auto& s : samples)
        for (const LifeCase& x : s)
            if (x.kind == LIFE_EXACT)
                pooled.push_back(x.start);
    std::sort(pooled.begin(), pooled.end());
    const double tau = mArrayTolerance(pooled);
    const auto near = [tau](double a, double t) { return std::fabs(a - t) <= 1e-12 * std::fabs(a) + tau; };
    for (INT4 kind = 0; kind < 2; ++kind) {
        c.u[kind].assign(k, 0.0);
        c.v[kind].assign(k * k, 0.0);
    }
    for (std::size_t i = 0; i < pooled.size(); ++i) {
        if (i > 0 && !(pooled[i] > pooled[i - 1]))
            continue;
        const double t = pooled[i];
        std::vector<double> d(k, 0.0), n(k, 0.0);
        double D = 0.0, N = 0.0;
        for (std::size_t j = 0; j < k; ++j) {
            for (const LifeCase& x : samples[j]) {
                if (x.kind == LIFE_EXACT && near(x.start, t))
                    d[j] += x.count;
                if (x.start >= t || near(x.start, t))
                    n[j] += x.count;
            }
            D += d[j];
            N += n[j];
        }
        if (N <= 0.0)
            continue;
        for (INT4 kind = 0; kind < 2; ++kind) {
            const double w = kind == 0 ? 1.0 : N;
            for (std::size_t j = 0; j < k; ++j)
                c.u[kind][j] += w * (d[j] - D * n[j] / N);
            if (N > 1.0) {
                const double f = w * w * (N - D) * D / ((N - 1.0) * N * N);
                for (std::size_t j = 0; j < k; ++j)
                    for (std::size_t l = 0; l < k; ++l)
                        c.v[kind][j * k + l] += j == l ? f * n[j] * (N - n[j]) : -f * n[j] * n[l];
            }
        }
    }
    for (INT4 kind = 0; kind < 2; ++kind) {
        c.statistic[kind] = mQuadraticInverse(c.u[kind], c.v[kind], k, k - 1);
        if (!mIsLifeMissing(c.statistic[kind]))
            c.p[kind] = mChiSqUpperTail(static_cast<INT4>(k - 1), c.statistic[kind]);
    }
    return c;
}

void mPutSurvivalComparison(const SurvivalComparison& c, INT4 detail) {
    if (detail < 1)
        return;
    const std::size_t k = c.u[0].size();
    regline::line("Comparison of Survival Curves");
    mLineEnd();
    if (detail >= 3)
        for (INT4 kind = 0; kind < 2; ++kind) {
            const char* name = kind == 0 ? "Log-Rank" : "Wilcoxon";
            regline::line(std::string(name) + " Statistic");
            putSampleHeader(k);
            mLineSkip(10);
            for (double x : c.u[kind]) {
                distAnalysisTablesPutChosen(x, 10);
                mLineSkip(2);
            }
            mLineEnd();
            mLineEnd();
            regline::line(std::string("Variance/Covariance of ") + name + " Statistic");
            putSampleHeader(k);
            for (std::size_t i = 0; i < k; ++i) {
                mLinePutInteger(static_cast<INT4>(i + 1), 2);
                mLineSkip(8);
                for (std::size_t j = 0; j < k; ++j) {
                    distAnalysisTablesPutChosen(c.v[kind][i * k + j], 10);
                    mLineSkip(2);
                }
                mLineEnd();
            }
            mLineEnd();
        }
    regline::line("Test Statistics");
    regline::line("Method    Chi-Square    DF    P-Value");
    for (INT4 kind = 0; kind < 2; ++kind) {
        mLinePutText(kind == 0 ? "Log-Rank  " : "Wilcoxon  ");
        distAnalysisTablesPutChosen(c.statistic[kind], 10);
        mLineSkip(2);
        mLinePutInteger(static_cast<INT4>(k - 1), 4);
        mLineSkip(5);
        mLinePutFixed(c.p[kind], 6, 4);
        mLineEnd();
    }
    mLineEnd();
}

void mPutSurvivalTable(INT4 side, std::size_t first, std::size_t last, double confidence,
                       const std::vector<double>& times, const std::vector<double>& survival,
                       const std::vector<double>& se, double z) {
    if (first <= last && last < times.size()) {
        mLinePutText("               Survival    Standard   ");
        mPutNormalLimitsHeading(side, confidence);
        mLinePutText(side == LIFE_TWO_SIDED     ? "      Time  Probability       Error     Lower     Upper"
                     : side == LIFE_LOWER_BOUND ? "      Time  Probability       Error          Lower"
                                                : "      Time  Probability       Error          Upper");
        mLineEnd();
        for (std::size_t k = first; k <= last; ++k) {
            double lower, upper;
            mNormalProbabilityLimits(survival[k], se[k], z, lower, upper);
            distAnalysisTablesPutChosen(times[k], 10);
            mLineSkip(7);
            mLinePutFixed(survival[k], 6, 4);
            mLineSkip(6);
            mLinePutFixed(se[k], 6, 4);
            putProbabilityLimits(side, lower, upper);
            mLineEnd();
        }
    }
    mLineEnd();
}

void mPutTurnbullTables(INT4 side, INT4 detail, const std::vector<double>& lower,
                        const std::vector<double>& upper, const std::vector<double>& p,
                        const std::vector<double>& pSe, const std::vector<double>& survival,
                        const std::vector<double>& survivalSe, double confidence, double z) {
    if (detail < 2 || lower.empty())
        return;
    regline::line("Turnbull Estimates");
    mLineEnd();
    regline::line("         Interval        Probability    Standard");
    regline::line("     Lower       Upper    of Failure       Error");
    for (std::size_t k = 0; k < lower.size(); ++k) {
        // minus infinity and plus infinity show as missing
        distAnalysisTablesPutChosen(std::fabs(lower[k]) < kMissingValue ? lower[k] : kMissingValue, 10);
        mLineSkip(2);
        distAnalysisTablesPutChosen(
            k < upper.size() && std::fabs(upper[k]) < kMissingValue ? upper[k] : kMissingValue, 10);
        mLineSkip(8);
        mLinePutFixed(p[k], 6, 4);
        mLineSkip(6);
        mLinePutFixed(k < pSe.size() ? pSe[k] : kMissingValue, 6, 4);
        mLineEnd();
    }
    mLineEnd();
    if (lower.size() >= 2)
        mPutSurvivalTable(side, 0, lower.size() - 2, confidence, upper, survival, survivalSe, z);
}

WaldResult mWaldTest(const std::vector<double>& theta, const std::vector<double>& V,
                     const std::vector<std::vector<double>>& L, const std::vector<double>& c) {
    WaldResult w;
    const std::size_t n = theta.size(), r = L.size();
    std::vector<double> u(r, 0.0), A(r * r, 0.0);
    for (std::size_t i = 0; i < r; ++i) {
        u[i] = -c[i];
        for (std::size_t a = 0; a < n; ++a)
            u[i] += L[i][a] * theta[a];
        for (std::size_t j = 0; j < r; ++j)
            for (std::size_t a = 0; a < n; ++a)
                for (std::size_t b = 0; b < n; ++b)
                    A[i * r + j] += L[i][a] * V[a * n + b] * L[j][b];
    }
    w.df = static_cast<INT4>(r);
    w.statistic = r == 0 ? kMissingValue : mQuadraticInverse(u, A, r, r);
    w.failed = mIsLifeMissing(w.statistic);
    if (!w.failed)
        w.p = mChiSqUpperTail(w.df, w.statistic);
    return w;
}

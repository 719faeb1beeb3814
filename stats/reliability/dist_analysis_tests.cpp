#include "stats/reliability/dist_analysis_tests.h"

#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/fitting/fit_services.h"
#include "stats/glm/interval_plot.h"
#include "stats/model_terms/glm_state.h"
#include "stats/reliability/dist_analysis.h"
#include "stats/reliability/dist_analysis_tables.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>

namespace {

bool distAnalysisTestsMissing(double v) {
    return !(std::fabs(v) < kMissingValue);
}

// The test vector and its covariance (row-major), and where each sample's parameters are.
struct TestVector {
    std::vector<double> theta, V;
    std::size_t n = 0, k = 0;
    bool second = false; // the samples have a free second parameter
    bool common = false;
    std::size_t first(std::size_t j) const { return common ? j : (second ? 2 * j : j); }
    std::size_t secondAt(std::size_t j) const { return common ? k : 2 * j + 1; }
    double& v(std::size_t a, std::size_t b) { return V[a * n + b]; }
    double at(std::size_t a, std::size_t b) const { return V[a * n + b]; }
};

TestVector assemble(const ParameterTestInput& in) {
    TestVector t;
    const INT4 d = g_DistAnalysisSettings.distribution;
    t.k = in.samples.size();
    t.common = in.joint != nullptr;
    t.second = t.common || (!g_DistAnalysisSettings.setParameter && d != LIFE_EXPONENTIAL);
    t.n = t.common ? t.k + 1 : (t.second ? 2 : 1) * t.k;
    t.theta.assign(t.n, 0.0);
    t.V.assign(t.n * t.n, 0.0);
    if (t.common) {
        const JointFit& f = *in.joint;
        const INT4 s = static_cast<INT4>(f.theta.size());
        const double sigma = f.theta[s - 1];
        const auto C = [&f](INT4 i, INT4 j) { return mJointCovariance(f, i, j); };
        for (std::size_t j = 0; j < t.k; ++j) {
            const INT4 J = static_cast<INT4>(j + 1);
            t.theta[j] = in.samples[j].theta[0];
            for (std::size_t l = j; l < t.k; ++l) {
                const INT4 L = static_cast<INT4>(l + 1);
                double c = C(1, 1);
                if (L > 1)
                    c += C(1, L);
                if (J > 1)
                    c += C(1, J) + (L > 1 ? C(J, L) : 0.0);
                t.v(j, l) = t.v(l, j) = c;
            }
            double cs = C(1, s) / sigma;
            if (J > 1)
                cs += C(J, s) / sigma;
            t.v(j, t.k) = t.v(t.k, j) = cs;
        }
        t.theta[t.k] = mSafeLn(sigma);
        t.v(t.k, t.k) = C(s, s) / (sigma * sigma);
        return t;
    }
    for (std::size_t j = 0; j < t.k; ++j) {
        const ParameterTestSample& e = in.samples[j];
        const std::size_t b = t.first(j);
        t.theta[b] = e.theta[0];
        t.v(b, b) = e.covariance[0];
        if (t.second) {
            const double sigma = e.theta[1];
            t.theta[b + 1] = mSafeLn(sigma);
            t.v(b, b + 1) = t.v(b + 1, b) = e.covariance[1] / sigma;
            t.v(b + 1, b + 1) = e.covariance[2] / (sigma * sigma);
        }
    }
    return t;
}

void distAnalysisTestsPutValue(double v) {
    mLinePutFixed(v, 0, mChooseDecimals(v, 7));
}

void putChiSquare(const WaldResult& w) {
    mLineEnd();
    if (w.failed) {
        mQueueMessage(MSG_LIFE_TEST_SINGULAR, NOTE_MSG);
        mFlushMessages();
    } else {
        mLinePutText(" Chi-Square    DF      P");
        mLineEnd();
        mPrintLabelledCount(w.statistic, w.df, w.p);
    }
    mLineEnd();
}

// One row of a Bonferroni table.
struct Interval {
    std::string label;
    double lower = kMissingValue, estimate = kMissingValue, upper = kMissingValue;
};

// Parameter 1 is the first (scale or location), 2 the second (shape or scale).
std::string parameterWord(INT4 parameter) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    const bool weibullForm = d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL;
    if (parameter == 1)
        return weibullForm ? "Scale" : "Location";
    return d == LIFE_WEIBULL ? "Shape" : "Scale";
}

void putHeading(double individual, const std::string& words) {
    mLinePutText("Bonferroni ");
    mLinePutFixed(g_DistAnalysisSettings.confidence, 4, 1);
    mLinePutText("% (indiv ");
    mLinePutFixed(individual, 5, 2);
    mLinePutText("%) Simultaneous ");
    if (g_DistAnalysisSettings.side == LIFE_LOWER_BOUND)
        mLinePutText("Lower ");
    else if (g_DistAnalysisSettings.side == LIFE_UPPER_BOUND)
        mLinePutText("Upper ");
    mLinePutText(g_DistAnalysisSettings.side == LIFE_TWO_SIDED ? "CI for " : "Bound for ");
    mLinePutText(words);
    mLineEnd();
    mLineEnd();
}

INT4 columnDecimals(const std::vector<Interval>& rows, double Interval::*field) {
    std::vector<double> values;
    for (const Interval& r : rows)
        if (!distAnalysisTestsMissing(r.*field))
            values.push_back(r.*field);
    if (values.empty())
        return 0;
    double largest = 0.0, smallest = 0.0;
    INT4 decimals = 0;
    const INT4 n = static_cast<INT4>(values.size()), start = 1;
    mGetColumnDecimals(start, n, largest, smallest, decimals, values.data());
    return std::max<INT4>(decimals, 0);
}

void putPadded(const std::string& text, INT4 width) {
    mLinePutText(text);
    if (static_cast<INT4>(text.size()) < width)
        mLineSkip(width - static_cast<INT4>(text.size()));
}

// One block: the column header with the chart's scale line, the rows with their intervals on
// the chart, and the axis.
void putBlock(const ParameterTestInput& in, const std::vector<Interval>& rows) {
    const INT4 side = g_DistAnalysisSettings.side;
    const INT4 dl = columnDecimals(rows, &Interval::lower), de = columnDecimals(rows, &Interval::estimate),
               du = columnDecimals(rows, &Interval::upper);
    INT4& alternative = g_GlmState.comparisons.i4CtrlAlternative;
    const INT4 saved = alternative;
    alternative = side == LIFE_TWO_SIDED ? 0 : side == LIFE_LOWER_BOUND ? 1 : -1;
    const INT4 W = in.labelWidth;
    putPadded(in.labelHeader, W);
    mLinePutText(side == LIFE_TWO_SIDED     ? "     Lower  Estimate     Upper"
                 : side == LIFE_LOWER_BOUND ? "     Lower  Estimate"
                                            : "  Estimate     Upper");
    mLineSkip(2);
    INT4 T = W + (side == LIFE_TWO_SIDED ? 30 : 20) + 2;
    const INT4 w = std::clamp(g_OutputState.iOutputWidth - 35, 25, 37);
    double lo = 1.0E20, hi = -1.0E20, minCenter = 1.0E20, maxCenter = -1.0E20;
    bool drawable = T + w <= g_OutputState.iOutputWidth;
    for (const Interval& r : rows) {
        if (distAnalysisTestsMissing(r.estimate)) {
            drawable = false;
            continue;
        }
        minCenter = std::min(minCenter, r.estimate);
        maxCenter = std::max(maxCenter, r.estimate);
        lo = std::min(lo, distAnalysisTestsMissing(r.lower) ? r.estimate : r.lower);
        hi = std::max(hi, distAnalysisTestsMissing(r.upper) ? r.estimate : r.upper);
    }
    drawable = drawable && lo < 1.0E20 && hi > -1.0E20 && (hi > lo || maxCenter > minCenter || hi == lo);
    double t0 = 0.0, step = 1.0, x0 = 0.0;
    INT4 groups = 0, lead = 0;
    const INT4 kind = 1;
    if (drawable) {
        if (!(hi > lo)) { // a chart needs a range: widen a single point
            const double a = std::max(std::fabs(lo) * 0.1, 1.0);
            lo -= a;
            hi += a;
        }
        mPutIntervalScale(kind, hi, lo, maxCenter, minCenter, lo, w, hi, t0, groups, lead, step, x0);
    }
    mLineEnd();
    for (const Interval& r : rows) {
        putPadded(r.label, W);
        const auto fixed = [](double v, INT4 d) {
            mLineSkip(1);
            mLinePutFixed(v, 9, distAnalysisTestsMissing(v) ? 0 : d);
        };
        if (side != LIFE_UPPER_BOUND)
            fixed(r.lower, dl);
        fixed(r.estimate, de);
        if (side != LIFE_LOWER_BOUND)
            fixed(r.upper, du);
        if (drawable && !distAnalysisTestsMissing(r.estimate)) {
            mPutIntervalBar(kind, distAnalysisTestsMissing(r.lower) ? r.estimate : r.lower, r.estimate,
                            distAnalysisTestsMissing(r.upper) ? r.estimate : r.upper, T, step, x0, w);
        }
        mLineEnd();
    }
    if (drawable)
        mPutIntervalAxis(T, lead, groups, w, step, T, t0);
    else
        mLineEnd();
    alternative = saved;
}

// The display form of parameter `parameter` of sample j with its limits at multiplier z.
Interval valueInterval(const TestVector& t, std::size_t j, INT4 parameter, double z) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    Interval r;
    double m, se;
    if (parameter == 1) {
        const std::size_t a = t.first(j);
        m = t.theta[a];
        se = mSafeSqrt(t.at(a, a));
        r.estimate = d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL ? mExpOrMissing(m) : m;
    } else {
        const std::size_t a = t.secondAt(j);
        m = std::exp(t.theta[a]); // sigma
        se = m * mSafeSqrt(t.at(a, a));
        r.estimate = d == LIFE_WEIBULL ? 1.0 / m : m;
    }
    mParameterConfidenceLimits(d, z, parameter, m, se, r.lower, r.upper);
    if (g_DistAnalysisSettings.side == LIFE_LOWER_BOUND)
        r.upper = kMissingValue;
    if (g_DistAnalysisSettings.side == LIFE_UPPER_BOUND)
        r.lower = kMissingValue;
    return r;
}

// The difference (or ratio) of parameter `parameter` of samples l and j.
Interval equalityInterval(const TestVector& t, std::size_t j, std::size_t l, INT4 parameter, double z) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    const std::size_t a = parameter == 1 ? t.first(j) : t.secondAt(j);
    const std::size_t b = parameter == 1 ? t.first(l) : t.secondAt(l);
    const double diff = t.theta[b] - t.theta[a];
    const double se = mSafeSqrt(t.at(a, a) + t.at(b, b) - 2.0 * t.at(a, b));
    Interval r;
    r.estimate = diff;
    r.lower = diff - z * se;
    r.upper = diff + z * se;
    const bool ratio = parameter == 2 || d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL;
    if (ratio) {
        r.estimate = mExpOrMissing(r.estimate);
        r.lower = mExpOrMissing(r.lower);
        r.upper = mExpOrMissing(r.upper);
        if (parameter == 2 && d == LIFE_WEIBULL) { // shapes are the reciprocals of the scales
            const auto inverse = [](double x) {
                return distAnalysisTestsMissing(x) || x == 0.0 ? kMissingValue : 1.0 / x;
            };
            r.estimate = inverse(r.estimate);
            const double lower = inverse(r.upper);
            r.upper = inverse(r.lower);
            r.lower = lower;
        }
    }
    if (g_DistAnalysisSettings.side == LIFE_LOWER_BOUND)
        r.upper = kMissingValue;
    if (g_DistAnalysisSettings.side == LIFE_UPPER_BOUND)
        r.lower = kMissingValue;
    return r;
}

double bonferroniZ(bool equality, INT4 k, bool both, double& individual) {
    INT4 g = 0;
    double probability = 0.0;
    mBonferroniLevel(equality, k, g_DistAnalysisSettings.confidence, g_DistAnalysisSettings.side, both, g,
                     probability);
    const double alpha = 1.0 - g_DistAnalysisSettings.confidence / 100.0;
    individual = 100.0 * (1.0 - alpha / g);
    return mNormalQuantileChecked(probability);
}

// Writes the heading of a test's tables and gives the parameters they cover: both (2, the shape or
// scale, then 1), or the one the command named (2 when `second`, else 1).
std::vector<INT4> headedParameters(double individual, bool both, bool second) {
    if (both) {
        putHeading(individual, g_DistAnalysisSettings.distribution == LIFE_WEIBULL ? "Shape and Scale"
                                                                                   : "Location and Scale");
        return {2, 1};
    }
    const INT4 parameter = second ? 2 : 1;
    putHeading(individual, parameterWord(parameter));
    return {parameter};
}

void valueTables(const ParameterTestInput& in, const TestVector& t, bool both) {
    double individual = 0.0;
    const double z = bonferroniZ(false, static_cast<INT4>(t.k), both, individual);
    for (INT4 parameter : headedParameters(individual, both, g_DistAnalysisSettings.tvssGiven)) {
        mLinePutText(parameterWord(parameter) + " parameter for ");
        mLineEnd();
        std::vector<Interval> rows;
        for (std::size_t j = 0; j < t.k; ++j) {
            rows.push_back(valueInterval(t, j, parameter, z));
            rows.back().label = in.samples[j].label;
        }
        putBlock(in, rows);
    }
}

void equalityTables(const ParameterTestInput& in, const TestVector& t, bool both) {
    double individual = 0.0;
    const double z = bonferroniZ(true, static_cast<INT4>(t.k), both, individual);
    const INT4 d = g_DistAnalysisSettings.distribution;
    for (INT4 parameter : headedParameters(individual, both, g_DistAnalysisSettings.tess)) {
        const bool ratio = parameter == 2 || d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL;
        for (std::size_t j = 0; j + 1 < t.k; ++j) {
            mLinePutText(parameterWord(parameter) + " parameter for " + in.samples[j].name +
                         (ratio ? " divided into:" : " subtracted from:"));
            mLineEnd();
            std::vector<Interval> rows;
            for (std::size_t l = j + 1; l < t.k; ++l) {
                rows.push_back(equalityInterval(t, j, l, parameter, z));
                rows.back().label = in.samples[l].label;
            }
            putBlock(in, rows);
        }
    }
}

} // namespace

void mBonferroniLevel(bool equality, INT4 k, double confidence, INT4 side, bool both, INT4& intervals,
                      double& probability) {
    intervals = equality ? k * (k - 1) / 2 : k;
    if (both)
        intervals *= 2;
    const double alpha = 1.0 - confidence / 100.0;
    const double c = side == LIFE_TWO_SIDED ? 2.0 : 1.0;
    probability = 1.0 - alpha / (std::max(intervals, 1) * c);
}

void mTestDistributionParameters(const ParameterTestInput& in) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    const bool weibull = d == LIFE_WEIBULL, scaleFirst = d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL;
    const TestVector t = assemble(in);
    const std::size_t k = t.k, n = t.n;
    const auto row = [n](std::size_t a, double x, std::size_t b = 0, double y = 0.0) {
        std::vector<double> r(n, 0.0);
        r[a] = x;
        if (y != 0.0)
            r[b] = y;
        return r;
    };
    const double second = !g_DistAnalysisSettings.tvssGiven ? 0.0
                          : weibull                         ? mSafeLn(1.0 / g_DistAnalysisSettings.tvss)
                                                            : mSafeLn(g_DistAnalysisSettings.tvss);
    const double first = g_DistAnalysisSettings.tvslGiven && scaleFirst ? mSafeLn(g_DistAnalysisSettings.tvsl)
                                                                        : g_DistAnalysisSettings.tvsl;
    std::vector<std::vector<double>> L;
    std::vector<double> c;
    if (g_DistAnalysisSettings.tvssGiven || g_DistAnalysisSettings.tvslGiven) {
        if (g_DistAnalysisSettings.tvslGiven)
            for (std::size_t j = 0; j < k; ++j)
                L.push_back(row(t.first(j), 1.0)), c.push_back(first);
        if (g_DistAnalysisSettings.tvssGiven && t.second) {
            if (t.common)
                L.push_back(row(t.secondAt(0), 1.0)), c.push_back(second);
            else
                for (std::size_t j = 0; j < k; ++j)
                    L.push_back(row(t.secondAt(j), 1.0)), c.push_back(second);
        }
        if (g_DistAnalysisSettings.tvssGiven && g_DistAnalysisSettings.tvslGiven) {
            mLinePutText(weibull ? "Test for Shape and Scale Equal to "
                                 : "Test for Scale and Location Equal to ");
            distAnalysisTestsPutValue(g_DistAnalysisSettings.tvss);
            mLinePutText(" and ");
            distAnalysisTestsPutValue(g_DistAnalysisSettings.tvsl);
        } else if (g_DistAnalysisSettings.tvssGiven) {
            mLinePutText(weibull ? "Test for Shape Equal to " : "Test for Scale Equal to ");
            distAnalysisTestsPutValue(g_DistAnalysisSettings.tvss);
        } else {
            mLinePutText(scaleFirst ? "Test for Scale Equal to " : "Test for Location Equal to ");
            distAnalysisTestsPutValue(g_DistAnalysisSettings.tvsl);
        }
        putChiSquare(mWaldTest(t.theta, t.V, L, c));
        valueTables(in, t, g_DistAnalysisSettings.tvssGiven && g_DistAnalysisSettings.tvslGiven);
    }
    if (g_DistAnalysisSettings.tess || g_DistAnalysisSettings.tesl) {
        L.clear();
        c.clear();
        if (g_DistAnalysisSettings.tesl)
            for (std::size_t j = 0; j + 1 < k; ++j)
                L.push_back(row(t.first(j), 1.0, t.first(j + 1), -1.0)), c.push_back(0.0);
        if (g_DistAnalysisSettings.tess && t.second && !t.common)
            for (std::size_t j = 0; j + 1 < k; ++j)
                L.push_back(row(t.secondAt(j), 1.0, t.secondAt(j + 1), -1.0)), c.push_back(0.0);
        if (g_DistAnalysisSettings.tess && g_DistAnalysisSettings.tesl)
            mLinePutText(weibull ? "Test for Equal Shape and Scale Parameters"
                                 : "Test for Equal Scale and Location Parameters");
        else if (g_DistAnalysisSettings.tess)
            mLinePutText(weibull ? "Test for Equal Shape Parameters" : "Test for Equal Scale Parameters");
        else
            mLinePutText(scaleFirst ? "Test for Equal Scale Parameters"
                                    : "Test for Equal Location Parameters");
        putChiSquare(mWaldTest(t.theta, t.V, L, c));
        equalityTables(in, t, g_DistAnalysisSettings.tess && g_DistAnalysisSettings.tesl);
    }
}

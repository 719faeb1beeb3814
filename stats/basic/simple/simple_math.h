// The arithmetic of the simple statistics, apart from reading and printing: sample summaries,
// one-sample, two-sample and paired t, intervals of one and two proportions, the variance ratio
// and Pearson correlation. Missing results are the missing value (kMissingValue). Alternatives
// are -1 (less than), 0 (not equal) and +1 (greater than); confidences are fractions.
#pragma once
#include "base/types.h"

#include <span>
#include <vector>

namespace simple {

struct SampleSummary {
    INT4 n = 0;
    double mean = 0.0;
    double stdDev = 0.0; // missing for n < 2
};

SampleSummary mSummarize(const std::vector<double>& values);

// Critical values: the standard normal and Student's t (df degrees of freedom) points that leave
// alpha = 1 - confidence (alpha/2 for alternative 0) in the upper tail.
double mNormalCritical(double confidence, INT4 alternative);
double mTCritical(double confidence, INT4 alternative, INT4 df);
// P-values of a statistic by alternative; a missing statistic gives a missing P-value.
double mNormalPValueFor(double z, INT4 alternative);
double mTPValueFor(double t, double df, INT4 alternative);

struct Interval {
    double lower = 0.0;
    double upper = 0.0;
};
// estimate -+ critical x standard error.
Interval mSymmetricInterval(double estimate, double critical, double standardError);

struct TwoSampleT {
    double difference = 0.0;
    double standardError = 0.0;
    INT4 df = 0;
    double pooledStdDev = 0.0; // pooled form only
    double t = 0.0;
    double pValue = 0.0;
    Interval bounds;
};
// Separate variances (Welch-Satterthwaite degrees of freedom cut to an integer) or pooled.
TwoSampleT mTwoSampleT(const SampleSummary& first, const SampleSummary& second, bool pooled,
                       double testDifference, double confidence, INT4 alternative);

struct PairedT {
    SampleSummary first, second, difference;
    double standardError = 0.0; // of the mean difference
    double t = 0.0;
    double pValue = 0.0;
    Interval bounds;
};
// Over the rows where both values are present (missing values are kMissingValue).
PairedT mPairedT(const std::vector<double>& x, const std::vector<double>& y, double testMean,
                 double confidence, INT4 alternative);

// Exact (Clopper-Pearson) bounds of x successes in n trials. Two-sided with 0 < x < n splits
// 1 - confidence between the tails; at x = 0 (x = n) the fixed bound is 0 (1) and the other bound
// takes the whole 1 - confidence. One-sided bounds at x = 0 (lower) and x = n (upper) are 0 and 1.
Interval mExactProportionBounds(INT4 x, INT4 n, double confidence, INT4 alternative);
// Normal-approximation bounds, clipped to [0, 1]; missing when p is 0 or 1.
Interval mNormalProportionBounds(INT4 x, INT4 n, double confidence, INT4 alternative);
// The exact binomial P-value of x successes in n trials at p0.
double mBinomialExactPValue(INT4 x, INT4 n, double p0, INT4 alternative);
// True unless n p >= 5 and n (1 - p) >= 5.
bool mIsSmallSample(INT4 n, double p);

struct TwoProportions {
    double p1 = 0.0, p2 = 0.0, difference = 0.0;
    Interval bounds;
    double z = 0.0, pValue = 0.0;
    bool pooledRefused = false; // pooled asked with a nonzero test difference
};
TwoProportions mTwoProportions(INT4 x1, INT4 n1, INT4 x2, INT4 n2, double testDifference, bool pooled,
                               double confidence, INT4 alternative);

struct VarianceRatio {
    double s1 = 0.0, s2 = 0.0, f = 0.0, pValue = 0.0;
};
VarianceRatio mVarianceRatio(const SampleSummary& first, const SampleSummary& second, INT4 alternative);

struct Correlation {
    double r = 0.0; // missing without spread or data
    INT4 n = 0;     // complete pairs
    bool noSpread = false;
};
// Pearson r over the pairs where both are present, deviations taken from the given means.
Correlation mCorrelation(const std::vector<double>& x, const std::vector<double>& y, double meanX,
                         double meanY);
// Pearson r of every pair of the columns (pair (i, j), j < i, at i * (i - 1) / 2 + j), each column
// with its mean: one pass over the rows in blocks for all pairs. Each pair's sums are taken in row
// order, as mCorrelation takes them, so that every result is the one mCorrelation gives.
std::vector<Correlation> mCorrelationPairs(const std::vector<std::vector<double>>& columns,
                                           const std::vector<double>& means);
// The same over blocks of values held elsewhere (a worksheet's cells, each block its own
// length); with `worksheetCells` a value the worksheet counts as missing is left out too.
std::vector<Correlation> mCorrelationPairs(const std::vector<std::span<const double>>& columns,
                                           const std::vector<double>& means, bool worksheetCells);
// Two-sided P-value of r with n pairs; missing when |r| >= 1 - 1E-12 or n < 3.
double mCorrelationPValue(double r, INT4 n);

} // namespace simple

#include "stats/anova/oneway_comparisons.h"

#include "base/missing_value.h"
#include "columns/comparison_critical_values.h"
#include "numeric/critical_values.h"
#include "numeric/dist_front_ends.h"
#include "numeric/dist_kernels.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/level_intervals.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace aovtext;

namespace {

constexpr double kFarAbove = 1.001E18;

// The label of level i (from 0): its value in the factor's display format, or its code.
std::string label(const OneWayLevels& v, INT4 i, INT4 justification, INT4 rejustify) {
    if (v.levelTable == 0 || v.labels == nullptr)
        return integer(v.codes[i], 8);
    return (*v.labels)(v.codes[i], justification, rejustify);
}

// How much wider than 8 the levels' labels print (levels that print alike in 8 characters).
INT4 labelExtra(const OneWayLevels& v) {
    return v.levelTable == 0 || v.labels == nullptr ? 0 : v.labels->extra();
}

// The two error lines of a comparison that cannot be computed.
void putOutOfDomain(const char* text) {
    if (g_iLinePos > g_iLeftMargin)
        mLineEndAsError();
    const std::string first = std::string("Unable to do ") + text + " for this error rate,";
    mPutErrorLine(static_cast<INT4>(first.size()), first);
    const std::string second = "        * number of levels, and degrees of freedom.";
    mLinePutString(static_cast<INT4>(second.size()), second);
    mLineEndAsError();
}

// "    Family error rate = " and the rate, and the like.
void rateLine(const char* caption, double rate) {
    mLinePutText(caption);
    mLinePutGeneral(rate, 0, 3);
    mLineEnd();
}

void criticalLine(double c, INT4 decimals) {
    mLinePutText("Critical value = ");
    mLinePutFixed(c, 0, decimals);
    mLineEnd();
    emptyLine();
}

INT4 sharedDecimals(double lo, double hi, double s) {
    const double M = std::max(-lo, hi);
    return std::min(std::min(decimalsAt(M, 6), decimalsAt(s, 4)),
                    std::max(decimalsAt(M, 5), decimalsAt(s, 3)));
}

// P(|T| <= c) lower tail of Student's t: 2(1 - F(c)) is the individual error rate.
double individualRate(double c, INT4 dfE) {
    double p = 0.0;
    mStudentTProbability(c, static_cast<double>(dfE), -1, p);
    return 2.0 * (1.0 - p);
}

// The chart of a table of intervals whose text takes 39 columns (more by `extra`, the labels'
// widening): the heading, the rows drawn by the caller, the closing axis and the labels.
struct IntervalChart {
    ChartScale scale;
    INT4 extra = 0;
    IntervalChart(double lo, double hi, INT4 labelExtra)
        : scale(ChartScale::choose(lo, hi, std::clamp(g_OutputState.iOutputWidth - 41, 35, 42))),
          extra(labelExtra) {}
    void heading() const {
        writeLine("Level" + std::string(static_cast<std::size_t>(extra), ' ') +
                  "        Lower    Center     Upper " + scale.axis());
    }
    void row(std::string& line, double lower, double centre, double upper) const {
        mDrawChartInterval(line, 39 + extra, scale.position(lower), scale.position(centre),
                           scale.position(upper));
    }
    void close() const {
        writeLine(std::string(static_cast<std::size_t>(39 + extra), ' ') + scale.axis());
        std::string labels;
        const INT4 L = decimalsAt(10.0 * scale.step, 2);
        mPutChartLabels(labels, scale, extra + (L == 0 ? scale.offset + 33 : scale.offset + L + 32), L);
        writeLine(labels);
        emptyLine();
    }
};

std::string limits(double lower, double centre, double upper, INT4 dec) {
    std::string text(1, ' ');
    for (double x : {lower, centre, upper}) {
        text += fixed(x, 9, dec);
        text += ' ';
    }
    return text;
}

// The pairwise matrix of Tukey and Fisher: for column level j and row level i > j the interval of
// mean_j - mean_i with half width s c sqrt(1/n_j + 1/n_i).
void pairwiseMatrix(const OneWayLevels& v, double c, INT4 dec, INT4 headerBlanks, INT4 headerRejustify) {
    const INT4 k = v.k;
    const double s = std::sqrt(v.mse);
    // labels wider than 8 widen the cells under them and move the columns right
    const INT4 extra = labelExtra(v);
    const INT4 perBlock = std::min(20, std::max(1, (g_OutputState.iOutputWidth - 6 - extra) / (12 + extra)));
    const INT4 blocks = (k - 1 + perBlock - 1) / perBlock;
    for (INT4 b = 1; b <= blocks; ++b) {
        const INT4 firstColumn = (b - 1) * perBlock + 1;
        const INT4 lastColumn = std::min(b * perBlock, k - 1);
        emptyLine();
        std::string header(static_cast<std::size_t>(headerBlanks + extra), ' ');
        for (INT4 j = firstColumn; j <= lastColumn; ++j)
            header += "    " + label(v, j - 1, 1, headerRejustify);
        writeLine(header);
        emptyLine();
        for (INT4 i = (b - 1) * perBlock + 2; i <= k; ++i) {
            mLinePageControl(3);
            std::string lows = label(v, i - 1, 1, 0);
            std::string highs(static_cast<std::size_t>(8 + extra), ' ');
            for (INT4 j = firstColumn; j <= lastColumn && j < i; ++j) {
                const double diff = v.means[j - 1] - v.means[i - 1];
                const double h = s * c * std::sqrt(1.0 / v.counts[j - 1] + 1.0 / v.counts[i - 1]);
                lows += ' ';
                lows += fixed(diff - h, 11 + extra, dec);
                highs += ' ';
                highs += fixed(diff + h, 11 + extra, dec);
            }
            writeLine(lows);
            writeLine(highs);
            emptyLine();
        }
    }
    emptyLine();
}

// Decimals of the pairwise matrix: the range of the means widened by c MSE sqrt(2 / n_min).
INT4 matrixDecimals(const OneWayLevels& v, double c) {
    const auto [lo, hi] = std::minmax_element(v.means, v.means + v.k);
    const INT4 nMin = *std::min_element(v.counts, v.counts + v.k);
    const double M = (*hi - *lo) + c * v.mse * std::sqrt(2.0 / nMin);
    const double s = std::sqrt(v.mse);
    return std::min(std::min(decimalsAt(M, 6), decimalsAt(s, 4)),
                    std::max(decimalsAt(M, 5), decimalsAt(s, 3)));
}

} // namespace

bool mComparisonOutOfDomain(double familyRate, INT4 k, INT4 dfE) {
    if (k >= 40 && dfE <= 5)
        return true;
    return familyRate < 0.01 && (k > 40 || (k <= 14 && dfE <= 2) || (k >= 15 && k <= 40 && dfE <= 10));
}

void mPrintDunnettComparisons(const double& familyRate, const INT4& control, const OneWayLevels& v,
                              double* lower, double* upper) {
    const INT4 k = v.k;
    const INT4 dfE = v.N - k;
    if (mComparisonOutOfDomain(familyRate, k, dfE)) {
        putOutOfDomain("DUNNETT");
        return;
    }
    const INT4 c0 = control - 1;
    const INT4 nc = v.counts[c0];
    std::vector<double> lambda;
    for (INT4 i = 0; i < k; ++i)
        if (i != c0)
            lambda.push_back(std::sqrt(static_cast<double>(v.counts[i]) / (v.counts[i] + nc)));
    const double c = mDunnettCriticalValue(familyRate, k - 1, dfE, lambda.data(), g_CellStore);
    if (!(c < kMissingValue)) {
        // the search for the critical value failed (and was reported)
        putOutOfDomain("DUNNETT");
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    const double s = std::sqrt(v.mse);
    emptyLine();
    mLinePageControl(k + 10);
    writeLine("Dunnett's comparisons with a control");
    emptyLine();
    rateLine("    Family error rate = ", familyRate);
    rateLine("Individual error rate = ", individualRate(c, dfE));
    emptyLine();
    criticalLine(c, 2);
    std::string controlLabel = label(v, c0, 1, 0);
    // the label without the blanks of its field (a text level also without those of its column)
    const std::size_t firstShown = controlLabel.find_first_not_of(' ');
    controlLabel = firstShown == std::string::npos
                       ? " "
                       : controlLabel.substr(firstShown, controlLabel.find_last_not_of(' ') - firstShown + 1);
    writeLine("Control = level (" + controlLabel + ") of " + name8(v.factorColumn));
    emptyLine();
    writeLine("Intervals for treatment mean minus control mean");
    emptyLine();
    double lo = kFarAbove, hi = -kFarAbove;
    for (INT4 i = 0; i < k; ++i) {
        if (i == c0)
            continue;
        const double d = v.means[i] - v.means[c0];
        const double h = s * c * std::sqrt(1.0 / v.counts[i] + 1.0 / nc);
        lower[i] = d - h;
        upper[i] = d + h;
        lo = std::min(lo, lower[i]);
        hi = std::max(hi, upper[i]);
    }
    const INT4 dec = sharedDecimals(lo, hi, s);
    const IntervalChart chart(lo, hi, labelExtra(v));
    chart.heading();
    for (INT4 i = 0; i < k; ++i) {
        if (i == c0)
            continue;
        const double d = v.means[i] - v.means[c0];
        std::string line = label(v, i, -1, 1) + limits(lower[i], d, upper[i], dec);
        chart.row(line, lower[i], d, upper[i]);
        writeLine(line);
    }
    chart.close();
}

void mPrintMcbComparisons(const double& familyRate, const INT4& best, const OneWayLevels& v, double* lower,
                          double* upper) {
    const INT4 k = v.k;
    const INT4 dfE = v.N - k;
    if (mComparisonOutOfDomain(familyRate, k, dfE)) {
        putOutOfDomain("MCB");
        return;
    }
    // the reference level: the first with the largest count
    INT4 r = 0;
    for (INT4 i = 1; i < k; ++i)
        if (v.counts[i] > v.counts[r])
            r = i;
    std::vector<double> lambda;
    for (INT4 i = 0; i < k; ++i)
        if (i != r)
            lambda.push_back(std::sqrt(static_cast<double>(v.counts[i]) / (v.counts[i] + v.counts[r])));
    const double c = mHsuCriticalValue(familyRate, k - 1, dfE, lambda.data(), g_CellStore);
    if (!(c < kMissingValue)) {
        // the search for the critical value failed (and was reported)
        putOutOfDomain("MCB");
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    const double s = std::sqrt(v.mse);
    const double b = best;
    emptyLine();
    mLinePageControl(k * (k - 1) / 2 + 11);
    writeLine("Hsu's MCB (Multiple Comparisons with the Best)");
    emptyLine();
    rateLine("    Family error rate = ", familyRate);
    emptyLine();
    criticalLine(c, 2);
    writeLine(std::string("Intervals for level mean minus") + (best == 1 ? " largest" : " smallest") +
              " of other level means");
    emptyLine();
    auto half = [&](INT4 i, INT4 j) { return c * s * std::sqrt(1.0 / v.counts[i] + 1.0 / v.counts[j]); };
    std::vector<double> U(static_cast<std::size_t>(k), kFarAbove), Lo(static_cast<std::size_t>(k), kFarAbove);
    for (INT4 i = 0; i < k; ++i)
        for (INT4 j = 0; j < k; ++j)
            if (j != i)
                U[i] = std::min(U[i], b * (v.means[i] - v.means[j]) + half(i, j));
    for (INT4 i = 0; i < k; ++i)
        for (INT4 j = 0; j < k; ++j)
            if (j != i && U[j] >= 0.0)
                Lo[i] = std::min(Lo[i], b * (v.means[i] - v.means[j]) - half(i, j));
    double lo = 0.0, hi = 0.0;
    std::vector<double> centre(static_cast<std::size_t>(k));
    for (INT4 i = 0; i < k; ++i) {
        double up = std::max(U[i], 0.0), low = std::min(Lo[i], 0.0);
        if (best == -1) {
            const double t = up;
            up = -low;
            low = -t;
        }
        lower[i] = low;
        upper[i] = up;
        lo = i == 0 ? low : std::min(lo, low);
        hi = i == 0 ? up : std::max(hi, up);
        double other = best == 1 ? -kFarAbove : kFarAbove;
        for (INT4 j = 0; j < k; ++j)
            if (j != i)
                other = best == 1 ? std::max(other, v.means[j]) : std::min(other, v.means[j]);
        centre[i] = v.means[i] - other;
    }
    const INT4 dec = sharedDecimals(lo, hi, s);
    const IntervalChart chart(lo, hi, labelExtra(v));
    chart.heading();
    for (INT4 i = 0; i < k; ++i) {
        std::string line = label(v, i, -1, 1) + limits(lower[i], centre[i], upper[i], dec);
        chart.row(line, lower[i], centre[i], upper[i]);
        writeLine(line);
    }
    chart.close();
}

void mPrintTukeyComparisons(const double& familyRate, const OneWayLevels& v) {
    const INT4 k = v.k;
    const INT4 dfE = v.N - k;
    if (mComparisonOutOfDomain(familyRate, k, dfE)) {
        putOutOfDomain("TUKEY");
        return;
    }
    const double q = mTukeyCriticalValue(familyRate, k, dfE);
    if (!(q < kMissingValue)) {
        // the search for the critical value failed (and was reported)
        putOutOfDomain("TUKEY");
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    const double c = q / std::numbers::sqrt2;
    emptyLine();
    mLinePageControl(4 * k + 11);
    writeLine("Tukey's pairwise comparisons");
    emptyLine();
    rateLine("    Family error rate = ", familyRate);
    rateLine("Individual error rate = ", k == 2 ? familyRate : individualRate(c, dfE));
    emptyLine();
    criticalLine(q, 2);
    writeLine("Intervals for (column level mean) - (row level mean)");
    pairwiseMatrix(v, c, matrixDecimals(v, c), 6, 0);
}

void mPrintFisherComparisons(const double& individualRate, const OneWayLevels& v) {
    const INT4 k = v.k;
    const INT4 dfE = v.N - k;
    const double t = mTQuantileHill(individualRate, dfE);
    if (mGetErrorCount() > 0 || !(t < kMissingValue))
        return;
    const double t3 = std::round(1000.0 * t) / 1000.0;
    const double family = mTukeyUpperTail(t, k, dfE);
    if (mGetErrorCount() > 0)
        return;
    emptyLine();
    mLinePageControl(4 * k + 11);
    writeLine("Fisher's pairwise comparisons");
    emptyLine();
    rateLine("    Family error rate = ", family);
    rateLine("Individual error rate = ", individualRate);
    emptyLine();
    criticalLine(t3, 3);
    writeLine("Intervals for (column level mean) - (row level mean)");
    pairwiseMatrix(v, t3, matrixDecimals(v, t3), 8, 1);
}

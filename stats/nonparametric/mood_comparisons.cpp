// The multiple comparisons of medians of the MOOD command: pairwise intervals (PAIR), intervals
// against a control level (CONT) and groups of indistinguishable medians (LAYE), all built on
// one interval for the difference of two medians from the levels' sign intervals.
#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/nonparametric/mood.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "stats/nonparametric/sign_interval.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace nonparametric;

namespace {

CmMoodCommand& Mood = g_MoodCommand;

std::vector<double> levelValues(INT4 level) {
    std::vector<double> v;
    for (INT4 i = 1; i <= Mood.levelSizes[static_cast<std::size_t>(level)]; ++i)
        v.push_back(mLevelResponse(level, i));
    return v;
}

bool small(INT4 level) {
    return Mood.levelSizes[static_cast<std::size_t>(level)] < 2;
}

// One level's interval at the split deviate z, widened to the normal-approximation positions.
void levelInterval(const std::vector<double>& y, double z, double& lower, double& upper) {
    const INT4 n = static_cast<INT4>(y.size());
    auto Y = [&](INT4 i) { return y[static_cast<std::size_t>(std::clamp(i, 1, n) - 1)]; };
    const double c = 1.0 - 2.0 * mNormalCdf(-z);
    double achieved[2] = {0, 0};
    INT4 d = 1, status = 0;
    double lambda = 0.0;
    mFindSignIntervalPosition(n, c, achieved, d, status, lambda);
    lower = (1 - lambda) * Y(d) + lambda * Y(d + 1);
    upper = lambda * Y(n - d) + (1 - lambda) * Y(n - d + 1);
    INT4 i = static_cast<INT4>(std::trunc(n / 2.0 + 1.0 - z * std::sqrt(static_cast<double>(n)) / 2.0));
    i = std::clamp(i, 1, std::max(n / 2, 1));
    lower = std::min(lower, Y(i));
    upper = std::max(upper, Y(n - i + 1));
}

// The least family error rate of `comparisons` comparisons among the given pairs; the rate is
// raised to it, with a note, when it lies below by more than 1e-5.
void raiseToLeastRate(double& rate, double largestSmallestRate, double comparisons) {
    const double least = largestSmallestRate * comparisons;
    if (rate < least - 1e-5) {
        mLinePutText("* Smallest error rate possible");
        mLinePutText(" for this case is ");
        mLinePutFixed(least, 0, 4);
        mLineEnd();
        rate = least;
    }
}

INT4 labelWidth() {
    INT4 w = 1;
    for (INT4 k = 0; k < Mood.i4LevelCount; ++k)
        w = std::max(w, static_cast<INT4>(mLevelLabel(k).size()));
    if (Mood.bFactorIsText != 0)
        w = std::max(w, mGetRCCharCtByRef(COLUMN_VARIABLE, Mood.i4FactorColumn));
    return w;
}

std::string centred(const std::string& text, INT4 width) {
    std::string t = text.substr(0, static_cast<std::size_t>(width));
    const std::size_t pad = static_cast<std::size_t>(width) - t.size();
    return std::string(pad / 2, ' ') + t + std::string(pad - pad / 2, ' ');
}

struct RangeTest {
    bool significant = false;
    double largestDifference = 0.0, limit = 0.0;
};

RangeTest testMedianRange(const std::vector<INT4>& order, INT4 first, INT4 span, double rate) {
    RangeTest t;
    const INT4 K = static_cast<INT4>(order.size());
    if (first + span - 1 > K) {
        mPutInternalError("MOOD", "454400");
        return t;
    }
    for (INT4 p = first; p < first + span; ++p) {
        for (INT4 q = p + 1; q < first + span; ++q) {
            const INT4 a = order[static_cast<std::size_t>(p - 1)], b = order[static_cast<std::size_t>(q - 1)];
            double lower = 0, upper = 0, achieved = 0;
            mMedianDifferenceInterval(a, b, 1.0 - rate, lower, upper, achieved);
            if (lower > Mood.dResponseFuzz || upper < -Mood.dResponseFuzz)
                return RangeTest{true, 0.0, 0.0};
            const double diff = Mood.levelMedians[static_cast<std::size_t>(a)] -
                                Mood.levelMedians[static_cast<std::size_t>(b)];
            t.largestDifference = std::max(t.largestDifference, std::fabs(diff));
            t.limit = std::max({t.limit, upper, -lower});
        }
    }
    return t;
}

} // namespace

void mMedianDifferenceIntervalOf(const std::vector<double>& a, const std::vector<double>& b, double c,
                                 double& lower, double& upper, double& achieved) {
    const double nA = static_cast<double>(a.size()), nB = static_cast<double>(b.size());
    const double r = nA / (nA + nB);
    const double z = -mNormalQuantileChecked((1.0 - c) / 2.0);
    auto depth = [](double n, double zx) { return (n + 1.0) / 2.0 - zx * std::sqrt(n) / 2.0; };
    double zA = z * std::sqrt(1.0 - r);
    bool capped = false;
    if (depth(nA, zA) < 1.0) {
        zA = (nA - 1.0) / std::sqrt(nA);
        capped = true;
    }
    double zB = (z - zA * std::sqrt(1.0 - r)) / std::sqrt(r);
    if (depth(nB, zB) < 1.0) {
        zB = (nB - 1.0) / std::sqrt(nB);
        capped = true;
        zA = (z - zB * std::sqrt(r)) / std::sqrt(1.0 - r);
        if (depth(nA, zA) < 1.0)
            zA = (nA - 1.0) / std::sqrt(nA);
    }
    achieved = 1.0 - 2.0 * mNormalCdf(-(zA * std::sqrt(1.0 - r) + zB * std::sqrt(r)));
    if (achieved > c + 0.001)
        mPutInternalError("MOOD", "279800");
    if (!capped && achieved < c - 0.001)
        mPutInternalError("MOOD", "280000");
    double lA = 0, uA = 0, lB = 0, uB = 0;
    levelInterval(a, zA, lA, uA);
    levelInterval(b, zB, lB, uB);
    lower = lA - uB;
    upper = uA - lB;
}

void mMedianDifferenceInterval(INT4 levelA, INT4 levelB, double c, double& lower, double& upper,
                               double& achieved) {
    if (small(levelA) || small(levelB)) {
        mPutInternalError("MOOD", "275600");
        lower = upper = achieved = kMissingValue;
        return;
    }
    mMedianDifferenceIntervalOf(levelValues(levelA), levelValues(levelB), c, lower, upper, achieved);
}

double mSmallestPairErrorRate(INT4 s, INT4 t) {
    if (s < 2 || t < 2)
        return 0.0;
    const double r = s / static_cast<double>(s + t);
    const double a = (s - 1.0) / std::sqrt(static_cast<double>(s)),
                 b = (t - 1.0) / std::sqrt(static_cast<double>(t));
    return 2.0 * mNormalCdf(-(std::sqrt(1.0 - r) * a + std::sqrt(r) * b));
}

void mPairwiseMedianComparisons() {
    if (Mood.i4Df <= 0)
        return;
    const INT4 H = Mood.i4LevelCount;
    INT4 smallest = Mood.levelSizes[0], largest = Mood.levelSizes[0];
    double pMax = 0.0;
    for (INT4 i = 0; i < H; ++i) {
        smallest = std::min(smallest, Mood.levelSizes[static_cast<std::size_t>(i)]);
        largest = std::max(largest, Mood.levelSizes[static_cast<std::size_t>(i)]);
        for (INT4 j = i + 1; j < H; ++j)
            pMax = std::max(pMax, mSmallestPairErrorRate(Mood.levelSizes[static_cast<std::size_t>(i)],
                                                         Mood.levelSizes[static_cast<std::size_t>(j)]));
    }
    const double comparisons = (Mood.i4Df + 1.0) * Mood.i4Df / 2.0;
    raiseToLeastRate(Mood.dPairRate, pMax, comparisons);
    mLinePutText("Pairwise comparisons at error rate ");
    mLinePutFixed(Mood.dPairRate, 0, 4);
    mLineEnd();
    const double alpha = Mood.dPairRate / comparisons;
    const double r = smallest / static_cast<double>(smallest + largest);
    const double z = -mNormalQuantileChecked(alpha / 2.0);
    mPrintMedianIntervals(1, 1.0 - 2.0 * mNormalCdf(-z / (std::sqrt(r) + std::sqrt(1.0 - r))));
    mLineEnd();
    mLinePageControl(H + 5);
    mLinePutText("Table of CIs for column median - row median");
    mLineEnd();
    mLinePutText("Joint confidence = ");
    mLinePutFixed((1.0 - Mood.dPairRate) * 100.0, 0, 1);
    mLinePutText("%  Per comparison confidence = ");
    mLinePutFixed((1.0 - alpha) * 100.0, 0, 1);
    mLinePutText("%");
    mLineEnd();
    const std::vector<INT4> order = mOrderByMedian();
    const INT4 perBlock = std::max(mGetOutputWidthE() / 9, 3);
    for (INT4 firstColumn = 1; firstColumn <= H - 1; firstColumn += perBlock) {
        const INT4 lastColumn = std::min(firstColumn + perBlock - 1, H - 1);
        mLinePageControl((H - firstColumn) * 3 + 5);
        mLineEnd();
        mLineSkip(8);
        for (INT4 c = firstColumn; c <= lastColumn; ++c) {
            mLineSkip(1);
            mLinePutText(fitField(mLevelLabel(order[static_cast<std::size_t>(c - 1)]), 8, true));
        }
        mLineEnd();
        for (INT4 row = firstColumn + 1; row <= H; ++row) {
            const INT4 b = order[static_cast<std::size_t>(row - 1)];
            std::vector<double> lowers, uppers;
            for (INT4 c = firstColumn; c <= std::min(lastColumn, row - 1); ++c) {
                const INT4 a = order[static_cast<std::size_t>(c - 1)];
                double lower = kMissingValue, upper = kMissingValue, achieved = 0;
                if (!small(a) && !small(b))
                    mMedianDifferenceInterval(a, b, 1.0 - alpha, lower, upper, achieved);
                lowers.push_back(lower);
                uppers.push_back(upper);
            }
            mLinePutText(fitField(mLevelLabel(b), 8, true));
            for (double v : lowers) {
                mLineSkip(1);
                mLinePutFixed(v, 8, Mood.i4Decimals);
            }
            mLineEnd();
            mLineSkip(8);
            for (double v : uppers) {
                mLineSkip(1);
                mLinePutFixed(v, 8, Mood.i4Decimals);
            }
            mLineEnd();
            mLineEnd();
        }
    }
}

void mControlMedianComparisons() {
    const INT4 H = Mood.i4LevelCount;
    const CellValue control = cellValue(Mood.i4FactorColumn, Mood.i4ControlRow);
    INT4 controlLevel = -1;
    for (INT4 k = 0; k < H && controlLevel < 0; ++k) {
        const CellValue v =
            cellValue(Mood.i4FactorColumn,
                      Mood.rowList[static_cast<std::size_t>(Mood.levelStarts[static_cast<std::size_t>(k)])]);
        const bool same = control.text ? v.chars == control.chars
                                       : std::fabs(v.number - control.number) <
                                             1e-12 * std::fabs(control.number) + Mood.dFactorTolerance;
        if (same)
            controlLevel = k;
    }
    if (controlLevel < 0) {
        mPutErrorLine(23, "Control level not found");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    if (small(controlLevel)) {
        mPutErrorLine(32, "Not enough data in control group");
        return;
    }
    const double m = Mood.i4Df;
    double pMax = 0.0;
    for (INT4 k = 0; k < H; ++k)
        if (k != controlLevel)
            pMax =
                std::max(pMax, mSmallestPairErrorRate(Mood.levelSizes[static_cast<std::size_t>(controlLevel)],
                                                      Mood.levelSizes[static_cast<std::size_t>(k)]));
    raiseToLeastRate(Mood.dControlRate, pMax, m);
    mLinePageControl(H + 3);
    const std::vector<INT4> order = mOrderByMedian();
    mLinePutText("CIs for level median - control median");
    mLineEnd();
    mLinePutText("Joint confidence = ");
    mLinePutFixed((1.0 - Mood.dControlRate) * 100.0, 0, 1);
    mLinePutText("%  Per comparison confidence = ");
    mLinePutFixed((1.0 - Mood.dControlRate / m) * 100.0, 0, 1);
    mLinePutText("%");
    mLineEnd();
    mLineEnd();
    const INT4 width = labelWidth();
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    for (INT4 k : order) {
        if (k == controlLevel)
            continue;
        double lower = kMissingValue, upper = kMissingValue, achieved = 0;
        if (!small(k))
            mMedianDifferenceInterval(k, controlLevel, 1.0 - Mood.dControlRate / m, lower, upper, achieved);
        mLinePutText("Median(" + fitField(mLevelLabel(k), width, false) + ") - median(" +
                     fitField(mLevelLabel(controlLevel), width, false) + "):");
        mLinePutFixed(lower, 8, Mood.i4Decimals);
        mLinePutChar(separator);
        mLinePutFixed(upper, 8, Mood.i4Decimals);
        mLineEnd();
    }
    mLineEnd();
}

void mMedianGroups() {
    const INT4 H = Mood.i4LevelCount;
    mLinePageControl(24);
    const std::vector<INT4> order = mOrderByMedian();
    INT4 K = 0;
    for (INT4 k = 0; k < H; ++k)
        K += small(k) ? 0 : 1;
    if (K != Mood.i4Df + 1)
        mPutInternalError("MOOD", "410000");
    const std::vector<INT4> tested(order.begin(), order.begin() + K);
    double pMax = 0.0;
    for (INT4 i = 0; i < H; ++i)
        for (INT4 j = i + 1; j < H; ++j)
            pMax = std::max(pMax, mSmallestPairErrorRate(Mood.levelSizes[static_cast<std::size_t>(i)],
                                                         Mood.levelSizes[static_cast<std::size_t>(j)]));
    raiseToLeastRate(Mood.dGroupRate, pMax, K * (K - 1.0) / 2.0);
    struct Group {
        INT4 first, last;
        double difference, limit;
    };
    std::vector<Group> groups;
    const double overall = 2.0 * Mood.dGroupRate / (K * (K - 1.0));
    for (INT4 s = K; s >= 2; --s) {
        const double alphaS = s < K - 1 ? s * Mood.dGroupRate / K : Mood.dGroupRate;
        const double rate = 2.0 * alphaS / (s * (s - 1.0));
        for (INT4 i = 1; i <= K - s + 1; ++i) {
            const INT4 last = i + s - 1;
            const bool inside = std::any_of(groups.begin(), groups.end(),
                                            [&](const Group& g) { return g.first <= i && last <= g.last; });
            if (inside)
                continue;
            const RangeTest t = testMedianRange(tested, i, s, rate);
            if (t.significant)
                continue;
            const RangeTest limit = testMedianRange(tested, i, s, overall);
            if (static_cast<INT4>(groups.size()) >= K) {
                mPutInternalError("MOOD", "423000");
                break;
            }
            groups.push_back(Group{i, last, t.largestDifference, limit.limit});
        }
    }
    mLineEnd();
    mLinePageControl(K + 3);
    mLinePutText("Multiple comparisons at error rate ");
    mLinePutFixed(Mood.dGroupRate, 0, 4);
    mLineEnd();
    const INT4 factorWidth = labelWidth();
    const std::string response = mVariableName(COLUMN_VARIABLE, Mood.i4ResponseColumn);
    const INT4 nameWidth = std::max(static_cast<INT4>(response.size()), std::min(8, factorWidth));
    const INT4 perBlock = std::max((mGetOutputWidthE() - nameWidth - 11) / 2, 20);
    const INT4 G = static_cast<INT4>(groups.size());
    for (INT4 from = 0; from == 0 || from < G; from += perBlock) {
        mLineEnd();
        if (from > 0)
            mLinePageControl(K + 2);
        mLinePutText(fitField(response, nameWidth, false));
        mLinePutText(" Median");
        mLineEnd();
        for (INT4 p = 1; p <= K; ++p) {
            const INT4 level = tested[static_cast<std::size_t>(p - 1)];
            mLinePutText(fitField(mLevelLabel(level), nameWidth, false));
            mLineSkip(1);
            mLinePutFixed(Mood.levelMedians[static_cast<std::size_t>(level)], 8, Mood.i4Decimals);
            std::string bars;
            for (INT4 g = from; g < std::min(from + perBlock, G); ++g) {
                const Group& group = groups[static_cast<std::size_t>(g)];
                bars += group.first <= p && p <= group.last ? " |" : "  ";
            }
            while (!bars.empty() && bars.back() == ' ')
                bars.pop_back();
            if (!bars.empty())
                mLinePutText(" " + bars);
            mLineEnd();
        }
        mLineEnd();
    }
    const INT4 w = std::min(8, factorWidth);
    const INT4 perLine = std::max((mGetOutputWidthE() - 9) / (w + 2), 4);
    mLinePageControl(4 * G);
    mLineEnd();
    for (const Group& g : groups) {
        mLinePutText("Levels  ");
        INT4 onLine = 0;
        for (INT4 p = g.first; p <= g.last; ++p) {
            if (onLine == perLine) {
                mLineEnd();
                mLineSkip(7);
                onLine = 0;
            }
            if (onLine > 0)
                mLineSkip(2);
            mLinePutText(centred(mLevelLabel(tested[static_cast<std::size_t>(p - 1)]), w));
            ++onLine;
        }
        mLineEnd();
        mLinePutText("Largest difference in sample medians =");
        mLinePutFixed(g.difference, 8, Mood.i4Decimals);
        mLineEnd();
        mLinePutText("Confidence limit for largest diff.   =");
        mLinePutFixed(g.limit, 8, Mood.i4Decimals);
        mLineEnd();
        mLineEnd();
    }
}

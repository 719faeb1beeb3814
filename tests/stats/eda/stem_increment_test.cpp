// The scale of the stem-and-leaf display: the line width and count from the row count or from a
// given INCREMENT, ranges of no width, trimming, and increments that are too small or not
// positive.
#include "stats/basic/basic_support.h"
#include "stats/eda/stem_increment.h"
#include "support/missing.h"

#include "support/dist_session.h"

#include <cmath>
#include <vector>

namespace ksxtest {
namespace {

struct Scale {
    double power = 0, multiplier = 0, low = 0, high = 0, increment = 0;
    INT4 lines = 0, rows = 0;
};

class StemIncrementTest : public DistSessionTest {
protected:
    Scale choose(const std::vector<double>& values, double increment = 0, bool given = false,
                 bool trim = false) {
        setColumn(1, values);
        Scale s;
        s.increment = increment;
        std::vector<double> work(values.size() + 1);
        std::vector<INT4> integers(values.size() + 1);
        const INT4 column = 1, flag = given ? 1 : 0, trimFlag = trim ? 1 : 0, none = 0;
        mChooseStemIncrement(column, s.increment, flag, trimFlag, s.power, s.multiplier, s.lines, s.low,
                             s.high, none, none, work.data(), s.rows, g_CellStore, integers.data());
        return s;
    }
    static std::vector<double> range(double from, double to, int count) {
        std::vector<double> v;
        for (int i = 0; i < count; ++i)
            v.push_back(from + (to - from) * i / (count - 1));
        return v;
    }
};

TEST_F(StemIncrementTest, AutomaticWidth) {
    struct Case {
        std::vector<double> values;
        double power, multiplier;
        INT4 lines;
    };
    const Case cases[] = {
        {std::vector<double>(6, 5.0), 1, 2, 2}, // no width: high end 6.0005, one line wanted
        {std::vector<double>(6, 0.0), 1, 1, 2}, // all zeros: high end 1
        {range(12, 94, 20), 1, 10, 9},          // 13 lines wanted
        {range(1, 10, 10), 0.1, 10, 10},        // width 1
        {range(-3, 7, 20), 0.1, 10, 12},        // a negative-zero and a zero stem
    };
    for (const Case& c : cases) {
        const Scale s = choose(c.values);
        EXPECT_NEAR(s.power, c.power, 1e-12);
        EXPECT_EQ(s.multiplier, c.multiplier);
        EXPECT_EQ(s.lines, c.lines);
    }
    EXPECT_NEAR(choose(std::vector<double>(6, 5.0)).high, 6.0005, 1e-12);
}

TEST_F(StemIncrementTest, GivenIncrementRoundsUpAndGrowsWhenTooSmall) {
    const Scale half = choose(range(0, 10, 20), 0.5, true);
    EXPECT_EQ(half.multiplier, 5);
    EXPECT_NEAR(half.power, 0.1, 1e-12);
    EXPECT_EQ(choose(range(0, 10, 20), 3, true).multiplier, 5);
    const Scale two = choose(range(0, 150, 20), 2, true);
    EXPECT_EQ(two.multiplier, 5);
    EXPECT_NEAR(two.power, 1, 1e-12);
    EXPECT_EQ(two.lines, 31);
    EXPECT_NEAR(two.increment, 2 * 0.99999 * 1.1 * 0.99999, 1e-9);
}

TEST_F(StemIncrementTest, TinyIncrementEndsWithFewerThanFiftyLines) {
    const Scale s = choose(range(0, 1e9, 20), 1e-6, true);
    EXPECT_GT(s.lines, 0);
    EXPECT_LT(s.lines, 50);
}

TEST_F(StemIncrementTest, IncrementOfZeroOrBelowIsRefused) {
    for (const double increment : {0.0, -2.0}) {
        mClearMessages();
        const Scale s = choose(range(0, 150, 20), increment, true);
        EXPECT_EQ(s.lines, 0);
        EXPECT_GT(mGetErrorCount(), 0);
    }
    mClearMessages();
}

TEST_F(StemIncrementTest, TrimUsesTheAdjacentValuesAndMissingValuesCountOnlyInRows) {
    std::vector<double> values = range(1, 10, 10);
    values.push_back(100);
    const Scale trimmed = choose(values, 0, false, true);
    EXPECT_EQ(trimmed.low, 1);
    EXPECT_EQ(trimmed.high, 10);
    EXPECT_EQ(choose(values).high, 100);
    // two values: TRIM takes the plain minimum and maximum
    const Scale two = choose({1, 50}, 0, false, true);
    EXPECT_EQ(two.high, 50);
    const Scale withMissing = choose({1, NA, 3, NA, 5});
    EXPECT_EQ(withMissing.rows, 5);
    EXPECT_EQ(withMissing.low, 1);
    EXPECT_EQ(withMissing.high, 5);
}

} // namespace
} // namespace ksxtest

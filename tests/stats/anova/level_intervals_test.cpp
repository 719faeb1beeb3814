// The scale of the character interval charts and the guarded cosine.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "stats/anova/guarded_cos.h"
#include "stats/anova/level_intervals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ScaleCase {
    double lo, hi;
    INT4 width;
    double step, first;
    INT4 offset;
};

TEST(ChartScaleTest, StepFirstTickAndOffset) {
    const ScaleCase cases[] = {
        // step 1 from lo 23: ticks at 30, 40, ...; the first column holds 22.5 to 23.5
        {23.0, 56.3, 37, 1.0, 30.0, 7},
        // (hi - lo)/W = 1.1 takes the step 1.2; 9.5 takes 10 (one decade up)
        {1.0, 1.0 + 1.1 * 37.001, 37, 1.2, 12.0, 10},
        {1.0, 1.0 + 9.5 * 25.001, 25, 10.0, 100.0, 10},
        // a low end at 0 or below starts one major step lower
        {0.0, 36.0, 37, 1.0, 0.0, 0},
        {-1.0, 1.14, 37, 0.06, -0.6, 7},
        // a constant value: the least step is 1E-5 of the value
        {5.0, 5.0, 37, 5.0E-5, 5.0005, 10},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " " << c.hi);
        double step = 0.0, first = 0.0;
        INT4 offset = 0;
        mChooseChartScale(c.lo, c.hi, c.width, step, first, offset);
        EXPECT_NEAR(step, c.step, 1E-12 * c.step);
        EXPECT_NEAR(first, c.first, 1E-9);
        EXPECT_EQ(offset, c.offset);
    }
}

TEST(ChartScaleTest, AxisPositionsAndIntervals) {
    const ChartScale scale = ChartScale::choose(23.0, 56.3, 37);
    // 7 dashes and three whole blocks fill the 37 columns: three labels
    EXPECT_EQ(scale.axis(), "-------+---------+---------+---------");
    EXPECT_EQ(scale.labelCount(), 3);
    // the tick of the first label is chart position o + 1
    EXPECT_EQ(scale.position(30.0), 8);
    EXPECT_EQ(scale.position(22.5), 1);
    EXPECT_EQ(scale.position(23.49), 1);
    std::string line;
    mDrawChartInterval(line, 2, 3, 5, 8);
    EXPECT_EQ(line, "    (-*--)");
    line.clear();
    mDrawChartInterval(line, 0, 4, 4, 4);
    EXPECT_EQ(line, "   *");
    // an axis that ends with a partial block: a "+" and a label more
    const ChartScale partial = ChartScale::choose(25.0, 56.3, 37);
    EXPECT_EQ(partial.axis(), "-----+---------+---------+---------+-");
    EXPECT_EQ(partial.labelCount(), 4);
}

TEST(GuardedCosineTest, BoundsAndNote) {
    mResetEngineState();
    EXPECT_EQ(mGuardedCos(823549.0), std::cos(823549.0));
    EXPECT_EQ(mGuardedCos(-1.0), std::cos(-1.0));
    EXPECT_EQ(g_MessageCollector.queue.size(), 0u);
    for (double x : {823549.5, -823550.0, kMissingValue}) {
        EXPECT_EQ(mGuardedCos(x), kMissingValue);
    }
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u);
    EXPECT_EQ(g_MessageCollector.queue[0].id, 26u);
    EXPECT_EQ(g_MessageCollector.queue[0].severity, 2);
    EXPECT_EQ(g_MessageCollector.queue[0].repeat, 3);
    mResetEngineState();
}

} // namespace

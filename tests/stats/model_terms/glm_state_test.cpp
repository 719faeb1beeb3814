// The defaults of the GLM work state.
#include "app/startup/engine_reset.h"
#include "services/output_state.h"
#include "stats/model_terms/glm_state.h"

#include <gtest/gtest.h>

namespace {

TEST(GlmStateTest, ResetGivesTheDefaults) {
    mResetEngineState();
    g_GlmState.i4SsType = 1;
    g_GlmState.i4WeightColumn = 4;
    g_GlmState.comparisons.dPairAlpha = 0.1;
    g_GlmState.tests[2].i4TermCt = 3;
    mResetGlmState();
    const GlmState& s = g_GlmState;
    EXPECT_EQ(s.i4SsType, 3);
    EXPECT_EQ(s.i4WeightColumn, 0);
    EXPECT_EQ(s.i4ResidType, 1);
    EXPECT_EQ(s.dTolerance1, 1E-18);
    EXPECT_EQ(s.dTolerance2, 2E-21);
    EXPECT_EQ(s.dTolerance3, 1E-16);
    EXPECT_EQ(s.dTolerance4, 2E-20);
    EXPECT_EQ(s.tests[2].i4TermCt, 0);
    EXPECT_EQ(s.comparisons.dPairAlpha, 0.05);
    EXPECT_EQ(s.comparisons.dCtrlAlpha, 0.05);
    EXPECT_EQ(s.comparisons.bPairTests, 1);
    EXPECT_EQ(s.comparisons.bCtrlIntervals, 1);
    EXPECT_EQ(s.i4FitsColCt + s.i4ResidColCt + s.bGraphHist + s.i4MeansTermCt + s.i4TestCt, 0);
}

TEST(GlmStateTest, OutputLevelFromTheSession) {
    const struct { INT4 session, glm; } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 2}, {6, 2}, {7, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(mGlmDefaultBrief(c.session), c.glm) << c.session;
    mResetEngineState();
    g_OutputState.iDetailLevel = 1;
    mResetGlmState();
    EXPECT_EQ(g_GlmState.i4Brief, 1);
    mResetEngineState();
}

} // namespace

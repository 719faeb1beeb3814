// The heading blocks of life-data output line by line.
#include "services/session_link.h"
#include "stats/reliability/life_headings.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> printed() {
    std::vector<std::string> lines;
    for (const OutputLine& line : mGetPendingOutput())
        lines.push_back(line.text);
    mClearPendingOutput();
    return lines;
}

TEST(LifeHeadings, DistributionAndMethod) {
    mClearPendingOutput();
    mPrintDistributionLine(LIFE_EXTREME_VALUE1, {}, 0);
    mPrintDistributionLine(LIFE_WEIBULL, {ACCEL_ARRHENIUS, ACCEL_LOG10, ACCEL_LN}, 3);
    mPrintEstimationMethod(false, LIFE_LEAST_SQUARES, true, LIFE_WEIBULL);
    mPrintEstimationMethod(true, LIFE_MAXIMUM_LIKELIHOOD, true, LIFE_NORMAL);
    const std::vector<std::string> lines = printed();
    const std::vector<std::string> want = {"Distribution:  Extreme value (Scale = 1)",
                                           "",
                                           "Distribution:  Weibull",
                                           "Relationship with accelerating variable(s):  ",
                                           "",
                                           "Estimation Method:  Least Squares (failure time(X) on rank(Y))",
                                           "Assume Common Shape Parameter",
                                           "Estimation Method:  Historical Estimates",
                                           "Assume Common Scale Parameter"};
    EXPECT_EQ(lines, want);
}

TEST(LifeHeadings, ResponseAndCensoringBlock) {
    mClearPendingOutput();
    LifeResponseInfo info;
    info.variable = "time";
    info.used = 228;
    info.rows = 228;
    info.counts.uncensored = 165;
    info.counts.right = 63;
    info.censorColumn = "status";
    info.censorValue = "1";
    mPrintResponseInfo(info);
    mPrintLogLikelihood(-1153.85118809);
    const std::vector<std::string> lines = printed();
    // the block starts by ending the pending line; names are followed by 4 blanks
    const std::vector<std::string> want = {"",
                                           "Variable:  time    ",
                                           "",
                                           "Censoring Information                Count",
                                           "Uncensored value                       165",
                                           "Right censored value                    63",
                                           "Censoring value:  status = 1",
                                           "",
                                           "Log-Likelihood = -1153.851",
                                           ""};
    EXPECT_EQ(lines, want);
    // start/end data put the label on a line of its own; unused rows give the cases line
    info.startEnd = true;
    info.endVariable = "end";
    info.used = 200;
    info.censorColumn.clear();
    info.failureCensored = true;
    info.failures = 10;
    mPrintResponseInfo(info);
    const std::vector<std::string> second = printed();
    ASSERT_GE(second.size(), 7u);
    EXPECT_EQ(second[1], "  200 cases were used");
    EXPECT_EQ(second[2], "   28 cases contained missing values");
    EXPECT_EQ(second[4], "Variable");
    EXPECT_EQ(second[5], "Start:  time    End:  end    ");
    EXPECT_EQ(second[second.size() - 2], "Type 2 (Failure) Censored at 10");
}

TEST(LifeHeadings, RegressionTableHeading) {
    mClearPendingOutput();
    mPrintRegressionTableHeading(LIFE_TWO_SIDED, 0, 95.0, 0);
    mPrintRegressionTableHeading(LIFE_LOWER_BOUND, 2, 90.0, 4);
    const std::vector<std::string> lines = printed();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Parameter Estimates");
    EXPECT_EQ(lines[1], "                        Standard        95.0% Normal CI");
    EXPECT_EQ(lines[2], "Parameter   Estimate       Error       Lower       Upper");
    EXPECT_EQ(lines[3], "Regression Table");
    EXPECT_EQ(lines[4], "                           Standard                       90.0% Normal Bound");
    EXPECT_EQ(lines[5], "Predictor           Coef      Error        Z     P             Lower");
}

} // namespace

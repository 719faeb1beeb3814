// The tables of percentiles and survival probabilities: heading layout, percent decimals, row
// columns, one-sided bounds, predictors and the storage of row values.
#include "services/session_link.h"
#include "stats/reliability/life_storage.h"
#include "stats/reliability/life_tables.h"
#include "tests/support/storage_fixture.h"
#include "worksheet/access.h"

#include <cmath>

namespace {

std::vector<std::string> printedTableLines() {
    std::vector<std::string> lines;
    for (const OutputLine& line : mGetPendingOutput())
        lines.push_back(line.text);
    mClearPendingOutput();
    return lines;
}

const LifeFittedModel kWeibull{LIFE_WEIBULL, {std::log(1000.0), 0.5}, {0.01, 0.001, 0.002}, false};

TEST(LifeTables, PercentileHeadingAndRowColumns) {
    mClearPendingOutput();
    mPrintLifeTableHeading(LifeTableHeading{});
    LifeTableRow row;
    mPutPercentileRow(kWeibull, row, 0.1, 0, {});
    const std::vector<std::string> lines = printedTableLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Table of Percentiles");
    EXPECT_EQ(lines[1], "                        Standard        95.0% Normal CI");
    EXPECT_EQ(lines[2], " Percent  Percentile       Error       Lower       Upper");
    const LifeEstimate e = mEvaluatePercentile(kWeibull, {1.0}, 0.1, row.z);
    EXPECT_EQ(lines[3].substr(0, 8), "      10");
    EXPECT_NEAR(std::stod(lines[3].substr(10, 10)), e.estimate, 1e-4);
    EXPECT_NEAR(std::stod(lines[3].substr(22, 10)), e.se, 1e-4);
    EXPECT_NEAR(std::stod(lines[3].substr(34, 10)), e.lower, 1e-4);
    EXPECT_NEAR(std::stod(lines[3].substr(46, 10)), e.upper, 1e-4);
}

TEST(LifeTables, SurvivalHeadingBoundsAndPredictors) {
    mClearPendingOutput();
    LifeTableHeading h;
    h.percentiles = false;
    h.side = LIFE_LOWER_BOUND;
    mPrintLifeTableHeading(h);
    LifeTableRow row;
    row.side = LIFE_LOWER_BOUND;
    mPutSurvivalRow(kWeibull, row, 500.0, {});
    std::vector<std::string> lines = printedTableLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Table of Survival Probabilities");
    EXPECT_EQ(lines[1], "                             95.0% Normal Bound");
    EXPECT_EQ(lines[2], "      Time  Probability             Lower");
    EXPECT_EQ(lines[3].size(), 41u);
    EXPECT_EQ(lines[3].substr(13, 10), "    0.7788"); // exp(-(0.5)^2)

    // a text predictor wider than 8 widens its column; more than 2 predictors give a row number
    h.percentiles = true;
    h.side = LIFE_TWO_SIDED;
    h.predictors = {{"Temp", false, 10}, {"Material", true, 12}};
    mPrintLifeTableHeading(h);
    lines = printedTableLines();
    EXPECT_EQ(lines[2], " Percent        Temp  Material      Percentile       Error       Lower       Upper");
    h.predictors.assign(3, LifeTablePredictor{"x", false, 10});
    mPrintLifeTableHeading(h);
    lines = printedTableLines();
    EXPECT_EQ(lines[3], " Percent  Row Number  Percentile       Error       Lower       Upper");
}

TEST(LifeTables, PercentDecimals) {
    EXPECT_EQ(mPercentDecimals({0.01, 0.05, 0.5, 0.9}, 0.0), 0);
    EXPECT_EQ(mPercentDecimals({0.01, 0.005}, 0.0), 1);
    EXPECT_EQ(mPercentDecimals({0.5, 1.0 / 3.0}, 0.0), 5);
}

class LifeTableStorageTest : public ksxtest::StorageTest {};

TEST_F(LifeTableStorageTest, RowValuesGoToTheirColumns) {
    for (INT4 c = 1; c <= 4; ++c)
        ASSERT_TRUE(mAllocMissingColumn(2, c));
    LifeTableRow row;
    row.detail = 1; // stored, not printed
    row.side = LIFE_UPPER_BOUND;
    row.storage = {1, 2, 3, 4, 2};
    mClearPendingOutput();
    const double estimate = mPutPercentileRow(kWeibull, row, 0.5, 0, {});
    EXPECT_TRUE(mGetPendingOutput().empty());
    const LifeEstimate e = mEvaluatePercentile(kWeibull, {1.0}, 0.5, row.z);
    EXPECT_EQ(estimate, e.estimate);
    EXPECT_EQ(mGetNumericCell(1, 2), e.estimate);
    EXPECT_EQ(mGetNumericCell(2, 2), e.se);
    EXPECT_EQ(mGetNumericCell(3, 2), kMissingValue);
    EXPECT_EQ(mGetNumericCell(4, 2), e.upper);
    EXPECT_EQ(mGetNumericCell(1, 1), kMissingValue);
}

} // namespace

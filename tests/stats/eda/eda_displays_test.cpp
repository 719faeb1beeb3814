// The character displays' own rules: the box line of a batch with a far outlier, the plot
// symbols, the histogram's interval width, the contour grid's axis, the coded table's codes and
// the condensed plot's digits.
#include "stats/eda/char_axis_scale.h"
#include "stats/eda/char_boxplot.h"
#include "stats/eda/char_contour.h"
#include "stats/eda/char_histogram.h"
#include "stats/eda/char_scatter.h"
#include "stats/eda/coded_table.h"
#include "stats/eda/condensed_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CharBoxplot, FarOutlierIsDrawnAsO) {
    // x = 1, 2, 3, 4, 100: median 3, hinges 2 and 4, step 3, adjacent values 1 and 4; 100 lies
    // beyond the upper outer fence 10
    CharBoxAxis axis;
    double low = 1, high = 100;
    INT4 positions = 57;
    axis.increment = 0;
    mChooseCharAxisScale(0, low, high, positions, axis.increment, axis.reference, axis.first, axis.last);
    const std::vector<std::string> lines = mCharBoxLines({1, 2, 3, 4, 100}, axis, 3, false, 0.1, "");
    ASSERT_EQ(lines.size(), 3u);
    const std::string& box = lines[1];
    EXPECT_EQ(box.find('*'), std::string::npos);
    EXPECT_EQ(box.back(), 'O');
    EXPECT_LT(box.find('+'), box.find('O'));
    EXPECT_EQ(lines[0], lines[2]);
    // a batch of two: both hinges are the values, no outliers
    const std::vector<std::string> two = mCharBoxLines({10, 20}, axis, 1, false, 0.1, "       1");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].substr(0, 8), "       1");
    EXPECT_EQ(two[0].find('O'), std::string::npos);
}

TEST(CharPlotSymbol, CountsLettersAndClasses) {
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_PLOT, 'o', 1, 1), 'o');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_PLOT, 'o', 1, 3), '3');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_PLOT, 'o', 1, 12), '+');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_LETTER_PLOT, '*', 1, 1), 'A');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_LETTER_PLOT, '*', 26, 1), 'Z');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_LETTER_PLOT, '*', 28, 1), 'B');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_LETTER_PLOT, '*', 0, 1), 'Z');
    EXPECT_EQ(mChooseCharPlotSymbol(CHAR_THREE_VARIABLE_PLOT, '*', 3, 1), '/');
}

TEST(CharHistogram, IntervalWidths) {
    // 100 values between 0 and 1: m = 7, w = 1/7, width 0.1
    EXPECT_DOUBLE_EQ(mChooseHistogramWidth(0.005, 0.995, 100, false), 0.1);
    // whole numbers with range 10: width 1
    EXPECT_EQ(mChooseHistogramWidth(1, 11, 30, true), 1);
    EXPECT_EQ(mChooseFirstMidpoint(3, 4), 4);
}

TEST(ContourGrid, AxisLiesInsideTheRange) {
    double increment = 0, reference = 0;
    INT4 low = 0, high = 0;
    mChooseContourGridAxis(-1, 1, 34, increment, reference, low, high);
    EXPECT_GE(low * increment + reference, -1 - 1e-12);
    EXPECT_LE(high * increment + reference, 1 + 1e-12);
    EXPECT_LE(high - low + 1, 34);
    EXPECT_GT(high, low);
}

TEST(CodedTable, CodesAgainstHingesAndFences) {
    // values 1..8 and 40: hinges 3 and 7, step 6; 40 lies above UH + 2 steps
    const std::vector<double> y = {1, 2, 3, 4, 5, 6, 7, 8, 40};
    const std::vector<INT4> rows = {1, 1, 1, 2, 2, 2, 3, 3, 3}, cols = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    const std::vector<std::string> table = mCodedTableRows(y, rows, cols, 3, 3, 1);
    EXPECT_EQ(table, (std::vector<std::string>{"- - . ", ". . . ", ". + P "}));
    // two values in one cell under MIN: the smaller is coded
    const std::vector<std::string> min =
        mCodedTableRows({1, 40, 3, 4, 5}, {1, 1, 1, 2, 2}, {1, 1, 2, 1, 2}, 2, 2, 3);
    EXPECT_EQ(min[0][0], '-');
}

TEST(CondensedPlot, DigitTellsWhereWithinTheStep) {
    CondensedPlotSpec spec;
    spec.yLow = 0;
    spec.yHigh = 9;
    INT4 error = 0;
    const std::vector<std::string> lines =
        mCondensedPlotLines({0, 1, 2.35, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, spec, error);
    ASSERT_EQ(error, 0);
    bool found = false;
    for (const std::string& l : lines)
        if (l.rfind("+  20", 0) == 0) {
            found = true;
            EXPECT_NE(l.find('3', 5), std::string::npos) << l;
        }
    EXPECT_TRUE(found);
    mCondensedPlotLines({1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}, CondensedPlotSpec{}, error);
    EXPECT_EQ(error, 19);
}

} // namespace

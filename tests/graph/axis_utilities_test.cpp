// Axis arguments resolved to axes, texts aligned in their fields, log coordinates, and the
// category lists of charts with their category numbers.
#include "base/missing_value.h"
#include "graph/regions/chart_categories.h"
#include "graph/requests/axis_utilities.h"
#include "services/ksx_message.h"
#include "support/category_columns.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AxisNumber, ArgumentsAndVariables) {
    // graph 1 plots C2 against C1, graph 2 plots C1 against C3
    const std::vector<GraphAxisVariables> graphs = {{1, 2}, {3, 1}};
    struct Case {
        INT4 argument;
        bool overlay;
        std::size_t current;
        INT4 both, axis;
    };
    const Case cases[] = {
        {0, false, 0, 1, 1},  {2, false, 0, 0, 2}, {-2, false, 0, 0, 2}, {-1, false, 0, 0, 1},
        {-1, false, 1, 0, 2}, {-1, true, 0, 1, 1}, // on X in one overlaid graph and on Y in the other
        {-5, true, 0, 0, 0},  {-3, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        INT4 both = -1, axis = -1;
        mResolveAxisNumber(c.argument, both, axis, graphs, c.overlay, c.current);
        EXPECT_EQ(both, c.both) << c.argument << " overlay " << c.overlay;
        EXPECT_EQ(axis, c.axis) << c.argument << " overlay " << c.overlay;
    }
    // a variable on both axes of the current graph
    INT4 both = 0, axis = 0;
    mResolveAxisNumber(-4, both, axis, {{4, 4}}, false, 0);
    EXPECT_EQ(both, 1);
    EXPECT_EQ(axis, 1);
}

TEST(AlignText, Modes) {
    struct Case {
        INT4 mode;
        const char* text;
        INT4 field;
        const char* out;
        INT4 length;
    };
    const Case cases[] = {
        {2, "AB", 7, "  AB   ", 2}, // two blanks before and three after
        {3, " AB ", 7, "     AB", 2},    {1, "  AB", 7, "AB     ", 2},
        {2, "       ", 7, "       ", 0}, {1, "ABCDEFGHI", 4, "ABCD", 4}, // only the field's characters count
    };
    for (const Case& c : cases) {
        INT4 length = -1;
        std::string out;
        mAlignText(c.mode, c.text, c.field, length, out);
        EXPECT_EQ(out, c.out) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST(LogCoordPair, OnlyLogAxesAndPositiveValues) {
    const INT4 both[2] = {1, 1}, yOnly[2] = {0, 1};
    double x = 100, y = -5;
    mLogCoordPair(x, y, both);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, -5);
    x = 100, y = 1000;
    mLogCoordPair(x, y, yOnly);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 3);
}

class ChartCategories : public SessionFixture {};

TEST_F(ChartCategories, MergedInOrderOfFirstAppearance) {
    const CategoryList list =
        mCollectCommonCategories({texts({"A", "B", "C", "B"}), texts({"B", "C", "D"})}, false);
    EXPECT_EQ(list.texts, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(list.graphCounts, (std::vector<INT4>{1, 2, 2, 1}));
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mMapDataToCategories(texts({"D ", "A", "C"}), list), (std::vector<INT4>{4, 1, 3}));
}

TEST_F(ChartCategories, OrderedChartsNeedTheSameCategories) {
    mCollectCommonCategories({texts({"A", "B", "C"}), texts({"B", "C", "D"})}, true);
    EXPECT_GT(mGetErrorCount(), 0);
}

TEST_F(ChartCategories, TextAndNumbersDoNotMix) {
    const CategoryList list = mCollectCommonCategories({texts({"A"}), numbers({1})}, false);
    EXPECT_GT(mGetErrorCount(), 0);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ChartCategories, NumbersWithinTheTolerance) {
    const CategoryList list = mCollectCategories(numbers({1, 1 + 1e-15, 1.001, kMissingValue, -2}));
    EXPECT_EQ(list.numbers, (std::vector<double>{1, 1.001, kMissingValue, -2}));
    EXPECT_EQ(list.minimum, -2);
    EXPECT_EQ(list.maximum, 1.001);
    EXPECT_EQ(mMapDataToCategories(numbers({-2, 1 + 1e-15, kMissingValue, 1.001}), list),
              (std::vector<INT4>{4, 1, 3, 2}));
}

} // namespace

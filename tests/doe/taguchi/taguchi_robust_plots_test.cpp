// The values the %ROBUST plots draw agree with R's tapply (taguchi_robust_plots_r.R beside this
// test made them): the main effects of the S/N ratios on the published L9 example with the overall
// mean as the reference line, the interaction plots' cell means for chosen pairs of factors (both
// orders of a pair, and factors of different level counts on the L18 layout). The plotted values
// go into the free columns after the last one in use, one page per characteristic and layout, and
// nothing is stored when the worksheet lacks the free columns.
#include "support/storage_fixture.h"

#include "doe/taguchi/taguchi_analysis.h"
#include "doe/taguchi/taguchi_robust_plots.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace ksxtest;

namespace {

const std::map<std::string, std::vector<double>> kRobustR = {
    {"L9 sn main 1", {23.53737219, 23.62470408, 22.78207518}},
    {"L9 sn main 2", {22.4607809, 19.9992026, 27.48416795}},
    {"L9 sn main 3", {25.43289938, 23.23974154, 21.27151054}},
    {"L9 sn main 4", {22.84812514, 23.21166792, 23.8843584}},
    {"L9 sn overall", {23.31471715}},
    {"L9 sn cells 1 2",
     {24.33502616, 23.26543347, 19.78188309, 20.0438328, 17.79939091, 22.1543841, 26.23325762, 29.80928787,
      26.40995835}},
    {"L9 sn cells 2 1",
     {24.33502616, 20.0438328, 26.23325762, 23.26543347, 17.79939091, 29.80928787, 19.78188309, 22.1543841,
      26.40995835}},
    {"L9 sn cells 3 4",
     {24.33502616, 26.40995835, 17.79939091, 29.80928787, 20.0438328, 19.78188309, 22.1543841, 23.26543347,
      26.23325762}},
    {"L18 mean cells 1 2", {2.2, 2.148888889, 2.152222222, 2.154444444, 2.066666667, 2.08}},
    {"L18 mean cells 2 8",
     {2.373333333, 2.263333333, 2.111666667, 1.943333333, 2.46, 1.913333333, 2.206666667, 1.736666667,
      2.195}},
};

const std::vector<std::vector<double>> kRobustL9 = {{1, 1, 1, 2, 2, 2, 3, 3, 3},
                                                    {1, 2, 3, 1, 2, 3, 1, 2, 3},
                                                    {1, 2, 3, 2, 3, 1, 3, 1, 2},
                                                    {1, 2, 3, 3, 1, 2, 2, 3, 1}};
const std::vector<std::vector<double>> kRobustY9 = {
    {18.5, 21.2, 20.5, 19.3}, {16.8, 17.3, 20.9, 18.5}, {21.1, 21.8, 20.6, 19.4},
    {20.2, 17.7, 19.8, 20.8}, {16.2, 21.5, 21.2, 21.4}, {18.3, 18.5, 17.8, 17.2},
    {20.6, 21.4, 16.8, 19.5}, {17.5, 20.0, 21.0, 20.4}, {20.4, 18.8, 19.6, 18.3}};

// The L18 layout's factors A (column 1), B (column 2) and H (column 8), with the runs' means.
const std::vector<double> kL18A = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const std::vector<double> kL18B = {1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3};
const std::vector<double> kL18H = {1, 2, 3, 3, 1, 2, 3, 1, 2, 1, 2, 3, 2, 3, 1, 2, 3, 1};
const std::vector<std::vector<double>> kRobustY18 = {
    {2.13, 2.37, 2.21}, {1.82, 1.95, 1.77}, {2.44, 2.61, 2.50}, {1.65, 1.92, 1.71}, {2.05, 2.11, 1.98},
    {2.71, 2.58, 2.66}, {1.93, 2.20, 2.04}, {2.36, 2.29, 2.47}, {1.74, 1.69, 1.88}, {2.52, 2.40, 2.61},
    {2.01, 2.16, 1.95}, {1.88, 1.79, 2.02}, {2.27, 2.35, 2.19}, {1.61, 1.83, 1.70}, {2.49, 2.57, 2.38},
    {2.12, 1.97, 2.08}, {2.30, 2.44, 2.26}, {1.79, 1.91, 1.85}};

void expectNearR(const std::vector<double>& got, const std::string& key, double tolerance = 1e-7) {
    const std::vector<double>& want = kRobustR.at(key);
    ASSERT_EQ(got.size(), want.size()) << key;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << key << " [" << i << "]";
}

std::vector<double> columnValues(INT4 c) {
    std::vector<double> out;
    if (CmVariable* v = mGetCurrentWorksheet()->mFindVariable(c, COLUMN_VARIABLE)) {
        INT4 count = 0;
        v->cmVarData.mCopyNumericValues(1, count, out);
        out.resize(static_cast<std::size_t>(std::max<INT4>(count, 0)));
    }
    return out;
}

std::size_t linesStarting(const std::vector<std::string>& text, const std::string& head) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [&head](const std::string& l) { return l.rfind(head, 0) == 0; }));
}

taguchi::RobustPlots l9SignalToNoise() {
    std::vector<double> sn;
    for (const auto& y : kRobustY9)
        sn.push_back(taguchi::mStaticRun(y, taguchi::SN_NOMINAL_2).sn);
    taguchi::RobustPlots plots;
    plots.factorNames = {"A", "B", "C", "D"};
    plots.runFactors = kRobustL9;
    plots.mainEffects.push_back({"S/N ratios", "SN", sn, std::vector<bool>(sn.size(), true), {}});
    plots.pairs = {{0, 1}, {1, 0}, {2, 3}};
    return plots;
}

class RobustPlotsTest : public StorageTest {};

} // namespace

TEST(RobustInteractionMeans, CellMeansAgreeWithR) {
    std::vector<double> means;
    for (const auto& y : kRobustY18)
        means.push_back(taguchi::mStaticRun(y, taguchi::SN_NOMINAL_2).mean);
    const std::vector<bool> all(means.size(), true);
    const taguchi::CellMeans ab = taguchi::mInteractionMeans(kL18A, kL18B, means, all);
    expectNearR(ab.mean, "L18 mean cells 1 2");
    EXPECT_EQ(ab.x, (std::vector<double>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(ab.line, (std::vector<double>{1, 1, 2, 2, 3, 3}));
    expectNearR(taguchi::mInteractionMeans(kL18B, kL18H, means, all).mean, "L18 mean cells 2 8");
    // A run without its statistic leaves its cell out (A at 1, B at 1 holds runs 1 to 3).
    std::vector<bool> some = all;
    some[0] = some[1] = some[2] = false;
    const taguchi::CellMeans gap = taguchi::mInteractionMeans(kL18A, kL18B, means, some);
    EXPECT_EQ(gap.mean.size(), 5u);
    EXPECT_EQ(gap.x.front(), 2);
}

TEST_F(RobustPlotsTest, PlottedMainEffectsAndCellMeansAgreeWithR) {
    numericColumn(1, {1, 2, 3});
    numericColumn(7, {1, 2, 3});
    taguchi::RobustPlots plots = l9SignalToNoise();
    std::vector<std::string> text;
    INT4 first = 0, last = 0;
    ASSERT_TRUE(taguchi::mBuildRobustPlots(*mGetCurrentWorksheet(), plots, text, first, last));
    // after the last column in use: a means and a levels column per factor, then mean, x level and
    // line level per pair
    EXPECT_EQ(first, 8);
    EXPECT_EQ(last, 8 + 4 * 2 + 3 * 3 - 1);
    for (INT4 j = 0; j < 4; ++j) {
        expectNearR(columnValues(first + 2 * j), "L9 sn main " + std::to_string(j + 1));
        EXPECT_EQ(columnValues(first + 2 * j + 1), (std::vector<double>{1, 2, 3}));
    }
    const char* keys[] = {"L9 sn cells 1 2", "L9 sn cells 2 1", "L9 sn cells 3 4"};
    for (INT4 k = 0; k < 3; ++k)
        expectNearR(columnValues(first + 8 + 3 * k), keys[k]);
    // the reference line at the overall mean of the S/N ratios
    const std::string reference =
        "  REFERENCE 2 " + std::to_string(kRobustR.at("L9 sn overall")[0]).substr(0, 7);
    EXPECT_EQ(linesStarting(text, reference), 4u);
    // the main effects on one page, the interactions in a matrix on a second
    EXPECT_EQ(linesStarting(text, "LAYOUT;"), 2u);
    EXPECT_EQ(linesStarting(text, "PLOT "), 7u);
}

TEST_F(RobustPlotsTest, SeparatePagesAndSavedFiles) {
    taguchi::RobustPlots plots = l9SignalToNoise();
    plots.separatePages = true;
    plots.gsave = "page";
    std::vector<std::string> text;
    INT4 first = 0, last = 0;
    ASSERT_TRUE(taguchi::mBuildRobustPlots(*mGetCurrentWorksheet(), plots, text, first, last));
    EXPECT_EQ(linesStarting(text, "LAYOUT;"), 4u);
    for (const char* file : {"\"pageMainSN\"", "\"pageIntSN1\"", "\"pageIntSN2\"", "\"pageIntSN3\""})
        EXPECT_EQ(linesStarting(text, std::string("  GSAVE ") + file + ";"), 1u) << file;
}

TEST_F(RobustPlotsTest, TooFewFreeColumnsStoreNothing) {
    numericColumn(3990, {1});
    taguchi::RobustPlots plots = l9SignalToNoise();
    std::vector<std::string> text;
    INT4 first = 0, last = 0;
    EXPECT_FALSE(taguchi::mBuildRobustPlots(*mGetCurrentWorksheet(), plots, text, first, last));
    EXPECT_TRUE(text.empty());
    for (INT4 c = 3991; c <= 4000; ++c)
        EXPECT_EQ(mGetCurrentWorksheet()->mFindVariable(c, COLUMN_VARIABLE), nullptr) << c;
}

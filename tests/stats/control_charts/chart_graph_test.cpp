// Control charts drawn as graphs: the request the chart builds (symbols of passing and failing
// points, the connect line, the centre line and limits with their labels, the test marks, stage
// boundaries) and its picture.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "graph/elements/symbols.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/requests/graph_request.h"
#include "host/sys/safe_file.h"
#include "support/command_session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace ksxtest {
namespace {

class ControlChartGraphTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                      36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                      42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28});
        std::vector<double> stage(54, 1);
        for (std::size_t i = 27; i < 54; ++i)
            stage[i] = 2;
        setColumn(2, stage);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const GraphRecord& r : mDrawnGraphs().back().records)
            if (r.code == GREC_LABEL)
                out.push_back(r.text);
        return out;
    }
    // Saves the newest graph as a PNG (kept in KSX_KEEP_PICTURES when that is set).
    void savePng(const std::string& name) {
        const auto folder = std::filesystem::path(::testing::TempDir());
        const std::string file = (folder / name).string();
        ASSERT_TRUE(mSaveGraphWindow(mGraphWindows().size() - 1, FORMAT_PNG_HIGH, file));
        std::string png;
        ASSERT_EQ(host::readWholeFile(file, png), 0);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        if (const char* keep = std::getenv("KSX_KEEP_PICTURES"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(file);
    }
};

TEST_F(ControlChartGraphTest, IndividualsChartWithFailedTests) {
    const auto out = run({"ICHA C1;", "TEST 1:8."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    const auto l = labels();
    // test marks: points 5 and 9 (test 1), 6 and 7 (test 5), 52 and 53 (test 6), 54 (test 2);
    // then the three line labels
    EXPECT_EQ(l.size(), 10u);
    EXPECT_EQ(std::count(l.begin(), l.end(), "1"), 2);
    EXPECT_EQ(std::count(l.begin(), l.end(), "6"), 2);
    EXPECT_NE(std::find(l.begin(), l.end(), "UCL=60.464"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "Mean=28.148"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "LCL=-4.1682"), l.end());
    savePng("control_chart_individuals.png");
}

// The centre line's label carries a bar over the symbol of a range, deviation or count (R-bar,
// NP-bar), none over "Mean".
TEST_F(ControlChartGraphTest, CentreSymbolsOfRangesAndCountsAreBarred) {
    setColumn(3, {3, 5, 2, 6, 4, 3, 5, 4, 2, 6});
    const struct {
        const char* command;
        const char* symbol;
        double barred; // 0: no bar
    } cases[] = {{"ICHA C1.", "Mean=", 0}, {"MRCH C1.", "R=", 1},     {"RCHA C1 6.", "R=", 1},
                 {"SCHA C1 6.", "S=", 1},  {"NPCH C3 10.", "NP=", 2}, {"PCHA C3 10.", "P=", 1},
                 {"CCHA C3.", "C=", 1},    {"UCHA C3 1.", "U=", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        mResetGraphRequests();
        run({c.command});
        ASSERT_FALSE(mDrawnGraphs().empty());
        const GraphRecord* centre = nullptr;
        for (const GraphRecord& r : mDrawnGraphs().back().records)
            if (r.code == GREC_LABEL && r.text.rfind(c.symbol, 0) == 0)
                centre = &r;
        ASSERT_NE(centre, nullptr);
        const auto bar = std::find_if(centre->items.begin(), centre->items.end(),
                                      [](const GraphItem& item) { return item.code == GITEM_BARRED; });
        if (c.barred == 0) {
            EXPECT_EQ(bar, centre->items.end());
        } else {
            ASSERT_NE(bar, centre->items.end());
            EXPECT_EQ(bar->values, std::vector<double>{c.barred});
        }
    }
    savePng("control_chart_u_bar.png");
}

// The line labels keep their digits at any scale: values near 1E-5 and near 1E7 (the breaks
// times 1E-6 and plus 1E7; R: mean 28.14815, sigma from the mean moving range 10.77211, limits
// 60.46449 and -4.168191).
TEST_F(ControlChartGraphTest, LineLabelsKeepTheirDigitsAtAnyScale) {
    struct Case {
        const char* scaling;
        std::vector<std::string> wanted;
    };
    const std::vector<Case> cases = {
        {"LET C3 = C1 / 1000000", {"UCL=6.0464E-05", "Mean=2.8148E-05", "LCL=-4.1682E-06"}},
        {"LET C3 = C1 + 10000000", {"UCL=10000060", "Mean=10000028", "LCL=9999996"}},
    };
    for (const Case& c : cases) {
        mResetGraphRequests();
        run({c.scaling, "ICHA C3"});
        ASSERT_FALSE(mDrawnGraphs().empty()) << c.scaling;
        const auto l = labels();
        for (const std::string& w : c.wanted)
            EXPECT_NE(std::find(l.begin(), l.end(), w), l.end()) << c.scaling << ": " << w;
    }
}

// The chart's points go into its records in order: the connect line broken at an absent value,
// the points that passed every test as one symbols record and those that failed as another.
TEST_F(ControlChartGraphTest, PointsGoIntoTheirRecordsInOrder) {
    struct Case {
        std::vector<std::string> command;
        std::size_t absentRow; // 0: none
        std::vector<int> failed;
    };
    const std::vector<double> data = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                                      36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                                      42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
    for (const Case& c :
         {Case{{"ICHA C1;", "TEST 1:8."}, 0, {5, 6, 7, 9, 52, 53, 54}}, Case{{"ICHA C1."}, 20, {}}}) {
        SCOPED_TRACE(c.command[0] + std::to_string(c.absentRow));
        std::vector<double> column = data;
        if (c.absentRow > 0)
            column[c.absentRow - 1] = kMissingValue;
        setColumn(1, column);
        mResetGraphRequests();
        run(c.command);
        ASSERT_EQ(mDrawnGraphs().size(), 1u);
        std::vector<std::vector<double>> symbols, lines;
        for (const GraphRecord& r : mDrawnGraphs().back().records)
            if (r.code == GREC_SYMBOLS)
                symbols.push_back(r.values);
            else if (r.code == GREC_LINES)
                lines.push_back(r.values);
        // the points as a record holds them: the positions, then the values
        auto pointsOf = [&](auto keep) {
            std::vector<double> xs, ys;
            for (std::size_t i = 0; i < column.size(); ++i)
                if (column[i] != kMissingValue && keep(static_cast<int>(i) + 1))
                    xs.push_back(static_cast<double>(i) + 1), ys.push_back(column[i]);
            xs.insert(xs.end(), ys.begin(), ys.end());
            return xs;
        };
        auto failed = [&](int row) {
            return std::find(c.failed.begin(), c.failed.end(), row) != c.failed.end();
        };
        ASSERT_EQ(symbols.size(), c.failed.empty() ? 1u : 2u);
        EXPECT_EQ(symbols[0], pointsOf([&](int row) { return !failed(row); }));
        if (!c.failed.empty()) {
            EXPECT_EQ(symbols[1], pointsOf(failed));
        }
        // the connect line comes first, in runs between absent values
        const std::size_t split = c.absentRow > 0 ? c.absentRow : column.size() + 1;
        EXPECT_EQ(lines[0], pointsOf([&](int row) { return static_cast<std::size_t>(row) < split; }));
        if (c.absentRow > 0) {
            EXPECT_EQ(lines[1], pointsOf([&](int row) { return static_cast<std::size_t>(row) > split; }));
        }
    }
}

// The graph's values, from which its data markers are drawn, are the plotted statistic, whether
// they are read where the connect line's record keeps them (a line through every point, a moving
// range chart's from its absent first point on) or from a column of their own (a line broken by
// an absent value); the symbols of points that all passed stand on the connect line's points.
TEST_F(ControlChartGraphTest, TheGraphsValuesAreTheStatistic) {
    const std::vector<double> data = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                                      36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                                      42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
    // listFrom: the points of a marker list, from which on a line keeps only the ends of its
    // level stretches (rows 51 to 53 are made one): the symbols then hold every point, the line not
    const struct {
        const char* command;
        std::size_t absentRow; // 0: none
        bool ranges;           // the statistic is the moving range
        INT4 listFrom;
    } cases[] = {{"ICHA C1.", 0, false, 5000},
                 {"ICHA C1.", 20, false, 5000},
                 {"MRCH C1.", 0, true, 5000},
                 {"MRCH C1.", 30, true, 5000},
                 {"ICHA C1.", 0, false, 10}};
    const INT4 listFrom = g_MarkerListFrom;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " absent " + std::to_string(c.absentRow) + " list from " +
                     std::to_string(c.listFrom));
        std::vector<double> column = data;
        if (c.absentRow > 0)
            column[c.absentRow - 1] = kMissingValue;
        if (c.listFrom < 5000)
            column[52] = 15;
        setColumn(1, column);
        mResetGraphRequests();
        g_MarkerListFrom = c.listFrom;
        run({c.command});
        g_MarkerListFrom = listFrom;
        ASSERT_EQ(mDrawnGraphs().size(), 1u);
        const DrawnGraph& g = mDrawnGraphs().back();
        std::vector<double> statistic = column;
        if (c.ranges)
            for (std::size_t i = column.size(); i-- > 0;)
                statistic[i] = i == 0 || column[i] == kMissingValue || column[i - 1] == kMissingValue
                                   ? kMissingValue
                                   : std::fabs(column[i] - column[i - 1]);
        EXPECT_EQ(g.dimension[1].rows, 54);
        EXPECT_EQ(g.data, statistic);
        // the symbols: the present points, in order
        std::vector<double> xs, ys;
        for (std::size_t i = 0; i < statistic.size(); ++i)
            if (statistic[i] != kMissingValue)
                xs.push_back(static_cast<double>(i) + 1), ys.push_back(statistic[i]);
        xs.insert(xs.end(), ys.begin(), ys.end());
        const auto symbols = std::find_if(g.records.begin(), g.records.end(),
                                          [](const GraphRecord& r) { return r.code == GREC_SYMBOLS; });
        ASSERT_NE(symbols, g.records.end());
        // (the points a record lists with an absent value, a moving range's first on the connect
        // line that holds every point, are left out where it is drawn)
        std::vector<double> present;
        const std::size_t listed = symbols->values.size() / 2;
        for (const bool y : {false, true})
            for (std::size_t k = 0; k < listed; ++k)
                if (symbols->values[listed + k] != kMissingValue)
                    present.push_back(symbols->values[(y ? listed : 0) + k]);
        EXPECT_EQ(present, xs);
        // the connect line's record lists every point, absent ones too, when no absent value
        // breaks it
        if (c.absentRow == 0) {
            EXPECT_EQ(symbols->values.size(), 2 * statistic.size());
        }
    }
}

TEST_F(ControlChartGraphTest, StagesAndSigmaLimits) {
    run({"XBAR C1 3;", "HPROCESS C2;", "SLIMITS 1 2 3."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    const auto l = labels();
    EXPECT_EQ(std::count_if(l.begin(), l.end(),
                            [](const std::string& s) { return s.find("SL=") != std::string::npos; }),
              6);
    // the stage values at the start of each stage
    EXPECT_EQ(std::count(l.begin(), l.end(), "1"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), "2"), 1);
    savePng("control_chart_stages.png");
}

} // namespace
} // namespace ksxtest

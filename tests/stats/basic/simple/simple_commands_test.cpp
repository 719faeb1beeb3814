// The simple-statistics commands run as typed: the row subset of the worksheet is honoured by
// correlation and paired t, and the faults that the commands report instead of printing a
// misleading result.
#include "command/cdl/cdl_command_control.h"
#include "command/cdl/cdl_registry.h"
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "support/dist_session.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>

namespace ksxtest {
namespace {

class SimpleCommandsTest : public DistSessionTest {
protected:
    void SetUp() override {
        DistSessionTest::SetUp();
        CDLCmndDef::mReset();
        mRegisterCDLCommandRoutines();
        mRegisterDataCommands();
        mRegisterSimpleStatisticsCommands();
    }
    void TearDown() override {
        CDLCmndDef::mReset();
        DistSessionTest::TearDown();
    }

    // Rows 1..n of the current worksheet's row set: in where the flag is 1.
    static void useRows(const std::vector<INT4>& flags) {
        mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags(flags);
    }

    // The lines that contain `text`.
    static std::vector<std::string> linesWith(const std::vector<std::string>& lines,
                                              const std::string& text) {
        std::vector<std::string> out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [&text](const std::string& l) { return l.find(text) != std::string::npos; });
        return out;
    }
    // The text after the first `marker` of the first line holding it.
    static std::string after(const std::vector<std::string>& lines, const std::string& marker) {
        for (const std::string& l : lines)
            if (const std::size_t at = l.find(marker); at != std::string::npos)
                return l.substr(at + marker.size());
        return "<none>";
    }
};

// Rows 4 and 5 are outliers that the subset leaves out; columns 3 and 4 hold the same data with
// those rows missing.
const std::vector<double> kX = {1, 2, 3, 40, 50, 6, 7, 8};
const std::vector<double> kY = {2.0, 2.9, 4.2, -10, 90, 6.8, 8.1, 8.7};
const std::vector<INT4> kSubset = {1, 1, 1, 0, 0, 1, 1, 1};

std::vector<double> subset(const std::vector<double>& values) {
    std::vector<double> out = values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (kSubset[i] == 0)
            out[i] = kMissingValue;
    return out;
}

TEST_F(SimpleCommandsTest, CorrelationUsesOnlyTheRowsOfTheSubset) {
    setColumn(1, kX);
    setColumn(2, kY);
    setColumn(3, subset(kX));
    setColumn(4, subset(kY));
    useRows(kSubset);
    const std::vector<std::string> all = run({"CORR C1 C2", "CORR C3 C4"});
    const std::vector<std::string> r = linesWith(all, "Pearson correlation of");
    ASSERT_EQ(r.size(), 2u) << joined(all);
    EXPECT_EQ(after({r[0]}, " = "), after({r[1]}, " = "));
    const std::vector<std::string> p = linesWith(all, "P-Value = ");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], p[1]);
}

TEST_F(SimpleCommandsTest, PairedTUsesOnlyTheRowsOfTheSubset) {
    setColumn(1, kX);
    setColumn(2, kY);
    setColumn(3, subset(kX));
    setColumn(4, subset(kY));
    useRows(kSubset);
    const std::vector<std::string> all = run({"PAIR C1 C2", "PAIR C3 C4"});
    const std::vector<std::string> difference = linesWith(all, "Difference");
    ASSERT_EQ(difference.size(), 2u) << joined(all);
    EXPECT_EQ(difference[0], difference[1]);
    const std::vector<std::string> test = linesWith(all, "T-Value");
    ASSERT_EQ(test.size(), 2u);
    EXPECT_EQ(test[0], test[1]);
}

void setTexts(INT4 number, const std::vector<std::string>& texts) {
    std::vector<CmString> cells;
    for (const std::string& t : texts)
        cells.emplace_back(t.c_str());
    mGetCurrentWorksheet()
        ->mGetVariable(number, COLUMN_VARIABLE)
        ->cmVarData.mSetTextValues(static_cast<INT4>(cells.size()), 1, cells.data(), 3, true);
}

// STACKED: C1 holds kX then kY, the subscripts mark the two samples (by their sorted values, text
// or numbers; a row with a missing subscript is left out). R, var.test(x, y): sd 19.09328603 and
// 31.23626269, F 0.3736312769, P 0.2173384643; var.test(y, x): F 2.6764354641; without x's last
// value: sd 20.419411866, F 0.427334863, P 0.319957566.
TEST_F(SimpleCommandsTest, TwoVariancesStackedSplitsTheDataByItsSubscripts) {
    std::vector<double> data = kX;
    data.insert(data.end(), kY.begin(), kY.end());
    setColumn(1, data);
    struct Case {
        std::vector<double> subscripts;
        bool asText;
        std::vector<std::string> report; // s1, s2, F, P
    };
    const std::vector<double> ones(8, 1.0), twos(8, 2.0);
    std::vector<double> byNumber = ones;
    byNumber.insert(byNumber.end(), twos.begin(), twos.end());
    std::vector<double> reversed(8, 5.0);
    reversed.insert(reversed.end(), 8, 3.0);
    std::vector<double> lastMissing = byNumber;
    lastMissing[7] = kMissingValue;
    const Case cases[] = {
        {byNumber, false, {"19.0933", "31.2363", "0.373631", "0.217"}},
        {byNumber, true, {"19.0933", "31.2363", "0.373631", "0.217"}},
        {reversed, false, {"31.2363", "19.0933", "2.67644", "0.217"}},
        {lastMissing, false, {"20.4194", "31.2363", "0.427335", "0.320"}},
    };
    for (const Case& c : cases) {
        if (c.asText) {
            std::vector<std::string> texts;
            for (double v : c.subscripts)
                texts.push_back(v == 1.0 ? "first" : "second");
            setTexts(2, texts);
        } else {
            setColumn(2, c.subscripts);
        }
        std::vector<std::string> lines = run({"VTWO C1 C2;", "STACKED."});
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) {
                                       return l.empty() || !(std::isdigit(static_cast<unsigned char>(l[0])) ||
                                                             l[0] == '-');
                                   }),
                    lines.end());
        EXPECT_EQ(lines, c.report) << c.asText;
    }
    // Three subscripts, and a subscripts column of another length, are refused.
    setColumn(2, std::vector<double>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1});
    EXPECT_NE(joined(run({"VTWO C1 C2;", "STACKED."})).find("exactly two distinct subscripts"),
              std::string::npos);
    setColumn(2, kX);
    EXPECT_NE(joined(run({"VTWO C1 C2;", "STACKED."})).find("Column lengths not equal"), std::string::npos);
    // Unstacked, text is refused; a confidence level leaves the report as it is without one.
    setColumn(1, kX);
    setColumn(2, kY);
    setTexts(3, {"a", "b", "a", "b", "a", "b", "a", "b"});
    EXPECT_NE(joined(run({"VTWO C1 C3"})).find("Illegal use of text data"), std::string::npos);
    const std::string plain = joined(run({"VTWO C1 C2"}));
    const std::string confidence = joined(run({"VTWO C1 C2;", "CONFIDENCE 90."}));
    EXPECT_EQ(confidence.find("cannot be used"), std::string::npos) << confidence;
    EXPECT_EQ(confidence.substr(confidence.find('\n') + 1), plain);
}

TEST_F(SimpleCommandsTest, TwoSampleWithOneSubscriptReportsTheEmptySample) {
    setColumn(1, kX);
    setColumn(2, {1, 1, 1, 1, 1, 1, 1, 1});
    const std::string text = joined(run({"TWOT C1 C2"}));
    EXPECT_NE(text.find("The second sample is empty"), std::string::npos) << text;
    EXPECT_EQ(text.find("Two-sample T for"), std::string::npos) << text;
}

TEST_F(SimpleCommandsTest, ExactOneSidedBoundAtTheEndsIsMissing) {
    // All successes with an upper bound, none with a lower bound: no exact bound, printed "*";
    // the other side of the data keeps its bound.
    struct Case {
        std::vector<std::string> lines;
        std::string bound;
    } cases[] = {
        {{"PONE 20 20;", "ALTERNATIVE -1."}, "*"},
        {{"PONE 20 0;", "ALTERNATIVE 1."}, "*"},
        {{"PONE 20 0;", "ALTERNATIVE -1."}, "0.139108"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = run(c.lines);
        const std::vector<std::string> row = linesWith(lines, "     20  ");
        ASSERT_EQ(row.size(), 1u) << joined(lines);
        const std::string bound = row[0].substr(35, 20);
        EXPECT_NE(bound.find(c.bound), std::string::npos) << row[0];
    }
}

TEST_F(SimpleCommandsTest, TextColumnsTakeTheHigherTextAsTheEvent) {
    setTexts(1, {"yes", "no", "yes", "yes"});
    setTexts(2, {"no", "no", "yes"});
    struct Case {
        std::vector<std::string> lines;
        std::string success, first, second;
    } cases[] = {
        {{"PONE C1 C2"}, "Success = yes", "C1                3      4", "C2                1      3"},
        {{"PONE C1 C2;", "REVERSE."},
         "Success = no",
         "C1                1      4",
         "C2                2      3"},
        {{"PTWO C1 C2"}, "Success = yes", "C1                3      4", "C2                1      3"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = run(c.lines);
        const std::string text = joined(lines);
        EXPECT_EQ(linesWith(lines, "Success = ").at(0), c.success) << text;
        EXPECT_EQ(linesWith(lines, c.first).size(), 1u) << text;
        EXPECT_EQ(linesWith(lines, c.second).size(), 1u) << text;
    }
    const std::vector<std::string> tally = run({"TALLY C1"});
    EXPECT_EQ(linesWith(tally, " no      1").size(), 1u) << joined(tally);
    EXPECT_EQ(linesWith(tally, "yes      3").size(), 1u) << joined(tally);
}

TEST_F(SimpleCommandsTest, TwoSampleSubscriptsMayBeText) {
    setColumn(1, {5.1, 4.9, 6.2, 5.8, 6.0, 5.5});
    setTexts(2, {"low", "high", "low", "high", "low", "high"});
    const std::vector<std::string> lines = run({"TWOT C1 C2"});
    const std::string text = joined(lines);
    // The levels in the column's value order, each row labelled by its text.
    EXPECT_EQ(linesWith(lines, "Difference = mu ").at(0), "Difference = mu (high) - mu (low)") << text;
    EXPECT_EQ(linesWith(lines, "high  3     5.400").size(), 1u) << text;
    EXPECT_EQ(linesWith(lines, "low   3     5.767").size(), 1u) << text;
}

TEST_F(SimpleCommandsTest, GraphRequestsDrawTheUsableColumns) {
    setColumn(1, kX);
    setColumn(2, {7}); // one value: no row of results, no graph
    setColumn(3, {1, 2, 1, 2, 1, 2, 1, 2});
    struct Case {
        std::vector<std::string> lines;
        INT4 drawer;
        std::size_t graphs;
    } cases[] = {
        {{"ONET C1 C2;", "GHIST."}, DRAWER_HISTOGRAM, 1},
        {{"ZINT 2 C1 C2;", "GHIST."}, DRAWER_HISTOGRAM, 1},
        {{"TWOS C1 C1;", "GBOXPLOT."}, DRAWER_BOXPLOT, 1},
        {{"TWOT C1 C3;", "GDOTPLOT."}, DRAWER_DOTPLOT, 1},
    };
    for (const Case& c : cases) {
        mResetGraphRequests();
        const std::string text = joined(run(c.lines));
        const std::vector<DrawnGraph>& drawn = mDrawnGraphs();
        EXPECT_EQ(drawn.size(), c.graphs) << text;
        for (const DrawnGraph& g : drawn)
            EXPECT_EQ(g.drawer, c.drawer) << text;
        EXPECT_EQ(text.find("not available"), std::string::npos) << text;
    }
}

TEST_F(SimpleCommandsTest, ProportionsRefuseInconsistentEvents) {
    setColumn(1, {0, 1, 1, 0});
    setColumn(2, {1, 2, 2, 1});
    setColumn(3, {5, 5, 5});
    setColumn(4, {6, 6});
    setColumn(5, {1, 2, 3, 1});
    setColumn(6, {1, 1, 2, 2});
    setTexts(7, {"a", "b", "a"});
    struct Case {
        std::vector<std::string> lines;
        std::string error;
    } cases[] = {
        {{"PONE C1 C2"}, "Column contains different values for success and failure."},
        {{"PONE C3 C4"}, "Ambiguous definition of success and failure."},
        {{"PONE C5"}, "Column contains more than two distinct values."},
        {{"PONE C1 C7"}, "Columns must contain the same type of data."},
        {{"PTWO C5 C6;", "STACKED."}, "Column contains more than two distinct values."},
        {{"PTWO C1 C5;", "STACKED."}, "There must be exactly two distinct subscripts."},
        {{"PTWO 0 0 5 2"}, "The number of trials must be > 0."},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = run(c.lines);
        const std::string text = joined(lines);
        EXPECT_NE(text.find("* ERROR * " + c.error), std::string::npos) << text;
        EXPECT_EQ(text.find("Sample p"), std::string::npos) << text;
    }
}

} // namespace
} // namespace ksxtest

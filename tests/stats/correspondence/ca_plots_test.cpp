// The maps of correspondence analysis as graph requests: which graphs each plot subcommand runs,
// their point layers in drawing order and the records of each layer, dumped as text against a
// golden file; the shared square range of both axes; numbers as labels when no names are given.
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "stats/correspondence/ca_plots.h"
#include "support/dist_session.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ksxtest {
namespace {

void expectGolden(const std::string& name, const std::string& dump) {
    ksxtest::expectGolden(name, dump, "stats/correspondence/golden");
}

std::string number(double v) {
    std::ostringstream os;
    os.precision(6);
    os << (v == kMissingValue ? 0.0 : v);
    return v == kMissingValue ? "*" : os.str();
}

// Every drawn graph: its request text, point count, scale and records with their items.
std::string dump(const std::vector<DrawnGraph>& graphs) {
    std::ostringstream os;
    for (const DrawnGraph& g : graphs) {
        os << "graph \"" << g.requestText << "\" points " << g.dimension[0].rows << " scale "
           << number(g.state.xMinimum) << " " << number(g.state.xMaximum) << " " << number(g.state.yMinimum)
           << " " << number(g.state.yMaximum) << "\n";
        for (const GraphRecord& r : g.records) {
            os << "  record " << r.code;
            for (double v : r.values)
                os << " " << number(v);
            if (!r.text.empty())
                os << " \"" << r.text << "\"";
            os << "\n";
            for (const GraphItem& i : r.items) {
                os << "    item " << i.code;
                for (double v : i.values)
                    os << " " << number(v);
                if (!i.text.empty())
                    os << " \"" << i.text << "\"";
                os << "\n";
            }
        }
    }
    return os.str();
}

class CAPlotsTest : public DistSessionTest {
protected:
    void SetUp() override {
        DistSessionTest::SetUp();
        mRegisterCorrespondenceCommands();
        mResetGraphRequests();
    }
    // a 4 by 3 table of counts in C1-C3 with a supplementary column in C4
    void table() {
        setColumn(1, {20, 10, 5, 2});
        setColumn(2, {8, 15, 10, 6});
        setColumn(3, {2, 5, 12, 20});
        setColumn(4, {3, 4, 6, 9});
    }
};

// The point counts of a plot's sets in drawing order: the graph's own points, then each further
// set's symbols drawn in the same frame.
std::vector<INT4> setCounts(const DrawnGraph& d) {
    std::vector<INT4> counts{d.dimension[0].rows};
    for (const GraphRecord& r : d.records)
        if (r.code == GREC_SYMBOLS)
            counts.push_back(static_cast<INT4>(r.values.size() / 2));
    return counts;
}

TEST_F(CAPlotsTest, SymmetricPlotLayersAndRecords) {
    table();
    const std::string out = joined(run({"CA C1-C3;", "CONT;", "CSUP C4;", "SUPP;", "SPLO."}));
    const std::vector<DrawnGraph>& g = mDrawnGraphs();
    // columns, rows and the supplementary column, in one frame on one square scale
    ASSERT_EQ(g.size(), 1u) << out;
    EXPECT_EQ(setCounts(g[0]), (std::vector<INT4>{3, 4, 1}));
    EXPECT_EQ(g[0].state.xMinimum, g[0].state.yMinimum);
    EXPECT_EQ(g[0].state.xMaximum, g[0].state.yMaximum);
    expectGolden("ca_symmetric_plot.txt", dump(g));
}

TEST_F(CAPlotsTest, EachPlotDrawsItsSetsInOrder) {
    struct Case {
        const char* subcommand;
        std::vector<INT4> counts; // points of each set in drawing order (one supplementary column)
    };
    const Case cases[] = {{"RPLO", {4}}, {"CPLO", {3, 1}}, {"ARPL", {4, 3, 1}}, {"ACPL", {3, 4, 1}}};
    for (const Case& c : cases) {
        mResetGraphRequests();
        table();
        run({"CA C1-C3;", "CONT;", "CSUP C4;", "SUPP;", std::string(c.subcommand) + "."});
        ASSERT_EQ(mDrawnGraphs().size(), 1u) << c.subcommand;
        EXPECT_EQ(setCounts(mDrawnGraphs()[0]), c.counts)
            << c.subcommand; // no supplementary rows: none drawn
    }
}

TEST_F(CAPlotsTest, TwoPairsWidenTheRangeAndLabelByComponent) {
    table();
    run({"CA C1-C3;", "CONT;", "CPLO;", "AXES 2 1 1 2."});
    const std::vector<DrawnGraph>& g = mDrawnGraphs();
    ASSERT_EQ(g.size(), 2u);
    // the second pair covers the points of both pairs, here the same points
    EXPECT_LE(g[1].state.xMinimum, g[0].state.xMinimum);
    EXPECT_GE(g[1].state.xMaximum, g[0].state.xMaximum);
    auto label = [](const DrawnGraph& d, INT4 axis) {
        for (const GraphRecord& r : d.records)
            if (r.code == GREC_AXIS && !r.values.empty() && r.values[0] == axis)
                for (const GraphItem& i : r.items)
                    if (!i.text.empty())
                        return i.text;
        return std::string();
    };
    EXPECT_EQ(label(g[0], 1), "Component  1");
    EXPECT_EQ(label(g[0], 2), "Component  2");
    EXPECT_EQ(label(g[1], 1), "Component  2");
    EXPECT_EQ(label(g[1], 2), "Component  1");
}

TEST(CAComponentLabels, SecondValueGoesToTheFirstBuffer) {
    std::string first, second;
    mMakeComponentLabels(12, 3, first, second);
    EXPECT_EQ(first, std::string("Component  3<").append(7, ' '));
    EXPECT_EQ(second, std::string("Component  12<").append(6, ' '));
}

} // namespace
} // namespace ksxtest

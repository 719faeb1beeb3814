// The factorial plot macros draw a text factor at the levels LEVELS gives, low then high: the
// main effects and interaction panels name the low level at the left end of their axis, the cube
// plot puts the low level at the bottom, the interaction plot's legend lists the low level's line
// first; without LEVELS the levels go in sorted order. Pictures of the plots
// are written to look at.
#include "support/readable_graphs.h"
#include "support/shipped_macros.h"

#include "host/sys/paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace ksxtest;

namespace {

class FactorialPlotLevelsTest : public ReadableGraphsTest {
protected:
    void SetUp() override {
        ReadableGraphsTest::SetUp();
        // the macros are looked up beside the program
        installShippedMacros({"FFMain.MAC", "FFInt.MAC", "FFCube.MAC"});
        setColumn(1, {54, 61, 51, 63, 56, 65, 52, 66});
        setColumn(2, {150, 200, 150, 200, 150, 200, 150, 200});
        setColumn(4, {20, 20, 20, 20, 40, 40, 40, 40});
        const char* catalyst[] = {"Fresh", "Fresh", "Aged", "Aged", "Fresh", "Fresh", "Aged", "Aged"};
        std::vector<std::string> lines;
        for (int r = 0; r < 8; ++r)
            lines.push_back("LET C3(" + std::to_string(r + 1) + ") = \"" + catalyst[r] + "\"");
        lines.push_back("NAME C1 'Yield' C2 'Temp' C3 'Catalyst' C4 'Time'");
        run(lines);
    }
};

// The place (x, y) of the first (or last) text item `text` of a dump (NaN when there is none).
std::pair<double, double> placeOf(const std::string& dump, const std::string& text, bool last = false) {
    const std::string quoted = "\"" + text + "\"";
    const std::size_t at = last ? dump.rfind(quoted) : dump.find(quoted);
    if (at == std::string::npos)
        return {NAN, NAN};
    const std::size_t open = dump.rfind('(', at);
    std::istringstream in(dump.substr(open + 1));
    double x = NAN, y = NAN;
    in >> x >> y;
    return {x, y};
}

TEST_F(FactorialPlotLevelsTest, TextFactorAtTheLevelsGiven) {
    const std::string levels = "Levels 150 200 \"Fresh\" \"Aged\" 20 40;";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool freshFirst;
        bool vertical; // the levels stand one above the other (the cube's axis)
    };
    const std::vector<Case> cases = {
        {"ffmain_levels", {"%FFMain C2 C3 C4;", levels, "Resp C1."}, true, false},
        {"ffmain_sorted", {"%FFMain C2 C3 C4;", "Resp C1."}, false, false},
        {"ffcube_levels", {"%FFCube C2 C3 C4;", levels, "Resp C1."}, true, true},
        {"ffcube_sorted", {"%FFCube C2 C3 C4;", "Resp C1."}, false, true},
    };
    for (const Case& c : cases) {
        const auto windows = drawn(c.name, c.lines);
        ASSERT_EQ(windows.size(), 1u) << c.name;
        const std::string dump = tree(windows[0]);
        const auto fresh = placeOf(dump, "Fresh"), aged = placeOf(dump, "Aged");
        ASSERT_FALSE(std::isnan(fresh.first) || std::isnan(aged.first)) << c.name << "\n" << dump;
        const bool freshFirst = c.vertical ? fresh.second < aged.second : fresh.first < aged.first;
        EXPECT_EQ(freshFirst, c.freshFirst) << c.name;
    }
    // the interaction plot's panel of Catalyst by Time names Fresh at the left end of its axis
    const auto windows = drawn("ffint_levels", {"%FFInt C2 C3 C4;", levels, "Resp C1."});
    ASSERT_EQ(windows.size(), 1u);
    const std::string dump = tree(windows[0]);
    const auto fresh = placeOf(dump, "Fresh", true), aged = placeOf(dump, "Aged", true);
    EXPECT_LT(fresh.first, aged.first) << dump;
}

// The lines of one panel of a dump: the groups of its first line element, in the order drawn,
// each its points (x, y), with the legend's texts of the panel in their order.
struct PanelLines {
    std::vector<std::string> legend;
    std::vector<std::vector<std::pair<double, double>>> groups;
};

PanelLines panelOf(const std::string& dump, int figure) {
    PanelLines panel;
    const std::string head = "\n  Figure" + std::to_string(figure) + "\n";
    const std::size_t from = dump.find(head);
    if (from == std::string::npos)
        return panel;
    const std::size_t to = dump.find("\n  Figure", from + head.size());
    const std::string part = dump.substr(from, to == std::string::npos ? std::string::npos : to - from);
    const std::size_t legendAt = part.find("\n      legend\n"), objectAt = part.find("\n    object\n");
    for (std::size_t at = part.find("text: (", legendAt); legendAt != std::string::npos && at < objectAt;
         at = part.find("text: (", at + 1)) {
        const std::size_t open = part.find('"', at), close = part.find('"', open + 1);
        std::string text = part.substr(open + 1, close - open - 1);
        text.erase(text.find_last_not_of(' ') + 1);
        panel.legend.push_back(text);
    }
    const std::size_t lines = part.find("Connect1");
    if (lines == std::string::npos)
        return panel;
    std::istringstream in(part.substr(lines));
    for (std::string line; std::getline(in, line);) {
        if (line.find("Group") != std::string::npos)
            panel.groups.emplace_back();
        const std::size_t at = line.find("polyline");
        if (at == std::string::npos || panel.groups.empty())
            continue;
        for (std::size_t open = line.find('(', at); open != std::string::npos;
             open = line.find('(', open + 1)) {
            std::istringstream point(line.substr(open + 1));
            double x = NAN, y = NAN;
            point >> x >> y;
            panel.groups.back().emplace_back(x, y);
        }
    }
    return panel;
}

// The interaction plot keys the lines of a text factor in the order LEVELS gives, low level
// first, even when that is not sorted order, and each line joins that level's means. The panel
// checked draws Yield over Temp with a line for each Catalyst; the cell means are R's
// tapply(Yield, list(Temp, Catalyst), mean): Fresh 55 and 63, Aged 51.5 and 64.5. The lines' y
// values must be those means under one linear map of the data onto the frame.
TEST_F(FactorialPlotLevelsTest, InteractionLegendFollowsTheLevelsGiven) {
    struct Case {
        const char* name;
        const char* levels;
        int figure;
        std::vector<std::string> legend;        // first level given, then the second
        std::vector<std::vector<double>> means; // of each legend entry, at Temp 150 then 200
    };
    const std::vector<std::vector<double>> fresh = {{55, 63}, {51.5, 64.5}}, aged = {{51.5, 64.5}, {55, 63}};
    const std::vector<Case> cases = {
        {"ffint_legend_given", "Levels 150 200 \"Fresh\" \"Aged\" 20 40;", 1, {"Fresh", "Aged"}, fresh},
        {"ffint_legend_given_sorted", "Levels 150 200 \"Aged\" \"Fresh\" 20 40;", 1, {"Aged", "Fresh"}, aged},
        {"ffint_legend_no_levels", "", 1, {"Aged", "Fresh"}, aged},
        // the full matrix: row 2 (Catalyst's lines), column 1 (over Temp) is its third panel
        {"ffint_legend_full", "Levels 150 200 \"Fresh\" \"Aged\" 20 40;\nFull;", 3, {"Fresh", "Aged"}, fresh},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"%FFInt C2 C3 C4;"};
        std::istringstream given(c.levels);
        for (std::string line; std::getline(given, line);)
            lines.push_back(line);
        lines.push_back("Resp C1.");
        const auto windows = drawn(c.name, lines);
        ASSERT_EQ(windows.size(), 1u) << c.name;
        const std::string dump = tree(windows[0]);
        const PanelLines panel = panelOf(dump, c.figure);
        EXPECT_EQ(panel.legend, c.legend) << c.name << "\n" << dump;
        ASSERT_EQ(panel.groups.size(), 2u) << c.name << "\n" << dump;
        for (const auto& group : panel.groups)
            ASSERT_EQ(group.size(), 2u) << c.name << "\n" << dump;
        // the first line fixes the map; the second line's ends must be its means under it
        const auto& first = panel.groups[0];
        EXPECT_LT(first[0].first, first[1].first) << c.name << ": Temp 150 left of 200";
        const double slope = (first[1].second - first[0].second) / (c.means[0][1] - c.means[0][0]);
        for (std::size_t end = 0; end < 2; ++end) {
            const double y = first[0].second + slope * (c.means[1][end] - c.means[0][0]);
            EXPECT_NEAR(panel.groups[1][end].second, y, 1e-4) << c.name << " end " << end;
        }
    }
}

// Levels that are not the text column's own are refused.
TEST_F(FactorialPlotLevelsTest, LevelsNotTheColumnsOwnAreRefused) {
    const std::string text =
        joined(run({"%FFMain C2 C3 C4;", "Levels 150 200 \"Fresh\" \"Old\" 20 40;", "Resp C1."}));
    EXPECT_NE(text.find("LEVELS must name a text factor's two levels."), std::string::npos) << text;
}

} // namespace

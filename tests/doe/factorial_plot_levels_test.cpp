// The factorial plot macros draw a text factor at the levels LEVELS gives, low then high: the
// main effects and interaction panels name the low level at the left end of their axis, the cube
// plot puts the low level at the bottom; without LEVELS the levels go in sorted order. Pictures of the plots
// are written to look at.
#include "support/readable_graphs.h"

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
        const char* resources = std::getenv("KSX13_RESOURCES");
        ASSERT_NE(resources, nullptr) << "KSX13_RESOURCES names the folder of the shipped macros";
        const std::filesystem::path from = std::filesystem::path(resources) / "MACROS";
        const std::filesystem::path to = std::filesystem::path(host::programDir()) / "MACROS";
        std::filesystem::create_directories(to);
        for (const char* name : {"FFMain.MAC", "FFInt.MAC", "FFCube.MAC"})
            std::filesystem::copy_file(from / name, to / name,
                                       std::filesystem::copy_options::overwrite_existing);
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

// Levels that are not the text column's own are refused.
TEST_F(FactorialPlotLevelsTest, LevelsNotTheColumnsOwnAreRefused) {
    const std::string text =
        joined(run({"%FFMain C2 C3 C4;", "Levels 150 200 \"Fresh\" \"Old\" 20 40;", "Resp C1."}));
    EXPECT_NE(text.find("LEVELS must name a text factor's two levels."), std::string::npos) << text;
}

} // namespace

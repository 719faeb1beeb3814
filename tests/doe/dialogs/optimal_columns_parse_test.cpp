// The column lists Select Optimal Design reads: names, quoted names, C numbers and runs
// "first-last" as the variable list writes them.
#include "doe/dialogs/optimal_design_dialog.h"

#include <gtest/gtest.h>

namespace {

OptimalDesignColumns columnsInUse() {
    OptimalDesignColumns c;
    // C1 to C20 are in use except C15.
    c.columnText = [](INT4 n) {
        return n >= 1 && n <= 20 && n != 15 ? "C" + std::to_string(n) : std::string();
    };
    c.numberOf = [](const std::string& name) { return name == "Temp" ? 5 : name == "Run No" ? 7 : 0; };
    return c;
}

} // namespace

TEST(OptimalColumnsParse, RunsNamesAndRefusals) {
    const OptimalDesignColumns c = columnsInUse();
    struct Case {
        const char* text;
        std::vector<INT4> columns;
        const char* bad; // empty when the list is accepted
    };
    const std::vector<Case> cases = {
        {"C5 C9", {5, 9}, ""},
        {"C5-C7", {5, 6, 7}, ""},
        {"C7-C5 C9", {5, 6, 7, 9}, ""},
        {"Temp-'Run No'", {5, 6, 7}, ""},
        {" C5 - C6 ", {5, 6}, ""},
        {"-C5", {}, "-"},
        {"C5-", {}, "-"},
        {"C5--C6", {}, "-"},
        {"C14-C16", {}, "C15"},
        {"C19-C22", {}, "C22"},
        {"Temp Nothing", {}, "Nothing"},
    };
    for (const Case& k : cases) {
        std::vector<INT4> out;
        std::string bad;
        const bool ok = mParseOptimalColumns(k.text, c, out, bad);
        EXPECT_EQ(ok, std::string(k.bad).empty()) << k.text;
        EXPECT_EQ(bad, k.bad) << k.text;
        if (ok) {
            EXPECT_EQ(out, k.columns) << k.text;
        }
    }
}

// The %ROBUST interaction plots of text factors: the lines of the factor drawn second are keyed in
// the legend in the factor's own level order (the order the design wrote its levels in), not
// sorted by their texts; a picture of the page is written to look at.
#include "support/readable_graphs.h"

#include <gtest/gtest.h>

using namespace ksxtest;

namespace {

class RobustLegendOrderTest : public ReadableGraphsTest {};

// The positions of `texts` in `dump`, in the order given (npos for one not found).
std::vector<std::size_t> positions(const std::string& dump, const std::vector<std::string>& texts) {
    std::vector<std::size_t> at;
    for (const std::string& t : texts)
        at.push_back(dump.find("\"" + t + " \""));
    return at;
}

TEST_F(RobustLegendOrderTest, TextFactorLinesInLevelOrder) {
    run({"OADESIGN 9 3 4;", "LEVELS \"lo\" \"mid\" \"hi\" 1 2 3 \"cold\" \"warm\" \"hot\" 1 2 3;",
         "XMATRIX C1-C4."});
    run({"NAME C1 'A' C2 'B' C3 'C' C4 'D'"});
    setColumn(5, {18.5, 16.8, 21.1, 20.2, 16.2, 18.3, 20.6, 17.5, 20.4});
    setColumn(6, {21.2, 17.3, 21.8, 17.7, 21.5, 18.5, 21.4, 20.0, 18.8});
    // (the second factor's name stands above each panel's frame, clear of it)
    const auto windows = drawn("robust_text_legend", {"%ROBUST;", "Inner C1-C4;", "Response C5 C6;", "Nom2;",
                                                      "GSN;", "Intmat C2 C3 C2 C1."});
    ASSERT_EQ(windows.size(), 2u);
    const std::string page = tree(windows[1]);
    // B by C keys cold, warm, hot; B by A keys lo, mid, hi (sorted they would be cold, hot, warm
    // and hi, lo, mid)
    for (const std::vector<std::string>& levels :
         {std::vector<std::string>{"cold", "warm", "hot"}, std::vector<std::string>{"lo", "mid", "hi"}}) {
        const std::vector<std::size_t> at = positions(page, levels);
        for (std::size_t k = 0; k < at.size(); ++k)
            ASSERT_NE(at[k], std::string::npos) << levels[k] << "\n" << page;
        EXPECT_LT(at[0], at[1]) << levels[0] << " " << levels[1];
        EXPECT_LT(at[1], at[2]) << levels[1] << " " << levels[2];
    }
}

} // namespace

// The groups of a symbol element told apart: without TYPE and COLOR lists each group takes its own
// symbol and colour from the group sequences, its legend key the same; a list given is kept as
// given; the 3-D scatter plot's groups alike.
#include "commands/command_registration.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_state.h"
#include "host/gfx/gfx.h"
#include "support/graph_command_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ksxtest {
namespace {

namespace gfx = host::gfx;

// The look of each group of a dump, in the dump's order: the marker symbol and the markers'
// colour set first inside its "GroupN" segment.
struct GroupLook {
    std::string symbol, color;
    bool operator==(const GroupLook&) const = default;
    bool operator<(const GroupLook& o) const { return std::tie(symbol, color) < std::tie(o.symbol, o.color); }
};

void PrintTo(const GroupLook& look, std::ostream* out) {
    *out << "{" << look.symbol << ", " << look.color << "}";
}

std::vector<GroupLook> groupLooks(const std::string& dump) {
    std::vector<GroupLook> out;
    GroupLook inherited; // what the segment above the groups sets, which a group does not repeat
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (trimmed.rfind("Group", 0) == 0 && trimmed.size() > 5 &&
            trimmed.find_first_not_of("0123456789", 5) == std::string::npos) {
            out.emplace_back();
            continue;
        }
        GroupLook& look = out.empty() ? inherited : out.back();
        if (trimmed.rfind("marker symbol: ", 0) == 0 && look.symbol.empty())
            look.symbol = trimmed.substr(15);
        if (const auto at = trimmed.find("markers=index "); at != std::string::npos && look.color.empty())
            look.color = trimmed.substr(at + 14, trimmed.find(',', at) - at - 14);
    }
    for (GroupLook& look : out) {
        if (look.symbol.empty())
            look.symbol = inherited.symbol;
        if (look.color.empty())
            look.color = inherited.color;
    }
    return out;
}

class GroupSymbolsTest : public GraphCommandSessionTest {
protected:
    void registerCommands() override {
        GraphCommandSessionTest::registerCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        setColumn(2, {2, 4, 3, 5, 7, 6, 8, 9, 7});
        setColumn(3, {1, 1, 1, 2, 2, 2, 3, 3, 3});
        setColumn(4, {3, 1, 2, 5, 4, 6, 9, 8, 7});
    }
    static std::string lastWindow(const std::string& below) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) + below);
    }
};

// A grouped PLOT: each group's points and its legend key look alike, and the groups apart
// unless the lines give their own lists, which are kept as given.
TEST_F(GroupSymbolsTest, GroupsTakeTheSequencesUnlessListsAreGiven) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<GroupLook> want;
    };
    const std::vector<Case> cases = {
        {"no lists: a symbol and a colour each",
         {"PLOT C2*C1;", "SYMBOL C3."},
         {{"(*)", "1"}, {"[*]", "2"}, {"/*\\", "4"}}},
        {"a TYPE list: its symbols, the default colour",
         {"PLOT C2*C1;", "SYMBOL C3;", "TYPE 1 6 12."},
         {{"()", "1"}, {"(*)", "1"}, {"[*]", "1"}}},
        {"a COLOR list: its colours, the default symbol",
         {"PLOT C2*C1;", "SYMBOL C3;", "COLOR 2 3 4."},
         {{"(*)", "2"}, {"(*)", "3"}, {"(*)", "4"}}},
        {"the lists Plot's Symbols and colors box writes",
         {"PLOT C2*C1;", "Symbol C3;", "TYPE 12 19 3;", "COLOR 2 4 9."},
         {{"[*]", "2"}, {"/\\", "4"}, {"X", "9"}}},
    };
    for (const Case& c : cases) {
        run(c.lines);
        const std::vector<GroupLook> legend = groupLooks(lastWindow("/Figure1/Region/Legend"));
        const std::vector<GroupLook> points = groupLooks(lastWindow("/Figure1/Object/Data"));
        EXPECT_EQ(legend, c.want) << c.name;
        EXPECT_EQ(points, c.want) << c.name;
    }
}

TEST(GroupSequencesTest, NoTwoOfTheFirstSeventyGroupsLookAlike) {
    std::set<std::pair<INT4, INT4>> seen;
    for (INT4 g = 1; g <= 70; ++g)
        EXPECT_TRUE(seen.insert({mGroupSymbolType(g), mGroupSymbolColor(g)}).second) << g;
    EXPECT_EQ(mGroupSymbolType(71), mGroupSymbolType(1));
    EXPECT_EQ(mGroupSymbolColor(71), mGroupSymbolColor(1));
    // no group is drawn in the background's white
    for (INT4 g = 1; g <= 70; ++g)
        EXPECT_NE(mGroupSymbolColor(g), 0) << g;
}

// The 3-D scatter plot by groups: its points and legend keys tell the groups apart.
TEST_F(GroupSymbolsTest, ThreeDScatterGroupsTellApart) {
    run({"PLTX C2*C1*C4;", "SYMBOL C3."});
    const std::vector<GroupLook> legend = groupLooks(lastWindow("/Figure1/Region/Legend"));
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(std::set<GroupLook>(legend.begin(), legend.end()).size(), 3u);
}

} // namespace
} // namespace ksxtest

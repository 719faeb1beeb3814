// The alias structure that FFDesign prints equals the groups R finds by comparing the columns of
// the same design (alias_structure_r.R: 7 factors in 16 runs, terms up to order 3; "I" is the
// mean). Groups are compared as sets of terms.
#include "commands/command_registration.h"
#include "support/command_session.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

class AliasStructureTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
};

TEST_F(AliasStructureTest, GroupsEqualThoseOfTheDesignColumns) {
    const std::set<std::set<std::string>> expected = {
        {"A", "BCF", "BDE", "CDG", "EFG"},
        {"AB", "CF", "DE"},
        {"ABC", "AEG", "BDG", "CDE", "F"},
        {"ABD", "AFG", "BCG", "CDF", "E"},
        {"ABE", "ACG", "BFG", "CEF", "D"},
        {"ABF", "ADG", "BEG", "C", "DEF"},
        {"ABG", "ACE", "ADF", "BCD", "BEF", "CFG", "DEG"},
        {"AC", "BF", "DG"},
        {"ACD", "AEF", "BCE", "BDF", "G"},
        {"ACF", "ADE", "B", "CEG", "DFG"},
        {"AD", "BE", "CG"},
        {"AE", "BD", "FG"},
        {"AF", "BC", "EG"},
        {"AG", "CD", "EF"},
        {"BG", "CE", "DF"},
        {"I"},
    };
    const std::vector<std::string> lines = run({"FFDESIGN 7 16;", "BRIEF 2."});
    std::set<std::set<std::string>> printed;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.rfind("Alias Structure", 0) == 0) {
            inside = true;
            continue;
        }
        if (!inside || line.empty())
            continue;
        std::istringstream words(line);
        std::set<std::string> group;
        for (std::string w; words >> w;)
            if (w != "+" && w != "-")
                group.insert(w);
        printed.insert(group);
    }
    EXPECT_EQ(printed, expected);
}

} // namespace

// The defining relation FFDesign prints for every catalogued fraction is exactly the set of
// defining words the catalogue compiler computes (and proves) from the same generators: the
// program and the proof agree word for word, signs included.
#include "commands/command_registration.h"
#include "doe/catalogue/design_catalogue.h"
#include "support/command_session.h"
#include "support/test_paths.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

class DefiningRelationTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
};

TEST_F(DefiningRelationTest, PrintedRelationEqualsTheProvenWords) {
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/../resources/designs/two_level.des");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<designcat::TwoLevelEntry> catalogue;
    std::string error;
    ASSERT_TRUE(designcat::readTwoLevelSource(text.str(), catalogue, error)) << error;
    int checked = 0;
    for (const designcat::TwoLevelEntry& e : catalogue) {
        if (e.generators.empty())
            continue;
        int k = 0;
        while ((1 << k) < e.runs)
            ++k;
        std::set<std::string> expected;
        for (uint32_t w : designcat::definingWords(k, e.generators))
            expected.insert(designcat::wordText(w));
        // BRIEF 4 also prints the data matrix: a fresh view for each design keeps all of it
        mResetSessionView(2000);
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        const std::vector<std::string> lines =
            run({"FFDESIGN " + std::to_string(e.factors) + " " + std::to_string(e.runs) + ";", "BRIEF 4."});
        std::set<std::string> printed;
        bool inside = false, negative = false;
        for (const std::string& line : lines) {
            if (line.rfind("Defining Relation:", 0) == 0)
                inside = true;
            else if (!inside)
                continue;
            if (line.empty())
                break;
            std::istringstream words(
                line.substr(line.find(':') == std::string::npos ? 0 : line.find(':') + 1));
            for (std::string w; words >> w;) {
                if (w == "=" || w == "I")
                    continue;
                if (w[0] == '-') {
                    negative = true;
                    w.erase(0, 1);
                }
                printed.insert(w);
            }
        }
        EXPECT_EQ(printed, expected) << e.runs << " runs, " << e.factors << " factors";
        EXPECT_FALSE(negative) << e.runs << " runs, " << e.factors << " factors";
        ++checked;
    }
    EXPECT_EQ(checked, 43);
}

} // namespace

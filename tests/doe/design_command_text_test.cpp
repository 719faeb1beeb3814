// The session commands made from a design record, and what they do when they run: the Name
// command names the design's columns, the design command fills them.
#include "command/command_feed.h"
#include "commands/command_registration.h"
#include "doe/design_command_text.h"
#include "services/output_line.h"
#include "services/run_state.h"
#include "support/command_session.h"

#include <gtest/gtest.h>

namespace {

CmDesignBlock twoLevel(INT4 factors, INT4 runs) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.factorCount = static_cast<UINT2>(factors);
    d.baseRuns = static_cast<UINT2>(runs);
    d.factors.clear();
    for (INT4 i = 0; i < factors; ++i) {
        CmDesignFactor f;
        f.name = mGetFactorLetter(i);
        f.low = -1;
        f.high = 1;
        d.factors.push_back(f);
    }
    return d;
}

TEST(DesignCommandTextTest, StoredTwoLevelDesign) {
    CmDesignBlock d = twoLevel(5, 16);
    d.centerPoints = 3;
    const DesignCommandTexts t = mBuildDesignCommandTexts(d);
    EXPECT_EQ(t.name, "Name C1 'StdOrder' C2 'RunOrder' C3 'CenterPt' C4 'Blocks' C5 'A' C6 'B' C7 'C' &\n"
                      " C8 'D' C9 'E'\n");
    EXPECT_EQ(t.command, "FFDesign 5 16;\n"
                         "  CPBlocks 3;\n"
                         "  CTPT 'CenterPt';\n"
                         "  Randomize;\n"
                         "  SOrder 'StdOrder' 'RunOrder';\n"
                         "  Alias 5;\n"
                         "  XMatrix 'A' 'B' 'C' 'D' 'E'.\n");
    // All factors text: no centre points asked for.
    for (CmDesignFactor& f : d.factors)
        f.text = true;
    EXPECT_EQ(mBuildDesignCommandTexts(d).command.find("CPBlocks"), std::string::npos);
}

TEST(DesignCommandTextTest, DefaultAliasOrdersAndTheClosingPeriod) {
    for (const auto& [q, order] : std::vector<std::pair<INT4, INT4>>{{8, 4}, {10, 4}, {11, 3}}) {
        CmDesignBlock d = twoLevel(q, 32);
        d.storeDesign = false;
        d.randomize = false;
        EXPECT_EQ(mBuildDesignCommandTexts(d).command,
                  "FFDesign " + std::to_string(q) + " 32;\n  Alias " + std::to_string(order) + ".\n");
    }
    CmDesignBlock d = twoLevel(3, 8);
    d.type = DESIGN_PLACKETT_BURMAN;
    d.storeDesign = false;
    d.randomize = false;
    EXPECT_EQ(mBuildDesignCommandTexts(d).command, "PBDesign 3 8.\n");
}

TEST(DesignCommandTextTest, ResponseSurfaceDesigns) {
    CmDesignBlock d = twoLevel(3, 0);
    d.type = DESIGN_BOX_BEHNKEN;
    d.storeDesign = false;
    d.randomize = false;
    d.blocks = 2;
    EXPECT_EQ(mBuildDesignCommandTexts(d).command, "BBDesign 3;\n  Center 0;\n  Blocks.\n");
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.centerPoints = 4;
    d.starCenterPoints = 2;
    d.inscribed = true;
    d.alpha = 1.0;
    EXPECT_EQ(mBuildDesignCommandTexts(d).command,
              "CCDesign 3;\n  Center 4 2;\n  Inscribe;\n  Blocks 2;\n  Alpha 1.\n");
    d.alpha = 1.633;
    EXPECT_EQ(mBuildDesignCommandTexts(d).command.find("Alpha"), std::string::npos);
    d.customAlpha = true;
    EXPECT_NE(mBuildDesignCommandTexts(d).command.find("  Alpha 1.633.\n"), std::string::npos);
    d.storeDesign = true;
    // Queued, the inscribed design keeps the levels of its cube points.
    d.factors[0].low = 10;
    d.factors[0].high = 20;
    d.alpha = 2.0;
    ASSERT_TRUE(mQueueDesignCommand(d));
    EXPECT_FALSE(d.inscribed);
    EXPECT_EQ(d.termCodes, (std::vector<INT4>{1, 2, 3, 11, 22, 33, 12, 13, 23}));
    EXPECT_DOUBLE_EQ(d.factors[0].low, 12.5);
    EXPECT_DOUBLE_EQ(d.factors[0].high, 17.5);
    EXPECT_NE(mPendingCommandSlot(2)->find("CCDesign 3;"), std::string::npos);
    mPendingCommandSlot(2).reset();
    mBusyFlag(0);
}

TEST(DesignCommandTextTest, LevelsAndLongLists) {
    CmDesignBlock d = twoLevel(2, 4);
    d.levelsGiven = true;
    d.factors[0].low = 1.5;
    d.factors[0].high = 2.25;
    d.factors[1].text = true;
    d.factors[1].lowText = "Lo";
    d.factors[1].highText = "High";
    d.storeDesign = false;
    d.randomize = false;
    EXPECT_EQ(mBuildDesignCommandTexts(d).command,
              "FFDesign 2 4;\n  Alias 2;\n  Levels 1.50 2.25 \"Lo\" \"High\".\n");
    CmDesignBlock g = twoLevel(2, 0);
    g.type = DESIGN_GENERAL_FULL;
    g.storeDesign = false;
    g.randomize = false;
    g.levelsGiven = true;
    g.factors[0].levelCount = 3;
    g.factors[0].levelText = "10 20 30";
    g.factors[1].levelCount = 2;
    g.factors[1].text = true;
    g.factors[1].levelText = "Low \"Very high\"";
    EXPECT_EQ(mBuildDesignCommandTexts(g).command,
              "FDesign 3 2;\n  Levels 10 20 30 \"Low\" \"Very high\".\n");
    // Many long factor names: the XMatrix list is continued, each line counted within 80
    // characters by the list's rule (a name counts its quotes, not the blank after it).
    CmDesignBlock many = twoLevel(15, 32);
    for (INT4 i = 0; i < 15; ++i)
        many.factors[static_cast<std::size_t>(i)].name = "Temperature" + std::to_string(i);
    const std::string text = mBuildDesignCommandTexts(many).command;
    EXPECT_NE(text.find("'Temperature4' &\n'Temperature5'"), std::string::npos) << text;
    EXPECT_NE(text.find("'Temperature9' &\n'Temperature10'"), std::string::npos) << text;
}

class DesignCommandSessionTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
};

TEST_F(DesignCommandSessionTest, QueuedTextsMakeTheDesignInItsColumns) {
    CmDesignBlock d = twoLevel(3, 8);
    d.factors[0].name = "Temp";
    d.randomize = false;
    d.centerPoints = 2;
    ASSERT_TRUE(mQueueDesignCommand(d));
    run({});
    EXPECT_EQ(column(1), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(column(3), (std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(column(5), (std::vector<double>{-1, 1, -1, 1, -1, 1, -1, 1, 0, 0}));
    EXPECT_EQ(mFormatVarNameText(3, 5, 0).substr(0, 4), "Temp");
}

} // namespace

// The session commands made from a design record, and what they do when they run: the Name
// command names the design's columns, the design command fills them.
#include "base/missing_value.h"
#include "command/command_feed.h"
#include "commands/command_registration.h"
#include "doe/core/design_command_text.h"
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

CmDesignBlock mixture(INT4 type, INT4 q) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = type;
    d.factorCount = static_cast<UINT2>(q);
    d.factors.clear();
    for (INT4 i = 0; i < q; ++i) {
        CmDesignFactor f;
        f.name = mGetFactorLetter(i, true);
        f.low = 0;
        f.high = 1;
        d.factors.push_back(f);
    }
    d.randomize = false;
    return d;
}

TEST(DesignCommandTextTest, MixtureDesigns) {
    // A stored extreme-vertices design of degree 2 with a centre point, replicates by point type
    // and a constraint without a lower bound and without a coefficient of C.
    CmDesignBlock d = mixture(DESIGN_EXTREME_VERTICES, 3);
    d.degree = 2;
    d.mixtureCenter = true;
    d.inscribed = true;
    d.replicatesByType = true;
    d.pointTypes = {1, 2, 0, -1};
    d.pointTypes.resize(22, 0);
    d.replicateCounts = {2, 1, 3, 4};
    d.replicateCounts.resize(22, 1);
    d.factors[0].low = 0.1;
    d.factors[1].high = 0.8;
    CmDesignConstraint c;
    c.lower = kMissingValue;
    c.coefficients = {1, 1, kMissingValue};
    c.upper = 0.9;
    d.constraints.push_back(c);
    d.storeParameters = true;
    const DesignCommandTexts t = mBuildDesignCommandTexts(d);
    EXPECT_EQ(t.name, "Name C1 'StdOrder' C2 'RunOrder' C3 'PtType' C4 'Blocks' C5 'A' C6 'B' C7 'C' &\n"
                      " C8 'Totals' C9 'Lower' C10 'Upper' C11 'Linear1'\n");
    EXPECT_EQ(t.command, "EVDesign 3;\n"
                         "  SOrder 'StdOrder' 'RunOrder';\n"
                         "  PtType 'PtType';\n"
                         "  STotal 'Totals';\n"
                         "  SLower 'Lower';\n"
                         "  SUpper 'Upper';\n"
                         "  SLinear Linear1;\n"
                         "  Brief 2;\n"
                         "  Axial;\n"
                         "  Center;\n"
                         "  Degree 2;\n"
                         "  Reps 1 2 2 1 0 3 -1 4;\n"
                         "  Total 1;\n"
                         "  Lower 0.1 0 0;\n"
                         "  Upper  1  0.8  1;\n"
                         "  Linear '*' 1 1 0 0.9;\n"
                         "  XMatrix 'A' 'B' 'C'.\n");
    // Reps entries of the other designs: the centroid's blends and centroid, the lattice's
    // blends up to its degree (one fewer when the degree is the number of components), its
    // centre when asked for or when the degree is a multiple of it.
    CmDesignBlock sc = mixture(DESIGN_SIMPLEX_CENTROID, 3);
    sc.replicatesByType = true;
    sc.pointTypes = {1, 2, 0};
    sc.pointTypes.resize(22, 0);
    sc.replicateCounts.assign(22, 1);
    sc.storeDesign = false;
    sc.printout = 1;
    EXPECT_EQ(
        mBuildDesignCommandTexts(sc).command,
        "SCDesign 3;\n  Brief 0;\n  Reps 1 1 2 1 0 1;\n  Total 1;\n  Lower 0 0 0;\n  Upper  1  1  1.\n");
    CmDesignBlock sl = mixture(DESIGN_SIMPLEX_LATTICE, 3);
    sl.degree = 3;
    sl.replicatesByType = true;
    sl.pointTypes = {1, 2, 3, 0};
    sl.pointTypes.resize(22, 0);
    sl.replicateCounts.assign(22, 5);
    sl.storeDesign = false;
    EXPECT_NE(mBuildDesignCommandTexts(sl).command.find("  Reps 1 5 2 5 0 5;\n"), std::string::npos);
    // Several totals: one common format, the amounts column named and listed last.
    CmDesignBlock totals = mixture(DESIGN_SIMPLEX_LATTICE, 2);
    totals.mixtureTotals = {1, 2.5};
    totals.amountName = "Amount";
    totals.replicates = 2;
    const DesignCommandTexts tt = mBuildDesignCommandTexts(totals);
    EXPECT_EQ(tt.name,
              "Name C1 'StdOrder' C2 'RunOrder' C3 'PtType' C4 'Blocks' C5 'A' C6 'B' C7 &\n'Amount'\n");
    EXPECT_NE(tt.command.find("  AllRep 2;\n  Total 1.0 2.5;\n"), std::string::npos) << tt.command;
    EXPECT_NE(tt.command.find("  XMatrix 'A' 'B' 'Amount'.\n"), std::string::npos) << tt.command;
    // Process variables, numeric and text.
    CmDesignBlock process = mixture(DESIGN_SIMPLEX_CENTROID, 3);
    process.storeDesign = false;
    CmDesignFactor x1, x2;
    x1.name = "Temp";
    x1.low = 20;
    x1.high = 40;
    x2.name = "Kind";
    x2.text = true;
    x2.lowText = "low";
    x2.highText = "high";
    process.processVariables = {x1, x2};
    process.processDesign = 1;
    process.processFraction = 1;
    EXPECT_NE(mBuildDesignCommandTexts(process).command.find(
                  "  Process 2 1 1;\n  Levels 20 40 &\n \"low\" \"high\".\n"),
              std::string::npos)
        << mBuildDesignCommandTexts(process).command;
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

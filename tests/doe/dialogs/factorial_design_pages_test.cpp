// The Designs, Generators and Display Available Designs pages of Create Factorial Design: the
// catalogue's lists, the generators typed and the messages of wrong ones, and what each page's OK
// leaves in the design record.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/dialogs/factorial_design_pages.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "tablewidget/table_layout.h"

#include <functional>

namespace {

class FactorialDesignPagesTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void TearDown() override {
        host::setDialogResponder({});
        CommandSessionTest::TearDown();
    }
    // The next dialog that opens gets `step`.
    static void respond(std::function<void(host::WindowId)> step) {
        host::setDialogResponder([step](host::WindowId d) {
            // Clearing the responder destroys this closure: the step runs from a copy.
            const std::function<void(host::WindowId)> own = step;
            host::setDialogResponder({});
            own(d);
        });
    }
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    ksxtest::BoxRecorder boxes;
};

CmDesignBlock twoLevel(INT4 k, INT4 runs, INT4 type = DESIGN_FF_FRACTIONAL) {
    CmDesignBlock d;
    d.type = type;
    d.factorCount = static_cast<UINT2>(k);
    d.baseRuns = static_cast<UINT2>(runs);
    d.replicates = 1;
    d.blocks = 1;
    mResetFactorRecords(d);
    return d;
}

TEST_F(FactorialDesignPagesTest, TheTwoLevelDesignsOfEachNumberOfFactors) {
    ASSERT_EQ(mTwoLevelDesigns(2).size(), 1u);
    EXPECT_EQ(mTwoLevelDesigns(2)[0].line, "Full factorial     4        Full  2**2");
    EXPECT_EQ(mTwoLevelDesigns(7).size(), 5u);
    EXPECT_EQ(mTwoLevelDesigns(7).back().runs, 128);
    EXPECT_NE(mTwoLevelDesigns(7).back().line.find("Full"), std::string::npos);
    for (INT4 k = 8; k <= 15; ++k) {
        ASSERT_EQ(mTwoLevelDesigns(k).size(), 4u) << k;
        EXPECT_EQ(mTwoLevelDesigns(k).front().runs, 16) << k;
    }
    EXPECT_EQ(mTwoLevelDesigns(8).back().line, "1/2 fraction     128        VIII  2**(8-1)");
    EXPECT_EQ(mTwoLevelDesigns(5)[1].line, "1/2 fraction      16           V  2**(5-1)");
    EXPECT_TRUE(mTwoLevelDesigns(1).empty());
    EXPECT_TRUE(mTwoLevelDesigns(16).empty());
    // The heading's columns end where the lines' columns end.
    EXPECT_EQ(mTwoLevelDesignsHeading().size(), std::string("1/2 fraction      16           V  ").size() + 8);
}

TEST_F(FactorialDesignPagesTest, BlockCountsAndPlackettBurmanRuns) {
    EXPECT_EQ(mTwoLevelBlockCounts(5, 16, 3), (std::vector<INT4>{1, 2, 3, 4, 6, 12}));
    EXPECT_EQ(mTwoLevelBlockCounts(2, 4, 1), (std::vector<INT4>{1, 2}));
    EXPECT_EQ(mPlackettBurmanRuns(11).front(), 12);
    EXPECT_EQ(mPlackettBurmanRuns(3).front(), 8);
    EXPECT_EQ(mPlackettBurmanRuns(3).size(), 11u);
    EXPECT_EQ(mPlackettBurmanRuns(47), (std::vector<INT4>{48}));
    EXPECT_EQ(mPlackettBurmanRuns(7).front(), 8);
    EXPECT_EQ(mPlackettBurmanRuns(8).front(), 12);
}

TEST_F(FactorialDesignPagesTest, FactorGeneratorsAcceptedAndRefused) {
    struct Case {
        INT4 k, runs, fold;
        const char* typed;
        const char* message; // empty: accepted
    };
    const std::vector<Case> cases = {
        {4, 16, 0, "E=ABC F=ABD", ""},
        {4, 16, 0, "e=abc, f=abd", ""},
        {4, 16, 0, "E = ABC F = ABD", ""},
        {4, 16, 0, "", ""},
        {4, 16, 0, "F=ABD", "Factors must be specified in consecutive order from E through P."},
        {4, 16, 0, "E=ABC , F=ABD", "Valid factors are E through P."},
        {4, 16, 0, "E=ABE", "Valid factors for generators are A through D."},
        {4, 16, 0, "E=AAB", "Duplicate factors found in generator AAB."},
        {4, 16, 0, "E=", "Valid factors are E through P."},
        {4, 16, 0, "E=ABC E=ABD", "E is a duplicate factor."},
        {4, 16, 0, "E=, F=ABD", "No generator is specified for factor E"},
        {5, 8, 0, "H=ABC", "Valid factors are F through G."},
        {5, 8, 1, "F=ABC G=ABD H=ABE", ""},
        {5, 8, 1, "H=ABC", "Factors must be specified in consecutive order from F through P."},
        {5, 8, 1, "Q=ABC", "Valid factors are F through P."},
        {2, 4, 0, "D=AB", "C is the only valid factor."},
        {3, 8, 0, "E=AB", "Factors must be specified in consecutive order from D through G."},
    };
    for (const Case& c : cases) {
        CmDesignBlock d = twoLevel(c.k, c.runs);
        d.foldOver = c.fold;
        std::string message;
        const bool ok = mReadFactorGenerators(d, c.typed, message);
        EXPECT_EQ(ok, std::string(c.message).empty()) << c.typed;
        EXPECT_EQ(message, c.message) << c.typed;
    }
    CmDesignBlock d = twoLevel(4, 16);
    std::string message;
    ASSERT_TRUE(mReadFactorGenerators(d, "e=abc, f=abd", message));
    EXPECT_EQ(d.addedFactorCount, 2);
    ASSERT_EQ(d.factors.size(), 6u);
    EXPECT_EQ(d.factors[4].name, "E");
    EXPECT_EQ(d.factors[5].generator, "ABD");
    EXPECT_EQ(mFactorGeneratorsText(d), "E = ABC F = ABD");
    // Fewer generators drop the factors no longer added.
    ASSERT_TRUE(mReadFactorGenerators(d, "E=ABCD", message));
    EXPECT_EQ(d.addedFactorCount, 1);
    EXPECT_EQ(d.factors.size(), 5u);
}

TEST_F(FactorialDesignPagesTest, BlockGeneratorsAcceptedAndRefused) {
    struct Case {
        INT4 runs, replicates;
        const char* typed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {8, 1, "ABC ABD", ""},
        {8, 1, "ABC ABD ACD", "Only 2 blocks can be added."},
        {4, 1, "AB AC", "Only 1 block can be added."},
        {2, 1, "AB", "No blocks can be added."},
        {8, 1, "ABC abc", "ABC is a duplicate block."},
        {8, 1, "ABE", "Valid factors for generators are A through D."},
        {8, 1, "ABA", "Duplicate factors found in generator ABA."},
        {128, 8, "AB AC AD BC BD CD", ""},
        {128, 8, "AB AC AD BC BD CD ABC", "Only 6 blocks can be added."},
    };
    for (const Case& c : cases) {
        CmDesignBlock d = twoLevel(4, c.runs);
        d.replicates = static_cast<UINT2>(c.replicates);
        std::string message;
        EXPECT_EQ(mReadBlockGenerators(d, c.typed, message), std::string(c.message).empty()) << c.typed;
        EXPECT_EQ(message, c.message) << c.typed;
    }
    CmDesignBlock d = twoLevel(4, 8);
    std::string message;
    ASSERT_TRUE(mReadBlockGenerators(d, "abc, abd", message));
    EXPECT_EQ(d.blockGenerators, (std::vector<std::string>{"ABC", "ABD"}));
    EXPECT_EQ(mBlockGeneratorsText(d), "ABC ABD");
}

TEST_F(FactorialDesignPagesTest, TheDesignsPagesStoreWhatWasChosen) {
    // Default generators: 5 factors, the 16-run design, 3 replicates, 6 blocks, 2 centre points.
    CmDesignBlock d = twoLevel(5, 8, DESIGN_FF_FULL);
    respond([](host::WindowId w) {
        EXPECT_EQ(host::listItems(w, kFPDesignList).size(), 3u);
        host::listSetSelection(w, kFPDesignList, 1);
        host::sendMessage(w, host::WM_COMMAND, (1u << 16) | kFPDesignList, 0);
        host::listSetSelection(w, kFPReplicateList, 2);
        host::sendMessage(w, host::WM_COMMAND, (1u << 16) | kFPReplicateList, 0);
        host::listSetSelection(w, kFPCenterList, 2);
        EXPECT_EQ(host::listItems(w, kFPBlockList),
                  (std::vector<std::string>{"  1", "  2", "  3", "  4", "  6", " 12"}));
        host::listSetSelection(w, kFPBlockList, 4);
        host::clickButton(w, host::IDOK);
    });
    {
        CmFactorialDesignsDlg page(d, false);
        ASSERT_TRUE(page.mDoModal(0));
    }
    EXPECT_EQ(d.baseRuns, 16);
    EXPECT_EQ(d.replicates, 3);
    EXPECT_EQ(d.blocks, 6);
    EXPECT_EQ(d.centerPoints, 2u);
    EXPECT_TRUE(d.designSpecified);

    // Specified generators: a replicate count of 0 is refused, then the Generators page adds F.
    CmDesignBlock g = twoLevel(7, 8);
    host::setDialogResponder([](host::WindowId w) {
        if (host::dialogTemplate(w) == "FactorialDesignGenerators") {
            host::setWindowText(host::childById(w, kFPFactorGenerators), "H=ABCD");
            host::clickButton(w, host::IDOK);
            return;
        }
        // 7 factors in 8 runs leave no letter for an added factor.
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kFPGenerators)));
        host::listSetSelection(w, kFPDesignList, 1);
        host::sendMessage(w, host::WM_COMMAND, (1u << 16) | kFPDesignList, 0);
        EXPECT_TRUE(host::isWindowEnabled(host::childById(w, kFPGenerators)));
        host::setWindowText(host::childById(w, kFPReplicates), "0");
        host::clickButton(w, host::IDOK);
        host::setWindowText(host::childById(w, kFPReplicates), "2");
        host::clickButton(w, kFPGenerators);
        host::clickButton(w, host::IDOK);
    });
    {
        CmFactorialDesignsDlg page(g, false);
        ASSERT_TRUE(page.mDoModal(0));
    }
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "Please enter an integer greater than or equal to 1.");
    EXPECT_EQ(g.baseRuns, 16);
    EXPECT_EQ(g.replicates, 2);
    EXPECT_EQ(g.addedFactorCount, 1);
    EXPECT_EQ(g.factors[7].generator, "ABCD");

    // Plackett-Burman: 11 factors, the third run count (20).
    CmDesignBlock pb = twoLevel(11, 12, DESIGN_PLACKETT_BURMAN);
    respond([](host::WindowId w) {
        EXPECT_EQ(host::listItems(w, kFPPBRuns).front(), " 12");
        host::listSetSelection(w, kFPPBRuns, 2);
        host::setWindowText(host::childById(w, kFPCenter), "3");
        host::clickButton(w, host::IDOK);
    });
    {
        CmPBDesignsDlg page(pb, false);
        ASSERT_TRUE(page.mDoModal(0));
    }
    EXPECT_EQ(pb.baseRuns, 20);
    EXPECT_EQ(pb.centerPoints, 3u);
}

TEST_F(FactorialDesignPagesTest, TheGeneralFullFactorialDesignsPage) {
    CmDesignBlock d;
    d.type = DESIGN_GENERAL_FULL;
    d.factorCount = 3;
    respond([](host::WindowId w) {
        EXPECT_EQ(ksxtest::shownTableColumn(w, kFPTable, kFPLetterColumn), "A B C");
        EXPECT_EQ(ksxtest::shownTableColumn(w, kFPTable, kFPNameColumn), "A B C");
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kFPBlockOnReplicates)));
        // A count outside 2 to 10, or more than one number in a cell, gets the range message
        // and the cell cursor.
        for (const char* counts : {"2 1 3", "2 \"2 3\" 3", "2 \"\" 3"}) {
            ksxtest::typeTableColumn(w, kFPTable, kFPLevelCountColumn, counts);
            host::clickButton(w, host::IDOK);
            TABLEPOINT at{-1, -1};
            mTableControlGetActiveCell(host::childById(w, kFPTable), &at);
            EXPECT_EQ(at.x, kFPLevelCountColumn) << counts;
            EXPECT_EQ(at.y, 1) << counts;
        }
        ksxtest::typeTableColumn(w, kFPTable, kFPNameColumn, "Temp temp C");
        ksxtest::typeTableColumn(w, kFPTable, kFPLevelCountColumn, "2 2.5 3");
        host::clickButton(w, host::IDOK);
        ksxtest::typeTableColumn(w, kFPTable, kFPNameColumn, "Temp Time C");
        host::listSetSelection(w, kFPReplicateList, 2);
        host::sendMessage(w, host::WM_COMMAND, (1u << 16) | kFPReplicateList, 0);
        host::clickButton(w, kFPBlockOnReplicates);
        host::clickButton(w, host::IDOK);
    });
    {
        CmGFDesignsDlg page(d, false);
        ASSERT_TRUE(page.mDoModal(0));
    }
    ASSERT_EQ(boxes.boxes.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(boxes.boxes[static_cast<std::size_t>(i)].text,
                  "The number of levels must be an integer between 2 and 10.");
    EXPECT_EQ(boxes.boxes[3].text, "'temp' is already used for Factor A.");
    ASSERT_EQ(d.factors.size(), 3u);
    EXPECT_EQ(d.factors[1].name, "Time");
    EXPECT_EQ(d.factors[1].levelCount, 2);
    EXPECT_EQ(d.factors[2].levelText, "1 2 3");
    EXPECT_EQ(d.replicates, 3);
    EXPECT_EQ(d.blocks, 2);
}

TEST_F(FactorialDesignPagesTest, TheTableOfAvailableDesigns) {
    const std::vector<std::string> lines = CmAvailableDesignsDlg::mTableLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "   4 Full  III");
    EXPECT_EQ(lines[6], " 128                          Full VIII   VI    V    V   IV   IV   IV   IV");
}

// The table's cells are coloured by resolution: III red, IV yellow, V and higher and the full
// designs green; the run counts on the button face; cells without a design keep the table's colour.
TEST_F(FactorialDesignPagesTest, TheAvailableDesignsAreColouredByResolution) {
    constexpr uint32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00;
    struct Cell {
        INT4 factors, runs;
        uint32_t colour;
    };
    const Cell cells[] = {{2, 4, kGreen},    {3, 4, kRed},      {4, 8, kYellow},   {5, 16, kGreen},
                          {9, 16, kRed},     {6, 32, kGreen},   {15, 32, kYellow}, {8, 128, kGreen},
                          {10, 128, kGreen}, {12, 128, kYellow}};
    std::vector<uint32_t> shown;
    uint32_t empty = 0, runs = 0;
    respond([&](host::WindowId w) {
        const CmTableWidget* table = mTableControlObject(host::childById(w, kFPTable));
        ASSERT_NE(table, nullptr);
        for (const Cell& c : cells) {
            INT4 row = 0;
            while ((4 << row) < c.runs)
                ++row;
            shown.push_back(table->mColumn(c.factors - 1)->mCellColour(row));
        }
        empty = table->mColumn(14)->mCellColour(0);
        runs = table->mColumn(0)->mCellColour(5);
        host::clickButton(w, host::IDOK);
    });
    CmAvailableDesignsDlg page(false);
    ASSERT_TRUE(page.mDoModal(0));
    ASSERT_EQ(shown.size(), std::size(cells));
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], cells[i].colour)
            << cells[i].factors << " factors in " << cells[i].runs << " runs";
    EXPECT_EQ(runs, kTableButtonFaceColour);
    EXPECT_NE(empty, kRed);
    EXPECT_NE(empty, kYellow);
    EXPECT_NE(empty, kGreen);
}

} // namespace

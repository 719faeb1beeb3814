// The factors, options and results pages of Create Factorial Design and Create Response Surface
// Design: what each page takes from what is typed, its messages, Reset Defaults and Cancel.
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/design_options_pages.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/dialog_table_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class DesignCreatePagesTest : public ::testing::Test {
protected:
    void TearDown() override { host::setDialogResponder({}); }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    static void type(host::WindowId d, uint32_t id, const std::string& text) {
        host::setWindowText(host::childById(d, id), text);
    }
    static std::string shown(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
    }
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& b : boxes.boxes)
            texts.push_back(b.text);
        boxes.boxes.clear();
        return texts;
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

CmDesignBlock design(INT4 type, UINT2 factors) {
    CmDesignBlock d;
    d.type = type;
    d.factorCount = factors;
    return d;
}

// One entry typed into the create form of the factors page: names, lows, highs, then the message
// it gives (empty: accepted).
struct FactorsCase {
    INT4 type;
    const char *names, *lows, *highs, *message;
};

TEST_F(DesignCreatePagesTest, TheFactorsPageInItsCreateFormDecidesEachFactorsKind) {
    const std::vector<FactorsCase> cases = {
        {DESIGN_FF_FULL, "Temp Kind", "1 1", "5 High", ""},
        {DESIGN_BOX_BEHNKEN, "Temp Kind Time", "1 1 0", "5 High 1", "Factors must be numeric."},
        {DESIGN_BOX_BEHNKEN, "Temp Kind Time", "1 Low 0", "5 High 1", "Factors must be numeric."},
        {DESIGN_FF_FULL, "Temp temp", "1 1", "5 2", "'temp' is already used for Factor A."},
        {DESIGN_FF_FULL, "Temp Kind", "1234567890123456 1", "5 2",
         "123456789012345... is too long a number."},
        {DESIGN_FF_FULL, "Temp Kind", "5 1", "1 2", "Low level must be less than the high level."},
        {DESIGN_FF_FULL, "Temp Kind", "\"\" 1", "x 2", "Text levels may not be empty."},
        {DESIGN_FF_FULL, "Temp Kind", "a\"b 1", "x 2", "Levels cannot contain embedded \"'s"},
        {DESIGN_FF_FULL, "Temp Kind", "a 1", "\"\" 2", "Text levels may not be empty."},
        {DESIGN_FF_FULL, "Temp Kind", "low 1", "LOW 2", "The levels of a factor must all differ."},
        {DESIGN_PLACKETT_BURMAN, "Temp Ki#nd", "1 1", "5 2", "*"},
    };
    for (const FactorsCase& c : cases) {
        CmDesignBlock d = design(c.type, c.type == DESIGN_BOX_BEHNKEN ? 3 : 2);
        script({[&c](host::WindowId w) {
            ksxtest::typeTableColumn(w, kDFTable, kDFNameColumn, c.names);
            ksxtest::typeTableColumn(w, kDFTable, kDFLowColumn, c.lows);
            ksxtest::typeTableColumn(w, kDFTable, kDFHighColumn, c.highs);
            host::clickButton(w, host::IDOK);
            if (!host::isDialogEnded(w))
                host::clickButton(w, host::IDCANCEL);
        }});
        CmDesignFactorsDlg page(d, DesignFactorsCreate{c.type == DESIGN_BOX_BEHNKEN});
        const bool ok = page.mDoModal(0);
        const std::vector<std::string> shownMessages = messages();
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(ok) << c.names;
            EXPECT_TRUE(shownMessages.empty()) << c.names;
        } else if (std::string(c.message) == "*") {
            EXPECT_FALSE(ok) << c.names; // the name check shows its own message
            EXPECT_EQ(shownMessages.size(), 1u);
        } else {
            EXPECT_FALSE(ok) << c.names;
            EXPECT_EQ(shownMessages, std::vector<std::string>{c.message}) << c.names;
        }
    }
}

TEST_F(DesignCreatePagesTest, TheCreateFormWritesNamesKindsAndWhetherLevelsAreGiven) {
    CmDesignBlock d = design(DESIGN_FF_FRACTIONAL, 3);
    d.addedFactorCount = 0;
    script({[](host::WindowId w) {
        // A factorial design's page shows one row per factor: letters and -1, 1 to start with.
        EXPECT_EQ(ksxtest::shownTableColumn(w, kDFTable, kDFNameColumn), "A B C");
        EXPECT_EQ(ksxtest::shownTableColumn(w, kDFTable, kDFLowColumn), "-1 -1 -1");
        ksxtest::typeTableColumn(w, kDFTable, kDFNameColumn, "Temp \"\" Operator");
        ksxtest::typeTableColumn(w, kDFTable, kDFLowColumn, "100 -1 1");
        ksxtest::typeTableColumn(w, kDFTable, kDFHighColumn, "200 1 \"Second shift\"");
        host::clickButton(w, host::IDOK);
    }});
    CmDesignFactorsDlg page(d, DesignFactorsCreate{});
    ASSERT_TRUE(page.mDoModal(0));
    ASSERT_EQ(d.factors.size(), 3u);
    EXPECT_EQ(d.factors[0].name, "Temp");
    EXPECT_EQ(d.factors[1].name, "B");
    EXPECT_EQ(d.factors[2].name, "Operator");
    EXPECT_FALSE(d.factors[0].text);
    EXPECT_EQ(d.factors[0].high, 200);
    EXPECT_TRUE(d.factors[2].text);
    EXPECT_EQ(d.factors[2].lowText, "1");
    EXPECT_EQ(d.factors[2].highText, "Second shift");
    EXPECT_TRUE(d.levelsGiven);
    EXPECT_NE(mBuildDesignCommandTexts(d).command.find("  Levels 100 200 -1 1 \"1\" \"Second shift\""),
              std::string::npos);

    // Reset Defaults gives letters and -1, 1: no levels are then given.
    script({[](host::WindowId w) {
        host::clickButton(w, kResetDefaultsId);
        EXPECT_EQ(ksxtest::shownTableColumn(w, kDFTable, kDFNameColumn), "A B C");
        EXPECT_EQ(ksxtest::shownTableColumn(w, kDFTable, kDFHighColumn), "1 1 1");
        host::clickButton(w, host::IDOK);
    }});
    CmDesignFactorsDlg again(d, DesignFactorsCreate{});
    ASSERT_TRUE(again.mDoModal(0));
    EXPECT_FALSE(d.levelsGiven);
    EXPECT_FALSE(d.factors[2].text);
}

TEST_F(DesignCreatePagesTest, CubeOrAxialPointsTakeEffectAtOnceEvenWhenCancelled) {
    CmDesignBlock d = design(DESIGN_CENTRAL_COMPOSITE, 2);
    d.factors.clear();
    script({[](host::WindowId w) {
        EXPECT_TRUE(host::isChecked(w, kDFCubePoints));
        ksxtest::typeTableColumn(w, kDFTable, kDFLowColumn, "10 20");
        host::clickButton(w, kDFAxialPoints);
        host::clickButton(w, host::IDCANCEL);
    }});
    CmDesignFactorsDlg page(d, DesignFactorsCreate{true});
    EXPECT_EQ(page.caption, "Create Response Surface Design - Factors");
    EXPECT_FALSE(page.mDoModal(0));
    EXPECT_TRUE(d.inscribed);
    EXPECT_EQ(d.factors[0].low, -1);
}

TEST_F(DesignCreatePagesTest, GeneralFactorialFactorsInTheCreateFormMayBecomeText) {
    CmDesignBlock d = design(DESIGN_GENERAL_FULL, 2);
    d.factors.resize(2);
    d.factors[0].levelCount = 3;
    d.factors[1].levelCount = 2;
    script({[](host::WindowId w) {
        EXPECT_EQ(ksxtest::tableCell(w, kDFTable, kDFLevelValuesColumn, 0), "1 2 3");
        ksxtest::typeTableColumn(w, kDFTable, kDFNameColumn, "Oven Kind");
        ksxtest::typeTableCell(w, kDFTable, kDFLevelValuesColumn, 1, "a \"b c\"");
        host::clickButton(w, host::IDOK);
    }});
    CmGeneralFactorialDlg page(d, DesignFactorsCreate{});
    ASSERT_TRUE(page.mDoModal(0));
    EXPECT_FALSE(d.factors[0].text);
    EXPECT_TRUE(d.factors[1].text);
    EXPECT_EQ(d.factors[1].levelText, "a \"b c\"");
    EXPECT_TRUE(d.levelsGiven);
    EXPECT_EQ(d.factors[0].name, "Oven");

    script({[](host::WindowId w) {
        ksxtest::typeTableCell(w, kDFTable, kDFLevelValuesColumn, 1, "1 2");
        host::clickButton(w, host::IDOK);
    }});
    CmGeneralFactorialDlg again(d, DesignFactorsCreate{});
    ASSERT_TRUE(again.mDoModal(0));
    EXPECT_FALSE(d.factors[1].text);
    EXPECT_FALSE(d.levelsGiven);
}

TEST_F(DesignCreatePagesTest, TwoLevelOptionsFoldFractionAndBase) {
    // 7 factors in 32 runs: four fractions.
    CmDesignBlock d = design(DESIGN_FF_FRACTIONAL, 7);
    d.baseRuns = 32;
    script({[](host::WindowId w) {
        EXPECT_TRUE(host::isChecked(w, kDONoFold));
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kDOFoldFactor)));
        EXPECT_EQ(host::listCount(w, kDOFoldFactor), 7);
        host::clickButton(w, kDOFoldOne);
        host::listSetSelection(w, kDOFoldFactor, 1);
        host::clickButton(w, kDOFractionNumber);
        type(w, kDOFraction, "5");
        host::clickButton(w, host::IDOK);
        type(w, kDOFraction, "2");
        type(w, kDOBase, "12.7");
        host::clickButton(w, host::IDOK);
        type(w, kDOBase, "2147000001"); // above what the design command takes
        host::clickButton(w, host::IDOK);
        type(w, kDOBase, "9");
        host::clickButton(w, host::IDOK);
    }});
    CmFactorialOptionsDlg page(d);
    ASSERT_TRUE(page.mDoModal(0));
    const std::vector<std::string> shownMessages = messages();
    ASSERT_EQ(shownMessages.size(), 3u); // the fraction out of range, the base not a whole number
    // Folding doubles the base runs: FFDesign takes fraction numbers 1 and 2 only.
    EXPECT_EQ(shownMessages[0],
              "Please enter an integer greater than or equal to 1 and less than or equal to 2.");
    EXPECT_EQ(shownMessages[2],
              "Please enter an integer greater than or equal to 1 and less than or equal to 2147000000.");
    EXPECT_EQ(d.foldOver, 2);
    EXPECT_EQ(d.foldFactor, 2);
    EXPECT_EQ(d.fraction, 2);
    EXPECT_TRUE(d.seedGiven);
    EXPECT_EQ(d.randomSeed, 9);
    const std::string command = mBuildDesignCommandTexts(d).command;
    for (const char* part : {"  Randomize 9;\n", "  Fold B;\n", "  Fraction 2;\n"})
        EXPECT_NE(command.find(part), std::string::npos) << part << command;

    // Randomize cleared keeps the base in the record, not given; reopening shows it again.
    script({[](host::WindowId w) {
        host::clickButton(w, kDORandomize);
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kDOBase)));
        host::clickButton(w, host::IDOK);
    }});
    CmFactorialOptionsDlg off(d);
    ASSERT_TRUE(off.mDoModal(0));
    EXPECT_FALSE(d.randomize);
    EXPECT_FALSE(d.seedGiven);
    EXPECT_EQ(d.randomSeed, 9);
    script({[](host::WindowId w) {
        EXPECT_EQ(shown(w, kDOBase), "9");
        host::clickButton(w, kResetDefaultsId);
        EXPECT_TRUE(host::isChecked(w, kDORandomize));
        EXPECT_TRUE(host::isChecked(w, kDOPrincipal));
        EXPECT_TRUE(host::isChecked(w, kDONoFold));
        EXPECT_EQ(shown(w, kDOBase), "");
        host::clickButton(w, host::IDCANCEL);
    }});
    CmFactorialOptionsDlg reset(d);
    EXPECT_FALSE(reset.mDoModal(0));
    EXPECT_EQ(d.foldOver, 2); // Cancel keeps the record

    // A full factorial has no fractions to choose.
    CmDesignBlock full = design(DESIGN_FF_FULL, 3);
    full.baseRuns = 8;
    script({[](host::WindowId w) {
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kDOFractionNumber)));
        host::clickButton(w, host::IDOK);
    }});
    CmFactorialOptionsDlg fullPage(full);
    ASSERT_TRUE(fullPage.mDoModal(0));
    EXPECT_EQ(full.fraction, 0);
}

TEST_F(DesignCreatePagesTest, TwoLevelOptionsOfferTheFractionsTheFoldLeaves) {
    // 7 factors in 32 runs: four fractions unfolded, two folded.
    CmDesignBlock d = design(DESIGN_FF_FRACTIONAL, 7);
    d.baseRuns = 32;
    script({[](host::WindowId w) {
        host::clickButton(w, kDOFractionNumber);
        type(w, kDOFraction, "3");
        host::clickButton(w, kDOFoldAll);
        host::clickButton(w, host::IDOK); // refused: 3 of 2 fractions
        host::clickButton(w, kDONoFold);
        host::clickButton(w, host::IDOK);
    }});
    CmFactorialOptionsDlg page(d);
    ASSERT_TRUE(page.mDoModal(0));
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Please enter an integer greater than or equal to 1 and less than or equal to 2."});
    EXPECT_EQ(d.foldOver, 0);
    EXPECT_EQ(d.fraction, 3);

    // 5 factors in 16 runs: folded, the half fraction has only its principal fraction.
    CmDesignBlock half = design(DESIGN_FF_FRACTIONAL, 5);
    half.baseRuns = 16;
    half.fraction = 2;
    script({[](host::WindowId w) {
        EXPECT_TRUE(host::isChecked(w, kDOFractionNumber));
        EXPECT_EQ(shown(w, kDOFraction), "2");
        host::clickButton(w, kDOFoldOne);
        EXPECT_TRUE(host::isChecked(w, kDOPrincipal));
        for (const uint32_t id : {kDOFractionLabel, kDOPrincipal, kDOFractionNumber, kDOFraction})
            EXPECT_FALSE(host::isWindowEnabled(host::childById(w, id))) << id;
        host::clickButton(w, kDONoFold);
        EXPECT_TRUE(host::isWindowEnabled(host::childById(w, kDOFractionNumber)));
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kDOFraction)));
        host::clickButton(w, kDOFoldAll);
        host::clickButton(w, host::IDOK);
    }});
    CmFactorialOptionsDlg folded(half);
    ASSERT_TRUE(folded.mDoModal(0));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(half.foldOver, 1);
    EXPECT_EQ(half.fraction, 0);
    EXPECT_EQ(mBuildDesignCommandTexts(half).command.find("Fraction"), std::string::npos);

    // Reopened folded: the fraction choices stay off until the fold is taken away; Reset Defaults
    // unfolds and offers them again.
    script({[](host::WindowId w) {
        EXPECT_FALSE(host::isWindowEnabled(host::childById(w, kDOFractionNumber)));
        host::clickButton(w, kResetDefaultsId);
        EXPECT_TRUE(host::isWindowEnabled(host::childById(w, kDOFractionNumber)));
        EXPECT_TRUE(host::isChecked(w, kDOPrincipal));
        host::clickButton(w, host::IDCANCEL);
    }});
    CmFactorialOptionsDlg again(half);
    EXPECT_FALSE(again.mDoModal(0));
    EXPECT_EQ(half.foldOver, 1);
}

TEST_F(DesignCreatePagesTest, SharedOptionsTakeABaseAsAWholeNumber) {
    CmDesignBlock d = design(DESIGN_CENTRAL_COMPOSITE, 2);
    script({[](host::WindowId w) {
        type(w, kDOBase, "0");
        host::clickButton(w, host::IDOK);
        type(w, kDOBase, "abc");
        host::clickButton(w, host::IDOK);
        type(w, kDOBase, "12.7");
        host::clickButton(w, kDOStore);
        host::clickButton(w, host::IDOK);
    }});
    CmDesignOptionsDlg page(d, true);
    EXPECT_EQ(page.caption, "Create Response Surface Design - Options");
    ASSERT_TRUE(page.mDoModal(0));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Please enter a number greater than or equal to 1 and less than or equal to 2147000000.",
                  "Please enter a number."}));
    EXPECT_EQ(d.randomSeed, 12);
    EXPECT_TRUE(d.seedGiven);
    EXPECT_FALSE(d.storeDesign);
}

TEST_F(DesignCreatePagesTest, ResultsPagesChooseThePrintoutAndTheAliasOrder) {
    struct Case {
        uint32_t button;
        INT4 code;
        const char* brief; // the subcommand the command carries, "" for none
    };
    for (const Case& c : std::vector<Case>{{kDRNone, 1, "  Brief 0"},
                                           {kDRSummary, 2, "  Brief 1"},
                                           {kDRAlias, 0, ""},
                                           {kDRData, 3, "  Brief 3"},
                                           {kDRRelation, 4, "  Brief 4"}}) {
        CmDesignBlock d = design(DESIGN_FF_FRACTIONAL, 9);
        d.baseRuns = 16;
        script({[&c](host::WindowId w) {
            EXPECT_EQ(host::listCount(w, kDROrderList), 4); // 9 factors: orders 1 to 4
            host::clickButton(w, c.button);
            host::clickButton(w, kDRAliasOrder);
            host::listSetSelection(w, kDROrderList, 2);
            host::clickButton(w, host::IDOK);
        }});
        CmFactorialResultsDlg page(d);
        ASSERT_TRUE(page.mDoModal(0));
        EXPECT_EQ(d.printout, c.code);
        EXPECT_TRUE(d.aliasChosen);
        EXPECT_EQ(d.aliasOrder, 3);
        const std::string command = mBuildDesignCommandTexts(d).command;
        EXPECT_EQ(command.find("  Brief") != std::string::npos, std::string(c.brief) != "") << command;
        if (std::string(c.brief) != "") {
            EXPECT_NE(command.find(c.brief), std::string::npos) << command;
        }
        EXPECT_NE(command.find("  Alias 3"), std::string::npos) << command;
    }
    EXPECT_EQ(mLargestAliasOrder(12), 3);
    EXPECT_EQ(mLargestAliasOrder(7), 7);

    CmDesignBlock rs = design(DESIGN_BOX_BEHNKEN, 3);
    rs.printout = 3;
    script({[](host::WindowId w) {
        EXPECT_TRUE(host::isChecked(w, kDRSummary));
        host::clickButton(w, kResetDefaultsId);
        EXPECT_TRUE(host::isChecked(w, kDRAlias));
        host::clickButton(w, kDRNone);
        host::clickButton(w, host::IDOK);
    }});
    CmRSResultsDlg page(rs);
    ASSERT_TRUE(page.mDoModal(0));
    EXPECT_EQ(rs.printout, 1);
}

} // namespace

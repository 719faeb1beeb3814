// The pages of Analyze Factorial and Response Surface Design, run on their own over a design and
// its analysis settings: what each shows, what it refuses and what its OK, Cancel and Reset
// Defaults leave in the settings.
#include "doe/dialogs/analyze_design_pages.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/plot_pages.h"
#include "doe/dialogs/rs_design_dialog.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "support/dialog_table_cells.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Step = std::function<void(host::WindowId)>;

class AnalyzeDesignPagesTest : public ::testing::Test {
protected:
    void TearDown() override { host::setDialogResponder({}); }
    // Runs `page` with `step` as the user; true when it ended with OK.
    static bool run(CmModalDialog& page, Step step) {
        host::setDialogResponder(std::move(step));
        return page.mDoModal(0);
    }
    static void changeSelection(host::WindowId d, uint32_t list, int item) {
        host::listSetSelection(d, list, item);
        host::sendMessage(d, host::WM_COMMAND, (1u << 16) | list, 0);
    }
    static void pick(host::WindowId d, uint32_t list, std::initializer_list<int> items) {
        host::listSelectItemRange(d, list, 0, host::listCount(d, list) - 1, false);
        for (int i : items)
            host::listSelectItemRange(d, list, i, i, true);
    }
    // A two-level full factorial design of k factors named after their letters.
    static CmDesignBlock factorial(INT4 k, INT4 type = DESIGN_FF_FULL) {
        CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
        d.type = type;
        d.factorCount = static_cast<UINT2>(k);
        d.factors.assign(static_cast<std::size_t>(k), CmDesignFactor{});
        for (INT4 i = 0; i < k; ++i)
            d.factors[static_cast<std::size_t>(i)].name = "F" + std::to_string(i + 1);
        d.termCodes = CmAnalyzeDesignDlg::mDefaultTermCodes(d);
        return d;
    }
    static CmDesignAnalysis analysisOf(const CmDesignBlock& d) {
        return CmAnalyzeDesignDlg::mDefaultAnalysis(d);
    }

    ksxtest::BoxRecorder boxes;
};

TEST_F(AnalyzeDesignPagesTest, FactorialTermsPageOffersOrdersAndKeepsTheModelHierarchical) {
    EXPECT_EQ(CmAnalyzeTermsDlg::mOrdersOffered(3), 3);
    EXPECT_EQ(CmAnalyzeTermsDlg::mOrdersOffered(12), 3);
    EXPECT_EQ(CmAnalyzeTermsDlg::mOrdersOffered(9), 4);
    EXPECT_EQ(CmAnalyzeTermsDlg::mOrdersOffered(16), 1);
    EXPECT_EQ(CmAnalyzeTermsDlg::mTermsUpThrough(3, 3).size(), 7u);

    CmDesignBlock design = factorial(3);
    CmDesignAnalysis analysis = analysisOf(design);
    std::vector<std::string> selected, available;
    // Order 2: ABC stays available; removing B then refuses AB; adding A again is refused.
    CmAnalyzeTermsDlg page(design, analysis);
    EXPECT_TRUE(run(page, [&](host::WindowId d) {
        EXPECT_EQ(host::listItems(d, kATSelected),
                  (std::vector<std::string>{"A:F1", "B:F2", "C:F3", "AB", "AC", "BC", "ABC"}));
        changeSelection(d, kATOrder, 1);
        selected = host::listItems(d, kATSelected);
        available = host::listItems(d, kATAvailable);
        pick(d, kATSelected, {1});
        host::clickButton(d, kATRemove);
        host::clickButton(d, host::IDOK);
        pick(d, kATAvailable, {0});
        host::clickButton(d, kATAdd);
        pick(d, kATAvailable, {1});
        host::clickButton(d, kATAdd);
        // The model without the interactions of B.
        for (const char* term : {"AB", "BC"}) {
            const std::vector<std::string> items = host::listItems(d, kATSelected);
            const int at = static_cast<int>(std::find(items.begin(), items.end(), term) - items.begin());
            pick(d, kATSelected, {at});
            host::clickButton(d, kATRemove);
        }
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(selected, (std::vector<std::string>{"A:F1", "B:F2", "C:F3", "AB", "AC", "BC"}));
    EXPECT_EQ(available, (std::vector<std::string>{"A:F1", "B:F2", "C:F3", "ABC"}));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "To include the interaction \"AB\", term \"B\" must also be selected");
    EXPECT_EQ(boxes.boxes[1].text, "The term \"A:F1\" has already been selected.");
    // B came back by its ">" click; the term list is the main effects and AC.
    EXPECT_EQ(design.termCodes, (std::vector<INT4>{1, 2, 3, 13}));
    EXPECT_EQ(analysis.terms, (std::vector<bool>{true, true, true, true}));
}

TEST_F(AnalyzeDesignPagesTest, FactorialTermsPageCrossesAndChecksGeneralModels) {
    CmDesignBlock design = factorial(3, DESIGN_GENERAL_FULL);
    CmDesignAnalysis analysis = analysisOf(design);
    analysis.terms = {true, true, true};
    CmAnalyzeTermsDlg page(design, analysis);
    EXPECT_FALSE(run(page, [](host::WindowId d) {
        EXPECT_EQ(host::childById(d, kATCenter), 0u); // no centre points for general factorials
        // A, B, C and ABC only: not hierarchical.
        pick(d, kATAvailable, {0, 1, 2});
        host::clickButton(d, kATCross);
        host::clickButton(d, host::IDOK);
        host::clickButton(d, kATRemoveAll);
        host::clickButton(d, host::IDOK);
        host::clickButton(d, host::IDCANCEL);
    }));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "General factorial model is non-hierarchical.");
    EXPECT_EQ(boxes.boxes[1].text, "At least one term must be selected.");
    EXPECT_EQ(design.termCodes, (std::vector<INT4>{1, 2, 3}));
}

TEST_F(AnalyzeDesignPagesTest, SurfaceTermsPageChoosesByKindOfModel) {
    CmDesignBlock design = CmRSDesignDlg::mDefaultDesign();
    design.factorCount = 3;
    design.factors.resize(3);
    design.termCodes = CmAnalyzeDesignDlg::mDefaultTermCodes(design);
    CmDesignAnalysis analysis = analysisOf(design);
    std::vector<std::string> chosen;
    CmAnalyzeTermPageDlg page(AnalyzeTermPage::SurfaceTerms, design, analysis);
    EXPECT_TRUE(run(page, [&chosen](host::WindowId d) {
        EXPECT_EQ(host::listSelection(d, kATOrder), 3); // full quadratic
        changeSelection(d, kATOrder, 1);
        chosen = host::listItems(d, kATSelected);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(chosen.size(), 6u);
    EXPECT_EQ(chosen.at(3), "AA");
    EXPECT_EQ(analysis.terms, (std::vector<bool>{true, true, true, true, true, true, false, false, false}));

    // Reset Defaults then Cancel keeps the chosen terms; AB without B is refused.
    CmAnalyzeTermPageDlg again(AnalyzeTermPage::SurfaceTerms, design, analysis);
    EXPECT_FALSE(run(again, [](host::WindowId d) {
        EXPECT_EQ(host::listSelection(d, kATOrder), 1);
        host::clickButton(d, kResetDefaultsId);
        EXPECT_EQ(host::listItems(d, kATSelected).size(), 9u);
        pick(d, kATSelected, {1});
        host::clickButton(d, kATRemove);
        host::clickButton(d, host::IDOK);
        host::clickButton(d, host::IDCANCEL);
    }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "To include the interaction \"BB\", term \"B\" must also be selected");
    EXPECT_EQ(analysis.terms, (std::vector<bool>{true, true, true, true, true, true, false, false, false}));
}

TEST_F(AnalyzeDesignPagesTest, ResultsPagesStoreDisplayAliasAndMeans) {
    CmDesignBlock design = factorial(3);
    CmDesignAnalysis analysis = analysisOf(design);
    // The Plackett-Burman page's means follow the listed terms, not the list positions.
    analysis.terms = {true, false, true, false, false, false, false};
    CmAnalyzeTermPageDlg pb(AnalyzeTermPage::PlackettBurmanResults, design, analysis);
    EXPECT_TRUE(run(pb, [](host::WindowId d) {
        EXPECT_EQ(host::listItems(d, kATAvailable), (std::vector<std::string>{"A:F1", "C:F3"}));
        pick(d, kATAvailable, {1});
        host::clickButton(d, kATAdd);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(analysis.meansTerms.at(2), true);
    EXPECT_EQ(analysis.meansTerms.at(1), false);

    analysis = analysisOf(design);
    CmAnalyzeTermPageDlg results(AnalyzeTermPage::FactorialResults, design, analysis);
    EXPECT_TRUE(run(results, [](host::WindowId d) {
        EXPECT_TRUE(host::isChecked(d, kARUnusual));
        EXPECT_TRUE(host::isChecked(d, kARAliasDefault));
        EXPECT_EQ(host::listCount(d, kARAliasOrders), 3);
        host::clickButton(d, kARCoefficients);
        host::clickButton(d, kARAliasOrder);
        host::listSetSelection(d, kARAliasOrders, 1);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(analysis.printout, 3);
    EXPECT_EQ(analysis.aliasOption, 2);
    EXPECT_EQ(analysis.aliasOrder, 2);

    // Response-surface results: a level without a button opens with none checked; OK then stores 2.
    CmDesignBlock surface = CmRSDesignDlg::mDefaultDesign();
    analysis.printout = 4;
    CmAnalyzeRSResultsDlg rs(surface, analysis);
    EXPECT_TRUE(run(rs, [](host::WindowId d) {
        for (uint32_t id : {kARNoDisplay, kARCoefficients, kARUnusual, kARFullTable})
            EXPECT_FALSE(host::isChecked(d, id));
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(analysis.printout, 2);
    CmAnalyzeRSResultsDlg reset(surface, analysis);
    EXPECT_FALSE(run(reset, [](host::WindowId d) {
        host::clickButton(d, kResetDefaultsId);
        host::clickButton(d, host::IDCANCEL);
    }));
    EXPECT_EQ(analysis.printout, 2);
}

TEST_F(AnalyzeDesignPagesTest, StoragePageShowsTheBoxesOfTheDesignType) {
    struct Case {
        INT4 type;
        const char* caption;
        bool effects, model;
    };
    for (const Case& c :
         {Case{DESIGN_FF_FULL, "Analyze Factorial Design - Storage", true, true},
          Case{DESIGN_GENERAL_FULL, "Analyze Factorial Design - Storage", false, false},
          Case{DESIGN_CENTRAL_COMPOSITE, "Analyze Response Surface Design - Storage", false, true}}) {
        CmDesignBlock design = factorial(2, c.type);
        CmDesignAnalysis analysis = analysisOf(design);
        analysis.storage[10] = true;
        CmAnalyzeStorageDlg page(design, analysis);
        EXPECT_EQ(page.caption, c.caption);
        EXPECT_TRUE(run(page, [&c](host::WindowId d) {
            EXPECT_EQ(host::childById(d, kAFStoreEffects) != 0, c.effects);
            EXPECT_EQ(host::childById(d, kAFStoreFactorial) != 0, c.model);
            host::clickButton(d, kAFStoreCook);
            host::clickButton(d, host::IDOK);
        }));
        EXPECT_TRUE(analysis.storage[8]) << c.type;
        EXPECT_EQ(analysis.storage[10], c.model) << c.type;
    }
}

TEST_F(AnalyzeDesignPagesTest, ContoursPageChecksLevelsAndValues) {
    struct Case {
        uint32_t choice;
        const char* typed;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {kPPLevelsNumber, "1",
         "Please enter an integer greater than or equal to 2 and less than or equal to 15."},
        {kPPLevelsNumber, "16",
         "Please enter an integer greater than or equal to 2 and less than or equal to 15."},
        {kPPLevelsNumber, "2", ""},
        {kPPLevelsNumber, "15", ""},
        {kPPLevelsValues, "1 2 x", "x is not a numeric value."},
        {kPPLevelsValues, "4", "You must enter 2 - 15 values."},
        {kPPLevelsValues, "", "You must enter 2 - 15 values."},
        {kPPLevelsValues, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", ""},
    };
    for (const Case& c : cases) {
        SurfacePlotSettings settings;
        settings.kind = 0;
        boxes.boxes.clear();
        CmPlotContoursDlg page(settings);
        int start = -1, length = -1;
        const bool accepted = run(page, [&c, &start, &length](host::WindowId d) {
            host::clickButton(d, c.choice);
            host::setWindowText(
                host::childById(d, c.choice == kPPLevelsNumber ? kPPLevelCount : kPPLevelValues), c.typed);
            host::clickButton(d, kPPSolid);
            host::clickButton(d, host::IDOK);
            if (!host::isDialogEnded(d)) {
                host::editSelection(d, kPPLevelValues, start, length);
                host::clickButton(d, host::IDCANCEL);
            }
        });
        EXPECT_EQ(accepted, *c.message == '\0') << c.typed;
        if (accepted) {
            EXPECT_EQ(settings.levelsText, c.typed);
            EXPECT_EQ(settings.levelsOption, c.choice == kPPLevelsNumber ? 1 : 2);
            EXPECT_TRUE(settings.oneLineType);
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(boxes.boxes[0].text, c.message);
            EXPECT_EQ(settings.levelsOption, 0);
        }
        if (std::string(c.typed) == "1 2 x") {
            EXPECT_EQ(start, 4); // the item refused is selected
            EXPECT_EQ(length, 1);
        }
    }
}

TEST_F(AnalyzeDesignPagesTest, OptionsAndWireframePagesStoreWhatIsGiven) {
    SurfacePlotSettings settings;
    settings.kind = 1;
    CmPlotOptionsDlg options(settings);
    EXPECT_EQ(options.caption, "Contour/Surface (Wireframe) Plots - Surface - Options");
    EXPECT_TRUE(run(options, [](host::WindowId d) {
        host::clickButton(d, kPPXDefine);
        host::setWindowText(host::childById(d, kPPXMin), "3");
        host::clickButton(d, kPPYDefine);
        host::setWindowText(host::childById(d, kPPYMin), "2");
        host::setWindowText(host::childById(d, kPPYMax), "1");
        host::clickButton(d, host::IDOK);
        // Y back to its defaults: the values typed are not stored.
        host::clickButton(d, kPPYDefault);
        host::clickButton(d, host::IDOK);
    }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The maximum Y scale must be greater than the mininum.");
    EXPECT_TRUE(settings.hasXMin);
    EXPECT_EQ(settings.xMin, 3);
    EXPECT_FALSE(settings.hasXMax);
    EXPECT_FALSE(settings.hasYMin || settings.hasYMax);

    settings.edgeColor = 4;
    settings.surfaceColor = 5;
    CmPlotWireframeDlg wireframe(settings);
    EXPECT_TRUE(run(wireframe, [](host::WindowId d) {
        EXPECT_EQ(host::listSelection(d, kPPWireColor), 4);
        host::clickButton(d, kResetDefaultsId);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(settings.edgeColor, 1);
    EXPECT_EQ(settings.surfaceColor, 0);
}

TEST_F(AnalyzeDesignPagesTest, HoldSettingsPageChecksEachRow) {
    CmDesignBlock design = factorial(2, DESIGN_GENERAL_FULL);
    design.factors[0].low = 10;
    design.factors[0].high = 20;
    design.factors[1].text = true;
    design.factors[1].lowText = "Old";
    design.factors[1].highText = "New";
    SurfacePlotSettings settings;
    settings.kind = 4;
    settings.holds = {12, 0};
    INT4 choice = 2;
    CmPlotHoldSettingsDlg page(design, settings, choice);
    EXPECT_EQ(page.caption, "Contour/Surface (Wireframe) Plots - Contour - Settings");
    std::string high, names, letters;
    bool dropList = false;
    EXPECT_TRUE(run(page, [&](host::WindowId d) {
        EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kPPHoldMiddle))); // a text factor
        letters = ksxtest::shownTableColumn(d, kPPFactorTable, 0);
        names = ksxtest::shownTableColumn(d, kPPFactorTable, kPPNameColumn);
        const CmTableWidget* widget = mTableControlObject(host::childById(d, kPPFactorTable));
        dropList = widget != nullptr &&
                   (widget->mColumn(kPPSettingColumn)->mRowStyle(1) & TCS_DROPLIST) != 0 &&
                   (widget->mColumn(kPPSettingColumn)->mRowStyle(0) & TCS_DROPLIST) == 0;
        host::clickButton(d, kPPHoldHigh);
        high = ksxtest::tableCell(d, kPPFactorTable, kPPSettingColumn, 1);
        ksxtest::typeTableCell(d, kPPFactorTable, kPPSettingColumn, 1, "Newer");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableCell(d, kPPFactorTable, kPPSettingColumn, 1, "Old");
        ksxtest::typeTableCell(d, kPPFactorTable, kPPSettingColumn, 0, "abc");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableCell(d, kPPFactorTable, kPPSettingColumn, 0, ""); // keeps its value
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(letters, "A B");
    EXPECT_EQ(names, "F1 F2");
    EXPECT_TRUE(dropList); // the text factor's cell chooses between its two levels
    EXPECT_EQ(high, "New");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Incorrect level for holding text factor.");
    EXPECT_EQ(boxes.boxes[1].text, "Setting values must be numeric.");
    EXPECT_EQ(settings.holds, (std::vector<double>{12, 0}));
    EXPECT_EQ(choice, 1);
}

} // namespace

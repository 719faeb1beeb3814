// Select Optimal Design: the checks of its settings and the OptDesign text it builds, and the
// selected runs stored with the design in a new worksheet.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/dialogs/optimal_design_dialog.h"
#include "doe/dialogs/optimal_design_state.h"
#include "doe/optimal/optimal_design_store.h"
#include "messages/message_ids.h"
#include "support/command_session.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

namespace {

// A response-surface design of `factors` factors in C5 on, its blocks in C4.
OptimalDesignColumns surfaceColumns(INT4 factors, INT4 blocks = 1) {
    OptimalDesignColumns c;
    for (INT4 i = 0; i < factors; ++i)
        c.factors.push_back(5 + i);
    c.blocks = 4;
    c.blockCount = blocks;
    c.carried = {1, 2};
    c.columnText = [](INT4 n) { return n >= 1 && n <= 20 ? "C" + std::to_string(n) : std::string(); };
    c.numberOf = [](const std::string&) { return 0; };
    c.nameUsed = [](const std::string&) { return false; };
    c.freeColumn = 9;
    return c;
}

OptimalDesignSettings allTerms(const OptimalDesignColumns& c, INT4 points) {
    OptimalDesignSettings s = CmSelectOptDesignDlg::mDefaults(c);
    s.termsChosen = true;
    s.points = points;
    // A mixture's terms as its terms page lists them: the linear and blending terms chosen.
    if (c.mixture)
        for (const auto& term : mCandidateTerms(c)) {
            MixtureTerm t;
            for (INT4 f : term)
                t.columns.push_back(c.factors[static_cast<std::size_t>(f)]);
            t.chosen = true;
            s.mixtureTerms.push_back(t);
        }
    return s;
}

// The model text of a mixture's chosen terms as the command-definition model writes it.
std::string mixtureText(const std::vector<MixtureTerm>& terms) {
    std::string out;
    for (const MixtureTerm& t : terms) {
        if (!t.chosen)
            continue;
        std::string term;
        for (INT4 n : t.columns)
            term += (term.empty() ? "C" : "*C") + std::to_string(n);
        out += (out.empty() ? "" : " &\n   ") + term;
    }
    return out + ";\n";
}

} // namespace

TEST(OptimalDesignText, ChecksOfTheSettings) {
    const OptimalDesignColumns three = surfaceColumns(3);
    const OptimalDesignColumns blocked = surfaceColumns(3, 3);
    OptimalDesignColumns mixture = surfaceColumns(3);
    mixture.mixture = true;
    OptimalDesignColumns withResponse = surfaceColumns(3);
    withResponse.responses = {10};
    struct Case {
        const char* what;
        const OptimalDesignColumns* columns;
        std::function<void(OptimalDesignSettings&)> change;
        INT4 points;
        UINT4 message;
    };
    const std::vector<Case> cases = {
        {"nine terms need ten points", &three, nullptr, 9, MSG_OPT_TOO_FEW_POINTS},
        {"ten points are enough", &three, nullptr, 10, 0},
        {"blocks in the model ask one more per extra block", &blocked,
         [](OptimalDesignSettings& s) { s.blocksInModel = true; }, 11, MSG_OPT_TOO_FEW_POINTS},
        {"twelve with three blocks", &blocked, [](OptimalDesignSettings& s) { s.blocksInModel = true; }, 12,
         0},
        {"no terms page yet", &three, [](OptimalDesignSettings& s) { s.termsChosen = false; }, 10,
         MSG_OPT_TERMS_REQUIRED},
        {"no term ticked", &three, [](OptimalDesignSettings& s) { s.terms.assign(s.terms.size(), false); },
         10, MSG_OPT_TERMS_REQUIRED},
        {"augment with 0 points", &three, [](OptimalDesignSettings& s) { s.task = 1; }, 0, 0},
        {"augment with -1 points", &three, [](OptimalDesignSettings& s) { s.task = 1; }, -1,
         MSG_OPT_AUGMENT_NOT_NEGATIVE},
        {"evaluate with points", &three, [](OptimalDesignSettings& s) { s.task = 2; }, 1,
         MSG_OPT_EVALUATE_ZERO},
        {"evaluate two columns", &three,
         [](OptimalDesignSettings& s) {
             s.task = 2;
             s.evaluateColumn = "C10 C11";
         },
         0, MSG_OPT_ONE_COLUMN},
        {"distance with one column", &three,
         [](OptimalDesignSettings& s) {
             s.distance = true;
             s.designColumns = "C5";
         },
         4, MSG_OPT_TWO_COLUMNS},
        {"distance with an unknown column", &three,
         [](OptimalDesignSettings& s) {
             s.distance = true;
             s.designColumns = "C5 Foo";
         },
         4, MSG_DOE_RESPONSE_NOT_COLUMN},
        {"distance over a response column", &withResponse,
         [](OptimalDesignSettings& s) {
             s.distance = true;
             s.designColumns = "C5 C10";
         },
         4, MSG_OPT_RESPONSE_COLUMN},
        {"a response as the evaluate column", &withResponse,
         [](OptimalDesignSettings& s) {
             s.task = 2;
             s.evaluateColumn = "C10";
         },
         0, MSG_OPT_RESPONSE_COLUMN},
        {"another column as the evaluate column", &withResponse,
         [](OptimalDesignSettings& s) {
             s.task = 2;
             s.evaluateColumn = "C11";
         },
         0, 0},
        {"distance without points", &three,
         [](OptimalDesignSettings& s) {
             s.distance = true;
             s.designColumns = "C5 C6";
         },
         0, MSG_OPT_POINTS_POSITIVE},
        {"distance on a mixture without a component", &mixture,
         [](OptimalDesignSettings& s) {
             s.distance = true;
             s.designColumns = "C5 C6";
         },
         4, MSG_OPT_ALL_COMPONENTS},
        {"distance on a mixture with all components", &mixture,
         [](OptimalDesignSettings& s) {
             s.distance = true;
             s.designColumns = "C5 C6 C7";
         },
         4, 0},
    };
    for (const Case& c : cases) {
        OptimalDesignSettings s = allTerms(*c.columns, c.points);
        if (c.change)
            c.change(s);
        uint32_t focus = 0;
        std::string bad;
        EXPECT_EQ(mCheckOptimalDesign(s, *c.columns, focus, bad), c.message) << c.what;
    }
}

TEST(OptimalDesignText, CommandsOfTheDialog) {
    const OptimalDesignColumns three = surfaceColumns(3, 2);
    OptimalDesignSettings s = allTerms(three, 10);
    EXPECT_EQ(mCandidateTerms(three).size(), 9u);
    OptimalDesignText t = mBuildOptimalDesignText(s, three);
    EXPECT_EQ(t.name, "   Name C9 'OptPoint'.\n");
    EXPECT_EQ(t.command, "OptDesign 10 ;\n"
                         "   ResModel C5 C6 C7 C5*C5 C6*C6 C7*C7 C5*C6 C5*C7 C6*C7 ;\n"
                         "   Exchange 1;\n"
                         "   Sequential;\n"
                         "   Indicator 'OptPoint';\n"
                         "   XMatrix C5 C6 C7;\n"
                         "   Carry (C1 C2 C4)&\n"
                         "         (C1 C2 C4);\n"
                         ".\n");
    // Blocks in the model, generated starts, results visited, no indicator, OptPoint taken.
    s.blocksInModel = true;
    s.initial = 1;
    s.percent = 40;
    s.trials = 3;
    s.base = 7;
    s.search = 1;
    s.resultsVisited = true;
    s.brief = 3;
    s.terms = {true, true, false, false, false, false, true, false, false};
    t = mBuildOptimalDesignText(s, three);
    EXPECT_EQ(t.command, "OptDesign 10 ;\n"
                         "   ResModel C5 C6 C5*C6 ;\n"
                         "   Blocks C4;\n"
                         "   Fedorov;\n"
                         "   Generate  40  3 7.000000;\n"
                         "   Indicator 'OptPoint';\n"
                         "   XMatrix C4 C5 C6;\n"
                         "   Carry (C7 C1 C2)&\n"
                         "         (C7 C1 C2);\n"
                         "  Brief 3;\n"
                         ".\n");
    // Distance-based evaluation of a mixture in pseudocomponents, nothing stored.
    OptimalDesignColumns mixture = surfaceColumns(3);
    mixture.mixture = true;
    mixture.nameUsed = [](const std::string& name) { return name == "OptPoint" || name == "OptPoint1"; };
    s = allTerms(mixture, 5);
    s.distance = true;
    s.designColumns = "C5 C6 C7";
    s.task = 1;
    s.augmentColumn = "C12";
    s.pseudo = true;
    s.storeRows = false;
    t = mBuildOptimalDesignText(s, mixture);
    EXPECT_EQ(t.name, "   Name C9 'OptPoint2'.\n");
    EXPECT_EQ(t.command, "OptDesign 5 C5 C6 C7;\n"
                         "   Augment C12;\n"
                         "   Pseudo;\n"
                         "   Indicator 'OptPoint2';\n"
                         ".\n");
    // A mixture's rows stored: the process variable and the amount column the model leaves out,
    // the order columns, the blocks, and the point types last.
    OptimalDesignColumns carried = surfaceColumns(3);
    carried.mixture = true;
    carried.process = {8};
    carried.amount = 10;
    carried.pointType = 3;
    carried.mixtureModelText = mixtureText;
    OptimalDesignSettings rows = allTerms(carried, 6);
    rows.storeIndicator = false;
    EXPECT_EQ(mBuildOptimalDesignText(rows, carried).command, "OptDesign 6 ;\n"
                                                              "   MixModel C5 &\n"
                                                              "   C6 &\n"
                                                              "   C7 &\n"
                                                              "   C5*C6 &\n"
                                                              "   C5*C7 &\n"
                                                              "   C6*C7;\n"
                                                              "   Exchange 1;\n"
                                                              "   Sequential;\n"
                                                              "   XMatrix C5 C6 C7;\n"
                                                              "   Carry (C8 C10 C1 C2 C4 C3)&\n"
                                                              "         (C8 C10 C1 C2 C4 C3);\n"
                                                              ".\n");
    // A model with process-variable terms names the process variables it uses and stores them
    // with the components; the amount column it leaves out is carried.
    MixtureTerm crossed;
    crossed.columns = {5, 8};
    crossed.chosen = true;
    rows.mixtureTerms.push_back(crossed);
    rows.mixtureTerms.resize(3);
    rows.mixtureTerms.push_back(crossed);
    EXPECT_EQ(mBuildOptimalDesignText(rows, carried).command, "OptDesign 6 ;\n"
                                                              "   MixModel C5 &\n"
                                                              "   C6 &\n"
                                                              "   C7 &\n"
                                                              "   C5*C8;\n"
                                                              "  Process C8;\n"
                                                              "   Exchange 1;\n"
                                                              "   Sequential;\n"
                                                              "   XMatrix C5 C6 C7 C8;\n"
                                                              "   Carry (C10 C1 C2 C4 C3)&\n"
                                                              "         (C10 C1 C2 C4 C3);\n"
                                                              ".\n");
    // Evaluate keeps no indicator.
    s.task = 2;
    s.evaluateColumn = "";
    t = mBuildOptimalDesignText(s, mixture);
    EXPECT_EQ(t.name, "");
    EXPECT_EQ(t.command, "OptDesign 5 C5 C6 C7;\n   Evaluate;\n   Pseudo;\n.\n");
}

namespace {

class OptimalDesignStoreTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
};

} // namespace

TEST_F(OptimalDesignStoreTest, SelectedRowsGoToANewWorksheetWithTheDesign) {
    CmWorksheet* source = mGetCurrentWorksheet();
    ASSERT_NE(source, nullptr);
    std::vector<double> a, b;
    for (INT4 r = 1; r <= 20; ++r) {
        a.push_back(r);
        b.push_back(100 + r);
    }
    setColumn(5, a);
    setColumn(6, b);
    run({"LET C7(1) = \"first\"", "LET C7(20) = \"last\"", "NAME C5 'A'"});
    CmDesignBlock design;
    design.present = true;
    design.type = DESIGN_SIMPLEX_CENTROID;
    design.factorCount = 2;
    design.factors.resize(2);
    design.factors[0].low = 10;
    design.factors[0].high = 60;
    design.baseRuns = design.runs = 20;
    design.mixtureTotals = {100};
    mStoreWorksheetDesign(source->mGetDesign(), mEncodeDesignBlock(design, mDefaultDesignBlock()));
    std::vector<INT4> rows = {20, 3, 5, 1, 2, 4, 6, 7, 8, 9, 10, 3};
    std::vector<INT4> columns = {5, 6, 7};
    std::vector<double> totals = {2, 50, 100};
    INT4 rowCount = 12, columnCount = 3, flag = 1;
    mStoreOptimalDesign(rowCount, rows.data(), columnCount, columns.data(), flag, totals.data());
    CmWorksheet* target = mGetCurrentWorksheet();
    ASSERT_NE(target, source);
    const std::vector<double> copied = column(5);
    ASSERT_EQ(copied.size(), 12u);
    EXPECT_EQ(copied[0], 20);
    EXPECT_EQ(copied[11], 3);
    EXPECT_EQ(column(6)[1], 103);
    EXPECT_EQ(target->mFindVariable(5, COLUMN_VARIABLE)->mGetName(false).str(), "A");
    CmString text;
    target->mFindVariable(7, COLUMN_VARIABLE)->cmVarData.mGetTextString(1, 1, text);
    EXPECT_EQ(text.str(), "last");
    CmDesignBlock stored;
    ASSERT_TRUE(mDecodeWorksheetDesign(target->mGetDesign(), stored));
    EXPECT_EQ(stored.runs, 12);
    EXPECT_EQ(stored.baseRuns, 12);
    EXPECT_EQ(stored.mixtureTotals, (std::vector<double>{50, 100}));
    EXPECT_DOUBLE_EQ(stored.factors[0].low, 5);
    EXPECT_DOUBLE_EQ(stored.factors[0].high, 30);
    // The source worksheet keeps its rows and its design.
    CmDesignBlock kept;
    ASSERT_TRUE(mDecodeWorksheetDesign(source->mGetDesign(), kept));
    EXPECT_EQ(kept.runs, 20);
    EXPECT_EQ(source->mFindVariable(5, COLUMN_VARIABLE)->cmVarData.mGetRowCt(), 20);
}

// The model the Terms page chose is kept with the analysis settings and taken back by a later
// run; a distance-based run or a model of another kind keeps nothing to take back.
TEST_F(OptimalDesignStoreTest, TheChosenModelIsKeptWithTheAnalysisSettings) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    ASSERT_NE(sheet, nullptr);
    setColumn(5, {-1, 1, -1, 1, 0, 0});
    setColumn(6, {-1, -1, 1, 1, 0, 0});
    CmDesignBlock design;
    design.present = true;
    design.type = DESIGN_CENTRAL_COMPOSITE;
    design.factorCount = 2;
    design.factors.resize(2);
    OptimalDesignColumns c = surfaceColumns(2);
    c.design = &design;
    const auto column = [sheet](INT4 n) { return sheet->mFindVariable(n, COLUMN_VARIABLE); };
    OptimalDesignSettings chosen = allTerms(c, 6);
    chosen.terms = {true, true, false, true, true};
    chosen.termsShown = true;
    CmDOEAnalysis analysis;
    mKeepOptimalTerms(chosen, c, analysis, column);
    EXPECT_FALSE(analysis.model.empty());
    OptimalDesignSettings later = CmSelectOptDesignDlg::mDefaults(c);
    ASSERT_TRUE(mRestoreOptimalTerms(analysis, c, later));
    EXPECT_EQ(later.terms, chosen.terms);
    EXPECT_TRUE(later.termsChosen);
    EXPECT_EQ(later.points, 0); // the rest of the settings start from the defaults
    // A mixture's settings are not taken from a response-surface model.
    OptimalDesignColumns mixture = c;
    mixture.mixture = true;
    OptimalDesignSettings other = CmSelectOptDesignDlg::mDefaults(mixture);
    EXPECT_FALSE(mRestoreOptimalTerms(CmDOEAnalysis{}, mixture, other));
    // Distance-based optimality has no model: nothing is kept.
    chosen.distance = true;
    mKeepOptimalTerms(chosen, c, analysis, column);
    EXPECT_TRUE(analysis.model.empty());
    later = CmSelectOptDesignDlg::mDefaults(c);
    EXPECT_FALSE(mRestoreOptimalTerms(analysis, c, later));
    EXPECT_FALSE(later.termsChosen);
}

// The Response Optimizer dialog with its Setup and Options sub-dialogs, run from the design menu
// on a factorial design analysed through Analyze Factorial Design: the lists, the refusals of
// bad goals, bounds, weights and starting values with their messages and focus, the command
// queued on OK and what the worksheet keeps (Cancel keeps nothing).
#include "commands/command_registration.h"
#include "doe/core/design_state.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/mropt_dialogs.h"
#include "doe/menu/doe_menu.h"
#include "doe/optimizer/mropt_settings.h"
#include "host/win/dialog.h"
#include "host/win/window.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/factorial_design_steps.h"
#include "worksheet/worksheet.h"

#include <deque>
#include <functional>

namespace {

using Step = std::function<void(host::WindowId)>;

class MROptDialogsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mForgetLastDesigns();
        // Each dialog that opens (sub-dialogs too) takes the next step.
        host::setDialogResponder([this](host::WindowId d) {
            if (steps.empty()) {
                host::clickButton(d, host::IDCANCEL);
                return;
            }
            Step step = steps.front();
            steps.pop_front();
            step(d);
        });
        makeAnalysedDesign();
        boxes.boxes.clear();
    }
    void TearDown() override {
        host::setDialogResponder({});
        CommandSessionTest::TearDown();
    }
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    static std::string textOf(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
    }
    static void cell(host::WindowId d, uint32_t table, INT4 column, INT4 row, const std::string& t) {
        ksxtest::typeTableCell(d, table, column, row, t);
    }
    // The focus is in the table and its cell cursor on the cell.
    static bool focusedOn(host::WindowId d, uint32_t id, INT4 column, INT4 row) {
        const host::WindowId table = host::childById(d, id);
        const host::WindowId focused = host::focusWindow();
        TABLEPOINT at{-1, -1};
        if (const CmTableWidget* widget = mTableControlObject(table))
            widget->mGetActiveCell(at);
        return (focused == table || host::parentWindow(focused) == table) && at.x == column && at.y == row;
    }
    // A 2^3 design with responses Yield (C8) and Cost (C9), both analysed.
    void makeAnalysedDesign() {
        for (auto& step : ksxtest::factorialDesignSteps(3, 1, 1, false))
            steps.push_back(step);
        mDoCreateDesign(0);
        run({"LET C8 = 10 + 3*C5 - 2*C6 + C5*C7 + 0.1*C1", "NAME C8 'Yield'",
             "LET C9 = 20 + C5 + 4*C6 + 0.2*C1", "NAME C9 'Cost'"});
        steps.push_back([](host::WindowId d) {
            text(d, kAFResponses, "Yield Cost");
            host::clickButton(d, host::IDOK);
        });
        mDoAnalyzeDesign(0);
        run({});
    }
    // The Setup rows: goal (7 minimize, 8 target, 9 maximize) and the five cells, each chosen or
    // typed into its cell of the table.
    struct Row {
        uint32_t goal;
        std::string lower, target, upper, weight, importance;
    };
    static void fillSetup(host::WindowId d, const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const INT4 r = static_cast<INT4>(i);
            static const char* const goals[] = {"Minimize", "Target", "Maximize"};
            cell(d, kMOStartTable, kMOGoalColumn, r, goals[rows[i].goal - 7]);
            cell(d, kMOStartTable, kMOLowerColumn, r, rows[i].lower);
            cell(d, kMOStartTable, kMOTargetColumn, r, rows[i].target);
            cell(d, kMOStartTable, kMOUpperColumn, r, rows[i].upper);
            cell(d, kMOStartTable, kMOWeightColumn, r, rows[i].weight);
            cell(d, kMOStartTable, kMOImportanceColumn, r, rows[i].importance);
        }
    }
    static CmDOEObj& doe() { return mGetCurrentWorksheet()->mGetDesign(); }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes)
            out.push_back(b.text);
        return out;
    }

    std::deque<Step> steps;
    ksxtest::BoxRecorder boxes;
};

TEST_F(MROptDialogsTest, ListsMoveInColumnOrderAndOKNeedsASetUpResponse) {
    std::vector<std::string> available, selected;
    steps.push_back([&](host::WindowId d) {
        available = host::listItems(d, kMOAvailable);
        EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kMOSetup)));
        host::clickButton(d, host::IDOK); // nothing selected
        host::clickButton(d, kMOSetup);   // nor here
        host::listSetSelection(d, kMOAvailable, 1);
        host::clickButton(d, kMOAdd); // Cost
        host::listSetSelection(d, kMOAvailable, 0);
        host::clickButton(d, kMOAdd); // Yield after it
        EXPECT_TRUE(host::isWindowEnabled(host::childById(d, kMOSetup)));
        EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kMOAdd)));
        selected = host::listItems(d, kMOSelected);
        // Cost goes back before nothing, Yield back before Cost: column order.
        host::listSetSelection(d, kMOSelected, 0);
        host::clickButton(d, kMORemove);
        host::listSetSelection(d, kMOSelected, 0);
        host::clickButton(d, kMORemove);
        EXPECT_EQ(host::listItems(d, kMOAvailable), available);
        host::clickButton(d, kMOAddAll);
        host::clickButton(d, host::IDOK); // never set up
        host::clickButton(d, host::IDCANCEL);
    });
    const CmDOEObj before = doe();
    mDoResponseOptimizer(0);
    EXPECT_EQ(available, (std::vector<std::string>{"C8     Yield", "C9     Cost"}));
    EXPECT_EQ(selected, (std::vector<std::string>{"C9     Cost", "C8     Yield"}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Select from 1 to 25 responses to optimize.",
                                                    "Select from 1 to 25 responses to optimize.",
                                                    "You must first complete the setup."}));
    EXPECT_TRUE(doe() == before);
}

TEST_F(MROptDialogsTest, SetupRefusesBadGoalsBoundsAndWeights) {
    struct Case {
        Row row;
        std::string message;
        INT4 focusColumn;
    };
    const std::vector<Case> cases = {
        {{8, "1", "2", "3", "0.09", "1"},
         "You must have a weight value.  Enter a number from 0.1 to 10.0.",
         5},
        {{8, "1", "2", "3", "", "1"}, "You must have a weight value.  Enter a number from 0.1 to 10.0.", 5},
        {{8, "1", "2", "3", "1", "10.5"},
         "You must have an importance value.  Enter a number from 0.1 to 10.0.",
         6},
        {{8, "1", "", "3", "1", "1"},
         "For a goal of target is best, you must have Lower,Target, and Upper values.",
         3},
        {{8, "2", "2", "3", "1", "1"},
         "For a goal of target is best, the target value must be greater than the minimum  acceptable value "
         "and less than the maximum acceptable value.",
         3},
        {{7, "", "5", "x", "1", "1"},
         "For a goal of smaller is better, you must have Target and Upper values.",
         4},
        {{7, "", "5", "4", "1", "1"},
         "For a goal of minimize, the target value must be less than the maximum acceptable value.",
         4},
        {{9, "", "5", "", "1", "1"},
         "For a goal of larger is better, you must have Lower and Target values.",
         2},
        {{9, "5", "5", "", "1", "1"},
         "For a goal of maximize, the target value must be greater than the minimum acceptable value.",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.boxes.clear();
        bool focused = false;
        steps.push_back([](host::WindowId d) {
            host::clickButton(d, kMOAdd);
            host::clickButton(d, kMOSetup);
            host::clickButton(d, host::IDCANCEL);
        });
        steps.push_back([&](host::WindowId d) {
            fillSetup(d, {c.row});
            host::clickButton(d, host::IDOK);
            focused = focusedOn(d, kMOStartTable, c.focusColumn, 0);
            host::clickButton(d, host::IDCANCEL);
        });
        mDoResponseOptimizer(0);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(focused);
        EXPECT_FALSE(doe().hasOptimizer);
    }
}

TEST_F(MROptDialogsTest, OptionsRefuseStartingPointsOutsideOrIncomplete) {
    struct Case {
        std::vector<std::string> start;
        std::string message;
        INT4 focusRow;
    };
    const std::vector<Case> cases = {
        {{"1.5", "0", "0"}, "Starting point is not in the design space.", 0},
        {{"0", "abc", "0"}, "Setting values must be numeric.", 1},
        {{"0", "", "1"}, "All factors do not have starting values. ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.boxes.clear();
        bool focused = false;
        steps.push_back([](host::WindowId d) {
            host::clickButton(d, kMOOptions);
            host::clickButton(d, host::IDCANCEL);
        });
        steps.push_back([&](host::WindowId d) {
            for (std::size_t i = 0; i < c.start.size(); ++i)
                cell(d, kMOStartTable, kMOValueColumn, static_cast<INT4>(i), c.start[i]);
            host::clickButton(d, host::IDOK);
            focused = focusedOn(d, kMOStartTable, kMOValueColumn, c.focusRow);
            host::clickButton(d, host::IDCANCEL);
        });
        mDoResponseOptimizer(0);
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_NE(boxTexts()[0].find(c.message), std::string::npos) << boxTexts()[0];
        EXPECT_TRUE(focused);
    }
    // -1 and 1 bound the factors of this design; a point on the bounds passes.
    boxes.boxes.clear();
    steps.push_back([](host::WindowId d) {
        host::clickButton(d, kMOOptions);
        host::clickButton(d, host::IDCANCEL);
    });
    steps.push_back([](host::WindowId d) {
        for (INT4 i = 0; i < 3; ++i)
            cell(d, kMOStartTable, kMOValueColumn, i, i == 0 ? "-1" : "1");
        host::clickButton(d, host::IDOK);
    });
    mDoResponseOptimizer(0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MROptDialogsTest, OKQueuesTheOptimizationAndTheWorksheetKeepsTheSettings) {
    steps.push_back([](host::WindowId d) {
        host::clickButton(d, kMOAddAll);
        host::clickButton(d, kMOSetup);
        host::clickButton(d, kMOOptions);
        host::clickButton(d, host::IDOK);
    });
    steps.push_back([](host::WindowId d) {
        fillSetup(d, {{9, "8", "14", "", "1", "2"}, {7, "", "16", "25", "1", "1"}});
        host::clickButton(d, host::IDOK);
    });
    steps.push_back([](host::WindowId d) {
        host::clickButton(d, kMOOptiPlot); // no plot at the console
        host::clickButton(d, host::IDOK);
    });
    mDoResponseOptimizer(0);
    EXPECT_TRUE(boxes.boxes.empty()) << boxTexts()[0];
    const std::string out = joined(run({}));
    EXPECT_NE(out.find("KSX > MROptimize C8 C9;\nSUBC>   Factorials C4000 C3999;\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("SUBC>   Goal 3 1;\nSUBC>   Minaccept 8 16;\nSUBC>   Target 14 16;\n"
                       "SUBC>   Maxaccept 14 25;\nSUBC>   UTWeight 1 1;\nSUBC>   Importance 2 1.\n"),
              std::string::npos);
    EXPECT_NE(out.find("Composite Desirability"), std::string::npos) << out;
    // The re-fits' temporary columns are gone after the run.
    EXPECT_TRUE(column(4000).empty());
    ASSERT_TRUE(doe().hasOptimizer);
    const MROptFields kept = mReadMROptSettings(doe().optimizer);
    EXPECT_EQ(kept.responseCount, 2);
    ASSERT_EQ(kept.responses.size(), 2u);
    EXPECT_EQ(kept.responses[0].goal, 3);
    EXPECT_EQ(kept.responses[1].upper, "25");
    EXPECT_FALSE(kept.optiPlot);

    // The dialog opens again as it was left; Cancel after changing goals keeps the settings.
    std::vector<std::string> selected;
    std::string upper;
    steps.push_back([&](host::WindowId d) {
        selected = host::listItems(d, kMOSelected);
        host::clickButton(d, kMOSetup);
        host::clickButton(d, host::IDCANCEL);
    });
    steps.push_back([&](host::WindowId d) {
        upper = ksxtest::tableCell(d, kMOStartTable, kMOUpperColumn, 1);
        fillSetup(d, {{8, "1", "2", "3", "1", "1"}, {8, "1", "2", "3", "1", "1"}});
        host::clickButton(d, host::IDOK);
    });
    const CmMROptSettings before = doe().optimizer;
    mDoResponseOptimizer(0);
    EXPECT_EQ(selected, (std::vector<std::string>{"C8     Yield", "C9     Cost"}));
    EXPECT_EQ(upper, "25");
    EXPECT_TRUE(doe().optimizer == before);

    // The Goal cells choose among the three goals; Reset Defaults sets every row back to a target
    // with no bounds and weight and importance 1, the responses untouched.
    bool goalDropList = false;
    std::string choices, responses, goals, bounds, weights;
    steps.push_back([](host::WindowId d) {
        host::clickButton(d, kMOSetup);
        host::clickButton(d, host::IDCANCEL);
    });
    steps.push_back([&](host::WindowId d) {
        if (const CmTableWidget* widget = mTableControlObject(host::childById(d, kMOStartTable))) {
            goalDropList = (widget->mColumn(kMOGoalColumn)->mRowStyle(1) & TCS_DROPLIST) != 0 &&
                           (widget->mColumn(kMOLowerColumn)->mRowStyle(1) & TCS_DROPLIST) == 0;
            choices = widget->mColumn(kMOGoalColumn)->mChoice(1);
        }
        host::clickButton(d, kResetDefaultsId);
        responses = ksxtest::shownTableColumn(d, kMOStartTable, kMOResponseColumn);
        goals = ksxtest::shownTableColumn(d, kMOStartTable, kMOGoalColumn);
        for (INT4 c = kMOLowerColumn; c <= kMOUpperColumn; ++c)
            bounds += ksxtest::shownTableColumn(d, kMOStartTable, c) + " ";
        weights = ksxtest::shownTableColumn(d, kMOStartTable, kMOWeightColumn) + " " +
                  ksxtest::shownTableColumn(d, kMOStartTable, kMOImportanceColumn);
        host::clickButton(d, host::IDCANCEL);
    });
    mDoResponseOptimizer(0);
    EXPECT_TRUE(goalDropList);
    EXPECT_EQ(choices, "Minimize\nTarget\nMaximize");
    EXPECT_EQ(responses, "\"C8     Yield\" \"C9     Cost\"");
    EXPECT_EQ(goals, "Target Target");
    EXPECT_EQ(bounds, "\"\" \"\" \"\" \"\" \"\" \"\" ");
    EXPECT_EQ(weights, "1 1 1 1");
    EXPECT_TRUE(doe().optimizer == before);
}

// The Options sub-dialog of a mixture design: the components in one table, the process variables
// (or the amount total of a design with several amounts) in a second one, checked together.
TEST_F(MROptDialogsTest, MixtureOptionsHaveAComponentAndASecondStartTable) {
    const auto factor = [](const char* name, double low, double high) {
        MROptDialogFacts::Factor f;
        f.name = name;
        f.low = low;
        f.high = high;
        return f;
    };
    MROptDialogFacts process;
    process.family = 2;
    process.components = 3;
    process.factors = {factor("A", 0, 1), factor("B", 0, 1), factor("C", 0, 1), factor("Temp", 150, 172.5)};
    MROptDialogFacts::Factor cat;
    cat.name = "Cat";
    cat.text = true;
    cat.lowText = "Old";
    cat.highText = "New";
    process.factors.push_back(cat);
    process.totals = {1};
    MROptDialogFacts amounts;
    amounts.family = 2;
    amounts.components = 3;
    amounts.inAmounts = true;
    amounts.totals = {10, 12.5};
    amounts.amountTotal = true;
    amounts.factors = {factor("A", 0, 12.5), factor("B", 0, 12.5), factor("C", 0, 12.5),
                       factor("Amount", 10, 12.5)};
    MROptDialogFacts blendOnly = process;
    blendOnly.factors.resize(3);

    struct Case {
        const MROptDialogFacts* facts;
        std::vector<std::string> start;
        std::string message; // empty: accepted
        INT4 focusRow;
    };
    const std::vector<Case> cases = {
        {&process, {"0.2", "0.3", "0.5", "", ""}, "All factors do not have starting values. ", 3},
        {&process, {"", "", "", "160", "Old"}, "All factors do not have starting values. ", 0},
        {&process, {"0.2", "0.3", "0.5", "180", "Old"}, "Starting point is not in the design space.", 3},
        {&process, {"0.2", "0.3", "0.5", "hot", "Old"}, "Setting values must be numeric.", 3},
        {&process, {"0.2", "0.3", "0.4", "160", "Old"}, "does not equal 1.000000", 0},
        {&process, {"0.2", "0.3", "0.5", "160", "Old"}, "", 0},
        {&process, {"", "", "", "", ""}, "", 0},
        {&amounts, {"2", "3", "5", "13"}, "Starting point is not in the design space.", 3},
        {&amounts, {"2", "3", "5", ""}, "All factors do not have starting values. ", 3},
        {&amounts, {"2", "3", "6", "10"}, "does not equal an amount value", 0},
        {&amounts, {"2", "3", "5", "12.5"}, "", 0},
        {&blendOnly, {"0.2", "0.3", "0.5"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start[0] + " " + c.start[3 % c.start.size()] + " " + c.message);
        boxes.boxes.clear();
        MROptFields settings = mDefaultMROptFields();
        settings.startTexts.assign(c.facts->factors.size(), std::string());
        bool focused = false;
        std::string heading;
        bool secondOn = false;
        std::string catChoices;
        steps.push_back([&](host::WindowId d) {
            if (const CmTableWidget* widget = mTableControlObject(host::childById(d, kMOSecondTable)))
                if ((widget->mColumn(kMOValueColumn)->mRowStyle(1) & TCS_DROPLIST) != 0)
                    catChoices = widget->mColumn(kMOValueColumn)->mChoice(1);
            char label[64] = {};
            if (CmTableWidget* widget = mTableControlObject(host::childById(d, kMOSecondTable)))
                widget->mGetLabelText(0, label, sizeof label);
            heading = label;
            secondOn = host::isWindowEnabled(host::childById(d, kMOSecondTable));
            for (std::size_t i = 0; i < c.start.size(); ++i)
                cell(d, i < 3 ? kMOStartTable : kMOSecondTable, kMOValueColumn, static_cast<INT4>(i % 3),
                     c.start[i]);
            host::clickButton(d, host::IDOK);
            if (c.message.empty())
                return; // accepted: the dialog has closed
            focused =
                focusedOn(d, c.focusRow < 3 ? kMOStartTable : kMOSecondTable, kMOValueColumn, c.focusRow % 3);
            host::clickButton(d, host::IDCANCEL);
        });
        CmMROptOptionsDlg dialog(settings, *c.facts);
        const bool ok = dialog.mDoModal(host::mainWindow());
        EXPECT_EQ(heading, c.facts->amountTotal ? "Amount total in design" : "Process variables in design");
        // The text process variable's cell chooses between its two levels.
        EXPECT_EQ(catChoices, c.facts == &process ? "Old\nNew" : "");
        EXPECT_EQ(secondOn, c.facts->factors.size() > 3);
        if (c.message.empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(boxes.boxes.empty()) << boxTexts()[0];
            std::vector<std::string> stored = c.start;
            if (c.facts == &process && !stored[4].empty())
                stored[4] = "-1"; // the low level of the text process variable
            EXPECT_EQ(settings.startTexts, stored);
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_NE(boxTexts()[0].find(c.message), std::string::npos) << boxTexts()[0];
        EXPECT_TRUE(focused);
    }
}

// The covariates of a factorial design's models in the Options sub-dialog's second table: held by
// the chosen setting, a hold choice overwriting what was typed, a setting that is no number
// refused with the focus on its cell.
TEST_F(MROptDialogsTest, OptionsHoldCovariatesInTheirTable) {
    MROptDialogFacts facts;
    facts.family = 0;
    facts.factors.resize(2);
    facts.factors[0].name = "A";
    facts.factors[1].name = "B";
    facts.covariateColumns = [] { return std::vector<INT4>{10}; };
    facts.columnName = [](INT4) { return std::string("Age"); };
    facts.covariateSetting = [](INT4, INT4 hold) { return hold == 1 ? 9.0 : hold == 2 ? 1.0 : 5.5; };
    MROptFields settings = mDefaultMROptFields();
    settings.startTexts.assign(2, std::string());
    std::string name, middle, high;
    bool focused = false;
    steps.push_back([&](host::WindowId d) {
        name = ksxtest::tableCell(d, kMOSecondTable, 0, 0);
        middle = ksxtest::tableCell(d, kMOSecondTable, kMOValueColumn, 0);
        cell(d, kMOSecondTable, kMOValueColumn, 0, "3");
        host::clickButton(d, kMOHoldHigh);
        high = ksxtest::tableCell(d, kMOSecondTable, kMOValueColumn, 0);
        cell(d, kMOSecondTable, kMOValueColumn, 0, "abc");
        host::clickButton(d, host::IDOK);
        focused = focusedOn(d, kMOSecondTable, kMOValueColumn, 0);
        cell(d, kMOSecondTable, kMOValueColumn, 0, "7");
        host::clickButton(d, host::IDOK);
    });
    CmMROptOptionsDlg dialog(settings, facts);
    EXPECT_TRUE(dialog.mDoModal(host::mainWindow()));
    EXPECT_EQ(name, "Age");
    EXPECT_EQ(middle, "5.5");
    EXPECT_EQ(high, "9");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Setting values must be numeric."});
    EXPECT_TRUE(focused);
    EXPECT_EQ(settings.hold, 1);
    EXPECT_EQ(settings.covariates, (std::map<INT4, double>{{10, 7.0}}));
}

} // namespace

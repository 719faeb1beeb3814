// The Calc > Calculator dialog, headless: the command text it builds (reference, existing name,
// new name, continuation, refused entries), the keypad and function insertion, the variable
// list, reset, and the queued text running as LET.
#include "commands/command_registration.h"
#include "data/calc/let_calculator.h"

#include "data/calc/calculator_dialog.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/data_session_fixture.h"

#include <functional>

namespace {

using host::WindowId;

class LetCalculatorTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mLetCalculatorMemory() = {};
        mPendingCommandSlot(2).reset();
        setNumbers(1, {1, 2, 3});
        setNumbers(2, {10, 20, 30});
        setNumbers(4, {0, 0, 0});
        mSetVarLabel(3, 4, "Total", 0, 0);
        host::setDialogResponder([this](WindowId dialog) {
            if (host::dialogTemplate(dialog) != "LETCALCDLG" || !act) {
                host::endDialog(dialog, host::IDCANCEL);
                return;
            }
            act(dialog);
        });
    }
    void TearDown() override {
        host::setDialogResponder({});
        mPendingCommandSlot(2).reset();
        DataSessionTest::TearDown();
    }
    static void command(WindowId dialog, UINT4 id, UINT4 code = 0) {
        host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(id | (code << 16)), 0);
    }
    static std::string text(WindowId dialog, UINT4 id) {
        return host::windowTitle(host::childById(dialog, id));
    }
    static void setText(WindowId dialog, UINT4 id, const std::string& t) {
        host::setWindowText(host::childById(dialog, id), t);
        host::editSetSelection(dialog, id, static_cast<int>(t.size()), 0);
    }
    static void chooseFunction(WindowId dialog, int category, const std::string& description) {
        host::listSetSelection(dialog, IDC_CALC_CATEGORIES, category);
        command(dialog, IDC_CALC_CATEGORIES, kCalcSelectionChanged);
        const auto items = host::listItems(dialog, IDC_CALC_FUNCTIONS);
        const auto it = std::find(items.begin(), items.end(), description);
        ASSERT_NE(it, items.end()) << description;
        host::listSetSelection(dialog, IDC_CALC_FUNCTIONS, static_cast<int>(it - items.begin()));
        command(dialog, IDC_CALC_FUNCTIONS, kCalcSelectionChanged);
        command(dialog, IDC_CALC_SELECT_FUNCTION);
    }
    static std::string queued() { return mPendingCommandSlot(2) ? *mPendingCommandSlot(2) : ""; }

    std::function<void(WindowId)> act;
};

TEST_F(LetCalculatorTest, CommandTextByKindOfVariable) {
    const std::string long120(120, 'x');
    const struct {
        std::string variable, expression, text;
    } cases[] = {
        {"C3", "C1 + C2", "Let C3 = C1 + C2"},
        {"  k7 ", " C1 ", "Let k7 = C1"},
        {"Total", "C1 + C2", "Let 'Total' = C1 + C2"},
        {"'Total'", "C1 + C2", "Let 'Total' = C1 + C2"},
        {"NewCol", "C1 + C2", "Name C5 = 'NewCol'\nLet 'NewCol' = C1 + C2"},
        {"C4001", "1", "Name C5 = 'C4001'\nLet 'C4001' = 1"},
        {"C3", long120, "Let C3 = &\n" + long120},
        {"C3", "C1 +\nC2\r\n* 2", "Let C3 = C1 + C2  * 2"},
    };
    for (const auto& c : cases) {
        UINT4 failed = 1;
        EXPECT_EQ(mLetCalculatorText(c.variable, c.expression, failed), c.text) << c.variable;
        EXPECT_EQ(failed, 0u);
    }
}

TEST_F(LetCalculatorTest, RefusedEntriesShowTheirMessageAndNameTheControl) {
    const struct {
        std::string variable, expression;
        UINT4 control;
        std::string box; // start of the message shown
    } cases[] = {
        {"   ", "C1", IDC_CALC_VARIABLE, "Invalid Variable.          \n\nToo few items."},
        {"C3", "  ", IDC_CALC_EXPRESSION, "Invalid Expression.          \n\nToo few items."},
        // A name that could close its quotes or start a line of its own never reaches the text.
        {"a' = 1\nERASE C1 #", "C1", IDC_CALC_VARIABLE, ""},
        {"Name\nERASE C1", "C1", IDC_CALC_VARIABLE, ""},
        {"'x'y'", "C1", IDC_CALC_VARIABLE, ""},
    };
    for (const auto& c : cases) {
        ksxtest::BoxRecorder boxes;
        UINT4 failed = 0;
        EXPECT_EQ(mLetCalculatorText(c.variable, c.expression, failed), "") << c.variable;
        EXPECT_EQ(failed, c.control) << c.variable;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.variable;
        if (!c.box.empty()) {
            EXPECT_EQ(boxes.boxes[0].text, c.box);
        }
    }
}

TEST_F(LetCalculatorTest, GeneratedTextRunsAsLet) {
    mRegisterAllCommands();
    UINT4 failed = 0;
    const std::string text = mLetCalculatorText("Sum2", "C1 + C2", failed);
    const std::size_t cut = text.find('\n');
    ASSERT_NE(cut, std::string::npos);
    run(text.substr(0, cut));
    run(text.substr(cut + 1));
    EXPECT_EQ(numbers(5), (std::vector<double>{11, 22, 33})) << sessionText();
    INT4 kind = 0, number = 0;
    EXPECT_EQ(mIsLabelUsed("Sum2", &kind, &number), 1);
    EXPECT_EQ(number, 5);
}

TEST_F(LetCalculatorTest, FunctionTable) {
    const auto table = mBuildLetFunctionTable(',');
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[0].name, "All functions");
    EXPECT_EQ(table[0].functions.size(), 62u);
    std::size_t others = 0;
    for (std::size_t i = 1; i < table.size(); ++i)
        others += table[i].functions.size();
    EXPECT_EQ(others, 62u);
    EXPECT_EQ(table[0].functions[11].description, "e (2,718...)");
    EXPECT_EQ(table[0].functions[20].description, "Maximum (rows)");
    EXPECT_EQ(table[0].functions[20].name, "RMAX");
    EXPECT_EQ(table[0].functions[34].description, "N nonmissing(rows)");
    EXPECT_EQ(table[0].functions[61].description, "When (from value)");
    int s = 0, n = 0;
    const struct {
        CalcFunction f;
        std::string first, insert, description;
    } cases[] = {
        {{"Round", "ROUND", {"number", "num_digits"}, ""},
         "",
         "ROUND(number;num_digits)",
         "ROUND(number;num_digits)"},
        {{"w", "WHEN", {"value"}, ""}, "", "WHEN(value)", "WHEN(column_or_constant)"},
        {{"w", "WHEN", {"text"}, ""}, "C1", "WHEN(C1)", "WHEN(text)"},
        {{"Sum of sq.", "SSQ", {"number"}, " ( uncorrected ) "},
         "",
         "SSQ(number)",
         "SSQ(number) ( uncorrected ) "},
        {{"Now", "NOW()", {}, ""}, "C1", "NOW()", "NOW()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mFunctionInsertText(c.f, ';', c.first, s, n), c.insert);
        EXPECT_EQ(mFunctionDescriptionLine(c.f, ';'), c.description);
    }
}

TEST_F(LetCalculatorTest, KeypadFunctionsAndOkQueueTheCommand) {
    act = [](WindowId d) {
        EXPECT_EQ(host::focusWindow(), host::childById(d, IDC_CALC_VARIABLE));
        // The list: used columns by number and name; pi, e and the missing value are left out.
        const auto items = host::listItems(d, IDC_CALC_VARIABLES);
        EXPECT_EQ(items, (std::vector<std::string>{"C1     ", "C2     ", "C4     Total"}));
        setText(d, IDC_CALC_VARIABLE, "C3");
        command(d, IDC_CALC_EXPRESSION, kCalcEditFocus);
        for (UINT4 id : {UINT4{IDC_CALC_DIGIT_0 + 2}, UINT4{IDC_CALC_DECIMAL}, UINT4{IDC_CALC_DIGIT_0 + 5},
                         UINT4{IDC_CALC_TIMES}})
            command(d, id);
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "2.5 * ");
        // Selected text becomes the function's first argument, which ends selected.
        setText(d, IDC_CALC_EXPRESSION, "2.5 * C1");
        host::editSetSelection(d, IDC_CALC_EXPRESSION, 6, 2);
        chooseFunction(d, 1, "Square root");
        EXPECT_EQ(text(d, IDC_CALC_DESCRIPTION), "SQRT(number)");
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "2.5 * SQRT(C1)");
        int start = 0, length = 0;
        host::editSelection(d, IDC_CALC_EXPRESSION, start, length);
        EXPECT_EQ(std::make_pair(start, length), std::make_pair(11, 2));
        // "( )" wraps a selection, or types "(?)" with the "?" selected.
        command(d, IDC_CALC_PARENTHESES);
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "2.5 * SQRT((C1))");
        host::editSetSelection(d, IDC_CALC_EXPRESSION, 16, 0);
        command(d, IDC_CALC_PLUS);
        command(d, IDC_CALC_PARENTHESES);
        host::editSelection(d, IDC_CALC_EXPRESSION, start, length);
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION).substr(static_cast<std::size_t>(start), 1), "?");
        EXPECT_EQ(length, 1);
        host::editSetSelection(d, IDC_CALC_EXPRESSION, 28, 0);
        chooseFunction(d, 3, "When (from text)");
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "2.5 * SQRT((C1)) + (?)WHEN(\"text\")");
        host::editSelection(d, IDC_CALC_EXPRESSION, start, length);
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION)
                      .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)),
                  "\"text\"");
        command(d, host::IDOK);
    };
    EXPECT_EQ(mRunLetCalculator(), host::IDOK);
    EXPECT_EQ(queued(), "Let C3 = 2.5 * SQRT((C1)) + (?)WHEN(\"text\")\n");
    EXPECT_EQ(mLetCalculatorMemory().variable, "C3");
    EXPECT_EQ(mLetCalculatorMemory().category, 3);
}

TEST_F(LetCalculatorTest, VariableInsertionFollowsTheEditThatHadFocus) {
    act = [](WindowId d) {
        host::listSetSelection(d, IDC_CALC_VARIABLES, 2);
        command(d, IDC_CALC_VARIABLES, kCalcSelectionChanged);
        EXPECT_TRUE(host::isWindowEnabled(host::childById(d, IDC_CALC_SELECT_VARIABLE)));
        command(d, IDC_CALC_VARIABLES, host::LBN_DBLCLK);
        EXPECT_EQ(text(d, IDC_CALC_VARIABLE), "'Total'");
        EXPECT_EQ(host::focusWindow(), host::childById(d, IDC_CALC_EXPRESSION));
        host::listSetSelection(d, IDC_CALC_VARIABLES, 0);
        command(d, IDC_CALC_SELECT_VARIABLE);
        command(d, IDC_CALC_PLUS);
        host::listSetSelection(d, IDC_CALC_VARIABLES, 1);
        command(d, IDC_CALC_VARIABLES, host::LBN_DBLCLK);
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "C1 + C2");
        command(d, host::IDOK);
    };
    EXPECT_EQ(mRunLetCalculator(), host::IDOK);
    EXPECT_EQ(queued(), "Let 'Total' = C1 + C2\n");
}

TEST_F(LetCalculatorTest, ResetAndRefusalsKeepTheDialogOpenAndQueueNothing) {
    mLetCalculatorMemory() = {"Old", "C1 * 2", 4};
    act = [](WindowId d) {
        ksxtest::BoxRecorder boxes;
        EXPECT_EQ(text(d, IDC_CALC_VARIABLE), "Old");
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "C1 * 2");
        EXPECT_EQ(host::listSelection(d, IDC_CALC_CATEGORIES), 4);
        host::sendMessage(d, host::WM_KEYDOWN, host::VK_F3, 0);
        EXPECT_EQ(text(d, IDC_CALC_VARIABLE), "");
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "");
        EXPECT_EQ(host::listSelection(d, IDC_CALC_CATEGORIES), 0);
        command(d, host::IDOK);
        EXPECT_FALSE(host::isDialogEnded(d));
        EXPECT_EQ(host::focusWindow(), host::childById(d, IDC_CALC_VARIABLE));
        setText(d, IDC_CALC_VARIABLE, "C2");
        command(d, host::IDOK);
        EXPECT_EQ(host::focusWindow(), host::childById(d, IDC_CALC_EXPRESSION));
        setText(d, IDC_CALC_EXPRESSION, "1");
        host::sendMessage(d, host::WM_SYSCOMMAND, kCalcResetCommand, 0);
        EXPECT_EQ(text(d, IDC_CALC_EXPRESSION), "");
        EXPECT_EQ(boxes.boxes.size(), 2u);
        command(d, host::IDCANCEL);
    };
    EXPECT_EQ(mRunLetCalculator(), 0);
    EXPECT_EQ(queued(), "");
    // Reset clears the dialog, not what it remembers.
    EXPECT_EQ(mLetCalculatorMemory().expression, "C1 * 2");
}

} // namespace

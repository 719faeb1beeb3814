// The row-condition calculator of the database query, headless: its function table, the escape
// form of inserted functions, the field list and quoting, the refused conditions and the query
// that decides whether a condition is accepted.
#include "data/calc/where_calculator.h"

#include "data/calc/calculator_dialog.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/data_session_fixture.h"

#include <algorithm>
#include <functional>

namespace {

using host::WindowId;

TEST(WhereFunctions, AllFunctionsListsTheSixtyThreeByName) {
    const std::vector<CalcCategory> table = mBuildWhereFunctionTable();
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[0].name, "All functions");
    const auto& all = table[0].functions;
    ASSERT_EQ(all.size(), 63u);
    EXPECT_EQ(all.front().name, "ABS");
    EXPECT_EQ(all[2].name, "ASCII");
    EXPECT_EQ(all[5].name, "ATAN2");
    EXPECT_EQ(all[31].name, "LOG10");
    EXPECT_EQ(all.back().name, "YEAR");
    std::size_t inCategories = 0;
    for (std::size_t i = 1; i < table.size(); ++i)
        inCategories += table[i].functions.size();
    EXPECT_EQ(inCategories, 63u);
}

TEST(WhereFunctions, InsertedInTheEscapeFormWithTheFirstArgumentChosen) {
    const std::vector<CalcCategory> table = mBuildWhereFunctionTable();
    const auto find = [&table](const std::string& name) {
        for (const CalcFunction& f : table[0].functions)
            if (f.name == name)
                return f;
        return CalcFunction{};
    };
    struct Case {
        const char* name;
        char separator;
        const char* selected;
        const char* text;
        int start, length;
    };
    const Case cases[] = {
        {"ABS", ',', "", "{fn ABS(number)}", 8, 6},
        {"MOD", ';', "", "{fn MOD(number;divisor)}", 8, 6},
        {"MOD", ',', "\"x\"", "{fn MOD(\"x\",divisor)}", 8, 3},
        {"PI", ',', "ignored", "{fn PI}", 0, 0},
        {"LOCATE", ',', "", "{fn LOCATE(text1,\"text2[, start_position\")}", 11, 5},
    };
    for (const Case& c : cases) {
        int start = -1, length = -1;
        EXPECT_EQ(mWhereFunctionInsertText(find(c.name), c.separator, c.selected, start, length), c.text)
            << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
    }
    EXPECT_EQ(mFunctionDescriptionLine(find("IFNULL"), ','), "IFNULL(exp,column_or_constant)");
}

class WhereCalculatorTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mWhereCalculatorMemory() = {};
        query.table = "t";
        query.quote = "\"";
        query.listFields = [](WindowId dialog, unsigned id) {
            for (const char* item : {"  n", "T s"})
                host::listAddString(dialog, id, item);
        };
        query.quoteField = [](const std::string& name) { return "\"" + name + "\""; };
        query.tryCondition = [this](const std::string& condition) {
            tried.push_back(condition);
            return condition.find("bad") == std::string::npos;
        };
        host::setDialogResponder([this](WindowId dialog) { act(dialog); });
    }
    void TearDown() override {
        host::setDialogResponder({});
        DataSessionTest::TearDown();
    }
    static void command(WindowId dialog, UINT4 id, UINT4 code = 0) {
        host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(id | (code << 16)), 0);
    }
    static std::string text(WindowId dialog) {
        return host::windowTitle(host::childById(dialog, IDC_CALC_EXPRESSION));
    }
    static void setText(WindowId dialog, const std::string& t) {
        host::setWindowText(host::childById(dialog, IDC_CALC_EXPRESSION), t);
        host::editSetSelection(dialog, IDC_CALC_EXPRESSION, static_cast<int>(t.size()), 0);
    }

    WhereCalculatorQuery query;
    std::vector<std::string> tried;
    std::function<void(WindowId)> act;
    ksxtest::BoxRecorder boxes;
};

TEST_F(WhereCalculatorTest, FieldsAndFunctionsBuildAConditionTheQueryAccepts) {
    act = [](WindowId dialog) {
        EXPECT_EQ(host::dialogTemplate(dialog), "CALCDLG");
        EXPECT_EQ(text(dialog), "where ");
        host::listSetSelection(dialog, IDC_CALC_VARIABLES, 0);
        command(dialog, IDC_CALC_SELECT_VARIABLE);
        EXPECT_EQ(text(dialog), "where  \"n\"");
        setText(dialog, "where bad");
        command(dialog, host::IDOK); // the query refuses it: the dialog stays
        setText(dialog, "where ");
        host::listSetSelection(dialog, IDC_CALC_CATEGORIES, 0);
        command(dialog, IDC_CALC_CATEGORIES, kCalcSelectionChanged);
        host::listSetSelection(dialog, IDC_CALC_FUNCTIONS, 0); // ABS
        command(dialog, IDC_CALC_SELECT_FUNCTION);
        EXPECT_EQ(text(dialog), "where {fn ABS(number)}");
        setText(dialog, text(dialog) + " >\r\n1");
        command(dialog, host::IDOK);
    };
    std::string condition;
    EXPECT_EQ(mRunWhereCalculator(0, query, condition), host::IDOK);
    EXPECT_EQ(condition, "where {fn ABS(number)} >  1");
    EXPECT_EQ(tried, (std::vector<std::string>{"where bad", "where {fn ABS(number)} >  1"}));
    EXPECT_EQ(mWhereCalculatorMemory().condition, condition);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WhereCalculatorTest, EmptyOrWhereAloneIsRefusedWithoutAskingTheQuery) {
    act = [](WindowId dialog) {
        for (const char* typed : {"", "   ", "where", "wh", "where "}) {
            setText(dialog, typed);
            command(dialog, host::IDOK);
        }
        command(dialog, host::IDCANCEL);
    };
    std::string condition = "kept";
    EXPECT_EQ(mRunWhereCalculator(0, query, condition), 0);
    EXPECT_EQ(condition, "kept");
    EXPECT_TRUE(tried.empty());
    ASSERT_EQ(boxes.boxes.size(), 5u);
    for (const auto& box : boxes.boxes)
        EXPECT_EQ(box.text, "Invalid ODBC expression.    \n\nToo few items.");
}

TEST_F(WhereCalculatorTest, WithoutATableTheDialogDoesNotRun) {
    query.table.clear();
    act = [](WindowId) {};
    std::string condition;
    EXPECT_NE(mRunWhereCalculator(0, query, condition), host::IDOK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid table name.");
}

} // namespace

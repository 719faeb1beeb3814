#include "data/calc/where_calculator.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "command/command_help.h"
#include "data/calc/calculator_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "worksheet/access.h"

#include <algorithm>

namespace {

constexpr int kConditionLimit = 1024;
constexpr UINT4 kWhereHelpContext = 13936;
constexpr int kLongestArgumentSelection = 79;

CalcFunction fn(const char* name, std::vector<std::string> args = {}) {
    return CalcFunction{name, name, std::move(args), ""};
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

void invalidExpression() {
    mMessageBox(static_cast<int>(MSG_ODBC_INVALID_EXPRESSION), "KESTRIX",
                host::MB_OK | host::MB_ICONEXCLAMATION);
}

class CmWhereCalculatorDialog : public CmCalculatorDialog {
public:
    CmWhereCalculatorDialog(host::WindowId owner, const WhereCalculatorQuery& query)
        : CmCalculatorDialog(owner, "CALCDLG", kConditionLimit), m_query(query) {
        m_initialCategory = mWhereCalculatorMemory().category;
    }

protected:
    void mAddControls() override {
        using host::ControlKind;
        host::addControl(m_dialog, ControlKind::Static, 6003, "&Use rows:");
        host::addControl(m_dialog, ControlKind::Edit, IDC_CALC_EXPRESSION, "");
        mAddListAndDigitControls();
        const std::pair<UINT4, const char*> keys[] = {
            {IDC_CALC_DECIMAL, "."}, {IDC_CALC_PLUS, "+"},        {IDC_CALC_MINUS, "--"},
            {IDC_CALC_TIMES, "*"},   {IDC_CALC_DIVIDE, "/"},      {IDC_CALC_PARENTHESES, "( )"},
            {IDC_CALC_EQUAL, "="},   {IDC_CALC_NOT_EQUAL, "<>"},  {IDC_CALC_LESS, "<"},
            {IDC_CALC_GREATER, ">"}, {IDC_CALC_LESS_EQUAL, "<="}, {IDC_CALC_GREATER_EQUAL, ">="},
            {IDC_CALC_AND, "And"},   {IDC_CALC_OR, "Or"},         {IDC_CALC_NOT, "Not"},
            {host::IDOK, "&OK"},     {host::IDCANCEL, "Cancel"},  {IDC_CALC_HELP, "Help"}};
        for (const auto& [id, text] : keys)
            host::addControl(m_dialog, ControlKind::Button, id, text);
    }

    std::vector<CalcCategory> mBuildFunctionTable() override { return mBuildWhereFunctionTable(); }

    void mFillVariables() override {
        if (m_query.listFields)
            m_query.listFields(m_dialog, IDC_CALC_VARIABLES);
    }

    bool mInitialise() override {
        if (m_query.table.empty()) {
            mMessageBox(static_cast<int>(MSG_ODBC_INVALID_TABLE), "KESTRIX",
                        host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
        if (!CmCalculatorDialog::mInitialise())
            return false;
        const std::string& remembered = mWhereCalculatorMemory().condition;
        host::setWindowText(host::childById(m_dialog, IDC_CALC_EXPRESSION), "");
        mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, remembered.empty() ? "where " : remembered,
                      kConditionLimit);
        host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
        return true;
    }

    void mInsertVariable() override {
        const int index = host::listSelection(m_dialog, IDC_CALC_VARIABLES);
        const std::vector<std::string> items = host::listItems(m_dialog, IDC_CALC_VARIABLES);
        if (index < 0 || index >= static_cast<int>(items.size()))
            return;
        const std::string& item = items[static_cast<std::size_t>(index)];
        std::string name = item.substr(std::min<std::size_t>(2, item.size()));
        if (!isBlank(m_query.quote) && m_query.quoteField)
            name = " " + m_query.quoteField(name);
        mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, name, kConditionLimit);
        host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
    }

    std::string mFunctionText(const CalcFunction& f, const std::string& firstArgument, int& argStart,
                              int& argLength) const override {
        return mWhereFunctionInsertText(f, mGetInputListSeparator(), firstArgument, argStart, argLength);
    }
    int mLongestArgumentSelection() const override { return kLongestArgumentSelection; }

    void mHelp() override { mOpenGeneralHelpTopic(kWhereHelpContext); }

    void mReset() override {
        CmCalculatorDialog::mReset();
        mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, "where ", kConditionLimit);
    }

    bool mAccept() override {
        std::string text = mEditText(IDC_CALC_EXPRESSION);
        if (text.empty()) {
            invalidExpression();
            return false;
        }
        // Line ends become blanks: the condition goes into one query line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::replace(text.begin(), text.end(), '\r', ' ');
        WhereCalculatorMemory& memory = mWhereCalculatorMemory();
        memory.condition = text;
        memory.category = std::max(0, host::listSelection(m_dialog, IDC_CALC_CATEGORIES));
        if (isBlank(text) || std::string("where ").find(text) != std::string::npos) {
            invalidExpression();
            return false;
        }
        if (m_query.tryCondition && !m_query.tryCondition(text))
            return false;
        m_text = text;
        return true;
    }

private:
    const WhereCalculatorQuery& m_query;
};

} // namespace

std::vector<CalcCategory> mBuildWhereFunctionTable() {
    std::vector<CalcCategory> c = {
        {"Arithmetic",
         {fn("ABS", {"number"}), fn("MOD", {"number", "divisor"}), fn("PI"), fn("POWER", {"number", "power"}),
          fn("ROUND", {"number", "num_digits"}), fn("SIGN", {"number"}), fn("SQRT", {"number"}),
          fn("TRUNCATE", {"number", "num_digits"})}},
        {"Trigonometry",
         {fn("ACOS", {"number"}), fn("ASIN", {"number"}), fn("ATAN", {"number"}),
          fn("ATAN2", {"x_coordinate", "y_coordinate"}), fn("COS", {"angle_in_radians"}),
          fn("COT", {"angle_in_radians"}), fn("DEGREES", {"angle_in_radians"}),
          fn("RADIANS", {"angle_in_degrees"}), fn("SIN", {"angle_in_radians"}),
          fn("TAN", {"angle_in_radians"})}},
        {"Logarithms", {fn("LOG", {"number"}), fn("LOG10", {"number"}), fn("EXP", {"number"})}},
        {"Statistics", {fn("CEILING", {"number"}), fn("FLOOR", {"number"}), fn("RAND", {"integer"})}},
        {"Date/Time",
         {fn("CURDATE"), fn("CURTIME"), fn("DAYNAME", {"date"}), fn("DAYOFMONTH", {"date"}),
          fn("DAYOFWEEK", {"date"}), fn("DAYOFYEAR", {"date"}), fn("HOUR", {"time"}), fn("MINUTE", {"time"}),
          fn("MONTH", {"date"}), fn("MONTHNAME", {"number"}), fn("NOW"), fn("QUARTER", {"date"}),
          fn("SECOND", {"time"}), fn("TIMESTAMPADD", {"time_interval", "integer", "timestamp"}),
          fn("TIMESTAMPDIFF", {"time_interval", "timestamp1", "timestamp2"}), fn("WEEK", {"date"}),
          fn("YEAR", {"date_exp"})}},
        {"text",
         {fn("ASCII", {"text"}), fn("CHAR", {"code"}), fn("CONCAT", {"text1", "text2"}),
          fn("DIFFERENCE", {"text1", "text2"}),
          fn("INSERT", {"text1", "start_position", "number_of_characters", "text2"}), fn("LCASE", {"text"}),
          fn("LEFT", {"text1", "number_of_characters"}), fn("LENGTH", {"text"}),
          fn("LOCATE", {"text1", "\"text2[, start_position\""}), fn("LTRIM", {"text"}),
          fn("REPEAT", {"text", "\"number_timest\""}), fn("REPLACE", {"text1", "text2", "text3"}),
          fn("RIGHT", {"text1", "number_of_characters"}), fn("RTRIM", {"text"}), fn("SOUNDEX", {"text"}),
          fn("SPACE", {"number_of_spaces"}),
          fn("SUBSTRING", {"text1", "start_position", "number_of_characters"}), fn("UCASE", {"text"})}},
        {"System", {fn("DATABASE"), fn("IFNULL", {"exp", "value"}), fn("USER")}},
        {"Data type conversion", {fn("CONVERT", {"value", "data_type"})}},
    };
    CalcCategory all{"All functions", {}};
    for (const CalcCategory& category : c)
        all.functions.insert(all.functions.end(), category.functions.begin(), category.functions.end());
    std::sort(all.functions.begin(), all.functions.end(),
              [](const CalcFunction& a, const CalcFunction& b) { return a.name < b.name; });
    c.insert(c.begin(), std::move(all));
    return c;
}

std::string mWhereFunctionInsertText(const CalcFunction& f, char listSeparator,
                                     const std::string& firstArgument, int& argStart, int& argLength) {
    argStart = argLength = 0;
    std::string text = "{fn " + f.name;
    if (!f.args.empty()) {
        text += "(";
        for (std::size_t i = 0; i < f.args.size(); ++i) {
            if (i > 0)
                text += listSeparator;
            const std::string arg = i == 0 && !firstArgument.empty() ? firstArgument : f.args[i];
            if (i == 0) {
                argStart = static_cast<int>(text.size());
                argLength = static_cast<int>(arg.size());
            }
            text += arg;
        }
        text += ")";
    }
    return text + "}";
}

WhereCalculatorMemory& mWhereCalculatorMemory() {
    static WhereCalculatorMemory memory;
    return memory;
}

int mRunWhereCalculator(host::WindowId owner, const WhereCalculatorQuery& query, std::string& condition) {
    CmWhereCalculatorDialog dialog(owner, query);
    const int result = dialog.mRun("Query Database (ODBC) - Use Rows");
    if (result == host::IDOK)
        condition = dialog.mGetText();
    return result;
}

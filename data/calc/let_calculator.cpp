#include "data/calc/let_calculator.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "command/command_help.h"
#include "command/dialog/dialog_commands.h"
#include "data/calc/calculator_dialog.h"
#include "data/let/let_command.h"
#include "files/conversion/foreign_read.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/run_state.h"
#include "services/variable_kind.h"
#include "session/session_output.h"
#include "worksheet/access.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/variable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kExpressionLimit = 126;
constexpr int kVariableLimit = 33;
constexpr UINT4 kLetHelpContext = 9550;
constexpr double kE = 2.71828182845904523536;

bool sameAs(double value, double wanted) {
    return value == wanted || value == static_cast<double>(static_cast<float>(wanted));
}

// A column, matrix or constant reference (C1-C4000, M1-M100, K1-K1000).
bool isReference(const std::string& v) {
    if (v.size() < 2)
        return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
    const long limit = c == 'C' ? 4000 : c == 'M' ? 100 : c == 'K' ? 1000 : 0;
    if (limit == 0)
        return false;
    long n = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9')
            return false;
        n = n * 10 + (v[i] - '0');
        if (n > limit)
            return false;
    }
    return n >= 1;
}

std::string variableName(INT4 kind, INT4 number) {
    char buffer[40] = {};
    if (mIsVarNamed(kind, number) == 0)
        return "";
    mGetLongVarLabel(kind, number, 33, buffer, NAME_NO_AUTO, 0);
    std::string name = buffer;
    mTrimBlanks(name);
    return name;
}

void box(UINT4 id) {
    mMessageBox(static_cast<int>(id), nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
}

class CmLetCalculatorDialog : public CmCalculatorDialog {
public:
    explicit CmLetCalculatorDialog(host::WindowId owner)
        : CmCalculatorDialog(owner, "LETCALCDLG", kExpressionLimit) {
        m_initialExpression = mLetCalculatorMemory().expression;
        m_initialCategory = mLetCalculatorMemory().category;
    }

    // The column the accepted text names for its result (column 0: none).
    const LetCalculatorNewColumn& mNewColumn() const { return m_newColumn; }

protected:
    void mAddControls() override {
        using host::ControlKind;
        host::addControl(m_dialog, ControlKind::Static, 6068, "&Store result in variable:");
        host::addControl(m_dialog, ControlKind::Edit, IDC_CALC_VARIABLE, "");
        host::addControl(m_dialog, ControlKind::Static, 6003, "&Expression:");
        host::addControl(m_dialog, ControlKind::Edit, IDC_CALC_EXPRESSION, "");
        mAddListAndDigitControls();
        const std::pair<UINT4, const char*> keys[] = {
            {IDC_CALC_DECIMAL, "."},        {IDC_CALC_PLUS, "+"},    {IDC_CALC_MINUS, "--"},
            {IDC_CALC_TIMES, "*"},          {IDC_CALC_DIVIDE, "/"},  {IDC_CALC_POWER, "**"},
            {IDC_CALC_PARENTHESES, "( )"},  {IDC_CALC_EQUAL, "="},   {IDC_CALC_NOT_EQUAL, "<>"},
            {IDC_CALC_LESS, "<"},           {IDC_CALC_GREATER, ">"}, {IDC_CALC_LESS_EQUAL, "<="},
            {IDC_CALC_GREATER_EQUAL, ">="}, {IDC_CALC_AND, "And"},   {IDC_CALC_OR, "Or"},
            {IDC_CALC_NOT, "Not"},          {host::IDOK, "&OK"},     {host::IDCANCEL, "Cancel"},
            {IDC_CALC_HELP, "Help"}};
        for (const auto& [id, text] : keys)
            host::addControl(m_dialog, ControlKind::Button, id, text);
    }

    std::vector<CalcCategory> mBuildFunctionTable() override {
        return mBuildLetFunctionTable(mGetOutputDecimal());
    }

    void mFillVariables() override {
        char item[64];
        const INT4 lastColumn = mGetRCLastInUse(COLUMN_VARIABLE);
        for (INT4 c = 1; c <= lastColumn; ++c) {
            if (mIsRCVarInUse(COLUMN_VARIABLE, c) == 0)
                continue;
            std::snprintf(item, sizeof item, "C%-6lu%s", static_cast<unsigned long>(c),
                          variableName(3, c).c_str());
            host::listAddString(m_dialog, IDC_CALC_VARIABLES, item);
        }
        const INT4 lastConstant = mGetRCLastInUse(CONSTANT_VARIABLE);
        for (INT4 k = 1; k <= lastConstant; ++k) {
            if (mIsRCVarInUse(CONSTANT_VARIABLE, k) == 0)
                continue;
            double value = 0;
            const bool numeric = mGetConstant(k, &value) != 0;
            // The constants the worksheet keeps for pi, e and the missing value are not shown
            // while they hold them.
            if (numeric && ((k == 1000 && sameAs(value, std::numbers::pi)) ||
                            (k == 999 && sameAs(value, kE)) || (k == 998 && sameAs(value, kMissingValue))))
                continue;
            std::snprintf(item, sizeof item, "K%-6lu%s", static_cast<unsigned long>(k),
                          variableName(2, k).c_str());
            host::listAddString(m_dialog, IDC_CALC_VARIABLES, item);
        }
    }

    bool mInitialise() override {
        if (!CmCalculatorDialog::mInitialise())
            return false;
        const host::WindowId variable = host::childById(m_dialog, IDC_CALC_VARIABLE);
        const std::string& remembered = mLetCalculatorMemory().variable;
        if (!remembered.empty()) {
            mCalcTypeText(m_dialog, IDC_CALC_VARIABLE, remembered, kVariableLimit);
            host::editSetSelection(m_dialog, IDC_CALC_VARIABLE, 0, static_cast<int>(remembered.size()));
        }
        host::setFocus(variable);
        m_expressionHadFocus = false;
        return true;
    }

    void mFocusNotice(UINT4 id) override {
        if (id == IDC_CALC_VARIABLE)
            m_expressionHadFocus = false;
        else if (id == IDC_CALC_EXPRESSION)
            m_expressionHadFocus = true;
    }

    void mInsertVariable() override {
        const int index = host::listSelection(m_dialog, IDC_CALC_VARIABLES);
        const std::vector<std::string> items = host::listItems(m_dialog, IDC_CALC_VARIABLES);
        if (index < 0 || index >= static_cast<int>(items.size()))
            return;
        const std::string& item = items[static_cast<std::size_t>(index)];
        std::string text = item.substr(0, std::min<std::size_t>(item.find(' '), 6));
        if (item.size() >= 8)
            text = "'" + item.substr(7) + "'";
        if (m_expressionHadFocus) {
            mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, text, kExpressionLimit);
            host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
            return;
        }
        mCalcTypeText(m_dialog, IDC_CALC_VARIABLE, text, kVariableLimit);
        host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
        m_expressionHadFocus = true;
        host::editSetSelection(m_dialog, IDC_CALC_EXPRESSION, 0,
                               static_cast<int>(mEditText(IDC_CALC_EXPRESSION).size()));
    }

    void mHelp() override { mOpenGeneralHelpTopic(kLetHelpContext); }

    void mReset() override {
        CmCalculatorDialog::mReset();
        host::setWindowText(host::childById(m_dialog, IDC_CALC_VARIABLE), "");
        host::setFocus(host::childById(m_dialog, IDC_CALC_VARIABLE));
        m_expressionHadFocus = false;
    }

    bool mAccept() override {
        UINT4 failed = 0;
        std::string text = mLetCalculatorText(mEditText(IDC_CALC_VARIABLE), mEditText(IDC_CALC_EXPRESSION),
                                              failed, &m_newColumn);
        if (text.empty()) {
            host::setFocus(host::childById(m_dialog, failed));
            m_expressionHadFocus = failed == IDC_CALC_EXPRESSION;
            return false;
        }
        m_text = std::move(text);
        LetCalculatorMemory& memory = mLetCalculatorMemory();
        std::string variable = mEditText(IDC_CALC_VARIABLE);
        if (!variable.empty())
            memory.variable = variable;
        memory.expression = mEditText(IDC_CALC_EXPRESSION);
        memory.category = std::max(0, host::listSelection(m_dialog, IDC_CALC_CATEGORIES));
        return true;
    }

private:
    bool m_expressionHadFocus = false;
    LetCalculatorNewColumn m_newColumn;
};

} // namespace

LetCalculatorMemory& mLetCalculatorMemory() {
    static LetCalculatorMemory memory;
    return memory;
}

int mTrimBlanks(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return 0;
    }
    text.erase(0, first);
    text.erase(text.find_last_not_of(' ') + 1);
    return static_cast<int>(text.size());
}

int mNewlinesToBlanks(std::string& text) {
    int count = 0;
    for (char& c : text) {
        if (c == '\n')
            ++count;
        // A carriage return would end the queued line as well.
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return count;
}

std::string mLetCalculatorText(std::string v, std::string e, UINT4& failed,
                               LetCalculatorNewColumn* newColumn) {
    failed = 0;
    if (newColumn != nullptr)
        *newColumn = {};
    mTrimBlanks(v);
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'')
        v = v.substr(1, v.size() - 2);
    if (v.empty()) {
        box(MSG_CALC_INVALID_VARIABLE);
        failed = IDC_CALC_VARIABLE;
        return "";
    }
    mTrimBlanks(e);
    if (e.empty()) {
        box(MSG_CALC_INVALID_EXPRESSION);
        failed = IDC_CALC_EXPRESSION;
        return "";
    }
    // The name check refuses apostrophes and control characters, so that the name cannot close
    // its quotes or break the line.
    if (mCheckVarNameSyntax(v.c_str()) == 0) {
        failed = IDC_CALC_VARIABLE;
        return "";
    }
    mNewlinesToBlanks(e);
    std::string text;
    INT4 kind = 0, number = 0;
    if (isReference(v)) {
        text = "Let " + v + " = ";
    } else if (mIsLabelUsed(v.c_str(), &kind, &number) != 0) {
        text = "Let '" + v + "' = ";
    } else {
        const INT4 column = mFindPlaceForNewColumns(1) + 1;
        text = "Name C" + std::to_string(column) + " = '" + v + "'\nLet '" + v + "' = ";
        if (newColumn != nullptr)
            *newColumn = {column, v};
    }
    if (e.size() + text.size() > static_cast<std::size_t>(kExpressionLimit))
        text += "&\n";
    return text + e;
}

int mRunLetCalculator() {
    CmLetCalculatorDialog dialog(host::mainWindow());
    const int result = dialog.mRun("Calculator");
    if (result == host::IDOK && !dialog.mGetText().empty()) {
        mBeginDialogCommand();
        // A LET that fails takes the column named for its result away again.
        if (dialog.mNewColumn().column > 0)
            mEraseColumnUnlessLetFills(dialog.mNewColumn().column, dialog.mNewColumn().name);
        mQueueCommandText(2, dialog.mGetText() + "\n");
        mBusyFlag(1);
    }
    return result;
}

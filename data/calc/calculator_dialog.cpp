#include "data/calc/calculator_dialog.h"

#include "base/engine_text.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/dialog_reset_keys.h"
#include "host/win/msgbox.h"

#include <algorithm>

std::string mKeypadText(UINT4 id, char inputDecimal) {
    if (id >= IDC_CALC_DIGIT_0 && id <= IDC_CALC_DIGIT_0 + 9)
        return std::string(1, static_cast<char>('0' + (id - IDC_CALC_DIGIT_0)));
    switch (id) {
    case IDC_CALC_DECIMAL:
        return std::string(1, inputDecimal);
    case IDC_CALC_PLUS:
        return " + ";
    case IDC_CALC_MINUS:
        return " - ";
    case IDC_CALC_TIMES:
        return " * ";
    case IDC_CALC_DIVIDE:
        return " / ";
    case IDC_CALC_POWER:
        return "**";
    case IDC_CALC_EQUAL:
        return " = ";
    case IDC_CALC_LESS:
        return " < ";
    case IDC_CALC_GREATER:
        return " > ";
    case IDC_CALC_NOT_EQUAL:
        return " <> ";
    case IDC_CALC_LESS_EQUAL:
        return " <= ";
    case IDC_CALC_GREATER_EQUAL:
        return " >= ";
    case IDC_CALC_AND:
        return " And ";
    case IDC_CALC_OR:
        return " Or ";
    case IDC_CALC_NOT:
        return " Not ";
    case IDC_CALC_LINE_BREAK:
        return "\r\n";
    case IDC_CALC_OPEN:
        return " (";
    case IDC_CALC_CLOSE:
        return ") ";
    default:
        return "";
    }
}

void mCalcTypeText(host::WindowId dialog, UINT4 edit, const std::string& text, int limit) {
    const host::WindowId window = host::childById(dialog, edit);
    if (window == 0)
        return;
    std::string content = host::windowTitle(window);
    int start = 0, length = 0;
    if (!host::editSelection(dialog, edit, start, length)) {
        start = static_cast<int>(content.size());
        length = 0;
    }
    const int room = std::max(0, limit - (static_cast<int>(content.size()) - length));
    const std::string typed = text.substr(0, static_cast<std::size_t>(room));
    content.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), typed);
    host::setWindowText(window, content);
    host::editSetSelection(dialog, edit, start + static_cast<int>(typed.size()), 0);
}

std::string CmCalculatorDialog::mEditText(UINT4 id) const {
    return host::windowTitle(host::childById(m_dialog, id));
}

int CmCalculatorDialog::mRun(const std::string& caption) {
    m_text.clear();
    m_dialog = host::createDialog(m_owner, m_template, caption,
                                  [this](const host::Message& m) { return procedure(m); });
    if (m_dialog == 0)
        return -1;
    mAddControls();
    const int result = host::runModalDialog(m_dialog);
    m_dialog = 0;
    return result;
}

host::LRESULT CmCalculatorDialog::procedure(const host::Message& m) {
    switch (m.message) {
    case host::WM_INITDIALOG:
        if (!mInitialise())
            host::endDialog(m_dialog, -1);
        return 1;
    case host::WM_COMMAND:
        break;
    default:
        return host::resettableDialogMessage(
                   m, kCalcResetCommand, [this] { mHelp(); }, [this] { mReset(); })
            .value_or(0);
    }
    const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
    const UINT4 code = static_cast<UINT4>((m.wParam >> 16) & 0xFFFF);
    switch (id) {
    case host::IDOK:
        if (mAccept())
            host::endDialog(m_dialog, host::IDOK);
        break;
    case host::IDCANCEL:
        host::endDialog(m_dialog, 0);
        break;
    case IDC_CALC_HELP:
        mHelp();
        break;
    case IDC_CALC_VARIABLES:
        if (code == host::LBN_DBLCLK)
            mInsertVariable();
        else if (code == kCalcSelectionChanged)
            host::enableWindow(host::childById(m_dialog, IDC_CALC_SELECT_VARIABLE),
                               host::listSelection(m_dialog, IDC_CALC_VARIABLES) >= 0);
        break;
    case IDC_CALC_SELECT_VARIABLE:
        mInsertVariable();
        break;
    case IDC_CALC_CATEGORIES:
        if (code == kCalcSelectionChanged)
            mFillFunctions();
        break;
    case IDC_CALC_FUNCTIONS:
        if (code == host::LBN_DBLCLK) {
            mInsertFunction();
        } else if (code == kCalcSelectionChanged) {
            mShowDescription();
            host::enableWindow(host::childById(m_dialog, IDC_CALC_SELECT_FUNCTION),
                               host::listSelection(m_dialog, IDC_CALC_FUNCTIONS) >= 0);
        }
        break;
    case IDC_CALC_SELECT_FUNCTION:
        mInsertFunction();
        break;
    default:
        if (code == kCalcEditFocus)
            mFocusNotice(id);
        else
            keypad(id);
        break;
    }
    return 1;
}

void CmCalculatorDialog::keypad(UINT4 id) {
    if (id == IDC_CALC_PARENTHESES) {
        int start = 0, length = 0;
        host::editSelection(m_dialog, IDC_CALC_EXPRESSION, start, length);
        const std::string content = mEditText(IDC_CALC_EXPRESSION);
        if (length == 0) {
            mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, "(?)", m_expressionLimit);
            int caret = 0, none = 0;
            host::editSelection(m_dialog, IDC_CALC_EXPRESSION, caret, none);
            host::editSetSelection(m_dialog, IDC_CALC_EXPRESSION, caret - 2, 1);
        } else {
            mCalcTypeText(
                m_dialog, IDC_CALC_EXPRESSION,
                "(" + content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)) + ")",
                m_expressionLimit);
        }
        host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
        return;
    }
    const std::string text = mKeypadText(id, mGetInputDecimal());
    if (text.empty())
        return;
    mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, text, m_expressionLimit);
    host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
}

bool CmCalculatorDialog::mInitialise() {
    host::setWindowText(host::childById(m_dialog, IDC_CALC_DECIMAL), std::string(1, mGetInputDecimal()));
    mFillVariables();
    m_table = mBuildFunctionTable();
    for (const CalcCategory& c : m_table)
        host::listAddString(m_dialog, IDC_CALC_CATEGORIES, c.name);
    const int category = m_initialCategory >= 0 && m_initialCategory < static_cast<int>(m_table.size())
                             ? m_initialCategory
                             : 0;
    host::listSetSelection(m_dialog, IDC_CALC_CATEGORIES, m_table.empty() ? -1 : category);
    mFillFunctions();
    std::string expression = m_initialExpression.substr(
        0, std::min(m_initialExpression.size(), static_cast<std::size_t>(m_expressionLimit)));
    host::setWindowText(host::childById(m_dialog, IDC_CALC_EXPRESSION), expression);
    host::enableWindow(host::childById(m_dialog, IDC_CALC_SELECT_VARIABLE), false);
    return true;
}

void CmCalculatorDialog::mFillFunctions() {
    while (host::listCount(m_dialog, IDC_CALC_FUNCTIONS) > 0)
        host::listDeleteString(m_dialog, IDC_CALC_FUNCTIONS, 0);
    const int category = host::listSelection(m_dialog, IDC_CALC_CATEGORIES);
    if (category >= 0 && category < static_cast<int>(m_table.size()))
        for (const CalcFunction& f : m_table[static_cast<std::size_t>(category)].functions)
            host::listAddString(m_dialog, IDC_CALC_FUNCTIONS, f.description);
    host::setWindowText(host::childById(m_dialog, IDC_CALC_DESCRIPTION), "");
    host::enableWindow(host::childById(m_dialog, IDC_CALC_SELECT_FUNCTION), false);
}

void CmCalculatorDialog::mShowDescription() {
    const int category = std::max(0, host::listSelection(m_dialog, IDC_CALC_CATEGORIES));
    const int index = host::listSelection(m_dialog, IDC_CALC_FUNCTIONS);
    std::string line;
    if (category < static_cast<int>(m_table.size()) && index >= 0) {
        const auto& functions = m_table[static_cast<std::size_t>(category)].functions;
        if (index < static_cast<int>(functions.size()))
            line = mFunctionDescriptionLine(functions[static_cast<std::size_t>(index)],
                                            mGetInputListSeparator());
    }
    host::setWindowText(host::childById(m_dialog, IDC_CALC_DESCRIPTION), line);
}

void CmCalculatorDialog::mInsertFunction() {
    const int category = std::max(0, host::listSelection(m_dialog, IDC_CALC_CATEGORIES));
    const int index = std::max(0, host::listSelection(m_dialog, IDC_CALC_FUNCTIONS));
    if (category >= static_cast<int>(m_table.size()))
        return;
    const auto& functions = m_table[static_cast<std::size_t>(category)].functions;
    if (index >= static_cast<int>(functions.size()))
        return;
    int start = 0, length = 0;
    host::editSelection(m_dialog, IDC_CALC_EXPRESSION, start, length);
    std::string selected;
    if (length >= 1 && length <= mLongestArgumentSelection())
        selected = mEditText(IDC_CALC_EXPRESSION)
                       .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    int argStart = 0, argLength = 0;
    const std::string text =
        mFunctionText(functions[static_cast<std::size_t>(index)], selected, argStart, argLength);
    mCalcTypeText(m_dialog, IDC_CALC_EXPRESSION, text, m_expressionLimit);
    host::setFocus(host::childById(m_dialog, IDC_CALC_EXPRESSION));
    if (argLength > 0)
        host::editSetSelection(m_dialog, IDC_CALC_EXPRESSION, start + argStart, argLength);
}

std::string CmCalculatorDialog::mFunctionText(const CalcFunction& f, const std::string& firstArgument,
                                              int& argStart, int& argLength) const {
    return mFunctionInsertText(f, mGetInputListSeparator(), firstArgument, argStart, argLength);
}

void CmCalculatorDialog::mReset() {
    while (host::listCount(m_dialog, IDC_CALC_VARIABLES) > 0)
        host::listDeleteString(m_dialog, IDC_CALC_VARIABLES, 0);
    mFillVariables();
    host::enableWindow(host::childById(m_dialog, IDC_CALC_SELECT_VARIABLE), false);
    host::listSetSelection(m_dialog, IDC_CALC_CATEGORIES, m_table.empty() ? -1 : 0);
    mFillFunctions();
    host::setWindowText(host::childById(m_dialog, IDC_CALC_EXPRESSION), "");
}

void CmCalculatorDialog::mAddListAndDigitControls() {
    using host::ControlKind;
    host::addControl(m_dialog, ControlKind::ListBox, IDC_CALC_VARIABLES, "");
    host::addControl(m_dialog, ControlKind::Button, IDC_CALC_SELECT_VARIABLE, "Select");
    host::addControl(m_dialog, ControlKind::Static, 6005, "&Functions:");
    host::setControlDropDown(host::addControl(m_dialog, ControlKind::ListBox, IDC_CALC_CATEGORIES, ""), true);
    host::addControl(m_dialog, ControlKind::ListBox, IDC_CALC_FUNCTIONS, "");
    host::addControl(m_dialog, ControlKind::Button, IDC_CALC_SELECT_FUNCTION, "Select");
    host::addControl(m_dialog, ControlKind::Static, IDC_CALC_DESCRIPTION, "");
    for (UINT4 d = 0; d < 10; ++d)
        host::addControl(m_dialog, ControlKind::Button, IDC_CALC_DIGIT_0 + d, std::string(1, char('0' + d)));
}

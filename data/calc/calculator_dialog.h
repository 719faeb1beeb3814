// The calculator dialogs' common part: a keypad that types operators and digits into an
// expression edit, a list of variables, a drop-down of function categories with the functions
// of the chosen one, and the system-menu item (and F3) that resets the dialog. A mode derives
// from it and gives its template, variable list, function table, insertion and acceptance. The
// calculator never computes: an accepted dialog leaves the command text it generated.
#pragma once
#include "base/types.h"
#include "data/calc/calculator_functions.h"
#include "host/win/window.h"

#include <string>
#include <vector>

// Control ids shared by the calculator templates.
enum : UINT4 {
    IDC_CALC_VARIABLES = 6001,
    IDC_CALC_SELECT_VARIABLE = 6002,
    IDC_CALC_EXPRESSION = 6004,
    IDC_CALC_CATEGORIES = 6006,
    IDC_CALC_FUNCTIONS = 6009,
    IDC_CALC_SELECT_FUNCTION = 6010,
    IDC_CALC_DESCRIPTION = 6011,
    IDC_CALC_POWER = 6012,
    IDC_CALC_PARENTHESES = 6013,
    IDC_CALC_NOT_EQUAL = 6014,
    IDC_CALC_LESS_EQUAL = 6015,
    IDC_CALC_GREATER_EQUAL = 6016,
    IDC_CALC_AND = 6017,
    IDC_CALC_OR = 6018,
    IDC_CALC_NOT = 6019,
    IDC_CALC_LINE_BREAK = 6020,
    IDC_CALC_HELP = 6021,
    IDC_CALC_OPEN = 6022,
    IDC_CALC_CLOSE = 6023,
    IDC_CALC_TIMES = 6024,
    IDC_CALC_PLUS = 6025,
    IDC_CALC_MINUS = 6026,
    IDC_CALC_DECIMAL = 6027,
    IDC_CALC_DIVIDE = 6028,
    IDC_CALC_DIGIT_0 = 6029, // to 6038 for 9
    IDC_CALC_LESS = 6039,
    IDC_CALC_EQUAL = 6040,
    IDC_CALC_GREATER = 6041,
    IDC_CALC_KEY_FIRST = 6042, // 6042-6053: Delete, Backspace, Escape, Space, Page Up, Page Down,
    IDC_CALC_KEY_LAST = 6053,  // End, Home, Left, Up, Right, Down
    IDC_CALC_VARIABLE = 6069,
};
// The system-menu item "&Reset Defaults\tF3".
inline constexpr UINT4 kCalcResetCommand = 10000;
// Notifications in WM_COMMAND: a list's selection changed, an edit got the focus.
inline constexpr UINT4 kCalcSelectionChanged = 1;
inline constexpr UINT4 kCalcEditFocus = 0x0100;

// The text a keypad button types ("" for controls that type nothing by themselves).
std::string mKeypadText(UINT4 id, char inputDecimal);

// Types `text` into an edit at its caret, replacing the selection; the edit keeps at most
// `limit` characters (the text is cut to fit). The caret ends after the text.
void mCalcTypeText(host::WindowId dialog, UINT4 edit, const std::string& text, int limit);

class CmCalculatorDialog {
public:
    CmCalculatorDialog(host::WindowId owner, std::string templateName, int expressionLimit)
        : m_owner(owner), m_template(std::move(templateName)), m_expressionLimit(expressionLimit) {}
    virtual ~CmCalculatorDialog() = default;
    CmCalculatorDialog(const CmCalculatorDialog&) = delete;
    CmCalculatorDialog& operator=(const CmCalculatorDialog&) = delete;

    // Runs the dialog modally: IDOK when accepted, 0 when cancelled, -1 when it could not start.
    int mRun(const std::string& caption);
    const std::string& mGetText() const { return m_text; }
    host::WindowId mGetWindow() const { return m_dialog; }

protected:
    virtual bool mInitialise();
    // Types the chosen function at the caret, a short selection taking its first argument's
    // place, and selects that argument.
    void mInsertFunction();
    // The text a function is typed as (by default NAME(args) with the list separator).
    virtual std::string mFunctionText(const CalcFunction& f, const std::string& firstArgument, int& argStart,
                                      int& argLength) const;
    // The longest selection that becomes a function's first argument.
    virtual int mLongestArgumentSelection() const { return 127; }
    virtual void mInsertVariable() = 0;
    virtual void mHelp() = 0;
    virtual bool mAccept() = 0;
    virtual void mFocusNotice(UINT4) {}
    virtual void mReset();
    virtual void mFillVariables() = 0;
    virtual std::vector<CalcCategory> mBuildFunctionTable() = 0;
    virtual void mAddControls() = 0;
    // The controls every calculator shows below its expression: the variable list and its
    // Select button, the function categories and functions with theirs, the description line
    // and the ten digit keys.
    void mAddListAndDigitControls();

    void mFillFunctions();
    void mShowDescription();
    std::string mEditText(UINT4 id) const;

    host::WindowId m_owner = 0;
    std::string m_template;
    int m_expressionLimit = 126;
    host::WindowId m_dialog = 0;
    std::vector<CalcCategory> m_table;
    std::string m_text;
    std::string m_initialExpression;
    int m_initialCategory = 0;

private:
    host::LRESULT procedure(const host::Message& m);
    void keypad(UINT4 id);
};

#include "data/worksheet/name_variables.h"

#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_tokenizer.h"
#include "command/statement_reader.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {

constexpr INT4 kNameVariablesLongestName = 31;

// The text of the current physical line and the position of the next character (from 1).
struct Cursor {
    INT4 position = 1;
    INT4 end = 0; // last character of the statement's text on this line (a continuation mark left out)
};

char at(INT4 position) {
    return g_FreeReadState.lineBuffer[position - 1];
}

INT4 textEnd() {
    const FreeReadState& r = g_FreeReadState;
    INT4 last = std::min<INT4>(r.lastNonBlank, static_cast<INT4>(sizeof r.lineBuffer));
    if (r.continuationPending && last >= 1) {
        if (r.lineBuffer[last - 1] == '&')
            last -= 1;
        else if (last >= 2 && r.lineBuffer[last - 1] == '+' && r.lineBuffer[last - 2] == '+')
            last -= 2;
    }
    return last;
}

// Reads the continuation line of the statement; false when there is none to read.
bool readContinuation(Cursor& cursor) {
    if (!g_FreeReadState.continuationPending)
        return false;
    const INT4 mode = g_StatementState.iReaderMode;
    g_StatementState.iReaderMode = READ_CONTINUATION;
    mReadStatement();
    g_StatementState.iReaderMode = mode;
    if (g_StatementState.bEndOfInput > 0)
        return false;
    cursor.position = 1;
    cursor.end = textEnd();
    return true;
}

INT4 kindOfLetter(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C':
        return COLUMN_VARIABLE;
    case 'K':
        return CONSTANT_VARIABLE;
    case 'M':
        return MATRIX_VARIABLE;
    default:
        return 0;
    }
}

// The highest number of each kind of variable: columns, stored constants and matrices.
INT4 variableLimit(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? 1000 : kind == COLUMN_VARIABLE ? 4000 : 100;
}

struct Variable {
    INT4 kind = 0;
    INT4 number = 0;
};

// A reference such as C12, K3 or M1 whose digits start at the cursor; kind 0 for a plain number.
Variable readReference(Cursor& cursor) {
    const INT4 start = cursor.position;
    while (cursor.position <= cursor.end &&
           (std::isdigit(static_cast<unsigned char>(at(cursor.position))) != 0 || at(cursor.position) == '.'))
        ++cursor.position;
    const std::string digits(&g_FreeReadState.lineBuffer[start - 1],
                             static_cast<std::size_t>(cursor.position - start));
    Variable v;
    v.kind = start > 1 ? kindOfLetter(at(start - 1)) : 0;
    if (start > 2 && std::isalpha(static_cast<unsigned char>(at(start - 2))) != 0)
        v.kind = 0; // a word, not a one-letter reference
    const double number = std::strtod(digits.c_str(), nullptr);
    v.number = static_cast<INT4>(std::lround(std::clamp(number, -1.0, 1.0e9)));
    // A variable past the worksheet's limits (C0, C4001, K1001, M101) is no variable to name.
    if (v.kind != 0 && (v.number < 1 || v.number > variableLimit(v.kind)))
        v.kind = -1;
    return v;
}

// While a local macro runs: the variable that the macro name (or reference such as C3) starting
// at the cursor stands for; kind 0 when it stands for none, -1 when its number is out of range.
Variable readMacroVariable(Cursor& cursor) {
    const INT4 start = cursor.position;
    while (cursor.position <= cursor.end) {
        const char c = at(cursor.position);
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '_')
            break;
        ++cursor.position;
    }
    const std::string name(&g_FreeReadState.lineBuffer[start - 1],
                           static_cast<std::size_t>(cursor.position - start));
    Variable v;
    INT4 kind = -1, local = -1, global = -1;
    mMacroParseVariableLiteral(name.data(), static_cast<INT4>(name.size()), kind, local, global);
    if (kind >= CONSTANT_VARIABLE && kind <= MATRIX_VARIABLE) {
        v.kind = kind;
        v.number = global;
    } else {
        INT4 number = 0;
        v.kind = mMacroFindLocalName(name, number);
        v.number = number;
    }
    if (v.kind != 0 && (v.number < 1 || v.number > variableLimit(v.kind)))
        v.kind = -1;
    return v;
}

enum class Found { Variable, Done, Failed };

// Step to the next variable of the list.
Found nextVariable(Cursor& cursor, Variable& variable) {
    for (;;) {
        if (cursor.position > cursor.end) {
            if (!readContinuation(cursor))
                return Found::Done;
            continue;
        }
        const char c = at(cursor.position);
        if (g_iMacroLevel == 1 && std::isalpha(static_cast<unsigned char>(c)) != 0) {
            // In a local macro a letter starts one of the macro's variables.
            variable = readMacroVariable(cursor);
            if (variable.kind == 0) {
                mQueueMessage(MSG_IMPROPER_QUOTE, ERROR_MSG);
                return Found::Failed;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            variable = readReference(cursor);
        } else if (c == '\'') {
            INT4 result = 0;
            INT4 position = cursor.position;
            mReadQuotedName(position, result);
            cursor.position = position;
            if (mGetErrorCount() > 0)
                return Found::Failed;
            if (result == 1) {
                variable.kind = g_FreeReadState.tokenKind;
                variable.number = static_cast<INT4>(std::lround(g_FreeReadState.tokenValue));
            } else if (result == 3) {
                mQueueMessage(MSG_IMPROPER_QUOTE, ERROR_MSG);
                return Found::Failed;
            } else {
                variable.kind = 0;
            }
        } else {
            ++cursor.position;
            continue;
        }
        if (mGetErrorCount() > 0)
            return Found::Failed;
        if (variable.kind != CONSTANT_VARIABLE && variable.kind != COLUMN_VARIABLE &&
            variable.kind != MATRIX_VARIABLE) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return Found::Failed;
        }
        return Found::Variable;
    }
}

// The new name in quotes after the variable; false after an error was reported.
bool readNewName(Cursor& cursor, std::string& name) {
    for (;;) {
        if (cursor.position > cursor.end) {
            if (!g_FreeReadState.continuationPending) {
                mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, ERROR_MSG);
                return false;
            }
            if (!readContinuation(cursor)) {
                mQueueMessage(MSG_NO_CONTINUATION_LINE, ERROR_MSG);
                return false;
            }
            continue;
        }
        const char c = at(cursor.position);
        if (c == '\'')
            break;
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            mQueueMessage(MSG_INVALID_NAME, ERROR_MSG);
            return false;
        }
        ++cursor.position;
    }
    const INT4 open = cursor.position;
    const INT4 last =
        std::min<INT4>(g_FreeReadState.lastNonBlank, static_cast<INT4>(sizeof g_FreeReadState.lineBuffer));
    INT4 close = open + 1;
    while (close <= last && at(close) != '\'')
        ++close;
    if (close > last) {
        mQueueMessage(MSG_STRAY_QUOTE, ERROR_MSG);
        return false;
    }
    name.assign(&g_FreeReadState.lineBuffer[open], static_cast<std::size_t>(close - open - 1));
    cursor.position = close + 1;
    if (name.empty())
        return true;
    if (name.front() == '*') {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        return false;
    }
    if (name.front() == ' ' || name.back() == ' ') {
        mQueueMessage(MSG_BLANKS_IN_QUOTES, ERROR_MSG);
        return false;
    }
    if (static_cast<INT4>(name.size()) > kNameVariablesLongestName) {
        mQueueMessage(MSG_INVALID_NAME, ERROR_MSG);
        return false;
    }
    return true;
}

void noteLastAccepted(const Variable& last) {
    mLinePutText("* NOTE *  Last name accepted was ");
    mLinePutVarName(last.kind, last.number, 0, 0, PUTVAR_LONG);
    mLinePutText(" for ");
    mLinePutVarName(last.kind, last.number, 0, 0, PUTVAR_NUMBER_FORM);
    mLineEnd();
}

} // namespace

INT4 mExecNameVariables(CellStore&) {
    mSetSeverityLevel(3);
    Cursor cursor;
    cursor.position = std::max<INT4>(g_FreeReadState.scanPosition, 1);
    cursor.end = textEnd();
    INT4 firstText = cursor.position;
    while (firstText <= cursor.end && at(firstText) == ' ')
        ++firstText;
    if (firstText > cursor.end && !g_FreeReadState.continuationPending) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    Variable last;
    bool failed = false;
    for (;;) {
        Variable variable;
        const Found found = nextVariable(cursor, variable);
        if (found == Found::Done)
            break;
        std::string name;
        if (found == Found::Failed || !readNewName(cursor, name)) {
            failed = true;
            break;
        }
        if (name.empty()) {
            mClearVarName(variable.kind, variable.number, false);
        } else {
            INT4 holderKind = 0, holderNumber = 0;
            mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), holderKind, holderNumber);
            if (holderKind != 0 && (holderKind != variable.kind || holderNumber != variable.number)) {
                mPutErrorLine(mStringText(MSG_DUPLICATE_NAME_NOT_PERMITTED));
                // an empty line between the error and the note, as between the others
                mLineEnd();
                failed = true;
                break;
            }
            const INT4 errors = mGetErrorCount();
            mSetVarNameText(variable.kind, variable.number, name.c_str(), static_cast<INT4>(name.size()));
            if (mGetErrorCount() > errors) {
                failed = true;
                break;
            }
        }
        last = variable;
    }
    if (failed && last.kind != 0)
        noteLastAccepted(last);
    return 0;
}

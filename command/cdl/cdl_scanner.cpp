#include "command/cdl/cdl_scanner.h"

#include "base/assert.h"
#include "command/argument_scanner.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_model_scanner.h"
#include "command/command_help.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_tokenizer.h"
#include "command/statement_reader.h"
#include "command/subcommand_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "worksheet/cell_store.h"
#include "worksheet/output_variables.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

bool check(bool condition, const char* expression, const char* module) {
    return condition || mAssert(expression, module, 0);
}

std::unique_ptr<CmVariable> newConstant(OwnerId owner) {
    return std::make_unique<CmConstantVariable>(0, owner);
}
} // namespace

// ---- user arguments ----

INT4 CDLUserArgument::mGetVariableNumber() const {
    check(m_eArgType != STATED_CONST_ARG, "m_eArgType != STATED_CONST_ARG", "CDLUserArgument");
    return i4VarNum;
}

CmVariable* CDLUserArgument::mGetWorksheetVariable(bool read, bool privateCopy, bool keepNoName, bool write,
                                                   bool& isNumeric, bool& isNew, bool& isDefined,
                                                   bool& existedAsStaged) {
    isNumeric = true;
    isNew = isDefined = existedAsStaged = false;
    const INT4 kind = m_eArgType;
    if (!check(kind == CONSTANT_VARIABLE || kind == COLUMN_VARIABLE || kind == MATRIX_VARIABLE, "false",
               "CDLUserArgument"))
        return nullptr;
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (!worksheet)
        return nullptr;
    CmVariable* own = worksheet->mFindVariable(i4VarNum, kind);
    const bool exists = own && own->cmVarData.mGetSize() > 0;
    CmVariable* result = nullptr;
    if (exists && (read || write)) {
        if (read && !privateCopy) {
            result = own;
        } else {
            isNew = true;
            result = write ? worksheet->mGetOutputVariable(i4VarNum, kind, true, existedAsStaged, true)
                           : worksheet->mNewScratchVariable(i4VarNum, kind, true, true);
        }
    } else {
        isNew = !exists;
        result = read ? worksheet->mNewScratchVariable(i4VarNum, kind, false, !keepNoName)
                      : worksheet->mGetOutputVariable(i4VarNum, kind, false, existedAsStaged, !keepNoName);
    }
    if (!result)
        return nullptr;
    switch (result->cmVarData.mGeteDataType()) {
    case NUMERIC_DATA:
        isDefined = kind != CONSTANT_VARIABLE || result->cmVarData.mGetNumeric(1, 1) != kEmptyMarker;
        break;
    case TEXT_DATA:
        isNumeric = false;
        isDefined = true;
        break;
    default:
        break;
    }
    return result;
}

CmVariable* CDLStatedConstArg::mGetWorksheetVariable(bool, bool, bool, bool, bool& isNumeric, bool& isNew,
                                                     bool& isDefined, bool& existedAsStaged) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    std::unique_ptr<CmVariable> constant = newConstant(worksheet ? worksheet->mGetOwner() : 0);
    constant->cmVarData.mFreeBuffers();
    if (bIsNumber) {
        constant->cmVarData.mSetNumericValues(1, 1, &dValue, false);
        constant->mSetFormatKind(CLASS_FIXED);
    } else {
        constant->cmVarData.mSetTextValues(1, 1, &sText, std::max<INT4>(sText.GetLength(), 1), false);
        constant->mSetFormatKind(CLASS_TEXT);
    }
    isNumeric = bIsNumber;
    isNew = isDefined = true;
    existedAsStaged = false;
    return constant.release();
}

// ---- the plain scanner ----

CDLScanner::CDLScanner(const CmString& commandName, const CmString& lineName, INT4 kind)
    : sCommandName(commandName), sLineName(lineName), i4Kind(kind) {}

CDLUserArgument* CDLScanner::mGetArg(INT4 n) const {
    if (!check(n >= 0 && static_cast<size_t>(n) < m_vpcmArgs.size(),
               "(i4ArgNum >= 0) && (i4ArgNum<m_vpcmArgs.size())", "CDLScanner"))
        return nullptr;
    return m_vpcmArgs[static_cast<size_t>(n)].get();
}

void CDLScanner::mAddVariableArg(INT4 number, INT4 kind) {
    m_vpcmArgs.push_back(std::make_unique<CDLUserArgument>(kind, number));
}

void CDLScanner::mAddStatedConstArg(double value) {
    m_vpcmArgs.push_back(std::make_unique<CDLStatedConstArg>(value));
}

void CDLScanner::mAddTextArg(const CmString& text) {
    m_vpcmArgs.push_back(std::make_unique<CDLStatedConstArg>(text));
}

void CDLScanner::mRefreshStatementText() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, sizeof r.lineBuffer);
    sStatementText = std::string(r.lineBuffer, static_cast<size_t>(last));
}

void CDLScanner::mClearArgs() {
    m_vpcmArgs.clear();
    m_fiPtrToLeftBaseName[0] = m_fiPtrToLeftBaseName[1] = -1;
    m_fiPtrToRightBaseName[0] = m_fiPtrToRightBaseName[1] = -1;
    sLeftBaseName.clear();
    sRightBaseName.clear();
}

// ---- ranges inside a local macro ----

void CDLScanner::mNoteBaseName(bool right, const std::string& name, INT4 position) {
    INT4* where = right ? m_fiPtrToRightBaseName : m_fiPtrToLeftBaseName;
    where[0] = position;
    where[1] = static_cast<INT4>(name.size());
    (right ? sRightBaseName : sLeftBaseName) = name;
}

namespace {
// Kind and local number of a name written in a local macro: a macro name, with or without a
// suffix (X, X.3), or a worksheet variable written as C5, K2 or M1.
bool resolveBaseName(std::string name, INT4& kind, INT4& local) {
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    const INT4 length = static_cast<INT4>(name.size());
    INT4 nameLength = 0, suffixLength = 0, suffix = 0;
    mMacroParseVariable(name.data(), length, nameLength, suffixLength, suffix);
    // a suffix named by one of the macro's constants (X.N) takes the constant's value
    if (suffix == -1 && nameLength + 1 < length)
        suffix = mMacroVariableSuffix(std::string_view(name).substr(static_cast<size_t>(nameLength) + 1));
    mMacroLookupName(std::string_view(name.data(), static_cast<size_t>(std::clamp(nameLength, 0, length))),
                     suffix, kind, local);
    if (kind == -1) {
        INT4 global = -1;
        mMacroParseVariableLiteral(name.data(), length, kind, local, global);
    }
    return check(kind != -1 && local >= 0, "fiMacroIdType != -1 && fiMacroIdNum >= 0", "CDLScanner");
}
} // namespace

bool CDLScanner::mGetMacroRange(INT4 kind, std::vector<INT4>& globals) const {
    globals.clear();
    if (!check(m_fiPtrToLeftBaseName[0] != -1 && m_fiPtrToRightBaseName[0] != -1,
               "m_fiPtrToLeftBaseName != -1 && m_fiPtrToRightBaseName != -1", "CDLScanner"))
        return false;
    INT4 leftKind = -1, left = -1, rightKind = -1, right = -1;
    if (!resolveBaseName(sLeftBaseName, leftKind, left) || !resolveBaseName(sRightBaseName, rightKind, right))
        return false;
    if (!check(leftKind == kind && rightKind == kind, "false", "CDLScanner"))
        return false;
    const INT4 step = right >= left ? 1 : -1;
    for (INT4 local = left; local != right;) {
        local += step;
        INT4 global = -1;
        GTOMMGCNST(kind, local, global);
        if (global < 0)
            return false;
        globals.push_back(global);
    }
    return true;
}

void CDLScanner::mReadTerminator(bool& endOfCommand, bool& moreSubcommands) {
    const char end = mLastNonBlankCharacter();
    moreSubcommands = bMoreSubcommands = end == ';';
    endOfCommand = end == '.' || g_StatementState.bEndOfInput > 0;
}

bool CDLScanner::mScan(bool, bool& endOfCommand, bool& moreSubcommands) {
    endOfCommand = moreSubcommands = false;
    StatementState& s = g_StatementState;
    s.iReaderMode = READ_SAME_LINE;
    g_CommandAttributes.rawText = 0;
    mReadStatement();
    mRefreshStatementText();
    mClearArgs();
    if (mGetErrorCount() > 0 || s.bEndOfInput > 0)
        return false;
    for (INT4 n = 1; n <= s.iArgCount; ++n) {
        const INT4 kind = mGetArgKind(n);
        switch (kind) {
        case ARG_NUMBER:
            if (mGetArgNumber(n) == kTextArgumentMarker) {
                std::string text = mLoadTextFromWords(mGetArgId(n));
                if (text.size() > static_cast<size_t>(kMaxQuotedText))
                    text.resize(static_cast<size_t>(kMaxQuotedText));
                mAddTextArg(text);
            } else {
                mAddStatedConstArg(mGetArgNumber(n));
            }
            break;
        case ARG_CONSTANT:
        case ARG_COLUMN:
        case ARG_MATRIX:
            mAddVariableArg(mGetArgId(n), kind);
            break;
        default:
            mAssert("false", "CDLScanner", 0);
            return false;
        }
    }
    mReadTerminator(endOfCommand, moreSubcommands);
    return true;
}

void CDLScanner::mShowErrorCaret(bool previous) const {
    if (i4Quiet == 1)
        return;
    INT4 pos = previous ? i4PrevFieldPos : i4FieldPos;
    if (!check(pos > 0, "fiPos > 0", "CDLScanner"))
        return;
    const std::string& text = sStatementText.str();
    while (pos <= static_cast<INT4>(text.size()) && text[static_cast<size_t>(pos - 1)] == ' ')
        ++pos;
    if (pos > static_cast<INT4>(text.size()))
        return;
    std::string caret(text.size() + 7, ' ');
    caret[static_cast<size_t>(pos - 1)] = '^';
    mPutStringAndLine(caret.c_str());
}

// ---- the group scanner ----

CDLParenGroupScanner::CDLParenGroupScanner(const CmString& commandName, const CmString& lineName)
    : CDLScanner(commandName, lineName, CDL_SCAN_GROUPS) {}

INT4 CDLParenGroupScanner::mGetGroupNum(INT4 n) const {
    return n >= 0 && static_cast<size_t>(n) < m_vi4GroupNums.size() ? m_vi4GroupNums[static_cast<size_t>(n)]
                                                                    : 0;
}

void CDLParenGroupScanner::reset() {
    m_vi4GroupNums.clear();
    mClearArgs();
    bParensAllowed = true;
    bInParens = false;
    i4GroupNum = 0;
    bFirstField = true;
    bRangePending = false;
}

bool CDLParenGroupScanner::fail(UINT4 id, bool previous, char character) {
    mShowErrorCaret(previous);
    if (id == MSG_INVALID_CHARACTER)
        mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG,
                                {std::string_view(&character, 1)});
    else
        mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, {});
    reset();
    return false;
}

bool CDLParenGroupScanner::groupingCheck() const {
    return bFirstField || (bParensAllowed && bInParens) || (!bParensAllowed && !bInParens);
}

void CDLParenGroupScanner::append(std::unique_ptr<CDLUserArgument> arg) {
    if (!bInParens) {
        bParensAllowed = false; // a line is wholly grouped or wholly ungrouped
        ++i4GroupNum;
    } else if (i4GroupNum == 0) {
        ++i4GroupNum;
    }
    m_vpcmArgs.push_back(std::move(arg));
    m_vi4GroupNums.push_back(i4GroupNum);
}

bool CDLParenGroupScanner::appendVariable(INT4 kind, INT4 number) {
    if (mIsLocalMacroRunning())
        mNoteBaseName(bRangePending, fieldText(), i4FieldPos);
    if (bRangePending) {
        bRangePending = false;
        const CDLUserArgument* last = m_vpcmArgs.empty() ? nullptr : m_vpcmArgs.back().get();
        if (!check(last && last->m_eArgType != STATED_CONST_ARG, "false", "CDLParenGroupScanner"))
            return false;
        if (mIsLocalMacroRunning()) {
            std::vector<INT4> globals;
            if (!mGetMacroRange(kind, globals))
                return false;
            for (const INT4 global : globals)
                append(std::make_unique<CDLUserArgument>(kind, global));
            return true;
        }
        const INT4 step = number >= last->i4VarNum ? 1 : -1;
        for (INT4 n = last->i4VarNum + step; n != number + step; n += step)
            append(std::make_unique<CDLUserArgument>(kind, n));
        return true;
    }
    append(std::make_unique<CDLUserArgument>(kind, number));
    return true;
}

std::string CDLParenGroupScanner::fieldText() const {
    const FreeReadState& r = g_FreeReadState;
    const INT4 end = std::clamp<INT4>(r.scanPosition - 1, 0, sizeof r.lineBuffer);
    // After a continuation line the field starts on the new line.
    const INT4 start = i4FieldPos >= 1 && i4FieldPos <= end ? i4FieldPos : 1;
    std::string text(r.lineBuffer + start - 1, static_cast<size_t>(std::max(end - start + 1, 0)));
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

CDLParenGroupScanner::Field CDLParenGroupScanner::handleField(INT4 tokenClass, INT4 tokenType,
                                                              char character) {
    const FreeReadState& r = g_FreeReadState;
    if (tokenClass == TOKEN_VALUE) {
        INT4 kind = r.tokenKind;
        const bool variable =
            (tokenType == TOKEN_VARIABLE || tokenType == TOKEN_NUMBER) &&
            (kind == CONSTANT_VARIABLE || kind == COLUMN_VARIABLE || kind == MATRIX_VARIABLE);
        switch (variable ? TOKEN_VARIABLE : tokenType) {
        case TOKEN_END:
            if (bInParens)
                return fail(MSG_UNMATCHED_PARENTHESES), Field::error;
            bParensAllowed = false;
            return Field::end;
        case TOKEN_VARIABLE:
            if (kind == MATRIX_VARIABLE)
                return fail(MSG_CONSTANT_OR_COLUMN_EXPECTED), Field::error;
            if (!groupingCheck())
                return fail(MSG_MIXED_PARENTHESES), Field::error;
            return appendVariable(kind, static_cast<INT4>(r.tokenValue)) ? Field::more : Field::error;
        case TOKEN_FUNCTION:
            return fail(MSG_FUNCTIONS_NOT_ALLOWED), Field::error;
        case TOKEN_NUMBER:
        case TOKEN_TEXT:
        case TOKEN_MISSING: {
            if (!groupingCheck())
                return fail(MSG_MIXED_PARENTHESES), Field::error;
            if (bRangePending)
                return fail(MSG_INVALID_THRU), Field::error;
            std::unique_ptr<CDLStatedConstArg> arg;
            if (tokenType == TOKEN_TEXT && kind == kTextTokenKind)
                arg = std::make_unique<CDLStatedConstArg>(
                    CmString(mLoadTextFromWords(static_cast<INT4>(r.tokenValue))));
            else
                arg = std::make_unique<CDLStatedConstArg>(tokenType == TOKEN_MISSING ? kMissingValue
                                                                                     : r.tokenValue);
            append(std::move(arg));
            return Field::more;
        }
        default:
            return fail(MSG_INVALID_CHARACTER, false, '?'), Field::error;
        }
    }
    switch (character) {
    case '(':
        if (!bParensAllowed)
            return fail(MSG_MIXED_PARENTHESES), Field::error;
        if (bInParens)
            return fail(MSG_UNMATCHED_PARENTHESES), Field::error;
        bInParens = true;
        ++i4GroupNum;
        return Field::more;
    case ')':
        if (!bInParens)
            return fail(MSG_UNMATCHED_PARENTHESES), Field::error;
        bInParens = false;
        return Field::more;
    case '-': {
        const CDLUserArgument* last = m_vpcmArgs.empty() ? nullptr : m_vpcmArgs.back().get();
        if (!last || (last->m_eArgType != COLUMN_ARG && last->m_eArgType != STORED_CONST_ARG))
            return fail(MSG_INVALID_ARGUMENT_RANGE), Field::error;
        INT4 cls = 0, type = 0, kind = 0;
        char c = ' ';
        double value = 0;
        mPeekArgument(cls, type, c, kind, value);
        if (cls != TOKEN_VALUE || type != TOKEN_VARIABLE || kind != last->m_eArgType)
            return fail(MSG_INVALID_THRU), Field::error;
        bRangePending = true;
        return Field::more;
    }
    default:
        return fail(MSG_INVALID_CHARACTER, false, character), Field::error;
    }
}

bool CDLParenGroupScanner::mScan(bool, bool& endOfCommand, bool& moreSubcommands) {
    endOfCommand = moreSubcommands = false;
    reset();
    // The groups follow the line's first word.
    g_StatementState.iReaderMode = READ_SAME_LINE;
    mGetStatementTextSpan();
    for (;;) {
        i4PrevFieldPos = i4FieldPos;
        i4FieldPos = g_FreeReadState.scanPosition;
        INT4 cls = 0, type = 0;
        char character = ' ';
        mScanArgument(cls, type, character);
        mRefreshStatementText();
        if (mGetErrorCount() > 0) {
            reset();
            return false;
        }
        const Field field = handleField(cls, type, character);
        bFirstField = false;
        if (field == Field::error)
            return false;
        if (field == Field::end)
            break;
    }
    mReadTerminator(endOfCommand, moreSubcommands);
    return true;
}

// ---- the scanner manager ----

bool CDLCmndScannerMgr::makeScanner(const CmString& commandName, const CmString& lineName, INT4 kind,
                                    bool subcommand, std::unique_ptr<CDLScanner>& scanner) const {
    scanner.reset();
    switch (kind) {
    case CDL_SCAN_PLAIN:
        scanner = std::make_unique<CDLScanner>(commandName, lineName, kind);
        return true;
    case CDL_SCAN_GROUPS:
        scanner = std::make_unique<CDLParenGroupScanner>(commandName, lineName);
        return true;
    case CDL_SCAN_MODEL_RS:
    case CDL_SCAN_MODEL_MIX:
        scanner = std::make_unique<CDLModelScanner>(commandName, lineName, kind, !subcommand);
        return true;
    case 3:
    case 4:
        return subcommand ? mAssert("false", "CDLCmndScannerMgr", 0) : true;
    default:
        return mAssert("false", "CDLCmndScannerMgr", 0);
    }
}

bool CDLCmndScannerMgr::mStartCommand(const CDLCommandDef& definition, INT4 kind,
                                      const std::vector<CmString>& names, const std::vector<INT4>& kinds,
                                      std::unique_ptr<CDLScanner>& scanner, bool takeText) {
    mClear();
    (void)takeText; // the statement text is taken from the reader's line by every scan
    for (const CmString& name : names) {
        std::string word = name.str().substr(0, 4);
        word.resize(4, ' ');
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        sKeywords += word;
    }
    i4KeywordCt = static_cast<INT4>(names.size());
    vsNames = names;
    vi4Kinds = kinds;
    return makeScanner(definition.mGetName(), definition.mGetName(), kind, false, scanner);
}

bool CDLCmndScannerMgr::mSubcommandScanner(const CDLCommandDef& definition, INT4 keyword,
                                           std::unique_ptr<CDLScanner>& scanner) {
    scanner.reset();
    const INT4 index = keyword - SUBC_FIRST_KEYWORD;
    if (index < 0 || index >= i4KeywordCt || vi4Kinds[static_cast<size_t>(index)] > 5)
        return false;
    return makeScanner(definition.mGetName(), vsNames[static_cast<size_t>(index)],
                       vi4Kinds[static_cast<size_t>(index)], true, scanner) &&
           scanner != nullptr;
}

bool CDLCmndScannerMgr::mCreateScanner(const CDLCommandDef& definition, const CmString& name,
                                       std::unique_ptr<CDLScanner>& scanner) {
    scanner.reset();
    for (size_t i = 0; i < vsNames.size(); ++i)
        if (vsNames[i].str() == name.str())
            return makeScanner(definition.mGetName(), name, vi4Kinds[i], true, scanner);
    return true;
}

void CDLCmndScannerMgr::mClear() {
    sKeywords.clear();
    i4KeywordCt = 0;
    vi4Kinds.clear();
    vsNames.clear();
}

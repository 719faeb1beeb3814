#include "command/token_scanner.h"
#include "command/macro/macro_names.h"

#include "base/cmstring.h"
#include "base/engine_text.h"
#include "base/resource_text.h"
#include "command/state_names.h"
#include "command/statement_reader.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

INT4 g_iScanContext = SCAN_NORMAL;
INT4 g_iExponentCount = 0;

namespace {

constexpr INT4 kMaxMantissaDigits = 35;
constexpr INT4 kMaxExponentDigits = 4;
// The largest decimal exponent: the engine's largest natural exponent 86 in powers of ten. Small
// numbers have no such bound: any double down to the smallest subnormal is taken.
const double kExponentBound = 86.0 / std::log(10.0);

using state_names::R;

// Prefix classes of a number.
enum : INT4 {
    PREFIX_NONE = 1,
    PREFIX_CONSTANT = 2,
    PREFIX_COLUMN = 3,
    PREFIX_MATRIX = 4,
    PREFIX_COLUMN_BY_K = 5,
    PREFIX_MATRIX_BY_K = 6
};

// The character at a 1-based position of the line; a blank outside the buffer.
char at(INT4 position) {
    if (position < 1 || position > static_cast<INT4>(sizeof R.lineBuffer))
        return ' ';
    return R.lineBuffer[position - 1];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isDataMode() {
    const INT4 mode = g_StatementState.iReaderMode;
    return mode >= READ_DATA_OWN && mode <= READ_DATA_SCANNED;
}

void fail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    R.tokenKind = -1;
    R.tokenValue = 0.0;
}

void failWithLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    R.tokenKind = -1;
    R.tokenValue = 0.0;
}

void extraTextHint() {
    if (g_CommandAttributes.hintLevel != 1)
        return;
    mLinePutText("* Possible cause: extra text.");
    mLineEndAsError();
}

void invalidName() {
    mWriteMessage(MSG_INVALID_NAME, ERROR_MSG);
    extraTextHint();
    R.tokenKind = -1;
    R.tokenValue = 0.0;
}

INT4 limitOf(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? kMaxConstantNumber
           : kind == MATRIX_VARIABLE ? kMaxMatrixNumber
                                     : kMaxColumnNumber;
}

INT4 messageOf(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? MSG_INVALID_CONSTANT_NUMBER
           : kind == MATRIX_VARIABLE ? MSG_ILLEGAL_MATRIX
                                     : MSG_ILLEGAL_COLUMN;
}

INT4 kindOfLetter(char c) {
    if (mIsCharKonstantAbbr(c))
        return CONSTANT_VARIABLE;
    if (mIsCharColumnAbbr(c))
        return COLUMN_VARIABLE;
    if (mIsCharMatrixAbbr(c))
        return MATRIX_VARIABLE;
    return 0;
}

// Checks a prefixed number (classes 2 to 6) and resolves the classes that name a column or
// matrix by a stored constant; false after a message.
bool checkPrefixed(INT4& prefix, double& value, bool exact) {
    for (;;) {
        const INT4 mode = g_StatementState.iReaderMode;
        if ((mode == READ_DATA_FREE && prefix >= PREFIX_CONSTANT) ||
            ((mode == READ_DATA_OWN || mode == READ_DATA_SCANNED) && prefix >= PREFIX_COLUMN)) {
            fail(MSG_DATA_LINE_HAS_CKM);
            return false;
        }
        const INT4 message = prefix == PREFIX_COLUMN   ? MSG_ILLEGAL_COLUMN
                             : prefix == PREFIX_MATRIX ? MSG_ILLEGAL_MATRIX
                                                       : MSG_INVALID_CONSTANT_NUMBER;
        const double nearest = std::floor(value + 0.5);
        bool good = value > 0.9 && value <= kMaxColumnNumber + 0.1;
        if (good && exact && std::fabs(value - nearest) > 0.001)
            good = false;
        if (good &&
            (prefix == PREFIX_CONSTANT || prefix == PREFIX_COLUMN_BY_K || prefix == PREFIX_MATRIX_BY_K) &&
            nearest > kMaxConstantNumber)
            good = false;
        if (good && prefix == PREFIX_MATRIX && nearest > kMaxMatrixNumber)
            good = false;
        if (!good) {
            fail(message);
            return false;
        }
        value = nearest;
        if (prefix != PREFIX_COLUMN_BY_K && prefix != PREFIX_MATRIX_BY_K)
            return true;
        const double held = mScanConstantValue(static_cast<INT4>(nearest));
        if (held == kEmptyMarker) {
            fail(MSG_UNDEFINED_CONSTANT);
            return false;
        }
        value = held;
        prefix = prefix == PREFIX_COLUMN_BY_K ? PREFIX_COLUMN : PREFIX_MATRIX;
        exact = false;
    }
}

// Reads the next line of the statement as a continuation line; false when input ended or an
// error was queued.
bool readContinuationLine() {
    ++R.continuationCount;
    INT4 position = 1, wordEnd = 0;
    mScanStatementLine(position, R.continuationCount, wordEnd);
    if (g_StatementState.bEndOfInput > 0 || mGetErrorCount() > 0)
        return false;
    R.scanPosition = position;
    if (isDataMode())
        mTabsToBlanks(R.lineBuffer, std::min<INT4>(R.lineLength, sizeof R.lineBuffer));
    return true;
}

// The closing position of the quoted text that opens at `open`, with the text (quote pairs
// kept as one quote); 0 when there is no closing quote.
INT4 findClosingQuote(INT4 open, std::string& text) {
    const char quote = at(open);
    const INT4 end = std::min<INT4>(std::max<INT4>(R.lineLength, R.lastNonBlank), sizeof R.lineBuffer);
    for (INT4 i = open + 1; i <= end; ++i) {
        if (at(i) != quote) {
            text += at(i);
            continue;
        }
        if (i < end && at(i + 1) == quote) {
            text += quote;
            ++i;
            continue;
        }
        return i;
    }
    return 0;
}

const char* const kFunctionNames[] = {"SUM ", "MEAN", "STDE", "MEDI", "MINI",
                                      "MAXI", "SSQ ", "COUN", "N   ", "NMIS"};

} // namespace

void mResetTokenScanner() {
    g_iScanContext = SCAN_NORMAL;
    g_iExponentCount = 0;
}

// ---- the worksheet reads of the scanners ----

INT4 mScanFindVariableName(std::string_view name, INT4& number) {
    number = 0;
    // A running local macro's own names come first.
    if (const INT4 kind = mMacroFindLocalName(name, number); kind != 0)
        return kind;
    CmWorksheet* sheet = mGetCurrentWorksheet();
    if (sheet == nullptr || name.empty() || name.size() > static_cast<std::size_t>(kMaxNameLength))
        return 0;
    CmVariableId holder;
    if (sheet->mGetLabelMgr().mIsNameFree(CmString(std::string(name)), CmVariableId(), holder))
        return 0;
    number = holder.mGetNumber();
    return holder.mGeteVariable();
}

double mScanConstantValue(INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* constant = sheet != nullptr ? sheet->mFindVariable(number, CONSTANT_VARIABLE) : nullptr;
    if (constant == nullptr || constant->cmVarData.mGeteDataType() != NUMERIC_DATA)
        return kEmptyMarker;
    return constant->cmVarData.mGetNumeric(1, 1);
}

bool mScanVariableHoldsText(INT4 kind, INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* variable = sheet != nullptr ? sheet->mFindVariable(number, kind) : nullptr;
    return variable != nullptr && variable->cmVarData.mGeteDataType() == TEXT_DATA;
}

INT4 mScanColumnRows(INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* column = sheet != nullptr ? sheet->mFindVariable(number, COLUMN_VARIABLE) : nullptr;
    return column != nullptr ? column->cmVarData.mGetRowCt() : 0;
}

double mScanColumnValue(INT4 number, INT4 row) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* column = sheet != nullptr ? sheet->mFindVariable(number, COLUMN_VARIABLE) : nullptr;
    return column != nullptr ? column->cmVarData.mGetNumeric(row, 1) : kMissingValue;
}

// ---- tokens ----

void mNextToken(INT4& tokenClass, INT4& tokenType, char& character) {
    tokenClass = TOKEN_VALUE;
    character = ' ';
    for (;;) {
        const char decimal = mGetInputDecimal();
        const INT4 last = R.lastNonBlank;
        INT4& pos = R.scanPosition;
        pos = std::max<INT4>(pos, 1);
        while (pos <= last && at(pos) == ' ')
            ++pos;
        if (pos > last) {
            tokenType = TOKEN_END;
            return;
        }
        const char c = mToUpper(at(pos));
        if (mIsCharAlpha(c)) {
            mParseVariableWord(tokenType);
            return;
        }
        if (pos == last && (c == '.' || c == ';')) {
            tokenType = TOKEN_END;
            return;
        }
        if ((c == '&' && pos == last) || (c == '+' && pos == last - 1 && at(pos + 1) == '+')) {
            if (!readContinuationLine()) {
                tokenType = TOKEN_END;
                return;
            }
            continue;
        }
        if (c == '-' || c == '+' || c == decimal) {
            INT4 p = pos;
            if (at(p) == '-' || at(p) == '+')
                ++p;
            if (at(p) == decimal && p <= last)
                ++p;
            if (p <= last && isDigit(at(p))) {
                mParseNumber(p);
                pos = p;
                tokenType = TOKEN_NUMBER;
                return;
            }
            tokenClass = TOKEN_CHARACTER;
            character = c;
            ++pos;
            return;
        }
        if (isDigit(c)) {
            mParseNumber(pos);
            tokenType = TOKEN_NUMBER;
            return;
        }
        if (c == '\'' || c == '"') {
            mParseQuoted(tokenType);
            return;
        }
        tokenClass = TOKEN_CHARACTER;
        character = c;
        ++pos;
        return;
    }
}

void mParseNumber(INT4& position) {
    const char decimal = mGetInputDecimal();
    const INT4 last = R.lastNonBlank;
    // What stands before the first digit: a decimal point, then a sign or a prefix letter.
    bool point = false;
    bool negative = false;
    INT4 prefix = PREFIX_NONE;
    INT4 back = position - 1;
    if (back >= 1 && at(back) == decimal) {
        point = true;
        --back;
    }
    if (back >= 1) {
        const char b = mToUpper(at(back));
        if (b == '-') {
            negative = true;
        } else if (mIsCharColumnAbbr(b)) {
            prefix = PREFIX_COLUMN;
        } else if (mIsCharMatrixAbbr(b)) {
            prefix = PREFIX_MATRIX;
        } else if (mIsCharKonstantAbbr(b)) {
            prefix = PREFIX_CONSTANT;
            const char before = back >= 2 ? mToUpper(at(back - 1)) : ' ';
            if (mIsCharColumnAbbr(before))
                prefix = PREFIX_COLUMN_BY_K;
            else if (mIsCharMatrixAbbr(before))
                prefix = PREFIX_MATRIX_BY_K;
        }
    }

    std::string digits;
    INT4 digitCount = 0;
    INT4 shift = 0; // minus the digits after the decimal point
    bool twoPoints = false;
    INT4 p = position;
    while (p <= last) {
        const char c = at(p);
        if (isDigit(c)) {
            ++digitCount;
            if (digitCount <= kMaxMantissaDigits)
                digits += c;
            if (point)
                --shift;
            ++p;
        } else if (c == decimal && !point) {
            point = true;
            ++p;
        } else if (c == decimal && p == last) {
            ++p; // a final period after a number ends the statement
        } else {
            twoPoints = c == decimal;
            break;
        }
    }

    // Exponent.
    bool exponentGiven = false;
    INT4 exponent = 0;
    INT4 exponentDigits = 0;
    if (!twoPoints && p <= last) {
        const char c = at(p);
        INT4 q = 0;
        if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
            const char n1 = p + 1 <= last ? at(p + 1) : ' ';
            const char n2 = p + 2 <= last ? at(p + 2) : ' ';
            if (isDigit(n1) || ((n1 == '+' || n1 == '-') && isDigit(n2)))
                q = p + 1;
            else if (n1 == ' ' && isDigit(n2))
                q = p + 2;
        } else if ((c == '-' || c == '+') && isDataMode() && p + 1 <= last && isDigit(at(p + 1))) {
            q = p;
        }
        if (q > 0) {
            exponentGiven = true;
            bool expNegative = false;
            if (at(q) == '-' || at(q) == '+') {
                expNegative = at(q) == '-';
                ++q;
            }
            while (q <= last && isDigit(at(q))) {
                if (++exponentDigits <= kMaxExponentDigits)
                    exponent = exponent * 10 + (at(q) - '0');
                ++q;
            }
            if (expNegative)
                exponent = -exponent;
            p = q;
            ++g_iExponentCount;
        }
    }
    position = p;

    if (twoPoints) {
        fail(MSG_TWO_DECIMAL_POINTS);
        return;
    }
    if (digitCount > kMaxMantissaDigits || exponentDigits > kMaxExponentDigits) {
        fail(MSG_COMPUTATION_IMPOSSIBLE);
        return;
    }
    const double mantissa = std::strtod(digits.c_str(), nullptr);
    double value = mantissa;
    if ((point || exponentGiven) && mantissa != 0.0) {
        const INT4 e = exponent + shift;
        if (e > kExponentBound || e + std::log10(mantissa) > kExponentBound) {
            fail(MSG_COMPUTATION_IMPOSSIBLE);
            return;
        }
        // The correctly rounded value of mantissa x 10^e.
        const std::string text = digits + "e" + std::to_string(e);
        value = std::strtod(text.c_str(), nullptr);
    }
    if (prefix != PREFIX_NONE && !checkPrefixed(prefix, value, point || exponentGiven))
        return;
    R.tokenKind = prefix;
    R.tokenValue = negative ? -value : value;
}

void mParseVariableWord(INT4& tokenType) {
    tokenType = TOKEN_VARIABLE;
    const INT4 last = R.lastNonBlank;
    const INT4 start = R.scanPosition;
    INT4 p = start;
    while (p <= last && (mIsCharAlpha(at(p)) || isDigit(at(p))))
        ++p;
    // While a local macro runs, an element of one of its blocks is named with its suffix: a
    // number (X.3) or one of the macro's constants (X.I).
    if (mIsLocalMacroRunning() && p > start && p < last && at(p) == '.' &&
        (isDigit(at(p + 1)) || mIsCharAlpha(at(p + 1)))) {
        const bool digits = isDigit(at(p + 1));
        ++p;
        while (p <= last && (isDigit(at(p)) || (!digits && mIsCharAlpha(at(p)))))
            ++p;
    }
    if (p <= last) {
        const char c = at(p);
        const INT4 context = g_iScanContext;
        bool ends = c == ' ' || c == '/' || c == ':' || c == '-' || c == ')' || mIsInputListSeparator(c) ||
                    (c == '+' && p == last - 1 && at(p + 1) == '+') ||
                    (p == last && (c == '.' || c == ';' || c == '&'));
        if (!ends) {
            if (c == '+' || c == '=' || c == '|')
                ends = context == SCAN_MODEL;
            else if (c == '*')
                ends = context != SCAN_NORMAL;
            else if (c == '(') {
                if (context == SCAN_GRAPH_LIST) {
                    tokenType = TOKEN_FUNCTION;
                    return;
                }
                ends = true;
            }
        }
        if (!ends) {
            R.scanPosition = p;
            invalidName();
            return;
        }
    }
    R.scanPosition = p;
    const INT4 length = p - start;
    if (length > kMaxNameLength) {
        invalidName();
        return;
    }
    std::string word(R.lineBuffer + start - 1, static_cast<std::size_t>(length));
    for (char& c : word)
        c = mToUpper(c);

    const INT4 letterKind = kindOfLetter(word[0]);
    const auto allDigits = [&word](std::size_t from) {
        return word.size() > from && word.find_first_not_of("0123456789", from) == std::string::npos;
    };
    if (letterKind != 0 && allDigits(1)) {
        // Kn, Cn or Mn: the number is checked digit by digit so that it cannot overflow.
        const INT4 limit = limitOf(letterKind);
        INT4 number = 0;
        for (std::size_t i = 1; i < word.size(); ++i) {
            number = number * 10 + (word[i] - '0');
            if (number > limit)
                break;
        }
        if (number < 1 || number > limit) {
            fail(messageOf(letterKind));
            return;
        }
        R.tokenKind = letterKind;
        R.tokenValue = number;
        return;
    }
    if ((letterKind == COLUMN_VARIABLE || letterKind == MATRIX_VARIABLE) && word.size() >= 3 &&
        mIsCharKonstantAbbr(word[1]) && allDigits(2)) {
        // CKn or MKn: the column or matrix whose number stored constant n holds.
        INT4 constant = 0;
        for (std::size_t i = 2; i < word.size() && constant <= kMaxConstantNumber; ++i)
            constant = constant * 10 + (word[i] - '0');
        if (constant < 1 || constant > kMaxConstantNumber) {
            fail(MSG_INVALID_CONSTANT_NUMBER);
            return;
        }
        const double held = mScanConstantValue(constant);
        if (held == kEmptyMarker) {
            fail(MSG_UNDEFINED_CONSTANT);
            return;
        }
        const INT4 limit = limitOf(letterKind);
        const double nearest = std::floor(held + 0.5);
        if (held > limit + 1 || nearest < 1 || nearest > limit) {
            fail(letterKind == COLUMN_VARIABLE ? MSG_ILLEGAL_COLUMN : MSG_ARGUMENT_CONFLICT);
            return;
        }
        R.tokenKind = letterKind;
        R.tokenValue = nearest;
        return;
    }
    INT4 number = 0;
    const INT4 kind = mScanFindVariableName(word, number);
    if (kind == 0) {
        failWithLine(mStringText(MSG_UNRECOGNIZED_VARIABLE_NAME));
        extraTextHint();
        return;
    }
    R.tokenKind = kind;
    R.tokenValue = number;
}

void mParseQuoted(INT4& tokenType) {
    const INT4 open = R.scanPosition;
    const char quote = at(open);
    std::string text;
    const INT4 close = findClosingQuote(open, text);
    if (close == 0) {
        R.scanPosition = std::max(R.lastNonBlank, open) + 1;
        tokenType = TOKEN_TEXT;
        failWithLine(mStringText(MSG_MISSING_OR_STRAY_QUOTE));
        return;
    }
    if (close > R.lastNonBlank) {
        // A "#" inside the quotes was taken for a comment: the line runs on to the next "#".
        INT4 last = close;
        const INT4 end = std::min<INT4>(R.lineLength, sizeof R.lineBuffer);
        for (INT4 i = close + 1; i <= end && at(i) != '#'; ++i)
            if (at(i) != ' ')
                last = i;
        R.lastNonBlank = last;
    }
    const INT4 last = R.lastNonBlank;
    const char after = close + 1 <= last ? at(close + 1) : ' ';
    bool followedByText = after != ' ' && after != '#' && after != ')';
    if (followedByText && close + 1 == last && (after == '.' || after == ';' || after == '&'))
        followedByText = false;
    R.scanPosition = close + 1;

    tokenType = TOKEN_TEXT;
    if (static_cast<INT4>(text.size()) > kMaxQuotedText) {
        fail(MSG_TEXT_CONSTANT_TOO_LONG);
        return;
    }
    if (quote == '\'' && text == "*") {
        tokenType = TOKEN_MISSING;
        R.tokenKind = 1;
        R.tokenValue = kMissingValue;
        return;
    }
    if (quote == '\'' && static_cast<INT4>(text.size()) <= kMaxNameLength) {
        INT4 number = 0;
        const INT4 kind = mScanFindVariableName(text, number);
        if (kind != 0) {
            const bool allowed = after == '*' || after == '+' || after == '|' || after == '=' ||
                                 after == '/' || after == ':' || after == '-' || after == ')' ||
                                 after == '(' || mIsInputListSeparator(after);
            if ((followedByText && !allowed) || (after == '*' && g_iScanContext == SCAN_NORMAL)) {
                fail(MSG_IMPROPER_QUOTE);
                return;
            }
            tokenType = TOKEN_VARIABLE;
            R.tokenKind = kind;
            R.tokenValue = number;
            return;
        }
    }
    if (followedByText) {
        fail(MSG_IMPROPER_QUOTE);
        return;
    }
    INT4 index = 0;
    mStoreTextAsWords(text, false, quote, index);
    R.tokenKind = kTextTokenKind;
    R.tokenValue = index;
}

void mParseFunctionConstruct() {
    const INT4 start = R.scanPosition;
    const INT4 last = R.lastNonBlank;
    INT4 p = start;
    while (p <= last && at(p) != '(')
        ++p;
    char name[4] = {' ', ' ', ' ', ' '};
    for (INT4 i = 0; i < 4 && start + i < p; ++i)
        name[i] = mToUpper(at(start + i));
    INT4 function = 0;
    for (INT4 i = 0; i < 10; ++i)
        if (std::memcmp(name, kFunctionNames[i], 4) == 0)
            function = i + 1;
    if (function == 0) {
        R.scanPosition = p;
        failWithLine(mStringText(MSG_FUNCTION_NAME_NOT_FOUND));
        return;
    }
    R.scanPosition = p + 1;
    const INT4 lines = R.continuationCount;
    INT4 cls = 0, type = 0;
    char ch = ' ';
    R.tokenKind = 0;
    mNextToken(cls, type, ch);
    if (cls == TOKEN_VALUE && type != TOKEN_END && R.tokenKind < 0)
        return;
    bool good = cls == TOKEN_VALUE && type == TOKEN_VARIABLE;
    if (good && R.tokenKind != COLUMN_VARIABLE) {
        fail(MSG_COLUMN_EXPECTED);
        return;
    }
    const double column = R.tokenValue;
    if (good) {
        mNextToken(cls, type, ch);
        good = cls == TOKEN_CHARACTER && ch == ')' && R.continuationCount == lines;
    }
    if (good) {
        const INT4 q = R.scanPosition;
        const char after = at(q);
        good = q > R.lastNonBlank || after == ' ' || after == ')' || after == '*' || after == '-' ||
               (q == R.lastNonBlank && (after == '.' || after == ';'));
    }
    if (!good) {
        failWithLine(mStringText(MSG_INVALID_FUNCTION_C_CONSTRUCT));
        return;
    }
    R.tokenKind = function;
    R.tokenValue = column;
}

void mScanArgument(INT4& tokenClass, INT4& tokenType, char& character) {
    mNextToken(tokenClass, tokenType, character);
    if (tokenClass == TOKEN_VALUE && tokenType == TOKEN_FUNCTION && g_iScanContext == SCAN_GRAPH_LIST)
        mParseFunctionConstruct();
}

void mPeekArgument(INT4& tokenClass, INT4& tokenType, char& character, INT4& kind, double& value) {
    const INT4 savedKind = R.tokenKind;
    const double savedValue = R.tokenValue;
    const INT4 savedPosition = R.scanPosition;
    const INT4 lines = R.continuationCount;
    mNextToken(tokenClass, tokenType, character);
    kind = R.tokenKind;
    value = R.tokenValue;
    R.tokenKind = savedKind;
    R.tokenValue = savedValue;
    R.scanPosition = R.continuationCount == lines ? savedPosition : 1;
}

// ---- texts in the cell store ----

void mStoreTextAsWords(std::string_view text, bool collapseQuotes, char quote, INT4& index) {
    std::string packed;
    packed.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        packed += text[i];
        if (collapseQuotes && text[i] == quote && i + 1 < text.size() && text[i + 1] == quote)
            ++i;
    }
    const INT4 n = static_cast<INT4>(packed.size());
    const INT4 cells = 1 + (n + kCharsPerCell - 1) / kCharsPerCell;
    index = 0;
    INT4 area = 0;
    mAllocWorkArea(cells, WORK_REAL, area);
    if (area <= 0)
        return;
    g_CellStore.setReal(area, n);
    packed.resize(static_cast<std::size_t>(cells - 1) * kCharsPerCell, ' ');
    for (INT4 c = 1; c < cells; ++c)
        std::memcpy(g_CellStore.text(area + c), packed.data() + (c - 1) * kCharsPerCell, kCharsPerCell);
    index = area;
}

INT4 mLoadTextFromWords(const INT4& index, char* buffer, INT4& length) {
    const INT4 top = g_CellStoreState.top;
    if (index <= kGuardCells || index > top) {
        length = 0;
        return -1;
    }
    const double stored = g_CellStore.real(index);
    const INT4 room = (top - index) * kCharsPerCell;
    if (!(stored >= 0.0 && stored <= room)) {
        length = 0;
        return -1;
    }
    const INT4 n = static_cast<INT4>(stored);
    const INT4 copy = std::min(std::max<INT4>(length, 0), n);
    for (INT4 i = 0; i < copy; ++i)
        buffer[i] = g_CellStore.text(index + 1 + i / kCharsPerCell)[i % kCharsPerCell];
    length = copy;
    return n;
}

std::string mLoadTextFromWords(INT4 index) {
    std::string text(kMaxQuotedText, ' ');
    INT4 length = kMaxQuotedText;
    if (mLoadTextFromWords(index, text.data(), length) < 0)
        return std::string();
    text.resize(static_cast<std::size_t>(length));
    return text;
}

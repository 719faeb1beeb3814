#include "command/argument_scanner.h"

#include "base/engine_text.h"
#include "command/macro/macro_names.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr double kMaxSequenceLength = 2147000000.0;

FreeReadState& R = g_FreeReadState;
StatementState& S = g_StatementState;

// The parenthesised groups of the statement being scanned.
struct Grouping {
    INT4 counter = 0;
    INT4 depth = 0;
    bool isVoid = false;
    INT4 current() const { return isVoid ? -1 : depth > 0 ? counter : 0; }
    void makeVoid() {
        isVoid = true;
        depth = 1;
        counter = -1;
    }
};

Grouping g_grouping;

bool isDataMode() {
    return S.iReaderMode >= READ_DATA_OWN && S.iReaderMode <= READ_SKIP_AFTER_ERROR;
}

bool wordIsOneOf(std::initializer_list<const char*> words) {
    for (const char* word : words) {
        char padded[4] = {' ', ' ', ' ', ' '};
        std::memcpy(padded, word, std::min<std::size_t>(std::strlen(word), 4));
        if (std::memcmp(S.szCommandWord, padded, 4) == 0)
            return true;
    }
    return false;
}

INT4 idLimit(INT4 kind) {
    return kind == ARG_COLUMN ? 4000 : kind == ARG_MATRIX ? 100 : 1000;
}

bool addArgument(INT4 kind, INT4 id, double value, INT4 group) {
    if (S.iArgCount >= kArgumentLimit) {
        mQueueMessage(MSG_ARGUMENT_LIMIT, ERROR_MSG);
        return false;
    }
    ++S.iArgCount;
    mSetArgKind(S.iArgCount, kind);
    mSetArgId(S.iArgCount, id);
    mSetArgNumber(S.iArgCount, value);
    mSetArgAux(S.iArgCount, group);
    return true;
}

// Stores the value token just read; false when the store is full.
bool storeValueToken(bool missing) {
    const INT4 group = g_grouping.current();
    if (!missing && R.tokenKind == kTextTokenKind)
        return addArgument(ARG_NUMBER, static_cast<INT4>(R.tokenValue), kTextArgumentMarker, group);
    const INT4 kind = missing ? ARG_NUMBER : R.tokenKind;
    const double value = missing ? kMissingValue : R.tokenValue;
    const double clamped = std::clamp(value, 1.0, static_cast<double>(idLimit(kind)));
    return addArgument(kind, static_cast<INT4>(clamped + 0.5), value, group);
}

bool argumentHoldsText(INT4 n) {
    const INT4 kind = mGetArgKind(n);
    if (kind == ARG_NUMBER)
        return mGetArgNumber(n) == kTextArgumentMarker;
    if (kind == ARG_CONSTANT || kind == ARG_COLUMN)
        return mScanVariableHoldsText(kind, mGetArgId(n));
    return false;
}

// The next token must be a number or a defined, non-missing stored constant: its value.
bool readSequenceNumber(double& value, bool forEnd) {
    INT4 cls = 0, type = 0;
    char ch = ' ';
    mScanArgument(cls, type, ch);
    if (cls == TOKEN_VALUE && (type == TOKEN_NUMBER || type == TOKEN_VARIABLE) && R.tokenKind < 0)
        return false;
    if (cls == TOKEN_VALUE && type == TOKEN_NUMBER) {
        value = R.tokenValue;
        return true;
    }
    if (cls == TOKEN_VALUE && type == TOKEN_VARIABLE && R.tokenKind == ARG_CONSTANT) {
        value = mScanConstantValue(static_cast<INT4>(R.tokenValue));
        if (value == kEmptyMarker) {
            mQueueMessage(MSG_UNDEFINED_CONSTANT, ERROR_MSG);
            return false;
        }
        if (value == kMissingValue) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return false;
        }
        return true;
    }
    if (cls == TOKEN_VALUE && type == TOKEN_VARIABLE) {
        mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
        return false;
    }
    if (cls == TOKEN_VALUE && type == TOKEN_TEXT) {
        mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
        return false;
    }
    const std::string_view line = forEnd ? "Missing end in start:end construct."
                                         : "Missing increment in start:end/increment construct.";
    mPutErrorLine(static_cast<INT4>(line.size()), line);
    return false;
}

// Makes the text the command's file-name text (message 146 when it is too long).
void takeFileName(const std::string& text) {
    if (static_cast<INT4>(text.size()) > 260) {
        mQueueMessage(MSG_PATH_TOO_LONG, ERROR_MSG);
        return;
    }
    if (text.empty())
        return;
    mSetFileNameText(text.data(), static_cast<INT4>(text.size()));
    S.iTextArgLength = R.fileNameLength;
    R.tokenKind = 0;
}

// The name that ends before position `end` of the line (letters, digits, "." and "_").
std::string nameBefore(INT4 end) {
    INT4 last = std::min<INT4>(end - 1, static_cast<INT4>(sizeof R.lineBuffer));
    while (last >= 1 && R.lineBuffer[last - 1] == ' ')
        --last;
    INT4 begin = last;
    while (begin >= 1) {
        const unsigned char c = static_cast<unsigned char>(R.lineBuffer[begin - 1]);
        if (!std::isalnum(c) && c != '.' && c != '_')
            break;
        --begin;
    }
    return last > begin ? std::string(R.lineBuffer + begin, static_cast<std::size_t>(last - begin))
                        : std::string();
}

// The text of positions from..to-1 of the line without blanks around it.
std::string textBetween(INT4 from, INT4 to) {
    from = std::max<INT4>(from, 1);
    to = std::min<INT4>(to, static_cast<INT4>(sizeof R.lineBuffer) + 1);
    std::string text =
        to > from ? std::string(R.lineBuffer + from - 1, static_cast<std::size_t>(to - from)) : "";
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    text.erase(text.find_last_not_of(' ') + 1);
    // The period or semicolon that ends a subcommand line is not part of the name.
    while (!text.empty() && (text.back() == '.' || text.back() == ';'))
        text.pop_back();
    return text.substr(b);
}

} // namespace

INT4 mGetArgGroup(const INT4& n) {
    return mGetArgAux(n);
}

void mScanArgumentList() {
    const INT4 savedErrors = mGetErrorCount();
    mSetErrorCount(0);
    mGetStatementTextSpan();
    const INT4 mode = S.iReaderMode;
    if (mode >= READ_DATA_OWN && mode <= READ_DATA_SCANNED)
        mTabsToBlanks(R.lineBuffer, std::min<INT4>(R.lineLength, sizeof R.lineBuffer));
    g_grouping = Grouping{};
    INT4 lastStarEnd = -1;
    while (mGetErrorCount() == 0) {
        INT4 cls = 0, type = 0;
        char ch = ' ';
        mScanArgument(cls, type, ch);
        if (cls == TOKEN_VALUE && type == TOKEN_END)
            break;
        if (cls == TOKEN_CHARACTER) {
            if (mIsInputListSeparator(ch))
                continue;
            if (ch == '*' && isDataMode()) {
                if (R.scanPosition - 1 == lastStarEnd)
                    mQueueMessage(MSG_ADJACENT_STARS, NOTE_MSG);
                lastStarEnd = R.scanPosition;
                if (!storeValueToken(true))
                    break;
                continue;
            }
            if (ch == '(') {
                if (g_grouping.isVoid)
                    continue;
                if (g_grouping.depth >= 1) {
                    g_grouping.makeVoid();
                } else {
                    ++g_grouping.counter;
                    ++g_grouping.depth;
                }
                continue;
            }
            if (ch == ')') {
                if (g_grouping.isVoid)
                    continue;
                if (--g_grouping.depth != 0)
                    g_grouping.makeVoid();
                continue;
            }
            mPutErrorLine(26, "Extra text is not allowed.");
            R.tokenKind = -1;
            break;
        }
        if (type == TOKEN_MISSING) {
            if (!storeValueToken(true))
                break;
            continue;
        }
        if (R.tokenKind < 0)
            break;
        if (!storeValueToken(false))
            break;
        const INT4 kind = mGetArgKind(S.iArgCount);
        if (R.tokenKind == kTextTokenKind)
            continue;
        INT4 consumed = 0;
        if (kind == ARG_CONSTANT || kind == ARG_COLUMN || kind == ARG_MATRIX)
            mScanDashRange(consumed);
        if (consumed == 0 && mGetErrorCount() == 0 && (kind == ARG_NUMBER || kind == ARG_CONSTANT))
            mScanStartEnd();
    }
    if (g_grouping.depth != 0) {
        for (INT4 n = 1; n <= S.iArgCount; ++n)
            mSetArgAux(n, -1);
    }
    if (g_CommandAttributes.textAllowed == 0 && mode != READ_SAME_LINE && mGetErrorCount() == 0) {
        for (INT4 n = 1; n <= S.iArgCount; ++n) {
            if (argumentHoldsText(n)) {
                mQueueMessage(MSG_TEXT_NOT_ACCEPTED, ERROR_MSG);
                S.iStatementStatus = -1;
                break;
            }
        }
    }
    mSetErrorCount(savedErrors + mGetErrorCount());
}

void mScanDashRange(INT4& consumed) {
    consumed = 0;
    if (isDataMode())
        return;
    INT4 cls = 0, type = 0, kind = 0;
    char ch = ' ';
    double value = 0.0;
    mPeekArgument(cls, type, ch, kind, value);
    if (cls != TOKEN_CHARACTER || ch != '-')
        return;
    const std::string firstText = nameBefore(R.scanPosition);
    mScanArgument(cls, type, ch);
    consumed = 1;
    const INT4 first = mGetArgId(S.iArgCount);
    const INT4 argKind = mGetArgKind(S.iArgCount);
    const INT4 group = mGetArgAux(S.iArgCount);
    const INT4 secondStart = R.scanPosition;
    mScanArgument(cls, type, ch);
    if (cls == TOKEN_VALUE && R.tokenKind < 0 && type != TOKEN_END)
        return; // the token's own error was reported
    // Two names of a running local macro: the elements between them in the macro's own order.
    INT4 macroKind = 0;
    std::vector<INT4> elements;
    const INT4 expanded =
        mMacroExpandThrough(firstText, textBetween(secondStart, R.scanPosition), macroKind, elements);
    if (expanded < 0) {
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    if (expanded > 0 && macroKind == argKind) {
        if (static_cast<int64_t>(S.iArgCount) + static_cast<int64_t>(elements.size()) > kArgumentLimit) {
            mQueueMessage(MSG_ARGUMENT_LIMIT, ERROR_MSG);
            return;
        }
        for (const INT4 number : elements)
            addArgument(argKind, number, number, group);
        return;
    }
    if (cls != TOKEN_VALUE || type != TOKEN_VARIABLE || R.tokenKind != argKind) {
        mQueueMessage(MSG_INVALID_THRU, ERROR_MSG);
        return;
    }
    const INT4 last = static_cast<INT4>(R.tokenValue);
    const INT4 count = std::abs(last - first);
    if (static_cast<int64_t>(S.iArgCount) + count > kArgumentLimit) {
        mQueueMessage(MSG_ARGUMENT_LIMIT, ERROR_MSG);
        return;
    }
    const INT4 step = last >= first ? 1 : -1;
    for (INT4 number = first + step; count > 0; number += step) {
        addArgument(argKind, number, number, group);
        if (number == last)
            break;
    }
}

void mScanStartEnd() {
    if (isDataMode())
        return;
    INT4 cls = 0, type = 0, kind = 0;
    char ch = ' ';
    double peeked = 0.0;
    mPeekArgument(cls, type, ch, kind, peeked);
    if (cls != TOKEN_CHARACTER || ch != ':')
        return;
    mScanArgument(cls, type, ch);
    const INT4 n = S.iArgCount;
    if (argumentHoldsText(n)) {
        mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
        return;
    }
    double end = 0.0;
    if (!readSequenceNumber(end, true))
        return;
    double increment = 1.0;
    mPeekArgument(cls, type, ch, kind, peeked);
    if (cls == TOKEN_CHARACTER && ch == '/') {
        mScanArgument(cls, type, ch);
        if (!readSequenceNumber(increment, false))
            return;
        increment = std::fabs(increment);
    }
    double start = mGetArgNumber(n);
    if (mGetArgKind(n) == ARG_CONSTANT) {
        start = mScanConstantValue(mGetArgId(n));
        if (start == kEmptyMarker) {
            mQueueMessage(MSG_UNDEFINED_CONSTANT, ERROR_MSG);
            return;
        }
        mSetArgKind(n, ARG_NUMBER);
        mSetArgNumber(n, start);
    }
    const double largest = std::max(std::fabs(start), std::fabs(end));
    double distance = std::fabs(end - start);
    if (increment <= largest * 1E-12) {
        mQueueMessage(MSG_INCREMENT_TOO_SMALL, ERROR_MSG);
        return;
    }
    if (distance > 0.0)
        distance += largest * 1E-12;
    const double steps = std::trunc(distance / increment);
    if (!(steps <= kMaxSequenceLength) || S.iArgCount + steps > kArgumentLimit) {
        mQueueMessage(MSG_ARGUMENT_LIMIT, ERROR_MSG);
        return;
    }
    const double direction = end >= start ? 1.0 : -1.0;
    const INT4 group = mGetArgAux(n);
    for (INT4 k = 1; k <= static_cast<INT4>(steps); ++k) {
        const double value = start + k * increment * direction;
        const double rounded = std::clamp(std::floor(value + 0.5), -2147483647.0, 2147483647.0);
        addArgument(ARG_NUMBER, static_cast<INT4>(rounded), value, group);
    }
}

void mReadQuotedItem(const INT4& start, const INT4& end, bool nameExpected, std::string& text) {
    R.tokenKind = -1;
    text.clear();
    if (start < 1 || end <= start || end > static_cast<INT4>(sizeof R.lineBuffer))
        return;
    text.assign(R.lineBuffer + start, static_cast<std::size_t>(end - start - 1));
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) {
        mQueueMessage(MSG_BLANKS_IN_QUOTES, ERROR_MSG);
        return;
    }
    const INT4 length = static_cast<INT4>(text.size());
    if (length <= kMaxNameLength) {
        INT4 number = 0;
        const INT4 kind = mScanFindVariableName(text, number);
        if (kind != 0) {
            R.tokenKind = kind;
            R.tokenValue = number;
            if (S.iArgCount == 0 && wordIsOneOf({"EXEC", "JOUR", "RETR", "SAVE", "STOR", "OUTF"}))
                mQueueMessage(MSG_FILE_NAME_IS_VARIABLE, ERROR_MSG);
            return;
        }
    } else if (nameExpected) {
        mQueueMessage(MSG_INVALID_NAME, ERROR_MSG);
        return;
    }
    if (nameExpected)
        return;
    if (S.iArgCount > 0 || R.fileNameGiven) {
        mQueueMessage(MSG_IMPROPER_QUOTE, ERROR_MSG);
        return;
    }
    if (wordIsOneOf({"NOJO", "NOOU", "NOPA", "PAPE"})) {
        mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, NOTE_MSG);
        R.fileNameGiven = false;
        return;
    }
    if (wordIsOneOf({"TYPE", "DIR", "CHDI", "CD", "EXEC", "JOUR", "RETR", "SAVE", "STOR", "OUTF", "INSE",
                     "READ", "SET", "WRIT"}) ||
        length <= kMaxNameLength) {
        takeFileName(text);
        return;
    }
    mQueueMessage(MSG_INVALID_NAME, ERROR_MSG);
}

void mReadQuotedName(INT4& position, INT4& result) {
    result = 0;
    if (S.iArgCount >= kArgumentLimit) {
        mQueueMessage(MSG_ARGUMENT_LIMIT, ERROR_MSG);
        return;
    }
    const INT4 last = std::min<INT4>(R.lastNonBlank, sizeof R.lineBuffer);
    INT4 open = std::max<INT4>(position, 1);
    while (open <= last && R.lineBuffer[open - 1] != '\'')
        ++open;
    if (open > last) {
        if (wordIsOneOf({"NOJO", "NOOU", "NOPA", "PAPE"}))
            mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, NOTE_MSG);
        else
            mQueueMessage(MSG_STRAY_QUOTE, ERROR_MSG);
        return;
    }
    INT4 close = open + 1;
    while (close <= last && R.lineBuffer[close - 1] != '\'')
        ++close;
    if (close > last) {
        mQueueMessage(MSG_STRAY_QUOTE, ERROR_MSG);
        return;
    }
    position = close + 1;
    if (close == open + 2 && R.lineBuffer[open] == '*') {
        result = 1000;
        return;
    }
    const INT4 errors = mGetErrorCount();
    std::string text;
    mReadQuotedItem(open, close, false, text);
    if (mGetErrorCount() > errors)
        return;
    if (R.tokenKind > 0)
        result = 1;
    else if (R.tokenKind == 0)
        result = 3;
}

INT4 mOpenFileFromText(const INT4& textIndex) {
    if (textIndex <= 0) {
        R.fileNameGiven = false;
        return 1;
    }
    const std::string text = mLoadTextFromWords(textIndex);
    if (text.empty()) {
        mPutErrorLine(26, "No characters in filename.");
        return 0;
    }
    if (text.front() == ' ' || text.back() == ' ') {
        mPutErrorLine(39, "Leading or trailing blanks in filename.");
        return 0;
    }
    mSetFileNameText(text.data(), static_cast<INT4>(text.size()));
    S.iTextArgLength = R.fileNameLength;
    return 1;
}

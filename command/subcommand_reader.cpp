#include "command/subcommand_reader.h"

#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/command_feed.h"
#include "command/command_help.h"
#include "command/state_names.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

ByGroups g_ByGroups;

namespace {

constexpr double kIntegerLimit = 2147000000.0;
constexpr INT4 kMissingGroupCode = 32666;
constexpr INT4 kMaxByColumns = 5;

using state_names::R;
using state_names::S;

// The keyword-list stack. Only the list of level 1 is kept; each entry is a group of
// alternative 4-character words.
struct KeywordLists {
    INT4 depth = 0;
    INT4 current = 0;
    INT4 announced = 0;
    INT4 added = 0;
    INT4 pending = 0;
    INT4 outerAnnounced = 0;
    std::vector<std::vector<std::string>> kept;
};

KeywordLists g_lists;

bool wordIs(const char* word) {
    return std::memcmp(S.szCommandWord, word, 4) == 0;
}

bool lastCommandIs(const char* word) {
    return std::memcmp(R.lastCommandWord, word, 4) == 0;
}

// The line holds only blanks and a final period.
bool lonePeriod() {
    const INT4 last = R.lastNonBlank;
    if (last < 1 || R.lineBuffer[last - 1] != '.')
        return false;
    for (INT4 i = 1; i < last; ++i)
        if (R.lineBuffer[i - 1] != ' ')
            return false;
    return true;
}

bool isEndLine() {
    const INT4 width = std::clamp<INT4>(R.lineLength, 1, sizeof R.lineBuffer);
    return mMatchWordIgnoreBlanks(std::string_view(R.lineBuffer, static_cast<std::size_t>(width))) == 1;
}

void readerErrorLine(std::string_view text) {
    mLinePutText(text);
    mLineEndAsError();
}

bool holdsText(INT4 n) {
    if (mGetArgKind(n) == ARG_COLUMN)
        return mScanVariableHoldsText(ARG_COLUMN, mGetArgId(n));
    return mIsTextArgument(n) == 1;
}

// The terminator of a checked subcommand line.
void checkTerminator(INT4& last) {
    const char end = mLastNonBlankCharacter();
    if (end == '.')
        return;
    last = 0;
    if (end == ';')
        return;
    mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_SUBCOMMAND_DOES_NOT_END_IN_OR_ASSUMED));
    mLineEnd();
}

// The message for the kind rule `rule`, or 0 when the arguments follow it.
INT4 checkKinds(INT4 rule) {
    const INT4 count = S.iArgCount;
    const auto all = [count](auto test) {
        for (INT4 n = 1; n <= count; ++n)
            if (!test(mGetArgKind(n)))
                return false;
        return true;
    };
    const auto isConstant = [](INT4 kind) { return kind == ARG_NUMBER || kind == ARG_CONSTANT; };
    switch (rule) {
    case 2:
        return all([](INT4 kind) { return kind == ARG_COLUMN; }) ? 0 : MSG_COLUMN_EXPECTED;
    case 3:
        return all([](INT4 kind) { return kind == ARG_MATRIX; }) ? 0 : MSG_MATRIX_EXPECTED;
    case 4: {
        bool columns = false;
        for (INT4 n = 1; n <= count; ++n) {
            const INT4 kind = mGetArgKind(n);
            if (kind == ARG_COLUMN)
                columns = true;
            else if (!isConstant(kind) || columns)
                return MSG_ILLEGAL_SEQUENCE;
        }
        return 0;
    }
    case 5:
        return 0;
    case 6:
        if (all([](INT4 kind) { return kind == ARG_COLUMN; }) || all(isConstant))
            return 0;
        return wordIs("TEXT") ? MSG_ILLEGAL_SEQUENCE : MSG_COLUMN_OR_CONSTANTS;
    default:
        if (rule != 1)
            mPutInternalError("FREEREAD", "233600");
        return all(isConstant) ? 0 : MSG_CONSTANT_EXPECTED;
    }
}

// The message for the value rule `rule` on argument n (not a column), or 0. The rules that read
// the value (all but 7, 8 and 9) need a defined constant that is not missing.
INT4 checkValue(INT4 rule, INT4 n) {
    const INT4 kind = mGetArgKind(n);
    // A storage target: the command writes the constant, so only its being a stored constant
    // matters; it may not exist yet, hold the missing value or hold text. Any literal (a number,
    // a quoted missing value or a quoted text) is no place to store into.
    if (rule == 7)
        return kind == ARG_NUMBER ? MSG_ILLEGAL_ARGUMENT : 0;
    const bool text = holdsText(n);
    if (rule == 9)
        return text ? 0 : MSG_TEXT_EXPECTED;
    if (text || rule == 8)
        return 0;
    if (kind != ARG_NUMBER && kind != ARG_CONSTANT)
        return 0;
    const double value = kind == ARG_CONSTANT ? mScanConstantValue(mGetArgId(n)) : mGetArgNumber(n);
    if (value == kEmptyMarker)
        return MSG_UNDEFINED_CONSTANT;
    if (value == kMissingValue)
        return MSG_MISSING_DATA;
    if ((rule == 2 && value < 0.0) || (rule == 3 && value <= 0.0))
        return MSG_ARGUMENTS_TOO_SMALL;
    if (rule >= 4 && rule <= 6) {
        if (value > kIntegerLimit)
            return MSG_ARGUMENTS_TOO_LARGE;
        if (value < -kIntegerLimit)
            return MSG_ARGUMENTS_TOO_SMALL;
        if (std::fabs(value - std::floor(value + 0.5)) > 0.01)
            return MSG_NOT_INTEGER;
        if ((rule == 5 && value < -0.01) || (rule == 6 && value < 0.99))
            return MSG_ARGUMENTS_TOO_SMALL;
    }
    return 0;
}

// The message of the pattern check of `code`, or 0 when the arguments follow it.
INT4 checkPattern(INT4 code) {
    const INT4 digits = code == PATTERN_COLUMNS_NO_BY ? 11920 : code == PATTERN_ANSWER ? 0 : code % 100000;
    const INT4 textAllowed = digits / 10000;
    const INT4 minimum = digits / 1000 % 10;
    const INT4 maximum = digits / 100 % 10;
    const INT4 kindRule = digits / 10 % 10;
    const INT4 valueRule = digits % 10;
    const INT4 count = S.iArgCount;
    if (count < minimum)
        return MSG_TOO_FEW_ARGUMENTS;
    if (maximum != 9 && count > maximum)
        return MSG_UNNECESSARY_ARGUMENTS;
    if (count == 0)
        return 0;
    if (textAllowed == 0)
        for (INT4 n = 1; n <= count; ++n)
            if (holdsText(n))
                return MSG_SUBCOMMAND_TEXT_NOT_ACCEPTED;
    if (const INT4 message = checkKinds(kindRule); message != 0)
        return message;
    for (INT4 n = 1; n <= count; ++n) {
        if (mGetArgKind(n) == ARG_COLUMN)
            continue;
        if (const INT4 message = checkValue(valueRule, n); message != 0)
            return message;
    }
    return 0;
}

// The table entry (from 1) of the statement's word, or 0.
INT4 findWord(const char* words, INT4 count) {
    if (words == nullptr)
        return 0;
    for (INT4 n = 1; n <= count; ++n)
        if (std::memcmp(words + 4 * (n - 1), S.szCommandWord, 4) == 0)
            return n;
    return 0;
}

void readSubcommandLines(const char* words, const INT4* codes, INT4 count, bool scan, INT4& keyword,
                         INT4& ended, INT4& last) {
    KeywordLists& k = g_lists;
    if (k.depth > 0)
        ++k.added;
    else
        k.added = 1;
    if (mInputAtInteractiveTerminal())
        mClearMessages();
    if (mGetErrorCount() > 0) {
        ended = last = 1;
        return;
    }
    const INT4 errorsBefore = mGetErrorCount();
    ended = 0;
    last = 1;
    for (;;) {
        S.iReaderMode = READ_SUBCOMMAND;
        if (k.pending != 0) {
            k.pending = 0; // the line already read belongs to this level
        } else {
            mReadStatement();
            S.iReaderVerdict = 0;
        }
        if (S.bEndOfInput > 0) {
            keyword = SUBC_ABORT;
            ended = last = 1;
            return;
        }
        if (ended != 0) {
            if (mLastNonBlankCharacter() == ';')
                continue;
            return;
        }
        if (wordIs("@@@@")) {
            keyword = SUBC_IGNORED;
            mIgnoreSubcommand(MSG_UNKNOWN_SUBCOMMAND, ended, last);
            if (mInputAtInteractiveTerminal() || mLastNonBlankCharacter() != ';')
                return;
            continue;
        }
        if (wordIs("ABOR")) {
            keyword = SUBC_ABORT;
            mInterruptQueuedCommands();
            S.iReaderVerdict = 1;
            return;
        }
        if (wordIs("HELP")) {
            last = 0;
            keyword = SUBC_HELP;
            if (k.depth > 0)
                mShowCommandHelp(SUBC_HELP);
            return;
        }
        if (isEndLine()) {
            keyword = SUBC_END;
            return;
        }
        if (lonePeriod()) {
            keyword = SUBC_END;
            mClearQueueInterrupt();
            return;
        }
        if (const INT4 entry = findWord(words, count); entry > 0) {
            keyword = entry + 3;
            mClearQueueInterrupt();
            if (!scan) {
                last = mIsSubcommandListEnded();
                return;
            }
            const INT4 code = codes[entry - 1];
            if (code == PATTERN_OWN_SCAN) {
                last = 0;
                return;
            }
            S.iReaderMode = READ_SAME_LINE;
            g_CommandAttributes.rawText = 0;
            mReadStatement();
            INT4 retry = 0;
            mCheckSubcommandArguments(code, errorsBefore, ended, last, retry);
            if (retry == 0)
                return;
            continue;
        }
        if (wordIs("NOTE")) {
            if (mLastNonBlankCharacter() == ';')
                continue;
            keyword = SUBC_END;
            if (mLastNonBlankCharacter() != '.') {
                ended = 1;
                checkTerminator(last);
            }
            return;
        }
        if (k.depth > 0 && k.added != k.announced) {
            keyword = SUBC_IGNORED;
            last = 0;
            R.needNewLine = false;
            return;
        }
        INT4 found = 0;
        mFindKeywordInOuterLists(found);
        if (found != 0) {
            keyword = SUBC_END;
            last = 0;
            return;
        }
        keyword = SUBC_IGNORED;
        mIgnoreSubcommand(MSG_UNKNOWN_SUBCOMMAND, ended, last);
        if (mInputAtInteractiveTerminal() || mLastNonBlankCharacter() != ';')
            return;
    }
}

void finishCall(INT4 last) {
    if (last != 0 && g_lists.depth > 0)
        g_lists.current = 0;
}

} // namespace

void mReadSubcommand(const char* words, const INT4* codes, const INT4& count, INT4& keyword, INT4& ended,
                     INT4& last) {
    readSubcommandLines(words, codes, count, codes != nullptr, keyword, ended, last);
    finishCall(last);
}

INT4 mIsSubcommandListEnded() {
    return mLastNonBlankCharacter() == '.' || S.bEndOfInput > 0 || mGetErrorCount() > 0 ? 1 : 0;
}

void mReadDefinitionStatement(const INT4& mode, INT4& ended, INT4& last, bool reportIgnored) {
    S.iReaderMode = mode;
    mReadStatement();
    last = mIsSubcommandListEnded();
    if (mGetErrorCount() > 0) {
        mFlushMessagesKeepState();
        if (reportIgnored)
            mIgnoreSubcommand(0, ended, last);
        ended = 1;
    }
}

void mReadLineArguments(const INT4& code, INT4& ended, INT4& last) {
    const INT4 errorsBefore = mGetErrorCount();
    S.iReaderMode = READ_SAME_LINE;
    mReadStatement();
    INT4 retry = 0;
    mCheckSubcommandArguments(code, errorsBefore, ended, last, retry);
    if (retry == 0)
        return;
    S.iReaderMode = READ_SUBCOMMAND;
    do {
        mReadStatement();
    } while (S.bEndOfInput <= 0 && mLastNonBlankCharacter() == ';');
}

void mCheckSubcommandArguments(const INT4& code, const INT4& errorsBefore, INT4& ended, INT4& last,
                               INT4& retry) {
    retry = 0;
    bool failed = false;
    INT4 message = 0;
    if (mGetErrorCount() > errorsBefore && mHasQueuedMessages() != 0) {
        mFlushMessagesKeepState();
        failed = true;
    } else if (mGetErrorCount() > errorsBefore) {
        failed = true;
    } else {
        message = checkPattern(code);
        failed = message != 0;
    }
    if (failed) {
        const bool atKeyboard = mInputAtInteractiveTerminal();
        mIgnoreSubcommand(message, ended, last);
        if (!atKeyboard && mLastNonBlankCharacter() == ';')
            retry = 1;
        return;
    }
    if (!lastCommandIs("DESC") && code != PATTERN_COLUMNS_NO_BY && wordIs("BY  ")) {
        mSetupByGroups();
        if (mGetErrorCount() > errorsBefore)
            return;
    }
    if (code == PATTERN_ANSWER && (wordIs("Y   ") || wordIs("N   ") || wordIs("YES ") || wordIs("NO  ")))
        return;
    checkTerminator(last);
}

void mIgnoreSubcommand(const INT4& message, INT4& ended, INT4& last) {
    ended = 1;
    if (mInputAtInteractiveTerminal()) {
        if (message > 0)
            mWriteMessage(message, ERROR_MSG);
        readerErrorLine("        * Subcommand ignored.");
        mClearMessages();
        g_lists.current = g_lists.depth;
        last = 0;
        return;
    }
    mClearMessages();
    if (message > 0)
        mWriteMessage(message, ERROR_MSG);
    readerErrorLine("        * Remaining subcommands ignored.");
    last = 1;
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
}

// ---- BY groups ----

void mSetupByGroups() {
    ByGroups& by = g_ByGroups;
    const INT4 count = S.iArgCount;
    if (lastCommandIs("SORT") || count < 1 || count > kMaxByColumns)
        return;
    by = ByGroups{};
    const INT4 rows = mScanColumnRows(mGetArgId(1));
    if (rows == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    for (INT4 n = 1; n <= count; ++n) {
        if (mScanColumnRows(mGetArgId(n)) != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
        by.columns.push_back(mGetArgId(n));
    }
    S.iByCount = count;
    std::vector<std::vector<double>> values(by.columns.size());
    for (std::size_t c = 0; c < by.columns.size(); ++c)
        for (INT4 r = 1; r <= rows; ++r)
            values[c].push_back(mScanColumnValue(by.columns[c], r));
    by.rowOrder.resize(static_cast<std::size_t>(rows));
    for (INT4 r = 0; r < rows; ++r)
        by.rowOrder[static_cast<std::size_t>(r)] = r + 1;
    // One stable pass per BY column in the order given: the last column is the main key.
    for (const std::vector<double>& column : values)
        std::stable_sort(by.rowOrder.begin(), by.rowOrder.end(), [&column](INT4 a, INT4 b) {
            return column[static_cast<std::size_t>(a - 1)] < column[static_cast<std::size_t>(b - 1)];
        });
    std::array<INT4, kMaxByColumns> previous{};
    for (std::size_t i = 0; i < by.rowOrder.size(); ++i) {
        std::array<INT4, kMaxByColumns> codes{};
        bool differs = i == 0;
        for (std::size_t c = 0; c < values.size(); ++c) {
            const double v = values[c][static_cast<std::size_t>(by.rowOrder[i] - 1)];
            if (v == kMissingValue) {
                codes[c] = kMissingGroupCode;
            } else if (std::fabs(v) > 10000.1) {
                mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
                return;
            } else if (std::fabs(v - std::floor(v + 0.5)) > 0.01) {
                mQueueMessage(MSG_NON_INTEGER_VALUE, ERROR_MSG);
                return;
            } else {
                codes[c] = static_cast<INT4>(std::floor(v + 0.5));
            }
            differs = differs || codes[c] != previous[c];
        }
        if (differs)
            by.groupSizes.push_back(0);
        ++by.groupSizes.back();
        previous = codes;
    }
    by.largestGroup = *std::max_element(by.groupSizes.begin(), by.groupSizes.end());
}

// ---- keyword lists ----

void mInitKeywordLists() {
    g_lists = KeywordLists{};
}

void mBeginKeywordList(const INT4& entries, const char* words, const INT4& groupSize) {
    KeywordLists& k = g_lists;
    if (k.depth >= 2) {
        mPutInternalError("FREEREAD", "262400");
        return;
    }
    ++k.depth;
    k.current = k.depth;
    if (k.depth == 1) {
        k.kept.clear();
        k.kept.reserve(static_cast<std::size_t>(std::max<INT4>(entries, 0)));
    } else {
        k.outerAnnounced = k.announced;
    }
    k.announced = entries;
    k.added = 0;
    mAddKeywordGroup(words, groupSize);
}

void mAddKeywordGroup(const char* words, const INT4& groupSize) {
    KeywordLists& k = g_lists;
    if (k.added >= k.announced) {
        mPutInternalError("FREEREAD", "265600");
        return;
    }
    ++k.added;
    if (k.depth != 1)
        return;
    std::vector<std::string> group;
    for (INT4 i = 0; words != nullptr && i < groupSize; ++i)
        group.emplace_back(words + 4 * i, 4);
    k.kept.push_back(std::move(group));
}

void mResetKeywordList() {
    g_lists.added = 0;
}

void mEndKeywordList() {
    KeywordLists& k = g_lists;
    if (k.depth < 1) {
        mPutInternalError("FREEREAD", "268800");
        return;
    }
    if (k.depth == 1)
        k.kept.clear();
    --k.depth;
    k.current = std::min(k.current, k.depth);
    k.announced = k.depth == 1 ? static_cast<INT4>(k.kept.size()) : 0;
    k.added = k.announced;
}

void mFindKeywordInOuterLists(INT4& found) {
    found = 0;
    KeywordLists& k = g_lists;
    if (k.depth < 2)
        return;
    const std::string word(S.szCommandWord, 4);
    for (std::size_t entry = 0; entry < k.kept.size(); ++entry) {
        for (const std::string& alternative : k.kept[entry]) {
            if (alternative == word) {
                k.current = 1;
                found = 1;
                k.pending = static_cast<INT4>(entry) + 4;
                return;
            }
        }
    }
}

INT4 mPendingKeyword() {
    return g_lists.pending;
}

INT4 mKeywordListDepth() {
    return g_lists.depth;
}

void mResetSubcommandReader() {
    g_lists = KeywordLists{};
    g_ByGroups = ByGroups{};
}

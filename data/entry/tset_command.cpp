#include "data/entry/tset_command.h"

#include "base/engine_text.h"
#include "base/is_number.h"
#include "command/argument_values.h"
#include "command/command_files.h"
#include "command/statement_reader.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "data/entry/entry_support.h"
#include "data/entry/print.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr INT4 kLongestText = 80;
constexpr INT4 kMaxStrings = 10000000;
constexpr double kLargestFactor = 2147000000.0;
constexpr INT4 kMaxSubcommandLines = 5000;

constexpr const char* kMessages[] = {"",
                                     "Incorrect character.",
                                     "Parentheses cannot be nested.",
                                     "Invalid repeat factor.",
                                     "Unmatched parenthesis.",
                                     "Too many data items.",
                                     "No data.",
                                     "Undefined stored constant.",
                                     "Invalid stored constant.",
                                     "Thru construct illegal in TSET",
                                     "Character string only.",
                                     "String is missing the right quote."};

struct TsetState {
    INT4 column = 0;
    bool fileGiven = false;
    bool echo = false;
    bool failed = true;
};

TsetState T;

bool isFactor(double value) {
    return value >= 1 && value < kLargestFactor && value == std::floor(value);
}

bool separator(char c) {
    return c == ' ' || c == '\t' || c == mGetInputListSeparator();
}

// A number at `p`: its value and the place after it; false when there is none.
bool readNumber(const std::string& line, std::size_t& p, double& value) {
    std::size_t q = p;
    if (q < line.size() && (line[q] == '+' || line[q] == '-'))
        ++q;
    if (q < line.size() && line[q] == mGetInputDecimal())
        ++q;
    if (q >= line.size() || !std::isdigit(static_cast<unsigned char>(line[q])))
        return false;
    std::size_t end = q;
    while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.' ||
                                 line[end] == mGetInputDecimal()))
        ++end;
    if (end < line.size() && (line[end] == 'E' || line[end] == 'e')) {
        std::size_t e = end + 1;
        if (e < line.size() && (line[e] == '+' || line[e] == '-'))
            ++e;
        if (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e]))) {
            end = e;
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
                ++end;
        }
    }
    const std::string text = line.substr(p, end - p);
    if (!mIsNumber(text.c_str(), &value, nullptr, false, false))
        value = kMissingValue;
    p = end;
    return true;
}

} // namespace

void TsetScanner::push(const std::string& text) {
    const INT4 length = static_cast<INT4>(text.size());
    widest_ = std::max(widest_, length);
    (inGroup_ ? group_ : strings_).push_back(text);
}

void TsetScanner::flushGroup(INT4 factorAfter) {
    for (INT4 k = 0; k < groupFactor_; ++k)
        for (const std::string& s : group_)
            for (INT4 m = 0; m < factorAfter; ++m)
                strings_.push_back(s);
    group_.clear();
    inGroup_ = false;
    groupFactor_ = 1;
}

void TsetScanner::dropGroup() {
    group_.clear();
    inGroup_ = false;
    groupFactor_ = 1;
}

bool TsetScanner::mTsetTokenConstant(const std::string& name, bool byNumber, std::string& text,
                                     bool& isNumber, double& value, std::size_t at) {
    INT4 constant = 0;
    if (byNumber) {
        double number = 0;
        if (!mIsNumber(name.c_str(), &number, nullptr, false, false) || number < 1 || number > 1000 ||
            number != std::floor(number))
            return fail(8, at);
        constant = static_cast<INT4>(number);
    } else {
        INT4 kind = 0, number = 0;
        mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), kind, number);
        if (number == 0)
            return fail(7, at);
        if (kind != CONSTANT_VARIABLE)
            return fail(8, at);
        constant = number;
    }
    if (mIsConstantTextByRef(constant) != 0) {
        char field[121] = {};
        INT4 length = 0;
        mGetAlphaConstantByRef(constant, field, 120, length);
        text.assign(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 120)));
        isNumber = false;
        return true;
    }
    if (mGetConstant(constant, &value) == 0)
        return fail(7, at);
    isNumber = true;
    return true;
}

bool TsetScanner::mTsetRepeatAfterParen(const std::string& line, std::size_t& p, INT4& factor) {
    factor = 1;
    if (p >= line.size() || separator(line[p]))
        return true;
    double value = 0;
    std::size_t q = p;
    if (readNumber(line, q, value)) {
        if (!isFactor(value))
            return false;
        factor = static_cast<INT4>(value);
        p = q;
        return true;
    }
    if (line[p] == '*')
        return false;
    notes_.push_back(MSG_PARENTHESIS_NOT_FOLLOWED);
    notes_.push_back(MSG_TEXT_IN_DATA_LINE);
    return true;
}

TsetScanner::Step TsetScanner::scanLine(const std::string& line, INT4 position) {
    notes_.clear();
    errorCode_ = 0;
    std::size_t p = static_cast<std::size_t>(std::max<INT4>(position, 1) - 1);
    auto error = [this](INT4 code, std::size_t at) {
        fail(code, at);
        return Step::Error;
    };
    while (p < line.size()) {
        const char c = line[p];
        const std::size_t at = p;
        if (separator(c)) {
            ++p;
            continue;
        }
        if (c == '&' && p + 1 == line.size())
            break;
        if (c == '"') {
            std::string text;
            std::size_t q = p + 1;
            bool closed = false;
            INT4 written = 0;
            while (q < line.size()) {
                if (line[q] == '"') {
                    if (q + 1 < line.size() && line[q + 1] == '"') {
                        text += '"';
                        written += 2;
                        q += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += line[q++];
                ++written;
            }
            if (!closed)
                return error(11, at);
            if (written > kLongestText) {
                errorAt_ = static_cast<INT4>(at) + 1;
                return Step::TooLong;
            }
            if (strings_.size() + group_.size() >= static_cast<std::size_t>(kMaxStrings))
                return error(5, at);
            push(text.empty() ? std::string(" ") : text);
            p = q + 1;
            continue;
        }
        if (c == '(') {
            if (inGroup_)
                return error(2, at);
            inGroup_ = true;
            groupFactor_ = 1;
            ++p;
            continue;
        }
        if (c == ')') {
            if (!inGroup_)
                return error(4, at);
            ++p;
            INT4 factor = 1;
            if (!mTsetRepeatAfterParen(line, p, factor))
                return error(3, p);
            if (static_cast<double>(group_.size()) * groupFactor_ * factor +
                    static_cast<double>(strings_.size()) >
                kMaxStrings)
                return error(5, at);
            flushGroup(factor);
            continue;
        }
        if (c == ':')
            return error(9, at);
        double number = 0;
        std::size_t q = p;
        if (readNumber(line, q, number)) {
            if (q < line.size() && line[q] == '(') {
                if (inGroup_)
                    return error(2, q);
                if (!isFactor(number))
                    return error(3, at);
                inGroup_ = true;
                groupFactor_ = static_cast<INT4>(number);
                p = q + 1;
                continue;
            }
            if (q < line.size() && line[q] == ':')
                return error(9, q);
            return error(10, at);
        }
        if (c == '*')
            return error(p + 1 < line.size() && line[p + 1] == '(' ? 3 : 10, at);
        if (c == '\'' || std::isalpha(static_cast<unsigned char>(c))) {
            std::string name;
            bool byNumber = false;
            if (c == '\'') {
                const std::size_t close = line.find('\'', p + 1);
                if (close == std::string::npos || close - p - 1 > 31)
                    return error(10, at);
                name = line.substr(p + 1, close - p - 1);
                if (name == "*")
                    return error(10, at);
                q = close + 1;
            } else {
                q = p;
                while (q < line.size() && (std::isalnum(static_cast<unsigned char>(line[q])) ||
                                           line[q] == '_' || line[q] == '.'))
                    ++q;
                name = line.substr(p, q - p);
                if (name.size() > 1 && (name[0] == 'K' || name[0] == 'k') &&
                    std::all_of(name.begin() + 1, name.end(),
                                [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); })) {
                    name.erase(0, 1);
                    byNumber = true;
                } else if (name.size() > 1 &&
                           (name[0] == 'C' || name[0] == 'c' || name[0] == 'M' || name[0] == 'm') &&
                           std::all_of(name.begin() + 1, name.end(), [](char ch) {
                               return std::isdigit(static_cast<unsigned char>(ch));
                           })) {
                    return error(8, at);
                }
            }
            std::string text;
            bool isNumber = false;
            double value = 0;
            if (!mTsetTokenConstant(name, byNumber, text, isNumber, value, at))
                return Step::Error;
            const bool factorFollows = q < line.size() && line[q] == '(';
            if (!isNumber) {
                if (factorFollows)
                    return error(3, at);
                if (static_cast<INT4>(text.size()) > kLongestText) {
                    errorAt_ = static_cast<INT4>(at) + 1;
                    return Step::TooLong;
                }
                push(text.empty() ? std::string(" ") : text);
                p = q;
                continue;
            }
            if (!factorFollows)
                return error(10, at);
            if (inGroup_)
                return error(2, q);
            if (!isFactor(value))
                return error(3, at);
            inGroup_ = true;
            groupFactor_ = static_cast<INT4>(value);
            p = q + 1;
            continue;
        }
        ++p;
        if (std::find(notes_.begin(), notes_.end(), MSG_TEXT_IN_DATA_LINE) == notes_.end())
            notes_.push_back(MSG_TEXT_IN_DATA_LINE);
    }
    return Step::More;
}

namespace {

void mShowTsetHelp() {
    mDataForcedLine(" You are using the TSET command to enter string.");
    mDataForcedLine("   1. If you want to TSET more data, type the string enclosed by double quotes.");
    mDataForcedLine("   2. If you do not want to TSET more data, type END.");
    mDataForcedLine("   3. If you want help on how to use TSET, first type END");
    mDataForcedLine("      to terminate the TSET command, then type HELP TSET.");
}

void mReportTsetError(const std::string& line, INT4 code, INT4 at) {
    const std::size_t end = line.find_last_not_of(' ');
    const std::string shown =
        end == std::string::npos ? std::string() : line.substr(0, std::min<std::size_t>(end + 1, 79));
    mDataForcedLine(shown);
    mDataForcedLine(std::string(static_cast<std::size_t>(at >= 2 ? at - 1 : 0), ' ') + "X");
    const std::string message = code >= 1 && code <= 11 ? kMessages[code] : "";
    if (code == 1 || code == 9)
        mDataForcedLine(message);
    else
        mDataErrorLine(message);
    if (mDataInputInteractive()) {
        mDataForcedLine("          Reenter from X on.");
        if (code == 2)
            mDataForcedLine("          Closing parenthesis required.");
        mClearMessages();
    }
}

bool isWord(const std::string& line, const char* word) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    std::string head = line.substr(first);
    const std::size_t end = head.find(' ');
    head = head.substr(0, end);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return head == word;
}

// Reads one data line; false at END, another command or the end of the input.
bool readLine(std::string& line, INT4& lineNumber) {
    StatementState& s = g_StatementState;
    const INT4 saved = s.iReaderMode;
    s.iReaderMode = READ_DATA_SCANNED;
    mReadStatement();
    s.iReaderMode = saved;
    // When the program closes, the input ends as by STOP: that ends the data too.
    if (s.bEndOfInput > 0 || mIsCloseRequested())
        return false;
    mNoteCutDataLine(++lineNumber);
    line = mCurrentLineText();
    return s.iStatementStatus <= 0 || isWord(line, "STOP") || isWord(line, "HELP");
}

// Scans the data lines; false when the command fails.
bool mScanTsetData(TsetScanner& scanner, bool& store) {
    store = false;
    const bool interactive = mDataInputInteractive();
    std::string line;
    bool more = true;
    INT4 lineNumber = 0;
    while (more && readLine(line, lineNumber)) {
        if (isWord(line, "STOP")) {
            mDataForcedLine("* NOTE  * Type END to terminate data entry.");
            continue;
        }
        if (isWord(line, "HELP")) {
            if (interactive)
                mShowTsetHelp();
            continue;
        }
        INT4 position = 1;
        for (;;) {
            const TsetScanner::Step step = scanner.scanLine(line, position);
            for (const INT4 note : scanner.notes())
                mQueueMessage(note, NOTE_MSG);
            if (step == TsetScanner::Step::More)
                break;
            if (step == TsetScanner::Step::TooLong) {
                mQueueMessage(MSG_TEXT_VALUE_TOO_LONG, ERROR_MSG);
                return false;
            }
            mReportTsetError(line, scanner.errorCode(), scanner.errorAt());
            if (interactive && scanner.errorCode() != 5) {
                // The user types the rest of the line again from the marked place.
                if (!readLine(line, lineNumber)) {
                    more = false;
                    break;
                }
                position = 1;
                continue;
            }
            if (mSessionIsInteractive()) {
                mClearMessages();
                store = !scanner.strings().empty();
                return true;
            }
            while (readLine(line, lineNumber)) {
            }
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
    }
    if (scanner.groupOpen()) {
        mDataErrorLine("Unmatched parenthesis in data for TSET.");
        if (!interactive) {
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
        if (mAskToCloseOpenGroup())
            scanner.closeGroup();
        else
            scanner.dropGroup();
        mClearMessages();
    }
    if (scanner.strings().empty()) {
        if (mSessionIsInteractive()) {
            mLinePutText(" No new data recorded.");
            mLineEnd();
            mClearMessages();
            return true;
        }
        mDataErrorLine(kMessages[6]);
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    store = true;
    return true;
}

} // namespace

void mReadTsetCommand(INT4&) {
    T = TsetState{};
    if (mGetErrorCount() > 0)
        return;
    const INT4 used = mGetFileNameArgument();
    T.fileGiven = g_StatementState.iTextArgLength > 0 || used > 0;
    if (g_StatementState.iArgCount - used != 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (mGetArgKind(used + 1) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return;
    }
    T.column = mGetArgId(used + 1);
    T.echo = T.fileGiven;
    if (mAreSubcommands() != 0) {
        static constexpr char kWords[] = "FILE";
        static constexpr INT4 kCodes[] = {PATTERN_OWN_SCAN};
        // anything but END or a FILE line the reader took (ABORT, a refused or ignored line)
        // ends the command
        const SubcommandEnd end = mRunSubcommandLoop({
            .words = kWords,
            .codes = kCodes,
            .count = 1,
            .maxLines = kMaxSubcommandLines,
            .endBeforeRefused = true,
            .ignoredIsRefused = true,
            .onKeyword =
                [](const SubcommandLine&) {
                    if (T.fileGiven) {
                        mDataErrorLine("The FILE subcommand cannot be used when");
                        mDataForcedLine("          a file has already been specified.");
                        if (!mGoOnAfterRefusedSubcommand())
                            return SubcommandStep::Stop;
                    } else if (mTakeQuotedFileName()) {
                        T.fileGiven = T.echo = true;
                    } else if (!mGoOnAfterRefusedSubcommand()) {
                        return SubcommandStep::Stop;
                    }
                    return mCurrentLineEnd() != ';' ? SubcommandStep::Finish : SubcommandStep::ReadOn;
                },
        });
        if (end != SubcommandEnd::Finished && end != SubcommandEnd::OutOfLines)
            return;
    }
    if (mGetErrorCount() > 0)
        return;
    T.failed = false;
}

void mTsetColumn(INT4&) {
    if (T.failed || mGetErrorCount() > 0)
        return;
    OutputState& o = g_OutputState;
    const INT4 savedUnit = o.iInputUnit;
    const bool savedEchoOff = g_FreeReadState.dataEchoOff;
    INT4 unit = 0;
    if (T.fileGiven) {
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_READ, unit);
        if (mGetErrorCount() > 0 || unit <= 0)
            return;
        o.iInputUnit = unit;
        g_FreeReadState.dataEchoOff = true;
    }
    TsetScanner scanner;
    bool store = false;
    const bool ok = mScanTsetData(scanner, store);
    if (unit > 0 && unit != o.iTerminalInputUnit)
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_CLOSE_INPUT, unit);
    o.iInputUnit = savedUnit;
    g_FreeReadState.dataEchoOff = savedEchoOff;
    g_StatementState.bEndOfInput = 0;
    if (!ok || !store)
        return;
    const std::vector<std::string>& strings = scanner.strings();
    const INT4 width = std::clamp<INT4>(scanner.widest(), 1, kLongestText);
    if (!mAllocateAlphaColumn(T.column, static_cast<INT4>(strings.size()), width))
        return;
    for (std::size_t r = 0; r < strings.size(); ++r) {
        std::string text = strings[r];
        text.resize(static_cast<std::size_t>(width), ' ');
        mSetAlphaCell(T.column, static_cast<INT4>(r) + 1, text.c_str());
    }
    mSetRCMissingCt(COLUMN_VARIABLE, T.column, -1);
    if (T.echo) {
        mSetArgKind(1, ARG_COLUMN);
        mSetArgId(1, T.column);
        g_StatementState.iArgCount = 1;
        mDisplayVariables(1);
    }
}

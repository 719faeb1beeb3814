#include "data/entry/tset_command.h"

#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/resource_text.h"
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
#include "worksheet/engine_words.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr INT4 kLongestText = 80;
constexpr INT4 kMaxStrings = 10000000;
constexpr double kLargestFactor = 2147000000.0;
constexpr INT4 kTsetCommandMaxSubcommandLines = 5000;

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

bool tsetIsFactor(double value) {
    return value >= 1 && value < kLargestFactor && value == std::floor(value);
}

bool separator(char c) {
    return c == ' ' || c == '\t' || mIsInputListSeparator(c);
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

bool tsetIsWord(const std::string& line, const char* word) {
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

bool isNumberName(const std::string& name, const char* letters) {
    return name.size() > 1 && std::strchr(letters, name[0]) != nullptr &&
           std::all_of(name.begin() + 1, name.end(),
                       [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
}

} // namespace

void TsetTokenizer::setLine(const std::string& line, INT4 position) {
    line_ = line;
    p_ = static_cast<std::size_t>(std::max<INT4>(position, 1) - 1);
    lineDue_ = false;
    textNoted_ = false;
    notes_.clear();
}

std::vector<INT4> TsetTokenizer::takeNotes() {
    std::vector<INT4> notes;
    notes.swap(notes_);
    return notes;
}

void TsetTokenizer::note(INT4 id) {
    notes_.push_back(id);
    if (id == MSG_TEXT_IN_DATA_LINE)
        textNoted_ = true;
}

void TsetTokenizer::noteParen() {
    note(MSG_PARENTHESIS_NOT_FOLLOWED);
    note(MSG_TEXT_IN_DATA_LINE);
}

TsetToken TsetTokenizer::error(INT4 code, std::size_t at) {
    TsetToken token;
    token.kind = TsetToken::Error;
    token.code = code;
    token.at = at;
    return token;
}

// Reads the next data line; false at END, another command or the end of the input.
bool TsetTokenizer::readLine() {
    StatementState& s = g_StatementState;
    const INT4 saved = s.iReaderMode;
    do {
        s.iReaderMode = READ_DATA_SCANNED;
        mReadStatement();
        s.iReaderMode = saved;
        // When the program closes, the input ends as by STOP: that ends the data too.
        if (s.bEndOfInput > 0 || mIsCloseRequested())
            return false;
    } while (mRefuseCutDataLine(++lineNumber_));
    setLine(mCurrentLineText());
    if (s.iStatementStatus <= 0 || tsetIsWord(line_, "STOP") || tsetIsWord(line_, "HELP"))
        return true;
    // A command typed (or in an exec file) after the data ends them and then runs: its line is
    // scanned again as the next statement. END only ends the data; a command line in a named
    // data file never runs; a macro's compiled statements run such a line by themselves.
    if (!mIsEndLine(line_) && !(T.fileGiven && !mDataInputAtTerminal()) && mGetMacroLevel() <= 0)
        g_FreeReadState.needNewLine = false;
    return false;
}

INT4 TsetTokenizer::readName(std::size_t& end, std::string& name, bool& quoted, bool& byNumber) const {
    const std::string& line = line_;
    quoted = line[p_] == '\'';
    byNumber = false;
    if (quoted) {
        const std::size_t close = line.find('\'', p_ + 1);
        if (close == std::string::npos || close - p_ - 1 > 31)
            return 10;
        name = line.substr(p_ + 1, close - p_ - 1);
        end = close + 1;
        return 0;
    }
    end = p_;
    while (end < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_' || line[end] == '.'))
        ++end;
    name = line.substr(p_, end - p_);
    if (isNumberName(name, "Kk")) {
        name.erase(0, 1);
        byNumber = true;
    } else if (isNumberName(name, "CcMm")) {
        return 8;
    }
    return 0;
}

bool TsetTokenizer::mTsetTokenConstant(const std::string& name, bool quoted, bool byNumber, std::string& text,
                                       bool& isNumber, double& value, TsetToken& token) {
    INT4 constant = 0;
    if (byNumber) {
        double number = 0;
        if (!mIsNumber(name.c_str(), &number, nullptr, false, false) || number < 1 || number > 1000 ||
            number != std::floor(number)) {
            token = error(8, token.at);
            return false;
        }
        constant = static_cast<INT4>(number);
    } else {
        INT4 kind = 0, number = 0;
        mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), kind, number);
        if (number == 0 || kind != CONSTANT_VARIABLE) {
            // a quoted name in the data that is no stored constant is taken for a mistyped string
            token = error(quoted ? 10 : number == 0 ? 7 : 8, token.at);
            return false;
        }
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
    if (mGetConstant(constant, &value) == 0) {
        token = error(7, token.at);
        return false;
    }
    isNumber = true;
    return true;
}

void TsetTokenizer::mTsetRepeatAfterParen(TsetToken& token) {
    token.factor = 1;
    token.parenAt = p_;
    if (p_ >= line_.size() || separator(line_[p_]))
        return;
    double value = 0;
    std::size_t q = p_;
    if (readNumber(line_, q, value)) {
        if (!tsetIsFactor(value)) {
            token.badFactor = true;
            return;
        }
        token.factor = static_cast<INT4>(value);
        p_ = q;
        return;
    }
    if (line_[p_] == '*') {
        token.badFactor = true;
        return;
    }
    if (line_[p_] == '\'' || std::isalpha(static_cast<unsigned char>(line_[p_]))) {
        // a stored constant holding the factor
        std::string name;
        bool quoted = false, byNumber = false;
        const INT4 code = readName(q, name, quoted, byNumber);
        token.badFactor = true;
        if (code != 0 || name == "*") {
            token.factorCode = quoted ? 3 : code;
            return;
        }
        TsetToken probe;
        std::string text;
        bool isNumber = false;
        if (!mTsetTokenConstant(name, quoted, byNumber, text, isNumber, value, probe)) {
            token.factorCode = quoted && probe.code == 10 ? 3 : probe.code;
            return;
        }
        if (!isNumber) {
            token.factorCode = quoted ? 8 : 3;
            return;
        }
        if (!tsetIsFactor(value))
            return;
        token.badFactor = false;
        token.factor = static_cast<INT4>(value);
        p_ = q;
        return;
    }
    token.parenNotes = true;
}

TsetToken TsetTokenizer::mNextTsetToken() {
    while (lineDue_) {
        if (!readsInput_)
            return TsetToken{};
        if (!readLine()) {
            lineDue_ = true;
            TsetToken token;
            token.kind = g_StatementState.bEndOfInput > 0 || mIsCloseRequested() ? TsetToken::Ended
                                                                                 : TsetToken::Command;
            return token;
        }
        if (tsetIsWord(line_, "STOP")) {
            mDataForcedLine("* NOTE  * Type END to terminate data entry.");
            lineDue_ = true;
            continue;
        }
        if (tsetIsWord(line_, "HELP")) {
            lineDue_ = true;
            TsetToken token;
            token.kind = TsetToken::Help;
            return token;
        }
    }
    const std::string& line = line_;
    while (p_ < line.size()) {
        const char c = line[p_];
        if (separator(c)) {
            ++p_;
            continue;
        }
        if (c == '&' && p_ + 1 == line.size())
            break;
        TsetToken token;
        token.at = p_;
        if (c == '"') {
            std::string text;
            std::size_t q = p_ + 1;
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
            if (!closed) {
                p_ = line.size();
                return error(11, token.at);
            }
            if (written > kLongestText) {
                token.kind = TsetToken::TooLong;
                return token;
            }
            token.kind = TsetToken::Value;
            token.state = 4;
            token.text = text.empty() ? std::string(" ") : text;
            p_ = q + 1;
            return token;
        }
        if (c == '(') {
            token.kind = TsetToken::Open;
            token.parenAt = p_++;
            return token;
        }
        if (c == ')') {
            token.kind = TsetToken::Close;
            ++p_;
            mTsetRepeatAfterParen(token);
            return token;
        }
        if (c == ':') {
            token.kind = TsetToken::Colon;
            ++p_;
            return token;
        }
        double number = 0;
        std::size_t q = p_;
        if (readNumber(line, q, number)) {
            if (q < line.size() && (line[q] == '(' || line[q] == ':')) {
                // a repeat factor before a group, or the start of a thru construct
                token.kind = line[q] == '(' ? TsetToken::Open : TsetToken::Colon;
                token.factor = tsetIsFactor(number) ? static_cast<INT4>(number) : 1;
                token.badFactor = !tsetIsFactor(number);
                token.parenAt = q;
                if (line[q] == ':')
                    token.at = q;
                p_ = q + 1;
                return token;
            }
            token.kind = TsetToken::Value;
            token.state = 1;
            token.value = number;
            p_ = q;
            return token;
        }
        if (c == '*') {
            if (p_ + 1 < line.size() && line[p_ + 1] == '(')
                return error(3, token.at);
            token.kind = TsetToken::Value;
            token.state = 3;
            token.value = kMissingValue;
            ++p_;
            return token;
        }
        if (c == '\'' || std::isalpha(static_cast<unsigned char>(c))) {
            std::string name;
            bool quoted = false, byNumber = false;
            if (const INT4 code = readName(q, name, quoted, byNumber); code != 0)
                return error(code, token.at);
            if (quoted && name == "*") {
                if (q < line.size() && line[q] == '(')
                    return error(3, token.at);
                token.kind = TsetToken::Value;
                token.state = 3;
                token.value = kMissingValue;
                p_ = q;
                return token;
            }
            std::string text;
            bool isNumber = false;
            double value = 0;
            if (!mTsetTokenConstant(name, quoted, byNumber, text, isNumber, value, token))
                return token;
            const bool factorFollows = q < line.size() && line[q] == '(';
            if (!isNumber) {
                if (factorFollows)
                    return error(3, token.at);
                if (static_cast<INT4>(text.size()) > kLongestText) {
                    token.kind = TsetToken::TooLong;
                    return token;
                }
                token.kind = TsetToken::Value;
                token.state = 4;
                token.text = text.empty() ? std::string(" ") : text;
                p_ = q;
                return token;
            }
            if (factorFollows) {
                token.kind = TsetToken::Open;
                token.factor = tsetIsFactor(value) ? static_cast<INT4>(value) : 1;
                token.badFactor = !tsetIsFactor(value);
                token.parenAt = q;
                p_ = q + 1;
                return token;
            }
            token.kind = TsetToken::Value;
            token.state = value == kMissingValue ? 3 : 1;
            token.value = value;
            p_ = q;
            return token;
        }
        ++p_;
        if (!textNoted_)
            note(MSG_TEXT_IN_DATA_LINE);
    }
    lineDue_ = true;
    return TsetToken{};
}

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

TsetScanner::Step TsetScanner::take(const TsetToken& token, TsetTokenizer& tokens) {
    errorCode_ = 0;
    switch (token.kind) {
    case TsetToken::Value:
        if (token.state != 4)
            return fail(10, token.at);
        if (strings_.size() + group_.size() >= static_cast<std::size_t>(kMaxStrings))
            return fail(5, token.at);
        push(token.text);
        return Step::More;
    case TsetToken::Open:
        if (inGroup_)
            return fail(2, token.parenAt);
        if (token.badFactor)
            return fail(3, token.at);
        inGroup_ = true;
        groupFactor_ = token.factor;
        return Step::More;
    case TsetToken::Close:
        if (!inGroup_)
            return fail(4, token.at);
        if (token.badFactor)
            return fail(token.factorCode, token.parenAt);
        if (token.parenNotes)
            tokens.noteParen();
        if (static_cast<double>(group_.size()) * groupFactor_ * token.factor +
                static_cast<double>(strings_.size()) >
            kMaxStrings)
            return fail(5, token.at);
        flushGroup(token.factor);
        return Step::More;
    case TsetToken::Colon:
        return fail(9, token.at);
    case TsetToken::Error:
        return fail(token.code, token.at);
    case TsetToken::TooLong:
        errorAt_ = static_cast<INT4>(token.at) + 1;
        return Step::TooLong;
    default:
        return Step::More;
    }
}

TsetScanner::Step TsetScanner::scanLine(const std::string& line, INT4 position) {
    errorCode_ = 0;
    TsetTokenizer tokens(false);
    tokens.setLine(line, position);
    Step step = Step::More;
    for (;;) {
        const TsetToken token = tokens.mNextTsetToken();
        if (token.kind == TsetToken::LineEnd)
            break;
        step = take(token, tokens);
        if (step != Step::More)
            break;
    }
    notes_ = tokens.takeNotes();
    return step;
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

void queueNotes(TsetTokenizer& tokens) {
    for (const INT4 note : tokens.takeNotes())
        mQueueMessage(note, NOTE_MSG);
}

// Scans the data lines token by token; false when the command fails.
bool mScanTsetData(TsetScanner& scanner, bool& store) {
    store = false;
    const bool interactive = mDataInputInteractive();
    TsetTokenizer tokens(true);
    for (;;) {
        const TsetToken token = tokens.mNextTsetToken();
        if (token.kind == TsetToken::Command || token.kind == TsetToken::Ended)
            break;
        if (token.kind == TsetToken::Help) {
            if (interactive)
                mShowTsetHelp();
            continue;
        }
        const TsetScanner::Step step = scanner.take(token, tokens);
        queueNotes(tokens);
        if (step == TsetScanner::Step::More)
            continue;
        if (step == TsetScanner::Step::TooLong) {
            mQueueMessage(MSG_TEXT_VALUE_TOO_LONG, ERROR_MSG);
            return false;
        }
        mReportTsetError(tokens.line(), scanner.errorCode(), scanner.errorAt());
        // At the terminal the user types the rest of the line again from the marked place.
        tokens.dropLine();
        if (interactive && scanner.errorCode() != 5)
            continue;
        // Nobody types the line again: the rest of the data up to END is read and dropped, so
        // that none of its lines runs as a command. The strings before the error are kept in an
        // interactive session; in a batch session the command fails.
        const bool keep = mSessionIsInteractive();
        if (keep)
            mClearMessages();
        const INT4 linesBefore = mDataLinesRead();
        for (;;) {
            const INT4 kind = tokens.mNextTsetToken().kind;
            tokens.takeNotes();
            if (kind == TsetToken::Command || kind == TsetToken::Ended)
                break;
            // only whole lines matter here: a token the tokenizer cannot read leaves its place
            // where it was, so the rest of its line goes at once
            tokens.dropLine();
        }
        if (keep) {
            mNoteDataDroppedAfterError(linesBefore);
            store = !scanner.strings().empty();
            return true;
        }
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    if (scanner.groupOpen()) {
        mDataErrorLine(mStringText(MSG_UNMATCHED_PARENTHESIS_IN_DATA_FOR_TSET));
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
            .maxLines = kTsetCommandMaxSubcommandLines,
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
    const INT4 savedLineLength = g_FreeReadState.lineLength;
    INT4 unit = 0;
    if (T.fileGiven) {
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_READ, unit);
        if (mGetErrorCount() > 0 || unit <= 0)
            return;
        o.iInputUnit = unit;
        g_FreeReadState.dataEchoOff = true;
    }
    // Data lines are read as wide as the other data entry commands read them.
    g_FreeReadState.lineLength = unit > 0 && unit != o.iTerminalInputUnit ? 2048 : 512;
    TsetScanner scanner;
    bool store = false;
    const bool ok = mScanTsetData(scanner, store);
    if (unit > 0 && unit != o.iTerminalInputUnit)
        mOpenCommandFile(CMDFILE_DATA, CMDFILE_CLOSE_INPUT, unit);
    o.iInputUnit = savedUnit;
    g_FreeReadState.dataEchoOff = savedEchoOff;
    g_FreeReadState.lineLength = savedLineLength;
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

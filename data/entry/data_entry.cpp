// READ, SET and INSERT at the "DATA> " prompt.
#include "data/entry/data_entry.h"

#include "command/argument_values.h"
#include "command/command_args.h"
#include "command/ksx_message.h"
#include "command/statement_reader.h"
#include "command/statement_state.h"
#include "session/number_format.h"
#include "session/output_line.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr INT4 kMsgIllegalArgument = 2;
constexpr INT4 kMsgIllegalArgCount = 4;
constexpr INT4 kMsgTooFewArgs = 8;
constexpr INT4 kMsgColumnExpected = 11;
constexpr INT4 kMsgNotEnoughData = 18;
constexpr INT4 kMsgNoData = 3;
constexpr INT4 kMsgNoDataFound = 48;
constexpr INT4 kMsgTextInDataLine = 77;
constexpr INT4 kMsgCannotComplete = 24;
constexpr INT4 kMaxValues = 10000000;

struct EntryState {
    bool insert = false;
    bool set = false;
    bool insertRowsGiven = false;
    INT4 insertAfter = 0;
    std::vector<INT4> columns;
    bool singleColumn = false;
    bool failed = true;
};

EntryState g_entry;

void errorLine(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

std::string bufferLine() {
    const FreeReadState& r = g_FreeReadState;
    INT4 length = std::clamp<INT4>(r.lineLength, 0, static_cast<INT4>(sizeof r.lineBuffer));
    while (length > 0 && (r.lineBuffer[length - 1] == ' ' || r.lineBuffer[length - 1] == '\0'))
        --length;
    std::string line(r.lineBuffer, static_cast<std::size_t>(length));
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos)
        line.erase(hash);
    return line;
}

// Reads one data line in `mode`; false at END, another command or the end of the input.
bool readDataLine(INT4 mode) {
    StatementState& s = g_StatementState;
    const INT4 saved = s.iReaderMode;
    s.iReaderMode = mode;
    mReadStatement();
    s.iReaderMode = saved;
    return s.bEndOfInput <= 0 && s.iStatementStatus <= 0;
}

bool isWord(const std::string& line, const char* word) {
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    const std::size_t n = std::strlen(word);
    if (line.size() - i < n)
        return false;
    for (std::size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(line[i + k])) != word[k])
            return false;
    return line.size() - i == n || line[i + n] == ' ';
}

// The column's rows as numbers.
std::vector<double> columnValues(INT4 column) {
    std::vector<double> values;
    for (INT4 r = 1; r <= mGetRCRowCt(3, column); ++r)
        values.push_back(mGetNumericCell(column, r));
    return values;
}

bool storeColumn(INT4 column, const std::vector<double>& values) {
    if (!mAllocateColumn(column, static_cast<INT4>(values.size()), 0, 0))
        return false;
    const INT4 offset = mGetVarOffset(3, column);
    for (std::size_t i = 0; i < values.size(); ++i)
        g_CellStore.setReal(offset + static_cast<INT4>(i) + 1, values[i]);
    mSetRCMissingCt(3, column, -1);
    return true;
}

// ---- the SET line scanner ----

class SetLineScanner {
public:
    SetLineScanner(const std::string& line, std::vector<double>& values) : line_(line), out_(values) {}

    bool scan(std::string& message) {
        std::vector<double>* target = &out_;
        std::vector<double> group;
        double groupFactor = 1;
        bool inGroup = false;
        while (true) {
            skipSeparators();
            if (pos_ >= line_.size())
                break;
            const char c = line_[pos_];
            if (c == '&' && pos_ + 1 == line_.size())
                break;
            if (c == '(') {
                if (inGroup)
                    return fail(message, "Parentheses cannot be nested.");
                ++pos_;
                inGroup = true;
                groupFactor = 1;
                group.clear();
                target = &group;
                continue;
            }
            if (c == ')') {
                if (!inGroup)
                    return fail(message, "Unmatched parenthesis.");
                ++pos_;
                double after = 1;
                if (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != ',') {
                    if (!number(after) || !positiveInteger(after))
                        return fail(message, "* ERROR * Incorrect character, missing blank,");
                }
                for (INT4 k = 0; k < static_cast<INT4>(groupFactor + 0.1); ++k)
                    for (double v : group)
                        for (INT4 m = 0; m < static_cast<INT4>(after + 0.1); ++m)
                            if (!push(out_, v))
                                return fail(message, "Too many data items.");
                inGroup = false;
                target = &out_;
                continue;
            }
            if (c == ':') {
                if (target->empty())
                    return fail(message, "Illegal thru construct.");
                ++pos_;
                skipSeparators();
                double b = 0;
                if (pos_ >= line_.size())
                    return fail(message, "* ERROR * Thru construct cannot be continued,");
                if (!number(b))
                    return fail(message, "Illegal thru construct.");
                double step = 1;
                skipSeparators();
                if (pos_ < line_.size() && line_[pos_] == '/') {
                    ++pos_;
                    skipSeparators();
                    if (!number(step))
                        return fail(message, "Illegal thru construct.");
                    if (step == 0)
                        return fail(message, "Thru construct has illegal increment.");
                }
                const double a = target->back();
                const double tol = std::max(std::fabs(a), std::fabs(b)) * 1E-12;
                if (std::fabs(step) <= tol) {
                    target->pop_back();
                    return fail(message, "Increment too small relative to start and end.");
                }
                double d = b - a;
                d = d < 0 ? d - tol : d > 0 ? d + tol : d;
                const double count = std::fabs(std::trunc(d / std::fabs(step)));
                if (count > kMaxValues)
                    return fail(message, "Too many data items.");
                const double signedStep = d < 0 ? -std::fabs(step) : std::fabs(step);
                for (INT4 i = 1; i <= static_cast<INT4>(count); ++i)
                    if (!push(*target, a + i * signedStep))
                        return fail(message, "Too many data items.");
                continue;
            }
            if (c == '*') {
                ++pos_;
                if (pos_ < line_.size() && line_[pos_] == '(')
                    return fail(message, "* ERROR * Incorrect character, missing blank,");
                if (!push(*target, kMissingValue))
                    return fail(message, "Too many data items.");
                continue;
            }
            double v = 0;
            if (!number(v)) {
                ++pos_;
                mQueueMessage(kMsgTextInDataLine, NOTE_MSG);
                continue;
            }
            if (pos_ < line_.size() && line_[pos_] == '(') {
                if (inGroup)
                    return fail(message, "Parentheses cannot be nested.");
                if (!positiveInteger(v))
                    return fail(message, "* ERROR * Incorrect character, missing blank,");
                ++pos_;
                inGroup = true;
                groupFactor = v;
                group.clear();
                target = &group;
                continue;
            }
            if (!push(*target, v))
                return fail(message, "Too many data items.");
        }
        if (inGroup)
            return fail(message, "Unmatched parenthesis in data for SET.");
        return true;
    }

private:
    void skipSeparators() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == ','))
            ++pos_;
    }
    static bool positiveInteger(double v) {
        return v >= 1 && v < 2147000000.0 && std::fabs(v - std::round(v)) <= 1E-12;
    }
    bool number(double& value) {
        const std::size_t start = pos_;
        std::size_t i = start;
        if (i < line_.size() && (line_[i] == '+' || line_[i] == '-'))
            ++i;
        const bool digit = i < line_.size() && (std::isdigit(static_cast<unsigned char>(line_[i])) ||
                                                (line_[i] == '.' && i + 1 < line_.size() &&
                                                 std::isdigit(static_cast<unsigned char>(line_[i + 1]))));
        if (!digit)
            return false;
        const std::string text = line_.substr(start);
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        pos_ = start + static_cast<std::size_t>(end - text.c_str());
        return true;
    }
    static bool push(std::vector<double>& values, double v) {
        if (values.size() >= static_cast<std::size_t>(kMaxValues))
            return false;
        values.push_back(v);
        return true;
    }
    bool fail(std::string& message, const char* text) {
        message = text;
        return false;
    }

    const std::string& line_;
    std::vector<double>& out_;
    std::size_t pos_ = 0;
};

// ---- executors ----

void setColumnData() {
    const INT4 column = g_entry.columns.front();
    std::vector<double> values;
    std::size_t keptAfter = 0;
    std::vector<double> old;
    if (g_entry.insert) {
        old = columnValues(column);
        if (old.empty()) {
            mQueueMessage(kMsgNoData, ERROR_MSG);
            return;
        }
        INT4 after = g_entry.insertRowsGiven ? g_entry.insertAfter : static_cast<INT4>(old.size());
        if (after > static_cast<INT4>(old.size())) {
            mQueueMessage(kMsgNotEnoughData, ERROR_MSG);
            return;
        }
        values.assign(old.begin(), old.begin() + after);
        keptAfter = static_cast<std::size_t>(after);
    }
    const std::size_t before = values.size();
    bool failed = false;
    while (readDataLine(READ_DATA_SCANNED)) {
        const std::string line = bufferLine();
        if (isWord(line, "STOP")) {
            errorLine("* NOTE  * Type END to terminate data entry.");
            continue;
        }
        std::string message;
        const std::size_t mark = values.size();
        if (!mScanSetLine(line, values, message)) {
            values.resize(mark);
            mEchoInputLineForced();
            errorLine(message);
            failed = true;
        }
    }
    if (failed) {
        mQueueMessage(kMsgCannotComplete, ERROR_MSG);
        return;
    }
    if (values.size() == before && !g_entry.insert)
        values.clear();
    if (g_entry.insert)
        values.insert(values.end(), old.begin() + static_cast<std::ptrdiff_t>(keptAfter), old.end());
    storeColumn(column, values);
}

void readDataRows() {
    const std::vector<INT4>& columns = g_entry.columns;
    const std::size_t n = columns.size();
    std::vector<std::vector<double>> rows(n);
    std::vector<INT4> incomplete;
    INT4 count = 0;
    while (readDataLine(READ_DATA_FREE)) {
        const std::string line = bufferLine();
        if (isWord(line, "STOP")) {
            errorLine("* NOTE  * Type END to terminate data entry.");
            continue;
        }
        const INT4 args = g_StatementState.iArgCount;
        if (args == 0)
            continue;
        bool text = false;
        for (INT4 i = 1; i <= args && i <= static_cast<INT4>(n); ++i)
            if (mGetArgKind(i) != ARG_NUMBER)
                text = true;
        if (text) {
            mQueueMessage(kMsgTextInDataLine, ERROR_MSG);
            continue;
        }
        ++count;
        if (args < static_cast<INT4>(n)) {
            incomplete.push_back(count);
            for (auto& c : rows)
                c.push_back(kMissingValue);
            continue;
        }
        for (std::size_t j = 0; j < n; ++j)
            rows[j].push_back(mGetArgNumber(static_cast<INT4>(j + 1)));
    }
    if (mGetErrorCount() > 0)
        return;
    if (count == 0) {
        mQueueMessage(kMsgNoDataFound, NOTE_MSG);
        return;
    }
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<double> values = rows[j];
        if (g_entry.insert) {
            std::vector<double> old = columnValues(columns[j]);
            const INT4 after = g_entry.insertRowsGiven ? g_entry.insertAfter : static_cast<INT4>(old.size());
            values.insert(values.begin(), old.begin(), old.begin() + after);
            values.insert(values.end(), old.begin() + after, old.end());
        }
        storeColumn(columns[j], values);
    }
    mLinePutText(" ");
    mLinePutInteger(count, 6);
    mLinePutText(" rows read.");
    mLineEnd();
    if (!incomplete.empty()) {
        mLinePutText("* WARNING * " + std::to_string(incomplete.size()) +
                     " rows were incomplete or contained invalid values.");
        mLineEndAsError();
        mLinePutText(std::string(10, ' ') + "* They have been set to missing.  The " +
                     (incomplete.size() > 10 ? "first 10 " : "") + "row numbers were");
        mLineEndAsError();
        std::string numbers;
        for (std::size_t i = 0; i < incomplete.size() && i < 10; ++i)
            numbers += std::to_string(incomplete[i]) + " ";
        mLinePutText(numbers);
        mLineEndAsError();
    }
}

} // namespace

bool mScanSetLine(const std::string& line, std::vector<double>& values, std::string& message) {
    SetLineScanner scanner(line, values);
    return scanner.scan(message);
}

void mReadDataEntryCommand(INT4&) {
    g_entry = EntryState{};
    if (mGetErrorCount() > 0)
        return;
    const std::string word(g_StatementState.szCommandWord, 4);
    g_entry.insert = word == "INSE";
    g_entry.set = word == "SET ";
    INT4 first = 1;
    const INT4 count = g_StatementState.iArgCount;
    if (count == 0) {
        mQueueMessage(kMsgTooFewArgs, ERROR_MSG);
        return;
    }
    if (g_entry.insert && (mGetArgKind(1) == ARG_NUMBER || mGetArgKind(1) == ARG_CONSTANT)) {
        if (count < 3) {
            mQueueMessage(kMsgIllegalArgCount, ERROR_MSG);
            return;
        }
        const INT4 k1 = mGetArgInteger(1);
        const INT4 k2 = mGetArgInteger(2);
        if (mGetErrorCount() > 0)
            return;
        if (k1 < 0 || k2 != k1 + 1) {
            mQueueMessage(kMsgIllegalArgument, ERROR_MSG);
            return;
        }
        g_entry.insertRowsGiven = true;
        g_entry.insertAfter = k1;
        first = 3;
    }
    const INT4 n = count - first + 1;
    if (g_entry.set && n != 1) {
        mQueueMessage(kMsgIllegalArgCount, ERROR_MSG);
        return;
    }
    for (INT4 i = first; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(kMsgColumnExpected, ERROR_MSG);
            return;
        }
        const INT4 column = mGetArgId(i);
        if (g_entry.insertRowsGiven && mGetRCRowCt(3, column) > 0 &&
            mGetRCRowCt(3, column) <= g_entry.insertAfter) {
            mQueueMessage(kMsgNotEnoughData, ERROR_MSG);
            return;
        }
        g_entry.columns.push_back(column);
    }
    g_entry.singleColumn = n == 1 && word != "READ";
    g_entry.failed = false;
}

void mExecuteDataEntryCommand(INT4&) {
    if (g_entry.failed || mGetErrorCount() > 0 || g_entry.columns.empty())
        return;
    if (g_entry.singleColumn)
        setColumnData();
    else
        readDataRows();
}

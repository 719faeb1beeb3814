#include "data/manip/code_command.h"

#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/token_scanner.h"
#include "data/manip/column_values.h"
#include "data/manip/manip_report.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxEntries = 50;
constexpr INT4 kCodeCommandMaxText = 80;

enum class Tok { Number, Open, Close, Colon, Column, End, Dash, Text };

struct Token {
    Tok kind = Tok::End;
    double value = 0.0;
    INT4 column = 0;
    std::string text;
};

// One value or range of the table with its target.
struct Entry {
    double lo = 0.0, hi = 0.0, tol = 0.0;
    std::string text; // a text value
    double target = 0.0;
    std::string targetText;
};

const char* errorText(int code) {
    switch (code) {
    case 19:
        return "More than 50 values or ranges";
    case 20:
        return "Expecting (";
    case 21:
        return "( not followed by a number";
    case 22:
        return "Missing value cannot be followed or preceded by :";
    case 23:
        return ":(range) error";
    case 25:
        return "Expecting ) or number";
    case 26:
        return "Expecting target value";
    case 27:
        return "Illegal code construct";
    case 28:
        return "The number of columns must be even";
    case 29:
        return "Empty column";
    case 42:
        return "Mixing text and numerical data";
    default:
        return "Date/Time column not allowed with CODE";
    }
}

// Reports a syntax or column error; the command then stops.
bool codeFail(int code) {
    mManipErrorLine(errorText(code));
    return false;
}

// The statement's tokens, scanned from the reader's buffer after the command word. A failed
// scan reports itself and leaves the tokenizer failed.
class Tokenizer {
public:
    Tokenizer() { mScanAfterCommandWord(); }

    // The next token; false (after the report) when the statement cannot be read on.
    bool next(Token& t) {
        t = Token{};
        for (;;) {
            INT4 cls = 0, type = 0;
            char c = ' ';
            mScanArgument(cls, type, c);
            if (mGetErrorCount() > 0)
                return false;
            if (cls == TOKEN_CHARACTER) {
                if (mIsInputListSeparator(c))
                    continue;
                switch (c) {
                case '(':
                    t.kind = Tok::Open;
                    return true;
                case ')':
                    t.kind = Tok::Close;
                    return true;
                case ':':
                    t.kind = Tok::Colon;
                    return true;
                case '-':
                    t.kind = Tok::Dash;
                    return true;
                default:
                    mManipErrorLine(mStringText(MSG_EXTRA_TEXT_IS_NOT_ALLOWED));
                    return false;
                }
            }
            if (type == TOKEN_CONTINUED)
                continue;
            if (type == TOKEN_END) {
                t.kind = Tok::End;
                return true;
            }
            return value(type, t);
        }
    }

private:
    bool value(INT4 type, Token& t) {
        if (++count_ > kArgumentLimit) {
            mQueueMessage(MSG_ARGUMENT_LIMIT, ERROR_MSG);
            return false;
        }
        const FreeReadState& r = g_FreeReadState;
        if (type == TOKEN_MISSING) {
            t.kind = Tok::Number;
            t.value = kMissingValue;
            return true;
        }
        if (r.tokenKind == kTextTokenKind) {
            t.kind = Tok::Text;
            t.text = mLoadTextFromWords(static_cast<INT4>(r.tokenValue));
            if (t.text.size() > static_cast<std::size_t>(kCodeCommandMaxText))
                t.text.resize(kCodeCommandMaxText);
            return true;
        }
        switch (r.tokenKind) {
        case ARG_NUMBER:
            t.kind = Tok::Number;
            t.value = r.tokenValue;
            return true;
        case ARG_CONSTANT: {
            const INT4 number = static_cast<INT4>(r.tokenValue);
            if (mIsConstantTextByRef(number) != 0) {
                t.kind = Tok::Text;
                t.text = mConstantText(number);
                return true;
            }
            double v = 0.0;
            mGetConstant(number, &v);
            if (v == kEmptyMarker) {
                mQueueMessage(MSG_UNDEFINED_CONSTANT, ERROR_MSG);
                return false;
            }
            t.kind = Tok::Number;
            t.value = v;
            return true;
        }
        case ARG_COLUMN:
            t.kind = Tok::Column;
            t.column = static_cast<INT4>(r.tokenValue);
            return true;
        case ARG_MATRIX:
            mQueueMessage(MSG_CONSTANT_OR_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        default:
            mManipErrorLine(mStringText(MSG_EXTRA_TEXT_IS_NOT_ALLOWED));
            return false;
        }
    }

    INT4 count_ = 0;
};

struct Table {
    std::vector<Entry> entries;
    std::optional<bool> textValues;  // fixed by the first value
    std::optional<bool> textTargets; // fixed by the first target
    INT4 longestTarget = 0;
    std::vector<INT4> columns;
};

bool addValue(Table& table, const Token& t) {
    const bool isText = t.kind == Tok::Text;
    if (!table.textValues)
        table.textValues = isText;
    else if (*table.textValues != isText)
        return codeFail(42);
    if (table.entries.size() >= kMaxEntries)
        return codeFail(19);
    Entry e;
    if (isText) {
        e.text = t.text;
    } else {
        e.lo = e.hi = t.value;
        e.tol = std::fabs(e.hi) * 1e-12;
    }
    table.entries.push_back(e);
    return true;
}

bool isValue(const Token& t) {
    return t.kind == Tok::Number || t.kind == Tok::Text;
}

// The rest of a value list after its first value, up to and including ")".
bool readListRest(Tokenizer& tokens, Table& table) {
    Token t;
    if (!tokens.next(t))
        return false;
    while (t.kind != Tok::Close) {
        if (t.kind == Tok::Colon) {
            Entry& e = table.entries.back();
            if (*table.textValues)
                return codeFail(42);
            Token end;
            if (!tokens.next(end))
                return false;
            if (end.kind != Tok::Number)
                return codeFail(end.kind == Tok::Text ? 42 : 23);
            if (e.lo == kMissingValue || end.value == kMissingValue)
                return codeFail(22);
            const double a = e.lo;
            e.lo = std::min(a, end.value);
            e.hi = std::max(a, end.value);
            e.tol = std::fabs(e.hi) * 1e-12;
            if (!tokens.next(t))
                return false;
            if (t.kind != Tok::Number && t.kind != Tok::Close)
                return codeFail(25);
            continue;
        }
        if (!isValue(t))
            return codeFail(25);
        if (!addValue(table, t) || !tokens.next(t))
            return false;
    }
    return true;
}

// The target after a list's ")", given to every entry of the list from `first` on.
bool readTarget(Tokenizer& tokens, Table& table, std::size_t first) {
    Token t;
    if (!tokens.next(t))
        return false;
    if (!isValue(t))
        return codeFail(26);
    const bool textTarget = t.kind == Tok::Text;
    if (!table.textTargets)
        table.textTargets = textTarget;
    else if (*table.textTargets != textTarget)
        return codeFail(42);
    if (textTarget)
        table.longestTarget = std::max(table.longestTarget, static_cast<INT4>(t.text.size()));
    for (std::size_t k = first; k < table.entries.size(); ++k) {
        table.entries[k].target = t.value;
        table.entries[k].targetText = t.text;
    }
    return true;
}

// The column list from its first column `t`, ranges Cm-Cn expanded.
bool readColumns(Tokenizer& tokens, Table& table, Token t) {
    while (t.kind != Tok::End) {
        if (t.kind != Tok::Column)
            return codeFail(27);
        const INT4 from = t.column;
        if (!tokens.next(t))
            return false;
        if (t.kind != Tok::Dash) {
            table.columns.push_back(from);
            continue;
        }
        Token to;
        if (!tokens.next(to))
            return false;
        if (to.kind != Tok::Column)
            return codeFail(27);
        const INT4 step = to.column >= from ? 1 : -1;
        for (INT4 c = from; c != to.column + step; c += step)
            table.columns.push_back(c);
        if (!tokens.next(t))
            return false;
    }
    if (table.columns.size() % 2 != 0)
        return codeFail(28);
    return true;
}

bool readTable(Table& table) {
    Tokenizer tokens;
    Token t;
    if (!tokens.next(t))
        return false;
    if (t.kind != Tok::Open)
        return codeFail(20);
    for (;;) {
        const std::size_t first = table.entries.size();
        if (!tokens.next(t))
            return false;
        if (!isValue(t))
            return codeFail(21);
        if (!addValue(table, t) || !readListRest(tokens, table) || !readTarget(tokens, table, first) ||
            !tokens.next(t))
            return false;
        if (t.kind == Tok::Open)
            continue;
        if (t.kind != Tok::Column)
            return codeFail(27);
        return readColumns(tokens, table, t);
    }
}

std::string_view codeTrimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Codes one input column; `width` is the output's text width when the targets are text.
ColumnValues codeColumn(const Table& table, const ColumnValues& in, INT4 width, bool& note) {
    ColumnValues out;
    const bool textTargets = *table.textTargets;
    out.width = textTargets ? width : 0;
    const std::string blank(static_cast<std::size_t>(out.width), ' ');
    if (!in.isText()) {
        double largest = 0.0;
        for (const double v : in.numbers)
            if (v != kMissingValue)
                largest = std::max(largest, std::fabs(v));
        const double eps = 1e-15 * largest;
        for (const double v : in.numbers) {
            const Entry* hit = nullptr;
            for (const Entry& e : table.entries)
                if (e.lo - e.tol - eps <= v && v <= e.hi + e.tol + eps) {
                    hit = &e;
                    break;
                }
            if (textTargets) {
                out.texts.push_back(hit != nullptr ? mPadText(hit->targetText, width) : blank);
                note = note || (hit == nullptr && v != kMissingValue);
            } else {
                out.numbers.push_back(hit != nullptr ? hit->target : v);
            }
        }
        return out;
    }
    for (const std::string& v : in.texts) {
        const std::string_view value = codeTrimmed(std::string_view(v).substr(0, kCodeCommandMaxText));
        const Entry* hit = nullptr;
        for (const Entry& e : table.entries)
            if (codeTrimmed(e.text) == value) {
                hit = &e;
                break;
            }
        if (textTargets) {
            out.texts.push_back(mPadText(hit != nullptr ? hit->targetText : v, width));
        } else {
            out.numbers.push_back(hit != nullptr ? hit->target : kMissingValue);
            note = note || (hit == nullptr && !value.empty());
        }
    }
    return out;
}

void run() {
    Table table;
    if (!readTable(table))
        return;
    const std::size_t pairs = table.columns.size() / 2;
    // Every input is checked, and read as it is now, before any output is written.
    std::vector<ColumnValues> inputs;
    for (std::size_t i = 0; i < pairs; ++i) {
        const INT4 column = table.columns[i];
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) <= 0) {
            codeFail(29);
            return;
        }
        if (mIsVarDateTime(COLUMN_VARIABLE, column) != 0) {
            codeFail(43);
            return;
        }
        if ((mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) != *table.textValues) {
            codeFail(42);
            return;
        }
    }
    for (std::size_t i = 0; i < pairs; ++i)
        inputs.push_back(mReadColumnValues(table.columns[i]));
    bool note = false;
    INT4 width = table.longestTarget;
    for (std::size_t i = 0; i < pairs; ++i) {
        width = std::max(width, inputs[i].width);
        const ColumnValues out = codeColumn(table, inputs[i], std::max<INT4>(width, 1), note);
        if (!mWriteColumnValues(table.columns[pairs + i], out))
            return;
    }
    if (!note)
        return;
    mLineEnd();
    mLinePutText("* NOTE * You did not specify the coding for some entries in the input columns.");
    mLineEnd();
    mLinePutText("         These were coded as ");
    mLinePutText(*table.textTargets ? "blanks, the missing value code for text data."
                                    : "*, the missing value code for numeric data.");
    mLineEnd();
}

} // namespace

void mCodeCommand(INT4& result) {
    result = 0;
    run();
}

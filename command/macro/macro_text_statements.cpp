#include "command/macro/macro_text_statements.h"

#include "base/types.h"
#include "command/command_files.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_program.h"
#include "command/macro/macro_tokenizer.h"
#include "services/output_line.h"
#include "services/session_control.h"
#include "session/session_output.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::size_t kTextLimit = 260;
constexpr int kPairLimit = 100;

struct StatementToken {
    INT4 type = MACRO_TOKEN_END;
    std::string text;
    double value = 0.0;
};

// Reads statement operands token by token; the keyword is passed over at the start.
class Operands {
public:
    explicit Operands(const std::string& line) : line_(line) { next(); }

    StatementToken next() {
        StatementToken t;
        char buffer[kMacroLineWidth + 1];
        INT4 length = 0;
        double value = 0.0;
        const INT4 end = static_cast<INT4>(line_.size());
        const INT4 capacity = kMacroLineWidth;
        mMacroNextToken(line_.data(), position_, end, t.type, buffer, length, capacity, value);
        t.text.assign(buffer, static_cast<std::size_t>(std::max<INT4>(length, 0)));
        t.value = value;
        return t;
    }
    // A quoted text after its opening quote (just read); false without the closing quote.
    bool quoted(std::string& text) {
        INT4 closing = -1;
        const INT4 start = position_ - 1;
        mFindClosingQuote(line_.data(), static_cast<INT4>(line_.size()), static_cast<INT4>(line_.size()),
                          start, closing);
        if (closing < 0)
            return false;
        text.clear();
        for (INT4 p = start + 1; p < closing; ++p) {
            text += line_[static_cast<std::size_t>(p - 1)];
            if (line_[static_cast<std::size_t>(p - 1)] == '\'' && line_[static_cast<std::size_t>(p)] == '\'')
                ++p;
        }
        position_ = closing + 1;
        return true;
    }
    std::string rest() const {
        return line_.substr(
            std::min(line_.size(), static_cast<std::size_t>(std::max<INT4>(position_ - 1, 0))));
    }

private:
    std::string line_;
    INT4 position_ = 1;
};

// The kind (2, 3, 4) and number a name stands for; 0 when it names nothing.
INT4 resolve(const std::string& name, INT4& number) {
    INT4 kind = -1, local = -1;
    mMacroParseVariableLiteral(name.data(), static_cast<INT4>(name.size()), kind, local, number);
    if (kind >= 2)
        return kind;
    if ((kind = mMacroFindLocalName(name, number)) != 0)
        return kind;
    INT4 found = 0;
    mFindVarByName(name.data(), static_cast<INT4>(name.size()), kind, found);
    number = found;
    return found > 0 ? kind : 0;
}

// A stored constant operand: macro errors 19 (no name), 25 (undeclared), 43 (not a constant).
INT4 constantOperand(const StatementToken& t) {
    if (t.type != MACRO_TOKEN_NAME) {
        mMacroReportError(19, 0, 4, t.text);
        return 0;
    }
    INT4 number = 0;
    const INT4 kind = resolve(t.text, number);
    if (kind == 0) {
        mMacroReportError(25, 0, 4, t.text);
        return 0;
    }
    if (kind != 2 || number < 1) {
        mMacroReportError(43, 0, 4, t.text);
        return 0;
    }
    return number;
}

void setText(INT4 constant, std::string text) {
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    mSetAlphaConstantByRef(constant, text.data(), static_cast<INT4>(text.size()));
}

std::string textOf(INT4 constant) {
    char field[kTextLimit + 1];
    INT4 length = 0;
    mGetAlphaConstantByRef(constant, field, static_cast<INT4>(kTextLimit), length);
    return std::string(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, kTextLimit)));
}

} // namespace

void mExecKkset(const std::string& line) {
    Operands operands(line);
    for (int pair = 0; pair < kPairLimit; ++pair) {
        const StatementToken k = operands.next();
        if (k.type == MACRO_TOKEN_END)
            return;
        const INT4 constant = constantOperand(k);
        if (constant == 0)
            return;
        const StatementToken quote = operands.next();
        std::string text;
        if (quote.text != "'" || !operands.quoted(text)) {
            mMacroReportError(14, 0, 4, quote.text + operands.rest());
            return;
        }
        setText(constant, text);
    }
}

void mExecKkname(const std::string& line) {
    Operands operands(line);
    for (int pair = 0; pair < kPairLimit; ++pair) {
        const StatementToken k = operands.next();
        if (k.type == MACRO_TOKEN_END)
            return;
        const INT4 constant = constantOperand(k);
        if (constant == 0)
            return;
        const StatementToken v = operands.next();
        INT4 number = 0;
        const INT4 kind = v.type == MACRO_TOKEN_NAME ? resolve(v.text, number) : 0;
        if (kind == 0) {
            mMacroReportError(v.type == MACRO_TOKEN_NAME ? 25 : 19, 0, 4, v.text);
            return;
        }
        char field[40];
        INT4 length = 0;
        mGetVarNameField(kind, number, field, 31, 1, 0, length);
        std::string name(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 31)));
        name.erase(name.find_last_not_of(' ') + 1);
        setText(constant, name);
    }
}

void mExecKkcat(const std::string& line) {
    Operands operands(line);
    INT4 texts[2] = {0, 0};
    for (INT4& k : texts) {
        const StatementToken t = operands.next();
        k = constantOperand(t);
        if (k == 0)
            return;
        if (mIsConstantTextByRef(k) == 0) {
            mMacroReportError(54, 0, 4, t.text);
            return;
        }
    }
    const INT4 target = constantOperand(operands.next());
    if (target == 0)
        return;
    std::string first = textOf(texts[0]);
    if (first.size() >= kTextLimit) {
        mMacroReportError(55, 0, 4, "");
        return;
    }
    first.erase(first.find_last_not_of(' ') + 1);
    setText(target, first + textOf(texts[1]));
}

void mExecMtype(const std::string& line) {
    Operands operands(line);
    const StatementToken v = operands.next();
    if (v.type != MACRO_TOKEN_NAME) {
        mMacroReportError(19, 0, 4, v.text);
        return;
    }
    INT4 number = 0;
    const INT4 kind = resolve(v.text, number);
    if (kind == 0) {
        mMacroReportError(25, 0, 4, v.text);
        return;
    }
    const INT4 constant = constantOperand(operands.next());
    if (constant == 0)
        return;
    mSetConstantByRef(constant, static_cast<double>(kind - 1));
}

void mExecTstmnx(const std::string& line) {
    Operands operands(line);
    INT4 numbers[2] = {0, 0};
    for (INT4& n : numbers) {
        StatementToken t = operands.next();
        const bool negative = t.type == MACRO_TOKEN_CHAR && t.text == "-";
        if (negative)
            t = operands.next();
        if (t.type != MACRO_TOKEN_NUMBER || std::fabs(t.value) > 2147000000.0) {
            mMacroReportError(19, 0, 4, t.text);
            return;
        }
        n = static_cast<INT4>(std::lround(negative ? -t.value : t.value));
    }
    char text[96];
    std::snprintf(text, sizeof text, " IDIN is %5d IOFF is %5d, and the result is %5d",
                  static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                  static_cast<int>(mMacroColumnOffset(numbers[0], numbers[1])));
    mLinePutText(text);
    mLineEnd();
}

void mExecMtitl(const std::string& line) {
    Operands operands(line);
    const StatementToken quote = operands.next();
    if (quote.text != "'") {
        mMacroReportError(19, 0, 4, quote.text);
        return;
    }
    std::string title;
    if (!operands.quoted(title)) {
        mMacroReportError(14, 0, 4, line);
        return;
    }
    if (title.size() > 80)
        title.resize(80);
    const StatementToken attribute = operands.next();
    const INT4 kind =
        attribute.type == MACRO_TOKEN_NUMBER ? static_cast<INT4>(std::lround(attribute.value)) : 0;
    mEchoLineToSession(title.c_str(), static_cast<INT4>(title.size()), kind);
    if (const INT4 unit = g_SessionControl.iJournalUnit; unit > 0) {
        title.resize(80, ' ');
        for (const std::string& record : {std::string(), title, std::string()})
            mWriteJournalLine(unit, record);
    }
}

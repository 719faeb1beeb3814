// The SET data-line scanner: tokens of a free-format value list, thru constructs and repeated
// groups, the error report and the help text.
#include "data/entry/set_scanner.h"

#include "base/engine_text.h"
#include "base/missing_value.h"
#include "command/macro/macro_tokenizer.h"
#include "data/entry/entry_support.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The value list holds at most this many values (the store's top area for one command).
constexpr std::size_t kMaxValues = 10000000;
// Repeat factors are positive whole numbers below this.
constexpr double kFactorBound = 2147000000.0;
constexpr INT4 kMaxConstant = 1000;
constexpr std::size_t kMaxQuotedName = 31;

enum : INT4 {
    TOKEN_ERROR = -1,
    SET_SCANNER_TOKEN_VALUE = 1,
    TOKEN_OPEN = 2,
    TOKEN_CLOSE = 3,
    TOKEN_COLON = 4,
    TOKEN_LINE_END = 8,
    TOKEN_SLASH = 9,
};

// Whether a value is a whole number (it matters for repeat factors), a fraction or missing.
enum : INT4 { STATE_INTEGER = 1, STATE_FRACTION = 2, STATE_MISSING = 3 };

struct SetToken {
    INT4 kind = TOKEN_LINE_END;
    double value = 0;
    INT4 state = STATE_INTEGER;
    std::size_t start = 0;
    bool skipped = false; // characters that are no token were passed over to reach it
};

INT4 integerState(double v) {
    if (v == kMissingValue)
        return STATE_MISSING;
    if (std::fabs(v) >= kFactorBound)
        return STATE_FRACTION;
    return v > 0 && std::fabs(v - std::round(v)) <= 1E-12 ? STATE_INTEGER : STATE_FRACTION;
}

bool isFactor(double v, INT4 state) {
    return state == STATE_INTEGER && v >= 1 && v < kFactorBound;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The scanner's list over a vector.
class VectorValues final : public SetValueList {
public:
    explicit VectorValues(std::vector<double>& values) : values_(values) {}
    std::size_t size() const override { return values_.size(); }
    double at(std::size_t i) const override { return values_[i]; }
    void push(double v) override { values_.push_back(v); }
    void cut(std::size_t n) override { values_.resize(std::min(n, values_.size())); }

private:
    std::vector<double>& values_;
};

class SetLineScanner {
public:
    SetLineScanner(const std::string& line, SetValueList& values, SetGroupState& group)
        : line_(line), out_(values), group_(group), groupValues_(group.values), decimal_(mGetInputDecimal()) {
    }

    SetScanResult scan();

private:
    SetToken mNextSetToken();
    bool mSetTokenCloseParen(double& factor);
    bool mSetTokenConstant(SetToken& token);
    bool mScanSetGroup(const SetToken& close);
    bool thru(const SetToken& colon);

    bool fail(INT4 code, std::size_t at) {
        result_.code = code;
        result_.at = static_cast<INT4>(at) + 1;
        return false;
    }
    SetToken error(INT4 code, std::size_t at) {
        fail(code, at);
        SetToken t;
        t.kind = TOKEN_ERROR;
        return t;
    }
    bool digitAt(std::size_t i) const {
        return i < line_.size() && std::isdigit(static_cast<unsigned char>(line_[i])) != 0;
    }
    bool separatorAt(std::size_t i) const {
        return i < line_.size() && (line_[i] == ' ' || line_[i] == '\t' || mIsInputListSeparator(line_[i]));
    }
    bool numberStartsAt(std::size_t i) const {
        if (i < line_.size() && (line_[i] == '+' || line_[i] == '-'))
            ++i;
        return digitAt(i) || (i < line_.size() && line_[i] == decimal_ && digitAt(i + 1));
    }
    bool readNumber(double& value);
    // After a number: a character that neither ends it nor starts the next token (a blank, the
    // list separator, a parenthesis, ":" or "/" of a thru construct, a sign, a final "&")
    // makes the number and what follows it one malformed value.
    bool malformedAt(std::size_t i) const {
        if (i >= line_.size() || separatorAt(i))
            return false;
        const char c = line_[i];
        if (c == '&' && i + 1 == line_.size())
            return false;
        return std::strchr("():/+-", c) == nullptr;
    }
    // Makes `token` the missing value that stands for a value the line holds but that cannot be
    // read, and counts it.
    void unreadable(SetToken& token) {
        token.kind = SET_SCANNER_TOKEN_VALUE;
        token.value = kMissingValue;
        token.state = STATE_MISSING;
        token.skipped = true;
        ++result_.unreadable;
    }
    bool factorOrValue(SetToken& token);
    bool constantByNumber(double& value, INT4 invalidCode);
    bool constantByName(const std::string& name, double& value);
    SetValueList& target() { return group_.open ? static_cast<SetValueList&>(groupValues_) : out_; }
    bool push(double v, std::size_t at) {
        SetValueList& t = target();
        const std::size_t before = &t == &out_ ? group_.stored : 0;
        if (before + t.size() >= kMaxValues ||
            (&t == &out_ && group_.limit > 0 && before + t.size() >= group_.limit))
            return fail(SET_TOO_MANY, at);
        t.push(v);
        return true;
    }

    const std::string& line_;
    SetValueList& out_;
    SetGroupState& group_;
    VectorValues groupValues_;
    char decimal_;
    std::size_t pos_ = 0;
    bool pending_ = false;
    SetToken kept_;
    bool afterValue_ = false; // the token before was a value of this line
    SetScanResult result_;
};

// A number in the input's decimal form: sign, digits, decimal character, digits, exponent.
// The text is converted by strtod and so rounded correctly. False (code 10) when the number
// is out of range.
bool SetLineScanner::readNumber(double& value) {
    if (decimal_ == '.') {
        // from_chars reads just this form (without a leading "+") and rounds correctly.
        const char* first = line_.data() + pos_ + (line_[pos_] == '+' ? 1 : 0);
        const std::from_chars_result r = std::from_chars(first, line_.data() + line_.size(), value);
        if (r.ec == std::errc()) {
            pos_ = static_cast<std::size_t>(r.ptr - line_.data());
            return std::isfinite(value);
        }
    }
    char small[64];
    std::string large;
    std::size_t n = 0;
    const auto put = [&](char c) {
        if (n < sizeof small)
            small[n] = c;
        else if (n == sizeof small)
            large.assign(small, n).push_back(c);
        else
            large.push_back(c);
        ++n;
    };
    std::size_t i = pos_;
    if (i < line_.size() && (line_[i] == '+' || line_[i] == '-')) {
        if (line_[i] == '-')
            put('-');
        ++i;
    }
    while (digitAt(i))
        put(line_[i++]);
    if (i < line_.size() && line_[i] == decimal_) {
        put('.');
        ++i;
        while (digitAt(i))
            put(line_[i++]);
    }
    if (i < line_.size() && (line_[i] == 'E' || line_[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < line_.size() && (line_[j] == '+' || line_[j] == '-'))
            ++j;
        if (digitAt(j)) {
            put('E');
            if (line_[i + 1] == '-')
                put('-');
            i = j;
            while (digitAt(i))
                put(line_[i++]);
        }
    }
    pos_ = i;
    const char* text = n <= sizeof small ? small : large.c_str();
    const std::from_chars_result r = std::from_chars(text, text + n, value);
    if (r.ec == std::errc())
        return std::isfinite(value);
    // Out of range: an overflow is an illegal number; an underflow gives what strtod gives.
    const std::string copy(text, n);
    errno = 0;
    value = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(value) && !(errno == ERANGE && std::fabs(value) > 1);
}

// A value directly followed by "(" is the repeat factor of a group.
bool SetLineScanner::factorOrValue(SetToken& token) {
    token.state = integerState(token.value);
    if (pos_ < line_.size() && line_[pos_] == '(') {
        if (!isFactor(token.value, token.state))
            return fail(SET_BAD_CHARACTER, token.start);
        ++pos_;
        token.kind = TOKEN_OPEN;
        return true;
    }
    token.kind = SET_SCANNER_TOKEN_VALUE;
    return true;
}

// K and its number at the scan position: the constant's value. The number is checked before
// any constant is read.
bool SetLineScanner::constantByNumber(double& value, INT4 invalidCode) {
    const std::size_t at = pos_;
    ++pos_;
    double number = 0;
    if (!readNumber(number) || number < 1 || number > kMaxConstant || number != std::floor(number))
        return fail(invalidCode, at);
    const INT4 k = static_cast<INT4>(number);
    if (mIsConstantTextByRef(k) != 0)
        return fail(SET_INVALID_CONSTANT, at);
    if (mGetConstant(k, &value) == 0)
        return fail(SET_UNDEFINED_CONSTANT, at);
    return true;
}

// A stored constant by name (quoted, or a name inside a macro). Columns and matrices are no
// constants; a name nobody has is an undefined constant.
bool SetLineScanner::constantByName(const std::string& name, double& value) {
    const std::size_t at = pos_;
    INT4 kind = -1, local = -1, global = -1;
    mMacroParseVariableLiteral(name.c_str(), static_cast<INT4>(name.size()), kind, local, global);
    INT4 number = 0;
    if (kind == CONSTANT_VARIABLE) {
        number = global;
    } else if (kind == COLUMN_VARIABLE || kind == MATRIX_VARIABLE) {
        return fail(SET_INVALID_CONSTANT, at);
    } else {
        mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), kind, number);
        if (number == 0)
            return fail(SET_UNDEFINED_CONSTANT, at);
        if (kind != CONSTANT_VARIABLE)
            return fail(SET_INVALID_CONSTANT, at);
    }
    if (number < 1 || number > kMaxConstant || mIsConstantTextByRef(number) != 0)
        return fail(SET_INVALID_CONSTANT, at);
    if (mGetConstant(number, &value) == 0)
        return fail(SET_UNDEFINED_CONSTANT, at);
    return true;
}

// Inside a macro a letter starts a variable reference: a name, or K, C or M with a number.
bool SetLineScanner::mSetTokenConstant(SetToken& token) {
    std::size_t end = pos_;
    while (end < line_.size() && (std::isalnum(static_cast<unsigned char>(line_[end])) != 0 ||
                                  line_[end] == '_' || line_[end] == '.'))
        ++end;
    const std::string name = line_.substr(pos_, end - pos_);
    if (!constantByName(name, token.value))
        return false;
    pos_ = end;
    return true;
}

// The factor after ")": 1 when a blank, the separator or the end of the line follows; a number
// or a stored constant; any other character gives 1 and is left to be read as the next token.
bool SetLineScanner::mSetTokenCloseParen(double& factor) {
    factor = 1;
    if (pos_ >= line_.size() || separatorAt(pos_))
        return true;
    const std::size_t at = pos_;
    const char c = line_[pos_];
    double value = 0;
    if (numberStartsAt(pos_)) {
        if (!readNumber(value))
            return fail(SET_ILLEGAL_NUMBER, at);
        if (!isFactor(value, integerState(value)))
            return fail(SET_BAD_CHARACTER, at);
        factor = value;
        return true;
    }
    if (c == '*' || line_.compare(pos_, 3, "'*'") == 0)
        return fail(SET_BAD_CHARACTER, at);
    bool constant = false;
    if ((c == 'K' || c == 'k') && digitAt(pos_ + 1)) {
        if (!constantByNumber(value, SET_INVALID_CONSTANT))
            return false;
        constant = true;
    } else if (c == '\'') {
        const std::size_t close = line_.find('\'', pos_ + 1);
        if (close != std::string::npos && close - pos_ - 1 <= kMaxQuotedName) {
            INT4 kind = 0, number = 0;
            const std::string name = line_.substr(pos_ + 1, close - pos_ - 1);
            mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), kind, number);
            if (kind == CONSTANT_VARIABLE && number > 0) {
                if (!constantByName(name, value))
                    return false;
                pos_ = close + 1;
                constant = true;
            }
        }
    } else if (isLetter(c) && mIsLocalMacroRunning()) {
        SetToken named;
        if (!mSetTokenConstant(named))
            return false;
        value = named.value;
        constant = true;
    }
    if (constant) {
        if (!isFactor(value, integerState(value)))
            return fail(SET_INVALID_CONSTANT, at);
        factor = value;
        return true;
    }
    mQueueMessage(MSG_TEXT_IN_DATA_LINE, NOTE_MSG);
    if (!isLetter(c) && c != '\'')
        mQueueMessage(MSG_PARENTHESIS_NOT_FOLLOWED, NOTE_MSG);
    return true;
}

SetToken SetLineScanner::mNextSetToken() {
    if (pending_) {
        pending_ = false;
        return kept_;
    }
    SetToken t;
    bool skipped = false;
    while (true) {
        while (separatorAt(pos_))
            ++pos_;
        t.start = pos_;
        if (pos_ >= line_.size() || (line_[pos_] == '&' && pos_ + 1 == line_.size())) {
            t.kind = TOKEN_LINE_END;
            break;
        }
        const char c = line_[pos_];
        if (c == '(') {
            ++pos_;
            t.kind = TOKEN_OPEN;
            t.value = 1;
            break;
        }
        if (c == ')') {
            ++pos_;
            t.kind = TOKEN_CLOSE;
            if (!mSetTokenCloseParen(t.value))
                return error(result_.code, result_.at - 1);
            break;
        }
        if (c == ':' || c == '/') {
            ++pos_;
            t.kind = c == ':' ? TOKEN_COLON : TOKEN_SLASH;
            break;
        }
        if (numberStartsAt(pos_)) {
            if (!readNumber(t.value))
                return error(SET_ILLEGAL_NUMBER, t.start);
            if (malformedAt(pos_)) {
                // "1..2", "1e5e3", "12a": a number run into other characters is no number; it
                // is one value that cannot be read (not 1 and 0.2), missing in its place
                while (pos_ < line_.size() && !separatorAt(pos_) && line_[pos_] != '(' && line_[pos_] != ')')
                    ++pos_;
                unreadable(t);
                break;
            }
            if (t.start > 0 && std::strchr("CcMm", line_[t.start - 1]) != nullptr)
                mQueueMessage(MSG_DATA_LINE_HAS_CKM, NOTE_MSG);
            if (!factorOrValue(t))
                return error(result_.code, t.start);
            break;
        }
        if (c == '*' || line_.compare(pos_, 3, "'*'") == 0) {
            pos_ += c == '*' ? 1 : 3;
            if (pos_ < line_.size() && line_[pos_] == '(')
                return error(SET_BAD_CHARACTER, t.start);
            t.kind = SET_SCANNER_TOKEN_VALUE;
            t.value = kMissingValue;
            t.state = STATE_MISSING;
            break;
        }
        if (c == '\'') {
            const std::size_t close = line_.find('\'', pos_ + 1);
            if (close == std::string::npos || close - pos_ - 1 > kMaxQuotedName) {
                ++pos_;
                skipped = true;
                continue;
            }
            const std::string name = line_.substr(pos_ + 1, close - pos_ - 1);
            INT4 kind = 0, number = 0;
            mFindVarByName(name.c_str(), static_cast<INT4>(name.size()), kind, number);
            if (kind != CONSTANT_VARIABLE || number == 0) {
                // A quoted text that names no constant is a value that cannot be read.
                pos_ = close + 1;
                unreadable(t);
                break;
            }
            if (!constantByName(name, t.value))
                return error(result_.code, t.start);
            pos_ = close + 1;
        } else if (isLetter(c) && mIsLocalMacroRunning()) {
            if (!mSetTokenConstant(t))
                return error(result_.code, t.start);
        } else if ((c == 'K' || c == 'k') && digitAt(pos_ + 1)) {
            if (!constantByNumber(t.value, SET_INVALID_CONSTANT))
                return error(result_.code, t.start);
        } else {
            // Text where a value stands ("x", "n/a"): the value cannot be read and is missing
            // in its place, so that the values after it keep their rows.
            if ((c == 'C' || c == 'c' || c == 'M' || c == 'm') && digitAt(pos_ + 1))
                mQueueMessage(MSG_DATA_LINE_HAS_CKM, NOTE_MSG);
            while (pos_ < line_.size() && !separatorAt(pos_) && line_[pos_] != '(' && line_[pos_] != ')')
                ++pos_;
            unreadable(t);
            break;
        }
        // A stored constant: its value, or the repeat factor of a group when "(" follows.
        if (integerState(t.value) == STATE_MISSING && pos_ < line_.size() && line_[pos_] == '(')
            return error(SET_BAD_CHARACTER, t.start);
        if (!factorOrValue(t))
            return error(result_.code, t.start);
        break;
    }
    if (skipped || t.skipped)
        mQueueMessage(MSG_TEXT_IN_DATA_LINE, NOTE_MSG);
    t.skipped = skipped || t.skipped;
    return t;
}

// The thru construct a:b/c after the value a already stored. A refused construct stores
// nothing of itself: its start value and any values it made are taken back.
bool SetLineScanner::thru(const SetToken& colon) {
    if (colon.start == line_.find_first_not_of(" \t") && !afterValue_)
        return fail(SET_THRU_CONTINUED, colon.start);
    SetValueList& values = target();
    if (!afterValue_ || values.size() == 0)
        return fail(SET_ILLEGAL_THRU, colon.start);
    const std::size_t start = values.size() - 1;
    const auto refuse = [&](INT4 code) {
        target().cut(start);
        return fail(code, colon.start);
    };
    const SetToken end = mNextSetToken();
    if (end.kind == TOKEN_ERROR) {
        target().cut(start);
        return false;
    }
    // Text where the end value belongs is no value (it is not passed over as elsewhere).
    if (end.kind == TOKEN_LINE_END && !end.skipped)
        return refuse(SET_THRU_CONTINUED);
    if (end.kind != SET_SCANNER_TOKEN_VALUE || end.skipped || end.state == STATE_MISSING)
        return refuse(SET_ILLEGAL_THRU);
    double step = 1;
    const SetToken slash = mNextSetToken();
    if (slash.kind == TOKEN_ERROR) {
        target().cut(start);
        return false;
    }
    if (slash.kind == TOKEN_SLASH) {
        const SetToken increment = mNextSetToken();
        if (increment.kind == TOKEN_ERROR) {
            target().cut(start);
            return false;
        }
        if (increment.kind != SET_SCANNER_TOKEN_VALUE || increment.skipped ||
            increment.state == STATE_MISSING)
            return refuse(SET_ILLEGAL_THRU);
        step = increment.value;
        if (step == 0)
            return refuse(SET_THRU_INCREMENT);
    } else {
        kept_ = slash;
        pending_ = true;
    }
    const double a = values.at(start);
    const double b = end.value;
    const double tol = std::max(std::fabs(a), std::fabs(b)) * 1E-12;
    if (std::fabs(step) <= tol)
        return refuse(SET_INCREMENT_TOO_SMALL);
    double d = b - a;
    d = d < 0 ? d - tol : d > 0 ? d + tol : d;
    const double count = std::fabs(std::trunc(d / std::fabs(step)));
    const std::size_t before = &values == &out_ ? group_.stored : 0;
    if (count + static_cast<double>(before + values.size()) > static_cast<double>(kMaxValues))
        return refuse(SET_TOO_MANY);
    const double signedStep = d < 0 ? -std::fabs(step) : std::fabs(step);
    for (INT4 i = 1; i <= static_cast<INT4>(count); ++i)
        if (!push(a + i * signedStep, colon.start))
            return false;
    afterValue_ = false;
    return true;
}

// ")" of an open group: the group's g values go to the value list as k repetitions of the
// group in which each value stands m times in a row.
bool SetLineScanner::mScanSetGroup(const SetToken& close) {
    const double k = std::trunc(group_.factor + 0.1);
    const double m = std::trunc(close.value + 0.1);
    const double total = k * static_cast<double>(group_.values.size()) * m;
    // The whole expansion must fit before any of it is made (an empty group repeated many
    // times must not spin).
    if (total + static_cast<double>(group_.stored + out_.size()) > static_cast<double>(kMaxValues))
        return fail(SET_TOO_MANY, close.start);
    std::vector<double> values;
    values.swap(group_.values);
    group_.open = false;
    group_.factor = 1;
    for (INT4 r = 0; !values.empty() && r < static_cast<INT4>(k); ++r)
        for (const double v : values)
            for (INT4 j = 0; j < static_cast<INT4>(m); ++j)
                if (!push(v, close.start))
                    return false;
    return true;
}

SetScanResult SetLineScanner::scan() {
    while (true) {
        const SetToken t = mNextSetToken();
        switch (t.kind) {
        case TOKEN_ERROR:
            return result_;
        case TOKEN_LINE_END:
            return result_;
        case TOKEN_OPEN:
            if (group_.open) {
                fail(SET_NESTED_GROUP, t.start);
                return result_;
            }
            group_.open = true;
            group_.factor = t.value;
            group_.values.clear();
            afterValue_ = false;
            break;
        case TOKEN_CLOSE:
            if (!group_.open) {
                fail(SET_UNMATCHED, t.start);
                return result_;
            }
            if (!mScanSetGroup(t))
                return result_;
            afterValue_ = false;
            break;
        case TOKEN_COLON:
            if (!thru(t))
                return result_;
            break;
        case TOKEN_SLASH:
            afterValue_ = false;
            break;
        default:
            if (!push(t.value, t.start))
                return result_;
            afterValue_ = true;
            break;
        }
    }
}

} // namespace

SetScanResult mScanSetTokens(const std::string& line, SetValueList& values, SetGroupState& group) {
    SetLineScanner scanner(line, values, group);
    return scanner.scan();
}

SetScanResult mScanSetTokens(const std::string& line, std::vector<double>& values, SetGroupState& group) {
    VectorValues list(values);
    return mScanSetTokens(line, list, group);
}

bool mScanSetLine(const std::string& line, std::vector<double>& values, std::string& message, INT4& errorAt,
                  SetGroupState* group) {
    SetGroupState lineGroup;
    const SetScanResult result = mScanSetTokens(line, values, group != nullptr ? *group : lineGroup);
    errorAt = result.at;
    if (result.code != 0) {
        message = mSetErrorText(result.code);
        return false;
    }
    if (group == nullptr && lineGroup.open) {
        message = "Unmatched parenthesis in data for SET.";
        return false;
    }
    return true;
}

const char* mSetErrorText(INT4 code) {
    switch (code) {
    case SET_BAD_CHARACTER:
        return "* ERROR * Incorrect character, missing blank,";
    case SET_NESTED_GROUP:
        return "Parentheses cannot be nested.";
    case SET_UNMATCHED:
        return "Unmatched parenthesis.";
    case SET_TOO_MANY:
        return "Too many data items.";
    case SET_NO_DATA:
        return "No data.";
    case SET_UNDEFINED_CONSTANT:
        return "Undefined stored constant.";
    case SET_INVALID_CONSTANT:
        return "Invalid stored constant.";
    case SET_THRU_CONTINUED:
        return "* ERROR * Thru construct cannot be continued,";
    case SET_ILLEGAL_NUMBER:
        return "Illegal number.";
    case SET_ILLEGAL_THRU:
        return "Illegal thru construct.";
    case SET_THRU_INCREMENT:
        return "Thru construct has illegal increment.";
    case SET_INCREMENT_TOO_SMALL:
        return "Increment too small relative to start and end.";
    default:
        return "";
    }
}

void mReportSetError(const std::string& line, INT4 code, INT4 at, bool reenter) {
    if (code != SET_NO_DATA) {
        mDataForcedLine(line.substr(0, std::min<std::size_t>(line.size(), 79)));
        mDataForcedLine(std::string(static_cast<std::size_t>(at >= 3 ? at - 2 : 0), ' ') + "X");
    }
    if (code == SET_BAD_CHARACTER || code == SET_THRU_CONTINUED) {
        mDataForcedLine(mSetErrorText(code));
        mDataForcedLine(code == SET_THRU_CONTINUED ? "          onto a second line."
                                                   : "          or invalid repeat factor.");
    } else {
        mDataErrorLine(mSetErrorText(code));
    }
    if (mDataInputInteractive() && reenter && code != SET_NO_DATA) {
        mDataForcedLine("          Reenter from X on.");
        if (code == SET_NESTED_GROUP)
            mDataForcedLine("          Closing parenthesis required.");
    }
}

void mShowSetHelp() {
    mDataForcedLine(" You are using the SET command to enter data.");
    mDataForcedLine("   1. If you want to SET more data, type the data.");
    mDataForcedLine("   2. If you do not want to SET more data, type END.");
    mDataForcedLine("   3. If you want help on how to use SET, first type END");
    mDataForcedLine("      to terminate the SET command, then type HELP SET.");
    mDataForcedLine("      After this you can add more data with INSERT.");
}

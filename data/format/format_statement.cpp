#include "data/format/format_statement.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr INT4 kMaxGroups = 10;
constexpr INT4 kMaxListItems = 1000;
constexpr INT4 kMaxSkipSteps = 10000;
constexpr INT4 kMaxLiteral = 120;

// Raised to end compilation with the error kind.
struct FormatError {
    INT4 kind;
};

class Compiler {
public:
    Compiler(const FormatSource& source, INT4 capacity, FormatResult& result)
        : source_(source), capacity_(capacity), r_(result) {
        mGetInputDecimalByRef(decimal_);
        mGetInputListSeparatorByRef(separator_);
        if (separator_ == ' ')
            separator_ = ',';
        setLine(source.line);
    }

    void run();
    INT4 position() const { return p_; }
    INT4 length() const { return L_; }

private:
    void setLine(const std::string& text) {
        text_ = text;
        while (!text_.empty() && text_.back() == ' ')
            text_.pop_back();
        L_ = static_cast<INT4>(text_.size());
        p_ = 1;
    }
    char ch() const { return p_ >= 1 && p_ <= L_ ? text_[static_cast<std::size_t>(p_ - 1)] : '\0'; }
    char upperCh(INT4 k = 0) const {
        const INT4 q = p_ + k;
        const char c = q >= 1 && q <= L_ ? text_[static_cast<std::size_t>(q - 1)] : '\0';
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    bool isDigit() const { return ch() >= '0' && ch() <= '9'; }

    void mSkipFormatBlanks() {
        INT4 steps = 0;
        for (;;) {
            if (++steps > kMaxSkipSteps)
                throw FormatError{3};
            if (p_ <= L_ && ch() == ' ') {
                ++p_;
                continue;
            }
            if ((p_ == L_ && ch() == '&') || (p_ >= L_ - 1 && p_ <= L_ && ch() == '+')) {
                std::string next;
                if (!source_.nextLine || !source_.nextLine(next))
                    throw FormatError{2};
                setLine(next);
                continue;
            }
            if (p_ > L_)
                throw FormatError{2};
            return;
        }
    }
    // Reads an integer at p; p is left on its last digit.
    INT4 mScanFormatInteger() {
        if (!isDigit())
            throw FormatError{1};
        INT4 value = 0;
        for (;;) {
            value = value * 10 + (ch() - '0');
            if (p_ + 1 > L_)
                throw FormatError{2};
            if (!(text_[static_cast<std::size_t>(p_)] >= '0' && text_[static_cast<std::size_t>(p_)] <= '9'))
                return value;
            if (value > 20000)
                throw FormatError{3};
            ++p_;
        }
    }
    void append(const FormatItem& item) {
        if (static_cast<INT4>(r_.items.size()) >= capacity_)
            throw FormatError{3};
        r_.items.push_back(item);
        if (mIsFormatDataItem(item.kind))
            ++r_.dataItems;
    }
    void widen() { r_.recordWidth = std::max(r_.recordWidth, c_ - 1); }

    void mFindFormatStart();
    void mCompileFormatLiteral();
    void mCompileEditItem(INT4 repeat);
    void mCompileTimeItem(INT4 repeat);
    // Closes a group; true when it was the outermost parenthesis (compilation ends).
    bool mCloseFormatGroup();

    const FormatSource& source_;
    INT4 capacity_;
    FormatResult& r_;
    std::string text_;
    INT4 L_ = 0, p_ = 1;
    INT4 c_ = 1;
    bool recordBreak_ = false;
    std::vector<std::array<INT4, 2>> groups_; // first item index (from 1) and repeat count
    char decimal_ = '.', separator_ = ',';
};

void Compiler::mCompileFormatLiteral() {
    const std::size_t start = static_cast<std::size_t>(p_ - 1); // the first character of the text
    const std::size_t close = text_.find('\'', start);
    if (close == std::string::npos)
        throw FormatError{4};
    std::string text = text_.substr(start, close - start);
    const INT4 n = static_cast<INT4>(text.size());
    if (n > kMaxLiteral) {
        mQueueMessage(MSG_TEXT_CONSTANT_TOO_LONG, ERROR_MSG);
        throw FormatError{0};
    }
    r_.literals.push_back(std::move(text));
    FormatItem item{FORMAT_LITERAL, c_, c_ + n - 1, static_cast<INT4>(r_.literals.size()), 0, 0};
    append(item);
    c_ += n;
    p_ = static_cast<INT4>(close) + 2;
}

void Compiler::mCompileEditItem(INT4 repeat) {
    const char letter = upperCh();
    const INT4 kind = letter == 'A'   ? 1
                      : letter == 'D' ? 2
                      : letter == 'E' ? 3
                      : letter == 'F' ? 4
                      : letter == 'G' ? 5
                                      : 6;
    ++p_;
    mSkipFormatBlanks();
    const INT4 w = mScanFormatInteger();
    if (w < 1 || (kind == 1 && w > 80) || (kind != 1 && w > 32))
        throw FormatError{1};
    ++p_;
    mSkipFormatBlanks();
    if (static_cast<INT4>(r_.items.size()) + repeat > capacity_)
        throw FormatError{3};
    INT4 decimals = kind == 6 ? 0 : -1;
    bool decimalsRead = false;
    if (kind >= 2 && kind <= 5 && ch() == decimal_) {
        ++p_;
        mSkipFormatBlanks();
        decimals = mScanFormatInteger();
        if (decimals >= w)
            throw FormatError{1};
        decimalsRead = true;
    }
    for (INT4 i = 0; i < repeat; ++i) {
        append({kind, c_, c_ + w - 1, decimals, 0, 0});
        c_ += w;
    }
    if (decimalsRead)
        ++p_;
}

void Compiler::mCompileTimeItem(INT4 repeat) {
    p_ += 2;
    mSkipFormatBlanks();
    const INT4 w = mScanFormatInteger();
    if (w < 1 || w >= 41)
        throw FormatError{1};
    ++p_;
    std::size_t end = static_cast<std::size_t>(p_ - 1);
    while (end < text_.size() && text_[end] != ')' && text_[end] != separator_)
        ++end;
    std::string pattern =
        text_.substr(static_cast<std::size_t>(p_ - 1), end - static_cast<std::size_t>(p_ - 1));
    while (!pattern.empty() && pattern.front() == ' ')
        pattern.erase(pattern.begin());
    while (!pattern.empty() && pattern.back() == ' ')
        pattern.pop_back();
    if (pattern.empty() || pattern.size() > 80 ||
        mSetTimePatternF(pattern.c_str(), static_cast<LONG32>(pattern.size())) != 1)
        throw FormatError{1};
    UINT4 w0 = 0, w1 = 0, w2 = 0;
    mGetTimeFormatBits(w0, w1, w2);
    if (static_cast<INT4>(r_.items.size()) + repeat > capacity_)
        throw FormatError{3};
    for (INT4 i = 0; i < repeat; ++i) {
        append({FORMAT_DATE_TIME, c_, c_ + w - 1, static_cast<INT4>(w0), static_cast<INT4>(w1),
                static_cast<INT4>(w2)});
        c_ += w;
    }
    p_ = static_cast<INT4>(end) + 1;
}

bool Compiler::mCloseFormatGroup() {
    if (groups_.empty()) {
        ++p_;
        const char last = L_ > 0 ? text_[static_cast<std::size_t>(L_ - 1)] : '\0';
        if (last == ';') {
            r_.terminator = 0;
        } else if (last == '.') {
            r_.terminator = 1;
        } else {
            mLinePutText(" * Subcommand does not end in . or ;");
            if (source_.interactiveTerminal) {
                mLinePutText(" (; assumed)");
                r_.terminator = 0;
            } else {
                r_.terminator = -1;
            }
            mLineEndAsError();
        }
        return true;
    }
    const auto [g, repeat] = groups_.back();
    groups_.pop_back();
    const INT4 count = static_cast<INT4>(r_.items.size());
    const INT4 k = count - g + 1;
    if (static_cast<int64_t>(count) + static_cast<int64_t>(k) * (repeat - 1) > capacity_)
        throw FormatError{3};
    ++p_;
    for (INT4 copy = 1; copy < repeat; ++copy) {
        for (INT4 i = g; i < g + k; ++i) {
            FormatItem item = r_.items[static_cast<std::size_t>(i - 1)];
            if (item.kind == FORMAT_BREAK) {
                c_ = 1;
                recordBreak_ = true;
            } else if (item.kind == FORMAT_TAB) {
                c_ = item.first;
            } else {
                item.last = c_ + item.last - item.first;
                item.first = c_;
                c_ = item.last + 1;
            }
            append(item);
            if (!recordBreak_ && c_ - 1 < 4)
                r_.recordWidth = c_ - 1;
            else
                widen();
        }
    }
    return false;
}

// The subcommand word, then the opening parenthesis; compilation starts after it.
void Compiler::mFindFormatStart() {
    while (p_ <= L_ && ch() == ' ')
        ++p_;
    for (INT4 n = 0; n < 7 && p_ <= L_ && ch() != ' ' && ch() != '('; ++n)
        ++p_;
    mSkipFormatBlanks();
    if (ch() != '(')
        throw FormatError{2};
    ++p_;
}

void Compiler::run() {
    mFindFormatStart();
    for (;;) {
        if (p_ > L_)
            throw FormatError{2};
        if (static_cast<INT4>(r_.items.size()) >= capacity_ - 1)
            throw FormatError{3};
        mSkipFormatBlanks();
        if ((ch() == '.' || ch() == ';') && p_ == L_)
            throw FormatError{2};
        bool afterItem = true;
        const char c = ch();
        if (c == '/') {
            append({FORMAT_BREAK, 0, 0, 0, 0, 0});
            c_ = 1;
            recordBreak_ = true;
            ++p_;
            afterItem = false;
        } else if (c == '\'') {
            ++p_;
            mCompileFormatLiteral();
        } else if (upperCh() == 'T') {
            ++p_;
            mSkipFormatBlanks();
            const INT4 n = mScanFormatInteger();
            if (n < 1)
                throw FormatError{1};
            append({FORMAT_TAB, n, n, 0, 0, 0});
            c_ = n;
            ++p_;
        } else if (c == ')') {
            if (mCloseFormatGroup())
                return;
        } else {
            INT4 repeat = 1;
            if (isDigit()) {
                repeat = mScanFormatInteger();
                if (repeat < 1)
                    throw FormatError{1};
                ++p_;
                mSkipFormatBlanks();
            }
            const char letter = upperCh();
            if (letter == 'X') {
                append({FORMAT_SKIP, c_, c_ + repeat - 1, 0, 0, 0});
                c_ += repeat;
                ++p_;
            } else if (letter == 'D' && upperCh(1) == 'T') {
                mCompileTimeItem(repeat);
            } else if (letter == 'A' || letter == 'D' || letter == 'E' || letter == 'F' || letter == 'G' ||
                       letter == 'I') {
                mCompileEditItem(repeat);
            } else if (letter == '(') {
                if (groups_.empty())
                    r_.reversionIndex = static_cast<INT4>(r_.items.size()) + 1;
                if (static_cast<INT4>(groups_.size()) >= kMaxGroups)
                    throw FormatError{3};
                groups_.push_back({static_cast<INT4>(r_.items.size()) + 1, repeat});
                ++p_;
                afterItem = false;
            } else {
                throw FormatError{1};
            }
        }
        if (afterItem) {
            mSkipFormatBlanks();
            if (ch() != ')' && ch() != '/' && ch() != separator_)
                throw FormatError{1};
        }
        mSkipFormatBlanks();
        if (ch() == separator_)
            ++p_;
        widen();
    }
}

void mReportFormatError(INT4 kind, INT4 p, INT4 L) {
    auto errorLine = [](std::string_view text) { mPutErrorLine(static_cast<INT4>(text.size()), text); };
    switch (kind) {
    case 0:
        mQueueMessage(0, ERROR_MSG);
        return; // reported where found
    case 1: {
        const INT4 at = std::min(p, L) + 4;
        mLineSetPosition(std::clamp<INT4>(at, 1, kOutputLineLastWritten));
        mLinePutChar('+');
        mLineEndAsError();
        errorLine(mStringText(MSG_INVALID_FORMAT_CONSTRUCT_AT_OR_BEFORE));
        if (std::min(p, L) == L)
            errorLine(mStringText(MSG_MISSING_OR_UNMATCHED_PARENTHESIS));
        break;
    }
    case 2:
        errorLine(mStringText(MSG_MISSING_OR_UNMATCHED_PARENTHESIS));
        break;
    case 3:
        errorLine(mStringText(MSG_FORMAT_TOO_LONG_OR_TOO_COMPLEX));
        break;
    case 4:
        errorLine(mStringText(MSG_UNMATCHED_QUOTES));
        break;
    default:
        mPutInternalError("IOUTIL  ", "295200");
        errorLine(mStringText(MSG_UNMATCHED_QUOTES));
    }
    mQueueMessage(0, ERROR_MSG);
}

} // namespace

bool mIsFormatDataItem(INT4 kind) {
    return (kind >= 1 && kind <= 8) || kind == FORMAT_DATE_TIME;
}

bool mCompileFormat(const FormatSource& source, INT4 capacity, FormatResult& result) {
    result = FormatResult{};
    Compiler compiler(source, capacity, result);
    bool ok = true;
    try {
        compiler.run();
    } catch (const FormatError& e) {
        mReportFormatError(e.kind, compiler.position(), compiler.length());
        ok = false;
    }
    if (ok && static_cast<INT4>(result.items.size()) > kMaxListItems) {
        const std::string_view text = "Number of format items must be less than 1000.";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        ok = false;
    }
    if (!ok) {
        result.items.clear();
        result.dataItems = 0;
        result.terminator = 0;
    }
    return ok;
}

// Scanning and checking the text of a text box: tokens, the checks of each item against the
// box's spec and the worksheet, through constructs (C1-C5), colon ranges (1:10/2), strings boxes
// and the checks of the whole box (counts, duplicates, order, data types).
#include "command/dialog/entry_check.h"

#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/missing_value.h"
#include "command/dialog/dialog_record.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr double kLargeValue = 1.001E18;
constexpr double kIntegerLimit = 2147000000.0;

struct Token {
    int type = TYPE_END;
    int cls = 0;
    int start = 0, length = 0;
    int number = 0;
    double value = 0.0;
    bool dateTime = false;
    bool missing = false;
    bool newName = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isVisible(char c) {
    return static_cast<unsigned char>(c) > 32;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

int kindOfClass(int cls) {
    return cls == CLASS_COLUMN     ? COLUMN_VARIABLE
           : cls == CLASS_CONSTANT ? CONSTANT_VARIABLE
                                   : MATRIX_VARIABLE;
}

int classOfKind(int kind) {
    return kind == COLUMN_VARIABLE ? CLASS_COLUMN : kind == CONSTANT_VARIABLE ? CLASS_CONSTANT : CLASS_MATRIX;
}

char letterOfClass(int cls) {
    return cls == CLASS_COLUMN ? 'C' : cls == CLASS_CONSTANT ? 'K' : 'M';
}

bool entryReadsAsDateTime(const std::string& text) {
    if (text.empty() || text == "*")
        return false;
    // A copy: parsing may change the current pattern, which a check must leave alone.
    mTimeCls parser = g_TimeCls;
    double value = 0.0;
    return parser.mParseValue(text.c_str(), value);
}

bool columnHidden(int column) {
    CmWorksheet* sheet = g_pCurrentWorksheet;
    return sheet != nullptr && sheet->mGetView() != nullptr && sheet->mGetView()->mIsColumnHidden(column);
}

// One scan of one text: the state the scanner keeps between tokens.
class Scanner {
public:
    Scanner(const CmEntrySpec& spec, std::string& text, CmEntryError& error)
        : spec_(spec), text_(text), error_(error) {}

    int position() const { return pos_; }
    void setPosition(int pos) { pos_ = pos; }
    const std::string& text() const { return text_; }

    // Reads the next token; 0 or an error code (the token then spans the faulty characters).
    int scan(Token& t);
    // Checks a variable item (a reference or a name found): 0 or a code.
    int checkVariable(const Token& t);
    // The value checks of a number, the missing value or a numeric constant's value.
    int checkValue(const Token& t, double value, bool missing, bool fromConstant);
    // Fills the error record for token `t` with `code`.
    int fail(int code, const Token& t);
    int failRange(int code, int start, int length);

    int firstColumnRows = -1;
    bool insideThrough = false;
    std::string throughItem; // a variable inside a range is named by its letter and number

private:
    int scanLetters(Token& t);
    int scanNumber(Token& t);
    int scanQuotedName(Token& t);
    int lookUpName(Token& t, const std::string& name);

    const CmEntrySpec& spec_;
    std::string& text_;
    CmEntryError& error_;
    int pos_ = 0;
};

int Scanner::fail(int code, const Token& t) {
    error_.code = code;
    error_.start = t.start;
    error_.length = t.length;
    error_.tokenType = t.type;
    error_.isNumber = t.type == TYPE_NUMBER;
    error_.isMissing = t.missing;
    error_.item = !throughItem.empty() ? throughItem
                                       : text_.substr(static_cast<std::size_t>(std::max(0, t.start)),
                                                      static_cast<std::size_t>(std::max(0, t.length)));
    return code;
}

int Scanner::failRange(int code, int start, int length) {
    error_.code = code;
    error_.start = start;
    error_.length = length;
    error_.item = text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    return code;
}

int Scanner::scan(Token& t) {
    t = Token{};
    const int n = static_cast<int>(text_.size());
    while (pos_ < n && isBlank(text_[static_cast<std::size_t>(pos_)])) {
        text_[static_cast<std::size_t>(pos_)] = ' ';
        ++pos_;
    }
    t.start = pos_;
    if (pos_ >= n) {
        t.type = TYPE_END;
        return 0;
    }
    const char c = text_[static_cast<std::size_t>(pos_)];
    int code = 0;
    if (isLetter(c)) {
        code = scanLetters(t);
    } else if (c == '+' || c == '-' || c == mGetInputDecimal() || c == '.' || isDigit(c)) {
        code = scanNumber(t);
    } else if (c == '"') {
        t.type = TYPE_QUOTED_STRING;
        t.cls = CLASS_CONSTANT;
        int i = pos_ + 1;
        bool closed = false;
        while (i < n) {
            if (text_[static_cast<std::size_t>(i)] == '"') {
                if (i + 1 < n && text_[static_cast<std::size_t>(i + 1)] == '"') {
                    i += 2;
                    continue;
                }
                if (i + 1 >= n || isBlank(text_[static_cast<std::size_t>(i + 1)])) {
                    closed = true;
                    ++i;
                    break;
                }
            }
            ++i;
        }
        t.length = i - pos_;
        pos_ = i;
        if (!closed)
            return fail(64, t);
        t.dateTime = entryReadsAsDateTime(
            text_.substr(static_cast<std::size_t>(t.start + 1), static_cast<std::size_t>(t.length - 2)));
    } else if (c == '\'') {
        code = scanQuotedName(t);
    } else if (c == '*') {
        if (pos_ + 1 >= n || isBlank(text_[static_cast<std::size_t>(pos_ + 1)])) {
            t.type = TYPE_NUMBER;
            t.cls = CLASS_CONSTANT;
            t.missing = true;
            t.value = kMissingValue;
            t.length = 1;
            ++pos_;
        } else {
            t.type = TYPE_INVALID;
            int i = pos_;
            while (i < n && isVisible(text_[static_cast<std::size_t>(i)]))
                ++i;
            t.length = i - pos_;
            pos_ = i;
            code = fail(6, t);
        }
    } else if (c == '/' || c == ':') {
        t.type = c == '/' ? TYPE_SLASH : TYPE_COLON;
        t.cls = CLASS_CONSTANT;
        t.length = 1;
        ++pos_;
    } else {
        t.type = TYPE_INVALID;
        int i = pos_;
        while (i < n && isVisible(text_[static_cast<std::size_t>(i)]))
            ++i;
        t.length = std::max(1, i - pos_);
        pos_ = t.start + t.length;
        code = fail(6, t);
    }
    if (pos_ < n && isBlank(text_[static_cast<std::size_t>(pos_)]))
        text_[static_cast<std::size_t>(pos_)] = ' ';
    return code;
}

int Scanner::scanLetters(Token& t) {
    const int n = static_cast<int>(text_.size());
    int i = pos_;
    while (i < n &&
           (isLetter(text_[static_cast<std::size_t>(i)]) || isDigit(text_[static_cast<std::size_t>(i)])))
        ++i;
    t.length = i - pos_;
    const char end = i < n ? text_[static_cast<std::size_t>(i)] : ' ';
    if (!(isBlank(end) || end == '-' || end == '/' || end == ':')) {
        while (i < n && isVisible(text_[static_cast<std::size_t>(i)]) &&
               text_[static_cast<std::size_t>(i)] != '-')
            ++i;
        t.type = TYPE_NAME;
        t.length = i - pos_;
        // A name with other characters (Sepal.Length, as files from other programs name their
        // columns) is taken when it names an existing variable; the command gets it quoted.
        const std::string whole =
            text_.substr(static_cast<std::size_t>(pos_), static_cast<std::size_t>(t.length));
        pos_ = i;
        int kind = 0, number = 0;
        if (whole.size() <= 31 && mFindName(whole, kind, number)) {
            t.cls = classOfKind(kind);
            t.number = number;
            return 0;
        }
        return fail(10, t);
    }
    const std::string word = text_.substr(static_cast<std::size_t>(pos_), static_cast<std::size_t>(t.length));
    pos_ = i;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    bool reference = word.size() >= 2 && (first == 'C' || first == 'K' || first == 'M');
    for (std::size_t k = 1; reference && k < word.size(); ++k)
        reference = isDigit(word[k]);
    if (reference) {
        t.type = first == 'C' ? TYPE_COLUMN : first == 'K' ? TYPE_CONSTANT : TYPE_MATRIX;
        t.cls = first == 'C' ? CLASS_COLUMN : first == 'K' ? CLASS_CONSTANT : CLASS_MATRIX;
        const int limit = first == 'C' ? kColumnLimit : first == 'K' ? kConstantLimit : kMatrixLimit;
        long number = 0;
        bool over = false;
        for (std::size_t k = 1; k < word.size() && !over; ++k) {
            number = number * 10 + (word[k] - '0');
            over = number > limit;
        }
        if (over || number < 1) {
            error_.letter = first;
            return fail(11, t);
        }
        t.number = static_cast<int>(number);
        return 0;
    }
    t.type = TYPE_NAME;
    if (word.size() > 31)
        return fail(35, t);
    return lookUpName(t, word);
}

int Scanner::lookUpName(Token& t, const std::string& name) {
    int kind = 0, number = 0;
    if (mFindName(name, kind, number)) {
        t.cls = classOfKind(kind);
        t.number = number;
        return 0;
    }
    if (spec_.needsData || (spec_.flags & kEntryExistingNames) != 0)
        return fail(38, t);
    t.newName = true;
    t.number = -1;
    t.cls = spec_.columnsAllowed ? CLASS_COLUMN : spec_.constantsAllowed ? CLASS_CONSTANT : CLASS_MATRIX;
    return 0;
}

int Scanner::scanQuotedName(Token& t) {
    const int n = static_cast<int>(text_.size());
    t.type = TYPE_QUOTED_NAME;
    int i = pos_ + 1;
    int close = -1;
    while (i < n) {
        const char c = text_[static_cast<std::size_t>(i)];
        if (c == '\'') {
            const char after = i + 1 < n ? text_[static_cast<std::size_t>(i + 1)] : ' ';
            if (isBlank(after) || after == '-' || after == '/' || after == ':') {
                close = i;
                break;
            }
        }
        ++i;
    }
    if (close < 0) {
        t.length = n - pos_;
        pos_ = n;
        return fail(5, t);
    }
    // Line ends inside the name are removed; the text closes up and blanks fill the tail.
    int removed = 0;
    for (int k = pos_ + 1; k < close - removed;) {
        const char c = text_[static_cast<std::size_t>(k)];
        if (c == '\r' || c == '\n') {
            text_.erase(static_cast<std::size_t>(k), 1);
            text_.insert(static_cast<std::size_t>(close), 1, ' ');
            ++removed;
        } else {
            ++k;
        }
    }
    close -= removed;
    t.length = close + 1 - pos_;
    pos_ = close + 1 + removed;
    const std::string inner =
        text_.substr(static_cast<std::size_t>(t.start + 1), static_cast<std::size_t>(close - t.start - 1));
    if (inner == "*") {
        t.type = TYPE_NUMBER;
        t.cls = CLASS_CONSTANT;
        t.missing = true;
        t.value = kMissingValue;
        return 0;
    }
    if (inner.size() > 31)
        return fail(35, t);
    if (inner.empty())
        return fail(36, t);
    if (inner[0] == '*')
        return fail(12, t);
    if (inner[0] == ' ')
        return fail(37, t);
    if (inner.find_first_of("#'") != std::string::npos)
        return fail(12, t);
    if (inner.back() == ' ')
        return fail(37, t);
    return lookUpName(t, inner);
}

int Scanner::scanNumber(Token& t) {
    const int n = static_cast<int>(text_.size());
    const char decimal = mGetInputDecimal();
    int i = pos_;
    int mantissaDigits = 0, exponentLetters = 0, exponentDigits = 0, pointsBefore = 0, pointsAfter = 0;
    bool other = false;
    while (i < n) {
        const char c = text_[static_cast<std::size_t>(i)];
        if (!isVisible(c) || c == '/' || c == ':')
            break;
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (isDigit(c)) {
            (exponentLetters > 0 ? exponentDigits : mantissaDigits)++;
        } else if (u == 'E' || u == 'D') {
            ++exponentLetters;
        } else if (c == decimal || c == '.') {
            (exponentLetters > 0 ? pointsAfter : pointsBefore)++;
        } else if ((c == '+' || c == '-') &&
                   (i == pos_ ||
                    std::toupper(static_cast<unsigned char>(text_[static_cast<std::size_t>(i - 1)])) == 'E' ||
                    std::toupper(static_cast<unsigned char>(text_[static_cast<std::size_t>(i - 1)])) ==
                        'D')) {
        } else {
            other = true;
        }
        ++i;
    }
    t.type = TYPE_NUMBER;
    t.cls = CLASS_CONSTANT;
    t.length = i - pos_;
    pos_ = i;
    if (other)
        return fail(8, t);
    if (mantissaDigits == 0 || (exponentLetters > 0 && exponentDigits == 0) || exponentLetters > 1)
        return fail(6, t);
    if (pointsBefore > 1)
        return fail(9, t);
    if (pointsAfter > 0)
        return fail(8, t);
    if (t.length > 20)
        return fail(7, t);
    std::string number = text_.substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length));
    for (char& c : number)
        if (c == 'D' || c == 'd')
            c = 'E';
    double value = 0.0;
    if (!mIsNumber(number.c_str(), &value, nullptr, false, false))
        return fail(6, t);
    t.value = value;
    if (std::fabs(value) >= kLargeValue)
        return fail(20, t);
    return 0;
}

int Scanner::checkValue(const Token& t, double value, bool missing, bool fromConstant) {
    if (!fromConstant) {
        if (!spec_.constantsAllowed)
            return fail(13, t);
        if (!spec_.needsData)
            return fail(17, t);
    }
    if (missing)
        return spec_.missingAllowed ? 0 : fail(18, t);
    auto failValue = [&](int code) {
        fail(code, t);
        error_.constantValue = fromConstant;
        error_.value = value;
        return code;
    };
    if (!spec_.realsAllowed) {
        if (std::fabs(value) > kIntegerLimit)
            return failValue(19);
        if (std::fabs(value - std::round(value)) > 0.01)
            return failValue(23);
    }
    if (std::fabs(value) > kLargeValue)
        return failValue(20);
    const float single = static_cast<float>(value);
    if (spec_.lowerKind != -1 &&
        (single < spec_.lowerBound || (spec_.lowerKind == 0 && single == spec_.lowerBound)))
        return failValue(21);
    if (spec_.upperKind != -1 &&
        (single > spec_.upperBound || (spec_.upperKind == 0 && single == spec_.upperBound)))
        return failValue(22);
    return 0;
}

int Scanner::checkVariable(const Token& t) {
    if (t.newName)
        return 0;
    const int n = t.number;
    if (t.cls == CLASS_COLUMN) {
        if (!spec_.columnsAllowed)
            return fail(28, t);
        if (!mGetUseHiddenColumns() && columnHidden(n))
            return fail(34, t);
        const bool text = mIsRCVarAlpha(COLUMN_VARIABLE, n) != 0;
        if (text && !spec_.textAllowed)
            return fail(29, t);
        if (!spec_.needsData)
            return 0;
        const int rows = mGetRCRowCt(COLUMN_VARIABLE, n);
        if (rows <= 0 || mIsRCVarInUse(COLUMN_VARIABLE, n) == 0)
            return fail(31, t);
        const bool dateTime = mIsVarDateTime(COLUMN_VARIABLE, n) != 0;
        if ((spec_.flags & kEntryDateTime) != 0 && !dateTime) {
            error_.dateTimeColumn = false;
            return fail(text ? 29 : 30, t);
        }
        if (((spec_.flags & kEntryNoDateTimeColumns) != 0 && dateTime) || (!text && !spec_.numericAllowed)) {
            fail(30, t);
            error_.dateTimeColumn = dateTime;
            return 30;
        }
        if (!spec_.lengthsMayDiffer) {
            if (firstColumnRows < 0)
                firstColumnRows = rows;
            else if (rows != firstColumnRows)
                return fail(33, t);
        }
        if (text)
            return 0;
        UpdateMissing(n);
        const int missing = mGetRCMissingCt(COLUMN_VARIABLE, n);
        if ((spec_.flags & kEntryNoMissingColumns) != 0 && missing > 0)
            return fail(67, t);
        if (!spec_.missingAllowed && missing >= rows)
            return fail(32, t);
        return 0;
    }
    if (t.cls == CLASS_CONSTANT) {
        if (!spec_.constantsAllowed)
            return fail(13, t);
        if (!spec_.needsData)
            return 0;
        char buffer[260] = {};
        if (mGetAlphaConstant(n, sizeof buffer, buffer) != 0) {
            if (!spec_.textAllowed)
                return fail(14, t);
            return 0;
        }
        double value = kEmptyMarker;
        mGetConstant(n, &value);
        if (value == kEmptyMarker)
            return fail(16, t);
        if (!spec_.numericAllowed)
            return fail(15, t);
        return checkValue(t, value, value == kMissingValue, true);
    }
    if (!spec_.matricesAllowed)
        return fail(26, t);
    if (spec_.needsData && mGetRCRowCt(MATRIX_VARIABLE, n) <= 0)
        return fail(27, t);
    return 0;
}

bool isVariableToken(const Token& t) {
    return t.type == TYPE_COLUMN || t.type == TYPE_CONSTANT || t.type == TYPE_MATRIX ||
           ((t.type == TYPE_NAME || t.type == TYPE_QUOTED_NAME) && !t.missing);
}

CmEntryItem itemOf(const Token& t) {
    CmEntryItem item;
    item.type = t.type;
    item.cls = t.cls;
    item.number = t.number;
    item.value = t.value;
    item.start = t.start;
    item.length = t.length;
    item.dateTime = t.dateTime;
    return item;
}

// A check of one whole text.
class TextCheck {
public:
    TextCheck(const CmEntrySpec& spec, std::string& text, int newNames[3], std::vector<CmEntryItem>& items,
              int room, bool finalCheck, CmEntryError& error)
        : spec_(spec), text_(text), names_(newNames), items_(items), room_(room), final_(finalCheck),
          error_(error), scanner_(spec, text, error) {}

    int run();
    int runStrings();

private:
    int add(const CmEntryItem& item, int rangeStart);
    int through(const Token& first);
    int checkItem(Token& t);
    int wholeText(int code) { return scanner_.failRange(code, 0, static_cast<int>(text_.size())); }
    int finalChecks();

    const CmEntrySpec& spec_;
    std::string& text_;
    int* names_;
    std::vector<CmEntryItem>& items_;
    int room_;
    bool final_;
    CmEntryError& error_;
    Scanner scanner_;
    int limit_ = 0;
    int minimum_ = 0;
    int firstClass_ = 0;
};

int TextCheck::add(const CmEntryItem& item, int rangeStart) {
    if (static_cast<int>(items_.size()) >= limit_) {
        // The reported range reaches back over the blanks before the item.
        int start = rangeStart;
        while (start > 0 && text_[static_cast<std::size_t>(start - 1)] == ' ')
            --start;
        const int end = item.start >= 0 ? item.start + item.length : scanner_.position();
        return scanner_.failRange(2, start, std::max(0, end - start));
    }
    if (static_cast<int>(items_.size()) >= room_)
        return scanner_.failRange(1, 0, static_cast<int>(text_.size()));
    items_.push_back(item);
    return 0;
}

int TextCheck::checkItem(Token& t) {
    if (t.type == TYPE_NUMBER)
        return scanner_.checkValue(t, t.value, t.missing, false);
    if (t.type == TYPE_QUOTED_STRING) {
        if (!((spec_.stringsBox || spec_.constantsAllowed) && spec_.needsData && spec_.textAllowed))
            return scanner_.fail(14, t);
        return 0;
    }
    if (t.newName) {
        ++names_[t.cls == CLASS_COLUMN ? 0 : t.cls == CLASS_CONSTANT ? 1 : 2];
        return 0;
    }
    mMarkVariableUsed(kindOfClass(t.cls), t.number);
    return scanner_.checkVariable(t);
}

// After an item: a hyphen that joins it with a second item (C1-C5, 'A' - 'B').
int TextCheck::through(const Token& first) {
    const std::string& s = text_;
    const int n = static_cast<int>(s.size());
    int i = scanner_.position();
    while (i < n && s[static_cast<std::size_t>(i)] == ' ')
        ++i;
    if (i >= n || s[static_cast<std::size_t>(i)] != '-')
        return 0;
    const char after = i + 1 < n ? s[static_cast<std::size_t>(i + 1)] : ' ';
    if (!(after == '\'' || isLetter(after) || isBlank(after)))
        return 0;
    if (first.type == TYPE_NUMBER)
        return scanner_.fail(42, first);
    if (first.newName)
        return scanner_.fail(39, first);
    if (scanner_.insideThrough)
        return scanner_.fail(59, first);
    scanner_.setPosition(i + 1);
    Token second;
    if (const int code = scanner_.scan(second); code != 0)
        return code;
    const int rangeStart = first.start;
    auto range = [&](int code) {
        const int end = second.type == TYPE_END ? scanner_.position() : second.start + second.length;
        return scanner_.failRange(code, rangeStart, end - rangeStart);
    };
    if (second.type == TYPE_NUMBER)
        return scanner_.fail(42, second);
    if (second.type == TYPE_END)
        return range(40);
    if (!isVariableToken(second))
        return scanner_.fail(6, second);
    if (second.newName)
        return scanner_.fail(39, second);
    if (second.cls != first.cls) {
        scanner_.fail(41, second);
        error_.firstClass = first.cls;
        error_.secondClass = second.cls;
        error_.item =
            text_.substr(static_cast<std::size_t>(first.start), static_cast<std::size_t>(first.length));
        error_.secondItem =
            text_.substr(static_cast<std::size_t>(second.start), static_cast<std::size_t>(second.length));
        error_.start = rangeStart;
        error_.length = second.start + second.length - rangeStart;
        return 41;
    }
    mMarkVariableUsed(kindOfClass(second.cls), second.number);
    if (const int code = scanner_.checkVariable(second); code != 0)
        return code;
    const int step = second.number >= first.number ? 1 : -1;
    for (int v = first.number + step; v != second.number; v += step) {
        Token between = second;
        between.number = v;
        between.start = rangeStart;
        between.length = second.start + second.length - rangeStart;
        scanner_.throughItem = std::string(1, letterOfClass(first.cls)) + std::to_string(v);
        mMarkVariableUsed(kindOfClass(first.cls), v);
        const int code = scanner_.checkVariable(between);
        scanner_.throughItem.clear();
        if (code != 0) {
            error_.item = std::string(1, letterOfClass(first.cls)) + std::to_string(v);
            return code;
        }
    }
    for (int v = first.number + step;; v += step) {
        CmEntryItem item = itemOf(second);
        item.number = v;
        item.start = item.length = -1;
        if (const int code = add(item, rangeStart); code != 0)
            return code;
        if (v == second.number)
            break;
    }
    // A further hyphen after the range belongs to no construct.
    int j = scanner_.position();
    while (j < n && s[static_cast<std::size_t>(j)] == ' ')
        ++j;
    if (j < n && s[static_cast<std::size_t>(j)] == '-' &&
        (j + 1 >= n || s[static_cast<std::size_t>(j + 1)] == '\'' ||
         isLetter(s[static_cast<std::size_t>(j + 1)]) || isBlank(s[static_cast<std::size_t>(j + 1)])))
        return range(59);
    return 0;
}

int TextCheck::run() {
    limit_ = spec_.maxItems < 0 ? kItemTableSize : spec_.maxItems;
    minimum_ = spec_.minItems;
    Token previous;
    bool havePrevious = false;
    bool afterColonRange = false;
    Token t;
    while (true) {
        if (const int code = scanner_.scan(t); code != 0)
            return code;
        if (t.type == TYPE_END)
            break;
        if (t.type == TYPE_SLASH)
            return scanner_.fail((spec_.flags & kEntryColonRanges) != 0 ? 65 : 66, t);
        if (t.type == TYPE_COLON) {
            if ((spec_.flags & (kEntryColonRanges | kEntryColonPairs)) == 0)
                return scanner_.fail(43, t);
            if (afterColonRange)
                return scanner_.fail(59, t);
            if (!havePrevious || items_.empty())
                return scanner_.fail(44, t);
            if (previous.type != TYPE_NUMBER && previous.cls != CLASS_CONSTANT)
                return scanner_.fail(45, previous);
            if (previous.missing)
                return scanner_.fail(46, previous);
            const double start = items_.back().value;
            const int constructStart = previous.start;
            Token end;
            if (const int code = scanner_.scan(end); code != 0)
                return code;
            auto operand = [&](Token& op, double& value) {
                if (op.type == TYPE_END || op.type == TYPE_COLON || op.type == TYPE_SLASH)
                    return scanner_.failRange(44, constructStart, scanner_.position() - constructStart);
                if (op.type != TYPE_NUMBER &&
                    !(isVariableToken(op) && op.cls == CLASS_CONSTANT && !op.newName))
                    return scanner_.fail(45, op);
                if (op.missing)
                    return scanner_.fail(46, op);
                if (op.type == TYPE_NUMBER) {
                    if (const int code = scanner_.checkValue(op, op.value, false, false); code != 0)
                        return code;
                    value = op.value;
                } else {
                    if (const int code = scanner_.checkVariable(op); code != 0)
                        return code;
                    mGetConstant(op.number, &value);
                }
                return 0;
            };
            double endValue = 0.0;
            if (const int code = operand(end, endValue); code != 0)
                return code;
            double increment = 1.0;
            if ((spec_.flags & kEntryColonRanges) != 0) {
                const int mark = scanner_.position();
                Token slash;
                if (const int code = scanner_.scan(slash); code != 0)
                    return code;
                if (slash.type == TYPE_SLASH) {
                    Token inc;
                    if (const int code = scanner_.scan(inc); code != 0)
                        return code;
                    if (const int code = operand(inc, increment); code != 0)
                        return code;
                    increment = std::fabs(increment);
                } else {
                    scanner_.setPosition(mark);
                }
                const double tolerance = 1e-12 * std::max(std::fabs(start), std::fabs(endValue));
                const double count = increment > tolerance
                                         ? std::floor((std::fabs(endValue - start) + tolerance) / increment)
                                         : 0;
                if (increment <= tolerance || count > 1000)
                    return scanner_.failRange(2, constructStart, scanner_.position() - constructStart);
                const double direction = start > endValue ? -1.0 : 1.0;
                for (int k = 1; k <= static_cast<int>(count); ++k) {
                    CmEntryItem item;
                    item.type = TYPE_NUMBER;
                    item.cls = CLASS_CONSTANT;
                    item.value = start + k * increment * direction;
                    item.start = item.length = -2;
                    if (const int code = add(item, constructStart); code != 0)
                        return code;
                }
            } else {
                if (!(start < endValue))
                    return scanner_.failRange(47, constructStart, scanner_.position() - constructStart);
                CmEntryItem item;
                item.type = TYPE_NUMBER;
                item.cls = CLASS_CONSTANT;
                item.value = start + 1;
                item.start = item.length = -2;
                if (const int code = add(item, constructStart); code != 0)
                    return code;
            }
            afterColonRange = true;
            havePrevious = false;
            continue;
        }
        afterColonRange = false;
        if (t.type == TYPE_INVALID)
            return scanner_.fail(6, t);
        if (static_cast<int>(items_.size()) >= limit_)
            return add(itemOf(t), t.start);
        if (const int code = checkItem(t); code != 0)
            return code;
        // A stored constant's value is the item's value (first values, count formulas).
        if (t.type != TYPE_NUMBER && t.cls == CLASS_CONSTANT && t.number > 0) {
            double value = 0.0;
            if (mGetConstant(t.number, &value) != 0)
                t.value = value;
        }
        if (items_.empty()) {
            firstClass_ = t.cls;
            if ((spec_.flags & kEntrySingleColumnOrConstants) != 0 && t.cls == CLASS_COLUMN) {
                limit_ = 1;
                if (minimum_ > 0)
                    minimum_ = 1;
            }
            if ((spec_.flags & kEntryPairs) != 0 && t.cls == CLASS_COLUMN)
                limit_ = 2;
        } else if (t.cls != firstClass_ && !spec_.mixAllowed) {
            return scanner_.fail((spec_.flags & kEntrySingleColumnOrConstants) != 0 ? 60
                                 : (spec_.flags & kEntryPairs) != 0                 ? 61
                                                                                    : 48,
                                 t);
        }
        if (const int code = add(itemOf(t), t.start); code != 0)
            return code;
        if (t.type != TYPE_QUOTED_STRING) {
            scanner_.insideThrough = false;
            const std::size_t countBefore = items_.size();
            if (const int code = through(t); code != 0)
                return code;
            scanner_.insideThrough = items_.size() != countBefore;
        }
        previous = t;
        havePrevious = true;
    }
    return finalChecks();
}

int TextCheck::finalChecks() {
    const int count = static_cast<int>(items_.size());
    if (final_) {
        if ((spec_.flags & kEntryPairs) != 0 && count % 2 != 0)
            return wholeText(62);
        if ((spec_.flags & kEntryIncreasing) != 0) {
            bool numbers = true;
            for (const CmEntryItem& item : items_)
                numbers = numbers && item.type == TYPE_NUMBER;
            for (int k = 1; numbers && k < count; ++k)
                if (!(items_[static_cast<std::size_t>(k)].value >
                      items_[static_cast<std::size_t>(k - 1)].value))
                    return wholeText(63);
        }
        if ((spec_.flags & kEntryOneDataType) != 0 && count > 1) {
            bool numeric = false, dateTime = false, text = false, dateStrings = true;
            for (const CmEntryItem& item : items_) {
                if (item.type == TYPE_NUMBER) {
                    numeric = true;
                } else if (item.cls == CLASS_COLUMN && item.number > 0) {
                    if (mIsRCVarAlpha(COLUMN_VARIABLE, item.number) != 0) {
                        text = true;
                        dateStrings = false;
                    } else if (mIsVarDateTime(COLUMN_VARIABLE, item.number) != 0) {
                        dateTime = true;
                        if (dateStrings)
                            text = false;
                    } else {
                        numeric = true;
                    }
                } else if (item.cls == CLASS_CONSTANT || item.type == TYPE_QUOTED_STRING) {
                    char buffer[260] = {};
                    const bool isText = item.type == TYPE_QUOTED_STRING ||
                                        mGetAlphaConstant(item.number, sizeof buffer, buffer) != 0;
                    if (!isText) {
                        numeric = true;
                    } else {
                        const std::string value =
                            item.type == TYPE_QUOTED_STRING && item.start >= 0 && item.length >= 2
                                ? text_.substr(static_cast<std::size_t>(item.start + 1),
                                               static_cast<std::size_t>(item.length - 2))
                                : std::string(buffer);
                        if (!dateTime)
                            text = true;
                        if (!entryReadsAsDateTime(value)) {
                            dateStrings = false;
                            text = true;
                        }
                    }
                }
                if (static_cast<int>(numeric) + static_cast<int>(dateTime) + static_cast<int>(text) > 1)
                    return wholeText(68);
            }
        }
    }
    if (!spec_.duplicatesAllowed && count > 1) {
        for (int a = 1; a < count; ++a) {
            const CmEntryItem& x = items_[static_cast<std::size_t>(a)];
            if (x.number <= 0 || x.type == TYPE_NUMBER)
                continue;
            for (int b = 0; b < a; ++b) {
                const CmEntryItem& y = items_[static_cast<std::size_t>(b)];
                if (y.type != TYPE_NUMBER && y.cls == x.cls && y.number == x.number)
                    return wholeText(4);
            }
        }
    }
    if (final_ && count < minimum_ && !((spec_.flags & kEntryEmptyPasses) != 0 && count == 0)) {
        scanner_.failRange(3, static_cast<int>(text_.size()), 0);
        return 3;
    }
    return 0;
}

// Strings boxes: one whole string, or a list of strings and text columns.
int TextCheck::runStrings() {
    for (char& c : text_)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    const int n = static_cast<int>(text_.size());
    if (spec_.maxItems == 1) {
        if (spec_.maxTextLength != -1 && n > spec_.maxTextLength) {
            scanner_.failRange(24, 0, n);
            return 24;
        }
        if (!spec_.keepBlanks && n > 0) {
            if (text_[0] == ' ') {
                int e = 0;
                while (e < n && text_[static_cast<std::size_t>(e)] == ' ')
                    ++e;
                return scanner_.failRange(25, 0, e);
            }
            if (text_.back() == ' ') {
                int s = n;
                while (s > 0 && text_[static_cast<std::size_t>(s - 1)] == ' ')
                    --s;
                return scanner_.failRange(25, s, n - s);
            }
        }
        const bool dateTime = entryReadsAsDateTime(text_);
        if ((spec_.flags & kEntryDateTime) != 0 && !dateTime && n > 0)
            return scanner_.failRange(6, 0, n);
        if (n == 0)
            return finalChecks();
        CmEntryItem item;
        item.type = TYPE_WORD;
        item.cls = CLASS_STRING;
        item.start = 0;
        item.length = n;
        item.dateTime = dateTime;
        limit_ = 1;
        if (const int code = add(item, 0); code != 0)
            return code;
        minimum_ = spec_.minItems;
        return finalChecks();
    }
    limit_ = spec_.maxItems < 0 ? kItemTableSize : spec_.maxItems;
    minimum_ = spec_.minItems;
    const bool variables = spec_.columnsAllowed || spec_.constantsAllowed || spec_.matricesAllowed;
    int i = 0;
    while (true) {
        while (i < n && text_[static_cast<std::size_t>(i)] == ' ')
            ++i;
        if (i >= n)
            break;
        Token t;
        t.start = i;
        const char c = text_[static_cast<std::size_t>(i)];
        if (c == '"' || c == '\'') {
            int k = i + 1;
            bool closed = false;
            while (k < n) {
                if (text_[static_cast<std::size_t>(k)] == c) {
                    if (k + 1 < n && text_[static_cast<std::size_t>(k + 1)] == c) {
                        k += 2;
                        continue;
                    }
                    if (k + 1 >= n || text_[static_cast<std::size_t>(k + 1)] == ' ') {
                        closed = true;
                        ++k;
                        break;
                    }
                }
                ++k;
            }
            t.type = TYPE_QUOTED_STRING;
            t.length = k - i;
            i = k;
            if (!closed)
                return scanner_.fail(64, t);
        } else {
            int k = i;
            while (k < n && text_[static_cast<std::size_t>(k)] != ' ')
                ++k;
            t.type = TYPE_WORD;
            t.length = k - i;
            i = k;
        }
        t.cls = CLASS_STRING;
        const std::string word =
            text_.substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length));
        if (variables) {
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            bool reference = t.type == TYPE_WORD && word.size() >= 2 && (u == 'C' || u == 'K' || u == 'M');
            for (std::size_t k = 1; reference && k < word.size(); ++k)
                reference = isDigit(word[k]);
            std::string candidate = word;
            bool nameForm = false;
            if (t.type == TYPE_WORD) {
                nameForm = !word.empty() && word.size() <= 8 &&
                           std::all_of(word.begin(), word.end(),
                                       [](char ch) { return isLetter(ch) || isDigit(ch); });
            } else if (c == '\'' && word.size() >= 3 && word.size() <= 10) {
                candidate = word.substr(1, word.size() - 2);
                nameForm = true;
            }
            int kind = 0, number = 0;
            if (reference) {
                const int limit = u == 'C' ? kColumnLimit : u == 'K' ? kConstantLimit : kMatrixLimit;
                long value = 0;
                bool over = false;
                for (std::size_t k = 1; k < word.size() && !over; ++k) {
                    value = value * 10 + (word[k] - '0');
                    over = value > limit;
                }
                if (over || value < 1) {
                    error_.letter = u;
                    return scanner_.fail(11, t);
                }
                t.cls = u == 'C' ? CLASS_COLUMN : u == 'K' ? CLASS_CONSTANT : CLASS_MATRIX;
                t.type = u == 'C' ? TYPE_COLUMN : u == 'K' ? TYPE_CONSTANT : TYPE_MATRIX;
                t.number = static_cast<int>(value);
            } else if (nameForm && mFindName(candidate, kind, number)) {
                t.cls = classOfKind(kind);
                t.type = TYPE_NAME;
                t.number = number;
            }
        }
        if (t.cls == CLASS_COLUMN) {
            mMarkVariableUsed(COLUMN_VARIABLE, t.number);
            if (const int code = scanner_.checkVariable(t); code != 0)
                return code;
        } else if (t.cls == CLASS_CONSTANT) {
            return scanner_.fail(13, t);
        } else if (t.cls == CLASS_MATRIX) {
            return scanner_.fail(26, t);
        } else {
            const int inner = t.type == TYPE_QUOTED_STRING ? t.length - 2 : t.length;
            if (inner > 80) {
                scanner_.fail(24, t);
                error_.value = inner;
                return 24;
            }
            if ((spec_.flags & kEntryDateTime) != 0 && word != ":" &&
                !entryReadsAsDateTime(t.type == TYPE_QUOTED_STRING ? word.substr(1, word.size() - 2) : word))
                return scanner_.fail(6, t);
            t.dateTime = entryReadsAsDateTime(word);
        }
        if (static_cast<int>(items_.size()) >= limit_)
            return scanner_.failRange(2, t.start, t.length);
        if (!items_.empty() && items_.front().cls != t.cls)
            return scanner_.fail(60, t);
        if (static_cast<int>(items_.size()) >= room_)
            return scanner_.failRange(1, 0, n);
        items_.push_back(itemOf(t));
        if (t.cls == CLASS_COLUMN)
            limit_ = 1;
    }
    return finalChecks();
}

} // namespace

void mInitEntrySpec(CmEntrySpec& spec) {
    spec = CmEntrySpec{};
}

void mDecodeTextBox(int element, const CmDialogRecord& record, CmEntrySpec& spec) {
    mDecodeEntryAt(record.elementAt(element), record, spec);
}

void mDecodeEntryAt(int offset, const CmDialogRecord& record, CmEntrySpec& spec) {
    // Words outside the record read as 0 (a definition cut short decodes as the smallest one).
    auto w = [&](int at) {
        const std::size_t i = static_cast<std::size_t>(offset + at);
        return offset + at >= 0 && i < record.words().size() ? record.word(i) : int16_t{0};
    };
    auto f32 = [&](int at) {
        const uint32_t bits =
            static_cast<uint16_t>(w(at)) | static_cast<uint32_t>(static_cast<uint16_t>(w(at + 1))) << 16;
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    spec = CmEntrySpec{};
    spec.flags = static_cast<uint16_t>(w(1)) | static_cast<uint32_t>(static_cast<uint16_t>(w(25))) << 16;
    spec.mixAllowed = (spec.flags & kEntryMix) != 0;
    spec.columnsAllowed = (spec.flags & kEntryColumns) != 0;
    spec.constantsAllowed = (spec.flags & kEntryConstants) != 0;
    spec.matricesAllowed = (spec.flags & kEntryMatrices) != 0;
    spec.stringsBox = (spec.flags & kEntryStrings) != 0;
    spec.minItems = w(7);
    spec.maxItems = w(8);
    spec.needsData = w(9) != 0;
    spec.numericAllowed = w(10) != 0;
    spec.realsAllowed = w(11) != 0;
    spec.lowerBound = f32(12);
    spec.lowerKind = w(14);
    spec.upperBound = f32(15);
    spec.upperKind = w(17);
    spec.missingAllowed = w(18) != 0;
    spec.lengthsMayDiffer = w(19) != 0;
    spec.textAllowed = w(20) != 0;
    spec.maxTextLength = w(21);
    spec.keepBlanks = w(22) != 0;
    spec.word23 = w(23);
    spec.duplicatesAllowed = w(24) != 0;
    spec.stringMode = w(26);
    spec.prefix = record.poolText(w(27));
    spec.suffix = record.poolText(w(28));
    spec.label = record.poolText(w(29));
}

int mCheckTextBox(const CmEntrySpec& spec, const std::string& text, int newNames[3],
                  std::vector<CmEntryItem>& items, int room, bool finalCheck, CmEntryError& error) {
    error = CmEntryError{};
    items.clear();
    if ((spec.flags & kEntryRawText) != 0)
        return 0;
    std::string work = text;
    TextCheck check(spec, work, newNames, items, room, finalCheck, error);
    const int code = spec.stringsBox ? check.runStrings() : check.run();
    error.code = code;
    return code;
}

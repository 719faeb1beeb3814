// Scanning a LET statement or condition into tokens: line preparation and continuation lines,
// the character classes, names (variables, operator words, functions), quoted names, text
// literals, numbers and the empty-call rule of zero-argument functions.
#include "command/macro/macro_tokenizer.h"
#include "data/let/let_language.h"
#include "services/engine_support.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

struct Spelling {
    INT4 number;
    const char* first;
    const char* second; // null when none
};

// The one-argument and zero-argument functions by their first four letters.
// PARP has no second spelling: "DSORT" reads as a descending sort and must not
// silently compute partial products.
constexpr std::array<Spelling, 48> kFunctions{{
    {1, "ABSO", "ABS"},    {2, "SIGN", nullptr},  {3, "SQRT", nullptr},  {5, "LOGE", "LOG"},
    {6, "LOGT", nullptr},  {7, "EXPO", "EXP"},    {8, "ANTI", nullptr},  {9, "NSCO", nullptr},
    {10, "LAG", nullptr},  {11, "SIN", "SINE"},   {12, "COS", "COSI"},   {13, "TAN", "TANG"},
    {14, "ASIN", nullptr}, {15, "ACOS", nullptr}, {16, "ATAN", nullptr}, {17, "RANK", nullptr},
    {18, "ORDE", "SORT"},  {19, "PARP", nullptr}, {20, "PARS", nullptr}, {23, "NUMB", "ATON"},
    {24, "CHAR", "NTOA"},  {25, "NOW", nullptr},  {26, "TODA", nullptr}, {27, "CTIM", nullptr},
    {28, "WHEN", nullptr}, {29, "DATE", nullptr}, {30, "TIME", nullptr}, {31, "COUN", nullptr},
    {32, "SUM", nullptr},  {33, "AVER", "MEAN"},  {34, "STAN", "STDE"},  {35, "MEDI", nullptr},
    {36, "MAX", "MAXI"},   {37, "MIN", "MINI"},   {38, "SSQ", nullptr},  {39, "N", nullptr},
    {40, "NMIS", nullptr}, {41, "DTYP", nullptr}, {42, "PI", nullptr},   {43, "E", nullptr},
    {44, "MISS", nullptr}, {45, "GAMM", nullptr}, {46, "LNGA", nullptr}, {47, "RADI", nullptr},
    {48, "DEGR", nullptr}, {49, "DSEP", nullptr}, {50, "LSEP", nullptr}, {51, "FTC", nullptr},
}};

constexpr std::array<const char*, 3> kPairFunctions{"MOD", "IGAM", "FTP"};
constexpr std::array<const char*, 14> kRowFunctions{"RCOU", "RN",   "RNMI", "RSUM", "RMEA", "RSTD", "RMED",
                                                    "RMIN", "RMAX", "RRAN", "RSSQ", "ROUN", "CEIL", "FLOO"};

bool isZeroArgument(INT4 fn) {
    return fn == 25 || fn == 26 || fn == 27 || fn == 42 || fn == 43 || fn == 44 || fn == 49 || fn == 50;
}

std::string scannerUpper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = mUpperFirstCharByRef(std::string_view(&c, 1));
    return u;
}

// Looks up the first four letters of a word: kind LET_FUNCTION, LET_PAIR or LET_ROW_FUNCTION
// and the number; false when no function has that name.
bool lookupFunction(std::string_view word, INT4& kind, INT4& number) {
    std::string key = scannerUpper(word.substr(0, 4));
    if (key == "STD") {
        kind = LET_FUNCTION;
        number = 34;
        return true;
    }
    for (const Spelling& s : kFunctions) {
        if (key == s.first || (s.second != nullptr && key == s.second)) {
            kind = LET_FUNCTION;
            number = s.number;
            return true;
        }
    }
    for (std::size_t i = 0; i < kPairFunctions.size(); ++i)
        if (key == kPairFunctions[i]) {
            kind = LET_PAIR;
            number = static_cast<INT4>(i) + 1;
            return true;
        }
    for (std::size_t i = 0; i < kRowFunctions.size(); ++i)
        if (key == kRowFunctions[i]) {
            kind = LET_ROW_FUNCTION;
            number = static_cast<INT4>(i) + 1;
            return true;
        }
    return false;
}

// The state of one scan.
class Scanner {
public:
    Scanner(const LetSource& source, const LetWorkspace& ws, LetProgram& program, LetErrors& errors)
        : source_(source), ws_(ws), program_(program), errors_(errors) {
        mGetInputDecimalByRef(decimal_);
        mGetInputListSeparatorByRef(separator_);
        // Blanks only separate tokens: a blank list separator leaves the comma to separate
        // arguments.
        if (separator_ == ' ')
            separator_ = ',';
    }

    bool run();

private:
    // Prepares a raw line: comment cut, trailing blanks dropped, the continuation mark removed.
    void prepare(std::string raw) {
        if (const std::size_t hash = raw.find('#'); hash != std::string::npos)
            raw.resize(hash);
        while (!raw.empty() && raw.back() == ' ')
            raw.pop_back();
        continues_ = false;
        if (!raw.empty() && raw.back() == '&') {
            raw.pop_back();
            continues_ = true;
        } else if (raw.size() >= 2 && raw.compare(raw.size() - 2, 2, "++") == 0) {
            raw.resize(raw.size() - 2);
            continues_ = true;
        }
        line_ = std::move(raw);
        pos_ = 0;
    }
    void skipBlanks() {
        while (pos_ < line_.size() && line_[pos_] == ' ')
            ++pos_;
    }
    // Moves to the next non-blank character, reading continuation lines; false at the end of
    // the statement or when a continuation line is missing (failed_ set).
    bool nextCharacter() {
        for (;;) {
            skipBlanks();
            if (pos_ < line_.size())
                return true;
            if (!continues_)
                return false;
            std::string next;
            if (!source_.nextLine || !source_.nextLine(next)) {
                const std::string_view text = "End of file when reading a continuation line";
                mPutErrorLine(static_cast<INT4>(text.size()), text);
                failed_ = true;
                return false;
            }
            ++lineNumber_;
            errors_.continued = true;
            prepare(std::move(next));
        }
    }
    INT4 column() const { return static_cast<INT4>(pos_) + 1; }
    char peek(std::size_t k = 0) const { return pos_ + k < line_.size() ? line_[pos_ + k] : '\0'; }

    void add(INT4 kind, double value, INT4 col, INT4 length) {
        LetToken t;
        t.kind = kind;
        t.value = value;
        t.column = col;
        t.line = lineNumber_;
        t.length = length;
        program_.tokens.push_back(t);
    }
    void error(INT4 code, INT4 col, INT4 severity = 4) {
        errors_.column = col;
        errors_.line = lineNumber_;
        mRecordLetError(errors_, code, severity);
    }
    bool assignmentMade() const {
        return std::any_of(program_.tokens.begin(), program_.tokens.end(),
                           [](const LetToken& t) { return t.kind == LET_ASSIGN; });
    }
    INT4 previousKind() const { return program_.tokens.empty() ? 0 : program_.tokens.back().kind; }
    double addLiteral(std::string text) {
        if (text.empty())
            text.push_back(' ');
        program_.literals.push_back(std::move(text));
        return -static_cast<double>(program_.literals.size());
    }
    // A variable token of kind 2, 3 or 4, with the text-constant rule for constants.
    void addVariable(INT4 kind, INT4 number, INT4 col, INT4 length) {
        if (kind == 3) {
            add(LET_COLUMN, number, col, length);
        } else if (kind == 4) {
            add(LET_MATRIX, number, col, length);
        } else {
            LetConstantValue k = ws_.constant(number);
            if (k.state == LetConstantValue::TEXT && assignmentMade())
                add(LET_CONSTANT, addLiteral(k.text.substr(0, kLetMaxTextLength)), col, length);
            else
                add(LET_CONSTANT, number, col, length);
        }
    }
    // A reference to a variable: C5, K5, M5 (also the indirect forms) or a name of the
    // worksheet. Returns the kind (0 when it is none) and the number; range faults are code 14.
    INT4 resolveVariable(const std::string& name, INT4& number, bool& outOfRange) const;

    void scanName();
    void scanQuotedName();
    void scanText();
    void scanNumber();
    void scanClose(INT4 col);

    const LetSource& source_;
    const LetWorkspace& ws_;
    LetProgram& program_;
    LetErrors& errors_;
    std::string line_;
    std::size_t pos_ = 0;
    bool continues_ = false;
    bool failed_ = false;
    bool stop_ = false; // a token that is not a name found an earlier fatal problem
    INT4 lineNumber_ = 1;
    char decimal_ = '.', separator_ = ',';
    std::vector<std::size_t> opens_; // indexes of the open tokens not yet closed
};

INT4 Scanner::resolveVariable(const std::string& name, INT4& number, bool& outOfRange) const {
    outOfRange = false;
    INT4 kind = 0, local = 0, global = 0;
    const INT4 length = static_cast<INT4>(name.size());
    mMacroParseVariableLiteral(name.data(), length, kind, local, global);
    if (kind > 0) {
        number = global;
        return kind;
    }
    // C, K or M and digits that lie outside the kind's range.
    const char first = mUpperFirstCharByRef(name);
    if (name.size() >= 2 && (first == 'C' || first == 'K' || first == 'M') &&
        std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        outOfRange = true;
        return first == 'C' ? 3 : first == 'K' ? 2 : 4;
    }
    if (name.size() > 32)
        return 0;
    kind = ws_.findName(name, number);
    const INT4 limit = kind == 3 ? 4000 : kind == 2 ? 1000 : 100;
    if (kind != 0 && (number < 1 || number > limit))
        outOfRange = true;
    return kind;
}

void Scanner::scanName() {
    const INT4 col = column();
    INT4 p = static_cast<INT4>(pos_) + 1;
    const INT4 end = static_cast<INT4>(line_.size());
    INT4 type = 0, length = 0;
    double value = 0.0;
    char token[1];
    mMacroNextToken(line_.data(), p, end, type, token, length, 0, value);
    const std::string name = line_.substr(pos_, static_cast<std::size_t>(p - 1) - pos_);
    pos_ = static_cast<std::size_t>(p - 1);
    const INT4 len = static_cast<INT4>(name.size());
    if (type != MACRO_TOKEN_NAME || name.empty()) {
        if (name.empty())
            ++pos_;
        error(16, col);
        return;
    }
    const bool followedByOpen = peek() == '(' || peek() == '[';

    INT4 number = 0;
    bool outOfRange = false;
    const INT4 kind = resolveVariable(name, number, outOfRange);
    INT4 fnKind = 0, fnNumber = 0;
    if (kind != 0) {
        if (outOfRange) {
            error(14, col);
            return;
        }
        if (followedByOpen && lookupFunction(name, fnKind, fnNumber)) {
            add(fnKind, fnNumber, col, len);
            return;
        }
        addVariable(kind, number, col, len);
        return;
    }
    const std::string word = scannerUpper(name);
    if (word.size() == 2) {
        static constexpr std::array<std::pair<const char*, INT4>, 7> words{
            {{"OR", 0}, {"EQ", 1}, {"NE", 2}, {"GE", 3}, {"GT", 4}, {"LE", 5}, {"LT", 6}}};
        for (const auto& [w, code] : words)
            if (word == w) {
                if (code == 0)
                    add(LET_OR, 0, col, len);
                else
                    add(LET_COMPARE, code, col, len);
                return;
            }
    }
    if (word == "AND") {
        add(LET_AND, 0, col, len);
        return;
    }
    if (word == "NOT") {
        add(LET_PREFIX, 1, col, len);
        return;
    }
    if (lookupFunction(name, fnKind, fnNumber)) {
        add(fnKind, fnNumber, col, len);
        return;
    }
    error(16, col);
}

void Scanner::scanQuotedName() {
    const INT4 col = column();
    const std::size_t close = line_.find('\'', pos_ + 1);
    if (close == std::string::npos) {
        error(1, static_cast<INT4>(line_.size()) + 1);
        pos_ = line_.size();
        return;
    }
    std::string name = line_.substr(pos_ + 1, close - pos_ - 1);
    const INT4 len = static_cast<INT4>(close - pos_ + 1);
    pos_ = close + 1;
    if (name == "*") {
        add(LET_NUMBER, kMissingValue, col, len);
        return;
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    INT4 number = 0;
    bool outOfRange = false;
    const INT4 kind = resolveVariable(name, number, outOfRange);
    if (kind != 2 && kind != 3) {
        error(13, col);
        return;
    }
    if (outOfRange) {
        error(14, col);
        return;
    }
    if (source_.macroRunning) {
        error(30, col);
        return;
    }
    addVariable(kind, number, col, len);
}

void Scanner::scanText() {
    const INT4 col = column();
    const INT4 length = static_cast<INT4>(line_.size());
    const INT4 start = static_cast<INT4>(pos_) + 1;
    INT4 closing = -1;
    mFindClosingQuote(line_.data(), length, length, start, closing);
    if (closing < 0) {
        error(1, length + 1);
        pos_ = line_.size();
        return;
    }
    const INT4 inner = closing - start - 1;
    std::string text(static_cast<std::size_t>(std::max(inner, 1)), ' ');
    INT4 written = 0;
    mMacroCollapseQuotes(line_.data() + start, inner, inner, text.data(), inner, written, inner);
    text.resize(static_cast<std::size_t>(written));
    pos_ = static_cast<std::size_t>(closing);
    if (written > kLetMaxTextLength) {
        error(29, col);
        return;
    }
    add(LET_CONSTANT, addLiteral(std::move(text)), col, closing - start + 1);
}

void Scanner::scanNumber() {
    const INT4 col = column();
    INT4 p = static_cast<INT4>(pos_) + 1;
    const INT4 end = static_cast<INT4>(line_.size());
    INT4 type = 0, length = 0;
    double value = 0.0;
    char token[1];
    mMacroNextToken(line_.data(), p, end, type, token, length, 0, value);
    const INT4 len = p - col;
    pos_ = static_cast<std::size_t>(p - 1);
    if (!(std::fabs(value) <= kLetMaxNumber)) {
        error(29, col);
        return;
    }
    add(LET_NUMBER, value, col, len);
}

void Scanner::scanClose(INT4 col) {
    if (opens_.empty()) {
        add(LET_CLOSE, 0, col, 1);
        return;
    }
    const std::size_t open = opens_.back();
    opens_.pop_back();
    std::vector<LetToken>& t = program_.tokens;
    if (open + 1 == t.size()) {
        // An empty call gets the filler argument.
        add(LET_NUMBER, 1.23456, col, 0);
    } else if (open >= 1 && t[open - 1].kind == LET_FUNCTION &&
               isZeroArgument(static_cast<INT4>(t[open - 1].value))) {
        add(LET_CLOSE, 0, col, 1);
        error(35, t[open - 1].column);
        return;
    } else if (open >= 1 && t[open - 1].kind == LET_FUNCTION &&
               static_cast<INT4>(t[open - 1].value) == LET_FN_DTYPE && open + 2 == t.size()) {
        // DTYP of a single variable or text literal remembers it.
        const LetToken& arg = t.back();
        LetToken& fn = t[open - 1];
        if (arg.kind == LET_COLUMN || arg.kind == LET_MATRIX || arg.kind == LET_CONSTANT) {
            fn.argKind = arg.kind == LET_COLUMN ? 3 : arg.kind == LET_MATRIX ? 4 : arg.value < 0 ? -1 : 2;
            fn.argNumber = static_cast<INT4>(arg.value);
        }
    }
    add(LET_CLOSE, 0, col, 1);
}

bool Scanner::run() {
    prepare(source_.firstLine);
    skipBlanks();
    // The first word decides the statement form.
    std::size_t wordEnd = pos_;
    while (wordEnd < line_.size() && std::isalpha(static_cast<unsigned char>(line_[wordEnd])))
        ++wordEnd;
    std::string word = scannerUpper(std::string_view(line_).substr(pos_, wordEnd - pos_));
    pos_ = wordEnd;
    if (word == "ELSE") {
        skipBlanks();
        std::size_t e = pos_;
        while (e < line_.size() && std::isalpha(static_cast<unsigned char>(line_[e])))
            ++e;
        if (scannerUpper(std::string_view(line_).substr(pos_, e - pos_)) == "IF") {
            word = "ELSEIF";
            pos_ = e;
        }
    }
    if (word == "IF" || word == "ELSEIF" || word == "WHILE" || word == "WHERE") {
        skipBlanks();
        program_.conditionColumn = source_.conditionColumn;
        add(LET_COLUMN, source_.conditionColumn, column(), 0);
        add(LET_ASSIGN, 0, column(), 0);
    } else if (word != "LET") {
        const std::string_view text = "Unrecognized command name";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        return false;
    }

    while (!stop_) {
        if (!nextCharacter()) {
            if (failed_)
                return false;
            break;
        }
        if (static_cast<INT4>(program_.tokens.size()) >= kLetMaxTokens) {
            error(26, column());
            return true;
        }
        const INT4 col = column();
        const char c = peek();
        const bool isName = std::isalpha(static_cast<unsigned char>(c)) != 0 ||
                            mIsCharAlphaByRef(std::string_view(&c, 1)) == 1;
        if (isName) {
            scanName();
            continue; // a name does not end the scan
        }
        const INT4 prev = previousKind();
        if ((c >= '0' && c <= '9') || (c == decimal_ && peek(1) >= '0' && peek(1) <= '9')) {
            scanNumber();
        } else if (c == '+') {
            add(LET_ADDITIVE, 1, col, 1);
            ++pos_;
        } else if (c == '-') {
            const bool prefix = prev == LET_SEPARATOR || prev == LET_PREFIX || prev == LET_COMPARE ||
                                prev == LET_AND || prev == LET_OR || prev == LET_OPEN || prev == LET_ASSIGN ||
                                prev == LET_ADDITIVE || prev == LET_MULTIPLICATIVE;
            add(prefix ? LET_PREFIX : LET_ADDITIVE, 2, col, 1);
            ++pos_;
        } else if (c == '*') {
            if (peek(1) == '*') {
                add(LET_POWER, 0, col, 2);
                pos_ += 2;
            } else {
                add(LET_MULTIPLICATIVE, 1, col, 1);
                ++pos_;
            }
        } else if (c == '/') {
            add(LET_MULTIPLICATIVE, 2, col, 1);
            ++pos_;
        } else if (c == '(' || c == '[') {
            opens_.push_back(program_.tokens.size());
            add(LET_OPEN, 1, col, 1);
            ++pos_;
        } else if (c == ')' || c == ']') {
            ++pos_;
            scanClose(col);
        } else if (c == '=') {
            if (peek(1) == '=') {
                add(LET_COMPARE, 1, col, 2);
                pos_ += 2;
            } else {
                add(assignmentMade() ? LET_COMPARE : LET_ASSIGN, 1, col, 1);
                ++pos_;
            }
        } else if (c == '>') {
            const bool eq = peek(1) == '=';
            add(LET_COMPARE, eq ? 3 : 4, col, eq ? 2 : 1);
            pos_ += eq ? 2 : 1;
        } else if (c == '<') {
            const INT4 code = peek(1) == '=' ? 5 : peek(1) == '>' ? 2 : 6;
            add(LET_COMPARE, code, col, code == 6 ? 1 : 2);
            pos_ += code == 6 ? 1 : 2;
        } else if (c == '~') {
            if (peek(1) == '=') {
                add(LET_COMPARE, 2, col, 2);
                pos_ += 2;
            } else {
                add(LET_PREFIX, 1, col, 1);
                ++pos_;
            }
        } else if (c == '|' || c == '!') {
            add(LET_OR, 0, col, 1);
            ++pos_;
        } else if (c == '&') {
            add(LET_AND, 0, col, 1);
            ++pos_;
        } else if (c == separator_) {
            add(LET_SEPARATOR, 0, col, 1);
            ++pos_;
        } else if (c == '\'') {
            if (prev == LET_MATRIX) {
                add(LET_TRANSPOSE, 0, col, 1);
                ++pos_;
            } else {
                scanQuotedName();
            }
        } else if (c == '"') {
            scanText();
        } else {
            error(17, col);
            ++pos_;
        }
        if (errors_.fatal > 0)
            stop_ = true;
    }
    if (static_cast<INT4>(program_.tokens.size()) >= kLetMaxTokens) {
        error(26, static_cast<INT4>(line_.size()) + 1);
        return true;
    }
    add(LET_END, 0, static_cast<INT4>(line_.size()) + 1, 0);
    return true;
}

} // namespace

bool mScanLetStatement(const LetSource& source, const LetWorkspace& workspace, LetProgram& program,
                       LetErrors& errors) {
    program = LetProgram{};
    Scanner scanner(source, workspace, program, errors);
    return scanner.run();
}

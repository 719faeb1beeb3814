#include "command/cdl/cdl_model_scanner.h"
#include "base/missing_value.h"
#include "services/macro_state.h"

#include "command/statement_reader.h"

#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace {

// Item classes of the state table.
enum : int {
    K_START = 0,
    K_COLUMN = 1,
    K_OPEN = 2,
    K_CLOSE = 3,
    K_EQUALS = 4,
    K_STAR = 5,
    K_BAR = 6,
    K_MINUS = 7,
    K_PLUS = 8,
    K_INTEGER = 9,
    K_PERCENT = 10,
    K_REFUSED = 11,
};

constexpr INT4 kMaxColumn = 4000;

bool listContains(const std::vector<CmVariable*>& list, const CmVariable* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
} // namespace

struct CDLModelScanner::Item {
    enum Kind { End, Column, OtherVariable, Function, Number, Char } kind = End;
    INT4 number = 0;
    double value = 0;
    char c = 0;
    bool semicolon = false;
    size_t start = 0, end = 0; // the item's characters in the text
};

CDLModelScanner::CDLModelScanner(std::string text, bool withResponses)
    : CDLScanner({}, {}, CDL_SCAN_MODEL_RS), text_(std::move(text)), withResponses_(withResponses) {}

CDLModelScanner::CDLModelScanner(const CmString& commandName, const CmString& lineName, INT4 kind,
                                 bool withResponses)
    : CDLScanner(commandName, lineName, kind), withResponses_(withResponses) {}

bool CDLModelScanner::mScan(bool, bool& endOfCommand, bool& moreSubcommands) {
    // The model follows the line's first word.
    g_StatementState.iReaderMode = READ_SAME_LINE;
    mGetStatementTextSpan();
    const FreeReadState& r = g_FreeReadState;
    const INT4 from = std::clamp<INT4>(r.scanPosition, 1, sizeof r.lineBuffer + 1);
    const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, sizeof r.lineBuffer);
    text_ = last >= from ? std::string(r.lineBuffer + from - 1, static_cast<size_t>(last - from + 1))
                         : std::string();
    mReadContinuationLines();
    mRefreshStatementText();
    mClearArgs();
    const bool scanned = mScan(endOfCommand, moreSubcommands, checks_);
    for (CmVariable* response : responses_)
        mAddVariableArg(response->cmVarId.mGetNumber(), COLUMN_VARIABLE);
    if (g_StatementState.bEndOfInput > 0)
        endOfCommand = true;
    return scanned;
}

namespace {
// Length of the continuation mark that ends the text ("&" or "++"), 0 when there is none.
size_t continuationMark(const std::string& text) {
    const size_t end = text.find_last_not_of(" \t");
    if (end == std::string::npos)
        return 0;
    if (text[end] == '&')
        return text.size() - end;
    if (end >= 1 && text[end] == '+' && text[end - 1] == '+')
        return text.size() - end + 1;
    return 0;
}
} // namespace

void CDLModelScanner::mReadContinuationLines() {
    for (size_t mark = continuationMark(text_); mark > 0; mark = continuationMark(text_)) {
        text_.resize(text_.size() - mark);
        g_StatementState.iReaderMode = READ_CONTINUATION;
        mReadStatement();
        if (g_StatementState.bEndOfInput > 0 || mGetErrorCount() > 0)
            return;
        const FreeReadState& r = g_FreeReadState;
        const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, sizeof r.lineBuffer);
        text_ += ' ';
        text_.append(r.lineBuffer, static_cast<size_t>(last));
    }
}

CDLModelScanner::~CDLModelScanner() {
    mClearTerms();
}

void CDLModelScanner::mClearTerms() {
    terms_.clear();
    current_.reset();
    commonRows_ = 0;
}

CDLModelScanner::Item CDLModelScanner::nextItem(size_t& pos) const {
    while (pos < text_.size() && (text_[pos] == ' ' || text_[pos] == '\t'))
        ++pos;
    const size_t start = pos;
    Item item = scanItem(pos);
    item.start = start;
    item.end = pos;
    return item;
}

CDLModelScanner::Item CDLModelScanner::scanItem(size_t& pos) const {
    Item item;
    if (pos >= text_.size())
        return item;
    char c = text_[pos];
    if (c == '.' && !(pos + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos + 1])))) {
        ++pos;
        return item;
    }
    if (c == ';') {
        ++pos;
        item.semicolon = true;
        return item;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        size_t start = pos;
        while (pos < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[pos])) || text_[pos] == '.'))
            ++pos;
        item.kind = Item::Number;
        item.value = std::strtod(text_.substr(start, pos - start).c_str(), nullptr);
        return item;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
        size_t start = pos;
        while (pos < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos])))
            ++pos;
        std::string word = text_.substr(start, pos - start);
        char first = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        bool numbered = word.size() > 1 && word.size() <= 6 &&
                        std::all_of(word.begin() + 1, word.end(),
                                    [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
        if (numbered && (first == 'C' || first == 'K' || first == 'M')) {
            item.kind = first == 'C' ? Item::Column : Item::OtherVariable;
            item.number = std::stoi(word.substr(1));
            return item;
        }
        size_t after = pos;
        while (after < text_.size() && text_[after] == ' ')
            ++after;
        if (after < text_.size() && text_[after] == '(') {
            item.kind = Item::Function;
            return item;
        }
        return namedItem(item, word);
    }
    if (c == '\'') {
        size_t close = text_.find('\'', pos + 1);
        if (close != std::string::npos) {
            std::string name = text_.substr(pos + 1, close - pos - 1);
            pos = close + 1;
            return namedItem(item, name);
        }
    }
    ++pos;
    item.kind = Item::Char;
    item.c = c;
    return item;
}

// A variable named in the model: a column by its name, anything else as another variable.
CDLModelScanner::Item CDLModelScanner::namedItem(Item item, const std::string& name) const {
    INT4 number = 0;
    item.kind = mScanFindVariableName(name, number) == COLUMN_VARIABLE ? Item::Column : Item::OtherVariable;
    item.number = number;
    return item;
}

bool CDLModelScanner::fail(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

bool CDLModelScanner::syntaxError() {
    return fail(withResponses_ ? MSG_MODEL_SYNTAX : MSG_TERM_SYNTAX);
}

void CDLModelScanner::note(UINT4 id) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, NOTE_MSG, {});
}

CmVariable* CDLModelScanner::column(INT4 number) {
    CmWorksheet* ws = mGetCurrentWorksheet();
    if (!ws || number < 1 || number > kMaxColumn)
        return nullptr;
    return ws->mGetVariable(number, COLUMN_VARIABLE);
}

bool CDLModelScanner::columnChecks(CmVariable* col) {
    INT4 rows = col ? col->cmVarData.mGetRowCt() : 0;
    if (rows <= 0)
        return fail(MSG_NO_DATA);
    if (commonRows_ == 0)
        commonRows_ = rows;
    else if (rows != commonRows_)
        return fail(MSG_UNEQUAL_LENGTHS);
    return true;
}

bool CDLModelScanner::isResponse(const CmVariable* col) const {
    return listContains(responses_, col);
}

bool CDLModelScanner::mScan(bool& ended, bool& semicolon, const CDLModelChecks& checks) {
    ended = semicolon = false;
    checks_ = checks;
    mClearTerms();
    mClearArgs();
    responses_.clear();
    state_ = State();
    mode_ = withResponses_ ? 0 : 1;
    prevClass_ = K_START;
    lookAhead_ = false;
    pos_ = 0;
    bool ok = true;
    for (;;) {
        Item item = nextItem(pos_);
        if (lookAhead_) {
            size_t peek = pos_;
            Item next = nextItem(peek);
            if (mGetErrorCount() == 0 && next.kind == Item::Char && next.c == '*') {
                ok = endTerm();
                state_.subtraction = true;
            }
            lookAhead_ = false;
        }
        if (!ok || mGetErrorCount() != 0) {
            ok = false;
            break;
        }
        if (item.kind == Item::End) {
            semicolon = item.semicolon;
            ended = !item.semicolon;
            ok = endOfStatement() && mGetErrorCount() == 0;
            break;
        }
        if (!handle(item)) {
            ok = false;
            break;
        }
    }
    current_.reset();
    if (ok && !checks_.bSkipChecks)
        ok = finalChecks();
    return ok;
}

bool CDLModelScanner::handle(const Item& item) {
    int cls = 0;
    switch (item.kind) {
    case Item::Column:
        cls = K_COLUMN;
        break;
    case Item::OtherVariable:
        return fail(MSG_COLUMN_EXPECTED);
    case Item::Function:
        return fail(MSG_FUNCTIONS_NOT_ALLOWED);
    case Item::Number:
        if (item.value != std::floor(item.value) || item.value > 2147483647.0)
            return fail(MSG_NOT_INTEGER);
        state_.exponent = static_cast<INT4>(item.value);
        cls = K_INTEGER;
        break;
    case Item::Char: {
        static const std::string allowed[3] = {"-=", "+-(*|)%", ")-"};
        const std::string& set = allowed[mode_];
        char c = item.c;
        if (set.find(c) == std::string::npos || (c == '|' && !checks_.bBarAllowed))
            return fail(MSG_INVALID_CHARACTER, {std::string(1, c)});
        cls = c == '('                 ? K_OPEN
              : c == ')'               ? K_CLOSE
              : c == '='               ? K_EQUALS
              : c == '*'               ? K_STAR
              : c == '|'               ? K_BAR
              : c == '-'               ? K_MINUS
              : c == '+'               ? K_PLUS
              : checks_.bMixtureSyntax ? K_PERCENT
                                       : K_REFUSED;
        if (cls == K_REFUSED) {
            mClearTerms();
            return false;
        }
        break;
    }
    case Item::End:
        return true;
    }
    if (item.kind == Item::Column && mIsLocalMacroRunning())
        mNoteBaseName(prevClass_ == K_MINUS, text_.substr(item.start, item.end - item.start),
                      static_cast<INT4>(item.start) + 1);
    bool ok = mode_ == 0   ? handleResponses(cls, item)
              : mode_ == 1 ? handleTerms(cls, item)
                           : handleNesting(cls, item);
    if (item.kind == Item::Column)
        lastColumn_ = item.number;
    prevClass_ = cls;
    return ok;
}

bool CDLModelScanner::handleResponses(int cls, const Item& item) {
    int prev = prevClass_;
    if (cls == K_COLUMN && (prev == K_START || prev == K_COLUMN))
        return addResponse(column(item.number));
    if (prev == K_COLUMN && cls == K_EQUALS) {
        if (responses_.empty() || static_cast<INT4>(responses_.size()) > checks_.i4MaxResponses)
            return fail(MSG_RESPONSE_COUNT, {static_cast<int64_t>(checks_.i4MaxResponses)});
        mode_ = 1;
        return true;
    }
    if (prev == K_COLUMN && cls == K_MINUS)
        return true;
    if (prev == K_MINUS && cls == K_COLUMN)
        return responseRange(lastColumn_, item.number);
    return syntaxError();
}

bool CDLModelScanner::handleTerms(int cls, const Item& item) {
    const int prev = prevClass_;
    const bool separator = prev == K_START || prev == K_EQUALS || prev == K_PLUS;
    State& s = state_;
    auto nextIsColumn = [&] {
        size_t peek = pos_;
        return nextItem(peek).kind == Item::Column;
    };
    auto lookAheadCondition = [&] {
        return !s.inParen && !s.crossing && !s.group && !s.bar && nextIsColumn();
    };
    switch (cls) {
    case K_COLUMN: {
        CmVariable* col = column(item.number);
        if (separator || prev == K_OPEN || prev == K_STAR || prev == K_BAR)
            return mAddTerm(col);
        if (prev == K_COLUMN)
            return endTerm() && mAddTerm(col);
        if (prev == K_CLOSE) {
            if (!closeTerm())
                return false;
            if (s.group)
                return fail(MSG_CROSS_ORDER_REQUIRED);
            if (s.bar && !barExpansion())
                return false;
            return mAddTerm(col);
        }
        if (prev == K_MINUS) {
            if (s.subtraction)
                return mAddTerm(col);
            if (s.difference)
                return syntaxError();
            return crossedRange(item.number);
        }
        if (prev == K_PERCENT)
            return checks_.bMixtureSyntax ? inverseTerm(col) : syntaxError();
        if (prev == K_INTEGER)
            return closeTerm() && mAddTerm(col);
        return syntaxError();
    }
    case K_OPEN:
        if (separator)
            return openGroup();
        if (prev == K_COLUMN) {
            if (s.inParen)
                fail(MSG_NESTED_PARENTHESES); // queued; the scan stops at the next item
            if (!current_) {
                s = State{};
                return openGroup();
            }
            s.inParen = true;
            if (checks_.bMixtureSyntax) {
                if (current_->m_vpCrossed.size() != 2 || !current_->m_vpNesting.empty())
                    return syntaxError();
                s.difference = true;
                return true;
            }
            if (!checks_.bNestingAllowed)
                return fail(MSG_NESTING_NOT_PERMITTED);
            mode_ = 2;
            return true;
        }
        if (prev == K_CLOSE) {
            if (!closeTerm())
                return false;
            return s.group ? fail(MSG_CROSS_ORDER_REQUIRED) : openGroup();
        }
        if (prev == K_INTEGER)
            return closeTerm() && openGroup();
        return syntaxError();
    case K_CLOSE:
        if (prev == K_COLUMN) {
            if (!s.inParen)
                return fail(MSG_IMPROPER_PARENTHESES);
            s.inParen = false;
            if (s.group) {
                if (current_ && !mFinishTerm(std::move(current_), false))
                    return false;
                if (s.groupTerms == 0)
                    return fail(MSG_EMPTY_PARENTHESES);
            }
            return true;
        }
        if (prev == K_MINUS) {
            s.inParen = false;
            return s.difference ? differenceColumn() : syntaxError();
        }
        return syntaxError();
    case K_STAR:
        if (prev == K_COLUMN) {
            if (s.group)
                return fail(MSG_CROSS_IN_EXPANSION);
            s.crossing = true;
            return true;
        }
        if (prev == K_CLOSE || prev == K_INTEGER) {
            if (!checks_.bMixtureSyntax)
                return syntaxError();
            if (prev == K_CLOSE)
                s.crossing = true;
            return true;
        }
        return syntaxError();
    case K_BAR:
        if (prev == K_COLUMN) {
            if (!barCheck())
                return false;
            s.bar = true;
            return !current_ || mFinishTerm(std::move(current_), false);
        }
        if (prev == K_CLOSE) {
            if (!closeTerm() || !barCheck())
                return false;
            if (!s.bar) {
                s.bar = true;
                ++s.barTerms;
            }
            return true;
        }
        return syntaxError();
    case K_MINUS:
        if (prev == K_COLUMN) {
            if (s.subtraction && !endTerm())
                return false;
            if (lookAheadCondition())
                lookAhead_ = true;
            return true;
        }
        if (prev == K_OPEN)
            return s.difference ? true : syntaxError();
        if (prev == K_INTEGER) {
            if (!closeTerm())
                return false;
            if (!lookAheadCondition())
                return syntaxError();
            lookAhead_ = true;
            return true;
        }
        return syntaxError();
    case K_PLUS:
    case K_PERCENT:
        if (separator)
            return prev == K_PLUS && cls == K_PLUS ? syntaxError() : true;
        if (prev == K_COLUMN)
            return endTerm();
        if (prev == K_CLOSE) {
            if (!closeTerm())
                return false;
            if (s.group)
                return fail(MSG_CROSS_ORDER_REQUIRED);
            return !s.bar || barExpansion();
        }
        if (prev == K_INTEGER)
            return closeTerm();
        return syntaxError();
    case K_INTEGER:
        if (prev == K_COLUMN)
            return fail(MSG_COLUMN_EXPECTED);
        if (prev == K_CLOSE) {
            if (s.group)
                return groupExpansion(s.exponent);
            if (s.difference)
                return squaredDifference();
        }
        return syntaxError();
    default:
        return syntaxError();
    }
}

bool CDLModelScanner::handleNesting(int cls, const Item& item) {
    const int prev = prevClass_;
    if (cls == K_COLUMN && (prev == K_OPEN || prev == K_COLUMN))
        return addNesting(column(item.number));
    if (prev == K_COLUMN && cls == K_CLOSE) {
        if (!state_.inParen)
            return fail(MSG_IMPROPER_PARENTHESES);
        mode_ = 1;
        state_.inParen = false;
        return closeNesting();
    }
    if (prev == K_COLUMN && cls == K_MINUS)
        return true;
    if (prev == K_MINUS && cls == K_COLUMN)
        return state_.inParen ? nestingRange(lastColumn_, item.number) : syntaxError();
    return syntaxError();
}

bool CDLModelScanner::endOfStatement() {
    if (prevClass_ == K_STAR || prevClass_ == K_BAR || prevClass_ == K_MINUS || prevClass_ == K_PLUS ||
        prevClass_ == K_PERCENT || (mode_ == 0 && prevClass_ != K_START))
        return syntaxError();
    if (mode_ == 2)
        return fail(MSG_IMPROPER_PARENTHESES);
    if (!endTerm())
        return false;
    if (state_.inParen || state_.group)
        return fail(MSG_IMPROPER_PARENTHESES);
    return true;
}

bool CDLModelScanner::addResponse(CmVariable* col) {
    if (!col)
        return fail(MSG_NO_DATA);
    if (isResponse(col)) {
        note(MSG_REPEATED_COLUMN_IGNORED);
        return true;
    }
    if (!checks_.bSkipChecks) {
        if (!columnChecks(col))
            return false;
        if (col->cmVarData.mHasText())
            return fail(MSG_ILLEGAL_TEXT_DATA);
    }
    responses_.push_back(col);
    return true;
}

bool CDLModelScanner::addTermColumn(CmModelTerm& term, CmVariable* col, bool fromInverse) {
    if (!col)
        return fail(MSG_NO_DATA);
    if (term.mGetNumCrossedCols() >= checks_.i4MaxTermOrder)
        return fail(MSG_TERM_ORDER_TOO_HIGH, {static_cast<int64_t>(checks_.i4MaxTermOrder)});
    if (isResponse(col))
        return fail(MSG_COLUMN_IS_RESPONSE);
    if (fromInverse && term.mGetNumCrossedCols() > 0)
        return fail(MSG_INVERSE_CROSSED);
    if (!checks_.bRepeatsAllowed && !checks_.bMixtureSyntax && term.mUsesVariable(col))
        return fail(MSG_TOO_MANY_INTERACTIONS);
    if (!checks_.bSkipChecks && !columnChecks(col))
        return false;
    term.m_vpCrossed.push_back(col);
    return true;
}

bool CDLModelScanner::mAddTerm(CmVariable* col, bool fromInverse) {
    if (!current_)
        current_ = std::make_unique<CmModelTerm>();
    return addTermColumn(*current_, col, fromInverse);
}

bool CDLModelScanner::addNesting(CmVariable* col) {
    if (!col)
        return fail(MSG_NO_DATA);
    if (!current_ || current_->m_vpCrossed.empty())
        return fail(MSG_CROSSED_BEFORE_NESTED);
    if (isResponse(col))
        return fail(MSG_COLUMN_IS_RESPONSE);
    if (current_->mIsNestedIn(col))
        return fail(MSG_REPEATED_NESTING_FACTOR);
    if (current_->mUsesVariable(col))
        return fail(MSG_FACTOR_INSIDE_AND_OUTSIDE);
    if (!checks_.bSkipChecks && !columnChecks(col))
        return false;
    current_->m_vpNesting.push_back(col);
    return true;
}

bool CDLModelScanner::closeNesting() {
    if (!current_)
        return fail(MSG_CROSSED_BEFORE_NESTED);
    if (current_->m_vpNesting.empty())
        return fail(MSG_NO_NESTED_COLUMNS);
    if (state_.subtraction) {
        state_.subtraction = false;
        return subtract();
    }
    return mFinishTerm(std::move(current_), false);
}

namespace {
// Interaction rules: a crossed term may not share a column with a nested term, and the reverse.
bool breaksInteractionRules(const CmModelTerm& term, const std::vector<std::unique_ptr<CmModelTerm>>& terms) {
    auto shares = [](const CmModelTerm& a, const CmModelTerm& b) {
        return std::any_of(a.m_vpCrossed.begin(), a.m_vpCrossed.end(),
                           [&](CmVariable* c) { return b.mUsesVariable(c); });
    };
    for (const auto& other : terms) {
        if (term.m_vpCrossed.size() >= 2 && !other->m_vpNesting.empty() && shares(*other, term))
            return true;
        if (!term.m_vpNesting.empty() && other->m_vpCrossed.size() >= 2 && shares(*other, term))
            return true;
    }
    return false;
}
} // namespace

bool CDLModelScanner::mFinishTerm(std::unique_ptr<CmModelTerm> term, bool generated) {
    for (auto& existing : terms_) {
        if (existing->mIsEqual(*term)) {
            if ((state_.bar || state_.group) && term->i4Type != TERM_INVERSE &&
                term->m_vpCrossed.size() == 1 && term->m_vpNesting.size() <= 1)
                ++existing->i4Multiplicity;
            else if (!generated)
                note(MSG_REPEATED_TERM_IGNORED);
            return true;
        }
    }
    if (breaksInteractionRules(*term, terms_))
        return generated ? true : fail(MSG_ILLEGAL_INTERACTION);
    if (generated)
        term->i4Type = TERM_GENERATED;
    terms_.push_back(std::move(term));
    if (state_.bar)
        ++state_.barTerms;
    else if (state_.group)
        ++state_.groupTerms;
    return true;
}

bool CDLModelScanner::subtract() {
    std::unique_ptr<CmModelTerm> term = std::move(current_);
    for (auto it = terms_.begin(); it != terms_.end(); ++it) {
        if ((*it)->mIsEqual(*term)) {
            terms_.erase(it);
            return true;
        }
    }
    return fail(MSG_SUBTRACTED_TERM_NOT_IN_MODEL);
}

bool CDLModelScanner::endTerm() {
    if (current_) {
        bool ok;
        if (state_.subtraction) {
            state_.subtraction = false;
            ok = subtract();
        } else {
            ok = mFinishTerm(std::move(current_), false);
        }
        if (!ok)
            return false;
    }
    if (state_.bar && !barExpansion())
        return false;
    state_.crossing = false;
    return true;
}

bool CDLModelScanner::closeTerm() {
    state_.difference = false;
    return !current_ || mFinishTerm(std::move(current_), false);
}

bool CDLModelScanner::openGroup() {
    if (state_.inParen) {
        fail(MSG_NESTED_PARENTHESES); // queued; the scan stops at the next item
        return true;
    }
    if (!checks_.bGroupsAllowed)
        return syntaxError();
    state_.inParen = state_.group = true;
    return true;
}

bool CDLModelScanner::barCheck() {
    if (state_.group)
        return fail(MSG_MIXED_EXPANSIONS);
    return state_.subtraction ? syntaxError() : true;
}

bool CDLModelScanner::rangeColumns(INT4 from, INT4 to, std::vector<INT4>& numbers) const {
    numbers.clear();
    if (mIsLocalMacroRunning())
        return mGetMacroRange(COLUMN_VARIABLE, numbers);
    const INT4 step = to >= from ? 1 : -1;
    for (INT4 n = from; n != to;) {
        n += step;
        numbers.push_back(n);
    }
    return true;
}

bool CDLModelScanner::responseRange(INT4 from, INT4 to) {
    if (responses_.empty())
        return fail(MSG_INVALID_COLUMN_RANGE);
    std::vector<INT4> numbers;
    if (!rangeColumns(from, to, numbers))
        return false;
    for (const INT4 n : numbers)
        if (!addResponse(column(n)))
            return false;
    return true;
}

bool CDLModelScanner::crossedRange(INT4 to) {
    if (!current_ || current_->m_vpCrossed.size() != 1 || !current_->m_vpNesting.empty())
        return fail(MSG_INVALID_COLUMN_RANGE);
    INT4 from = current_->m_vpCrossed[0]->cmVarId.mGetNumber();
    if (!mFinishTerm(std::move(current_), false))
        return false;
    std::vector<INT4> numbers;
    if (!rangeColumns(from, to, numbers))
        return false;
    for (const INT4 n : numbers)
        if (!mAddTerm(column(n)) || !mFinishTerm(std::move(current_), false))
            return false;
    return true;
}

bool CDLModelScanner::nestingRange(INT4 from, INT4 to) {
    if (!current_ || current_->m_vpNesting.empty())
        return fail(MSG_INVALID_COLUMN_RANGE);
    std::vector<INT4> numbers;
    if (!rangeColumns(from, to, numbers))
        return false;
    for (const INT4 n : numbers)
        if (!addNesting(column(n)))
            return false;
    return true;
}

std::unique_ptr<CmModelTerm> CDLModelScanner::merge(const std::vector<const CmModelTerm*>& list,
                                                    bool& failed) {
    failed = false;
    auto merged = std::make_unique<CmModelTerm>();
    for (const CmModelTerm* t : list) {
        bool compatible = std::none_of(t->m_vpNesting.begin(), t->m_vpNesting.end(),
                                       [&](CmVariable* c) { return merged->mUsesVariable(c); }) &&
                          std::none_of(merged->m_vpNesting.begin(), merged->m_vpNesting.end(),
                                       [&](CmVariable* c) { return t->mUsesVariable(c); });
        bool sameNesting = false;
        if (!t->m_vpNesting.empty() && !merged->m_vpNesting.empty()) {
            std::vector<CmVariable*> a = t->m_vpNesting, b = merged->m_vpNesting;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            sameNesting = a == b;
            compatible = compatible && sameNesting;
        }
        if (!compatible)
            return nullptr;
        for (CmVariable* c : t->m_vpCrossed) {
            if (!addTermColumn(*merged, c, false)) {
                failed = true;
                return nullptr;
            }
            // A column of t's own (an inverse or a difference) goes with t: the merged term keeps
            // a copy of it.
            merged->m_vpCrossed.back() = merged->mTakeColumnOf(*t, c);
        }
        if (!sameNesting)
            for (CmVariable* c : t->m_vpNesting)
                if (!merged->mIsNestedIn(c))
                    merged->m_vpNesting.push_back(merged->mTakeColumnOf(*t, c));
    }
    return merged;
}

bool CDLModelScanner::finishGenerated(const std::vector<const CmModelTerm*>& list) {
    bool failed;
    std::unique_ptr<CmModelTerm> merged = merge(list, failed);
    if (failed)
        return false;
    return !merged || mFinishTerm(std::move(merged), true);
}

std::vector<const CmModelTerm*> CDLModelScanner::lastTerms(INT4 count) const {
    std::vector<const CmModelTerm*> listed;
    for (size_t i = terms_.size() - static_cast<size_t>(count); i < terms_.size(); ++i)
        for (INT4 m = 0; m < terms_[i]->i4Multiplicity; ++m)
            listed.push_back(terms_[i].get());
    return listed;
}

namespace {
// Every k-combination of 0..n-1 in lexicographic order.
void forEachCombination(size_t n, size_t k, const std::function<bool(const std::vector<size_t>&)>& visit) {
    if (k > n)
        return;
    std::vector<size_t> idx(k);
    for (size_t i = 0; i < k; ++i)
        idx[i] = i;
    for (;;) {
        if (!visit(idx))
            return;
        size_t i = k;
        while (i > 0 && idx[i - 1] == n - k + i - 1)
            --i;
        if (i == 0)
            return;
        ++idx[i - 1];
        for (size_t j = i; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}
} // namespace

bool CDLModelScanner::barExpansion() {
    state_.bar = false;
    INT4 n = state_.barTerms;
    state_.barTerms = 0;
    if (n < 0 || static_cast<size_t>(n) > terms_.size())
        return fail(MSG_INVALID_BAR_EXPANSION);
    std::vector<const CmModelTerm*> listed = lastTerms(n);
    // Generated terms are appended while the listed ones are read: keep copies to read from.
    std::vector<CmModelTerm> copies;
    for (const CmModelTerm* t : listed)
        copies.push_back(*t);
    bool ok = true;
    for (size_t k = 2; ok && k <= copies.size(); ++k)
        forEachCombination(copies.size(), k, [&](const std::vector<size_t>& idx) {
            std::vector<const CmModelTerm*> list;
            for (size_t i : idx)
                list.push_back(&copies[i]);
            ok = finishGenerated(list);
            return ok;
        });
    return ok;
}

bool CDLModelScanner::groupExpansion(INT4 n) {
    state_.group = false;
    INT4 count = state_.groupTerms;
    state_.groupTerms = 0;
    if (n < 1 || (!checks_.bRepeatsAllowed && n > count))
        return fail(MSG_INVALID_EXPANSION);
    if (count < 0 || static_cast<size_t>(count) > terms_.size())
        return fail(MSG_INVALID_ORDER_EXPANSION);
    std::vector<CmModelTerm> copies;
    for (const CmModelTerm* t : lastTerms(count))
        copies.push_back(*t);
    bool ok = true;
    for (size_t k = 2; ok && k <= static_cast<size_t>(n); ++k) {
        if (checks_.bRepeatsAllowed)
            for (size_t i = 0; ok && i < copies.size(); ++i)
                ok = finishGenerated(std::vector<const CmModelTerm*>(k, &copies[i]));
        if (ok)
            forEachCombination(copies.size(), k, [&](const std::vector<size_t>& idx) {
                std::vector<const CmModelTerm*> list;
                for (size_t i : idx)
                    list.push_back(&copies[i]);
                ok = finishGenerated(list);
                return ok;
            });
    }
    return ok;
}

bool CDLModelScanner::differenceColumn() {
    if (!current_ || current_->m_vpCrossed.size() != 2)
        return syntaxError();
    CmVariable* a = current_->m_vpCrossed[0];
    CmVariable* b = current_->m_vpCrossed[1];
    if (a == b || a->cmVarId.mGetNumber() == b->cmVarId.mGetNumber())
        return fail(MSG_SAME_DIFFERENCE_COLUMNS);
    INT4 rows = a->cmVarData.mGetRowCt();
    INT4 rowsB = b->cmVarData.mGetRowCt();
    std::vector<double> values(static_cast<size_t>(std::max(rows, 0)));
    for (INT4 r = 1; r <= rows; ++r) {
        double x = a->cmVarData.mGetNumeric(r, 1);
        double y = r <= rowsB ? b->cmVarData.mGetNumeric(r, 1) : kMissingValue;
        values[static_cast<size_t>(r) - 1] = x == kMissingValue || y == kMissingValue ? kMissingValue : x - y;
    }
    auto diff = std::make_unique<CmColumnVariable>();
    if (rows > 0)
        diff->cmVarData.mSetNumericVector(rows, 1, values, false);
    current_->m_vpCrossed.push_back(current_->mAdoptColumn(std::move(diff)));
    current_->i4Type = TERM_DIFFERENCE;
    return true;
}

bool CDLModelScanner::squaredDifference() {
    if (state_.exponent != 2)
        return fail(MSG_SQUARED_DIFFERENCES);
    CmModelTerm* target = current_ ? current_.get() : terms_.empty() ? nullptr : terms_.back().get();
    if (!target || target->i4Type != TERM_DIFFERENCE || target->m_vpCrossed.size() != 3)
        return syntaxError();
    CmModelTerm& term = *target;
    CmVariable* diff = term.m_vpCrossed[2];
    INT4 rows = diff->cmVarData.mGetRowCt();
    for (INT4 r = 1; r <= rows; ++r) {
        double x = diff->cmVarData.mGetNumeric(r, 1);
        if (x != kMissingValue)
            diff->cmVarData.mSetNumeric(r, 1, x * x, false);
    }
    term.i4Type = TERM_SQ_DIFFERENCE;
    state_.difference = false;
    return true;
}

bool CDLModelScanner::inverseTerm(CmVariable* col) {
    if (!col)
        return fail(MSG_NO_DATA);
    if (!mAddTerm(col, true))
        return false;
    INT4 rows = col->cmVarData.mGetRowCt();
    std::vector<double> values(static_cast<size_t>(std::max(rows, 0)));
    for (INT4 r = 1; r <= rows; ++r) {
        double x = col->cmVarData.mGetNumeric(r, 1);
        values[static_cast<size_t>(r) - 1] = x == kMissingValue ? kMissingValue : x == 0 ? 0.0 : 1.0 / x;
    }
    auto inv = std::make_unique<CmColumnVariable>();
    inv->cmVarId.mSet(0, -col->cmVarId.mGetNumber(), COLUMN_VARIABLE, false);
    if (rows > 0)
        inv->cmVarData.mSetNumericVector(rows, 1, values, false);
    if (!col->mIsMacroName())
        inv->mSetNameUnchecked(col->mGetName(true));
    current_->m_vpCrossed.back() = current_->mAdoptColumn(std::move(inv));
    current_->i4Type = TERM_INVERSE;
    return true;
}

bool CDLModelScanner::finalChecks() {
    if (withResponses_ && responses_.empty())
        return fail(MSG_RESPONSE_REQUIRED);
    if (terms_.empty())
        return fail(MSG_NO_MODEL_TERMS);
    for (const auto& term : terms_)
        for (CmVariable* nest : term->m_vpNesting) {
            bool mainEffect = std::any_of(terms_.begin(), terms_.end(), [&](const auto& t) {
                return t->m_vpCrossed.size() == 1 && t->m_vpCrossed[0] == nest;
            });
            if (!mainEffect)
                return fail(MSG_MODEL_NOT_HIERARCHICAL);
        }
    return true;
}

#include "doe/factorial/ffactorial_model.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr INT4 kMaxTerms = 127;
constexpr INT4 kMaxFactors = 60;
constexpr INT4 kMaxResponses = 25;
constexpr INT4 kMaxLines = 50;

// The statement's text with, for each character, its line and its column in that line.
struct Text {
    bool main = true;
    std::vector<std::string> lines;
    std::string text;
    std::vector<std::pair<INT4, INT4>> where;
    char terminator = ' ';
    std::map<INT4, char> markers; // text position -> marker letter
    bool failed = false;
};

struct Token {
    char op = 0; // 0 a column, '#' a number, else the delimiter
    INT4 value = 0;
    INT4 pos = 0;
};

std::string currentLine() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, static_cast<INT4>(sizeof r.lineBuffer));
    return std::string(r.lineBuffer, static_cast<std::size_t>(last));
}

void errorText(Text& t, std::string_view message) {
    if (!t.failed)
        mPutErrorLine(message);
    t.failed = true;
}

// Gathers the statement: from `start` (0-based) of the current line, then each continuation line
// while a line ends in "&".
bool gather(Text& t, std::size_t start) {
    std::string line = currentLine();
    for (INT4 k = 0;; ++k) {
        t.lines.push_back(line);
        std::string piece = start < line.size() ? line.substr(start) : std::string();
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
        const bool more = !piece.empty() && piece.back() == '&';
        if (more)
            piece.back() = ' ';
        for (std::size_t c = 0; c < piece.size(); ++c) {
            t.text += piece[c];
            t.where.emplace_back(k, static_cast<INT4>(start + c));
        }
        t.text += ' ';
        t.where.emplace_back(k, static_cast<INT4>(start + piece.size()));
        if (!more)
            break;
        if (k + 1 >= kMaxLines) {
            errorText(t, mStringText(MSG_TOO_MANY_LINES));
            return false;
        }
        if (mReadContinuationLine() > 0)
            break;
        line = currentLine();
        start = 0;
    }
    std::size_t end = t.text.size();
    while (end > 0 && t.text[end - 1] == ' ')
        --end;
    if (end > 0 && (t.text[end - 1] == '.' || t.text[end - 1] == ';')) {
        t.terminator = t.text[end - 1];
        t.text[end - 1] = ' ';
        --end;
    }
    while (end > 0 && t.text[end - 1] == ' ')
        --end;
    if (end > 0 && t.text[end - 1] == '*') {
        errorText(t, mStringText(MSG_IMPROPER_USE_OF_AT_END));
        return false;
    }
    if (end == 0) {
        errorText(t, mStringText(MSG_TOO_FEW_ARGUMENTS_OR_SPACE_MISSING));
        return false;
    }
    return true;
}

void illegalName(Text& t) {
    if (t.failed)
        return;
    mLineEnd();
    mLinePutText("* ERROR * Illegal variable name or undefined name or");
    mLineEndAsError();
    mLinePutText("          improper use of quote.");
    mLineEndAsError();
    mQueueMessage(0, ERROR_MSG);
    mSetErrorCount(std::max(mGetErrorCount(), 1));
    t.failed = true;
}

std::vector<Token> tokenize(Text& t) {
    std::vector<Token> out;
    const std::string& s = t.text;
    std::size_t p = 0;
    while (p < s.size() && !t.failed) {
        const char c = s[p];
        const INT4 at = static_cast<INT4>(p);
        if (c == ' ' || c == ',' || c == '+') {
            ++p;
            continue;
        }
        if (std::string_view("!|=*-()").find(c) != std::string_view::npos) {
            out.push_back({c == '!' ? '|' : c, 0, at});
            ++p;
            continue;
        }
        if (c == '&' || c == ';' || c == '.') {
            errorText(t, c == '&'   ? mStringText(MSG_IMPROPER_USE_OF_AMPERSAND)
                         : c == '.' ? mStringText(MSG_INVALID_FORMAT_OR_IMPROPER_USE_OF)
                                    : mStringText(MSG_IMPROPER_USE_OF_SEMICOLON));
            break;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            INT4 v = 0;
            while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])) != 0)
                v = std::min<INT4>(v * 10 + (s[p++] - '0'), 1000000);
            out.push_back({'#', v, at});
            continue;
        }
        std::string name;
        if (c == '\'' || c == '"') {
            const std::size_t q = s.find(c, p + 1);
            if (q == std::string::npos || q == p + 1 || q - p - 1 > 31) {
                illegalName(t);
                break;
            }
            name = s.substr(p + 1, q - p - 1);
            p = q + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            const std::size_t q0 = p;
            while (p < s.size() && std::isalnum(static_cast<unsigned char>(s[p])) != 0)
                ++p;
            name = s.substr(q0, p - q0);
            if (name.size() > 31) {
                illegalName(t);
                break;
            }
            std::string upper = name;
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (upper.size() >= 2 && upper[0] == 'C' &&
                upper.find_first_not_of("0123456789", 1) == std::string::npos) {
                const long n = upper.size() > 6 ? 100000 : std::stol(upper.substr(1));
                if (n < 1 || n > 4000) {
                    illegalName(t);
                    break;
                }
                out.push_back({0, static_cast<INT4>(n), at});
                continue;
            }
        } else {
            const unsigned char code = static_cast<unsigned char>(c);
            errorText(t, code >= 33 && code <= 126
                             ? mFormatMessagePlaceholders(mStringText(MSG_IMPROPER_USE_OF_CHARACTER),
                                                          {std::string(1, c)})
                             : mStringText(MSG_IMPROPER_USE_OF_NON_PRINTABLE_CHARACTERS));
            break;
        }
        INT4 number = 0;
        if (mScanFindVariableName(name, number) != COLUMN_VARIABLE || number < 1 || number > 4000) {
            illegalName(t);
            break;
        }
        out.push_back({0, number, at});
    }
    return out;
}

void mark(Text& t, INT4 pos, char letter) {
    // an illegal term is shown once, at its first column
    for (const auto& m : t.markers)
        if (letter == 'L' && m.second == 'L')
            return;
    if (t.markers.count(pos) == 0)
        t.markers[pos] = letter;
}

// The statement with its marker lines, then the messages of the letters used.
void echo(Text& t) {
    if (t.markers.empty())
        return;
    const bool several = t.lines.size() > 1;
    for (std::size_t k = 0; k < t.lines.size(); ++k) {
        if (several) {
            std::string line = t.lines[k];
            mLinePutText((k == 0 ? (t.main ? "KSX > " : "SUBC> ") : "CONT> ") + line);
            mLineEndAsError();
        }
        std::string marks;
        for (const auto& [pos, letter] : t.markers) {
            if (t.where[static_cast<std::size_t>(pos)].first != static_cast<INT4>(k))
                continue;
            const std::size_t col =
                6 + static_cast<std::size_t>(t.where[static_cast<std::size_t>(pos)].second);
            if (marks.size() <= col)
                marks.resize(col + 1, ' ');
            marks[col] = letter == 'X' || letter == 'J' ? 'X' : 'T';
        }
        mLinePutText(marks);
        mLineEndAsError();
    }
    std::set<char> used;
    for (const auto& m : t.markers)
        used.insert(m.second);
    t.markers.clear();
    if (used.count('X') != 0) {
        mLinePutText("* NOTE  * Repeated term(s) at X ignored.");
        mLineEnd();
        mLineEnd();
    }
    if (used.count('J') != 0) {
        mLinePutText("* NOTE  * Repeated column(s) at X ignored.");
        mLineEnd();
        mLineEnd();
    }
    const std::pair<char, const char*> errors[] = {{'K', "Illegal dash at T."},
                                                   {'T', "T has already been used as response."},
                                                   {'L', "Illegal term at T."},
                                                   {'Y', "Illegal interaction term at T."}};
    for (const auto& [letter, text] : errors)
        if (used.count(letter) != 0) {
            mPutErrorLine(text);
            t.failed = true;
        }
}

struct ParsedTerm {
    std::set<INT4> columns;
    bool dash = false;
    bool alone = false; // a single column written on its own (or in a parenthesised group)
    INT4 pos = 0;
};

// Every combination of the group's single terms: the singles, then breadth first each term with
// every single after its last one; mode 2 stops at order k.
void expand(std::vector<ParsedTerm>& group, INT4 k, bool bar) {
    const std::vector<ParsedTerm> singles = std::move(group);
    std::vector<INT4> last; // index in singles of each term's last single
    std::vector<ParsedTerm> out;
    for (std::size_t i = 0; i < singles.size(); ++i) {
        ParsedTerm s = singles[i];
        if (bar)
            s.alone = false;
        out.push_back(std::move(s));
        last.push_back(static_cast<INT4>(i));
    }
    for (std::size_t i = 0; i < out.size() && out.size() < 10000; ++i)
        for (std::size_t j = static_cast<std::size_t>(last[i]) + 1; j < singles.size(); ++j) {
            if (static_cast<INT4>(out[i].columns.size()) + 1 > k)
                break;
            ParsedTerm n = out[i];
            n.columns.insert(singles[j].columns.begin(), singles[j].columns.end());
            n.alone = false;
            out.push_back(std::move(n));
            last.push_back(static_cast<INT4>(j));
        }
    group = std::move(out);
}

// Parses the terms of tokens[from..]; `isFactor` tells the columns that may be terms, `responses`
// those that are refused with the marker T. Returns false on failure.
bool parseTerms(Text& t, const std::vector<Token>& tok, std::size_t from, const std::vector<INT4>& factors,
                const std::vector<INT4>& responses, bool inModel, std::vector<ParsedTerm>& out) {
    auto check = [&](const Token& c) {
        if (std::find(responses.begin(), responses.end(), c.value) != responses.end()) {
            mark(t, c.pos, 'T');
            return false;
        }
        if (std::find(factors.begin(), factors.end(), c.value) == factors.end()) {
            if (inModel) {
                mark(t, c.pos, 'L');
            } else {
                errorText(t, mStringText(MSG_ALL_TERMS_MUST_BE_IN_THE_MODEL));
            }
            return false;
        }
        return true;
    };
    bool pendingDash = false;
    std::size_t i = from;
    const std::size_t n = tok.size();
    while (i < n && !t.failed) {
        const Token& k = tok[i];
        if (k.op == '-') {
            if (pendingDash || i + 1 >= n || (tok[i + 1].op != 0 && tok[i + 1].op != '(')) {
                errorText(t, mStringText(MSG_IMPROPER_USE_OF_MINUS));
                return false;
            }
            pendingDash = true;
            ++i;
            continue;
        }
        if (k.op == '(') {
            std::vector<ParsedTerm> group;
            std::set<INT4> seen;
            ++i;
            while (i < n && tok[i].op == 0) {
                if (seen.count(tok[i].value) != 0) {
                    mark(t, tok[i].pos, 'J');
                } else if (check(tok[i])) {
                    seen.insert(tok[i].value);
                    group.push_back({{tok[i].value}, pendingDash, true, tok[i].pos});
                }
                ++i;
            }
            if (i >= n || tok[i].op != ')' || i + 1 >= n || tok[i + 1].op != '#' || tok[i + 1].value < 1) {
                if (i < n && tok[i].op != ')')
                    errorText(t, mStringText(MSG_IMPROPER_USE_OF_PARENTHESES));
                else
                    errorText(t, mStringText(MSG_NESTED_TERM_IS_NOT_ALLOWED));
                return false;
            }
            const INT4 order = tok[i + 1].value;
            i += 2;
            if (order > static_cast<INT4>(group.size())) {
                errorText(t, mStringText(MSG_ORDER_OF_INTERACTIONS_IS_TOO_LARGE));
                return false;
            }
            if (group.size() >= 2)
                expand(group, order, false);
            out.insert(out.end(), std::make_move_iterator(group.begin()),
                       std::make_move_iterator(group.end()));
            pendingDash = false;
            continue;
        }
        if (k.op != 0) {
            errorText(
                t, mFormatMessagePlaceholders(mStringText(MSG_IMPROPER_USE_OF_CHARACTER),
                                              {k.op == '|' ? std::string("| or !") : std::string(1, k.op)}));
            return false;
        }
        ParsedTerm term{{}, pendingDash, true, k.pos};
        pendingDash = false;
        if (check(k))
            term.columns.insert(k.value);
        ++i;
        while (i < n && tok[i].op == '*') {
            if (i + 1 >= n || tok[i + 1].op != 0) {
                errorText(t, mStringText(MSG_IMPROPER_USE_OF_STAR));
                return false;
            }
            const Token& c = tok[i + 1];
            if (term.columns.count(c.value) != 0)
                mark(t, term.pos, 'Y');
            else if (check(c))
                term.columns.insert(c.value);
            term.alone = false;
            term.pos = c.pos;
            i += 2;
        }
        if (i < n && tok[i].op == '|') {
            std::vector<ParsedTerm> group{term};
            bool onlyMains = term.columns.size() <= 1 && term.alone;
            while (i + 1 < n && tok[i].op == '|' && tok[i + 1].op == 0) {
                ParsedTerm s{{}, term.dash, true, tok[i + 1].pos};
                if (check(tok[i + 1]))
                    s.columns.insert(tok[i + 1].value);
                i += 2;
                while (i < n && tok[i].op == '*') {
                    onlyMains = false;
                    i += 2;
                }
                bool repeated = false;
                for (const ParsedTerm& g : group)
                    repeated = repeated || g.columns == s.columns;
                if (repeated)
                    mark(t, s.pos, 'X');
                else
                    group.push_back(s);
            }
            if (i < n && tok[i].op == '|') {
                errorText(t, mStringText(MSG_IMPROPER_USE_OF_BAR_OR_BANG));
                return false;
            }
            if (!onlyMains) {
                errorText(t, mStringText(MSG_ONLY_MAIN_EFFECTS_MAY_APPEAR_WITH_OR));
                return false;
            }
            expand(group, 1000, true);
            out.insert(out.end(), std::make_move_iterator(group.begin()),
                       std::make_move_iterator(group.end()));
            continue;
        }
        out.push_back(term);
    }
    return !t.failed;
}

bool finishTerms(Text& t, const std::vector<INT4>& factors, std::vector<ParsedTerm>& terms, bool inModel) {
    // ranges: a single column after "-" that directly follows a single column
    for (std::size_t j = 1; j < terms.size(); ++j) {
        ParsedTerm& b = terms[j];
        const ParsedTerm& a = terms[j - 1];
        if (!(b.dash && b.alone && b.columns.size() == 1))
            continue;
        if (!(a.alone && a.columns.size() == 1))
            continue;
        if (a.dash) {
            errorText(t, mStringText(MSG_IMPROPER_USE_OF_MINUS));
            return false;
        }
        const INT4 ca = *a.columns.begin(), cb = *b.columns.begin();
        b.dash = false;
        if (ca == cb) {
            terms.erase(terms.begin() + static_cast<std::ptrdiff_t>(j));
            --j;
            continue;
        }
        std::vector<ParsedTerm> between;
        const INT4 step = cb > ca ? 1 : -1;
        for (INT4 c = ca + step; c != cb; c += step)
            if (std::find(factors.begin(), factors.end(), c) != factors.end())
                between.push_back({{c}, false, true, a.pos});
        terms.insert(terms.begin() + static_cast<std::ptrdiff_t>(j), between.begin(), between.end());
        j += between.size();
    }
    // removals
    std::vector<char> gone(terms.size(), 0);
    for (std::size_t j = 0; j < terms.size(); ++j) {
        if (!terms[j].dash || gone[j] != 0)
            continue;
        bool found = false;
        if (!(terms[j].alone && terms[j].columns.size() == 1))
            for (std::size_t m = 0; m < terms.size() && !found; ++m)
                if (m != j && !terms[m].dash && gone[m] == 0 && terms[m].columns == terms[j].columns) {
                    gone[m] = gone[j] = 1;
                    found = true;
                }
        if (!found) {
            errorText(t, mStringText(MSG_IMPROPER_USE_OF_MINUS));
            return false;
        }
    }
    std::vector<ParsedTerm> kept;
    for (std::size_t j = 0; j < terms.size(); ++j)
        if (gone[j] == 0 && !terms[j].columns.empty())
            kept.push_back(std::move(terms[j]));
    terms = std::move(kept);
    if (terms.empty()) {
        errorText(t, inModel ? mStringText(MSG_ARGUMENTS_NEEDED) : mStringText(MSG_ARGUMENTS_NEEDED));
        return false;
    }
    return true;
}

std::vector<INT4> toFactors(const std::set<INT4>& columns, const std::vector<INT4>& factors) {
    std::vector<INT4> out;
    for (INT4 c : columns)
        out.push_back(static_cast<INT4>(std::find(factors.begin(), factors.end(), c) - factors.begin()));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

bool mReadFactorialModelStatement(FactorialModel& model) {
    model = FactorialModel{};
    Text t;
    t.main = true;
    const INT4 start = std::max<INT4>(g_FreeReadState.scanPosition - 1, 0);
    if (!gather(t, static_cast<std::size_t>(start)))
        return false;
    model.subcommands = t.terminator == ';';
    const std::vector<Token> tok = tokenize(t);
    if (t.failed)
        return false;
    // responses, up to "="
    std::size_t i = 0;
    while (i < tok.size() && tok[i].op == 0) {
        INT4 a = tok[i].value, b = a;
        if (i + 2 < tok.size() && tok[i + 1].op == '-' && tok[i + 2].op == 0) {
            b = tok[i + 2].value;
            i += 2;
        }
        for (INT4 c = a;; c += b >= a ? 1 : -1) {
            if (std::find(model.responses.begin(), model.responses.end(), c) == model.responses.end())
                model.responses.push_back(c);
            if (c == b)
                break;
        }
        ++i;
    }
    if (model.responses.empty()) {
        errorText(t, mStringText(MSG_MISSING_RESPONSE));
        return false;
    }
    if (static_cast<INT4>(model.responses.size()) > kMaxResponses) {
        errorText(t, mStringText(MSG_MAXIMUM_NUMBER_OF_RESPONSE_VARIABLES_IS_25));
        return false;
    }
    for (INT4 r : model.responses)
        if (mIsRCVarAlpha(COLUMN_VARIABLE, r) != 0) {
            errorText(t, mStringText(MSG_TEXT_DATA_NOT_ACCEPTED_AS_INPUT));
            return false;
        }
    if (i >= tok.size() || tok[i].op != '=') {
        if (i < tok.size())
            errorText(t, mStringText(MSG_ILLEGAL_RESPONSE_NAME));
        else
            errorText(t, model.responses.size() < 2 && t.terminator != ' '
                             ? mStringText(MSG_AND_ARGUMENTS_NEEDED)
                             : mStringText(MSG_MISSING));
        return false;
    }
    ++i;
    if (i >= tok.size()) {
        errorText(t, mStringText(MSG_ARGUMENTS_NEEDED_AFTER));
        return false;
    }
    // factors: columns written on their own (also in bar and parenthesised groups), ranges
    bool groupMet = false;
    for (std::size_t k = i; k < tok.size(); ++k) {
        if (tok[k].op == ')' || tok[k].op == '|')
            groupMet = true;
        if (tok[k].op != 0)
            continue;
        const bool joined = (k > i && tok[k - 1].op == '*') || (k + 1 < tok.size() && tok[k + 1].op == '*');
        if (std::find(model.responses.begin(), model.responses.end(), tok[k].value) !=
            model.responses.end()) {
            mark(t, tok[k].pos, 'T');
            continue;
        }
        if (joined)
            continue;
        auto add = [&](INT4 c) {
            if (std::find(model.factors.begin(), model.factors.end(), c) == model.factors.end() &&
                std::find(model.responses.begin(), model.responses.end(), c) == model.responses.end())
                model.factors.push_back(c);
        };
        add(tok[k].value);
        if (!groupMet && k + 2 < tok.size() && tok[k + 1].op == '-' && tok[k + 2].op == 0 &&
            !(k + 3 < tok.size() && tok[k + 3].op == '*')) {
            const INT4 a = tok[k].value, b = tok[k + 2].value;
            for (INT4 c = a; c != b; c += b > a ? 1 : -1)
                add(c);
        }
    }
    echo(t);
    if (t.failed)
        return false;
    if (static_cast<INT4>(model.factors.size()) > kMaxFactors) {
        errorText(t, mStringText(MSG_MAXIMUM_NUMBER_OF_FACTORS_60));
        return false;
    }
    std::vector<ParsedTerm> terms;
    const bool parsed = parseTerms(t, tok, i, model.factors, model.responses, true, terms);
    echo(t);
    if (!parsed || t.failed || !finishTerms(t, model.factors, terms, true))
        return false;
    // sort: main effects in written order, then each higher order by its factors
    std::vector<std::pair<std::vector<INT4>, INT4>> sorted;
    for (const ParsedTerm& p : terms)
        sorted.emplace_back(toFactors(p.columns, model.factors), p.pos);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.first.size() != b.first.size())
            return a.first.size() < b.first.size();
        return a.first.size() > 1 && a.first < b.first;
    });
    for (const auto& [factors, pos] : sorted) {
        if (std::find(model.terms.begin(), model.terms.end(), factors) != model.terms.end()) {
            mark(t, pos, 'X');
            continue;
        }
        model.terms.push_back(factors);
    }
    if (static_cast<INT4>(model.terms.size()) > kMaxTerms) {
        mLineEnd();
        mLinePutText("* ERROR * " + mStringText(MSG_MAXIMUM_NUMBER_OF_TERMS_127));
        mLineEndAsError();
        mLineEnd();
        mQueueMessage(0, ERROR_MSG);
        mSetErrorCount(std::max(mGetErrorCount(), 1));
        return false;
    }
    echo(t);
    return !t.failed;
}

bool mReadFactorialTermList(const FactorialModel& model, bool cube, std::vector<INT4>& out) {
    Text t;
    t.main = false;
    // after the subcommand word
    const std::string line = currentLine();
    std::size_t p = 0;
    while (p < line.size() && line[p] == ' ')
        ++p;
    while (p < line.size() && std::isalpha(static_cast<unsigned char>(line[p])) != 0)
        ++p;
    if (!gather(t, p))
        return false;
    const std::vector<Token> tok = tokenize(t);
    if (t.failed)
        return false;
    std::vector<ParsedTerm> terms;
    const bool parsed = parseTerms(t, tok, 0, model.factors, model.responses, false, terms);
    echo(t);
    if (!parsed || t.failed || !finishTerms(t, model.factors, terms, false))
        return false;
    std::vector<INT4> list;
    bool noted = false;
    for (const ParsedTerm& p2 : terms) {
        const std::vector<INT4> f = toFactors(p2.columns, model.factors);
        const auto it = std::find(model.terms.begin(), model.terms.end(), f);
        if (it == model.terms.end()) {
            if (cube) {
                errorText(t, mStringText(MSG_ALL_TERMS_MUST_BE_IN_MODEL));
                return false;
            }
            list.push_back(-(1 << std::min<INT4>(static_cast<INT4>(f.size()), 20)));
            if (!noted) {
                mLinePutText("* NOTE  * Terms not in model will be ignored.");
                mLineEnd();
                mLineEnd();
                noted = true;
            }
            continue;
        }
        if (cube && f.size() != 2 && f.size() != 3) {
            errorText(t, mStringText(MSG_TERMS_CAN_BE_ONLY_2_OR_3_WAY_INTERACTIONS));
            return false;
        }
        list.push_back(static_cast<INT4>(it - model.terms.begin()));
    }
    echo(t);
    out = list;
    return !t.failed;
}

bool mDecodeTermCode(double value, INT4 k, std::vector<INT4>& factors) {
    factors.clear();
    if (!(std::fabs(value) < 1.0e6))
        return false;
    const bool negative = value < 0.0;
    const std::string d = std::to_string(static_cast<long>(std::fabs(value)));
    const std::size_t len = d.size();
    auto digit = [&](std::size_t i) { return i < len ? d[i] - '0' : -1; };
    bool afterPair = false;
    for (std::size_t i = 0; i < len;) {
        const bool first = factors.empty();
        const INT4 Z = digit(i), N = digit(i + 1), M = digit(i + 2), P = digit(i + 3);
        if (Z >= 2 && Z <= 9) {
            if (afterPair)
                return false;
            factors.push_back(Z);
            ++i;
            continue;
        }
        if (Z != 1)
            return false;
        afterPair = false;
        if (negative && N >= 0 && N <= 5) {
            factors.push_back(10 + N);
            i += 2;
            afterPair = true;
        } else if (negative && N < 0) {
            return false;
        } else if (N == 0) {
            factors.push_back(10);
            i += 2;
            afterPair = true;
        } else if (first && N >= 6 && N <= 9) {
            factors.insert(factors.end(), {1, N});
            i += 2;
        } else if (!negative && N >= 1 && N <= 5) {
            if (first && N >= 2) {
                factors.insert(factors.end(), {1, N});
                i += 2;
            } else if (!first && N >= 2) {
                factors.push_back(10 + N);
                i += 2;
                afterPair = true;
            } else if (i + 2 == len) {
                factors.push_back(11);
                i += 2;
                afterPair = true;
            } else if (first && M >= 2 && M <= 5) {
                factors.insert(factors.end(), {1, 10 + M});
                i += 3;
                afterPair = true;
            } else if (M == 0 || M == 1) {
                if (first && (P == 1 || P < 0)) {
                    factors.insert(factors.end(), {1, 10 + M});
                    i += 3;
                } else if (M == 1 && P >= 2 && P <= 5) {
                    factors.insert(factors.end(), {11, 10 + P});
                    i += 4;
                } else {
                    return false;
                }
                afterPair = true;
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
    for (std::size_t j = 0; j < factors.size(); ++j)
        if (factors[j] > k || (j > 0 && factors[j] <= factors[j - 1]))
            return false;
    return !factors.empty();
}

bool mReadTermsColumn(FactorialModel& model, INT4& blockColumn) {
    const INT4 column = model.factors[0];
    if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0)
        return true;
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (n <= 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    const bool ambiguous = n == mGetRCRowCtByRef(COLUMN_VARIABLE, model.responses[0]);
    auto fault = [&](std::string_view text) {
        if (ambiguous)
            return true; // an ordinary factor after all
        mPutErrorLine(text);
        return false;
    };
    auto faultMessage = [&](INT4 id) {
        if (ambiguous)
            return true;
        mQueueMessage(id, ERROR_MSG);
        return false;
    };
    auto value = [&](INT4 row) { return mGetNumericCell(column, row); };
    const double first = value(1);
    const double k0 = std::round(first);
    if (first == kMissingValue || std::fabs(first - k0) > 1e-12 * 9999.02 + 1e-8)
        return faultMessage(MSG_NON_INTEGER_VALUE);
    const INT4 k = static_cast<INT4>(std::clamp(k0, -1.0e6, 1.0e6));
    if (k > 15)
        return fault("Too many factors.");
    if (k < 2)
        return fault("Too few factors.");
    if (n - 2 > 127)
        return fault("Too many terms to fit in the model.");
    if (n - 2 < k)
        return fault("Factor and term number do not match.");
    const double bv = value(2);
    if (bv == kMissingValue || bv > 2147000000.0)
        return fault("Wrong code in model column.");
    const INT4 b = static_cast<INT4>(bv);
    if (b < 0 || b > 4000)
        return faultMessage(MSG_ILLEGAL_COLUMN);
    if (b > 0 && std::find(model.responses.begin(), model.responses.end(), b) != model.responses.end())
        return fault("Blocking column is already used.");
    std::vector<INT4> factors;
    for (INT4 i = 1; i <= k; ++i) {
        const double v = value(2 + i);
        if (v == kMissingValue || v > 2147000000.0)
            return fault("Wrong code in model column.");
        const INT4 c = static_cast<INT4>(v);
        if (c < 1 || c > 4000)
            return faultMessage(MSG_ILLEGAL_COLUMN);
        if (c == b)
            return fault("Blocking column is already used.");
        if (std::find(model.responses.begin(), model.responses.end(), c) != model.responses.end() ||
            std::find(factors.begin(), factors.end(), c) != factors.end()) {
            if (ambiguous)
                return true;
            mLinePutText("Column " + mFormatVarNameText(COLUMN_VARIABLE, c, 0) + " is already used.");
            mLineEnd();
            mQueueMessage(0, ERROR_MSG);
            mSetErrorCount(std::max(mGetErrorCount(), 1));
            return false;
        }
        factors.push_back(c);
    }
    std::vector<std::vector<INT4>> terms;
    for (INT4 f = 0; f < k; ++f)
        terms.push_back({f});
    for (INT4 row = k + 3; row <= n; ++row) {
        std::vector<INT4> code;
        const double v = value(row);
        if (v == kMissingValue || !mDecodeTermCode(v, k, code))
            return fault("Wrong code in model column.");
        for (INT4& f : code)
            --f;
        terms.push_back(code);
    }
    std::stable_sort(terms.begin(), terms.end(), [](const auto& x, const auto& y) {
        return x.size() != y.size() ? x.size() < y.size() : x.size() > 1 && x < y;
    });
    terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
    model.factors = factors;
    model.terms = terms;
    blockColumn = b;
    if (ambiguous) {
        mLineEnd();
        mLinePutText("* Warning * The model column is ambiguous. It could be either a factor");
        mLineEnd();
        mLinePutText("          * or a terms column. It will be used as a terms column.");
        mLineEnd();
    }
    return true;
}

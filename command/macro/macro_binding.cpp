#include "command/macro/macro_binding.h"
#include "base/missing_value.h"
#include "base/resource_text.h"

#include "command/macro/macro_errors.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_tokenizer.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The longest text a text constant holds.
constexpr INT4 kMacroTextCapacity = 260;

INT4 highestNumber(INT4 kind) {
    // 998 to 1000 hold the missing value, e and pi.
    return kind == 2 ? kMaxConstants - 3 : kind == 3 ? kMaxColumns : kMaxMatrices;
}

bool isTaken(INT4 kind, INT4 number, const std::vector<std::vector<MacroBinding>>& taken,
             const std::vector<MacroBinding>& own, const std::vector<INT4>& pending) {
    if (std::find(pending.begin(), pending.end(), number) != pending.end())
        return true;
    auto holds = [&](const std::vector<MacroBinding>& list) {
        return std::any_of(list.begin(), list.end(), [&](const MacroBinding& b) {
            return b.kind == kind && std::find(b.globals.begin(), b.globals.end(), number) != b.globals.end();
        });
    };
    return holds(own) || std::any_of(taken.begin(), taken.end(), holds);
}

// The highest number of the kind that is neither in use nor held by an active routine.
INT4 freeVariable(INT4 kind, const std::vector<std::vector<MacroBinding>>& taken,
                  const std::vector<MacroBinding>& own, const std::vector<INT4>& pending = {}) {
    for (INT4 n = highestNumber(kind); n >= 1; --n) {
        if (mIsRCVarInUseByRef(kind, n) == 0 && !isTaken(kind, n, taken, own, pending))
            return n;
    }
    return 0;
}

// The arguments of one segment's text (the main command after its names, or a subcommand after
// its name); a final "." or ";" ends it.
// `budget` is what is left of the statement's token limit; it goes below 0 when a token is
// met with nothing left.
// The suffix of an element name such as X.12 (0 when it has none).
INT4 suffixOf(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot + 1 >= name.size() || name.size() - dot > 7)
        return 0;
    INT4 value = 0;
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

// The element that a suffix written as a constant of the running routine names (X.N for the
// last element of a block X.1-X.N declared with N): the name with the constant's value as its
// suffix; the name itself when the suffix is no such constant.
std::string withNumericSuffix(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot + 1 >= name.size() || suffixOf(name) > 0)
        return name;
    INT4 number = 0;
    if (mMacroFindLocalName(name.substr(dot + 1), number) != CONSTANT_VARIABLE)
        return name;
    double value = 0;
    if (mGetConstantByRef(number, value) != 1 || !(value >= 1 && value <= 999999) ||
        value != std::floor(value))
        return name;
    return name.substr(0, dot + 1) + std::to_string(static_cast<INT4>(value));
}

// Whether `from` and `to` are suffixed elements of one name of the running routine (its stem in
// upper case is given back).
bool sameBlock(const std::string& from, const std::string& to, std::string& stem) {
    if (suffixOf(from) <= 0 || suffixOf(to) <= 0)
        return false;
    std::string a = from.substr(0, from.find('.')), b = to.substr(0, to.find('.'));
    for (char& c : a)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : b)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    INT4 number = 0;
    if (a != b || mMacroFindLocalName(from, number) == 0)
        return false;
    stem = a;
    return true;
}

// A quoted argument starting at `open` (1-based, the quote): the worksheet variable it names, or
// else a text constant holding the text between the quotes. On a calling line the name must be
// one of the caller's variables (at most 8 characters); on the invoking line any worksheet name
// (at most 31). `position` moves past the closing quote; false after an error (reported).
bool readQuotedArgument(const std::string& rest, INT4 open, INT4& position, bool calling, MacroArgument& a) {
    const INT4 end = static_cast<INT4>(rest.size());
    INT4 close = -1;
    mFindClosingQuote(rest.data(), end, end, open, close);
    if (close < 0) {
        mMacroReportError(35, 0, 4, rest);
        return false;
    }
    position = close + 1;
    a.text = rest.substr(static_cast<std::size_t>(open - 1), static_cast<std::size_t>(close - open + 1));
    const std::string inner = a.text.substr(1, a.text.size() - 2);
    const std::size_t limit = calling ? 8 : 31;
    if (rest[static_cast<std::size_t>(open - 1)] == '\'' && inner.size() <= limit) {
        if (inner.empty()) {
            mQueueMessage(MSG_IMPROPER_QUOTE, ERROR_MSG);
            mMacroReportError(0, 0, 4, "");
            return false;
        }
        INT4 kind = -1, found = 0;
        mFindVarByName(inner.data(), static_cast<INT4>(inner.size()), kind, found);
        if (found > 0 && (!calling || mMacroHoldsVariable(kind, found))) {
            if (inner.front() == ' ' || inner.back() == ' ') {
                mQueueMessage(MSG_BLANKS_IN_QUOTES, ERROR_MSG);
                mMacroReportError(0, 0, 4, "");
                return false;
            }
            a.kind = kind;
            a.number = found;
            return true;
        }
    }
    // No variable of that name: a text constant.
    char collapsed[kMacroTextCapacity];
    INT4 length = 0;
    const INT4 capacity = kMacroTextCapacity;
    mMacroCollapseQuotes(inner.data(), static_cast<INT4>(inner.size()), static_cast<INT4>(inner.size()),
                         collapsed, capacity, length, capacity);
    if (g_MacroErrors.currentSeverity > 2)
        return false;
    a.kind = 0;
    a.isText = true;
    a.quoted.assign(collapsed, static_cast<std::size_t>(std::max<INT4>(length, 0)));
    return true;
}

std::vector<MacroArgument> readArgumentList(std::string rest, INT4& budget, bool calling) {
    std::vector<MacroArgument> out;

    const std::size_t last = rest.find_last_not_of(' ');
    if (last != std::string::npos && (rest[last] == '.' || rest[last] == ';'))
        rest.erase(last);
    INT4 position = 1;
    const INT4 end = static_cast<INT4>(rest.size());
    for (;;) {
        INT4 type = 0, length = 0;
        char token[kMacroLineWidth + 1];
        double value = 0.0;
        const INT4 capacity = kMacroLineWidth;
        mMacroNextToken(rest.data(), position, end, type, token, length, capacity, value);
        if (type == MACRO_TOKEN_END)
            break;
        if (--budget < 0)
            break;
        MacroArgument a;
        a.text.assign(token, static_cast<std::size_t>(std::max<INT4>(length, 0)));
        if (type == MACRO_TOKEN_NUMBER) {
            a.value = value;
        } else if (type == MACRO_TOKEN_NAME) {
            INT4 kind = -1, local = -1, global = -1;
            mMacroParseVariableLiteral(a.text.data(), static_cast<INT4>(a.text.size()), kind, local, global);
            if (kind >= 2) {
                a.kind = kind;
                a.number = global;
            } else if (INT4 number = 0; (kind = mMacroFindLocalName(a.text, number)) != 0) {
                a.kind = kind;
                a.number = number;
            } else {
                INT4 found = 0;
                mFindVarByName(a.text.data(), static_cast<INT4>(a.text.size()), kind, found);
                a.kind = found > 0 ? kind : -1;
                a.number = found;
            }
        } else if (type == MACRO_TOKEN_CHAR && (a.text == "'" || a.text == "\"")) {
            if (!readQuotedArgument(rest, position - 1, position, calling, a)) {
                out.push_back({-1, 0, 0.0, a.text, false, {}, true});
                break;
            }
        } else if (a.text == "-" && !out.empty() && out.back().kind >= 2 && out.back().kind <= 4 &&
                   !out.back().isText) {
            // A through construct: every variable of the kind between the two ends.
            mMacroNextToken(rest.data(), position, end, type, token, length, capacity, value);
            const std::string to =
                withNumericSuffix(std::string(token, static_cast<std::size_t>(std::max<INT4>(length, 0))));
            // Two elements of one block of the caller's (X.2-X.5): each element between them.
            if (std::string stem; sameBlock(out.back().text, to, stem)) {
                const INT4 first = suffixOf(out.back().text), last = suffixOf(to);
                const INT4 step = last >= first ? 1 : -1;
                for (INT4 sfx = first + step; sfx != last + step; sfx += step) {
                    const std::string element = stem + "." + std::to_string(sfx);
                    INT4 number = 0;
                    const INT4 kind = mMacroFindLocalName(element, number);
                    if (kind != out.back().kind) {
                        mMacroReportError(3, 0, 4, element);
                        out.push_back({-1, 0, 0.0, element, false, {}, true});
                        break;
                    }
                    out.push_back({kind, number, 0.0, element, false, {}, false});
                }
                continue;
            }
            INT4 kind = -1, local = -1, global = -1;
            mMacroParseVariableLiteral(to.data(), static_cast<INT4>(to.size()), kind, local, global);
            if (kind != out.back().kind) {
                mMacroReportError(51, 0, 4, "");
                out.push_back({-1, 0, 0.0, to, false, {}, true});
                continue;
            }
            const MacroArgument from = out.back();
            const INT4 step = global >= from.number ? 1 : -1;
            for (INT4 n = from.number + step; n != global + step; n += step)
                out.push_back({kind, n, 0.0, to, false, {}, false});
            continue;
        } else if (a.text == ":" && !out.empty() && out.back().kind == 0 && !out.back().isText) {
            // a:b after a number: the whole steps from a towards b.
            mMacroNextToken(rest.data(), position, end, type, token, length, capacity, value);
            if (type != MACRO_TOKEN_NUMBER) {
                mMacroReportError(57, 0, 4, "");
                out.push_back({-1, 0, 0.0, ":", false, {}, true});
                continue;
            }
            const double a0 = out.back().value;
            const double step = value >= a0 ? 1.0 : -1.0;
            const INT4 count = static_cast<INT4>(std::fabs(value - a0));
            for (INT4 i = 1; i <= count; ++i)
                out.push_back({0, 0, a0 + step * i, "", false, {}, false});
            continue;
        } else {
            a.kind = -1;
        }
        out.push_back(a);
    }
    return out;
}

// Whether a quoted text names one of the routine's variables: by its macro name (X or X.3) or
// by the worksheet name of a variable that stands for one.
bool namesMacroVariable(const std::string& text, const MacroRoutine& routine,
                        const std::vector<MacroBinding>& bindings) {
    std::string key = text;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t dot = key.find('.');
    const std::string stem = key.substr(0, dot);
    INT4 kind = -1, found = 0;
    mFindVarByName(text.data(), static_cast<INT4>(text.size()), kind, found);
    if (std::any_of(routine.declarations.begin(), routine.declarations.end(),
                    [&](const MacroDeclaration& d) { return d.name == stem; }))
        return true;
    return std::any_of(bindings.begin(), bindings.end(), [&](const MacroBinding& b) {
        if (b.name == stem && (dot == std::string::npos) == (b.from == 0))
            return true;
        return found > 0 && b.kind == kind &&
               std::find(b.globals.begin(), b.globals.end(), found) != b.globals.end();
    });
}

// DEFAULT statements: each item "name = values" fills a constant argument that the call did not
// give (an argument of a subcommand that was left out) with its values, one per element.
bool applyDefaults(const MacroRoutine& routine, std::vector<MacroBinding>& bindings) {
    const std::vector<MacroTemplateEntry>& entries = routine.arguments;
    const auto firstSubcommand = std::find_if(entries.begin(), entries.end(),
                                              [](const MacroTemplateEntry& e) { return e.kind == 99; });
    for (const std::string& text : routine.defaults) {
        INT4 position = 1;
        const INT4 end = static_cast<INT4>(text.size());
        char token[kMacroLineWidth + 1];
        INT4 type = 0, length = 0;
        double value = 0.0;
        const INT4 capacity = kMacroLineWidth;
        auto next = [&]() {
            mMacroNextToken(text.data(), position, end, type, token, length, capacity, value);
            return std::string(token, static_cast<std::size_t>(std::max<INT4>(length, 0)));
        };
        next(); // DEFAULT
        std::string name = next();
        while (type == MACRO_TOKEN_NAME) {
            std::string upperName = name;
            for (char& c : upperName)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const auto entry = std::find_if(entries.begin(), entries.end(), [&](const MacroTemplateEntry& e) {
                return e.kind == 12 && e.name == upperName;
            });
            if (entry == entries.end()) {
                mMacroReportError(20, 0, 4, name);
                return false;
            }
            if (entry < firstSubcommand) {
                mLinePutText("* WARNING * " +
                             mFormatMessagePlaceholders(
                                 mStringText(MSG_WARNING_ARGUMENT_OF_MAIN_COMMAND_IN_DEFAULT), {upperName}));
                mLineEnd();
            }
            if (next() != "=") {
                mMacroReportError(19, 0, 4, text);
                return false;
            }
            // The values, up to the next "name =": numbers and quoted texts.
            std::vector<std::pair<double, std::string>> values;
            std::vector<bool> isText;
            name = next();
            while (type == MACRO_TOKEN_NUMBER ||
                   (type == MACRO_TOKEN_CHAR && (name == "'" || name == "\""))) {
                if (type == MACRO_TOKEN_NUMBER) {
                    values.push_back({value, {}});
                    isText.push_back(false);
                } else {
                    INT4 close = -1;
                    mFindClosingQuote(text.data(), end, end, position - 1, close);
                    if (close < 0) {
                        mMacroReportError(14, 0, 4, text.substr(static_cast<std::size_t>(position - 2)));
                        return false;
                    }
                    const std::string quoted = text.substr(static_cast<std::size_t>(position - 2),
                                                           static_cast<std::size_t>(close - position + 2));
                    position = close + 1;
                    if (namesMacroVariable(quoted.substr(1, quoted.size() - 2), routine, bindings)) {
                        mMacroReportError(49, 0, 4, quoted);
                        return false;
                    }
                    char collapsed[kMacroTextCapacity];
                    INT4 length = 0;
                    const INT4 capacity = kMacroTextCapacity;
                    mMacroCollapseQuotes(quoted.data() + 1, static_cast<INT4>(quoted.size() - 2),
                                         static_cast<INT4>(quoted.size() - 2), collapsed, capacity, length,
                                         capacity);
                    if (g_MacroErrors.currentSeverity > 2)
                        return false;
                    values.push_back(
                        {0.0, std::string(collapsed, static_cast<std::size_t>(std::max<INT4>(length, 0)))});
                    isText.push_back(true);
                }
                name = next();
            }
            const auto bound = std::find_if(bindings.begin(), bindings.end(), [&](const MacroBinding& b) {
                return b.name == upperName && b.kind == 2;
            });
            // Given by the call: the call's values stay.
            if (bound == bindings.end() || bound->argument)
                continue;
            for (std::size_t i = 0; i < values.size() && i < bound->globals.size(); ++i) {
                if (isText[i])
                    mSetAlphaConstantByRef(bound->globals[i], values[i].second.data(),
                                           static_cast<INT4>(values[i].second.size()));
                else
                    mSetConstantByRef(bound->globals[i], values[i].first);
            }
        }
        if (type != MACRO_TOKEN_END) {
            mMacroReportError(19, 0, 4, text);
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<MacroArgument> mMacroReadArguments(const std::string& line, INT4& budget, bool calling) {
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos)
        return {};
    // Past the keyword ("%", MC, CALL) and the file or routine name.
    if (line[p] == '%') {
        ++p;
    } else {
        while (p < line.size() && std::isalpha(static_cast<unsigned char>(line[p])))
            ++p;
    }
    p = line.find_first_not_of(' ', p);
    if (p == std::string::npos)
        return {};
    if (line[p] == '\'' || line[p] == '"') {
        const std::size_t close = line.find(line[p], p + 1);
        p = close == std::string::npos ? line.size() : close + 1;
    } else {
        p = std::min(line.find_first_of(" ;", p), line.size());
    }
    return readArgumentList(line.substr(p), budget, calling);
}

MacroCallArguments mMacroReadCallArguments(const std::vector<std::string>& lines, bool calling) {
    MacroCallArguments out;
    if (lines.empty())
        return out;
    auto lastOf = [](const std::string& text) {
        const std::size_t last = text.find_last_not_of(' ');
        return last == std::string::npos ? std::string() : text.substr(0, last + 1);
    };
    // The main command, with its continuation lines.
    std::string main = lastOf(lines[0]);
    std::size_t i = 1;
    while (i < lines.size() && (main.ends_with("&") || main.ends_with("++"))) {
        main.erase(main.size() - (main.ends_with("&") ? 1 : 2));
        main += ' ' + lastOf(lines[i++]);
    }
    INT4 budget = kMacroArgumentTokenLimit;
    out.main = mMacroReadArguments(main, budget, calling);
    bool more = main.ends_with(";");
    for (; more && i < lines.size(); ++i) {
        const std::string line = lastOf(lines[i]);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        std::size_t end = first;
        while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            ++end;
        std::string name = line.substr(first, end - first);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "END")
            break;
        if (!name.empty())
            out.subcommands.push_back({name, readArgumentList(line.substr(end), budget, calling)});
        more = !line.ends_with(".");
    }
    out.tooManyTokens = budget < 0;
    return out;
}

INT4 mMacroTextConstantsInUse(const std::vector<std::vector<MacroBinding>>& taken,
                              const std::vector<MacroBinding>& bindings) {
    auto count = [](const std::vector<MacroBinding>& list) {
        INT4 n = 0;
        for (const MacroBinding& b : list)
            n += b.texts;
        return n;
    };
    INT4 n = count(bindings);
    for (const std::vector<MacroBinding>& list : taken)
        n += count(list);
    return n;
}

namespace {

// The binding of one call's arguments to a routine's template and of the routine's own
// variables: each step adds to `bindings`; a step refused reports its error and answers false.
class RoutineBinder {
public:
    RoutineBinder(const MacroRoutine& routine, const MacroCallArguments& call,
                  const std::vector<std::vector<MacroBinding>>& taken, std::vector<MacroBinding>& bindings,
                  bool calling)
        : routine_(routine), call_(call), taken_(taken), bindings_(bindings), calling_(calling),
          entries_(routine.arguments) {}

    bool bindArguments();
    bool bindOwnVariables();

private:
    bool hostConstant(double value, INT4& host);
    bool textConstant(const std::string& text, INT4& host, INT4 pending);
    // A binding left half made by an error: kept so that the variables it took are erased.
    bool keep(const MacroBinding& b) {
        bindings_.push_back(b);
        return false;
    }
    bool absentEntry(std::size_t e, std::size_t end, bool omitted);
    bool absentSegment(std::size_t begin, std::size_t end);
    bool bindSegment(std::size_t begin, std::size_t end, const std::vector<MacroArgument>& arguments,
                     INT4 where, const std::string& segment);
    void reportWrongKind(const MacroArgument& a, INT4 kind, INT4 where) const;
    std::size_t segmentEnd(std::size_t from) const {
        std::size_t e = from;
        while (e < entries_.size() && entries_[e].kind != 99)
            ++e;
        return e;
    }
    bool lastSuffix(const MacroDeclaration& d, const MacroDeclaration& end, INT4& to) const;

    const MacroRoutine& routine_;
    const MacroCallArguments& call_;
    const std::vector<std::vector<MacroBinding>>& taken_;
    std::vector<MacroBinding>& bindings_;
    const bool calling_;
    const std::vector<MacroTemplateEntry>& entries_;
};

std::string upperFour(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text.substr(0, 4);
}

// A number given for a constant argument lives in a constant of the routine.
bool RoutineBinder::hostConstant(double value, INT4& host) {
    host = freeVariable(2, taken_, bindings_);
    if (host == 0) {
        mMacroReportError(23, 0, 6, "");
        return false;
    }
    mSetConstantByRef(host, value);
    return true;
}

// A text given for a constant argument, likewise; the run holds a limited number of them.
bool RoutineBinder::textConstant(const std::string& text, INT4& host, INT4 pending) {
    if (mMacroTextConstantsInUse(taken_, bindings_) + pending >= kMacroTextConstantLimit) {
        mMacroReportError(56, 0, 4, "");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    host = freeVariable(2, taken_, bindings_);
    if (host == 0) {
        mMacroReportError(23, 0, 6, "");
        return false;
    }
    mSetAlphaConstantByRef(host, text.data(), static_cast<INT4>(text.size()));
    return true;
}

// An argument that the call does not give (of a subcommand that was not given, or an optional
// one the call's arguments did not reach) is a variable of the routine; a block with a
// variable end has one element, and the end's name holds its first suffix. A free-type
// argument becomes a column, but a stored constant holding the missing value when it was
// left out of its optional group, so that MTYPE (and NMISS) tell the routine whether the
// call gave it.
bool RoutineBinder::absentEntry(std::size_t e, std::size_t end, bool omitted) {
    const MacroTemplateEntry& entry = entries_[e];
    MacroBinding b;
    b.name = entry.name;
    b.kind = entry.kind == 17 ? (omitted ? 2 : 3) : entry.kind - 10;
    b.own = true;
    b.from = entry.first;
    b.to = entry.first == 0 ? 0 : entry.last == -99 ? entry.first : entry.last;
    const INT4 count = b.from == 0 ? 1 : b.to - b.from + 1;
    for (INT4 i = 0; i < count; ++i) {
        const INT4 host = freeVariable(b.kind, taken_, bindings_, b.globals);
        if (host == 0) {
            mMacroReportError(47, 0, 4, entry.name);
            return keep(b);
        }
        b.globals.push_back(host);
        if (omitted && entry.kind == 17)
            mSetConstantByRef(host, kMissingValue);
    }
    bindings_.push_back(b);
    if (entry.last == -99 && e + 1 < end && entries_[e + 1].kind == 19) {
        MacroBinding suffix{entries_[e + 1].name, 2, 0, 0, {}, true, false, 0, {}};
        INT4 host = 0;
        if (!hostConstant(static_cast<double>(entry.first), host))
            return false;
        suffix.globals.push_back(host);
        bindings_.push_back(suffix);
    }
    return true;
}

bool RoutineBinder::absentSegment(std::size_t begin, std::size_t end) {
    for (std::size_t e = begin; e < end; ++e)
        if (entries_[e].kind >= 11 && entries_[e].kind <= 17 && !absentEntry(e, end, false))
            return false;
    return true;
}

// The lines under the error of an argument of the wrong kind.
void RoutineBinder::reportWrongKind(const MacroArgument& a, INT4 kind, INT4 where) const {
    mMacroReportError(21, where, 4, a.text);
    if (a.kind < 0) {
        mLinePutText(calling_ ? "          Perhaps a variable is not declared or there is extra text."
                              : "          Perhaps a variable name is not in quotes or there is extra "
                                "text.");
    } else {
        if (where == 1) {
            mLinePutText("          Text string cannot match column name.");
            mLineEnd();
        }
        static constexpr const char* kExpected[] = {"          A constant was expected.",
                                                    "          A column was expected. ",
                                                    "          A matrix was expected."};
        mLinePutText(kExpected[std::clamp<INT4>(kind, 2, 4) - 2]);
    }
    mLineEnd();
}

// The template entries of one segment take the segment's arguments in order; the optional
// ones that the arguments do not reach are left out.
// where: 0 for the main command, 1 for a subcommand (named `segment`).
bool RoutineBinder::bindSegment(std::size_t begin, std::size_t end,
                                const std::vector<MacroArgument>& arguments, INT4 where,
                                const std::string& segment) {
    std::size_t next = 0;
    for (std::size_t e = begin; e < end; ++e) {
        const MacroTemplateEntry& entry = entries_[e];
        if (entry.kind < 11 || entry.kind > 17)
            continue;
        if (entry.optional && next >= arguments.size()) {
            if (!absentEntry(e, end, true))
                return false;
            continue;
        }
        MacroBinding b;
        b.name = entry.name;
        b.argument = true;
        INT4 kind = entry.kind - 10;
        // A block takes its suffix range, or, for a variable end, every argument of its kind that
        // follows; the end's name then holds their count.
        INT4 wanted = entry.first == 0 ? 1 : entry.last == -99 ? -1 : entry.last - entry.first + 1;
        if (kind == 7)
            kind = next < arguments.size() && arguments[next].kind > 0 ? arguments[next].kind : 2;
        b.kind = kind;
        while (wanted != 0 && next < arguments.size()) {
            const MacroArgument& a = arguments[next];
            const bool number = a.kind == 0 && kind == 2;
            if (!number && a.kind != kind) {
                if (wanted < 0 && !b.globals.empty())
                    break;
                reportWrongKind(a, kind, where);
                return keep(b);
            }
            ++next;
            INT4 global = a.number;
            if (a.isText || number) {
                if (!(a.isText ? textConstant(a.quoted, global, b.texts) : hostConstant(a.value, global)))
                    return keep(b);
                b.hosts.push_back(global);
                b.texts += a.isText ? 1 : 0;
            }
            b.globals.push_back(global);
            if (wanted > 0)
                --wanted;
        }
        if (wanted > 0 || b.globals.empty()) {
            mMacroReportError(36, where, 4, segment);
            return keep(b);
        }
        b.kind = kind;
        b.from = entry.first;
        b.to = entry.first == 0 ? 0 : entry.first + static_cast<INT4>(b.globals.size()) - 1;
        bindings_.push_back(b);
        if (entry.last == -99 && e + 1 < entries_.size() && entries_[e + 1].kind == 19) {
            MacroBinding count;
            count.name = entries_[e + 1].name;
            count.kind = 2;
            count.own = true;
            INT4 host = 0;
            if (!hostConstant(static_cast<double>(b.globals.size()), host))
                return false;
            count.globals.push_back(host);
            bindings_.push_back(count);
        }
    }
    if (next < arguments.size()) {
        mMacroReportError(36, where, 4, segment);
        return false;
    }
    return true;
}

// The main command's arguments, then each subcommand of the template: its flag and, when the
// call gave it, its arguments.
bool RoutineBinder::bindArguments() {
    // A subcommand the template does not have is refused.
    for (const auto& subcommand : call_.subcommands) {
        const std::string& name = subcommand.first;
        const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const MacroTemplateEntry& e) {
            return e.kind == 99 && upperFour(e.name) == upperFour(name);
        });
        if (!known) {
            mMacroReportError(22, 0, 4, name);
            return false;
        }
    }
    std::size_t begin = entries_.empty() ? 0 : 1;
    if (!bindSegment(begin, segmentEnd(begin), call_.main, 0, ""))
        return false;
    for (std::size_t e = segmentEnd(begin); e < entries_.size(); e = segmentEnd(e + 1)) {
        const auto given =
            std::find_if(call_.subcommands.begin(), call_.subcommands.end(),
                         [&](const auto& s) { return upperFour(s.first) == upperFour(entries_[e].name); });
        // The subcommand's own name holds 1 when it was given, 0 when not.
        MacroBinding flag{entries_[e].name, 2, 0, 0, {}, true, false, 0, {}};
        INT4 host = 0;
        if (!hostConstant(given != call_.subcommands.end() ? 1.0 : 0.0, host))
            return false;
        flag.globals.push_back(host);
        bindings_.push_back(flag);
        const bool ok = given != call_.subcommands.end()
                            ? bindSegment(e + 1, segmentEnd(e + 1), given->second, 1, given->first)
                            : absentSegment(e + 1, segmentEnd(e + 1));
        if (!ok)
            return false;
    }
    return true;
}

// A block whose last suffix is a name (G.1-G.NP) takes it from that constant of the routine as
// bound so far (the length of an argument block, an argument).
bool RoutineBinder::lastSuffix(const MacroDeclaration& d, const MacroDeclaration& end, INT4& to) const {
    auto same = [](const std::string& x, const std::string& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) ==
                          std::toupper(static_cast<unsigned char>(b));
               });
    };
    const auto bound = std::find_if(bindings_.begin(), bindings_.end(), [&](const MacroBinding& b) {
        return b.kind == 2 && b.globals.size() == 1 && same(b.name, end.name);
    });
    double value = 0;
    if (bound == bindings_.end() || mGetConstantByRef(bound->globals[0], value) != 1 ||
        !(std::fabs(value) <= 2147000000.0)) {
        mMacroReportError(3, 0, 4, d.name);
        return false;
    }
    const double last = std::trunc(value);
    if (last < d.first || last >= d.first + 1000.0) {
        mMacroReportError(3, 0, 4, d.name);
        return false;
    }
    to = static_cast<INT4>(last);
    return true;
}

// The routine's own variables.
bool RoutineBinder::bindOwnVariables() {
    for (std::size_t index = 0; index < routine_.declarations.size(); ++index) {
        const MacroDeclaration& d = routine_.declarations[index];
        if (d.code != 2 && d.code != 3 && d.code != 4 && d.code != 7)
            continue;
        if (d.code == 7) {
            // A free-type variable takes its kind from the argument it is bound to.
            mMacroReportError(48, 0, 4, d.name);
            return false;
        }
        MacroBinding b;
        b.name = d.name;
        b.kind = d.code == 7 ? 3 : d.code;
        b.own = true;
        b.from = d.first;
        b.to = d.last < 0 ? d.first : d.last;
        if (d.last == -99 && index + 1 < routine_.declarations.size() &&
            routine_.declarations[index + 1].code == 19 &&
            !lastSuffix(d, routine_.declarations[index + 1], b.to))
            return false;
        const INT4 count = b.from == 0 ? 1 : b.to - b.from + 1;
        for (INT4 i = 0; i < count; ++i) {
            const INT4 host = freeVariable(b.kind, taken_, bindings_, b.globals);
            if (host == 0) {
                mMacroReportError(47, 0, 4, d.name);
                return keep(b);
            }
            b.globals.push_back(host);
        }
        bindings_.push_back(b);
    }
    return true;
}

bool bindRoutine(const MacroRoutine& routine, const MacroCallArguments& call,
                 const std::vector<std::vector<MacroBinding>>& taken, std::vector<MacroBinding>& bindings,
                 bool calling) {
    if (call.tooManyTokens) {
        mMacroReportError(58, 0, 6, "");
        return false;
    }
    // An error already reported while reading the arguments ends the binding.
    auto reported = [](const std::vector<MacroArgument>& list) {
        return std::any_of(list.begin(), list.end(), [](const MacroArgument& a) { return a.reported; });
    };
    if (reported(call.main) || std::any_of(call.subcommands.begin(), call.subcommands.end(),
                                           [&](const auto& s) { return reported(s.second); }))
        return false;
    RoutineBinder binder(routine, call, taken, bindings, calling);
    if (!binder.bindArguments())
        return false;
    if (!applyDefaults(routine, bindings))
        return false;
    return binder.bindOwnVariables();
}

} // namespace

bool mMacroBindRoutine(const MacroRoutine& routine, const MacroCallArguments& call,
                       const std::vector<std::vector<MacroBinding>>& taken,
                       std::vector<MacroBinding>& bindings, bool calling) {
    bindings.clear();
    if (bindRoutine(routine, call, taken, bindings, calling)) {
        // The names in the order the routine declares them (through constructs and the column
        // sequence walk them so); names it does not declare (subcommand flags) come last.
        auto order = [&](const MacroBinding& b) {
            const auto d = std::find_if(routine.declarations.begin(), routine.declarations.end(),
                                        [&](const MacroDeclaration& x) { return x.name == b.name; });
            return d - routine.declarations.begin();
        };
        std::stable_sort(bindings.begin(), bindings.end(),
                         [&](const MacroBinding& x, const MacroBinding& y) { return order(x) < order(y); });
        return true;
    }
    // Nothing of a routine that will not run stays in the worksheet.
    mMacroReleaseBindings(bindings);
    bindings.clear();
    return false;
}

void mMacroDeclareBindings(const std::vector<MacroBinding>& bindings) {
    mResetMacroNames();
    INT4 nextLocal[5] = {0, 0, 1, 1, 1};
    for (const MacroBinding& b : bindings) {
        if (b.kind < 2 || b.kind > 4)
            continue;
        const INT4 first = nextLocal[b.kind];
        mMacroDeclareName(b.name, b.kind, first, b.from, b.to);
        for (INT4 global : b.globals)
            mMacroSetHostSlot(b.kind, nextLocal[b.kind]++, global);
    }
}

void mMacroReleaseBindings(const std::vector<MacroBinding>& bindings) {
    for (const MacroBinding& b : bindings) {
        for (INT4 global : b.own ? b.globals : b.hosts)
            mDropVariable(b.kind, global);
    }
}

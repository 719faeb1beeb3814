#include "command/cdl/cdl_source.h"

#include "base/missing_value.h"
#include "command/cdl/cdl_callback_names.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

// One source line cut into words; a word may hold "quoted text" (blanks kept, quotes too).
std::vector<std::string> splitWords(const std::string& line, bool& ok) {
    std::vector<std::string> words;
    std::string word;
    bool inQuote = false, inWord = false;
    ok = true;
    for (char c : line) {
        if (inQuote) {
            word += c;
            if (c == '"')
                inQuote = false;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord)
                words.push_back(word), word.clear(), inWord = false;
        } else {
            inWord = true;
            word += c;
            if (c == '"')
                inQuote = true;
        }
    }
    if (inQuote)
        ok = false;
    if (inWord)
        words.push_back(word);
    return words;
}

std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(value);
    while (std::getline(in, item, ','))
        items.push_back(item);
    return items;
}

// A value written in quotes: true with the text between them.
bool unquote(const std::string& s, std::string& text) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return false;
    text = s.substr(1, s.size() - 2);
    return true;
}

bool parseNumber(const std::string& s, double& v) {
    if (s == "*" || s == "MISSING") {
        v = kMissingValue;
        return true;
    }
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end && std::isfinite(v);
}

bool parseInt(const std::string& s, long long lo, long long hi, long long& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end && v >= lo && v <= hi;
}

class Compiler {
public:
    Compiler(const std::string& file, std::vector<CDLSourceError>& errors) : file_(file), errors_(errors) {}

    void compile(const std::string& text, std::vector<CDLCommandDef>& out) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo_;
            bool ok;
            std::vector<std::string> w = splitWords(line, ok);
            if (!ok)
                error("unterminated quoted text");
            if (w.empty())
                continue;
            for (const std::string& word : w)
                for (char ch : word)
                    if (static_cast<unsigned char>(ch) >= 0x80)
                        ok = false;
            if (!ok) {
                error("definitions are written in ASCII characters only");
                continue;
            }
            statement(w, out);
        }
        if (command_)
            error("command " + command_->sName.str() + " has no \"end\"");
    }

private:
    void error(const std::string& text) { errors_.push_back({file_, lineNo_, text}); }

    CDLCmnd* current() {
        return subStack_.empty() ? static_cast<CDLCmnd*>(command_.get()) : subStack_.back();
    }

    void statement(const std::vector<std::string>& w, std::vector<CDLCommandDef>& out) {
        const std::string& key = w[0];
        if (key == "command") {
            if (command_)
                return error("\"command\" inside command " + command_->sName.str());
            if (w.size() != 2)
                return error("\"command\" takes one name");
            command_ = std::make_unique<CDLCommandDef>();
            command_->sName = w[1];
            pattern_ = nullptr;
            return;
        }
        if (!command_)
            return error("\"" + key + "\" outside a command");
        if (key == "end") {
            if (w.size() != 1)
                return error("\"end\" takes nothing");
            pattern_ = nullptr;
            if (subStack_.empty()) {
                finishLevel(*command_);
                out.push_back(std::move(*command_));
                command_.reset();
                return;
            }
            finishLevel(*subStack_.back());
            subStack_.pop_back();
            return;
        }
        if (key == "subcommand") {
            if (w.size() != 2)
                return error("\"subcommand\" takes one name");
            pattern_ = nullptr;
            CDLSubcommandDef* added = nullptr;
            if (subStack_.empty()) {
                auto [it, inserted] = command_->subcommands.try_emplace(w[1]);
                if (!inserted)
                    error("subcommand " + w[1] + " given twice under " + command_->sName.str());
                added = &it->second;
            } else {
                auto [it, inserted] =
                    subStack_.back()->nested.try_emplace(w[1], std::make_unique<CDLSubcommandDef>());
                if (!inserted)
                    error("subcommand " + w[1] + " given twice under " + subStack_.back()->sName.str());
                added = it->second.get();
            }
            *added = CDLSubcommandDef();
            added->sName = w[1];
            subStack_.push_back(added);
            return;
        }
        if (key == "input" || key == "output") {
            if (!pattern_)
                return error("\"" + key + "\" before any \"pattern\"");
            CDLArgDef def;
            if (argDef(w, def))
                (key == "input" ? pattern_->vInputs : pattern_->vOutputs).push_back(std::move(def));
            return;
        }
        pattern_ = nullptr;
        setting(w);
    }

    void setting(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        CDLCmnd& c = *current();
        auto* sub = subStack_.empty() ? nullptr : subStack_.back();
        auto one = [&](const char* what) -> const std::string* {
            if (w.size() != 2) {
                error(std::string("\"") + what + "\" takes one value");
                return nullptr;
            }
            return &w[1];
        };
        auto flag = [&](uint8_t& target, uint8_t value) {
            if (w.size() != 1)
                error("\"" + key + "\" takes nothing");
            target = value;
        };
        if (key == "class") {
            long long v;
            if (const std::string* s = one("class")) {
                if (!parseInt(*s, 0, 0x7FFFFFFF, v))
                    error("bad class kind " + *s);
                else if (v != 0 && v != 1 && v != 2 && v != 5)
                    error("class kind " + *s + " has no command object (0, 1, 2 or 5)");
                else
                    c.i4ClassKind = static_cast<INT4>(v);
            }
        } else if (key == "subcommand-required") {
            flag(c.bSubcommandRequired, 1);
        } else if (key == "reserved") {
            flag(c.bReserved, 1);
        } else if (key == "not-in-local-macro") {
            flag(c.bAllowedInLocalMacro, 0);
        } else if (key == "preprocess" || key == "postprocess" || key == "finish" || key == "validate") {
            if (const std::string* s = one(key.c_str()))
                callback(key, *s, c);
        } else if (key == "one-of") {
            if (w.size() < 2)
                error("\"one-of\" needs names");
            for (size_t i = 1; i < w.size(); ++i)
                c.vsOneOf.emplace_back(w[i]);
        } else if (key == "model") {
            modelChecks(w, c);
        } else if (key == "pattern") {
            if (const std::string* s = one("pattern")) {
                auto [it, inserted] = c.patterns.try_emplace(*s);
                if (!inserted)
                    error("pattern " + *s + " given twice in " + c.sName.str());
                it->second.sName = *s;
                pattern_ = &it->second;
            }
        } else if (sub && key == "required") {
            flag(sub->bRequired, 1);
        } else if (sub && key == "repeatable") {
            flag(sub->bRepeatable, 1);
        } else if (sub && key == "exclude") {
            if (w.size() < 2)
                error("\"exclude\" needs names");
            for (size_t i = 1; i < w.size(); ++i)
                sub->vsExclusions.emplace_back(w[i]);
        } else {
            error("unknown setting \"" + key + "\"");
        }
    }

    void callback(const std::string& slot, const std::string& name, CDLCmnd& c) {
        CDLCallbackKind kind = slot == "preprocess"    ? CDLCallbackKind::preProcess
                               : slot == "validate"    ? CDLCallbackKind::validation
                               : slot == "postprocess" ? CDLCallbackKind::postProcess
                                                       : CDLCallbackKind::finish;
        const CDLCallbackName* entry = mFindCDLCallbackName(name);
        if (!entry)
            error("unknown callback " + name + " (not registered by the program)");
        else if (entry->kind != kind)
            error("callback " + name + " cannot serve as " + slot);
        CmString& target = kind == CDLCallbackKind::preProcess    ? c.sPreProcess
                           : kind == CDLCallbackKind::validation  ? c.sValidation
                           : kind == CDLCallbackKind::postProcess ? c.sPostProcess
                                                                  : c.sFinish;
        if (!target.IsEmpty())
            error(slot + " given twice in " + c.sName.str());
        target = name;
    }

    void modelChecks(const std::vector<std::string>& w, CDLCmnd& c) {
        CDLModelChecks& m = c.modelChecks ? *c.modelChecks : c.modelChecks.emplace();
        for (size_t i = 1; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            std::string k = w[i].substr(0, eq), v = eq == std::string::npos ? "" : w[i].substr(eq + 1);
            long long n = 0;
            INT4* word = k == "MAX_ORDER"        ? &m.i4MaxTermOrder
                         : k == "MAX_RESPONSES"  ? &m.i4MaxResponses
                         : k == "MAX_FACTORS"    ? &m.i4MaxFactors
                         : k == "MAX_COVARIATES" ? &m.i4MaxCovariates
                                                 : nullptr;
            uint8_t* byte = k == "BAR"             ? &m.bBarAllowed
                            : k == "FIELD4"        ? &m.bField4
                            : k == "REPEATS"       ? &m.bRepeatsAllowed
                            : k == "NESTING"       ? &m.bNestingAllowed
                            : k == "FIXED_FACTORS" ? &m.bFactorsFixed
                            : k == "GROUPS"        ? &m.bGroupsAllowed
                            : k == "MIXTURE"       ? &m.bMixtureSyntax
                            : k == "SKIP_CHECKS"   ? &m.bSkipChecks
                                                   : nullptr;
            if (word && parseInt(v, 0, 0x7FFFFFFF, n))
                *word = static_cast<INT4>(n);
            else if (byte && parseInt(v, 0, 1, n))
                *byte = static_cast<uint8_t>(n);
            else
                error("bad model setting " + w[i]);
        }
    }

    bool argDef(const std::vector<std::string>& w, CDLArgDef& d) {
        size_t before = errors_.size();
        bool hasType = false, hasColType = false;
        std::optional<CDLCellArg> cell;
        CDLColArg col;
        col.bAllMissingAllowed = 1;
        bool colSettings = false, cellSettings = false;
        for (size_t i = 1; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            std::string k = w[i].substr(0, eq), v = eq == std::string::npos ? "" : w[i].substr(eq + 1);
            bool hasValue = eq != std::string::npos;
            auto noValue = [&] {
                if (hasValue)
                    error(k + " takes no value");
            };
            double x;
            if (k == "NUM_ARGS") {
                auto dash = v.find('-');
                std::string lo = v.substr(0, dash), hi = dash == std::string::npos ? lo : v.substr(dash + 1);
                long long a, b;
                if (hi == "*")
                    hi = "65535";
                if (!parseInt(lo, 0, 65535, a) || !parseInt(hi, 0, 65535, b) || a > b)
                    error("bad NUM_ARGS " + v);
                else
                    d.u2MinCount = static_cast<UINT2>(a), d.u2MaxCount = static_cast<UINT2>(b);
            } else if (k == "OPTIONAL") {
                noValue();
                d.u2MinCount = 0;
            } else if (k == "TYPE") {
                hasType = true;
                for (const std::string& t : splitList(v)) {
                    if (t == "CON")
                        d.conPart.emplace();
                    else if (t == "COL")
                        d.colPart.emplace();
                    else if (t == "MAT")
                        d.matPart.emplace();
                    else
                        error("unknown TYPE " + t);
                }
            } else if (k == "COL_TYPE") {
                hasColType = true;
                colSettings = true;
                for (const std::string& t : splitList(v)) {
                    INT4 code = t == "ANY"        ? CDL_DATA_ANY
                                : t == "NUMERIC"  ? CDL_DATA_NUMERIC
                                : t == "DATETIME" ? CDL_DATA_DATETIME
                                : t == "TEXT"     ? CDL_DATA_TEXT
                                                  : -1;
                    if (code < 0)
                        error("unknown COL_TYPE " + t);
                    else
                        col.vi4Types.push_back(code);
                }
            } else if (k == "SAME_COL_TYPE") {
                noValue(), colSettings = true, col.i4SameType = 1;
            } else if (k == "EQUAL_LENGTH_COLUMNS") {
                noValue(), colSettings = true, col.bEqualLength = 1;
            } else if (k == "EQUAL_LENGTH_COLUMNS_OR_EMPTY") {
                noValue(), colSettings = true, col.bEqualLengthOrEmpty = 1;
            } else if (k == "EMPTY_COL_ALLOWED") {
                noValue(), colSettings = true, col.bEmptyAllowed = 1;
            } else if (k == "NOT_ALL_MISSING") {
                noValue(), colSettings = true, col.bAllMissingAllowed = 0;
            } else if (k == "NO_MISSINGS") {
                noValue(), d.bMissingAllowed = 0;
            } else if (k == "NO_REPEATED_ARGS") {
                noValue(), d.bRepeatsAllowed = 0;
            } else if (k == "WILL_BE_MODIFIED") {
                noValue(), d.bWrite = 1;
            } else if (k == "ERASE_LABEL") {
                noValue(), d.bKeepNoName = 1;
            } else if (k == "PRIVATE_COPY") {
                noValue(), d.bPrivateCopy = 1;
            } else if (k == "COLLECT") {
                noValue(), d.bCollect = 1;
            } else if (k == "SAME_KIND") {
                noValue(), d.i4SameKindRule = 2;
            } else if (k == "VALIDATE") {
                noValue(), d.bFlag = 1;
            } else if (k == "MUST_MATCH_NUM_INPUT_ARGS") {
                noValue(), d.u4FirstWord |= 1;
            } else if (k == "MUST_MATCH_NUM_ROWS_IN_COL") {
                noValue(), d.u4FirstWord |= 2;
            } else if (k == "MUST_MATCH_NUM_MATRIX_COLS") {
                noValue(), d.u4FirstWord |= 4;
            } else if (k == "DEFAULT_VALUE") {
                if (!hasValue)
                    error("DEFAULT_VALUE needs a value");
                else if (std::string t; unquote(v, t))
                    d.i4DefaultKind = CDL_DEFAULT_TEXT, d.sDefault = t;
                else if (parseNumber(v, x))
                    d.i4DefaultKind = CDL_DEFAULT_NUMBER, d.dDefault = x;
                else
                    error("bad DEFAULT_VALUE " + v + " (a number, * or \"text\")");
            } else if (k == "CELL_CHECKING") {
                static const std::map<std::string, INT4> kinds = {
                    {"REAL", CDL_CELL_REAL},           {"INTEGER", CDL_CELL_INTEGER},
                    {"TEXT", CDL_CELL_TEXT},           {"DATETIME", CDL_CELL_DATETIME},
                    {"VARNAME", CDL_CELL_VARNAME},     {"EXISTING_FILE", CDL_CELL_EXISTING_FILE},
                    {"FILE_NAME", CDL_CELL_FILE_NAME}, {"WORKSHEET", CDL_CELL_WORKSHEET}};
                auto it = kinds.find(v);
                if (it == kinds.end())
                    error("unknown CELL_CHECKING " + v);
                else
                    cellPart(cell).i4CellType = it->second;
            } else if (k == "MIN" || k == "MAX") {
                cellSettings = true;
                if (!parseNumber(v, x))
                    error("bad " + k + " " + v);
                else
                    (k == "MIN" ? cellPart(cell).dMin : cellPart(cell).dMax) = x;
            } else if (k == "MIN_EXCLUDED") {
                noValue(), cellSettings = true, cellPart(cell).bMinExcluded = 1;
            } else if (k == "MAX_EXCLUDED") {
                noValue(), cellSettings = true, cellPart(cell).bMaxExcluded = 1;
            } else if (k == "VALUES") {
                cellSettings = true;
                for (const std::string& t : splitList(v)) {
                    if (!parseNumber(t, x))
                        error("bad value " + t);
                    else
                        cellPart(cell).vdAllowed.push_back(x);
                }
            } else if (k == "TEXTS") {
                cellSettings = true;
                for (std::string t : splitList(v)) {
                    unquote(t, t);
                    std::string upper = t;
                    for (char& ch : upper)
                        if (ch >= 'a' && ch <= 'z')
                            ch = static_cast<char>(ch - 'a' + 'A');
                    if (upper != t)
                        error("TEXTS entry " + t + " must be upper case (cells are compared in upper case)");
                    cellPart(cell).vsAllowed.emplace_back(t);
                }
            } else {
                error("unknown argument attribute " + k);
            }
        }
        if (!hasType)
            error("argument definition without TYPE");
        if (colSettings && !d.colPart)
            error("column attributes given without TYPE=COL");
        if (d.colPart) {
            if (!hasColType)
                col.vi4Types.push_back(CDL_DATA_ANY);
            *d.colPart = col;
        }
        if (cellSettings && !cell)
            error("cell attributes given without CELL_CHECKING");
        d.cellPart = cell;
        if (d.i4DefaultKind != CDL_DEFAULT_NONE && !d.conPart)
            error("DEFAULT_VALUE without TYPE=CON");
        return errors_.size() == before;
    }

    static CDLCellArg& cellPart(std::optional<CDLCellArg>& cell) {
        if (!cell) {
            cell.emplace();
            cell->dMin = kMissingValue;
            cell->dMax = kMissingValue;
        }
        return *cell;
    }

    // Checks of one level once its "end" is read.
    void finishLevel(const CDLCmnd& c) {
        if ((c.i4ClassKind == CDL_CLASS_RS_MODEL || c.i4ClassKind == CDL_CLASS_MIX_MODEL) !=
            c.modelChecks.has_value())
            error(c.sName.str() + ": model settings are given exactly for class kinds 1 and 2");
    }

    std::string file_;
    std::vector<CDLSourceError>& errors_;
    int lineNo_ = 0;
    std::unique_ptr<CDLCommandDef> command_;
    std::vector<CDLSubcommandDef*> subStack_;
    CDLArgPat* pattern_ = nullptr;
};

void collectSubcommands(const CDLSubcommandDef& s, std::map<std::string, std::string>& keywords,
                        const std::string& command, std::vector<CDLSourceError>& errors) {
    std::string key = mCDLCommandKey(s.sName.str());
    auto [it, inserted] = keywords.try_emplace(key, s.sName.str());
    if (!inserted && it->second != s.sName.str())
        errors.push_back({"", 0,
                          command + ": subcommands " + it->second + " and " + s.sName.str() +
                              " share their first four letters"});
    for (const auto& [name, nested] : s.nested)
        collectSubcommands(*nested, keywords, command, errors);
}

void checkOneOf(const CDLCmnd& c, const std::set<std::string>& children, const std::string& command,
                std::vector<CDLSourceError>& errors) {
    for (const CmString& name : c.vsOneOf)
        if (!children.count(name.str()))
            errors.push_back(
                {"", 0,
                 command + ": one-of name " + name.str() + " is not a subcommand of " + c.sName.str()});
}

void checkLevels(const CDLSubcommandDef& s, const std::string& command, std::vector<CDLSourceError>& errors) {
    std::set<std::string> children;
    for (const auto& [name, nested] : s.nested)
        children.insert(name);
    checkOneOf(s, children, command, errors);
    for (const auto& [name, nested] : s.nested)
        checkLevels(*nested, command, errors);
}

} // namespace

bool mCompileCDLSource(const std::string& text, const std::string& fileName,
                       std::vector<CDLCommandDef>& commands, std::vector<CDLSourceError>& errors) {
    size_t before = errors.size();
    Compiler(fileName, errors).compile(text, commands);
    return errors.size() == before;
}

bool mCheckCDLCommandSet(const std::vector<CDLCommandDef>& commands, std::vector<CDLSourceError>& errors) {
    size_t before = errors.size();
    std::map<std::string, std::string> keys;
    for (const CDLCommandDef& c : commands) {
        auto [it, inserted] = keys.try_emplace(mCDLCommandKey(c.sName.str()), c.sName.str());
        if (!inserted)
            errors.push_back({"", 0,
                              "commands " + it->second + " and " + c.sName.str() + " share the key \"" +
                                  it->first + "\""});
        std::map<std::string, std::string> keywords;
        std::set<std::string> children;
        for (const auto& [name, s] : c.subcommands) {
            collectSubcommands(s, keywords, c.sName.str(), errors);
            children.insert(name);
            checkLevels(s, c.sName.str(), errors);
        }
        checkOneOf(c, children, c.sName.str(), errors);
    }
    return errors.size() == before;
}

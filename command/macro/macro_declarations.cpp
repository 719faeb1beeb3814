#include "command/macro/macro_declarations.h"

#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_tokenizer.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"

#include <algorithm>
#include <cctype>

namespace {

// Names of macro variables hold at most 8 characters.
constexpr std::size_t kMacroDeclarationsNameLimit = 8;
constexpr INT4 kTokenLimit = 1000;

struct MacroDeclarationsToken {
    INT4 type = MACRO_TOKEN_END;
    std::string text;
};

MacroDeclarationsToken nextToken(const std::string& line, INT4& position) {
    MacroDeclarationsToken t;
    char buffer[kMacroLineWidth + 1];
    INT4 length = 0;
    double value = 0.0;
    const INT4 end = static_cast<INT4>(line.size());
    const INT4 capacity = kMacroLineWidth;
    mMacroNextToken(line.data(), position, end, t.type, buffer, length, capacity, value);
    t.text.assign(buffer, static_cast<std::size_t>(std::max<INT4>(length, 0)));
    return t;
}

bool failed() {
    return g_MacroErrors.currentSeverity > 2;
}

// Whether the character just read (ending at `position` - 1) is the line's last.
bool atLineEnd(const std::string& line, INT4 position) {
    const std::size_t last = line.find_last_not_of(' ');
    return last == std::string::npos || static_cast<std::size_t>(position) > last + 1;
}

// "&" as the last character, or "+" read as the first of a final "++" (the second is skipped).
bool continues(const std::string& line, const MacroDeclarationsToken& t, INT4& position) {
    if (t.text == "&")
        return atLineEnd(line, position);
    if (t.text == "+" && static_cast<std::size_t>(position) <= line.size() &&
        line[static_cast<std::size_t>(position - 1)] == '+' && atLineEnd(line, position + 1))
        return true;
    return false;
}

// A variable name: stem (cut to 8, macro error 1) and suffix (0 none, n, -1 a name suffix);
// `suffixName` holds the text of a name suffix.
struct Name {
    std::string stem;
    INT4 suffix = 0;
    std::string suffixName;
};

Name readName(const std::string& text) {
    INT4 nameLength = 0, suffixLength = 0, suffix = 0;
    mMacroParseVariable(text.data(), static_cast<INT4>(text.size()), nameLength, suffixLength, suffix);
    Name n;
    n.stem = mUpperAscii(text.substr(0, static_cast<std::size_t>(std::max<INT4>(nameLength, 0))));
    n.suffix = suffix;
    if (suffix == -1)
        n.suffixName = mUpperAscii(text.substr(static_cast<std::size_t>(nameLength) + 1));
    if (n.stem.size() > kMacroDeclarationsNameLimit) {
        mMacroReportError(1, 0, 4, n.stem);
        n.stem.resize(kMacroDeclarationsNameLimit);
    }
    return n;
}

bool sameName(const std::string& a, const std::string& b) {
    return mUpperAscii(a) == mUpperAscii(b);
}

void checkDuplicateArgument(const MacroRoutine& routine) {
    const MacroTemplateEntry& newest = routine.arguments.back();
    for (std::size_t i = 0; i + 1 < routine.arguments.size(); ++i) {
        const MacroTemplateEntry& e = routine.arguments[i];
        if (e.kind != 98 && sameName(e.name, newest.name)) {
            mMacroReportError(4, 0, 4, newest.name);
            return;
        }
    }
}

void checkDuplicateDeclaration(const MacroRoutine& routine) {
    const MacroDeclaration& newest = routine.declarations.back();
    if (newest.code == 9 || newest.code == 19)
        return;
    for (std::size_t i = 0; i + 1 < routine.declarations.size(); ++i) {
        const MacroDeclaration& d = routine.declarations[i];
        if (d.code != 9 && d.code != 19 && sameName(d.name, newest.name)) {
            mMacroReportError(5, 0, 4, newest.name);
            return;
        }
    }
}

} // namespace

void mMacroReadTemplate(const MacroLineInfo& first, const MacroNextLine& next, MacroRoutine& routine) {
    std::vector<MacroTemplateEntry>& entries = routine.arguments;
    entries.clear();
    entries.push_back({98, first.text, -1, -1, false});
    std::string line = first.text;
    INT4 position = first.scan;
    bool inGroup = false, rangeEndSeen = false, onSubcommandLine = false, lastWasArgument = false;
    std::string subcommand;
    MacroLineInfo info;
    for (INT4 n = 0; n < kTokenLimit; ++n) {
        if (failed())
            break;
        const MacroDeclarationsToken t = nextToken(line, position);
        if (t.type == MACRO_TOKEN_END) {
            if (onSubcommandLine) {
                mLinePutText("** NOTE ** " +
                             mFormatMessagePlaceholders(
                                 mStringText(MSG_NOTE_NAMED_SUBCOMMAND_DOES_NOT_END_IN_OR), {subcommand}));
                mLineEnd();
            }
            break;
        }
        if (t.type == MACRO_TOKEN_NUMBER) {
            lastWasArgument = false;
            continue;
        }
        if (t.type == MACRO_TOKEN_NAME) {
            const Name name = readName(t.text);
            entries.push_back({-1, name.stem, name.suffix, name.suffix, inGroup});
            checkDuplicateArgument(routine);
            lastWasArgument = true;
            continue;
        }
        const bool wasArgument = lastWasArgument;
        lastWasArgument = false;
        if (t.text == "(") {
            if (inGroup) {
                mMacroReportError(19, 0, 4, line);
                break;
            }
            inGroup = true;
            if (entries.back().kind != 98 && entries.back().kind != 99)
                entries.push_back({98, "", -1, -1, false});
        } else if (t.text == ")") {
            if (!inGroup) {
                mMacroReportError(19, 0, 4, line);
                break;
            }
            inGroup = false;
            entries.push_back({98, "", -1, -1, false});
        } else if (t.text == "-") {
            MacroTemplateEntry& argument = entries.back();
            MacroDeclarationsToken end = nextToken(line, position);
            if (continues(line, end, position) && next(info)) {
                line = info.text;
                position = 1;
                end = nextToken(line, position);
            }
            const Name to = end.type == MACRO_TOKEN_NAME ? readName(end.text) : Name{};
            if (!wasArgument || argument.first < 1 || end.type != MACRO_TOKEN_NAME ||
                !sameName(to.stem, argument.name)) {
                mMacroReportError(30, 0, 4, line);
                break;
            }
            if (to.suffix == -1) {
                if (rangeEndSeen) {
                    mMacroReportError(9, 0, 4, to.suffixName);
                    break;
                }
                rangeEndSeen = true;
                argument.last = -99;
                entries.push_back({19, to.suffixName, 0, 0, inGroup});
                checkDuplicateArgument(routine);
            } else if (to.suffix >= argument.first) {
                argument.last = to.suffix;
            } else {
                mMacroReportError(30, 0, 4, line);
                break;
            }
        } else if (continues(line, t, position)) {
            if (!next(info))
                break;
            line = info.text;
            position = 1;
            onSubcommandLine = false;
        } else if (t.text == ";" && atLineEnd(line, position)) {
            if (!next(info))
                break;
            line = info.text;
            position = 1;
            const MacroDeclarationsToken name = nextToken(line, position);
            if (name.type != MACRO_TOKEN_NAME) {
                mMacroReportError(19, 0, 4, line);
                break;
            }
            subcommand = mUpperAscii(name.text);
            entries.push_back({99, subcommand, -1, -1, false});
            checkDuplicateArgument(routine);
            rangeEndSeen = false;
            onSubcommandLine = true;
        } else if (t.text == "." && atLineEnd(line, position)) {
            break;
        } else {
            mMacroReportError(19, 0, 4, line);
            break;
        }
    }
    if (failed()) {
        // The rest of the template is read past.
        for (INT4 n = 0; n < kTokenLimit; ++n) {
            const std::size_t last = line.find_last_not_of(' ');
            const char c = last == std::string::npos ? ' ' : line[last];
            const bool more = c == '&' || c == ';' || (c == '+' && last >= 1 && line[last - 1] == '+');
            if (!more || !next(info))
                break;
            line = info.text;
        }
    }
    if (entries.size() > 1 && entries.back().kind == 98)
        entries.pop_back();
    if (inGroup && !failed())
        mMacroReportError(35, 0, 4, first.text);
    if (g_iMacroLevel == 2 && entries.size() > 1)
        mMacroReportError(32, 0, 4, "");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < i && entries[i].kind == 99; ++j) {
            if (entries[j].kind == 99 &&
                mUpperAscii(entries[j].name).substr(0, 4) == mUpperAscii(entries[i].name).substr(0, 4)) {
                mMacroReportError(52, 0, 4, entries[i].name);
                break;
            }
        }
    }
}

bool mMacroReadDeclarations(MacroLineInfo& info, const MacroNextLine& next, MacroRoutine& routine) {
    std::vector<MacroDeclaration>& table = routine.declarations;
    for (INT4 statement = 0; statement < kTokenLimit; ++statement) {
        const INT4 code = info.kind - 100;
        std::string line = info.text;
        INT4 position = info.scan;
        // STORED CONSTANT: the names follow the second word.
        if (info.word == "STORED")
            nextToken(line, position);
        for (INT4 n = 0; n < kTokenLimit && !failed(); ++n) {
            const MacroDeclarationsToken t = nextToken(line, position);
            if (t.type == MACRO_TOKEN_END)
                break;
            if (t.type == MACRO_TOKEN_CHAR && continues(line, t, position)) {
                MacroLineInfo more;
                if (!next(more))
                    return false;
                line = more.text;
                position = 1;
                continue;
            }
            if (t.type != MACRO_TOKEN_NAME) {
                mMacroReportError(19, 0, 4, line);
                break;
            }
            const Name name = readName(t.text);
            // A name of the template binds that argument (M forms and MFREE).
            MacroTemplateEntry* argument = nullptr;
            {
                for (MacroTemplateEntry& e : routine.arguments) {
                    if (e.kind != 98 && sameName(e.name, name.stem))
                        argument = &e;
                }
            }
            if (argument != nullptr) {
                if (code == 2 && (argument->kind == 99 || argument->kind == 19))
                    continue;
                if (code > 10 && (argument->kind == 99 || argument->kind == 19))
                    argument = nullptr;
            }
            if (argument != nullptr) {
                if (argument->kind != -1 || (name.suffix == 0) != (argument->first == 0)) {
                    mMacroReportError(7, 0, 4, name.stem);
                    break;
                }
                if (name.suffix != 0) {
                    if (name.suffix != argument->first) {
                        mMacroReportError(3, 0, 4, t.text);
                        break;
                    }
                    const INT4 before = position;
                    const MacroDeclarationsToken dash = nextToken(line, position);
                    if (dash.text == "-") {
                        const MacroDeclarationsToken end = nextToken(line, position);
                        const Name to = end.type == MACRO_TOKEN_NAME ? readName(end.text) : Name{};
                        if (end.type != MACRO_TOKEN_NAME) {
                            mMacroReportError(30, 0, 4, line);
                            break;
                        }
                        const bool matches =
                            argument->last == -99 ? to.suffix == -1 : to.suffix == argument->last;
                        if (!sameName(to.stem, argument->name) || !matches) {
                            mMacroReportError(3, 0, 4, end.text);
                            break;
                        }
                    } else {
                        position = before;
                    }
                }
                const INT4 bound = code < 10 ? code + 10 : code;
                argument->kind = bound;
                table.push_back({bound, argument->name, argument->first, argument->last});
                checkDuplicateDeclaration(routine);
                continue;
            }
            if (name.suffix == -1) {
                mMacroReportError(3, 0, 4, t.text);
                break;
            }
            table.push_back({code, name.stem, name.suffix, name.suffix});
            checkDuplicateDeclaration(routine);
            const INT4 before = position;
            const MacroDeclarationsToken dash = nextToken(line, position);
            if (dash.text != "-") {
                position = before;
                continue;
            }
            MacroDeclarationsToken end = nextToken(line, position);
            if (continues(line, end, position)) {
                MacroLineInfo more;
                if (!next(more))
                    return false;
                line = more.text;
                position = 1;
                end = nextToken(line, position);
            }
            const Name to = end.type == MACRO_TOKEN_NAME ? readName(end.text) : Name{};
            MacroDeclaration& declared = table.back();
            if (name.suffix == 0 || end.type != MACRO_TOKEN_NAME || !sameName(to.stem, name.stem)) {
                mMacroReportError(30, 0, 4, line);
                break;
            }
            if (to.suffix == -1) {
                declared.last = -99;
                table.push_back({19, to.suffixName, 0, 0});
            } else if (to.suffix >= name.suffix) {
                declared.last = to.suffix;
            } else {
                mMacroReportError(30, 0, 4, line);
                break;
            }
        }
        if (failed()) {
            // The rest of the declarations is not read; the statement after the failed one
            // comes next.
            if (!next(info))
                return false;
            break;
        }
        if (!next(info))
            return false;
        const bool declaration = (info.kind >= MSTMT_CONSTANT_DECL && info.kind <= MSTMT_MATRIX_DECL) ||
                                 info.kind == MSTMT_FREE_DECL ||
                                 (info.kind >= MSTMT_CONSTANT_PARAM && info.kind <= MSTMT_MATRIX_PARAM);
        if (!declaration)
            break;
    }
    for (const MacroTemplateEntry& e : routine.arguments) {
        if (e.kind == 99)
            table.push_back({99, e.name, -1, -1});
    }
    return true;
}

bool mMacroReadDefaults(MacroLineInfo& info, const MacroNextLine& next, MacroRoutine& routine) {
    for (INT4 n = 0; n < kTokenLimit; ++n) {
        if (info.kind == MSTMT_DEFAULT) {
            std::string text = info.text.substr(static_cast<std::size_t>(std::max<INT4>(info.start - 1, 0)));
            for (;;) {
                const std::size_t last = text.find_last_not_of(' ');
                const bool amp = last != std::string::npos && text[last] == '&';
                const bool plus =
                    last != std::string::npos && last >= 1 && text[last] == '+' && text[last - 1] == '+';
                if (!amp && !plus)
                    break;
                text[last] = ' ';
                if (plus)
                    text[last - 1] = ' ';
                MacroLineInfo more;
                if (!next(more))
                    return false;
                text += ' ' + more.text;
            }
            routine.defaults.push_back(text);
        } else if (info.kind == MSTMT_DECIMAL) {
            // The character itself: the tokenizer would pass over a list separator.
            const std::size_t at =
                info.text.find_first_not_of(' ', static_cast<std::size_t>(std::max<INT4>(info.scan - 1, 0)));
            const char c = at == std::string::npos ? ' ' : info.text[at];
            routine.hasDecimal = routine.hasDecimal || c == '.' || c == ',';
            if (c == '.') {
                routine.decimal[0] = routine.decimal[1] = -1;
            } else if (c == ',') {
                char separator = ',';
                mGetInputListSeparatorByRef(separator);
                routine.decimal[0] = 1;
                routine.decimal[1] = separator == ',' ? 1 : 2;
            }
        } else {
            return true;
        }
        if (!next(info))
            return false;
    }
    return true;
}

void mMacroCheckUndeclaredArguments(const MacroRoutine& routine) {
    for (const MacroTemplateEntry& e : routine.arguments) {
        if (e.kind == -1)
            mMacroReportError(2, 0, 4, e.name);
    }
}

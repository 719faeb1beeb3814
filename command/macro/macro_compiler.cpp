#include "command/macro/macro_compiler.h"

#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/command_dictionary.h"
#include "command/macro/macro_declarations.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_record_dump.h"
#include "command/macro/macro_statement_reader.h"
#include "command/macro/macro_tokenizer.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace {

// How many routines one file may hold, and how many lines a routine that is abandoned is read
// past at most.
constexpr INT4 kRoutineLimit = 1000;

bool endsContinued(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos)
        return false;
    return text[last] == ';' || text[last] == '&' ||
           (last >= 1 && text[last] == '+' && text[last - 1] == '+');
}

char lastCharacter(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? ' ' : text[last];
}

// A line whose first word is END (leading blanks and case ignored; "END." and "END OF DATA" end
// too, "ENDIVE" does not).
bool isEndLine(const std::string& text) {
    const std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos || text.size() - at < 3 || mUpperAscii(text.substr(at, 3)) != "END")
        return false;
    return text.size() == at + 3 || !std::isalnum(static_cast<unsigned char>(text[at + 3]));
}

// Whether a command word names a known session command (the statement state is kept).
INT4 identifyCommand(const std::string& word) {
    const StatementState saved = g_StatementState;
    const CommandAttributes savedAttributes = g_CommandAttributes;
    std::copy_n(word.begin(), 4, g_StatementState.szCommandWord);
    INT4 attribute = 0;
    mLookupCommandWord(attribute);
    const INT4 number =
        g_StatementState.iStatementStatus != 0 ? std::max<INT4>(g_StatementState.iCommandNumber, 1) : 0;
    if (g_StatementState.iStatementStatus == -1)
        mClearMessages();
    g_StatementState = saved;
    g_CommandAttributes = savedAttributes;
    return number;
}

// The lines of one file, one statement at a time, with one line that can be given back.
class StatementInput {
public:
    explicit StatementInput(const MacroLineSource& source) : source_(source) {}

    // Reads a line and classifies it; blank lines are skipped when `skipBlank`. False at the
    // end of the file.
    bool next(bool skipBlank, bool inSubcommand, MacroLineInfo& info) {
        for (;;) {
            std::string line;
            if (held_) {
                line = std::move(*held_);
                held_.reset();
            } else if (!source_(line)) {
                return false;
            }
            if (!line.empty() && line[0] == '\x1A')
                return false;
            if (line.size() > static_cast<std::size_t>(kMacroLineWidth))
                line.resize(static_cast<std::size_t>(kMacroLineWidth));
            last_ = line;
            mMacroClassifyLine(line, inSubcommand, info);
            if (info.end > 0 || !skipBlank)
                return true;
        }
    }
    // The line last read is read again by the next call.
    void giveBack() { held_ = last_; }

private:
    const MacroLineSource& source_;
    std::optional<std::string> held_;
    std::string last_;
};

class RoutineCompiler {
public:
    RoutineCompiler(StatementInput& input, MacroRoutine& routine) : input_(input), routine_(routine) {}

    // Compiles the routine whose template line is `templateText`; returns true when it ended at
    // a new header (which then starts the next routine).
    bool compile(const MacroLineInfo& templateLine, bool& endOfFile);

private:
    bool readBody(bool& headerPending, bool& endOfFile);
    bool gatherLines(MacroStatement& statement, const std::string& word);
    void abandon();

    StatementInput& input_;
    MacroRoutine& routine_;
    std::vector<MacroStatement> statements_;
};

bool RoutineCompiler::compile(const MacroLineInfo& templateLine, bool& endOfFile) {
    const std::string& templateText = templateLine.text;
    statements_.push_back({MSTMT_HEADER, -1, {templateText}});
    mMacroReadTemplate(
        templateLine, [this](MacroLineInfo& info) { return input_.next(true, false, info); }, routine_);
    bool headerPending = false;
    if (!readBody(headerPending, endOfFile)) {
        abandon();
        // The rest of the routine is read past, up to its ENDMACRO.
        MacroLineInfo info;
        for (INT4 n = 0; !endOfFile && n < kRoutineLimit; ++n) {
            if (!input_.next(true, false, info))
                endOfFile = true;
            else if (info.kind == MSTMT_ENDMACRO)
                break;
        }
        return false;
    }
    if (g_MacroErrors.currentSeverity > 5 || mGetErrorCount() > 0) {
        abandon();
        return headerPending;
    }
    if (g_MacroSwitches.debugLevel > kMacroDumpLevel)
        mMacroDumpStatements(statements_);
    mMacroCompileBlocks(statements_, routine_.code);
    if (mGetErrorCount() == 0 && g_MacroErrors.highestSeverity < 3)
        mMacroLinkLabels(routine_.code);
    routine_.compiled = g_MacroErrors.highestSeverity < 3 && mGetErrorCount() == 0;
    if (routine_.code.empty() || routine_.code.front().kind != MCODE_HEADER)
        routine_.code.insert(routine_.code.begin(), MacroRecord{MCODE_HEADER, -1, {templateText}});
    routine_.code.front().link = routine_.compiled ? 1 : -1;
    if (g_MacroSwitches.debugLevel > kMacroDumpLevel)
        mMacroDumpCode(routine_.code);
    return headerPending;
}

void RoutineCompiler::abandon() {
    routine_.compiled = false;
    routine_.code.assign(1, MacroRecord{MCODE_HEADER, -1, {}});
}

bool RoutineCompiler::readBody(bool& headerPending, bool& endOfFile) {
    MacroLineInfo info;
    const MacroNextLine next = [this](MacroLineInfo& line) { return input_.next(true, false, line); };
    auto isDeclaration = [](const MacroLineInfo& i) {
        return (i.kind >= MSTMT_CONSTANT_DECL && i.kind <= MSTMT_MATRIX_DECL) || i.kind == MSTMT_FREE_DECL ||
               (i.kind >= MSTMT_CONSTANT_PARAM && i.kind <= MSTMT_MATRIX_PARAM);
    };
    auto isDefault = [](const MacroLineInfo& i) {
        return i.kind == MSTMT_DEFAULT || i.kind == MSTMT_DECIMAL;
    };
    auto endOfInput = [&]() {
        mMacroReportError(6, 0, 6, "");
        endOfFile = true;
        return false;
    };
    // The head: declarations, then DEFAULT and DECIMAL statements.
    if (!next(info))
        return endOfInput();
    if (isDeclaration(info)) {
        if (g_iMacroLevel == 2) {
            // A global macro works on the worksheet's own variables.
            while (isDeclaration(info)) {
                mMacroReportError(33, 0, 4, "");
                if (!next(info))
                    return endOfInput();
            }
        } else if (!mMacroReadDeclarations(info, next, routine_)) {
            return endOfInput();
        }
    }
    if (isDefault(info)) {
        if (g_iMacroLevel == 2) {
            while (isDefault(info)) {
                mMacroReportError(34, 0, 4, "");
                if (!next(info))
                    return endOfInput();
            }
        } else if (!mMacroReadDefaults(info, next, routine_)) {
            return endOfInput();
        }
    }
    if (g_MacroErrors.highestSeverity < 3 && mGetErrorCount() == 0)
        mMacroCheckUndeclaredArguments(routine_);
    bool have = true;
    for (;;) {
        if (!have && !next(info))
            return endOfInput();
        have = false;
        if (g_MacroErrors.currentSeverity > 5)
            return false;
        if (info.end == 0)
            continue;
        if (isDeclaration(info) || isDefault(info)) {
            mMacroReportError(15, 0, 4, info.text);
            continue;
        }
        MacroStatement statement;
        statement.kind = info.kind;
        statement.code = info.code;
        statement.lines.push_back(info.text);
        std::string word = mMacroCommandWord(info.text);
        if (info.kind == MSTMT_HEADER) {
            mLinePutText(std::string("** NOTE ** ") +
                         mStringText(MSG_NOTE_MISSING_AN_ENDMACRO_AN_ENDMACRO_IS));
            mLineEndAsError();
            statements_.push_back({MSTMT_ENDMACRO, -1, {"ENDMACRO"}});
            headerPending = true;
            input_.giveBack();
            return true;
        }
        if (info.kind == MSTMT_COMMAND) {
            if (word == "SWAP" || word == "NOSW") {
                mLinePutText(std::string("** NOTE ** ") +
                             mStringText(MSG_NOTE_SWAP_AND_NOSWAP_NOT_ALLOWED_INSIDE));
                mLineEndAsError();
                continue;
            }
            const INT4 number = identifyCommand(word);
            statement.kind = MSTMT_CONTROL;
            if (number > 0) {
                statement.code = MCTL_SESSION_COMMAND + number;
            } else {
                mMacroReportError(10, 0, 4, info.text);
                statement.code = -1;
            }
        }
        if (!gatherLines(statement, word))
            return false;
        const bool end = statement.kind == MSTMT_ENDMACRO;
        statements_.push_back(std::move(statement));
        if (end)
            return true;
    }
}

bool RoutineCompiler::gatherLines(MacroStatement& statement, const std::string& word) {
    const bool note = word == "NOTE";
    bool inSubcommand = false;
    MacroLineInfo info;
    while (!note && endsContinued(statement.lines.back())) {
        if (lastCharacter(statement.lines.back()) == ';')
            inSubcommand = true;
        const std::string previous = statement.lines.back();
        if (!input_.next(true, inSubcommand, info)) {
            mMacroReportError(6, 0, 6, "");
            return false;
        }
        if (info.kind >= 1 && info.kind <= 16) {
            mMacroReportError(8, 0, 4, info.text);
            mLinePutText("** NOTE ** " +
                         mFormatMessagePlaceholders(mStringText(MSG_NOTE_LAST_LINE_WAS), {previous}));
            mLineEndAsError();
            return false;
        }
        statement.lines.push_back(info.text);
    }
    if (inSubcommand && lastCharacter(statement.lines.back()) != '.') {
        mLinePutText(std::string("** NOTE ** ") +
                     mStringText(MSG_NOTE_SUBCOMMAND_DOES_NOT_END_IN_OR_A_PERIOD));
        mLineEndAsError();
        std::string& last = statement.lines.back();
        last.erase(last.find_last_not_of(' ') + 1);
        last += '.';
    }
    const bool dataCommand = word == "READ" || word == "SET " || word == "TSET" || word == "INSE";
    if (!dataCommand || statement.code <= MCTL_SESSION_COMMAND)
        return true;
    // Data lines follow unless the first argument names a file.
    const std::string& main = statement.lines.front();
    const std::size_t firstQuote = main.find('\'');
    const bool fromFile =
        mUpperAscii(main).find("FILE") != std::string::npos ||
        (firstQuote != std::string::npos && main.find('\'', firstQuote + 1) != std::string::npos &&
         main.find('\'', firstQuote + 1) - firstQuote - 1 > 8);
    if (fromFile)
        return true;
    // Under FORMAT every line up to END is data, whatever word it begins with ("New" is a text
    // like any other); with TAB the first line (the names) is data whatever it holds.
    bool formatted = false, tabbed = false, subcommands = false;
    for (const std::string& line : statement.lines) {
        if (subcommands) {
            const std::string subcommand = mMacroCommandWord(line);
            formatted = formatted || subcommand == "FORM";
            tabbed = tabbed || subcommand == "TAB " || subcommand == "TABS";
        }
        subcommands = subcommands || lastCharacter(line) == ';';
    }
    for (bool first = true;; first = false) {
        std::string line;
        if (!input_.next(false, false, info)) {
            mMacroReportError(6, 0, 6, "");
            return false;
        }
        const std::string text = info.end > 0 ? info.text : std::string();
        const std::string lineWord = mMacroCommandWord(text);
        if (formatted) {
            if (info.kind == MSTMT_ENDMACRO) {
                mLineEnd();
                mLinePutText("* ERROR * " + mStringText(MSG_MISSING_END_FOR_READ_SET_TSET_OR_INSERT));
                mLineEndAsError();
                input_.giveBack();
                break;
            }
            if (isEndLine(text))
                break;
            statement.lines.push_back(text);
            continue;
        }
        if (tabbed && first && info.end > 0 && !isEndLine(text)) {
            statement.lines.push_back(text);
            continue;
        }
        if (mUpperAscii(text.substr(0, std::min<std::size_t>(text.find_last_not_of(' ') + 1, text.size()))) ==
                "END" ||
            (info.end > 0 && mUpperAscii(std::string(text.substr(info.start - 1))) == "END")) {
            break;
        }
        if ((info.kind >= 1 && info.kind <= 16) ||
            (info.end > 0 && lineWord != "    " && identifyCommand(lineWord) > 0 &&
             info.kind == MSTMT_COMMAND)) {
            // A note: END is supplied and compilation goes on.
            mLineEnd();
            mLinePutText("* ERROR * " + mStringText(MSG_MISSING_END_FOR_READ_SET_TSET_OR_INSERT));
            mLineEndAsError();
            input_.giveBack();
            break;
        }
        statement.lines.push_back(text);
    }
    statement.lines.emplace_back("END");
    return true;
}

// The first token of a template line, and whether more follow.
bool templateName(const std::string& line, std::string& name, bool& more) {
    const INT4 end = static_cast<INT4>(line.size());
    INT4 position = 1, type = 0, length = 0;
    char token[kMacroLineWidth + 1];
    double value = 0.0;
    const INT4 capacity = kMacroLineWidth;
    mMacroNextToken(line.data(), position, end, type, token, length, capacity, value);
    if (type != MACRO_TOKEN_NAME)
        return false;
    name.assign(token, static_cast<std::size_t>(length));
    INT4 nextType = 0;
    mMacroNextToken(line.data(), position, end, nextType, token, length, capacity, value);
    more = nextType != MACRO_TOKEN_END;
    return true;
}

} // namespace

void mMacroCompileFile(const MacroLineSource& source, MacroFile& file) {
    StatementInput input(source);
    MacroLineInfo info;
    INT4 strays = 0;
    bool atHeader = false;
    while (!atHeader) {
        if (!input.next(true, false, info))
            return;
        if (info.kind == MSTMT_HEADER) {
            atHeader = true;
            break;
        }
        mMacroReportError(16, 0, 4, info.text);
        if (++strays == 2)
            return;
    }
    INT4 failures = 0;
    for (INT4 round = 0; round < kRoutineLimit; ++round) {
        // The template line names the routine.
        if (!input.next(true, false, info)) {
            mMacroReportError(6, 0, 6, "");
            return;
        }
        std::string name;
        bool more = false;
        if (!templateName(info.text, name, more)) {
            mMacroReportError(29, 0, 4, info.text);
            return;
        }
        const INT4 before = g_MacroErrors.highestSeverity;
        g_MacroErrors.highestSeverity = 0;
        if (g_MacroSwitches.startNotice != 0) {
            mLinePutText("* Compiling routine " + name);
            mLineEndAsError();
        }
        file.routines.emplace_back();
        MacroRoutine& routine = file.routines.back();
        routine.name = mUpperAscii(name);
        bool endOfFile = false;
        RoutineCompiler compiler(input, routine);
        const bool headerPending = compiler.compile(info, endOfFile);
        const INT4 routineSeverity = g_MacroErrors.highestSeverity;
        g_MacroErrors.highestSeverity = std::max(before, routineSeverity);
        if (g_MacroErrors.currentSeverity > 5 || mGetErrorCount() > 0 || endOfFile)
            return;
        if (routineSeverity > 2 && ++failures == 2)
            return;
        if (headerPending) {
            input.next(true, false, info);
            continue;
        }
        bool found = false;
        while (input.next(true, false, info)) {
            if (info.kind == MSTMT_HEADER) {
                found = true;
                break;
            }
            mMacroReportError(16, 0, 4, info.text);
            if (++failures == 2)
                return;
        }
        if (!found)
            return;
    }
    mMacroReportError(45, 0, 6, "MRSCAN");
}

std::string mMacroReadFileName(const std::string& text) {
    std::string s = text;
    const std::size_t last = s.find_last_not_of(' ');
    s.erase(last == std::string::npos ? 0 : last + 1);
    if (!s.empty() && (s.back() == '.' || s.back() == ';'))
        s.pop_back();
    const std::size_t begin = s.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    s = s.substr(begin);
    if (s[0] == '\'' || s[0] == '"') {
        const std::size_t close = s.find(s[0], 1);
        return s.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return s.substr(0, s.find(' '));
}

void mMacroResolveCalls(MacroProgram& program, INT4 index) {
    for (std::size_t r = 0; r < program.files[static_cast<std::size_t>(index)].routines.size(); ++r) {
        for (MacroRecord& record : program.files[static_cast<std::size_t>(index)].routines[r].code) {
            if (record.kind != MCODE_CALL || record.lines.empty())
                continue;
            const std::string& line = record.lines.front();
            const std::size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[first])));
            if (c == '%' || c == 'M') {
                const std::size_t from = c == '%' ? first + 1 : first + 2;
                const std::string name = mMacroReadFileName(line.substr(std::min(from, line.size())));
                INT4 target = -1;
                for (std::size_t f = 0; f < program.files.size(); ++f) {
                    if (mUpperAscii(program.files[f].name) == mUpperAscii(name))
                        target = static_cast<INT4>(f);
                }
                if (target < 0) {
                    program.files.push_back(MacroFile{name, {}});
                    target = static_cast<INT4>(program.files.size()) - 1;
                }
                record.link = 100 * target;
            } else {
                std::string rest = line.substr(first + 4);
                const std::size_t b = rest.find_first_not_of(' ');
                rest = b == std::string::npos ? std::string() : rest.substr(b);
                std::string name = mUpperAscii(rest.substr(0, rest.find_first_of(" ;&")));
                record.link = -1;
                const MacroFile& file = program.files[static_cast<std::size_t>(index)];
                for (std::size_t k = 0; k < file.routines.size(); ++k) {
                    if (file.routines[k].name == name) {
                        record.link = 100 * index + static_cast<INT4>(k);
                        break;
                    }
                }
                if (record.link < 0)
                    mMacroReportError(18, 0, 4, name);
            }
        }
    }
}

void mMacroFileAreaUse(const MacroFile& file, INT4& programWords, INT4& textChars) {
    int64_t words = 10, chars = 0;
    for (const MacroRoutine& r : file.routines) {
        words += 1 + 9 + 6 * static_cast<int64_t>(r.arguments.size() + r.declarations.size()) +
                 3 * static_cast<int64_t>(r.defaults.size()) + 1;
        chars += static_cast<int64_t>(r.name.size()) + 1;
        for (const std::string& d : r.defaults)
            chars += static_cast<int64_t>(d.size()) + 1;
        for (const MacroRecord& record : r.code) {
            // A jump is 3 words; a statement 5, and 2 for each line after its first.
            words += record.lines.empty() ? 3 : 5 + 2 * (static_cast<int64_t>(record.lines.size()) - 1);
            for (const std::string& line : record.lines)
                chars += static_cast<int64_t>(line.size()) + 1;
        }
    }
    programWords = static_cast<INT4>(std::min<int64_t>(words, 2147000000));
    textChars = static_cast<INT4>(std::min<int64_t>(chars, 2147000000));
}

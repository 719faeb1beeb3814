#include "command/macro/macro_invocation.h"
#include "command/macro/macro_invocation_check.h"

#include "base/resource_text.h"
#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_executor.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_statement_reader.h"
#include "command/macro/macro_swap_file.h"
#include "command/macro/macro_work_objects.h"
#include "command/statement_reader.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

INT4 g_swapping = 0;

// With swapping on, the statements of every compiled file are kept in the scratch file from
// this record on.
INT4 g_swapRecord = 1;

// Writes the statements of a compiled file to the scratch file and gives them up until a routine
// of the file runs; false when that failed (the error was written and compilation stops).
bool swapOut(MacroFile& file) {
    if (mMacroSwapOutFile(file, g_swapRecord))
        return true;
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
    return false;
}

// The session settings that a failed macro, or one that asked for it, gives back: the reader
// state, the brief level, the output width, the command echo, the input line length, the
// debugging and plugging-along switches, the further words of the settings that a project
// saves (titles, batch and screen heights, the constant switch, the interactive switch, the
// character-graph size, the graphics mode) and the page length.
struct SessionSettings {
    INT4 readerMode = 0;
    INT4 detailLevel = 0;
    INT4 savedDetailLevel = 0;
    INT4 outputWidth = 0;
    INT4 echo = 0;
    INT4 lineLength = 0;
    MacroSwitches switches;
    INT4 titles = 0, batchHeight = 0, screenHeight = 0, fitConstant = 0, interactive = 0;
    INT4 graphWidth = 0, graphHeight = 0, professional = 0;
    INT4 pageLength = 0;

    void keep() {
        readerMode = g_StatementState.iReaderMode;
        detailLevel = g_OutputState.iDetailLevel;
        savedDetailLevel = g_SessionControl.iSavedDetailLevel;
        outputWidth = g_OutputState.iOutputWidth;
        echo = g_SessionControl.bEchoExecLines;
        lineLength = g_FreeReadState.lineLength;
        switches = g_MacroSwitches;
        titles = g_SessionControl.bShowTitles;
        batchHeight = g_OutputState.iBatchHeight;
        screenHeight = g_OutputState.iScreenHeight;
        fitConstant = g_SessionControl.bFitConstant;
        interactive = g_OutputState.bInteractive;
        graphWidth = g_SessionControl.iGraphWidth;
        graphHeight = g_SessionControl.iGraphHeight;
        professional = g_SessionControl.bProfessionalGraphics;
        pageLength = g_OutputState.iPageLength;
    }
    void restore() const {
        g_StatementState.iReaderMode = readerMode;
        g_OutputState.iDetailLevel = detailLevel;
        g_SessionControl.iSavedDetailLevel = savedDetailLevel;
        g_OutputState.iOutputWidth = outputWidth;
        g_SessionControl.bEchoExecLines = echo;
        g_MacroSwitches = switches;
        g_SessionControl.bShowTitles = titles;
        g_OutputState.iBatchHeight = batchHeight;
        g_OutputState.iScreenHeight = screenHeight;
        g_SessionControl.bFitConstant = fitConstant;
        g_OutputState.bInteractive = interactive;
        g_SessionControl.iGraphWidth = graphWidth;
        g_SessionControl.iGraphHeight = graphHeight;
        g_SessionControl.bProfessionalGraphics = professional;
        g_OutputState.iPageLength = pageLength;
    }
};

MacroLayoutEnder g_layoutEnder = nullptr;
// The text a program macro gave to compile and run once it returns (mRunMacroTextNext).
std::optional<std::vector<std::string>> g_programMacroText;
std::function<void()> g_programMacroAfter;

// The files of the running program that stand for program macros called from a macro file, the
// after-run functions of those whose text is compiled in, and the work areas of that text.
std::map<INT4, ProgramMacro> g_programFiles;
std::map<INT4, std::function<void()>> g_programFileAfter;
std::map<INT4, std::pair<INT4, INT4>> g_programFileAreas;

void invocationErrorText(std::string_view text) {
    mLinePutText(text);
    mLineEndAsError();
}

// The work objects of one invocation; -1 until granted.
struct InvocationObjects {
    INT4 hostPools = -1;  // the host maps of columns, constants and matrices
    INT4 textBuffer = -1; // the invoking statement's text and the macro files' names
    INT4 fileTable = -1;  // 7 words per macro file
    INT4 records = -1;    // the invoking statement's record
    INT4 textBufferSize = 0;
    INT4 fileTableSize = 0;
    INT4 recordsSize = 0;
    // Per compiled file its program area and text area; -1 once given up (swapping).
    std::vector<std::pair<INT4, INT4>> fileAreas;
};

InvocationObjects g_objects;

// Takes an object of `size`; false (the error reported) when it was not granted in full.
bool takeObject(INT4 kind, INT4 size, INT4& slot) {
    INT4 granted = 0, position = 0;
    MGOBJ(kind, size, granted, slot, position);
    if (slot > 0 && granted >= size)
        return true;
    slot = -1;
    return false;
}

void releaseObject(INT4 kind, INT4& slot) {
    if (slot > 0)
        MROBJ(kind, slot);
    slot = -1;
}

// The invocation's own objects, in this order: host pools, text buffer, file table, record
// area. False when one was not granted.
bool takeInvocationObjects() {
    InvocationObjects& o = g_objects;
    const INT4 w = mMacroWorkWords();
    o.textBufferSize = mMacroTextChars() / 10;
    o.fileTableSize = w / 5;
    o.recordsSize = w / 10;
    return takeObject(MOBJ_INTEGERS, 2000 + 500 + 50, o.hostPools) &&
           takeObject(MOBJ_TEXT, o.textBufferSize, o.textBuffer) &&
           takeObject(MOBJ_INTEGERS, o.fileTableSize, o.fileTable) &&
           takeObject(MOBJ_INTEGERS, o.recordsSize, o.records);
}

// Everything granted, newest first.
void releaseInvocationObjects() {
    InvocationObjects& o = g_objects;
    for (auto area = o.fileAreas.rbegin(); area != o.fileAreas.rend(); ++area) {
        releaseObject(MOBJ_TEXT, area->second);
        releaseObject(MOBJ_INTEGERS, area->first);
    }
    releaseObject(MOBJ_INTEGERS, o.records);
    releaseObject(MOBJ_INTEGERS, o.fileTable);
    releaseObject(MOBJ_TEXT, o.textBuffer);
    releaseObject(MOBJ_INTEGERS, o.hostPools);
    o = InvocationObjects{};
    mResetMacroObjects();
}

// The characters of the invocation's text buffer: the invoking statement's lines and the macro
// files' names, each followed by a separator.
INT4 invocationTextUse(const MacroProgram& program) {
    std::size_t used = 0;
    for (const std::string& line : program.invocation)
        used += line.size() + 1;
    for (const MacroFile& file : program.files)
        used += file.name.size() + 1;
    return static_cast<INT4>(std::min<std::size_t>(used, 2147000000));
}

// The file's program and text areas: taken before it is compiled, checked against what the
// compiled file holds and shrunk to it afterwards (given up at once with swapping on). False
// (the error reported) when they are too small.
bool takeFileAreas(std::pair<INT4, INT4>& areas, INT4& words, INT4& chars) {
    words = mMacroWorkWords();
    const INT4 t = mMacroTextChars();
    // The text area takes what the pool still holds when that is less than T.
    chars = mMacroObjectCapacity(MOBJ_TEXT, t);
    if (chars < 1)
        chars = t;
    if (!takeObject(MOBJ_INTEGERS, words, areas.first))
        return false;
    if (takeObject(MOBJ_TEXT, chars, areas.second))
        return true;
    releaseObject(MOBJ_INTEGERS, areas.first);
    return false;
}

bool fitFileAreas(const MacroFile& file, std::pair<INT4, INT4>& areas, INT4 words, INT4 chars) {
    INT4 usedWords = 0, usedChars = 0;
    mMacroFileAreaUse(file, usedWords, usedChars);
    if (usedWords > words || usedChars > chars) {
        mMacroReportError(46, 0, 6, "MCGTMC");
        return false;
    }
    mMacroShrinkIntegerObject(areas.first, usedWords);
    mMacroShrinkTextObject(areas.second, std::max<INT4>(usedChars, 1));
    if (g_swapping != 0) {
        releaseObject(MOBJ_TEXT, areas.second);
        releaseObject(MOBJ_INTEGERS, areas.first);
    }
    mMacroCompactTextPool();
    mCompactCellStore(g_CellStore);
    return true;
}

bool finishCompiledFile(MacroProgram& program, std::size_t index, std::pair<INT4, INT4> areas, INT4 words,
                        INT4 chars, bool failed);
ProgramMacro programMacroFor(const std::string& fileName);
bool compileFile(MacroProgram& program, std::size_t index);

// A called file that the program supplies: one routine with no statements, named as the file,
// whose statements the program macro gives when the call runs.
bool compileProgramFile(MacroProgram& program, std::size_t index, ProgramMacro own) {
    // The program's macros are local macros: a global macro cannot call one, as it cannot call a
    // local macro file.
    if (g_iMacroLevel == 2) {
        mMacroReportError(28, 0, 6, "");
        return false;
    }
    g_programFiles[static_cast<INT4>(index)] = own;
    MacroFile& file = program.files[index];
    std::string name = std::filesystem::path(file.name).stem().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    MacroRoutine routine;
    routine.name = name;
    routine.compiled = true;
    routine.code.push_back(MacroRecord{MCODE_HEADER, -1, {}});
    routine.code.push_back(MacroRecord{MCODE_ENDMACRO, -1, {}});
    file.routines.assign(1, std::move(routine));
    std::pair<INT4, INT4> areas{-1, -1};
    INT4 words = 0, chars = 0;
    if (!takeFileAreas(areas, words, chars))
        return false;
    return finishCompiledFile(program, index, areas, words, chars, false);
}

// The worksheet's name (C5, K2, M1) of a name of the calling macro (X, X.3), or the name as given.
std::string worksheetName(const std::string& name) {
    INT4 number = 0;
    const INT4 kind = mMacroFindLocalName(name, number);
    if (kind < 2 || kind > 4 || number < 1)
        return name;
    return std::string(1, kind == 2 ? 'K' : kind == 3 ? 'C' : 'M') + std::to_string(number);
}

// A word of a call's line with the calling macro's names put as the worksheet's: a name, a
// quoted name, or a through range whose ends are names (its elements listed).
std::string worksheetWord(const std::string& word) {
    std::size_t end = word.size();
    while (end > 0 && (word[end - 1] == ';' || word[end - 1] == '.' || word[end - 1] == '&'))
        --end;
    const std::string body = word.substr(0, end), tail = word.substr(end);
    if (body.size() >= 2 && body.front() == '\'' && body.back() == '\'') {
        const std::string inner = body.substr(1, body.size() - 2);
        const std::string named = worksheetName(inner);
        return (named == inner ? body : named) + tail;
    }
    const std::size_t dash = body.find('-');
    if (dash != std::string::npos && dash > 0 && dash + 1 < body.size()) {
        const std::string first = body.substr(0, dash), second = body.substr(dash + 1);
        INT4 kind = 0;
        std::vector<INT4> globals;
        if (mMacroExpandThrough(first, second, kind, globals) == 1 && kind >= 2 && kind <= 4) {
            std::string named = worksheetName(first);
            for (const INT4 g : globals)
                named.append(" ")
                    .append(1, kind == 2   ? 'K'
                               : kind == 3 ? 'C'
                                           : 'M')
                    .append(std::to_string(g));
            return named + tail;
        }
        return worksheetName(first) + "-" + worksheetName(second) + tail;
    }
    return worksheetName(body) + tail;
}

// A call's lines as the program's macro reads them: every word after a line's first (the call or
// the subcommand's name) that names a variable of the calling macro names its worksheet variable.
std::vector<std::string> inWorksheetNames(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string result;
        std::size_t p = 0;
        bool first = true;
        while (p < line.size()) {
            if (line[p] == ' ') {
                result.push_back(line[p++]);
                continue;
            }
            std::size_t q = p;
            while (q < line.size() && line[q] != ' ') {
                if (line[q] == '\'') {
                    const std::size_t close = line.find('\'', q + 1);
                    q = close == std::string::npos ? line.size() : close + 1;
                } else {
                    ++q;
                }
            }
            const std::string word = line.substr(p, q - p);
            result += first ? word : worksheetWord(word);
            first = false;
            p = q;
        }
        out.push_back(result);
    }
    return out;
}

// Calls the after-run function of a program file's text, and gives up the text's work areas.
void endProgramCall(INT4 index) {
    const auto areas = g_programFileAreas.find(index);
    if (areas != g_programFileAreas.end()) {
        releaseObject(MOBJ_TEXT, areas->second.second);
        releaseObject(MOBJ_INTEGERS, areas->second.first);
        g_programFileAreas.erase(areas);
    }
    const auto after = g_programFileAfter.find(index);
    if (after == g_programFileAfter.end())
        return;
    const std::function<void()> run = std::move(after->second);
    g_programFileAfter.erase(after);
    if (run)
        run();
}

// Every program file's pending after-run function, newest file first; then none is known.
void endProgramCalls() {
    while (!g_programFileAreas.empty() || !g_programFileAfter.empty()) {
        INT4 index = -1;
        if (!g_programFileAreas.empty())
            index = std::max(index, g_programFileAreas.rbegin()->first);
        if (!g_programFileAfter.empty())
            index = std::max(index, g_programFileAfter.rbegin()->first);
        endProgramCall(index);
    }
    g_programFiles.clear();
}

// Reads and compiles file `index` of the program; false when compilation must stop.
bool compileFile(MacroProgram& program, std::size_t index) {
    OutputState& o = g_OutputState;
    {
        const std::string& name = program.files[index].name;
        if (name.empty()) {
            const std::string_view text = "No name for macro file.";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
            return false;
        }
        mSetFileNameText(name.data(), static_cast<INT4>(name.size()));
    }
    if (g_MacroSwitches.startNotice != 0 && index > 0)
        invocationErrorText("* Opening file " + program.files[index].name);
    const INT4 previous = o.iInputUnit;
    if (index == 0 && g_programMacroText) {
        // The text a program macro gave to run next stands for the invoked file.
        std::vector<std::string> text = std::move(*g_programMacroText);
        g_programMacroText.reset();
        std::size_t next = 0;
        const MacroLineSource fromText = [&text, &next](std::string& line) {
            if (next >= text.size())
                return false;
            line = text[next++];
            return true;
        };
        std::pair<INT4, INT4> areas{-1, -1};
        INT4 words = 0, chars = 0;
        if (!takeFileAreas(areas, words, chars))
            return false;
        mMacroCompileFile(fromText, program.files[index]);
        o.iInputUnit = previous;
        return finishCompiledFile(program, index, areas, words, chars, false);
    }
    if (index > 0) {
        // A call of a name that no file has, found among the program's own macros as at the prompt.
        if (const ProgramMacro own = programMacroFor(program.files[index].name)) {
            o.iInputUnit = previous;
            return compileProgramFile(program, index, own);
        }
    }
    INT4 unit = 0;
    mOpenCommandFile(CMDFILE_MACRO, CMDFILE_READ, unit);
    if (unit <= 0 || mGetErrorCount() > 0)
        return false;
    bool failed = false;
    const MacroLineSource source = [&](std::string& line) {
        if (failed)
            return false;
        const INT4 result = mReadCommandFileLine(unit, line);
        if (result < 0) {
            mReportCommandFileError(unit);
            failed = true;
        }
        return result == 0;
    };
    std::pair<INT4, INT4> areas{-1, -1};
    INT4 words = 0, chars = 0;
    bool compiled = takeFileAreas(areas, words, chars);
    if (compiled)
        mMacroCompileFile(source, program.files[index]);
    INT4 closing = unit;
    mOpenCommandFile(CMDFILE_MACRO, CMDFILE_CLOSE_INPUT, closing);
    o.iInputUnit = previous;
    if (!compiled)
        return false;
    return finishCompiledFile(program, index, areas, words, chars, failed);
}

// What follows the compilation of file `index`: its areas fitted, its calls resolved.
bool finishCompiledFile(MacroProgram& program, std::size_t index, std::pair<INT4, INT4> areas, INT4 words,
                        INT4 chars, bool failed) {
    g_objects.fileAreas.push_back(areas);
    if (failed || g_MacroErrors.currentSeverity > 5 || mGetErrorCount() > 0)
        return false;
    if (!fitFileAreas(program.files[index], g_objects.fileAreas.back(), words, chars))
        return false;
    mMacroResolveCalls(program, static_cast<INT4>(index));
    // The names of the files that the calls add go to the invocation's text buffer, and each
    // file takes an entry of 7 words of the file table.
    if (invocationTextUse(program) > g_objects.textBufferSize) {
        mMacroReportError(46, 0, 6, "MCREFR");
        return false;
    }
    if (static_cast<INT4>(std::min<std::size_t>(program.files.size(), 1000000)) * 7 >
        g_objects.fileTableSize) {
        mMacroReportError(46, 0, 6, "MCMODU");
        return false;
    }
    return g_swapping == 0 || swapOut(program.files[index]);
}

// The invoking line, without its comment.
std::string invokingLine() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 width = std::min<INT4>(r.lastNonBlank, static_cast<INT4>(sizeof r.lineBuffer));
    std::string line(r.lineBuffer, static_cast<std::size_t>(std::max<INT4>(width, 0)));
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos)
        line.erase(hash);
    return line;
}

// The invocation's record holds 5 words and 2 per further line: once the lines appended reach
// (capacity - 3) / 2 no further line is read.
bool recordFull(const std::vector<std::string>& lines) {
    if (static_cast<INT4>(lines.size()) - 1 < (g_objects.recordsSize - 3) / 2)
        return false;
    const std::string_view text = "Too many subcommand/continuation lines.";
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    return true;
}

// The invoking statement: its line and, after a line ending in ";", its subcommand lines up to
// one ending in "." or END. ABORT abandons the invocation.
std::vector<std::string> invokingStatement(bool& abort) {
    std::vector<std::string> lines{invokingLine()};
    StatementState& s = g_StatementState;
    auto last = [](const std::string& text) {
        const std::size_t p = text.find_last_not_of(' ');
        return p == std::string::npos ? ' ' : text[p];
    };
    // A main line ending in "&" (or "++") goes on on the next line.
    auto continued = [](const std::string& text) {
        const std::size_t p = text.find_last_not_of(' ');
        return p != std::string::npos && (text[p] == '&' || (p >= 1 && text[p] == '+' && text[p - 1] == '+'));
    };
    // Appends the lines that continue the last one; false when the reading stops there (the input
    // ended, which abandons the invocation, or the record is full).
    auto readContinuations = [&]() {
        for (int n = 0; n < 1000 && continued(lines.back()); ++n) {
            s.iReaderMode = READ_CONTINUATION;
            mReadStatement();
            s.iReaderMode = READ_COMMAND;
            if (s.bEndOfInput > 0) {
                mMacroReportError(6, 0, 6, "");
                abort = true;
                return false;
            }
            lines.push_back(invokingLine());
            if (recordFull(lines))
                return false;
        }
        return true;
    };
    if (!readContinuations())
        return lines;
    bool subcommands = last(lines.back()) == ';';
    for (int n = 0; n < 1000 && last(lines.back()) == ';'; ++n) {
        s.iReaderMode = READ_SUBCOMMAND;
        mReadStatement();
        s.iReaderMode = READ_COMMAND;
        if (s.bEndOfInput > 0) {
            mMacroReportError(6, 0, 6, "");
            abort = true;
            return lines;
        }
        const std::string line = invokingLine();
        const std::string word = mMacroCommandWord(line);
        if (word == "ABOR") {
            mMacroReportError(0, 0, 4, "");
            abort = true;
            return lines;
        }
        if (word == "HELP")
            continue;
        lines.push_back(line);
        if (recordFull(lines))
            return lines;
        if (word == "END ")
            break;
        // A subcommand line ending in "&" goes on on the next line too.
        if (!readContinuations())
            return lines;
    }
    if (subcommands && last(lines.back()) != '.' && mMacroCommandWord(lines.back()) != "END ") {
        mLinePutText(std::string("** NOTE ** ") + mStringText(MSG_NOTE_SUBCOMMAND_DOES_NOT_END_IN_OR));
        mLineEnd();
    }
    return lines;
}

// The macro file that the invoking line names: after "%", or after the command word.
std::map<std::string, ProgramMacro>& programMacros() {
    static std::map<std::string, ProgramMacro> macros;
    return macros;
}

// The program's own macro for a file name that names no file, or null.
ProgramMacro programMacroFor(const std::string& fileName) {
    if (fileName.empty() || programMacros().empty())
        return nullptr;
    // A macro file of the name, found as its open would find it, comes first.
    if (mMacroFileFound(fileName))
        return nullptr;
    std::string base = std::filesystem::path(fileName).stem().string();
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto it = programMacros().find(base);
    return it == programMacros().end() ? nullptr : it->second;
}

std::string invokedFileName() {
    const std::string line = invokingLine();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos)
        return {};
    if (line[p] == '%') {
        ++p;
    } else {
        while (p < line.size() && std::isalpha(static_cast<unsigned char>(line[p])))
            ++p;
    }
    return mMacroReadFileName(line.substr(p));
}

} // namespace

void mSetMacroSwitch(const INT4& code) {
    switch (code) {
    case 5:
        g_swapping = 1;
        break;
    case 6:
        g_MacroSwitches.errorSwitch = 1;
        break;
    case 7:
        g_MacroSwitches.startNotice = 1;
        break;
    case 9:
        g_swapping = 0;
        break;
    case 10:
        g_MacroSwitches.errorSwitch = 0;
        break;
    case 11:
        g_MacroSwitches.startNotice = 0;
        g_MacroSwitches.debugLevel = 0;
        break;
    default:
        mPutInternalError("MRCNTL  ", "052600");
        break;
    }
}

void mSetMacroDebugLevel(INT4 level) {
    g_MacroSwitches.debugLevel = level;
}

INT4 mMacroSwapping() {
    return g_swapping;
}

void mInvokeMacro() {
    SessionSettings settings;
    settings.keep();
    const INT4 layoutAtEntry = mIsLayoutMode();
    char decimal = '.', separator = ',';
    mGetInputDecimalByRef(decimal);
    mGetInputListSeparatorByRef(separator);
    INT4 resetFlag = 0;
    bool ran = false;
    if (mGetErrorCount() == 0) {
        if (g_iMacroLevel == 1 || g_iMacroLevel == 2) {
            const std::string_view text = "Recursive invocation of macro not allowed";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
        } else {
            ran = true;
            g_FreeReadState.lineLength = kMacroLineWidth;
            mResetMacroErrors();
            if (g_MacroSwitches.startNotice != 0) {
                invocationErrorText(
                    std::string("* DEBUGGING ON.") +
                    (g_MacroSwitches.errorSwitch != 0 ? "* PLUGGING-ALONG ON." : "* PLUGGING-ALONG OFF.") +
                    (g_swapping != 0 ? "* SWAPPING ON." : "* SWAPPING OFF."));
                invocationErrorText("* Starts compilation ...");
            }
            bool abort = false;
            MacroProgram program;
            program.files.push_back(MacroFile{invokedFileName(), {}});
            // The work space of the run; the cell store is compacted first so that the objects
            // find every free cell.
            mResetMacroObjects();
            mCompactCellStore(g_CellStore);
            g_objects = InvocationObjects{};
            if (!takeInvocationObjects()) {
                abort = true;
            } else {
                program.invocation = invokingStatement(abort);
                if (!abort && invocationTextUse(program) > g_objects.textBufferSize) {
                    mMacroReportError(46, 0, 6, "MRTOKN");
                    abort = true;
                }
            }
            if (!abort && !mMacroCheckInvocation(program.invocation))
                abort = true;
            bool compiled = !abort;
            if (compiled) {
                if (const ProgramMacro own = programMacroFor(program.files.front().name)) {
                    g_programMacroText.reset();
                    g_programMacroAfter = nullptr;
                    own(program.invocation);
                    if (g_programMacroText && mGetErrorCount() == 0) {
                        // Its text runs as the main routine, with no arguments of its own.
                        program.invocation.assign(1, "%" + program.files.front().name);
                    } else {
                        g_programMacroText.reset();
                        abort = true;
                        compiled = false;
                    }
                }
            }
            g_swapRecord = 1;
            endProgramCalls();
            if (g_swapping != 0 && !abort)
                compiled = mMacroScratchFile().open();
            for (std::size_t f = 0; f < program.files.size() && compiled; ++f)
                compiled = compileFile(program, f);
            const bool runnable = compiled && g_MacroErrors.highestSeverity <= 5 && mGetErrorCount() == 0;
            if (runnable) {
                g_MacroErrors.currentSeverity = 0;
                mMacroShrinkTextObject(g_objects.textBuffer, std::max<INT4>(invocationTextUse(program), 1));
                mMacroCompactTextPool();
                if (program.files.back().routines.empty())
                    mMacroReportError(17, 0, 4, "");
                else
                    mMacroExecute(program, resetFlag);
            }
            g_programMacroText.reset();
            endProgramCalls();
            if (g_programMacroAfter) {
                const std::function<void()> after = std::move(g_programMacroAfter);
                g_programMacroAfter = nullptr;
                after();
            }
            releaseInvocationObjects();
        }
    }
    if (ran) {
        mMacroScratchFile().close();
        g_iMacroLevel = -99;
        if (g_MacroErrors.highestSeverity > 2)
            mQueueMessage(0, ERROR_MSG);
        g_MacroErrors.currentSeverity = 0;
    }
    // The characters in force before the macro come back as they were.
    mSetInputDecimalByRef(std::string(1, decimal));
    mSetInputListSeparatorByRef(std::string(1, separator));
    g_FreeReadState.lineLength = settings.lineLength;
    if (ran && (g_MacroErrors.highestSeverity > 2 || resetFlag == 1)) {
        settings.restore();
        g_StatementState.iArgCount = 0;
        // A graph layout that the macro started and left open is ended as ENDLAYOUT would.
        if (mIsLayoutMode() != 0 && layoutAtEntry == 0 && g_layoutEnder != nullptr)
            g_layoutEnder();
        g_EngineWords.layoutMode = layoutAtEntry;
    }
}

void mRegisterProgramMacro(const std::string& name, ProgramMacro macro) {
    programMacros()[name] = macro;
}

void mRunMacroTextNext(std::vector<std::string> text, std::function<void()> afterRun) {
    g_programMacroText = std::move(text);
    g_programMacroAfter = std::move(afterRun);
}

void mSetMacroLayoutEnder(MacroLayoutEnder ender) {
    g_layoutEnder = ender;
}

bool mMacroIsProgramFile(INT4 index) {
    return g_programFiles.count(index) != 0;
}

INT4 mMacroRunProgramCall(MacroProgram& program, INT4 index, const std::vector<std::string>& callLines) {
    const auto own = g_programFiles.find(index);
    if (own == g_programFiles.end() || index < 0 || index >= static_cast<INT4>(program.files.size()))
        return -1;
    // A call of the same program macro that has not returned (a loop left it) ends first.
    endProgramCall(index);
    g_programMacroText.reset();
    g_programMacroAfter = nullptr;
    own->second(inWorksheetNames(callLines));
    std::optional<std::vector<std::string>> text = std::move(g_programMacroText);
    g_programMacroText.reset();
    std::function<void()> after = std::move(g_programMacroAfter);
    g_programMacroAfter = nullptr;
    auto fail = [&after](INT4 outcome) {
        if (after)
            after();
        return outcome;
    };
    if (mGetErrorCount() > 0)
        return fail(-1);
    if (!text)
        return fail(0);
    MacroFile compiled{program.files[static_cast<std::size_t>(index)].name, {}};
    std::size_t next = 0;
    const MacroLineSource fromText = [&text, &next](std::string& line) {
        if (next >= text->size())
            return false;
        line = (*text)[next++];
        return true;
    };
    std::pair<INT4, INT4> areas{-1, -1};
    INT4 words = 0, chars = 0;
    if (!takeFileAreas(areas, words, chars))
        return fail(-1);
    const INT4 severity = g_MacroErrors.highestSeverity;
    g_MacroErrors.highestSeverity = 0;
    mMacroCompileFile(fromText, compiled);
    const bool clean = g_MacroErrors.highestSeverity <= 2 && g_MacroErrors.currentSeverity <= 5 &&
                       mGetErrorCount() == 0 && !compiled.routines.empty();
    g_MacroErrors.highestSeverity = std::max(severity, g_MacroErrors.highestSeverity);
    if (!clean || !fitFileAreas(compiled, areas, words, chars)) {
        releaseObject(MOBJ_TEXT, areas.second);
        releaseObject(MOBJ_INTEGERS, areas.first);
        if (g_MacroErrors.currentSeverity < 3)
            g_MacroErrors.currentSeverity = 3;
        return fail(-1);
    }
    g_programFileAreas[index] = areas;
    g_programFileAfter[index] = std::move(after);
    MacroFile& file = program.files[static_cast<std::size_t>(index)];
    file.routines = std::move(compiled.routines);
    file.swapRecord = 0;
    file.swappedOut = false;
    // The files that the text calls are compiled now, found as any called file is.
    const std::size_t known = program.files.size();
    mMacroResolveCalls(program, index);
    if (g_swapping != 0 && !swapOut(program.files[static_cast<std::size_t>(index)]))
        return -1;
    for (std::size_t f = known; f < program.files.size(); ++f) {
        if (!compileFile(program, f)) {
            if (g_MacroErrors.currentSeverity < 3)
                g_MacroErrors.currentSeverity = 3;
            return -1;
        }
    }
    return 1;
}

void mMacroProgramCallEnded(INT4 index) {
    endProgramCall(index);
}

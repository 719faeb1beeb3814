#include "command/macro/macro_invocation.h"
#include "command/macro/macro_invocation_check.h"

#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_executor.h"
#include "command/macro/macro_statement_reader.h"
#include "command/macro/macro_swap_file.h"
#include "command/statement_reader.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cctype>
#include <string>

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

// The session settings that a failed macro, or one that asked for it, gives back.
struct SessionSettings {
    INT4 detailLevel = 0;
    INT4 savedDetailLevel = 0;
    INT4 outputWidth = 0;
    INT4 echo = 0;
    INT4 lineLength = 0;
    MacroSwitches switches;

    void keep() {
        detailLevel = g_OutputState.iDetailLevel;
        savedDetailLevel = g_SessionControl.iSavedDetailLevel;
        outputWidth = g_OutputState.iOutputWidth;
        echo = g_SessionControl.bEchoExecLines;
        lineLength = g_FreeReadState.lineLength;
        switches = g_MacroSwitches;
    }
    void restore() const {
        g_OutputState.iDetailLevel = detailLevel;
        g_SessionControl.iSavedDetailLevel = savedDetailLevel;
        g_OutputState.iOutputWidth = outputWidth;
        g_SessionControl.bEchoExecLines = echo;
        g_MacroSwitches = switches;
    }
};

void errorText(std::string_view text) {
    mLinePutText(text);
    mLineEndAsError();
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
        errorText("* Opening file " + program.files[index].name);
    const INT4 previous = o.iInputUnit;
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
    mMacroCompileFile(source, program.files[index]);
    INT4 closing = unit;
    mOpenCommandFile(CMDFILE_MACRO, CMDFILE_CLOSE_INPUT, closing);
    o.iInputUnit = previous;
    if (failed || g_MacroErrors.currentSeverity > 5 || mGetErrorCount() > 0)
        return false;
    mMacroResolveCalls(program, static_cast<INT4>(index));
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
    for (int n = 0; n < 1000 && continued(lines.back()); ++n) {
        s.iReaderMode = READ_CONTINUATION;
        mReadStatement();
        s.iReaderMode = READ_COMMAND;
        if (s.bEndOfInput > 0) {
            mMacroReportError(6, 0, 6, "");
            abort = true;
            return lines;
        }
        lines.push_back(invokingLine());
    }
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
        if (word == "END ")
            break;
    }
    if (subcommands && last(lines.back()) != '.' && mMacroCommandWord(lines.back()) != "END ") {
        mLinePutText("** NOTE ** Subcommand does not end in . or ;");
        mLineEnd();
    }
    return lines;
}

// The macro file that the invoking line names: after "%", or after the command word.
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
        break;
    default:
        mPutInternalError("MRCNTL  ", "052600");
        break;
    }
}

INT4 mMacroSwapping() {
    return g_swapping;
}

void mInvokeMacro() {
    SessionSettings settings;
    settings.keep();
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
                errorText(
                    std::string("* DEBUGGING ON.") +
                    (g_MacroSwitches.errorSwitch != 0 ? "* PLUGGING-ALONG ON." : "* PLUGGING-ALONG OFF.") +
                    (g_swapping != 0 ? "* SWAPPING ON." : "* SWAPPING OFF."));
                errorText("* Starts compilation ...");
            }
            bool abort = false;
            MacroProgram program;
            program.files.push_back(MacroFile{invokedFileName(), {}});
            program.invocation = invokingStatement(abort);
            if (!abort && !mMacroCheckInvocation(program.invocation))
                abort = true;
            bool compiled = !abort;
            g_swapRecord = 1;
            if (g_swapping != 0)
                compiled = mMacroScratchFile().open();
            for (std::size_t f = 0; f < program.files.size() && compiled; ++f)
                compiled = compileFile(program, f);
            const bool runnable = compiled && g_MacroErrors.highestSeverity <= 5 && mGetErrorCount() == 0;
            if (runnable) {
                g_MacroErrors.currentSeverity = 0;
                if (program.files.back().routines.empty())
                    mMacroReportError(17, 0, 4, "");
                else
                    mMacroExecute(program, resetFlag);
            }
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
    }
}

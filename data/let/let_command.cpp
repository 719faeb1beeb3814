// The LET command: the raw statement text is taken from the reader's statement buffer,
// continuation lines are read through the reader, and the statement runs on the current
// worksheet.
#include "data/let/let_command.h"

#include "command/dialog/dialog_commands.h"
#include "command/statement_reader.h"
#include "data/let/let_language.h"
#include "data/let/let_where.h"
#include "data/let/let_worksheet_workspace.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <string>

namespace {

// The current line of the statement buffer without its trailing blanks.
std::string bufferLine() {
    const FreeReadState& r = g_FreeReadState;
    INT4 length = std::clamp<INT4>(r.lineLength, 0, static_cast<INT4>(sizeof r.lineBuffer));
    while (length > 0 && (r.lineBuffer[length - 1] == ' ' || r.lineBuffer[length - 1] == '\0'))
        --length;
    return std::string(r.lineBuffer, static_cast<std::size_t>(length));
}

// Reads the next line of a continued statement; false at the end of the input.
bool readContinuationLine(std::string& line) {
    StatementState& s = g_StatementState;
    const INT4 mode = s.iReaderMode;
    s.iReaderMode = READ_CONTINUATION;
    mReadStatement();
    s.iReaderMode = mode;
    if (s.bEndOfInput > 0)
        return false;
    line = bufferLine();
    return true;
}

} // namespace

INT4 mExecuteLetStatement(INT4 execute, INT4 report) {
    if (mGetErrorCount() > 0)
        return 0;
    LetSource source;
    source.firstLine = bufferLine();
    source.nextLine = readContinuationLine;
    source.macroRunning = g_iMacroLevel > 0;
    source.conditionColumn = g_iConditionColumn;
    LetReportContext context;
    if (report != 0)
        context.echo = [] { mEchoInputLineForced(); };
    context.generatedCommand = mIsDialogCommand();
    LetWorksheetWorkspace workspace;
    if (execute != 0) {
        mRunLetText(source, workspace, context);
    } else {
        LetErrors errors;
        LetProgram program;
        mCompileLetStatement(source, workspace, program, errors);
        mPrintLetReport(errors, context);
    }
    workspace.finish();
    return 0;
}

void mExecuteLetCommand(INT4& result) {
    result = mExecuteLetStatement(1, 1);
}

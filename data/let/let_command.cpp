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
#include "services/variable_kind.h"
#include "worksheet/access.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The current line of the statement buffer without its trailing blanks.
std::string letCommandBufferLine() {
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
    line = letCommandBufferLine();
    return true;
}

// The Calculator's new result column, waiting for its LET (column 0: none).
struct UnfilledColumn {
    INT4 column = 0;
    std::string name;
};
UnfilledColumn g_unfilledColumn;

void eraseUnfilledColumn() {
    const UnfilledColumn pending = std::exchange(g_unfilledColumn, UnfilledColumn{});
    if (pending.column <= 0)
        return;
    INT4 kind = 0, number = 0;
    if (mIsLabelUsed(pending.name.c_str(), &kind, &number) == 0 || kind != COLUMN_VARIABLE ||
        number != pending.column)
        return;
    if (mGetRCRowCt(COLUMN_VARIABLE, pending.column) <= 0)
        mEraseVariable(COLUMN_VARIABLE, pending.column);
}

} // namespace

void mEraseColumnUnlessLetFills(INT4 column, const std::string& name) {
    g_unfilledColumn = {column, name};
}

INT4 mExecuteLetStatement(INT4 execute, INT4 report) {
    if (mGetErrorCount() > 0) {
        if (execute != 0)
            eraseUnfilledColumn();
        return 0;
    }
    LetSource source;
    source.firstLine = letCommandBufferLine();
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
    if (execute != 0)
        eraseUnfilledColumn();
    return 0;
}

void mExecuteLetCommand(INT4& result) {
    result = mExecuteLetStatement(1, 1);
}

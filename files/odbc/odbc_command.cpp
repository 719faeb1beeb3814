// The ODBC command: ODBC; with the subcommands Connect (the data source or connection string),
// SQLString (the query) and COLUMN (the target columns). Several texts of one subcommand are
// joined without separators, so that a long text can be continued on further lines.
#include "files/odbc/odbc_import.h"
#include "files/odbc/odbc_state.h"

#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/text_cells.h"

#include <string>
#include <vector>

namespace {

constexpr INT4 kMaxArguments = 40;
constexpr INT4 kOdbcCommandMaxSubcommandLines = 30000;

struct OdbcCommand {
    bool failed = false;
    std::string connection, sql;
    bool hasConnection = false, hasSql = false;
    std::vector<INT4> columns;
};
OdbcCommand C;

// The subcommand words, each matched on its first four letters: Connect, SQLString, COLUMN.
constexpr char kWords[] = "CONNSQLSCOLU";
// Texts (or constants holding text), and columns; their counts are checked here.
constexpr INT4 kCodes[] = {10958, 10958, 920};

// Appends the line's text arguments to `text`; false (message queued) when the line does not
// hold 1 to 40 texts.
bool takeTexts(std::string& text, bool& given) {
    const INT4 count = g_StatementState.iArgCount;
    if (count < 1 || count > kMaxArguments) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return false;
    }
    for (INT4 n = 1; n <= count; ++n) {
        if (mIsTextArgument(n) != 1) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return false;
        }
        const INT4 ref = mGetTextArgumentRef(n);
        const INT4 length = mGetTextRefLength(ref);
        std::string piece(static_cast<std::size_t>(std::max<INT4>(length, 0)), ' ');
        INT4 used = 0;
        if (length > 0)
            mCopyTextRef(ref, length, piece.data(), used);
        piece.resize(static_cast<std::size_t>(std::clamp<INT4>(used, 0, length)));
        text += piece;
    }
    given = true;
    return true;
}

bool takeColumns() {
    const INT4 count = g_StatementState.iArgCount;
    if (count < 1 || count > kMaxArguments) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return false;
    }
    C.columns.clear();
    for (INT4 n = 1; n <= count; ++n) {
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return false;
        }
        C.columns.push_back(mGetArgId(n));
    }
    return true;
}

} // namespace

void mParseODBC() {
    C = OdbcCommand{};
    if (mLastNonBlankCharacter() != ';')
        return;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 3,
        .maxLines = kOdbcCommandMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_ILLEGAL_ARGUMENT,
        .stopRequested = [] { return mGetErrorCount() > 0; },
        .onKeyword =
            [](const SubcommandLine& line) {
                bool taken = false;
                switch (line.entry()) {
                case 1:
                    taken = takeTexts(C.connection, C.hasConnection);
                    break;
                case 2:
                    taken = takeTexts(C.sql, C.hasSql);
                    break;
                case 3:
                    taken = takeColumns();
                    break;
                default:
                    mPutInternalError("ODBC    ", "048000");
                    break;
                }
                return taken ? SubcommandStep::Next : SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted)
        C.failed = true;
}

void mExecODBC() {
    if (C.failed || mGetErrorCount() > 0)
        return;
    if (!mODBCEnterCommandMode()) {
        // The query dialog has imported the data already: report the source and let it go.
        mODBCFinish();
        return;
    }
    if (!C.hasConnection || !C.hasSql) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    bool success = false;
    mODBCImportCommand(C.connection.c_str(), C.sql.c_str(), C.columns.data(),
                       static_cast<INT4>(C.columns.size()), success);
    C = OdbcCommand{};
    if (success)
        mODBCFinish();
}

OdbcState& mODBCState() {
    static OdbcState state;
    return state;
}

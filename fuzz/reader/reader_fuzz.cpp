// Fuzz target: the input is the text of an exec file. Its lines are read as commands by the
// statement reader (which scans their arguments, with continuation lines), statements that end
// in ";" have their subcommand lines read against a small keyword table, HELP lines build
// their help key, and every line is also read as a data line, token by token in each scan
// context, and as fixed fields. Nothing may crash or read outside its buffers.
#include "app/startup/engine_reset.h"
#include "command/argument_scanner.h"
#include "command/command_files.h"
#include "command/command_help.h"
#include "command/fixed_field_reader.h"
#include "command/statement_reader.h"
#include "command/subcommand_reader.h"
#include "command/token_scanner.h"
#include "host/win/msgbox.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr INT4 kMaxStatements = 200;
constexpr char kWords[] = "ALPHBETABY  OWN TEXT";
constexpr INT4 kCodes[] = {2218, 11995, 1920, -1, 1260};

std::string g_path;

// Session output is checked for what it reads, not kept.
class DiscardingLink final : public SessionLink {
public:
    void appendPendingOutput(std::string_view, bool) override {}
    void collectErrorText(std::string_view, bool) override {}
    bool commandsEnabled() override { return true; }
    bool yieldAndCheckBreak() override { return false; }
    bool readReplyLine(std::string&) override { return false; }
    void activateSessionWindow() override {}
    void interruptQueuedCommands() override {}
    void echoPendingCommand() override {}
    void goToEnd() override {}
    void setOutputTitleText(std::string_view) override {}
    void setOutputSectionKind(INT4) override {}
};

DiscardingLink g_link;

void setUp() {
    host::setMessageBoxResponder(
        [](const host::MessageBoxRequest& box) { return host::defaultAnswer(box.type); });
    mResetEngineState();
    mSetSessionLink(&g_link);
    mAddWorksheet(1);
    CmWorksheet* sheet = mGetCurrentWorksheet();
    sheet->mGetVariable(1, COLUMN_VARIABLE)->mSetLabel("Sales Q1", false, false, false, false);
    const double three = 3;
    sheet->mGetVariable(5, CONSTANT_VARIABLE)->cmVarData.mSetNumericValues(1, 1, &three, false);
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = std::string(folder) + "/ksx_reader_fuzz_" + std::to_string(getpid()) + ".txt";
}

// Scans the current line in every way that does not read further lines.
void scanCurrentLine() {
    const FreeReadState saved = g_FreeReadState;
    for (INT4 context : {SCAN_NORMAL, SCAN_GRAPH_LIST, SCAN_MODEL}) {
        g_FreeReadState = saved;
        g_FreeReadState.scanPosition = 1;
        g_iScanContext = context;
        mSetErrorCount(0);
        for (INT4 n = 0; n < 600; ++n) {
            INT4 cls = 0, type = 0;
            char ch = ' ';
            mScanArgument(cls, type, ch);
            if ((cls == TOKEN_VALUE && type == TOKEN_END) || g_StatementState.bEndOfInput > 0)
                break;
            if (g_FreeReadState.tokenKind < 0)
                mSetErrorCount(0);
        }
    }
    g_iScanContext = SCAN_NORMAL;
    g_FreeReadState = saved;
    INT4 position = 1, result = 0;
    mClearMessages();
    mReadQuotedName(position, result);
    mClearMessages();
    (void)mBuildHelpKey();
    INT4 errors = 0;
    const INT4 last = std::min<INT4>(g_FreeReadState.lastNonBlank, 400);
    // The first field is reported in full; the others only read.
    for (INT4 first = 1; first <= last; first += 7) {
        for (INT4 decimals = 0; decimals < 3; ++decimals)
            mReadFieldNumber(false, first, std::min(last, first + 9), decimals, first, 1, errors);
        g_FieldReports.reportingOff = true;
    }
    mResetFieldReports();
    g_FreeReadState = saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        setUp();
        ready = true;
    }
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const INT4 top = g_CellStoreState.top;
    mClearMessages();
    mSetFileNameText(g_path.data(), static_cast<INT4>(g_path.size()));
    INT4 unit = 0;
    mOpenCommandFile(CMDFILE_EXEC, CMDFILE_READ, unit);
    if (unit == 0)
        return 0;
    g_OutputState.iInputUnit = unit;
    g_OutputState.bInteractive = static_cast<INT4>(size % 2);
    g_StatementState.bEndOfInput = 0;
    for (INT4 n = 0; n < kMaxStatements && g_StatementState.bEndOfInput <= 0; ++n) {
        mClearMessages();
        mClearArgs();
        g_StatementState.iReaderMode = READ_COMMAND;
        mReadStatement();
        if (g_StatementState.bEndOfInput > 0)
            break;
        scanCurrentLine();
        if (std::memcmp(g_StatementState.szCommandWord, "HELP", 4) == 0)
            mShowCommandHelp(0);
        const INT4 last = g_FreeReadState.lastNonBlank;
        if (last >= 1 && g_FreeReadState.lineBuffer[last - 1] == ';') {
            INT4 keyword = 0, ended = 0, more = 0;
            for (INT4 k = 0; k < kMaxStatements && g_StatementState.bEndOfInput <= 0; ++k) {
                mReadSubcommand(kWords, kCodes, 5, keyword, ended, more);
                if (more != 0 || keyword == SUBC_ABORT)
                    break;
            }
        }
        mClearMessages();
        g_StatementState.iReaderMode = READ_DATA_FREE;
        mScanArgumentList();
    }
    mCloseCommandFiles(1, 0);
    g_OutputState.iInputUnit = g_OutputState.iTerminalInputUnit;
    mClearMessages();
    mSetCellStoreTop(top);
    mInitKeywordLists();
    return 0;
}

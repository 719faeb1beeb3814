#include "command/dispatcher.h"
#include "command/macro/macro_invocation.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/command_dictionary.h"
#include "command/command_files.h"
#include "command/command_help.h"
#include "command/dialog/dialog_commands.h"
#include "command/session_loop.h"
#include "command/skip_after_error.h"
#include "command/state_names.h"
#include "commands/command_ids.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/random.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/yield_loop.h"
#include "session/line_store.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_data.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// The commands that the dispatcher runs itself are named in "commands/command_ids.h" (the
// command table's section "-").
constexpr INT4 kSessionCommandCount = 137;

std::map<std::pair<INT4, INT4>, CommandRoutines> g_registry;
INT4 g_caseSwitch = 0;
bool g_characterGraphNoteWritten = false;

using state_names::C;
using state_names::O;
using state_names::S;

void dispatchErrorLine(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

void dispatchPlainLine(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

void unknownCommand() {
    mSetSeverityLevel(3);
    mQueueMessage(MSG_UNKNOWN_COMMAND, ERROR_GRADE_MSG);
    mFlushMessages();
    if (!mInputAtInteractiveTerminal() && S.bEndOfInput <= 0)
        mSkipAfterError();
}

// Runs the registered routines of a command, or says that the command is not available.
void runRegistered(INT4 group, INT4 number, INT4& result) {
    const CommandRoutines* routines = mFindCommandRoutines(group, number);
    if (routines == nullptr || routines->reader == nullptr) {
        mQueueMessage(MSG_NOT_AVAILABLE, ERROR_MSG);
        return;
    }
    routines->reader(result);
    // A reader rejects its statement by queuing an error: the executor then does not run.
    if (routines->executor != nullptr && mGetErrorCount() == 0)
        routines->executor(result);
}

// The first argument as an integer, for the settings commands; false when it was refused.
bool integerArgument(INT4& value) {
    mSetSeverityLevel(3);
    const INT4 before = mGetErrorCount();
    value = mGetArgInteger(1);
    return mGetErrorCount() == before;
}

void refuse() {
    mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
}

void setDetailLevel(INT4 level) {
    O.iDetailLevel = level;
    C.iSavedDetailLevel = level;
}

// BRIEF and NOBRIEF: without an argument the level `start`; with one, the argument (0 to 8, above
// 6 taken as 6). A refused argument leaves the level as it was.
void execBrief(INT4 start) {
    if (S.iArgCount < 1) {
        setDetailLevel(start);
        return;
    }
    INT4 k = 0;
    if (!integerArgument(k))
        return;
    if (k < 0 || k > 8) {
        refuse();
        return;
    }
    setDetailLevel(std::min<INT4>(k, 6));
}

// `stopOnAnyError`: the setting is left alone while any error is in force, a severe error of an
// earlier command of an exec file or batch session included.
void execRangeSetting(INT4 low, INT4 high, INT4& setting, bool stopOnAnyError) {
    INT4 k = 0;
    if (!integerArgument(k) || (stopOnAnyError && mGetErrorCount() > 0))
        return;
    if (k < low || k > high) {
        refuse();
        return;
    }
    setting = k;
}

void execInputWidth() {
    INT4 k = 0;
    if (!integerArgument(k))
        return;
    if (k < 9 || k > 512) {
        refuse();
        return;
    }
    g_FreeReadState.lineLength = k;
    std::memset(g_FreeReadState.lineBuffer, ' ', 516);
}

void execOutputWidth() {
    INT4 w = 0;
    if (!integerArgument(w) || mGetErrorCount() > 0)
        return;
    if (w < 30 || w > 132) {
        refuse();
        return;
    }
    O.iOutputWidth = w;
    O.iRestoredOutputWidth = w;
    C.iFieldsPerLine = std::min<INT4>((w - 3) / 12, 10);
    C.iGraphWidth = std::min<INT4>(C.iGraphWidth, w - 18);
}

void execOutputHeight() {
    INT4 h = 0;
    if (!integerArgument(h))
        return;
    if (h != 0 && h < 10) {
        refuse();
        return;
    }
    if (mSessionIsInteractive())
        O.iScreenHeight = h;
    else
        O.iBatchHeight = h;
    if (O.iOutputUnit == O.iTerminalUnit)
        O.iPageLength = h;
    else if (h > 0 && O.iBatchHeight > 0)
        O.iPageLength = std::min(O.iFileHeight, h);
    else
        O.iPageLength = h + O.iFileHeight;
}

void execZerr() {
    mSetSevereErrorCount(0);
    mSetErrorCount(0);
    mSetMessageContext(0);
}

void dispatchSession(INT4& result) {
    const INT4 number = S.iCommandNumber;
    S.iStatementStatus = number;
    switch (number) {
    case CMD_BATC:
        mSetSessionInteractive(false);
        break;
    case CMD_TSHA:
        mSetSessionInteractive(true);
        break;
    case CMD_BRIE:
        execBrief(2);
        break;
    case CMD_NOBR:
        execBrief(3);
        break;
    case CMD_CONS:
    case CMD_CONS2:
        C.bFitConstant = 1;
        break;
    case CMD_NOCO:
        C.bFitConstant = 0;
        break;
    case CMD_ECHO:
        C.bEchoExecLines = 1;
        break;
    case CMD_NOEC:
        C.bEchoExecLines = 0;
        break;
    case CMD_LC:
    case CMD_UC:
        g_caseSwitch = number == CMD_UC ? 1 : 0;
        break;
    case CMD_HEIG:
        execRangeSetting(5, 400, C.iGraphHeight, false);
        break;
    case CMD_WIDT:
        execRangeSetting(10, 150, C.iGraphWidth, true);
        break;
    case CMD_IW:
        execInputWidth();
        break;
    case CMD_OW:
        execOutputWidth();
        break;
    case CMD_OH:
        execOutputHeight();
        break;
    case CMD_NEWP:
        mSetSeverityLevel(3);
        mLinePageControl(-1);
        break;
    case CMD_NOTE:
        mImportantOutput();
        break;
    case CMD_ZERR:
        execZerr();
        break;
    case CMD_EXIT:
    case CMD_QUIT:
    case CMD_STOP:
        result = COMMAND_LEAVE;
        break;
    case CMD_REST:
        result = COMMAND_RESTART;
        break;
    case CMD_END:
    case CMD_ENDO:
    case CMD_NRC:
        break;
    case CMD_NEWS:
    case CMD_STOR:
        dispatchErrorLine(std::string("* NOTE * ") +
                          mStringText(MSG_NOTE_COMMAND_NOT_SUPPORTED_IN_THIS_VERSION));
        break;
    case CMD_ALPH:
    case CMD_DAAA:
    case CMD_DUMP:
    case CMD_LOGL:
    case CMD_SYS:
    case CMD_SYST:
        unknownCommand();
        break;
    case CMD_BASE:
        mExecBase();
        break;
    case CMD_EXEC:
        mExecExec();
        break;
    case CMD_JOUR:
        mExecJournal();
        break;
    case CMD_NOJO:
        mExecNoJournal();
        break;
    case CMD_HELP:
        mShowCommandHelp(0);
        break;
    default:
        if (number < 1 || number > kSessionCommandCount)
            mPutInternalError("MCONTROL", "159600");
        else
            runRegistered(GROUP_SESSION, number, result);
        break;
    }
}

void writeGraphicsNote(bool professional) {
    if (mIsDialogCommand())
        return;
    if (professional) {
        dispatchPlainLine("* NOTE  * Professional Graphics are enabled.");
        dispatchPlainLine("          Standard Graphics are disabled.");
        dispatchPlainLine("          Use the GSTD command to enable Standard Graphics.");
    } else {
        dispatchPlainLine("* NOTE  * Standard Graphics are enabled.");
        dispatchPlainLine("          Professional Graphics are disabled.");
        dispatchPlainLine("          Use the GPRO command to enable Professional Graphics.");
    }
}

} // namespace

void mRegisterCommand(INT4 group, INT4 number, CommandRoutines routines) {
    g_registry[{group, number}] = routines;
}

const CommandRoutines* mFindCommandRoutines(INT4 group, INT4 number) {
    const auto it = g_registry.find({group, number});
    return it == g_registry.end() ? nullptr : &it->second;
}

void mClearCommandRegistry() {
    g_registry.clear();
}

void mDispatchCommand(INT4& result) {
    result = COMMAND_CONTINUE;
    // Extremes of columns found while a command read them serve the formats derived after that
    // command; a command run before those are derived (in a macro) may write the cells in place.
    mForgetKnownExtremes();
    mSetCommandRunning();
    C.iSavedDetailLevel = O.iDetailLevel;
    try {
        // A break point of the command's computation stops it here when the user breaks
        // (services/user_break.h): the latch stays set, and the session loop says so.
        CmBreakCatcher catcher;
        switch (S.iCommandGroup) {
        case GROUP_ARITHMETIC:
        case GROUP_SESSION:
        case GROUP_DIRECTORY:
            mDispatchGroup123(result);
            break;
        case GROUP_DESIGN:
            mDispatchDesignCommand(result);
            break;
        case GROUP_SPECIAL:
            mDispatchStatCommand(result);
            break;
        case GROUP_PRO_GRAPH:
            mDispatchProGraph(result);
            break;
        case GROUP_CHAR_GRAPH:
            mDispatchCharGraph(result);
            break;
        default:
            mPutInternalError("MCONTROL", "146000");
            break;
        }
    } catch (const CmUserBreak&) {
        result = COMMAND_CONTINUE;
        g_bBreakLatched = 1;
        mLineClearBuffer();
        mRunStoppedCommandCleanups();
    }
    C.iSavedDetailLevel = std::clamp<INT4>(C.iSavedDetailLevel, 0, 6);
    O.iDetailLevel = C.iSavedDetailLevel;
    mClearCommandRunning();
}

void mDispatchGroup123(INT4& result) {
    switch (S.iCommandGroup) {
    case GROUP_ARITHMETIC:
        if (S.iReaderVerdict < 1 || S.iReaderVerdict > 4)
            mPutInternalError("MCONTROL", "154800");
        else
            runRegistered(GROUP_ARITHMETIC, S.iReaderVerdict, result);
        break;
    case GROUP_SESSION:
        dispatchSession(result);
        break;
    case GROUP_DIRECTORY:
        if (S.iCommandNumber == CMD_DIR_ZZZZ)
            unknownCommand();
        else if (S.iCommandNumber < 1 || S.iCommandNumber > 5)
            mPutInternalError("MCONTROL", "161200");
        else
            runRegistered(GROUP_DIRECTORY, S.iCommandNumber, result);
        break;
    default:
        mPutInternalError("MCONTROL", "161600");
        break;
    }
}

void mDispatchProGraph(INT4& result) {
    if (S.iCommandGroup != GROUP_PRO_GRAPH) {
        mPutInternalError("MCONTROL", "383400");
        return;
    }
    const INT4 number = S.iCommandNumber;
    if (number != CMD_PRO_GPRO && number != CMD_PRO_GSTD && C.bProfessionalGraphics == 0) {
        mQueueMessage(MSG_PRO_GRAPHICS_DISABLED, ERROR_MSG);
        return;
    }
    if (number == CMD_PRO_GPRO) {
        C.bProfessionalGraphics = 1;
        writeGraphicsNote(true);
    } else if (number == CMD_PRO_GSTD) {
        C.bProfessionalGraphics = 0;
        if (!g_characterGraphNoteWritten) {
            g_characterGraphNoteWritten = true;
            mEchoPendingCommand();
            dispatchErrorLine("* NOTE  * Character graphs are obsolete.");
            dispatchErrorLine("");
        }
        writeGraphicsNote(false);
    } else if (number < 1 || number > 25) {
        mPutInternalError("MCONTROL", "388200");
    } else {
        runRegistered(GROUP_PRO_GRAPH, number, result);
    }
}

void mDispatchCharGraph(INT4& result) {
    if (S.iCommandGroup != GROUP_CHAR_GRAPH) {
        mPutInternalError("MCONTROL", "440000");
        return;
    }
    if (S.iCommandNumber < 1 || S.iCommandNumber > 19)
        mPutInternalError("MCONTROL", "440800");
    else
        runRegistered(GROUP_CHAR_GRAPH, S.iCommandNumber, result);
}

void mDispatchStatCommand(INT4& result) {
    if (S.iCommandGroup != GROUP_SPECIAL) {
        mPutInternalError("MCONTROL", "331200");
        return;
    }
    switch (S.iCommandNumber) {
    case CMD_SPC_XTA:
        dispatchPlainLine("Greetings from local routine xta");
        break;
    case CMD_SPC_MC:
    case CMD_SPC_MCEX:
        result = COMMAND_MACRO;
        break;
    case CMD_SPC_DEBU:
        mSetMacroSwitch(S.iCommandNumber + 2);
        // DEBUG n: the level of the macro compiler's listings; above 7 it lists the records of
        // every routine it compiles.
        if (S.iArgCount >= 1 && mGetArgKind(1) == ARG_NUMBER)
            mSetMacroDebugLevel(static_cast<INT4>(std::clamp(mGetArgNumber(1), -1.0, 99.0)));
        break;
    case CMD_SPC_SWAP:
    case CMD_SPC_PLUG:
    case CMD_SPC_NOSW:
    case CMD_SPC_NOPL:
    case CMD_SPC_NODE:
        mSetMacroSwitch(S.iCommandNumber + 2);
        break;
    case CMD_SPC_NOPR:
        C.bConfirmPrompts = 0;
        break;
    case CMD_SPC_YIEL:
    case CMD_SPC_NOYI: {
        const INT4 on = S.iCommandNumber == CMD_SPC_YIEL ? 1 : 0;
        mSetYieldEnabled(on);
        break;
    }
    case CMD_SPC_HIER:
        break;
    case CMD_SPC_TITL:
        C.bShowTitles = 1;
        break;
    case CMD_SPC_NOTI:
        C.bShowTitles = 0;
        break;
    default:
        runRegistered(GROUP_SPECIAL, S.iCommandNumber, result);
        break;
    }
}

void mDispatchDesignCommand(INT4& result) {
    if (S.iCommandGroup != GROUP_DESIGN) {
        mPutInternalError("MCONTROL", "647600");
        return;
    }
    const INT4 number = S.iCommandNumber;
    if (number >= 1 && number <= 5)
        runRegistered(GROUP_DESIGN, number, result);
    else
        mPutInternalError("MCONTROL", number == 6 ? "654100" : "654800");
}

void mExecBase() {
    if (mGetErrorCount() > 0)
        return;
    if (S.iArgCount == 0) {
        double base = 0.0;
        mGetRandomBase(base);
        mLineEnd();
        mLinePutText("The base for random numbers is ");
        mLinePutFixed(base, 15, 0);
        mLineEnd();
        if (O.iDetailLevel >= 3) {
            mLinePutText("The 3 seeds are ");
            mLinePutInteger(g_RandomState.x, 0);
            mLineSkip(1);
            mLinePutInteger(g_RandomState.y, 0);
            mLineSkip(1);
            mLinePutInteger(g_RandomState.z, 0);
            mLineEnd();
        }
        mLineEnd();
        return;
    }
    if (S.iArgCount > 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    const INT4 before = mGetErrorCount();
    const double base = mGetArgReal(1);
    if (mGetErrorCount() > before)
        return;
    if (base == kMissingValue) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    mSetRandomBase(base);
}

void mExecExec() {
    if (mGetErrorCount() > 0)
        return;
    const INT4 used = mGetFileNameArgument();
    const INT4 after = S.iArgCount - used;
    INT4 repeat = 1;
    if (after > 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (after == 1) {
        repeat = mGetArgInteger(used + 1);
        if (mGetErrorCount() > 0)
            return;
    }
    if (repeat <= 0 || mGetSevereErrorCount() > 0)
        return;
    INT4 unit = 0;
    const INT4 severe = mGetSevereErrorCount();
    mOpenCommandFile(CMDFILE_EXEC, CMDFILE_READ, unit);
    if (mGetSevereErrorCount() > severe || unit == 0)
        return;
    C.aiExecRepeat[C.iExecDepth] = repeat;
    C.aiExecPass[C.iExecDepth] = 1;
    O.iInputUnit = unit;
}

void mExecJournal() {
    if (mGetErrorCount() > 0)
        return;
    if (C.iJournalUnit > 0) {
        dispatchErrorLine("* WARNING * A journal file is already open.");
        dispatchErrorLine("          * Use the NOJOURNAL command first.");
        return;
    }
    INT4 unit = 0;
    mOpenCommandFile(CMDFILE_JOURNAL, CMDFILE_WRITE, unit);
    C.iJournalUnit = unit;
}

void mExecNoJournal() {
    if (S.iArgCount > 0 || S.iTextArgLength > 0)
        mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, NOTE_MSG);
    INT4 unit = C.iJournalUnit;
    if (unit > 0)
        mOpenCommandFile(CMDFILE_JOURNAL, CMDFILE_CLOSE_OUTPUT, unit);
    C.iJournalUnit = 0;
}

INT4 mGetCaseSwitch() {
    return g_caseSwitch;
}

void mResetDispatcherState() {
    g_caseSwitch = 0;
    g_characterGraphNoteWritten = false;
}

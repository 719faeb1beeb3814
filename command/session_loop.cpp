#include "command/session_loop.h"

#include "host/sys/disk_names.h"

#include "command/dialog/table_saved.h"

#include "base/resource_text.h"
#include "command/command_feed.h"
#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/session_reset.h"
#include "command/skip_after_error.h"
#include "command/state_names.h"
#include "command/statement_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/replaced_characters.h"
#include "services/run_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/yield_loop.h"
#include "session/line_store.h"
#include "session/session_output.h"
#include "worksheet/access.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_words.h"
#include "worksheet/store_bridge.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using state_names::C;
using state_names::O;
using state_names::S;

bool firstRound = true;
RestartProjectHook g_restartProjectHook = nullptr;

void checkCancellation() {
    if (!mInputAtTerminal()) {
        mYieldLoop();
        if (g_bBreakLatched == 0)
            g_bBreakLatched = g_bUserBreak != 0 ? 1 : 0;
        if (g_bBreakLatched != 0) {
            mCloseCommandFiles(1, 0);
            mActivateSessionWindow();
        }
    }
    if (g_bBreakLatched == 0)
        return;
    g_bBreakLatched = 0;
    mClearUserBreak();
    mLineEndAsError();
    mLinePutText("* NOTE  * Cancellation by user.");
    mLineEndAsError();
    for (INT4 level = 1; level <= SessionControl::iExecDepthMax; ++level)
        C.aiExecUnit[level] = C.aiExecPass[level] = C.aiExecRepeat[level] = 0;
}

void endOfInputFile(INT4& done) {
    if (mInputAtTerminal()) {
        mSetSeverityLevel(4);
        mQueueMessage(MSG_MISSING_STOP, ERROR_MSG);
        S.iReaderVerdict = 1;
        mFlushMessages();
        done = 1;
        mCloseCommandFiles(3, 1);
        mPostCloseRequest();
        return;
    }
    if (C.iExecDepth < 1)
        mPutInternalError("MCONTROL", "032400");
    const INT4 level = std::clamp<INT4>(C.iExecDepth, 0, SessionControl::iExecDepthMax);
    INT4 unit = O.iInputUnit;
    if (C.aiExecPass[level] <= 0) {
        mOpenCommandFile(0, -1, unit);
    } else if (C.aiExecPass[level] < C.aiExecRepeat[level] && mGetSevereErrorCount() == 0) {
        S.bEndOfInput = 0;
        if (O.iInputUnit != O.iOutputUnit)
            mRewindCommandFile(O.iInputUnit);
        ++C.aiExecPass[level];
    } else {
        C.aiExecPass[level] = C.aiExecRepeat[level] = 0;
        const INT4 errors = mGetErrorCount();
        mSetErrorCount(0);
        mOpenCommandFile(0, -1, unit);
        mSetErrorCount(errors);
    }
}

// A command whose memory could not be had (and that no one could free) is abandoned: what it
// left half written is dropped, the message says why, and the session goes on.
void abandonForLackOfMemory() {
    mLineClearBuffer();
    mSetSeverityLevel(4);
    mQueueMessage(MSG_OUT_OF_MEMORY, ERROR_MSG);
    mFlushMessages();
}

// Gives the memory a command freed back to the system once much of it lies free in the heap
// (the blocks of a large command are freed in an order that leaves the heap's top in use, and
// the heap would keep them): a long session then holds what its data needs, not the most any
// command needed.
// The heap is measured at most four times a second, since measuring it walks its free lists.
void returnFreedMemory() {
#if defined(__GLIBC__)
    constexpr std::size_t kFreeBytesWorthReturning = std::size_t{32} << 20;
    static auto lastLook = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook < std::chrono::milliseconds(250))
        return;
    lastLook = now;
    if (mallinfo2().fordblks >= kFreeBytesWorthReturning)
        malloc_trim(0);
#endif
}

} // namespace

void mStartSession() {
    O.iInputUnit = O.iTerminalInputUnit;
    O.iOutputUnit = O.iTerminalUnit;
    S.iArgCount = 0;
    mSetErrorCount(0);
    firstRound = true;
    mRestartSession();
}

bool mRunSessionRound(INT4& done) {
    checkCancellation();
    // (An exec file that a break or an error ended returns to the terminal here.)
    if (mInputAtTerminal())
        mCompleteDeferredSwitch();
    mResetForCommand(1);
    // The columns the last command changed take their automatic formats from their new values
    // (after the store check has made too-large values missing), with or without a data window:
    // level labels, tables and saved worksheets show values by them.
    mRefreshChangedColumns(false, 0);
    if (firstRound) {
        mStartStartupTimer();
        firstRound = false;
    }
    // Worksheets opened from here on belong to this command; the list starts unchanged.
    mSetAllKeptOpen();
    mClearWorksheetListChanged();
    S.iReaderMode = READ_COMMAND;
    mReadStatement();
    if (S.bEndOfInput <= 0) {
        if (S.iStatementStatus < 0)
            return done == 0;
        if (S.iStatementStatus == 0) {
            mSetSeverityLevel(3);
            mQueueMessage(MSG_UNKNOWN_COMMAND, ERROR_GRADE_MSG);
            mFlushMessages();
            if (!mInputAtInteractiveTerminal())
                mSkipAfterError();
        } else {
            mPrepareCommandText();
            INT4 result = 0;
            const INT4 dataLinesBefore = mDataLinesRead();
            const CommandLineMark mark = mMarkCommandLine();
            char commandWord[4];
            std::memcpy(commandWord, S.szCommandWord, sizeof commandWord);
            // A Ctrl+C pressed while the last command ran to its end, or while waiting for
            // this one, is not meant for this command: its output would be cut.
            if (mInputAtTerminal() && g_bBreakLatched == 0)
                mClearUserBreak();
            try {
                mDispatchCommand(result);
                mSkipDataOfRefusedCommand(dataLinesBefore, mark, commandWord);
                mSkipSubcommandsOfRefusedCommand(mark, commandWord);
            } catch (const std::bad_alloc&) {
                abandonForLackOfMemory();
                result = 0;
            }
            switch (result) {
            case COMMAND_LEAVE:
                mLeaveSession(0, done);
                break;
            case COMMAND_RESTART:
                // A refused question leaves everything as it was: nothing is reset and the
                // start-up file is not run again.
                if (mGetSevereErrorCount() > 0 || mMayGiveUpSession("Restart")) {
                    // (RESTART with arguments is refused by the reset: it gives up nothing.)
                    if (g_restartProjectHook != nullptr && mGetSevereErrorCount() == 0 && S.iArgCount == 0)
                        g_restartProjectHook();
                    mRestartSession();
                    // RESTART starts an empty session: the current worksheet's data goes too,
                    // and the worksheet has nothing left to save. (The engine's other restarts,
                    // by the worksheet layer and when a project is opened, keep its data.)
                    if (mGetErrorCount() == 0 && mGetSevereErrorCount() == 0) {
                        mResetWorksheetVariables();
                        mClearWorksheetModified();
                        if (CmWorksheet* worksheet = mGetCurrentWorksheet())
                            worksheet->mClearChanged();
                    }
                    mAfterRestart();
                }
                break;
            case COMMAND_MACRO:
                mInvokeMacro();
                break;
            default:
                break;
            }
        }
    }
    returnFreedMemory();
    if (S.bEndOfInput > 0)
        endOfInputFile(done);
    // A worksheet the user made current while the command ran becomes the session's, its data
    // moved now, once the command has ended with every exec file and macro it ran: until then
    // their statements go on with the worksheet they began with.
    if (mInputAtTerminal())
        mCompleteDeferredSwitch();
    return done == 0;
}

INT4 mSessionMainLoop() {
    mStartSession();
    INT4 done = 0;
    while (mRunSessionRound(done)) {
    }
    return 0;
}

void mResetForCommand(const INT4& checkStore) {
    if (S.bEndOfInput != 0)
        mPutInternalError("MCONTROL", "580800");
    mClearArgs();
    S.iTitleId = S.iSectionKind = S.iLucidoraGraphId = 0;
    mEndCommandOutput(1);
    if (mTakeFloatingPointError() != 0)
        mQueueMessage(MSG_NUMERICAL_ERROR, ERROR_MSG);
    // Text that lost characters on its way into the program's text (typed, pasted or read) is
    // told once, at the end of the command that took it in.
    mQueueReplacedCharacterNote();
    S.iReaderVerdict = 1;
    O.bOutputStopped = 0;
    if (mHasQueuedMessages() != 0) {
        mFlushMessages();
        if (O.bCollectErrors != 0)
            mShowErrorBox();
    }
    // The store check also lets typed commands start clean, while in exec files and batch
    // sessions a severe error stays.
    if (checkStore == 1) {
        mCheckCellStoreAfterCommand(g_CellStore, 0);
    } else if (checkStore == 2) {
        mSetReaderMode(0);
        mLineReset();
    }
    S.iByCount = 0;
}

namespace {
// The request text of the last command typed or queued in the session (not read from a macro).
char g_sessionRequestText[sizeof g_StatementState.szRequestText] = {};
} // namespace

void mPrepareCommandText() {
    const bool inMacro = g_iMacroLevel >= 1 && g_iMacroLevel <= 2;
    if (S.iReaderMode == READ_COMMAND) {
        const FreeReadState& r = g_FreeReadState;
        const INT4 width = std::clamp<INT4>(r.lineLength, 1, sizeof r.lineBuffer);
        INT4 start = 0;
        const char* hash =
            static_cast<const char*>(std::memchr(r.lineBuffer, '#', static_cast<std::size_t>(width)));
        if (hash != nullptr) {
            for (INT4 i = static_cast<INT4>(hash - r.lineBuffer) + 1; i < width; ++i)
                if (r.lineBuffer[i] != ' ') {
                    start = i;
                    break;
                }
        }
        if (inMacro && g_sessionRequestText[0] != '\0') {
            // A graph that a macro draws belongs to the command that ran the macro: its window
            // is titled with that command, not with the macro's own statement (a macro names a
            // title of its own with WTITLE).
            std::memcpy(S.szRequestText, g_sessionRequestText, sizeof S.szRequestText);
        } else {
            std::memset(S.szRequestText, ' ', sizeof S.szRequestText);
            std::memcpy(S.szRequestText, r.lineBuffer + start,
                        static_cast<std::size_t>(std::min<INT4>(80, width - start)));
            if (start == 0 && (std::memcmp(S.szCommandWord, "RSCO", 4) == 0 ||
                               std::memcmp(S.szCommandWord, "RSSU", 4) == 0)) {
                INT4 end = 30;
                while (end >= 0 && S.szRequestText[end] == ' ')
                    --end;
                while (end >= 0 && S.szRequestText[end] != ' ')
                    S.szRequestText[end--] = ' ';
            }
        }
        if (!inMacro)
            std::memcpy(g_sessionRequestText, S.szRequestText, sizeof g_sessionRequestText);
    }
    if (S.bEndOfInput == 0) {
        mSetSeverityLevel(4);
        if (S.iStatementStatus >= 0)
            mSetErrorCount(mGetSevereErrorCount());
    }
    if (mAreSessionCommandsEnabled() != 0)
        mWriteResultsHeader(0);
}

namespace {
GiveUpSessionHook g_giveUpHook = nullptr;
} // namespace

void mSetRestartProjectHook(RestartProjectHook hook) {
    g_restartProjectHook = hook;
}

void mSetGiveUpSessionHook(GiveUpSessionHook hook) {
    g_giveUpHook = hook;
}

bool mMayGiveUpSession(const char* title) {
    if (g_giveUpHook == nullptr || g_giveUpHook(title))
        return true;
    mLineReset();
    mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_COMMAND_CANCELED));
    mLineEndAsError();
    return false;
}

void mLeaveSession(const INT4& forced, INT4& done) {
    done = 1;
    if (forced == 0 && !mMayGiveUpSession("STOP")) {
        done = 0;
        return;
    }
    mCloseCommandFiles(3, 1);
    mPostCloseRequest();
}

namespace {
PreferenceMessageHook g_preferenceHook = nullptr;
bool g_firstPreferenceApply = true;
} // namespace

void mSetPreferenceMessageHook(PreferenceMessageHook hook) {
    g_preferenceHook = hook;
}

void mRestartSession() {
    if (mGetSevereErrorCount() > 0)
        return;
    mResetSession();
    // Saved dialog tables belong to one command session.
    mDeleteSavedTableFiles();
    if (g_preferenceHook != nullptr) {
        // A restart reads the preferences again; pages that write when they end do so first.
        if (!g_firstPreferenceApply) {
            g_preferenceHook(6);
            g_preferenceHook(0);
        }
        g_preferenceHook(2);
        g_firstPreferenceApply = false;
    }
    // A restart made by a running command (NEW; PROJECT) is followed by the dispatcher putting
    // back the detail level it kept when the command began: it keeps the new session's level, not
    // the empty settings' 0, which would leave every later command without output.
    g_SessionControl.iSavedDetailLevel = g_OutputState.iDetailLevel;
    // Back to the folder the program started in (CD may have left it).
    std::error_code ec;
    std::filesystem::current_path(host::diskPath(mStartupDirectory()), ec);
}

INT4 mAfterRestart() {
    S.bEndOfInput = 0;
    S.iTextArgLength = 0;
    INT4 unit = O.iInputUnit;
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    if (mGetSevereErrorCount() == 0)
        O.iInputUnit = unit;
    return mIsStartupFilePending() ? 1 : 0;
}

void mEchoPendingCommand() {
    mStopErrorCollect();
    if (S.iTitleId < 0 && mGetErrorCount() == 0)
        S.iTitleId = -S.iTitleId;
    if (O.iDetailLevel > 0 && C.bShowTitles != 0 && S.iTitleId > 0) {
        const INT4 length = 80;
        mEchoLineToSession(S.szTitleText, length, S.iSectionKind);
        if (O.iOutputUnit != O.iTerminalUnit) {
            if (O.iFileHeight > 0 && O.iPageLength != 0 && O.iPageLines + 8 > O.iPageLength - 1) {
                mLinePageControl(-3);
                O.iPageLines = 1;
            } else {
                O.iPageLines += 3;
            }
            std::string title(S.szTitleText, sizeof S.szTitleText);
            mLineWriteToUnit(O.iOutputUnit);
            mLineClearBuffer();
            mLinePutText(title);
            mLineWriteToUnit(O.iOutputUnit);
            mLineClearBuffer();
            mLineWriteToUnit(O.iOutputUnit);
            mLineClearBuffer();
        }
    }
    S.iTitleId = 0;
}

void mBuildStartupInvocation(char* buffer, const INT4& length) {
    if (!mIsStartupFilePending())
        mPutInternalError("MCONTROL", "611800");
    mClearStartupFilePending();
    std::memset(buffer, ' ', static_cast<std::size_t>(length));
    const std::string text = "%'" + mStartupFilePath() + "'";
    if (static_cast<INT4>(text.size()) > length) {
        mLinePutText("Path for startup file is too long.");
        mLineEndAsError();
        mClearMessages();
        return;
    }
    std::memcpy(buffer, text.data(), text.size());
}

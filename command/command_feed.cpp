#include "command/command_feed.h"

#include "command/session_activation.h"

#include "base/assert.h"
#include "command/dialog/dialog_commands.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "host/sys/disk_names.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "services/output_state.h"
#include "services/password_mask.h"
#include "services/run_state.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "session/line_store.h"
#include "session/session_output.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr INT4 kMaxFeedPasses = 50;
// The main window's Edit Last Dialog command.
constexpr uint32_t kEditLastDialogCommand = 40153;

std::array<std::optional<std::string>, 4> g_ahPendingCommandText;
INT4 g_i4QueueSlot = 0;
std::size_t g_i4QueueOffset = 0;
bool g_bQueueInterrupted = false;

bool g_bTypedInput = false;

// A line given back by a question that did not take it as its reply.
std::optional<std::string> g_givenBackLine;

// The whole length of the last line handed out.
INT4 g_lastFedLength = 0;

// Times the feed found nothing queued and turned to the keyboard.
INT4 g_idleTurns = 0;

constexpr std::array<std::string_view, 4> kPrompts = {"KSX > ", "SUBC> ", "CONT> ", "DATA> "};
constexpr std::string_view kContinuePrompt = "Continue? ";
constexpr std::array<std::string_view, 8> kAnywherePrompts = {"%KSX > ", "%SUBC> ", "%CONT> ", "%DATA> ",
                                                              "KSX > ",  "SUBC> ",  "CONT> ",  "DATA> "};

void flushPending() {
    mSessionView().mFlushPendingOutput();
}

bool sessionShowsCommands() {
    return mSessionView().mEnableCommands(2) != 0;
}

void freeAllSlots() {
    for (auto& slot : g_ahPendingCommandText)
        slot.reset();
    g_i4QueueSlot = 0;
    g_i4QueueOffset = 0;
}

void endOfQueue() {
    g_ahPendingCommandText[3].reset();
    mBusyFlag(0);
    g_i4QueueSlot = 0;
    g_i4QueueOffset = 0;
}

void replaceQueue(const char* text) {
    freeAllSlots();
    if (!sessionShowsCommands())
        mShowErrorBox();
    mQueueCommandText(2, text);
}

// The line being read is a subcommand line or a continuation line (of a command, a subcommand
// or a data line): one that goes on with what was read before.
bool readerWaitsForSubcommandOrContinuation() {
    const INT4 kind = mGetReaderLineKind() % 100;
    return kind == 2 || kind == 3;
}

std::string trimTrailingSpace(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

std::optional<std::string>& mPendingCommandSlot(INT4 slot) {
    return g_ahPendingCommandText[static_cast<std::size_t>(std::clamp<INT4>(slot, 0, 3))];
}

void mSubmitCommandText(const std::string& text) {
    if (sessionShowsCommands())
        mSessionView().mClearTypedText();
    freeAllSlots();
    mQueueCommandText(2, text);
    mBusyFlag(1);
    g_bTypedInput = true;
}

INT4 mInterruptQueuedCommands() {
    const INT4 busy = mBusyFlag(2);
    if (busy != 0)
        g_bQueueInterrupted = true;
    return busy;
}

void mClearQueueInterrupt() {
    g_bQueueInterrupted = false;
}

bool mIsQueueInterrupted() {
    return g_bQueueInterrupted;
}

void mFreeQueuedCommands() {
    freeAllSlots();
}

INT4 mNextQueuedLine(INT4 maximum, std::string& line) {
    line.clear();
    if (g_bQueueInterrupted) {
        g_bQueueInterrupted = false;
        const INT4 kind = mGetReaderLineKind();
        if (!mSessionIsInteractive()) {
            replaceQueue("Tshare");
        } else if (kind == 3 || kind == 103) {
            replaceQueue("Abort.");
        } else if (kind == 4 || kind == 5 || kind == 104 || kind == 105) {
            replaceQueue("End");
        } else {
            mBusyFlag(0);
            freeAllSlots();
            return 0;
        }
    }
    if (g_i4QueueSlot < 0) {
        mAssert("sbline >= 0", "CommandEd", __LINE__);
        g_i4QueueSlot = 0;
    }
    while (g_i4QueueSlot <= 2 && !g_ahPendingCommandText[static_cast<std::size_t>(g_i4QueueSlot)]) {
        ++g_i4QueueSlot;
        g_i4QueueOffset = 0;
    }
    if (g_i4QueueSlot >= 3) {
        endOfQueue();
        return 0;
    }
    std::optional<std::string>& slot = g_ahPendingCommandText[static_cast<std::size_t>(g_i4QueueSlot)];
    const std::string& text = *slot;
    std::size_t pos = std::min(g_i4QueueOffset, text.size());
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::size_t keep = static_cast<std::size_t>(std::max<INT4>(maximum - 1, 0));
    line.assign(text, pos, std::min(end - pos, keep));
    if (end >= text.size()) {
        slot.reset();
        g_i4QueueOffset = 0;
        ++g_i4QueueSlot;
        if (g_i4QueueSlot >= 3)
            endOfQueue();
    } else {
        g_i4QueueOffset = end + 1;
    }
    return static_cast<INT4>(line.size());
}

void mEndCommandOutput(const INT4& mark) {
    flushPending();
    if (mark != 0)
        mSessionView().mMarkLine(4);
}

bool mIsTypedInputOrFile() {
    return mIsInputFromFile() != 0 || g_bTypedInput;
}

INT4 mPromptLength(const std::string& line) {
    for (std::string_view prompt : kPrompts)
        if (line.starts_with(prompt))
            return 6;
    if (line.starts_with(kContinuePrompt))
        return static_cast<INT4>(kContinuePrompt.size());
    if (line.size() > 1 && line[0] == '%')
        for (std::string_view prompt : kPrompts)
            if (std::string_view(line).substr(1).starts_with(prompt))
                return 7;
    return 0;
}

INT4 mFindPrompt(const std::string& text, INT4& position) {
    for (std::string_view prompt : kAnywherePrompts) {
        const std::size_t at = text.find(prompt);
        if (at != std::string::npos) {
            position = static_cast<INT4>(at);
            return static_cast<INT4>(prompt.size());
        }
    }
    return 0;
}

void mStripPrompts(std::string& text) {
    INT4 position = 0;
    while (const INT4 length = mFindPrompt(text, position))
        text.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}

INT4 mQueueRunNumber() {
    return g_idleTurns;
}

INT4 mLastFedLineLength() {
    return g_lastFedLength;
}

void mGiveBackLine(const std::string& line) {
    g_givenBackLine = line;
}

bool mCommandFeed(char* line, const INT4& length) {
    flushPending();
    CmSession& session = mSessionView();
    std::string got;
    bool haveLine = false;
    if (g_givenBackLine) {
        got = std::move(*g_givenBackLine);
        g_givenBackLine.reset();
        if (sessionShowsCommands()) {
            const std::string shown = mMaskPasswords(got);
            mAppendPendingOutput(shown.data(), static_cast<INT4>(shown.size()), 1);
        }
        flushPending();
        haveLine = true;
    }
    for (INT4 pass = 1; pass <= kMaxFeedPasses && !haveLine; ++pass) {
        const bool pending = mBusyFlag(2) != 0;
        if (!pending) {
            mSetDialogCommand(false);
            g_bTypedInput = false;
            g_idleTurns = g_idleTurns < std::numeric_limits<INT4>::max() ? g_idleTurns + 1 : 0;
        }
        // The error box of a dialog's command was left with "Re-edit Last Dialog".
        if (mTakeReeditLastDialog())
            host::postMessage(host::mainWindow(), host::WM_COMMAND, kEditLastDialogCommand,
                              static_cast<host::LPARAM>(host::mainWindow()));
        // Typing starts on the current line even when no prompt was written there (batch
        // sessions): otherwise the text from the last prompt on would be taken as typed.
        session.mMarkLine(2);
        session.mSetPromptLength(-1);
        session.mCommandReady(0);
        if (session.mCommandReady(2) == 0)
            mInputWaitPump();
        session.mCommandReady(0);

        if (mBusyFlag(2) != 0) {
            std::string queued;
            if (mNextQueuedLine(std::numeric_limits<INT4>::max(), queued) > 0) {
                if (sessionShowsCommands()) {
                    const std::string shown = mMaskPasswords(queued);
                    mAppendPendingOutput(shown.data(), static_cast<INT4>(shown.size()), 1);
                }
                flushPending();
                got = std::move(queued);
                haveLine = true;
            }
            continue;
        }
        if (mIsCloseRequested()) {
            // The program is closing (end of input). A batch session reports the missing STOP
            // through the reader; an interactive one ends as by STOP. A subcommand reader gets no
            // line, so it sees the end of input instead of taking STOP as an unknown subcommand
            // again and again; nor does a statement waiting for its continuation line, which
            // would take STOP for the rest of its text.
            if (!mSessionIsInteractive() || readerWaitsForSubcommandOrContinuation())
                return false;
            got = "STOP";
            haveLine = true;
            continue;
        }
        g_bTypedInput = true;
        std::string typed;
        session.mGetTypedLines(typed);
        if (typed.empty()) {
            haveLine = true;
            continue;
        }
        mStripPrompts(typed);
        typed = trimTrailingSpace(typed);
        host::rememberTypedLine(typed);
        const std::size_t newline = typed.find('\n');
        if (typed.empty() || newline == std::string::npos) {
            got = typed;
            haveLine = true;
        } else {
            mQueueCommandText(2, typed);
            mBusyFlag(1);
        }
    }
    if (!haveLine)
        return false;
    got.erase(0, static_cast<std::size_t>(mPromptLength(got)));
    const std::size_t used = got.find_last_not_of(' ');
    g_lastFedLength =
        used == std::string::npos
            ? 0
            : static_cast<INT4>(std::min<std::size_t>(used + 1, std::numeric_limits<INT4>::max()));
    const std::size_t n = std::min(got.size(), static_cast<std::size_t>(std::max<INT4>(length, 0)));
    std::memset(line, ' ', static_cast<std::size_t>(std::max<INT4>(length, 0)));
    std::memcpy(line, got.data(), n);
    return true;
}

void mResetCommandFeed() {
    mResetSessionOutput();
    freeAllSlots();
    g_givenBackLine.reset();
    g_bQueueInterrupted = false;
    g_bTypedInput = false;
}

namespace {

void (*g_activateSessionWindow)() = nullptr;

// The session side of the line engine's link.
class SessionWindowLink final : public SessionLink {
public:
    void appendPendingOutput(std::string_view text, bool lineEnd) override {
        mAppendPendingOutput(text.data(), static_cast<INT4>(text.size()), lineEnd ? 1 : 0);
    }
    void collectErrorText(std::string_view text, bool lineEnd) override {
        mCollectErrorText(text.data(), static_cast<INT4>(text.size()), lineEnd ? 1 : 0);
    }
    bool commandsEnabled() override { return sessionShowsCommands(); }
    bool yieldAndCheckBreak() override {
        mYieldAndCheckBreak();
        return g_bBreakLatched != 0;
    }
    bool readReplyLine(std::string& reply) override {
        CmSession& session = mSessionView();
        session.mFlushPendingOutput();
        session.mMarkLine(2);
        char line[512];
        if (!mCommandFeed(line, static_cast<INT4>(sizeof line)))
            return false;
        reply.assign(line, sizeof line);
        reply.erase(reply.find_last_not_of(' ') + 1);
        return !mIsCloseRequested();
    }
    void activateSessionWindow() override {
        if (g_activateSessionWindow != nullptr)
            g_activateSessionWindow();
    }
    void interruptQueuedCommands() override { mInterruptQueuedCommands(); }
    void echoPendingCommand() override { mEchoPendingCommand(); }
    void goToEnd() override { mSessionView().mGoToEnd(); }
    void setOutputTitleText(std::string_view title80) override {
        std::memset(g_StatementState.szTitleText, ' ', sizeof g_StatementState.szTitleText);
        std::memcpy(g_StatementState.szTitleText, title80.data(),
                    std::min(title80.size(), sizeof g_StatementState.szTitleText));
        g_StatementState.iTitleId = -1;
    }
    void setOutputSectionKind(INT4 kind) override { mSetOutputSectionKind(kind); }
};

SessionWindowLink g_sessionWindowLink;

} // namespace

void mSetSessionWindowActivator(void (*activate)()) {
    g_activateSessionWindow = activate;
}

void mAttachSessionToEngine() {
    mSetSessionLink(&g_sessionWindowLink);
}

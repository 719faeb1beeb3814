#include "session/session_output.h"

#include "base/assert.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/output_state.h"
#include "services/session_clock.h"
#include "session/line_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet_title.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr INT4 kMaxErrorLines = 50;
constexpr UINT4 kTitleBase = 29000;

std::string g_szPendingOutput; // at most kPendingOutputSize - 1 bytes, lines ended by "\n"
bool g_bFlushEveryLine = false;

std::string g_cmErrorText;
INT4 g_i4ErrorLineCount = 0;

std::string g_szLastResultsHeader;
bool g_bResyncResultsHeader = false;

void setErrorCollection(INT4 code) {
    g_OutputState.bCollectErrors = mSetEngineSwitch(code);
}

std::string takeText(const char* text, INT4 length) {
    if (text == nullptr)
        return {};
    if (length < 0)
        return std::string(text);
    return std::string(text, static_cast<std::size_t>(length));
}

void flushPending() {
    mSessionView().mFlushPendingOutput();
}

bool sessionShowsCommands() {
    return mSessionView().mEnableCommands(2) != 0;
}

} // namespace

void mAppendPendingOutput(const char* text, const INT4& length, const INT4& lineEnd) {
    const std::string_view piece = text == nullptr ? std::string_view()
                                   : length < 0    ? std::string_view(text)
                                                   : std::string_view(text, static_cast<std::size_t>(length));
    // An empty piece that ends no line (the empty title of MTITLE "") adds nothing.
    if (piece.empty() && lineEnd == 0)
        return;
    if (lineEnd != 0 && lineEnd != 1)
        mAssert("false", "CommandEd", __LINE__);
    const bool ends = piece.empty() || lineEnd == 1;
    const std::size_t size = piece.size() + (ends ? 1 : 0);
    if (size + g_szPendingOutput.size() + 1 > static_cast<std::size_t>(kPendingOutputSize) ||
        g_bFlushEveryLine)
        flushPending();
    // A single line longer than the buffer goes to the window on its own.
    if (size + 1 > static_cast<std::size_t>(kPendingOutputSize)) {
        std::string scratch(piece);
        if (ends)
            scratch += '\n';
        mSessionView().mInsertOutput(scratch, !mIsInputFromFile());
        return;
    }
    g_szPendingOutput += piece;
    if (ends)
        g_szPendingOutput += '\n';
}

bool mTakePendingOutput(std::string& text) {
    if (g_szPendingOutput.empty())
        return false;
    text.swap(g_szPendingOutput);
    g_szPendingOutput.clear();
    return true;
}

INT4 mPendingOutputLength() {
    return static_cast<INT4>(g_szPendingOutput.size());
}

void mSetFlushEveryLine(bool on) {
    g_bFlushEveryLine = on;
}

void mCollectErrorText(const char* text, const INT4& length, const INT4& lineEnd) {
    const std::string line = takeText(text, length);
    if (!line.empty()) {
        g_cmErrorText += line;
        if (lineEnd != 0)
            g_cmErrorText += "\r\n";
    } else {
        g_cmErrorText += "\r\n";
    }
    if (++g_i4ErrorLineCount > kMaxErrorLines)
        setErrorCollection(0);
}

const std::string& mGetErrorText() {
    return g_cmErrorText;
}

namespace {

// The error box's text and its two buttons.
constexpr uint32_t kErrorBoxText = 101;
// Set when the error box is left with "Re-edit Last Dialog": the next feed reopens that dialog.
bool g_bReeditLastDialog = false;

host::LRESULT errorBoxProc(const host::Message& m) {
    if (m.message == host::WM_COMMAND) {
        const auto id = static_cast<uint32_t>(m.wParam & 0xFFFF);
        if (id == host::IDOK || id == host::IDCANCEL)
            host::endDialog(m.window, id == host::IDOK ? 1 : 0);
    }
    return 0;
}

} // namespace

INT4 mShowErrorBox() {
    const host::WindowId box = host::createDialog(host::mainWindow(), "Errorbox", "Error", errorBoxProc);
    const host::WindowId text = host::addControl(box, host::ControlKind::Edit, kErrorBoxText, g_cmErrorText);
    host::setWindowStyle(text, host::windowStyle(text) | host::ES_MULTILINE | host::ES_READONLY);
    host::addControl(box, host::ControlKind::Button, host::IDOK, "&Re-edit Last Dialog");
    host::addControl(box, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    const int answer = host::runModalDialog(box);
    setErrorCollection(0);
    g_szPendingOutput.clear();
    if (answer == 1)
        g_bReeditLastDialog = true;
    return 0;
}

bool mTakeReeditLastDialog() {
    const bool reedit = g_bReeditLastDialog;
    g_bReeditLastDialog = false;
    return reedit;
}

void mBeginDialogCommand() {
    if (sessionShowsCommands())
        return;
    g_cmErrorText.clear();
    g_i4ErrorLineCount = 0;
    setErrorCollection(1);
}

INT4 mStopErrorCollect() {
    setErrorCollection(0);
    return 0;
}

namespace {
void (*g_sectionAddedHook)() = nullptr;
} // namespace

void mStartSessionSection(const std::string& text, INT4 kind) {
    CmSession& session = mSessionView();
    if (!sessionShowsCommands())
        mWriteResultsHeader(1);
    mAppendPendingOutput("\n", 0, 1);
    flushPending();
    const INT4 previousFont = session.mSetTextFont(1);
    auto section = std::make_unique<CmSessionSection>();
    section->kind = kind;
    section->title = text;
    section->worksheet = mCGetCurrentWorksheetHandle();
    session.mSetLineSection(std::move(section));
    session.mMarkLine(1);
    mAppendPendingOutput(text.data(), static_cast<INT4>(text.size()), 0);
    flushPending();
    session.mSetTextFont(previousFont);
    mAppendPendingOutput("", 0, 1);
    mAppendPendingOutput("", 0, 1);
    if (g_sectionAddedHook != nullptr)
        g_sectionAddedHook();
}

void mSetSessionSectionAddedHook(void (*hook)()) {
    g_sectionAddedHook = hook;
}

void mEchoLineToSession(const char* text, const INT4& length, const INT4& kind) {
    std::string title = takeText(text, std::min<INT4>(std::max<INT4>(length, 0), 80));
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    mStartSessionSection(title, kind);
}

void mWriteResultsHeader(const INT4& plain) {
    // The header written last, unchanged (every statement of a macro loop): nothing to write.
    if (!g_bResyncResultsHeader && mIsResultsHeader(g_szLastResultsHeader)) {
        flushPending();
        return;
    }
    std::string header;
    mGetResultsHeader(header);
    if (g_bResyncResultsHeader) {
        g_szLastResultsHeader = header;
        g_bResyncResultsHeader = false;
    }
    flushPending();
    const auto sameIgnoringCase = [](const std::string& a, const std::string& b) {
        return a == b ||
               (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                    return (x >= 'A' && x <= 'Z' ? x | 0x20 : x) == (y >= 'A' && y <= 'Z' ? y | 0x20 : y);
                }));
    };
    // The same header as the last one (every statement of a macro loop) writes nothing.
    if (sameIgnoringCase(header, g_szLastResultsHeader))
        return;
    CmSession& session = mSessionView();
    const INT4 previousFont = session.mSetTextFont(1);
    if (plain != 0) {
        mAppendPendingOutput("\n", 0, 1);
        mAppendPendingOutput(header.data(), static_cast<INT4>(header.size()), 1);
    } else {
        session.mInsertTitleBlock(session.mFindOutputMark(), header);
    }
    g_szLastResultsHeader = header;
    flushPending();
    session.mSetTextFont(previousFont);
}

void mResyncResultsHeader() {
    g_bResyncResultsHeader = true;
}

void mGetSectionTitleText(INT4& titleId, char* text80) {
    if (titleId == 0) {
        std::memset(text80, ' ', 80);
        return;
    }
    std::string title;
    if (!host::loadString(kTitleBase + static_cast<UINT4>(titleId < 0 ? -titleId : titleId), title))
        return;
    std::memset(text80, ' ', 80);
    std::memcpy(text80, title.data(), std::min<std::size_t>(title.size(), 80));
    titleId = -titleId;
}

namespace {
UINT4 g_welcomeTextId = STR_WELCOME;
} // namespace

void mSetWelcomeText(UINT4 stringId) {
    g_welcomeTextId = stringId;
}

void mWriteSessionHeader() {
    const std::time_t now = mSessionClock();
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[64];
    const int hour = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%02d:%02d %s", parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_year + 1900, hour, parts.tm_min, parts.tm_sec, parts.tm_hour < 12 ? "AM" : "PM");
    std::string title(5, '\x97');
    title += "   ";
    title += stamp;
    title += "   ";
    title.append(20, '\x97');
    mStartSessionSection(title, 0);
    std::string welcome;
    host::loadString(g_welcomeTextId, welcome);
    mAppendPendingOutput(welcome.data(), static_cast<INT4>(welcome.size()), 1);
    mSessionView().mFlushPendingOutput();
    mSessionView().mGoToEnd();
}

void mResetSessionOutput() {
    g_szPendingOutput.clear();
    g_bFlushEveryLine = false;
    g_cmErrorText.clear();
    g_i4ErrorLineCount = 0;
    g_szLastResultsHeader.clear();
    g_bResyncResultsHeader = false;
}

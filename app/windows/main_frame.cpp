#include "app/windows/main_frame.h"

#include "app/windows/application_object.h"
#include "app/windows/bars.h"
#include "app/windows/context_help.h"
#include "app/windows/menu_resources.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/print_mode.h"
#include "app/windows/program_frame.h"
#include "app/windows/shell_links.h"
#include "app/windows/window_frames.h"
#include "base/assert.h"
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "command/command_files.h"
#include "command/session_loop.h"
#include "files/open_by_name.h"
#include "files/workspace/workspace.h"
#include "graph/files/graph_export.h"
#include "host/help/help_service.h"
#include "host/win/bars.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/separator_check.h"
#include "services/yield_loop.h"
#include "session/line_store.h"
#include "worksheet/access.h"
#include "worksheet/window/find_replace_access.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_view.h"

#include <algorithm>
#include <cctype>

using namespace host;

namespace {
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000, FWS_ADDTOTITLE = 0x8000;
constexpr uint32_t kBarStyleTop = 0x50002800, kBarStyleBottom = 0x50008200;
constexpr uint32_t AFX_IDW_TOOLBAR = 0xE800, AFX_IDW_STATUS_BAR = 59393;
constexpr uint32_t kClockTimer = 10, kClockPeriod = 5500;

bool isFrameOfKind(WindowId frame, int kind) {
    auto* f = dynamic_cast<app::FrameWnd*>(app::fromWindow(frame));
    return f && f->activeView() && f->activeView()->kindTag() == kind;
}

// Asks the current worksheet's data window to end in-cell editing before command `id` is routed;
// false when the typed value was refused (the command is then dropped). Find Next first sets the
// window's find-next flag; Delete, Copy, Cut, Paste, Select All and Undo act inside the cell being
// edited, and 42015 always passes.
bool mEndDataWindowEditFor(UINT4 id) {
    CmWorksheetView* data = mGetCurrentWorksheetWnd();
    if (data == nullptr)
        return true;
    if (id == 46073)
        mSetFindNextFlag(data);
    if (id == 42015)
        return true;
    const bool inCell =
        id == 48702 || id == 57634 || id == 57635 || id == 57637 || id == 57642 || id == 57643;
    if (inCell && data->mIsCellEditActive())
        return true;
    return data->mEndCellEdit();
}
} // namespace

CMainFrame::CMainFrame() {
    if (CmApplication* app = mGetApplication())
        app->mSetupFrameCommands(*this);
    mSetupHelpCommands();
    onCommand(65279, [this](uint32_t) { mRunActivateWindowDialog(); });
}

bool CMainFrame::mCreate() {
    // The graph editor's title is its own, never a project's name.
    const CmProgramFrame* own = mProgramFrame();
    if (!createFrame(own != nullptr ? mStringText(STR_GE_CAPTION) : std::string("KESTRIX"),
                     WS_OVERLAPPEDWINDOW | (own != nullptr ? 0 : FWS_ADDTOTITLE)))
        return false;
    m_mainToolbar = createToolbar(window(), kBarStyleTop, AFX_IDW_TOOLBAR, "Standard");
    m_projManToolbar = createToolbar(window(), kBarStyleTop, AFX_IDW_TOOLBAR, "Project Manager");
    m_statusBar = createStatusBar(window(), kBarStyleBottom, AFX_IDW_STATUS_BAR);
    if (m_mainToolbar == 0 || m_projManToolbar == 0 || m_statusBar == 0)
        return false;
    setToolbarButtons(m_mainToolbar, own != nullptr ? own->toolbar() : mToolbarResource(14000));
    setToolbarButtons(m_projManToolbar, mToolbarResource(5239));
    CmStatusbar::mInstance().mSetupPanes(m_statusBar);
    setTimer(window(), kClockTimer, kClockPeriod);
    // The graph editor has its own menu bar and no project manager.
    setWindowMenu(window(), own != nullptr ? own->loadMenu() : mLoadMenuResource(14000));
    if (own != nullptr)
        showWindow(m_projManToolbar, false);
    mLoadMainAcctable();
    return true;
}

void CMainFrame::OnUpdateFrameTitle() {
    if (!(windowStyle(window()) & FWS_ADDTOTITLE))
        return;
    std::string project = mShellLinks().projectFileName();
    std::string title = mStringText(745);
    title += project.empty() ? mStringText(10000) : project;
    setWindowText(window(), title);
}

LRESULT CMainFrame::windowProc(const Message& m) {
    switch (m.message) {
    case WM_CLOSE:
        // Closing from the title bar or the system menu is the Exit command; once the session
        // has ended (0x420) the platform's close runs.
        if (!m_bClosingByProgram)
            sendMessage(window(), WM_COMMAND, 40145, 0);
        else
            OnClose();
        return 0;
    case WM_ENDSESSION:
        // The system's session really ends: the frame closes as the platform closes it.
        if (m.wParam != 0 && window() == mainWindow())
            OnClose();
        return 0;
    case WM_KSX_SESSION_ENDED:
        m_bClosingByProgram = true;
        postMessage(window(), WM_CLOSE, 0, 0);
        return 0;
    case WM_KSX_QUEUE_STOP:
        mShellLinks().queueCommandText(0, "Stop.\n");
        mShellLinks().busyFlag(1);
        return 0;
    case WM_DESTROY:
        killTimer(window(), kClockTimer);
        return 0;
    case WM_TIMER:
        if (m.wParam == kClockTimer && mGetApplication() && mGetApplication()->m_bSessionRunning &&
            isWindowShown(m_statusBar))
            CmStatusbar::mInstance().mUpdateClock();
        return 0;
    case WM_KSX_PRINT_OPEN:
        mOnPrintOpen(reinterpret_cast<const std::string*>(m.lParam));
        return 0;
    case WM_KSX_PRINT_AND_CLOSE:
        mOnPrintAndClose(static_cast<INT4>(m.wParam));
        return 0;
    case WM_KSX_OPEN_FILE:
        if (const auto* name = reinterpret_cast<const std::string*>(m.lParam))
            mOpenFileByName(*name);
        return 0;
    case WM_KSX_OPEN_STARTUP_FILE:
        if (const auto* name = reinterpret_cast<const std::string*>(m.lParam))
            mOpenFileByName(*name);
        return 0;
    case WM_KSX_START_SESSION_CHECK:
        // A start-up command file runs first: the prompt's line is entered so that the engine
        // reads its commands.
        if (mOpenStartupCommandFile())
            mSessionView().mEnterKey(true);
        return 0;
    case WM_KSX_FILL_ADDIN_TABLE:
        if (auto* table = reinterpret_cast<AddInFunction*>(m.lParam))
            mFillAddInCallbackTable(table);
        return 0;
    case WM_KSX_EDIT_SELECTION:
        mEditSetSelection(static_cast<WindowId>(m.wParam), static_cast<INT4>(m.lParam & 0xFFFFFFFF),
                          static_cast<INT4>(static_cast<uint64_t>(m.lParam) >> 32), false);
        return 0;
    case WM_DROPFILES:
        mOnDropFiles(reinterpret_cast<const CmDroppedFiles*>(m.wParam));
        return 0;
    case WM_COMMAND:
        // A value being typed into the data window is stored before any command acts; a
        // refused value drops the command.
        if (!mEndDataWindowEditFor(static_cast<UINT4>(m.wParam & 0xFFFF)))
            return 0;
        return MDIFrameWnd::windowProc(m);
    case WM_SETCURSOR:
        if (mInYieldLoop()) {
            mSetCursorKind(4);
            return 1;
        }
        mSetCursorKind(-1);
        return MDIFrameWnd::windowProc(m);
    case WM_QUERYENDSESSION:
        return mOnQueryEndSession() ? 1 : 0;
    case WM_QUERYNEWPALETTE:
        return mOnQueryNewPalette();
    case WM_KSX_PROJECT_CHANGED:
        if (g_pWorkSpace != nullptr)
            g_pWorkSpace->mSetSavedState(false);
        return 0;
    case WM_WININICHANGE:
        // The system's settings changed: the separators are checked again, not changed.
        mCheckSeparators(false);
        mShowSeparatorWarning();
        return 0;
    case WM_INITMENUPOPUP:
        MDIFrameWnd::windowProc(m);
        mBuildWindowList(static_cast<MenuHandle>(m.wParam));
        return 0;
    case WM_NCRBUTTONUP:
        if (m.wParam == HTMENU && static_cast<int16_t>(m.lParam & 0xFFFF) < 20) {
            if (auto* child = dynamic_cast<CChildFrame*>(activeChild()))
                child->mOnSystemIconRightClick(static_cast<int16_t>(m.lParam & 0xFFFF),
                                               static_cast<int16_t>((m.lParam >> 16) & 0xFFFF));
        }
        return 0;
    default:
        if (m.message == mCommDlgHelpMessage()) {
            if (const UINT4 context = mGetDialogHelpContext(); context != 0)
                mWinHelp(context, HELP_CONTEXT);
            return 0;
        }
        return MDIFrameWnd::windowProc(m);
    }
}

bool CMainFrame::PreTranslateMessage(const Message& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const AccelHandle table = mGetMainAcctable();
    return table != 0 && translateAccelerator(window(), table, message);
}

UINT4 mCommDlgHelpMessage() {
    // Registered messages lie from 0xC000 up; this program registers only this one.
    return 0xC000;
}

bool CMainFrame::onCmdMsg(uint32_t id, app::CmdCode code, app::CommandUI* ui) {
    if (const CmProgramFrame* own = mProgramFrame(); own != nullptr && own->command(id, code, ui))
        return true;
    return MDIFrameWnd::onCmdMsg(id, code, ui);
}

void CMainFrame::mOnDropFiles(const CmDroppedFiles* files) {
    if (files == nullptr)
        return;
    if (const CmProgramFrame* own = mProgramFrame()) {
        own->openFiles(files->names);
        mSessionView().mCommandReady(1);
        return;
    }
    // File names are case-sensitive here and may be longer than 260 characters: each is opened
    // by its name as given.
    for (const std::string& name : files->names)
        mOpenFileByName(name);
    mSessionView().mCommandReady(1);
}

LRESULT CMainFrame::mOnQueryNewPalette() {
    const WindowId active = activeMdiChild(mdiClient());
    if (active == 0)
        return 0;
    app::View* view = mGetActiveView();
    if (view != nullptr && view->kindTag() == kViewGraph) {
        sendMessage(view->window(), WM_KSX_GRAPH_PALETTE, view->window(), 1);
    } else {
        // The graph window nearest the top of the MDI client is the current graph.
        for (WindowId child : childWindows(mdiClient())) {
            if (!isFrameOfKind(child, kViewGraph))
                continue;
            auto* frame = dynamic_cast<app::FrameWnd*>(app::fromWindow(child));
            sendMessage(frame->activeView()->window(), WM_KSX_GRAPH_PALETTE, view ? view->window() : 0, 0);
            break;
        }
    }
    return 0;
}

bool CMainFrame::mOnQueryEndSession() {
    INT4 done = 0;
    mLeaveSession(0, done);
    return done == 1;
}

bool mOpenStartupCommandFile() {
    OutputState& o = g_OutputState;
    const INT4 before = o.iInputUnit;
    INT4 unit = before;
    mOpenCommandFile(CMDFILE_STARTUP, CMDFILE_READ, unit);
    if (mGetSevereErrorCount() == 0)
        o.iInputUnit = unit;
    return unit != before || mIsStartupFilePending();
}

INT4 mPrintKindOfFile(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(".KSW") != std::string::npos   ? 1
           : upper.find(".KSP") != std::string::npos ? 2
           : upper.find(".KGF") != std::string::npos ? 3
                                                     : 0;
}

void CMainFrame::mOnPrintOpen(const std::string* name) {
    if (name == nullptr)
        return;
    const INT4 kind = mPrintKindOfFile(*name);
    if (kind == 0) {
        showMessageBox(window(), *name, mStringText(5125), MB_OK);
        postMessage(window(), WM_CLOSE, 0, 0);
        return;
    }
    m_iPendingPrintKind = kind;
    // File names are case-sensitive here: the file is opened by the name as given.
    mOpenFileByName(*name);
}

void CMainFrame::mOnPrintAndClose(INT4 kind) {
    if (kind == 1 || kind == 2) {
        // The data window's own Print Window command, through the active view; when the
        // worksheet's window is not the active one, the command prints the current worksheet.
        if (mIsWorksheetActive())
            sendMessage(window(), WM_COMMAND, 41020, 0);
        else
            mPrintDataWindow();
    } else if (kind == 3) {
        hmPrintGraphWindow();
    }
    postMessage(window(), WM_CLOSE, 0, 0);
}

void mAddWindowKeyHint(std::string& title) {
    if (title.find(mStringText(14015)) != std::string::npos)
        return;
    if (title.find(mStringText(5118)) != std::string::npos)
        title.append("\t").append(mStringText(14016));
    else if (title.find(mStringText(5120)) != std::string::npos)
        title.append("\t").append(mStringText(14017));
    else if (title.find(" ***") != std::string::npos)
        title.append("\t").append(mStringText(14018));
}

void CMainFrame::mBuildWindowList(MenuHandle popup) {
    bool isWindowMenu = false;
    for (int i = menuItemCount(popup) - 1; i >= 0; --i) {
        auto item = menuItem(popup, static_cast<uint32_t>(i), MF_BYPOSITION);
        if (item && item->popup == 0 && item->id > 65278 && item->id < 65530) {
            isWindowMenu = isWindowMenu || item->id == 65280;
            deleteMenuItem(popup, static_cast<uint32_t>(i), MF_BYPOSITION);
        }
    }
    if (!isWindowMenu)
        return;
    mCollectWindowList();
    WindowId active = activeMdiChild(mdiClient());
    for (size_t i = 0; i < m_vpMenuCWnd.size() && i < 9; ++i) {
        std::string item = "&";
        item += std::to_string(i + 1);
        item += ' ';
        item += windowTitle(m_vpMenuCWnd[i]);
        mAddWindowKeyHint(item);
        uint32_t id = 65280 + static_cast<uint32_t>(i);
        appendMenuItem(popup, {id, item, m_vpMenuCWnd[i] == active ? uint32_t{MF_CHECKED} : 0u, 0});
    }
    if (m_vpMenuCWnd.size() >= 9)
        appendMenuItem(popup, {65279, mStringText(14019), 0, 0});
}

void CMainFrame::mCollectWindowList() {
    m_vpMenuCWnd.clear();
    for (WindowId c : childWindows(mdiClient()))
        if (windowKind(c) == WindowKind::MdiChild && isWindowShown(c))
            m_vpMenuCWnd.push_back(c);
    for (int kind : {kViewProjMan, kViewSession}) {
        auto it = std::find_if(m_vpMenuCWnd.begin(), m_vpMenuCWnd.end(),
                               [kind](WindowId w) { return isFrameOfKind(w, kind); });
        if (it == m_vpMenuCWnd.end()) {
            mAssert("iter != m_vpMenuCWnd.end()", "MainFrm", __LINE__);
            continue;
        }
        WindowId w = *it;
        m_vpMenuCWnd.erase(it);
        m_vpMenuCWnd.insert(m_vpMenuCWnd.begin(), w);
    }
}

namespace {

constexpr uint32_t kActivateList = 14026;
CMainFrame* s_activating = nullptr;
// The titles the dialog lists, the active one's place, and whether they are the windows on the
// screen (else the main frame's own list).
std::vector<std::string> s_listedTitles;
int s_listedActive = -1;
bool s_listedOnScreen = false;

LRESULT activateWindowProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        for (const std::string& title : s_listedTitles)
            listAddString(dlg, kActivateList, title);
        if (s_listedActive >= 0)
            listSetSelection(dlg, kActivateList, s_listedActive);
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF, code = static_cast<uint32_t>(m.wParam >> 16);
    if (id == IDOK || (id == kActivateList && code == LBN_DBLCLK)) {
        const int chosen = listSelection(dlg, kActivateList);
        endDialog(dlg, IDOK);
        if (chosen >= 0 && s_listedOnScreen)
            mActivateScreenWindow(static_cast<size_t>(chosen));
        else if (chosen >= 0)
            s_activating->mActivateListed(static_cast<size_t>(chosen));
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    }
    return 0;
}

} // namespace

void CMainFrame::mRunActivateWindowDialog() {
    // While the windows are on the screen they are the ones listed, with the titles they show;
    // otherwise the main frame's own children.
    s_listedOnScreen = mScreenWindows(s_listedTitles, s_listedActive);
    if (!s_listedOnScreen) {
        mCollectWindowList();
        s_listedTitles.clear();
        s_listedActive = -1;
        const WindowId active = activeMdiChild(mdiClient());
        for (size_t i = 0; i < m_vpMenuCWnd.size(); ++i) {
            s_listedTitles.push_back(windowTitle(m_vpMenuCWnd[i]));
            if (m_vpMenuCWnd[i] == active)
                s_listedActive = static_cast<int>(i);
        }
    }
    const WindowId dlg = createDialog(window(), "14026", "Activate a Window", activateWindowProc);
    addControl(dlg, ControlKind::ListBox, kActivateList, "");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    s_activating = this;
    runModalDialog(dlg);
    s_activating = nullptr;
    s_listedTitles.clear();
}

void CMainFrame::mActivateListed(size_t index) {
    if (index >= m_vpMenuCWnd.size() || !isWindow(m_vpMenuCWnd[index]))
        return;
    WindowId w = m_vpMenuCWnd[index];
    sendMessage(mdiClient(), WM_MDIACTIVATE, w, 0);
    if (showState(w) == ShowState::Minimized)
        sendMessage(mdiClient(), WM_MDIRESTORE, w, 0);
}

void CMainFrame::mLayoutToolbar(INT4 kind) {
    if (!isWindowShown(m_mainToolbar))
        return;
    // The graph editor's toolbar is the same for every graph window.
    if (const CmProgramFrame* own = mProgramFrame()) {
        setToolbarButtons(m_mainToolbar, own->toolbar());
        return;
    }
    if (kind == -1)
        kind = mIsSessionActive()     ? 0
               : mIsWorksheetActive() ? 3
               : mIsGraphActive()     ? 5
               : mIsProjManActive()   ? 6
                                      : -1;
    setToolbarButtons(m_mainToolbar, mToolbarResource(14000));
    static const std::vector<UINT4> session = {42060, 42065, 42070, 42075, 57632, 42025,
                                               42020, 48004, 40662, 48002, 48003};
    static const std::vector<UINT4> data = {40638, 46105, 46100, 48004, 40662, 48002, 48003};
    static const std::vector<UINT4> graph = {46105, 46100, 46120, 46073, 42060, 42065,
                                             42070, 42075, 57632, 42025, 42020, 40662};
    static const std::vector<UINT4> projMan = {40638, 46105, 46100, 46120, 46073, 42060, 42065, 42070,
                                               42075, 57632, 42025, 42020, 48004, 48003, 48002};
    const std::vector<UINT4>* removed = kind == 0                ? &session
                                        : kind == 3              ? &data
                                        : kind == 5              ? &graph
                                        : kind == 1 || kind == 6 ? &projMan
                                                                 : nullptr;
    if (removed)
        for (UINT4 id : *removed)
            if (int i = toolbarButtonIndex(m_mainToolbar, id); i >= 0)
                deleteToolbarButton(m_mainToolbar, i);
    auto buttons = toolbarButtons(m_mainToolbar);
    for (int i = 0; i + 1 < static_cast<int>(buttons.size());) {
        if (buttons[static_cast<size_t>(i)].isSeparator() &&
            buttons[static_cast<size_t>(i) + 1].isSeparator()) {
            deleteToolbarButton(m_mainToolbar, i);
            buttons = toolbarButtons(m_mainToolbar);
        } else {
            ++i;
        }
    }
}

CMainFrame* mGetMainFrame() {
    CmApplication* app = mGetApplication();
    if (app == nullptr || app->mainFrame() == nullptr || !isWindow(app->mainFrame()->window()))
        return nullptr;
    return static_cast<CMainFrame*>(app->mainFrame());
}

MenuHandle mGetMainMenu() {
    CMainFrame* frame = mGetMainFrame();
    return frame ? windowMenu(frame->window()) : 0;
}

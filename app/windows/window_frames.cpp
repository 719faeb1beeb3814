#include "app/windows/window_frames.h"

#include "app/windows/help_book_access.h"

#include "base/cmstring.h"

#include "app/windows/application_object.h"
#include "app/windows/data_window_clipboard.h"
#include "app/windows/main_frame.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/session_view.h"
#include "dde/dde_clipboard.h"
#include "dde/dde_menu.h"
#include "files/worksheet_command.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_view.h"
#include "graphdoc/graph_window_frame.h"
#include "host/clipboard/clipboard.h"
#include "host/help/help_book.h"
#include "host/help/help_service.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "host/win/accel.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window_place.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/replaced_characters.h"
#include "services/statement_state.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <chrono>

namespace {

uint32_t g_sessionActivations = 0;
uint32_t g_frontRequests = 0;
host::WindowId g_frontFrame = 0;

namespace front = host::front;

// The longest the windows sleep between looks at the program's timers.
constexpr int32_t kLongestSleep = 250;

CmWorksheetView* viewOf(uint32_t grid, CmWorksheet*& worksheet) {
    worksheet = mGetWorkBook().mFind(static_cast<OwnerId>(grid));
    return worksheet != nullptr ? worksheet->mGetView() : nullptr;
}

// The area the windows place data windows in, as they last told it (empty: not told).
host::Rect g_dataWindowArea;

// A key pressed while a graph window is the active one: its view looks at it before the main
// frame's accelerators (a response-optimizer plot has keys of its own); true when it took it.
bool activeGraphViewTakesKey(uint32_t key, bool shift, bool control, bool alt) {
    CmGraphView* view = mGraphViewFromWindow(mGetActiveMDIChild());
    if (view == nullptr || view->window() == 0)
        return false;
    // The view reads the modifiers from the keyboard state, as for a key of its own window.
    const bool wasShift = host::isKeyDown(host::VK_SHIFT), wasControl = host::isKeyDown(host::VK_CONTROL),
               wasAlt = host::isKeyDown(host::VK_MENU);
    host::setKeyDown(host::VK_SHIFT, shift);
    host::setKeyDown(host::VK_CONTROL, control);
    host::setKeyDown(host::VK_MENU, alt);
    host::Message message;
    message.window = view->window();
    message.message = host::WM_KEYDOWN;
    message.wParam = key;
    const bool taken = view->PreTranslateMessage(message);
    host::setKeyDown(host::VK_SHIFT, wasShift);
    host::setKeyDown(host::VK_CONTROL, wasControl);
    host::setKeyDown(host::VK_MENU, wasAlt);
    return taken;
}

class WindowFrames : public front::FrameModelAccess {
public:
    std::function<void()> inputCame;

    bool closeGraph(uint32_t graph) override {
        if (!mCloseGraphWindow(static_cast<INT4>(graph)))
            return false;
        inputCame();
        return true;
    }

    bool frameKey(uint32_t key, bool shift, bool control, bool alt) override {
        CMainFrame* frame = mGetMainFrame();
        if (frame == nullptr || key == 0)
            return false;
        if (activeGraphViewTakesKey(key, shift, control, alt)) {
            inputCame();
            return true;
        }
        const uint32_t command = mAcceleratorCommand({mGetMainAcctable()}, key, shift, control, alt);
        if (command == 0)
            return false;
        host::postMessage(frame->window(), host::WM_COMMAND, command | (1u << 16), 0);
        inputCame();
        return true;
    }

    // The close box: a changed worksheet is offered for saving first (Cancel keeps it). While a
    // command reads data lines the window stays: the command stores into it when it ends.
    void closeGrid(uint32_t grid) override {
        CmWorksheet* worksheet = nullptr;
        if (viewOf(grid, worksheet) == nullptr)
            return;
        if (g_StatementState.iReaderMode != 0) {
            mRefuseGridInputWhileReading();
            return;
        }
        if (mCloseWorksheetWindow(*worksheet, true))
            inputCame();
    }

    void gridMinimized(uint32_t grid, bool minimized) override {
        mSetFrameIconic(static_cast<OwnerId>(grid), minimized);
    }

    bool gridIsMinimized(uint32_t grid) override { return mIsFrameIconic(static_cast<OwnerId>(grid)); }

    GridFrameRequest gridFrameRequest(uint32_t grid) override {
        const OwnerId owner = static_cast<OwnerId>(grid);
        const CmFrameRequests requests = mGetFrameRequests(owner);
        GridFrameRequest request;
        request.serial = requests.serial;
        request.activated = requests.activated;
        request.placed = requests.placed;
        request.show = requests.show == FrameShow::Minimized   ? 1
                       : requests.show == FrameShow::Maximized ? 2
                                                               : 0;
        host::Rect rect;
        if (mGetFrameRect(owner, rect)) {
            request.left = rect.left;
            request.top = rect.top;
            request.right = rect.right;
            request.bottom = rect.bottom;
        }
        return request;
    }

    void gridShown(uint32_t grid, int32_t show) override {
        mSetFrameShow(static_cast<OwnerId>(grid), show == 1   ? FrameShow::Minimized
                                                  : show == 2 ? FrameShow::Maximized
                                                              : FrameShow::Normal);
    }

    // The area is the main frame's MDI client as the windows show it: the client takes its size,
    // so that what the program places inside it (the project manager's browse arrangement, graphs
    // tiled) fits the area the user sees.
    void gridArea(int32_t width, int32_t height) override {
        if (width <= 0 || height <= 0)
            return;
        g_dataWindowArea = host::Rect{0, 0, width, height};
        const host::WindowId client = mGetMDIClientHandle();
        if (client == 0 || !host::isWindow(client))
            return;
        const host::Rect now = host::windowRect(client);
        if (now.width() != width || now.height() != height)
            host::moveWindow(client, host::Rect{now.left, now.top, now.left + width, now.top + height});
    }

    void gridPlaced(uint32_t grid, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        mSetFrameRect(static_cast<OwnerId>(grid), host::Rect{left, top, right, bottom});
    }

    bool gridRect(uint32_t grid, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override {
        host::Rect rect;
        // A data window not placed yet (by a project) opens where the window layout
        // preferences saved the data window.
        CmApplication* app = mGetApplication();
        if (!mGetFrameRect(static_cast<OwnerId>(grid), rect) &&
            (app == nullptr || !app->mSavedWindowPlacement(kPlaceData, rect)))
            return false;
        left = rect.left;
        top = rect.top;
        right = rect.right;
        bottom = rect.bottom;
        return true;
    }

    uint32_t sessionFrame() override {
        const CmSessionView* view = mGetSessionView();
        return view != nullptr ? host::parentWindow(view->window()) : 0;
    }

    uint32_t projectManagerFrame() override {
        const CmApplication* app = mGetApplication();
        return app != nullptr && app->m_pProjManView != nullptr && app->m_pProjManView->frame() != nullptr
                   ? app->m_pProjManView->frame()->window()
                   : 0;
    }

    bool childPlacementSaved(uint32_t frame) override {
        CmApplication* app = mGetApplication();
        if (app == nullptr || frame == 0)
            return false;
        const auto frameOf = [](const host::app::View* view) -> uint32_t {
            return view != nullptr && view->frame() != nullptr ? view->frame()->window() : 0;
        };
        host::Rect saved;
        if (frame == frameOf(app->m_pSessionView))
            return app->mSavedWindowPlacement(kPlaceSession, saved);
        if (frame == frameOf(app->m_pProjManView))
            return app->mSavedWindowPlacement(kPlaceProjMan, saved);
        return false;
    }

    bool childPlacement(uint32_t frame, ChildPlacement& out) override {
        if (!host::isWindow(frame))
            return false;
        const host::WindowPlacement p = host::getWindowPlacement(frame);
        if (p.normal.width() <= 0 || p.normal.height() <= 0)
            return false;
        out.show = p.showCmd == host::SW_SHOWMINIMIZED ? 1 : p.showCmd == host::SW_SHOWMAXIMIZED ? 2 : 0;
        out.left = p.normal.left;
        out.top = p.normal.top;
        out.right = p.normal.right;
        out.bottom = p.normal.bottom;
        return true;
    }

    uint64_t childRestacked(uint32_t frame) override {
        return host::isWindow(frame) ? host::windowRestacked(frame) : 0;
    }

    int32_t childStackPosition(uint32_t frame) override {
        if (!host::isWindow(frame))
            return -1;
        const std::vector<host::WindowId> siblings = host::childWindows(host::parentWindow(frame));
        const auto at = std::find(siblings.begin(), siblings.end(), frame);
        return at == siblings.end() ? -1 : static_cast<int32_t>(at - siblings.begin());
    }

    // What the user gave the frame: its rectangle (when it has one) and its show state; a hidden
    // frame stays hidden.
    void childPlaced(uint32_t frame, const ChildPlacement& placement) override {
        if (!host::isWindow(frame))
            return;
        const host::Rect rect{placement.left, placement.top, placement.right, placement.bottom};
        if (rect.width() > 0 && rect.height() > 0)
            host::moveWindow(frame, rect);
        host::setShowState(frame, placement.show == 1   ? host::ShowState::Minimized
                                  : placement.show == 2 ? host::ShowState::Maximized
                                                        : host::ShowState::Normal);
    }

    std::string gridCopy(uint32_t grid) override {
        CmWorksheet* worksheet = nullptr;
        const CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr)
            return {};
        return host::cp1252ToUtf8(mCopyDataWindowCells(*worksheet, *view));
    }

    bool gridPaste(uint32_t grid, const std::string& text) override {
        CmWorksheet* worksheet = nullptr;
        CmWorksheetView* view = viewOf(grid, worksheet);
        if (view == nullptr || text.empty())
            return false;
        // A command reading its data lines stores its columns when they end: cells pasted
        // meanwhile could be lost.
        if (g_StatementState.iReaderMode != 0) {
            mRefuseGridInputWhileReading();
            return false;
        }
        if (worksheet != mGetCurrentWorksheet())
            mGetWorkBook().mSetCurrentWorksheet(worksheet->mGetOwner(), false);
        const bool stored = mPasteDataWindowText(*view, host::decodeUserText(text));
        // Pasted text that lost characters says so in the session at once.
        if (mQueueReplacedCharacterNote())
            mFlushMessagesKeepState();
        inputCame();
        return stored;
    }

    void sessionContextMenu(int32_t x, int32_t y) override {
        mActivateModelFrame(kViewSession);
        CmSessionView* view = mGetSessionView();
        if (view == nullptr || view->window() == 0)
            return;
        const host::LPARAM point =
            x == -1 && y == -1
                ? host::LPARAM{-1}
                : static_cast<host::LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                            static_cast<uint16_t>(x));
        host::postMessage(view->window(), host::WM_CONTEXTMENU, view->window(), point);
        inputCame();
    }

    // A right click on the menu bar reaches the main frame as it does there (the frame passes one
    // over a maximised window's system-menu icon on to that window).
    void menuBarRightClick(int32_t x, int32_t y) override {
        CMainFrame* frame = mGetMainFrame();
        if (frame == nullptr)
            return;
        const host::LPARAM point = static_cast<host::LPARAM>(
            (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
        host::postMessage(frame->window(), host::WM_NCRBUTTONUP, host::HTMENU, point);
        inputCame();
    }

    // A right click on a frame's system-menu icon reaches the frame as it does there: the
    // session window's shows its Save and Print menu, the project manager's its tree's menu, a
    // graph window's its file menu.
    void systemIconRightClick(uint32_t frame, int32_t x, int32_t y) override {
        // The windows may name a window inside the frame (the project manager's panes).
        host::WindowId window = static_cast<host::WindowId>(frame);
        while (host::isWindow(window) && host::parentWindow(window) != mGetMDIClientHandle())
            window = host::parentWindow(window);
        if (!host::isWindow(window))
            return;
        const host::LPARAM point = static_cast<host::LPARAM>(
            (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
        host::postMessage(window, host::WM_NCRBUTTONUP, host::HTSYSMENU, point);
        inputCame();
    }

    uint32_t clock() override { return host::tickCount(); }

    // The model's active MDI child follows the user into a graph window; another window (the
    // session window, a data window, the project manager) that the user activated while a graph
    // frame was the active one gives the session window's frame that place back, so that the
    // main window's commands do not go to a graph the user has left.
    void windowActivated(int32_t kind, uint32_t id) override {
        if (kind == kActivatedGraph) {
            if (mActivateGraphWindow(static_cast<INT4>(id)))
                inputCame();
            return;
        }
        const host::WindowId active = host::activeMdiChild(mGetMDIClientHandle());
        // The session window the user made active is the model's active frame too, so that the
        // Editor menu and the commands are the session's.
        if (kind == kActivatedSession) {
            CmSessionView* view = mGetSessionView();
            if (view != nullptr && view->frame() != nullptr && view->frame()->window() != active) {
                mActivateModelFrame(kViewSession);
                inputCame();
            }
            return;
        }
        // A frame of the model the user made active (the project manager's) is the model's
        // active one too.
        const host::WindowId frame = static_cast<host::WindowId>(id);
        if (frame != 0 && host::isWindow(frame) && host::windowKind(frame) == host::WindowKind::MdiChild &&
            host::parentWindow(frame) == mGetMDIClientHandle()) {
            if (frame != active) {
                host::activateMdiChild(frame);
                inputCame();
            }
            return;
        }
        if (mGraphFrameFromWindow(active) == nullptr)
            return;
        CmSessionView* view = mGetSessionView();
        const host::WindowId session =
            view != nullptr && view->frame() != nullptr ? view->frame()->window() : 0;
        if (session != 0 && session != active && host::isWindowShown(session)) {
            host::activateMdiChild(session);
            inputCame();
        }
    }
    uint32_t sessionActivation() override { return mSessionWindowActivations(); }
    uint32_t frontRequest(uint32_t& frame) override {
        frame = static_cast<uint32_t>(g_frontFrame);
        return g_frontRequests;
    }
    uint32_t activeFrame() override {
        const host::WindowId client = mGetMDIClientHandle();
        return client != 0 && host::isWindow(client) ? host::activeMdiChild(client) : 0;
    }
    void childFrameMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        CmGraphFrame::mSetFrameMargins(left, top, right, bottom);
    }
};

WindowFrames g_frames;
front::WindowFrontEnd* g_helpFrontEnd = nullptr;
// The real time the program's clock was last moved to.
std::chrono::steady_clock::time_point g_lastMove;
bool g_clockRunning = false;

// Moves the program's clock by the real time gone since it was last moved.
void moveClock() {
    const auto now = std::chrono::steady_clock::now();
    if (!g_clockRunning) {
        g_clockRunning = true;
        g_lastMove = now;
        return;
    }
    const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(now - g_lastMove).count();
    if (gone <= 0)
        return;
    host::advanceClock(static_cast<uint32_t>(std::min<int64_t>(gone, INT32_MAX)));
    g_lastMove += std::chrono::milliseconds(gone);
}

bool timerDue() {
    host::Message message;
    return host::peekMessage(message, false);
}

} // namespace

front::FrameModelAccess* mOpenWindowFrames(front::WindowFrontEnd& frontEnd, std::function<void()> inputCame) {
    g_helpFrontEnd = &frontEnd;
    g_frames.inputCame = std::move(inputCame);
    g_clockRunning = false;
    host::setHelpViewer([](const host::HelpRequest& request) {
        if (g_helpFrontEnd == nullptr)
            return false;
        // A request that opens a page of the help book shows it in the help window; any other
        // shows the text the help gives for it.
        const host::HelpTarget target = host::resolveHelp(request);
        if (!target.page.empty() && host::findHelpPage(target.page) != nullptr) {
            const host::front::HelpPane pane =
                target.pane == host::HelpTarget::Index      ? host::front::HelpPane::Index
                : target.pane == host::HelpTarget::Search   ? host::front::HelpPane::Search
                : target.pane == host::HelpTarget::Contents ? host::front::HelpPane::Contents
                                                            : host::front::HelpPane::Page;
            if (g_helpFrontEnd->showHelpBook(mHelpBookAccess(), target.page, pane))
                return true;
            std::string text;
            for (const std::string& line : host::helpPageText(*host::findHelpPage(target.page)))
                text += line + "\n";
            g_helpFrontEnd->showHelp("Help", host::cp1252ToUtf8(text));
            return true;
        }
        std::string text;
        for (const std::string& line : host::helpLines(request))
            text += line + "\n";
        g_helpFrontEnd->showHelp("Help", host::cp1252ToUtf8(text));
        return true;
    });
    return &g_frames;
}

uint32_t mAcceleratorCommand(std::initializer_list<host::AccelHandle> tables, uint32_t key, bool shift,
                             bool control, bool alt) {
    const uint8_t held = static_cast<uint8_t>((shift ? host::FSHIFT : 0) | (control ? host::FCONTROL : 0) |
                                              (alt ? host::FALT : 0));
    for (const host::AccelHandle table : tables) {
        if (table == 0)
            continue;
        for (const host::Accel& entry : host::acceleratorEntries(table))
            if (entry.key == key && entry.modifiers == held)
                return entry.command;
    }
    return 0;
}

void mActivateModelFrame(int kind) {
    CmApplication* app = mGetApplication();
    const host::app::View* view = app == nullptr         ? nullptr
                                  : kind == kViewSession ? app->m_pSessionView
                                                         : app->m_pWorksheetView;
    if (view == nullptr || view->frame() == nullptr || !host::isWindow(view->frame()->window()))
        return;
    const host::WindowId frame = view->frame()->window();
    if (frame == mGetActiveMDIChild())
        return;
    // Only a shown frame can be the active one.
    host::showWindow(frame, true);
    host::sendMessage(mGetMDIClientHandle(), host::WM_MDIACTIVATE, frame, 0);
}

host::WindowId mDataWindowsFrame() {
    const CmApplication* app = mGetApplication();
    const host::app::View* view = app != nullptr ? app->m_pWorksheetView : nullptr;
    return view != nullptr && view->frame() != nullptr && host::isWindow(view->frame()->window())
               ? view->frame()->window()
               : 0;
}

void mRequestSessionWindowActivation() {
    ++g_sessionActivations;
}

void mRequestFrameToFront(host::WindowId frame) {
    g_frontFrame = frame;
    ++g_frontRequests;
}

uint32_t mSessionWindowActivations() {
    return g_sessionActivations;
}

void mRefuseGridInputWhileReading() {
    host::showMessageBox(0, CmString(STR_FINISH_READING_DATA).c_str(), "Data Window",
                         host::MB_OK | host::MB_ICONEXCLAMATION);
}

bool mToldDataWindowArea(host::Rect& area) {
    if (g_dataWindowArea.width() <= 0 || g_dataWindowArea.height() <= 0)
        return false;
    area = g_dataWindowArea;
    return true;
}

host::Rect mDataWindowArea() {
    if (g_dataWindowArea.width() > 0 && g_dataWindowArea.height() > 0)
        return g_dataWindowArea;
    // Without windows: the main frame's MDI client, in its own coordinates.
    const host::Rect client = host::windowRect(mGetMDIClientHandle());
    return host::Rect{0, 0, client.width(), client.height()};
}

void mCloseWindowFrames() {
    g_dataWindowArea = host::Rect{};
    host::setHelpViewer(nullptr);
    g_helpFrontEnd = nullptr;
    g_frames.inputCame = [] {};
}

bool mScreenWindows(std::vector<std::string>& titles, int& active) {
    if (g_helpFrontEnd == nullptr)
        return false;
    const front::WindowFrontEnd::ScreenWindows shown = g_helpFrontEnd->screenWindows();
    if (shown.titles.empty())
        return false;
    titles.clear();
    for (const std::string& title : shown.titles)
        titles.push_back(host::utf8ToCp1252(title, '?', false).value_or(std::string()));
    active = shown.active;
    return true;
}

bool mActivateScreenWindow(std::size_t index) {
    return g_helpFrontEnd != nullptr && g_helpFrontEnd->activateScreenWindow(static_cast<int32_t>(index));
}

bool mPumpWindows(front::WindowFrontEnd& frontEnd, const std::function<bool()>& done) {
    moveClock();
    while (!done()) {
        if (timerDue())
            return true;
        frontEnd.pumpFor(kLongestSleep);
        moveClock();
    }
    return false;
}

#include "graphdoc/graph_window_frame.h"

#include "base/assert.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_placement.h"
#include "graphdoc/graph_view.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/host_calls.h"
#include "host/win/bars.h"
#include "host/win/frame_messages.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"

#include <algorithm>

using namespace host;

// ---- the library's child frame ----

namespace ged {

LRESULT CChildFrame::windowProc(const Message& m) {
    switch (m.message) {
    case WM_NCLBUTTONDBLCLK:
        if (m.wParam == HTSYSMENU) {
            sendMessage(window(), WM_CLOSE, 0, 0);
            return 0;
        }
        return defWindowProc(m);
    case WM_NCRBUTTONUP:
        if (m.wParam == HTSYSMENU) {
            mDoIOMenu(pointX(m.lParam), pointY(m.lParam));
        } else if (m.wParam == HTCAPTION) {
            m_trackedX = pointX(m.lParam);
            m_trackedY = pointY(m.lParam);
            trackPopupMenu(systemMenu(window()), TPM_RIGHTBUTTON, m_trackedX, m_trackedY, window());
        }
        return 0;
    case WM_COMMAND:
        if (isFrameSystemCommand(m.wParam & 0xFFFF)) {
            postMessage(window(), WM_SYSCOMMAND, m.wParam & 0xFFFF, m.lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return MDIChildWnd::windowProc(m);
}

void CChildFrame::mDoIOMenu(int, int) {}

} // namespace ged

// ---- the graph frame ----

INT4 CmGraphFrame::m_PosX = 0;
INT4 CmGraphFrame::m_PosY = 0;
INT4 CmGraphFrame::m_SizeX = 682;
INT4 CmGraphFrame::m_SizeY = 468;
INT4 CmGraphFrame::m_InitialPosX = 0;
INT4 CmGraphFrame::m_InitialPosY = 0;
INT4 CmGraphFrame::m_InitialSizeX = 682;
INT4 CmGraphFrame::m_InitialSizeY = 468;
INT4 CmGraphFrame::m_nFrames = 0;

namespace {

// Set while an embedded graph's close runs the program's Exit, which closes the graph again.
bool g_closingEmbedded = false;
// Whether the process has asked for a graph window's placement yet.
bool g_placementAsked = false;
// What the windows draw around a frame's client area (left, caption with the top frame, right,
// bottom); all 0 while they have not said.
Rect g_frameMargins{};

} // namespace

void CmGraphFrame::mResetPlacement() {
    m_PosX = m_PosY = m_InitialPosX = m_InitialPosY = 0;
    m_SizeX = m_InitialSizeX = 682;
    m_SizeY = m_InitialSizeY = 468;
    m_nFrames = 0;
    g_closingEmbedded = false;
    g_placementAsked = false;
    g_frameMargins = Rect{};
}

INT4 CmGraphFrame::mCascadeStep() {
    return g_frameMargins.top > 0 ? g_frameMargins.top : kCaptionHeight + kBorderHeight + kFrameHeight;
}

void CmGraphFrame::mSetFrameMargins(INT4 left, INT4 top, INT4 right, INT4 bottom) {
    g_frameMargins =
        top > 0 ? Rect{std::max<INT4>(left, 0), top, std::max<INT4>(right, 0), std::max<INT4>(bottom, 0)}
                : Rect{};
}

Rect CmGraphFrame::mFrameMargins() {
    return g_frameMargins;
}

CmGraphFrame::CmGraphFrame() {
    if (m_nFrames == 0) { // the first graph frame of a run of them starts the cascade again
        m_PosX = m_InitialPosX;
        m_PosY = m_InitialPosY;
        m_SizeX = m_InitialSizeX;
        m_SizeY = m_InitialSizeY;
    }
    ++m_nFrames;
    m_bCounted = true;

    for (uint32_t id : {ID_OPTI_DELETE, ID_OPTI_DISPLAY, ID_SHOW_OPTIMUM, ID_OPTI_END, ID_OPTI_NEXT,
                        ID_OPTI_PREVIOUS, ID_OPTI_OPTIMAL, ID_OPTI_SAVE})
        onCommand(id, [this](uint32_t command) { mRouteToDocument(command); });
    // The toolbar's "beginning of list" is the optimizer's first setting.
    onCommand(ID_OPTI_INIT, [this](uint32_t) { mRouteToDocument(ID_OPTI_INIT); });
    onCommand(ID_OPTI_BEGIN, [this](uint32_t) { mRouteToDocument(ID_OPTI_INIT); });
    onCommand(ID_OPTI_TOOLBAR, [this](uint32_t) { mToggleOptiToolbar(); });
    onUpdate(ID_OPTI_DELETE, [](app::CommandUI& ui) { ui.enable(mGEDIsOptiDeleteActive()); });
    onUpdate(ID_OPTI_TOOLBAR,
             [this](app::CommandUI& ui) { ui.setCheck(m_toolbar != 0 && isWindowShown(m_toolbar) ? 1 : 0); });
}

CmGraphFrame::~CmGraphFrame() {
    mCountGone();
    if (m_toolbar != 0 && isWindow(m_toolbar))
        destroyWindow(m_toolbar);
}

void CmGraphFrame::mCountGone() {
    if (m_bCounted) {
        m_bCounted = false;
        if (m_nFrames > 0)
            --m_nFrames;
    }
}

void CmGraphFrame::mRouteToDocument(uint32_t id) {
    if (CmGraphDoc::mIsOpen(m_pDoc))
        m_pDoc->mDoMenuCommand(id);
}

void CmGraphFrame::mSetGraphWindowPlacement(INT4 x, INT4 y, INT4 width, INT4 height, bool advance) {
    m_PosX = m_InitialPosX = x;
    m_PosY = m_InitialPosY = y;
    m_SizeX = m_InitialSizeX = width;
    m_SizeY = m_InitialSizeY = height;
    if (advance) {
        m_PosX += mCascadeStep();
        m_PosY += mCascadeStep();
    }
}

Rect CmGraphFrame::mPlaceWindow(const Rect& mainClient) {
    if (m_bPlaced)
        return windowRect(window());
    if (m_PosY + m_SizeY > mainClient.height())
        m_PosY = 0;
    if (m_PosX + m_SizeX > mainClient.width())
        m_PosX = 0;
    // The window around a client area of m_SizeX by m_SizeY, with the caption and frame the
    // windows draw.
    const Rect& m = g_frameMargins;
    const Rect place{mainClient.left + m_PosX, mainClient.top + m_PosY,
                     mainClient.left + m_PosX + m_SizeX + m.left + m.right,
                     mainClient.top + m_PosY + m_SizeY + m.top + m.bottom};
    m_PosX += mCascadeStep();
    m_PosY += mCascadeStep();
    m_bPlaced = true;
    return place;
}

bool CmGraphFrame::mCreate(WindowId client, const std::string& title) {
    if (client == 0 || !isWindow(client))
        return false;
    const bool placed = m_bPlaced;
    const Rect place = mPlaceWindow(windowRect(client));
    WindowSpec spec;
    spec.kind = WindowKind::MdiChild;
    spec.parent = client;
    spec.className = "KsxGraphFrame";
    spec.text = title;
    spec.visible = false; // shown once its graph is drawn
    spec.rect = place;
    if (!createWindowFor(spec)) {
        m_bPlaced = placed;
        return false;
    }
    return true;
}

void CmGraphFrame::ActivateFrame(bool show) {
    if (m_pDoc == nullptr || !m_pDoc->mIsShown() || window() == 0)
        return; // a graph window appears only once its graph is complete
    const WindowId client = parentWindow(window());
    const WindowId active = activeMdiChild(client);
    const bool maximise = active != 0 && active != window() && showState(active) == ShowState::Maximized;
    showWindow(window(), show);
    if (!show)
        return;
    if (maximise)
        setShowState(window(), ShowState::Maximized);
    activateMdiChild(window());
}

void CmGraphFrame::OnClose() {
    if (g_closingEmbedded || m_embedding == 0) {
        CmGraphDoc* doc = m_pDoc;
        if (CmGraphDoc::mIsOpen(doc)) {
            if (!ged::mOKToDiscardGraph(doc, true))
                return;
            m_pDoc = nullptr;
            ged::mCloseGraphDocument(doc, true);
        }
        if (isWindow(window()))
            destroyWindow(window());
        return;
    }
    const WindowId main = mainWindow();
    if (main == 0) {
        mAssert("hParent", __FILE__, __LINE__);
        return;
    }
    g_closingEmbedded = true;
    sendMessage(main, WM_COMMAND, IDM_EXIT, 0);
    g_closingEmbedded = false;
}

void CmGraphFrame::mDoIOMenu(int x, int y) {
    const MenuHandle menu = buildMenu(MenuTemplate("", IDR_GRAPH_IO_MENU,
                                                   {MenuTemplate("Graph IO", 0,
                                                                 {{"Save Graph As...", ID_GRAPH_SAVE_AS},
                                                                  {"", 0},
                                                                  {"Print Graph...", ID_GRAPH_PRINT},
                                                                  {"", 0},
                                                                  {"Close Graph", ID_GRAPH_CLOSE},
                                                                  {"Rename Graph...", ID_GRAPH_RENAME}})}));
    const MenuHandle popup = subMenu(menu, 0);
    ged::mNowInPopupMenu(1);
    trackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, mainWindow());
    ged::mNowInPopupMenu(0);
    destroyMenu(menu);
}

bool CmGraphFrame::mLoadOptiToolbar() {
    if (m_toolbar != 0 && isWindow(m_toolbar))
        return true;
    m_toolbar = createToolbar(window(), 0, 0xE800 /* the standard toolbar's id */, "Response Optimization");
    if (m_toolbar != 0) {
        setOwnerWindow(m_toolbar, window());
        showWindow(m_toolbar, true);
        setToolbarButtons(m_toolbar, {ID_OPTI_SAVE, ID_OPTI_DELETE, ID_OPTI_DISPLAY, 0, ID_OPTI_OPTIMAL, 0,
                                      ID_OPTI_BEGIN, ID_OPTI_PREVIOUS, ID_OPTI_NEXT, ID_OPTI_END});
    }
    return true;
}

bool CmGraphFrame::mShowToolbar(bool show) {
    if (m_toolbar != 0 && isWindow(m_toolbar))
        showWindow(m_toolbar, show);
    return true;
}

void CmGraphFrame::mToggleOptiToolbar() {
    if (m_toolbar == 0 || !isWindow(m_toolbar))
        return;
    mShowToolbar(!isWindowShown(m_toolbar));
}

bool CmGraphFrame::mGEDIsOptiDeleteActive() {
    return ged::mIsOptiDeleteActive() != 0;
}

void CmGraphFrame::mMDIActivate() {
    sendMessage(parentWindow(window()), WM_MDIACTIVATE, window(), 0);
}
void CmGraphFrame::mMDIDestroy() {
    sendMessage(parentWindow(window()), WM_MDIDESTROY, window(), 0);
}
void CmGraphFrame::mMDIRestore() {
    sendMessage(parentWindow(window()), WM_MDIRESTORE, window(), 0);
}
void CmGraphFrame::mMDIMaximize() {
    setShowState(window(), ShowState::Maximized);
}
void CmGraphFrame::mMDIMinimize() {
    setShowState(window(), ShowState::Minimized);
}
bool CmGraphFrame::mMDIIsMinimized() const {
    return showState(window()) == ShowState::Minimized;
}
bool CmGraphFrame::mMDIIsMaximized() const {
    return showState(window()) == ShowState::Maximized;
}

LRESULT CmGraphFrame::windowProc(const Message& m) {
    if (m.message == WM_MDIACTIVATE) {
        // The view learns whether its graph window became the active one or stopped being it.
        if (auto* view = dynamic_cast<CmGraphView*>(activeView())) {
            if (static_cast<WindowId>(m.lParam) == window())
                view->mOnActivateView(true);
            else if (static_cast<WindowId>(m.wParam) == window())
                view->mOnActivateView(false);
        }
    }
    if (m.message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    if (m.message == WM_DESTROY && m.window == window()) {
        // The window is gone: the count of graph frames and the document's link follow at once,
        // so that the next frame made starts the cascade again when this was the last one.
        mCountGone();
        if (CmGraphDoc::mIsOpen(m_pDoc) && m_pDoc->mGetFrameWindow() == window())
            m_pDoc->mSetFrameWindow(0);
    }
    return CChildFrame::windowProc(m);
}

CmGraphFrame* mGraphFrameFromWindow(WindowId window) {
    return dynamic_cast<CmGraphFrame*>(host::app::fromWindow(window));
}

void ged::mGetGraphWindowPlacement(INT4& x, INT4& y, INT4& width, INT4& height) {
    if (!g_placementAsked) {
        g_placementAsked = true;
        const Rect main = mainWindow() != 0 ? windowRect(mainWindow()) : screenRect();
        const Rect screen = screenRect();
        INT4 w = main.width() * 2 / 3, h = main.height() * 2 / 3;
        if (screen.width() > 0 && w > 0 && h > 0) {
            mFitSizeToAspect(
                w, h, static_cast<double>(screen.height() - CmGraphFrame::kMenuBarHeight) / screen.width());
            CmGraphFrame::mSetGraphWindowPlacement(CmGraphFrame::m_InitialPosX, CmGraphFrame::m_InitialPosY,
                                                   w, h, false);
        }
    }
    x = CmGraphFrame::m_PosX;
    y = CmGraphFrame::m_PosY;
    width = CmGraphFrame::m_SizeX;
    height = CmGraphFrame::m_SizeY;
}

#include "app/preferences/pref_window_layout.h"

#include "app/windows/application_object.h"
#include "app/windows/bars.h"
#include "app/windows/context_help.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/window_placement.h"
#include "base/preferences.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_root.h"
#include "graph/kit/graph_window_placement.h"
#include "host/app/frame.h"
#include "host/help/help_service.h"
#include "host/profile/profile.h"
#include "host/win/dialog.h"
#include "host/win/window_place.h"

#include <cstdlib>
#include <optional>

using namespace host;

namespace {

struct WindowLayoutPage {
    WindowLayoutChoices inEffect, edit;
    bool accepted = false;
    bool childMaximizedLatch = false;
};
WindowLayoutPage s_layoutPage;
INT4 s_windowKind = kPlaceSession;
INT4 s_startupShow = SW_SHOWNORMAL;

constexpr INT4 kMissingKey = 32767; // a key the preferences file does not hold
constexpr int kZOrderKeysRead = 4;
constexpr const char* kGeneral = "General";

std::string iniFile(ZHANDLE store) {
    return mPREF_GetFileName(store != nullptr ? store : mGetPrefStore());
}

std::string readKey(const std::string& section, const std::string& key, const std::string& fallback,
                    std::size_t maxChars = 255) {
    const std::string file = iniFile(nullptr);
    if (file.empty())
        return fallback;
    return readProfileString(section, key, fallback, file, maxChars);
}

// An integer key; `kMissingKey` when the key is absent or not a number.
INT4 readInt(const std::string& section, const std::string& key) {
    const std::string text = readKey(section, key, std::string());
    if (text.empty())
        return kMissingKey;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return kMissingKey;
    return static_cast<INT4>(value);
}

bool writeKey(const std::string& section, const std::string& key, const std::string& value) {
    const std::string file = iniFile(nullptr);
    return !file.empty() && writeProfileString(section, key, value, file);
}

// The frame window of an application view, or 0.
WindowId frameOf(const app::View* view) {
    return view != nullptr && view->frame() != nullptr && isWindow(view->frame()->window())
               ? view->frame()->window()
               : 0;
}

// The kind of view an MDI child frame shows, or -1.
int frameKind(WindowId frame) {
    auto* f = dynamic_cast<app::FrameWnd*>(app::fromWindow(frame));
    return f != nullptr && f->activeView() != nullptr ? f->activeView()->kindTag() : -1;
}

void writePlacement(WindowId window, const std::string& section, bool withMinimized) {
    if (window == 0)
        return;
    const WindowPlacement p = getWindowPlacement(window);
    // Write failures are ignored: the save goes on with the next key.
    mWritePlacementKey(section, "Normal Position X", p.normal.left);
    mWritePlacementKey(section, "Normal Position Y", p.normal.top);
    mWritePlacementKey(section, "Normal Size X", p.normal.right - p.normal.left);
    mWritePlacementKey(section, "Normal Size Y", p.normal.bottom - p.normal.top);
    if (p.minX != -1 || p.minY != -1) {
        mWritePlacementKey(section, "Minimized Position X", p.minX);
        mWritePlacementKey(section, "Minimized Position Y", p.minY);
    }
    mWritePlacementKey(section, "Maximized Position X", p.maxX);
    mWritePlacementKey(section, "Maximized Position Y", p.maxY);
    if (withMinimized) {
        const bool minimized = p.showCmd == 2 || p.showCmd == 6 || p.showCmd == 7;
        writeKey(section, "Minimized", minimized ? "Yes" : "No");
    }
    writeKey(section, "Maximized", p.showCmd == SW_SHOWMAXIMIZED ? "Yes" : "No");
}

const char* classTag(int kind) {
    return kind == kViewProjMan ? "ProjectManager" : kind == kViewSession ? "TerClass" : "Dedit";
}

void writeZOrder() {
    for (int k = 1; k <= kZOrderKeysRead; ++k)
        writeKey(kGeneral, "WindowZOrder_" + std::to_string(k), "");
    int counter = 1;
    for (WindowId child : childWindows(mGetMDIClientHandle())) {
        const int kind = frameKind(child);
        if (kind != kViewProjMan && kind != kViewSession && kind != kViewWorksheet)
            continue;
        if (!isWindowShown(child) || showState(child) == ShowState::Minimized)
            continue;
        writeKey(kGeneral, "WindowZOrder_" + std::to_string(counter++), classTag(kind));
    }
}

struct PlacementDefaults {
    const char* section;
    bool readMinimized;
    const char* minimizedDefault;
    INT4 x, y, width, height, maxX, maxY;
};

std::optional<PlacementDefaults> defaultsFor(INT4 kind, INT4 clientWidth, INT4 clientHeight) {
    switch (kind) {
    case kPlaceFrame:
        return PlacementDefaults{"Frame", false, "No", 0, 0, 630, 420, -4, -4};
    case kPlaceSession:
        return PlacementDefaults{"Session", true, "No", 0, 0, clientWidth - 1, clientHeight / 2, -2, -21};
    case kPlaceData:
        return PlacementDefaults{"Data",
                                 true,
                                 "No",
                                 0,
                                 clientHeight / 2,
                                 clientWidth - 1,
                                 (clientHeight - clientHeight / 2) * 8 / 10,
                                 0,
                                 0};
    case kPlaceProjMan:
        return PlacementDefaults{"ProjectManager", true, "Yes", 20, 20, 615, 325, 0, 0};
    default:
        return std::nullopt;
    }
}

bool activeChildMaximized() {
    const WindowId child = mGetActiveMDIChild();
    return child != 0 && showState(child) == ShowState::Maximized;
}

// ---- the dialog ----

constexpr uint32_t kFrameBox = 12003, kSessionBox = 12004, kDataBox = 12005, kGraphBox = 12008,
                   kLayoutSetAll = 12009, kLayoutClearAll = 12010, kToolbarBox = 12011, kStatusBox = 12012,
                   kProjManBox = 12013, kProjManToolbarBox = 12014, kLayoutHelpButton = 12000;
constexpr uint32_t kWindowBoxes[] = {kFrameBox, kSessionBox, kDataBox, kProjManBox, kGraphBox};
constexpr UINT4 kHelpContext = 55390;

LRESULT windowLayoutProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        const WindowLayoutChoices& e = s_layoutPage.edit;
        const bool shown = s_layoutPage.accepted;
        setCheck(dlg, kFrameBox, shown && e.frame);
        setCheck(dlg, kSessionBox, shown && e.session);
        setCheck(dlg, kDataBox, shown && e.data);
        setCheck(dlg, kProjManBox, shown && e.projMan);
        setCheck(dlg, kGraphBox, shown && e.graph);
        setCheck(dlg, kToolbarBox, mIsMainToolbarVisible());
        setCheck(dlg, kProjManToolbarBox, mIsProjManToolbarVisible());
        setCheck(dlg, kStatusBox, mIsStatusBarVisible());
        mCenterWindow(dlg, 0);
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    if (id == kLayoutSetAll || id == kLayoutClearAll) {
        for (uint32_t box : kWindowBoxes)
            setCheck(dlg, box, id == kLayoutSetAll);
    } else if (id == IDOK) {
        WindowLayoutChoices& e = s_layoutPage.edit;
        e.frame = isChecked(dlg, kFrameBox);
        e.session = isChecked(dlg, kSessionBox);
        e.data = isChecked(dlg, kDataBox);
        e.projMan = isChecked(dlg, kProjManBox);
        e.graph = isChecked(dlg, kGraphBox);
        e.toolbar = isChecked(dlg, kToolbarBox);
        e.projManToolbar = isChecked(dlg, kProjManToolbarBox);
        e.statusbar = isChecked(dlg, kStatusBox);
        s_layoutPage.accepted = true;
        endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    } else if (id == kLayoutHelpButton) {
        mWinHelp(kHelpContext, HELP_CONTEXT);
    }
    return 0;
}

bool showLayoutDialog(void* request) {
    const auto* r = static_cast<PrefShowRequest*>(request);
    const WindowId dlg = createDialog(r != nullptr ? r->owner : 0, "WindowPosPrefDlg",
                                      "Window Layout Preferences", windowLayoutProc);
    addControl(dlg, ControlKind::Static, 0, "Save current settings of:");
    addControl(dlg, ControlKind::CheckBox, kFrameBox, "&Frame window size and location");
    addControl(dlg, ControlKind::CheckBox, kSessionBox, "Sessio&n window size, location, and state");
    addControl(dlg, ControlKind::CheckBox, kDataBox, "&Data window size, location, and state");
    addControl(dlg, ControlKind::CheckBox, kProjManBox, "&Project Manager window size, location, and state");
    addControl(dlg, ControlKind::CheckBox, kGraphBox, "&Graph windows: last set size and location");
    addControl(dlg, ControlKind::Button, kLayoutSetAll, "&Set All");
    addControl(dlg, ControlKind::Button, kLayoutClearAll, "&Clear All");
    addControl(dlg, ControlKind::CheckBox, kToolbarBox, "Show standard &toolbar");
    addControl(dlg, ControlKind::CheckBox, kProjManToolbarBox, "Show Project &Manager toolbar");
    addControl(dlg, ControlKind::CheckBox, kStatusBox, "Show Status ba&r");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, kLayoutHelpButton, "Help");
    return runModalDialog(dlg) == IDOK;
}

} // namespace

void mSetWindowKind(INT4 kind) {
    s_windowKind = kind;
}
INT4 mGetWindowKind() {
    return s_windowKind;
}
void mSetStartupShowCommand(INT4 command) {
    s_startupShow = command;
}
INT4 mGetStartupShowCommand() {
    return s_startupShow;
}

WindowLayoutChoices& mWindowLayoutInEffect() {
    return s_layoutPage.inEffect;
}
WindowLayoutChoices& mWindowLayoutEdit() {
    return s_layoutPage.edit;
}

bool mWritePlacementKey(const std::string& section, const std::string& key, INT4 value) {
    return writeKey(section, key, std::to_string(value));
}

bool mReadBarVisibility(const std::string& key) {
    const bool shown = readKey("CommCtrl", key, "Yes", 3) == "Yes";
    bool WindowLayoutChoices::*choice = key == "Toolbar"          ? &WindowLayoutChoices::toolbar
                                        : key == "ProjManToolbar" ? &WindowLayoutChoices::projManToolbar
                                                                  : &WindowLayoutChoices::statusbar;
    if (shown) {
        s_layoutPage.edit.*choice = true;
    } else {
        s_layoutPage.edit.*choice = false;
        s_layoutPage.inEffect.*choice = false;
    }
    return shown;
}

void mSaveWindowLayout(ZHANDLE store) {
    (void)store;
    const WindowLayoutChoices& c = s_layoutPage.inEffect;
    CmApplication* app = mGetApplication();
    if (c.frame || c.session || c.data || c.graph) {
        const app::View* view = mGetActiveView();
        const int kind = view != nullptr ? view->kindTag() : -1;
        if (kind == kViewWorksheet)
            writeKey(kGeneral, "ActiveWindow", "Data");
        else if (kind == kViewProjMan)
            writeKey(kGeneral, "ActiveWindow", "Project Manager");
        else if (kind == kViewSession)
            writeKey(kGeneral, "ActiveWindow", "Session");
    }
    if (c.graph) {
        const GraphWindowPlacement g = mGetInitialGraphWindowPlacement();
        mWritePlacementKey("Graph", "Normal Position X", g.x);
        mWritePlacementKey("Graph", "Normal Position Y", g.y);
        mWritePlacementKey("Graph", "Normal Size X", g.width);
        mWritePlacementKey("Graph", "Normal Size Y", g.height);
    }
    if (c.frame)
        writePlacement(mGetMainWindowHandle(), "Frame", false);
    if (c.session && app != nullptr)
        writePlacement(frameOf(app->m_pSessionView), "Session", true);
    if (c.data && app != nullptr)
        writePlacement(frameOf(app->m_pWorksheetView), "Data", true);
    if (app != nullptr && frameOf(app->m_pProjManView) != 0) {
        if (c.projMan)
            writePlacement(frameOf(app->m_pProjManView), "ProjectManager", true);
        mProjManSaveSettings();
    }
    writeKey("CommCtrl", "Toolbar", c.toolbar ? "Yes" : "No");
    writeKey("CommCtrl", "ProjManToolbar", c.projManToolbar ? "Yes" : "No");
    writeKey("CommCtrl", "Statusbar", c.statusbar ? "Yes" : "No");
    writeZOrder();
}

void mRestoreWindowPlacement(WindowId window, bool duringRestart) {
    const WindowId mainWindow = mGetMainWindowHandle();
    const Rect client = mainWindow != 0 ? windowRect(mainWindow) : screenRect();
    const INT4 cw = client.width(), ch = client.height();
    const INT4 kind = s_windowKind;
    const std::optional<PlacementDefaults> d = defaultsFor(kind, cw, ch);
    if (!d || !isWindow(window))
        return;
    const bool isFrame = kind == kPlaceFrame;
    WindowPlacement p;
    p.flags = 1; // restore to the minimized position
    p.showCmd = isFrame ? s_startupShow : SW_SHOWNORMAL;
    if (isFrame)
        s_layoutPage.childMaximizedLatch = false;
    if (d->readMinimized && readKey(d->section, "Minimized", d->minimizedDefault) == "Yes")
        p.showCmd = 7;
    bool maximize;
    if (kind == kPlaceData && !duringRestart) {
        maximize = activeChildMaximized();
    } else {
        const bool keyYes = readKey(d->section, "Maximized", isFrame ? "Yes" : "No") == "Yes";
        maximize = (keyYes && s_startupShow != 2 && s_startupShow != 7) || s_layoutPage.childMaximizedLatch;
    }
    if (maximize) {
        p.showCmd = SW_SHOWMAXIMIZED;
        if (!isFrame)
            s_layoutPage.childMaximizedLatch = true;
    }
    const INT4 x = readInt(d->section, "Normal Position X"), y = readInt(d->section, "Normal Position Y");
    const INT4 w = readInt(d->section, "Normal Size X"), h = readInt(d->section, "Normal Size Y");
    const INT4 minX = readInt(d->section, "Minimized Position X");
    const INT4 minY = readInt(d->section, "Minimized Position Y");
    const INT4 maxX = readInt(d->section, "Maximized Position X");
    const INT4 maxY = readInt(d->section, "Maximized Position Y");
    const auto usable = [](INT4 v) { return v >= 0 && v <= 32766; };
    if (!isFrame && usable(minX) && usable(minY)) {
        p.minX = minX;
        p.minY = minY;
    } else {
        p.minX = -1;
        p.minY = -1;
    }
    const INT4 nx = x == kMissingKey ? d->x : x, ny = y == kMissingKey ? d->y : y;
    const INT4 nw = w == kMissingKey ? d->width : w, nh = h == kMissingKey ? d->height : h;
    p.maxX = maxX == kMissingKey ? d->maxX : maxX;
    p.maxY = maxY == kMissingKey ? d->maxY : maxY;
    p.normal = Rect{nx, ny, nx + std::min(nw, cw), ny + std::min(nh, ch)};
    if (CmApplication* app = mGetApplication(); app != nullptr && app->mIsPrintMode())
        p.showCmd = SW_HIDE;
    setWindowPlacement(window, p);
    if (p.showCmd == 7)
        setShowState(window, ShowState::Minimized);
}

bool mSavedWindowPlacement(INT4 kind, host::Rect& normal) {
    const WindowId mainWindow = mGetMainWindowHandle();
    const Rect client = mainWindow != 0 ? windowRect(mainWindow) : screenRect();
    const std::optional<PlacementDefaults> d = defaultsFor(kind, client.width(), client.height());
    if (!d)
        return false;
    const INT4 x = readInt(d->section, "Normal Position X"), y = readInt(d->section, "Normal Position Y");
    const INT4 w = readInt(d->section, "Normal Size X"), h = readInt(d->section, "Normal Size Y");
    if (x == kMissingKey || y == kMissingKey || w == kMissingKey || h == kMissingKey || w <= 0 || h <= 0)
        return false;
    normal = Rect{x, y, x + std::min(w, client.width()), y + std::min(h, client.height())};
    return true;
}

void mRestoreWindowZOrder() {
    CmApplication* app = mGetApplication();
    if (app == nullptr)
        return;
    const WindowId projMan = frameOf(app->m_pProjManView);
    const WindowId data = frameOf(app->m_pWorksheetView);
    const WindowId session = frameOf(app->m_pSessionView);
    const auto bringToTop = [](WindowId w) {
        if (w != 0)
            setWindowZOrder(w, 0);
    };
    bool named = false;
    for (int k = kZOrderKeysRead; k >= 1; --k) {
        const std::string tag = readKey(kGeneral, "WindowZOrder_" + std::to_string(k), "", 64);
        const WindowId w = tag == "ProjectManager" ? projMan
                           : tag == "TerClass"     ? session
                           : tag == "Dedit"        ? data
                                                   : 0;
        if (w != 0) {
            bringToTop(w);
            named = true;
        }
    }
    if (!named)
        for (WindowId w : {projMan, data, session})
            bringToTop(w);
}

int mStartupActiveView() {
    const std::string name = readKey(kGeneral, "ActiveWindow", "");
    return name == "Data" ? kViewWorksheet : name == "Project Manager" ? kViewProjMan : kViewSession;
}

void mLoadGraphWindowPlacement() {
    GraphWindowPlacement p = mGetInitialGraphWindowPlacement();
    const auto take = [](const char* key, INT4& value, INT4 least) {
        const INT4 read = readInt("Graph", key);
        if (read != kMissingKey && read >= least)
            value = read;
    };
    take("Normal Position X", p.x, 0);
    take("Normal Position Y", p.y, 0);
    take("Normal Size X", p.width, 1);
    take("Normal Size Y", p.height, 1);
    mSetInitialGraphWindowPlacement(p);
}

void mPlaceMainWindowsAgain() {
    CmApplication* app = mGetApplication();
    if (app == nullptr)
        return;
    const std::pair<INT4, WindowId> windows[] = {{kPlaceFrame, mGetMainWindowHandle()},
                                                 {kPlaceSession, frameOf(app->m_pSessionView)},
                                                 {kPlaceProjMan, frameOf(app->m_pProjManView)}};
    for (const auto& [kind, window] : windows)
        if (window != 0) {
            s_windowKind = kind;
            mRestoreWindowPlacement(window, true);
        }
    s_windowKind = kPlaceData;
}

bool mWindowLayoutPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    switch (message) {
    case PREF_LOAD:
        s_layoutPage.edit = s_layoutPage.inEffect;
        return true;
    case PREF_SAVE:
        mSaveWindowLayout(store);
        return true;
    case PREF_APPLY:
        s_layoutPage.inEffect = s_layoutPage.edit;
        s_layoutPage.accepted = false;
        return true;
    case PREF_CANCEL:
    case PREF_RESET:
    case PREF_END:
        s_layoutPage.edit = s_layoutPage.inEffect;
        s_layoutPage.accepted = false;
        return true;
    case PREF_SHOW:
        return showLayoutDialog(request);
    }
    return false;
}

void mResetWindowLayoutPage() {
    s_layoutPage = WindowLayoutPage{};
    s_windowKind = kPlaceSession;
    s_startupShow = SW_SHOWNORMAL;
}

// The "Window Layout" preference page: placements from an empty file, what a save writes, the
// placements read back through a new store, and the edge cases of reading (sizes cut to the
// client area, unusable minimized positions, the maximized latch), bars, z-order and the dialog.
#include "app/preferences/pref_window_layout.h"
#include "app/windows/platform_helpers.h"
#include "base/preferences.h"
#include "graph/kit/graph_window_placement.h"
#include "host/profile/profile.h"
#include "host/win/window_place.h"
#include "pref_fixture.h"

using namespace host;

namespace {

class WindowLayoutTest : public PreferencePagesTest {
protected:
    void TearDown() override {
        mResetWindowLayoutPage();
        PreferencePagesTest::TearDown();
    }
    WindowId frameOf(app::View* view) { return view->frame()->window(); }

public:
    WindowId session() { return frameOf(app->m_pSessionView); }
    WindowId data() { return frameOf(app->m_pWorksheetView); }
    WindowId projMan() { return frameOf(app->m_pProjManView); }
    WindowId mainWindow() { return mGetMainWindowHandle(); }

protected:
    void place(INT4 kind, WindowId window, bool restart = false) {
        mSetWindowKind(kind);
        mRestoreWindowPlacement(window, restart);
    }
    // Everything of the page chosen, as if the dialog had been accepted and applied.
    void chooseAll() {
        mWindowLayoutInEffect() = WindowLayoutChoices{true, true, true, true, true, true, false, true};
    }
    std::string key(const std::string& section, const std::string& name) {
        return readProfileString(section, name, "<none>", mPREF_GetFileName(mGetPrefStore()), 255);
    }
    // A fresh store on the same file, as the next run opens it.
    void reopenStore() {
        mPREF_Terminate(mGetPrefStore());
        mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
    }
};

TEST_F(WindowLayoutTest, AnEmptyFilePlacesTheWindowsByTheDefaults) {
    struct Case {
        INT4 kind;
        WindowId (WindowLayoutTest::*window)();
        Rect rect;
        ShowState state;
    };
    // The main frame first: 630 x 420 is then the client area of the others.
    const Case cases[] = {
        {kPlaceFrame, &WindowLayoutTest::mainWindow, {0, 0, 630, 420}, ShowState::Maximized},
        {kPlaceSession, &WindowLayoutTest::session, {0, 0, 629, 210}, ShowState::Normal},
        {kPlaceData, &WindowLayoutTest::data, {0, 210, 629, 378}, ShowState::Normal},
        {kPlaceProjMan, &WindowLayoutTest::projMan, {20, 20, 635, 345}, ShowState::Minimized},
    };
    for (const Case& c : cases) {
        const WindowId w = (this->*c.window)();
        place(c.kind, w);
        EXPECT_EQ(windowRect(w), c.rect) << c.kind;
        EXPECT_EQ(showState(w), c.state) << c.kind;
        const WindowPlacement p = getWindowPlacement(w);
        EXPECT_EQ(p.minX, -1) << c.kind;
    }
    EXPECT_EQ(getWindowPlacement(mainWindow()).maxX, -4);
    EXPECT_EQ(getWindowPlacement(session()).maxY, -21);
}

TEST_F(WindowLayoutTest, StartedMinimizedTheFrameIsNotMaximized) {
    for (const INT4 show : {2, 7}) {
        mSetStartupShowCommand(show);
        place(kPlaceFrame, mainWindow());
        EXPECT_NE(showState(mainWindow()), ShowState::Maximized) << show;
    }
}

TEST_F(WindowLayoutTest, SavedPlacementsComeBackInTheNextRun) {
    place(kPlaceFrame, mainWindow());
    moveWindow(session(), {10, 20, 410, 220});
    setShowState(session(), ShowState::Normal);
    showWindow(data(), true);
    moveWindow(data(), {5, 230, 505, 400});
    setShowState(data(), ShowState::Maximized);
    moveWindow(projMan(), {30, 40, 330, 240});
    setShowState(projMan(), ShowState::Normal);
    chooseAll();
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);

    EXPECT_EQ(key("Session", "Normal Position X"), "10");
    EXPECT_EQ(key("Session", "Normal Size X"), "400");
    EXPECT_EQ(key("Session", "Minimized"), "No");
    EXPECT_EQ(key("Data", "Maximized"), "Yes");
    EXPECT_EQ(key("Frame", "Maximized"), "Yes");
    EXPECT_EQ(key("Frame", "Minimized"), "<none>");
    EXPECT_EQ(key("Graph", "Normal Size X"), "682");
    EXPECT_EQ(key("CommCtrl", "Toolbar"), "Yes");
    EXPECT_EQ(key("CommCtrl", "ProjManToolbar"), "No");

    reopenStore();
    for (WindowId w : {session(), data(), projMan()}) {
        moveWindow(w, {1, 1, 2, 2});
        setShowState(w, ShowState::Normal);
    }
    place(kPlaceSession, session());
    place(kPlaceData, data(), true);
    place(kPlaceProjMan, projMan());
    EXPECT_EQ(windowRect(session()), (Rect{10, 20, 410, 220}));
    EXPECT_EQ(showState(session()), ShowState::Normal);
    EXPECT_EQ(windowRect(data()), (Rect{5, 230, 505, 400}));
    EXPECT_EQ(showState(data()), ShowState::Maximized);
    EXPECT_EQ(windowRect(projMan()), (Rect{30, 40, 330, 240}));
    // A maximized child keeps every later child maximized.
    EXPECT_EQ(showState(projMan()), ShowState::Maximized);
}

TEST_F(WindowLayoutTest, ReadingEdgeCases) {
    struct Case {
        const char* ini;
        INT4 kind;
        Rect rect;
        INT4 minX, minY;
    };
    const Case cases[] = {
        // A size larger than the client area is cut to it.
        {"[Session]\nNormal Position X=3\nNormal Position Y=4\nNormal Size X=5000\nNormal Size Y=5000\n",
         kPlaceSession,
         {3, 4, 633, 424},
         -1,
         -1},
        // A minimized position with a coordinate of 32767 or below 0 is not used.
        {"[Session]\nMinimized Position X=32767\nMinimized Position Y=5\n",
         kPlaceSession,
         {0, 0, 629, 210},
         -1,
         -1},
        {"[Session]\nMinimized Position X=-3\nMinimized Position Y=5\n",
         kPlaceSession,
         {0, 0, 629, 210},
         -1,
         -1},
        {"[Session]\nMinimized Position X=7\nMinimized Position Y=8\n",
         kPlaceSession,
         {0, 0, 629, 210},
         7,
         8},
        // The frame never takes a minimized position.
        {"[Frame]\nMinimized Position X=7\nMinimized Position Y=8\n", kPlaceFrame, {0, 0, 630, 420}, -1, -1},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        reopenStore();
        place(kPlaceFrame, mainWindow());
        const WindowId w = c.kind == kPlaceFrame ? mainWindow() : session();
        place(c.kind, w);
        const WindowPlacement p = getWindowPlacement(w);
        EXPECT_EQ(p.normal, c.rect) << c.ini;
        EXPECT_EQ(p.minX, c.minX) << c.ini;
        EXPECT_EQ(p.minY, c.minY) << c.ini;
    }
}

// The placement of new graph windows the page saved is where they open in the next run; keys
// that are missing or unusable keep the value the graph windows have.
TEST_F(WindowLayoutTest, TheSavedGraphPlacementComesBackInTheNextRun) {
    mSetInitialGraphWindowPlacement({10, 20, 300, 200});
    chooseAll();
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    mSetInitialGraphWindowPlacement({});
    reopenStore();
    mLoadGraphWindowPlacement();
    EXPECT_EQ(mGetInitialGraphWindowPlacement(), (GraphWindowPlacement{10, 20, 300, 200}));

    const struct {
        const char* ini;
        GraphWindowPlacement want;
    } cases[] = {
        {"", {0, 0, 682, 468}},
        {"[Graph]\nNormal Position X=5\nNormal Size Y=100\n", {5, 0, 682, 100}},
        {"[Graph]\nNormal Position X=-5\nNormal Position Y=x\nNormal Size X=0\nNormal Size Y=-2\n",
         {0, 0, 682, 468}},
    };
    for (const auto& c : cases) {
        mSetInitialGraphWindowPlacement({});
        writeIni(c.ini);
        reopenStore();
        mLoadGraphWindowPlacement();
        EXPECT_EQ(mGetInitialGraphWindowPlacement(), c.want) << c.ini;
    }
    mSetInitialGraphWindowPlacement({});
}

TEST_F(WindowLayoutTest, TheMaximizedLatchHoldsUntilTheFrameIsPlaced) {
    writeIni("[Session]\nMaximized=Yes\n");
    reopenStore();
    place(kPlaceSession, session());
    EXPECT_EQ(showState(session()), ShowState::Maximized);
    place(kPlaceProjMan, projMan());
    EXPECT_EQ(showState(projMan()), ShowState::Maximized);
    place(kPlaceFrame, mainWindow());
    place(kPlaceProjMan, projMan());
    EXPECT_EQ(showState(projMan()), ShowState::Minimized);
    // A data window opened outside a RESTART follows the active child alone.
    setShowState(mGetActiveMDIChild(), ShowState::Normal);
    place(kPlaceData, data());
    EXPECT_EQ(showState(data()), ShowState::Normal);
}

TEST_F(WindowLayoutTest, OnlyTheProjectManagerChosenLeavesTheActiveWindowKey) {
    mWindowLayoutInEffect() = WindowLayoutChoices{};
    mWindowLayoutInEffect().projMan = true;
    mSaveWindowLayout(mGetPrefStore());
    EXPECT_EQ(key("General", "ActiveWindow"), "<none>");
    EXPECT_EQ(key("ProjectManager", "Normal Size X"), std::to_string(windowRect(projMan()).width()));
    mWindowLayoutInEffect().session = true;
    activate(app->m_pSessionView);
    mSaveWindowLayout(mGetPrefStore());
    EXPECT_EQ(key("General", "ActiveWindow"), "Session");
}

// The window the session starts in: the one the saved layout's "ActiveWindow" names, else the
// session window.
TEST_F(WindowLayoutTest, TheSessionStartsInTheWindowTheSavedLayoutNamed) {
    struct Case {
        const char* ini;
        int view;
    };
    const Case cases[] = {
        {"", kViewSession},
        {"[General]\nActiveWindow=Data\n", kViewWorksheet},
        {"[General]\nActiveWindow=Project Manager\n", kViewProjMan},
        {"[General]\nActiveWindow=Session\n", kViewSession},
        {"[General]\nActiveWindow=Graph\n", kViewSession},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        reopenStore();
        EXPECT_EQ(mStartupActiveView(), c.view) << c.ini;
    }
}

TEST_F(WindowLayoutTest, ZOrderListsTheShownChildrenTopFirstAndIsReadBack) {
    setShowState(projMan(), ShowState::Normal);
    showWindow(data(), true);
    setShowState(data(), ShowState::Normal);
    activate(app->m_pSessionView);
    activate(app->m_pProjManView);
    writeIni("[General]\nWindowZOrder_4=stale\n");
    reopenStore();
    mSaveWindowLayout(mGetPrefStore());
    EXPECT_EQ(key("General", "WindowZOrder_1"), "ProjectManager");
    EXPECT_EQ(key("General", "WindowZOrder_2"), "TerClass");
    EXPECT_EQ(key("General", "WindowZOrder_3"), "Dedit");
    EXPECT_EQ(key("General", "WindowZOrder_4"), "");

    // Minimized children are not listed.
    setShowState(projMan(), ShowState::Minimized);
    mSaveWindowLayout(mGetPrefStore());
    EXPECT_EQ(key("General", "WindowZOrder_1"), "TerClass");
    EXPECT_EQ(key("General", "WindowZOrder_3"), "");

    // Read back: the window named by the first key ends on top.
    writeIni("[General]\nWindowZOrder_1=Dedit\nWindowZOrder_2=TerClass\n");
    reopenStore();
    mRestoreWindowZOrder();
    const std::vector<WindowId> order = childWindows(mGetMDIClientHandle());
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], data());
    EXPECT_EQ(order[1], session());
    // No key names a window: the session window ends on top.
    writeIni("[General]\n");
    reopenStore();
    mRestoreWindowZOrder();
    EXPECT_EQ(childWindows(mGetMDIClientHandle())[0], session());
}

TEST_F(WindowLayoutTest, BarVisibilityIsReadFromTheFile) {
    struct Case {
        const char* value; // null: no key
        bool shown;
    };
    const Case cases[] = {{nullptr, true}, {"Yes", true}, {"No", false}, {"yes", false}, {"Yesterday", true}};
    for (const Case& c : cases) {
        writeIni(c.value ? std::string("[CommCtrl]\nStatusbar=") + c.value + "\n" : std::string());
        reopenStore();
        mWindowLayoutInEffect().statusbar = true;
        mWindowLayoutEdit().statusbar = !c.shown;
        EXPECT_EQ(mReadBarVisibility("Statusbar"), c.shown) << (c.value ? c.value : "none");
        EXPECT_EQ(mWindowLayoutEdit().statusbar, c.shown);
        EXPECT_EQ(mWindowLayoutInEffect().statusbar, c.shown);
    }
}

TEST_F(WindowLayoutTest, PageMessagesMoveTheChoices) {
    const WindowLayoutChoices chosen{true, false, true, false, false, true, true, false};
    mWindowLayoutEdit() = chosen;
    mWindowLayoutPrefCallback(PREF_APPLY, mGetPrefStore(), nullptr);
    EXPECT_EQ(mWindowLayoutInEffect(), chosen);
    mWindowLayoutEdit() = WindowLayoutChoices{};
    for (PREFMSG m : {PREF_CANCEL, PREF_RESET, PREF_END, PREF_LOAD}) {
        mWindowLayoutEdit() = WindowLayoutChoices{};
        mWindowLayoutPrefCallback(m, mGetPrefStore(), nullptr);
        EXPECT_EQ(mWindowLayoutEdit(), chosen) << m;
    }
}

TEST_F(WindowLayoutTest, DialogSetsAllAndRemembersTheBoxesOnlyOnceAccepted) {
    std::vector<bool> seen;
    setDialogResponder([&](WindowId dlg) {
        EXPECT_EQ(windowTitle(dlg), "Window Layout Preferences");
        seen = {isChecked(dlg, 12003), isChecked(dlg, 12013), isChecked(dlg, 12011)};
        clickButton(dlg, 12009); // Set All
        clickButton(dlg, 12012); // status bar off
        clickButton(dlg, IDOK);
    });
    mWindowLayoutEdit().frame = true; // not shown: the dialog was never accepted
    PrefShowRequest request;
    EXPECT_TRUE(mWindowLayoutPrefCallback(PREF_SHOW, mGetPrefStore(), &request));
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    const WindowLayoutChoices& e = mWindowLayoutEdit();
    EXPECT_TRUE(e.frame && e.session && e.data && e.projMan && e.graph);
    EXPECT_FALSE(e.statusbar);
    setDialogResponder([&](WindowId dlg) {
        seen = {isChecked(dlg, 12003), isChecked(dlg, 12013), isChecked(dlg, 12011)};
        clickButton(dlg, 12010); // Clear All
        clickButton(dlg, IDCANCEL);
    });
    EXPECT_FALSE(mWindowLayoutPrefCallback(PREF_SHOW, mGetPrefStore(), &request));
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(mWindowLayoutEdit().frame);
}

} // namespace

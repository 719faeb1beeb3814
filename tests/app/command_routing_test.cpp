#include "app/session/leave_question.h"
#include "app/windows/bars.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "base/missing_value.h"
#include "dde/dde_menu.h"
#include "files/workspace/workspace.h"
#include "host/clipboard/clipboard.h"
#include "host/progress/progress_control.h"
#include "host/win/bars.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "shell_fixture.h"
#include "worksheet/access.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <string>
#include <vector>

using namespace host;

namespace {

enum class Active { Session, Worksheet, Graph, ProjMan };

struct Condition {
    const char* name;
    bool allowed; // a worksheet, a free prompt line, the reader waiting for a command
    Active active;
    GraphFacts graph;
    bool graphExists;
};

struct Expect {
    UINT4 id;
    const char* condition;
    bool enabled;
    int check;
    const char* text; // nullptr: not set by the update
};

GraphFacts editMode(INT4 selected, INT4 data3D = 0) {
    GraphFacts g;
    g.mode = 1;
    g.selected = selected;
    g.selected3D = data3D;
    g.canEdit = true;
    g.undoActionId = 5911;
    g.undoAvailable = true;
    return g;
}

const Condition kConditions[] = {
    {"idle session", true, Active::Session, {}, false},
    {"busy session", false, Active::Session, {}, false},
    {"idle data", true, Active::Worksheet, {}, false},
    {"busy data", false, Active::Worksheet, {}, false},
    {"graph view mode", true, Active::Graph, {}, true},
    {"graph editing 2", true, Active::Graph, editMode(2), true},
    {"graph editing 3-D", true, Active::Graph, editMode(1, 1), true},
    {"project manager", true, Active::ProjMan, {}, false},
};

const Expect kExpected[] = {
    {41068, "idle session", true, 0, nullptr},
    {41068, "busy session", false, 0, nullptr},
    {41070, "busy data", false, 0, nullptr},
    {41072, "busy session", true, 0, nullptr},
    {40145, "busy session", true, 0, nullptr},
    {44050, "busy data", true, 0, nullptr},
    {40602, "busy session", true, 0, nullptr},
    {41003, "idle session", false, 0, nullptr},
    {41003, "idle data", true, 0, nullptr},
    {41003, "busy data", false, 0, nullptr},
    {41015, "idle data", false, 0, "Sa&ve Window As..."},
    {41015, "graph view mode", true, 0, "Sa&ve Graph As..."},
    {41020, "idle session", true, 0, "&Print Session Window...\tCtrl+P"}, // the session's own
    {41020, "graph view mode", true, 0, "&Print Graph...\tCtrl+P"},
    {41025, "busy session", false, 0, nullptr},
    {41030, "idle session", true, 0, nullptr},
    {40153, "idle session", false, 0, nullptr}, // no last dialog yet
    {40160, "idle session", true, 0, "&Layout..."},
    {40123, "busy session", false, 0, nullptr}, // a generated dialog
    {47501, "idle data", true, 0, nullptr},
    {45010, "busy session", true, 0, nullptr},
    {45055, "idle session", false, 0, nullptr}, // no graphs to close
    {40581, "idle session", true, 1, nullptr},
    {40581, "idle data", true, 0, nullptr},
    {40584, "idle data", true, 1, nullptr},
    {40582, "project manager", true, 1, nullptr},
    {40712, "idle session", true, 1, nullptr},
    {42098, "idle session", true, 1, nullptr},
    {9003, "busy session", true, 0, nullptr},
    {57643, "graph view mode", false, 0, "Can't &Undo"},
    {57643, "graph editing 2", true, 0, "&Undo Undo\tCtrl+Z"},
    {57634, "graph view mode", true, 0, "&Copy Graph\tCtrl+C"},
    {57634, "graph editing 2", true, 0, "&Copy\tCtrl+C"},
    {57634, "graph editing 3-D", false, 0, "&Copy\tCtrl+C"},
    {57635, "graph view mode", false, 0, "Cu&t\tCtrl+X"},
    {57635, "graph editing 2", true, 0, "Cu&t\tCtrl+X"},
    {57632, "graph editing 2", false, 0, "Cl&ear"},
    // The data window's Insert, Move Columns, Clear Cells and Next/Previous Brushed Row.
    {42060, "idle data", true, 0, nullptr},
    {42060, "busy data", false, 0, nullptr},
    {42065, "idle data", true, 0, nullptr},
    {42070, "idle data", true, 0, nullptr},
    {42075, "idle data", true, 0, nullptr},
    {42075, "busy data", false, 0, nullptr},
    {57632, "idle data", true, 0, nullptr},
    {57632, "busy data", false, 0, nullptr},
    {42020, "idle data", false, 0, nullptr}, // no brushed rows to go to
    {42025, "busy data", false, 0, nullptr},
    {57642, "graph editing 2", true, 0, "Select &All\tCtrl+A"},
    {57637, "graph editing 2", false, 0, "&Paste\tCtrl+V"}, // nothing to paste
    {57643, "idle session", false, 0, nullptr},             // no window answers it yet
    {48002, "graph view mode", true, 1, nullptr},
    {48003, "graph view mode", false, 0, nullptr},
    {48003, "graph editing 2", true, 1, nullptr},
    {48020, "graph editing 2", true, 0, nullptr},
    {48020, "graph editing 3-D", false, 0, nullptr},
    {48035, "graph editing 2", true, 0, nullptr},
    {48110, "graph editing 2", true, 0, "Show &Tool Palette"},
    {48130, "graph editing 2", true, 0, "Unloc&k Data Display"},
    {48140, "graph editing 2", false, 0, nullptr},
    {48002, "idle session", false, 0, nullptr}, // no graph exists
    {44055, "graph view mode", true, 0, nullptr},
    {44055, "idle session", false, 0, nullptr},
    {44101, "idle data", true, 0, nullptr},
    {44103, "busy session", false, 0, nullptr},
    {44107, "idle data", false, 0, nullptr}, // no link on the clipboard
};

class CommandRoutingTest : public ShellTest {
protected:
    void apply(const Condition& c) {
        ShellLinks& l = mShellLinks();
        l.sessionCommandsEnabled = [] { return true; };
        std::string prompt = c.allowed ? "KSX > " : "SUBC> ";
        l.sessionPromptLine = [prompt] { return prompt; };
        l.graphExists = [c] { return c.graphExists; };
        l.currentGraph = [c] { return c.graph; };
        if (c.active == Active::Graph && !graphView)
            graphView = app->mOpenGraphWindow();
        host::app::View* view = c.active == Active::Session   ? app->m_pSessionView
                                : c.active == Active::Graph   ? graphView
                                : c.active == Active::ProjMan ? app->m_pProjManView
                                                              : app->m_pWorksheetView;
        showWindow(view->frame()->window(), true);
        activate(view);
    }
    host::app::View* graphView = nullptr;
};

std::vector<std::string> g_ddeEntries;

// The exchange's dialogs run their entries and become the last dialog; Paste Link is offered in
// a data window while the clipboard holds a link.
TEST_F(CommandRoutingTest, LinkCommandsReachTheExchange) {
    g_ddeEntries.clear();
    mSetDDENoteHook([](const char* entry) { g_ddeEntries.push_back(entry); });
    for (UINT4 id : {44101u, 44102u, 44103u}) {
        app->routeCommand(id);
        EXPECT_EQ(mLastDialogCommand(), static_cast<INT4>(id));
    }
    app->routeCommand(44107);
    EXPECT_EQ(g_ddeEntries, (std::vector<std::string>{"mManageLinksDialog", "mGetExternalDataDialog",
                                                      "mExecuteExternalCommandDialog", "mPasteLink"}));
    const UINT4 link = mRegisterLinkFormat();
    EXPECT_EQ(mRegisterLinkFormat(), link);
    EXPECT_EQ(host::clipboard::formatName(link), "Link");
    host::clipboard::setData(link, "link");
    apply(kConditions[2]); // idle data
    EXPECT_TRUE(state(44107).enabled);
    apply(kConditions[0]); // idle session
    EXPECT_FALSE(state(44107).enabled);
    host::clipboard::empty();
    // The "DDE Links" page is the first of the table; only showing it answers true, and it shows
    // its own dialog rather than the note.
    g_ddeEntries.clear();
    for (PREFMSG m : {PREF_LOAD, PREF_APPLY, PREF_SAVE, PREF_END})
        EXPECT_FALSE(g_PrefPages[0].proc(m, nullptr, nullptr));
    std::string shown;
    host::setDialogResponder([&](host::WindowId dlg) {
        shown = host::dialogTemplate(dlg);
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_TRUE(g_PrefPages[0].proc(PREF_SHOW, nullptr, nullptr));
    host::setDialogResponder({});
    EXPECT_EQ(shown, "DDEPREFDIALOG");
    EXPECT_EQ(g_PrefPages[0].nameId, 5083u);
    EXPECT_TRUE(g_ddeEntries.empty());
    mSetDDENoteHook(nullptr);
}

TEST_F(CommandRoutingTest, UpdateRulesGiveTheStateOfEachCommand) {
    for (const Expect& e : kExpected) {
        const Condition* c = nullptr;
        for (const Condition& k : kConditions)
            if (std::string(k.name) == e.condition)
                c = &k;
        ASSERT_NE(c, nullptr) << e.condition;
        apply(*c);
        host::app::CommandUI ui = state(e.id);
        SCOPED_TRACE(std::to_string(e.id) + " / " + e.condition);
        EXPECT_EQ(ui.enabled, e.enabled);
        EXPECT_EQ(ui.check, e.check);
        if (e.text) {
            EXPECT_EQ(ui.text.value_or("(none)"), e.text);
        }
    }
}

TEST_F(CommandRoutingTest, PromptLineDecidesWhetherCommandsAreAllowed) {
    ShellLinks& l = mShellLinks();
    l.sessionCommandsEnabled = [] { return true; };
    struct Case {
        const char* line;
        bool free;
    } cases[] = {{"KSX > ", true},     {"KSX > DESC C1", false}, {"SUBC> ", false}, {"%DATA> ", false},
                 {"%KSX >    ", true}, {"no prompt", false},     {"CONT> ", false}};
    for (const Case& c : cases) {
        std::string line = c.line;
        l.sessionPromptLine = [line] { return line; };
        EXPECT_EQ(mIsPromptLineFree(), c.free) << c.line;
    }
    l.sessionCommandsEnabled = [] { return false; }; // the command line is hidden
    EXPECT_TRUE(mIsKsxCommandAllowed());
    g_FreeReadState.promptNumber = 2;
    EXPECT_FALSE(mIsKsxCommandAllowed());
}

TEST_F(CommandRoutingTest, ExitQueuesStopAndTheCloseBoxBecomesExit) {
    sendMessage(frame()->window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(isWindow(frame()->window()));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (std::pair<INT4, std::string>{0, "Stop.\n"}));
    EXPECT_EQ(busy, 1);
    postMessage(frame()->window(), WM_KSX_SESSION_ENDED, 0, 0);
    runMessageLoop([] { return true; });
    EXPECT_EQ(mGetMainFrame(), nullptr);
}

TEST_F(CommandRoutingTest, ExitWithUnsavedWorkAsksFirstAndCancelKeepsTheProgram) {
    mGetWorkSpace().mSetFileName("");
    mGetWorkSpace().mSetSavedState(false);
    mSetWorkQuestionsAnswered(true);
    showWindow(frame()->window(), true); // as start-up shows it
    boxes.answers = {IDCANCEL};
    sendMessage(frame()->window(), WM_CLOSE, 0, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Save changes to this project before closing?");
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(busy, 0);
    EXPECT_TRUE(isWindow(frame()->window()));
    boxes.answers = {IDNO};
    app->routeCommand(40145);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (std::pair<INT4, std::string>{0, "Stop.\n"}));
    EXPECT_EQ(busy, 1);
    mGetWorkSpace().mSetSavedState(true);
    mSetWorkQuestionsAnswered(false);
}

TEST_F(CommandRoutingTest, EditLastDialogRepostsTheGeneratedDialog) {
    std::vector<INT4> run;
    mShellLinks().runDialogCommand = [&](INT4 n) {
        run.push_back(n);
        return true;
    };
    mShellLinks().sessionCommandsEnabled = [] { return false; };
    EXPECT_TRUE(app->routeCommand(40123));
    EXPECT_EQ(busy, 1);
    EXPECT_TRUE(state(40153).enabled);
    app->routeCommand(40153);
    runMessageLoop([] { return true; });
    EXPECT_EQ(run, (std::vector<INT4>{123, 123}));
}

TEST_F(CommandRoutingTest, DesignAvailabilityRule) {
    DesignFacts none;
    DesignFacts data;
    data.hasData = true;
    DesignFacts mixture = data;
    mixture.hasDesign = mixture.storedInColumns = mixture.hasResponse = true;
    mixture.family = 2;
    mixture.components = 2;
    mixture.processVariables = mixture.numericProcessVariables = 2;
    DesignFacts general = data;
    general.hasDesign = general.storedInColumns = general.hasResponse = true;
    general.family = 0;
    general.designType = 7;
    DesignFacts taguchi = data;
    taguchi.hasTaguchi = true;
    struct Case {
        UINT4 id;
        const DesignFacts* facts;
        bool enabled;
    } cases[] = {
        {40102, &none, true},    {40728, &none, false},    {40728, &data, true},     {48021, &data, true},
        {40736, &mixture, true}, {40728, &mixture, false}, {40737, &mixture, true},  {40644, &mixture, false},
        {40678, &mixture, true}, {40729, &general, false}, {40730, &general, false}, {40731, &general, false},
        {40104, &general, true}, {40635, &taguchi, true},  {40634, &taguchi, false}, {40239, &taguchi, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mUpdateDOECommandUI(c.id, *c.facts, true), c.enabled) << c.id;
    EXPECT_FALSE(mUpdateDOECommandUI(40102, none, false));
}

TEST_F(CommandRoutingTest, WindowListPutsSessionAndProjectManagerFirst) {
    for (int i = 0; i < 10; ++i)
        app->mOpenWorksheetWindow();
    setWindowText(app->m_pWorksheetView->frame()->window(), "Worksheet 11 ***");
    setWindowText(app->m_pProjManView->frame()->window(), "Project Manager");
    MenuHandle bar = mGetMainMenu();
    MenuHandle owner;
    int pos;
    ASSERT_TRUE(findMenuItem(bar, 65280, owner, pos));
    sendMessage(frame()->window(), WM_INITMENUPOPUP, owner, 0);
    std::vector<std::string> texts;
    for (const MenuItem& item : menuItems(owner))
        if (item.id >= 65279)
            texts.push_back(item.text);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "&1 Session\tCtrl+M");
    EXPECT_EQ(texts[1], "&2 Project Manager\tCtrl+I");
    EXPECT_EQ(texts[2], "&3 Worksheet 11 ***\tCtrl+D");
    EXPECT_EQ(texts[9], "&More Windows...");
    // Choosing an item activates that window.
    sendMessage(frame()->window(), WM_COMMAND, 65280, 0);
    EXPECT_TRUE(mIsSessionActive());
}

TEST_F(CommandRoutingTest, EditorMenuFollowsTheActiveWindowAndToolbarItsButtons) {
    activate(app->m_pSessionView);
    mResetMenuBar();
    MenuHandle bar = mGetMainMenu();
    auto editorItems = [&] {
        for (const MenuItem& item : menuItems(bar))
            if (item.text == "E&ditor")
                return menuItems(item.popup);
        return std::vector<MenuItem>{};
    };
    EXPECT_EQ(editorItems().front().text, "&Next Command\tF2");
    EXPECT_GE(menuBarDrawCount(frame()->window()), 1);
    frame()->mLayoutToolbar(-1);
    auto buttons = toolbarButtons(frame()->m_mainToolbar);
    EXPECT_EQ(toolbarButtonIndex(frame()->m_mainToolbar, 42060), -1);
    EXPECT_NE(toolbarButtonIndex(frame()->m_mainToolbar, 46105), -1);
    for (size_t i = 0; i + 1 < buttons.size(); ++i)
        EXPECT_FALSE(buttons[i].isSeparator() && buttons[i + 1].isSeparator()) << i;
    mShowMainToolbar(false);
    frame()->mLayoutToolbar(3); // a hidden toolbar is not laid out
    EXPECT_NE(toolbarButtonIndex(frame()->m_mainToolbar, 46105), -1);
}

// A menu bar that has lost its Editor item (an add-in's menu bar, a frame of its own) keeps its
// items as they are; it is only drawn again.
TEST_F(CommandRoutingTest, MenuBarWithoutTheEditorItemIsOnlyRedrawn) {
    activate(app->m_pSessionView);
    MenuHandle bar = mGetMainMenu();
    int editor = -1;
    for (int i = 0; i < menuItemCount(bar); ++i)
        if (menuItem(bar, static_cast<uint32_t>(i), MF_BYPOSITION)->text == "E&ditor")
            editor = i;
    ASSERT_GE(editor, 0);
    ASSERT_TRUE(removeMenuItem(bar, static_cast<uint32_t>(editor), MF_BYPOSITION));
    const std::vector<MenuItem> before = menuItems(bar);
    const int draws = menuBarDrawCount(frame()->window());
    EXPECT_TRUE(mResetMenuBar());
    const std::vector<MenuItem> after = menuItems(bar);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].text, before[i].text) << i;
        EXPECT_EQ(after[i].popup, before[i].popup) << i;
    }
    EXPECT_EQ(menuBarDrawCount(frame()->window()), draws + 1);
}

// Each kind of window lays the toolbar out with its buttons as it becomes active (a graph view's
// activation is the window tests' toolbar case).
TEST_F(CommandRoutingTest, ToolbarFollowsEachActivatedWindow) {
    struct Case {
        const char* what;
        Active active;
        std::vector<UINT4> shown, removed;
    };
    const Case cases[] = {
        {"data window", Active::Worksheet, {42060, 42075, 57632, 42020, 46120}, {46105, 46100, 48002, 40638}},
        {"session", Active::Session, {46105, 46100, 46120, 40638}, {42060, 42075, 57632, 42020, 48002}},
        {"data window again", Active::Worksheet, {42060, 42025}, {46105}},
    };
    mShowMainToolbar(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply({c.what, true, c.active, {}, false});
        for (UINT4 id : c.shown)
            EXPECT_NE(toolbarButtonIndex(frame()->m_mainToolbar, id), -1) << id;
        for (UINT4 id : c.removed)
            EXPECT_EQ(toolbarButtonIndex(frame()->m_mainToolbar, id), -1) << id;
    }
}

// The data window's buttons act on the current worksheet's selection.
TEST_F(CommandRoutingTest, DataWindowButtonsEditTheCurrentWorksheet) {
    if (mGetCurrentWorksheetWnd() == nullptr) {
        ASSERT_NE(mCreateDeditWindow(), 0u);
    }
    apply({"idle data", true, Active::Worksheet, {}, false});
    const double values[] = {1, 2, 3};
    ASSERT_TRUE(mSetNumericCells(1, 1, 3, values));
    CmWorksheetView* view = mGetCurrentWorksheetWnd();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->mSetCurrentCell(2, 1));
    app->routeCommand(42065); // Insert Rows above row 2
    ASSERT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 4);
    EXPECT_EQ(mGetNumericCell(1, 2), kMissingValue);
    EXPECT_EQ(mGetNumericCell(1, 3), 2);
    app->routeCommand(42070); // Insert Columns before C1
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 0);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 2), 4);
    app->routeCommand(42020); // Next Brushed Row: nothing is brushed, the cell stays
    EXPECT_EQ(view->mGetCurrentColumn(), 1);
    EXPECT_EQ(view->mGetCurrentRow(), 2);
    ASSERT_TRUE(view->mSetCurrentCell(1, 2));
    app->routeCommand(57632); // Clear Cells
    EXPECT_EQ(mGetNumericCell(2, 1), kMissingValue);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 2), 4);
    // While a command reads its subcommands nothing changes.
    apply({"busy data", false, Active::Worksheet, {}, false});
    app->routeCommand(42065);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 2), 4);
}

TEST_F(CommandRoutingTest, SessionWindowCannotBeClosed) {
    activate(app->m_pSessionView);
    WindowId session = app->m_pSessionView->frame()->window();
    sendMessage(session, WM_SYSCOMMAND, SC_CLOSE, 0);
    sendMessage(session, WM_NCLBUTTONDBLCLK, HTSYSMENU, 0);
    EXPECT_TRUE(isWindow(session));
    auto* sheet = app->mOpenWorksheetWindow();
    WindowId sheetFrame = sheet->frame()->window();
    sendMessage(sheetFrame, WM_COMMAND, SC_MINIMIZE, 0); // from a tracked system menu
    runMessageLoop([] { return true; });
    EXPECT_EQ(showState(sheetFrame), ShowState::Minimized);
    sendMessage(sheetFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(isWindow(sheetFrame));
}

TEST_F(CommandRoutingTest, RecentFilesAndShortenedPaths) {
    std::string p = "C:\\one\\two\\three\\four\\five\\results.ksp";
    mShortenPathForMenu(p, 35);
    EXPECT_EQ(p, "C:\\one\\...\\five\\results.ksp");
    p = "C:\\data\\sub\\file.ksp";
    mShortenPathForMenu(p, 35);
    EXPECT_EQ(p, "C:\\...\\file.ksp");
    // Linux paths split at "/"
    const std::pair<std::string, std::string> unix[] = {
        {"/home/ann/one/two/three/results.KSP", "/home/.../three/results.KSP"},
        {"/home/ann/projects/results.KSP", "/home/.../projects/results.KSP"},
        {"/home/ann/results.KSP", "/.../results.KSP"},
        {"/data/a-file-name-longer-than-the-limit-of-35.KSP", "a-file-name-longer-than-the-limit-of-35.KSP"},
        {"/results.KSP", "/results.KSP"},
    };
    for (const auto& [path, shown] : unix) {
        p = path;
        mShortenPathForMenu(p, 35);
        EXPECT_EQ(p, shown);
    }
    mShellLinks().recentFiles = [] {
        return std::vector<std::string>{"C:\\a.ksp", "", "C:\\one\\two\\three\\four\\five\\results.ksp", ""};
    };
    MenuHandle owner;
    int pos;
    ASSERT_TRUE(findMenuItem(mGetMainMenu(), 40145, owner, pos));
    int before = menuItemCount(owner);
    state(40145);
    state(40145); // a second update replaces the items
    auto items = menuItems(owner);
    ASSERT_EQ(static_cast<int>(items.size()), before + 3);
    EXPECT_TRUE(items[static_cast<size_t>(before)].isSeparator());
    EXPECT_EQ(items[static_cast<size_t>(before) + 1].text, "&1 C:\\a.ksp");
    EXPECT_EQ(items[static_cast<size_t>(before) + 2].text, "&2 C:\\one\\...\\five\\results.ksp");
    EXPECT_EQ(items[static_cast<size_t>(before) + 2].id, 41031u);
}

TEST_F(CommandRoutingTest, PopupFlagCutsAcceleratorHints) {
    std::string t = "&Copy\tCtrl+C";
    EXPECT_FALSE(mProcessMenuItemText(t));
    mNowInPopupMenu(1);
    EXPECT_TRUE(mNowInPopupMenu(2));
    EXPECT_TRUE(mProcessMenuItemText(t));
    EXPECT_EQ(t, "&Copy");
    EXPECT_FALSE(mNowInPopupMenu(7));
}

TEST_F(CommandRoutingTest, StatusBarShowsWorksheetEditingStateAndClock) {
    mShellLinks().currentWorksheetName = [] { return std::string("Worksheet 1"); };
    activate(app->m_pSessionView);
    CmStatusbar& bar = CmStatusbar::mInstance();
    bar.mSetMessage(" ", 0);
    bar.mIdleUpdate();
    WindowId w = bar.mGetWindow();
    EXPECT_EQ(statusPaneText(w, 0), "Current Worksheet: Worksheet 1");
    EXPECT_EQ(statusPaneText(w, 1), "Editable");
    EXPECT_EQ(statusPaneText(w, 2), "    ");
    mStatusClock() = {14, 5, false};
    advanceClock(5500);
    Message m;
    ASSERT_TRUE(peekMessage(m, true));
    dispatchMessage(m);
    EXPECT_EQ(statusPaneText(w, 3), "14:05");
    EXPECT_EQ(mFormatClock(0, 7, true), "12:07 AM");
}

TEST_F(CommandRoutingTest, ProgressLabelMovesTheControl) {
    CmStatusProgressBar progress;
    progress.mSetLabel("Saving", 0);
    progress.mSetRange(100, 0);
    ASSERT_TRUE(progress.mCreate());
    EXPECT_TRUE(boxes.boxes.empty());
    auto c = host::progressControl(progress.mGetWindow());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->left, 36);
    progress.mSetLabel("Saving worksheets", 0);
    EXPECT_EQ(host::progressControl(progress.mGetWindow())->left, 102);
    EXPECT_EQ(statusPanes(CmStatusbar::mInstance().mGetWindow()).size(), 1u);
}

TEST_F(CommandRoutingTest, PlatformHelpers) {
    mSetLastSystemError(112);
    EXPECT_EQ(mGetCriticalErrorInfo(), 2);
    EXPECT_EQ(mGetCriticalErrorInfo(), 0);
    std::vector<WPARAM> sent;
    WindowSpec spec;
    spec.proc = [&](const Message& m) {
        if (m.message == WM_VSCROLL)
            sent.push_back(m.wParam);
        return LRESULT{0};
    };
    WindowId w = createWindow(spec);
    EXPECT_EQ(mForwardScrollMessage(w, WM_VSCROLL, 5, 10, 0), 0);
    mForwardScrollMessage(w, WM_VSCROLL, 4, 10, 0);
    EXPECT_EQ(sent, (std::vector<WPARAM>{(10u << 16) | 4u}));
    EXPECT_EQ(mGetMainWindowHandle(), mainWindow());
}

} // namespace

// Ctrl+D (40584) brings the current worksheet's data window up: restored when minimised and
// made the active data window.
TEST_F(CommandRoutingTest, ShowDataWindowRestoresAndActivatesTheCurrentWorksheetsWindow) {
    const OwnerId owner = mCreateDeditWindow();
    ASSERT_NE(owner, 0u);
    ASSERT_TRUE(mSetCurrentWorksheet(owner));
    CmWorksheetView* data = mGetCurrentWorksheetWnd();
    ASSERT_NE(data, nullptr);
    data->mMinimizeFrame();
    ASSERT_TRUE(data->mIsFrameIconic());
    const UINT4 before = mGetFrameRequests(owner).serial;
    app->routeCommand(40584);
    EXPECT_FALSE(data->mIsFrameIconic());
    EXPECT_EQ(mGetActiveWorksheetFrame(), owner);
    EXPECT_GT(mGetFrameRequests(owner).activated, before);
}

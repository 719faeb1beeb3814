// Graph windows of the running program: while windows are wanted each graph a command makes gets
// its frame and graph view in the main frame, shown once the graph is drawn; closing the frame
// closes the graph and closing the graph closes the frame; the main frame's commands reach the
// graph window commands while a graph frame is active; the limit on open graphs closes real
// frames. Without windows (the console) graphs stay documents only.
#include "app/windows/platform_helpers.h"
#include "base/cmstring.h"
#include "files/file_manager.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_export.h"
#include "graph/files/manage_graphs_dialog.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graph_view.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/graph_window_list.h"
#include "host/gfx/gfx.h"
#include "host/win/dialog.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "shell_fixture.h"

#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<CmGraphDoc*, UINT4>> g_commands;

bool recordCommand(CmGraphDoc* doc, UINT4 id) {
    g_commands.emplace_back(doc, id);
    return true;
}

class GraphFramesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        mResetGraphWindows();
        ged::mResetGraphPrefs();
        g_commands.clear();
        mSetGraphFramesWanted(true);
        hmInitializeHoops();
    }
    void TearDown() override {
        CmGraphDoc::mSetMenuCommandHandler(nullptr);
        mSetGraphFramesWanted(false);
        mResetGraphWindows();
        ged::mResetGraphPrefs();
        ShellTest::TearDown();
    }
    // A graph as a command makes it: created, finished, shown. Its number.
    static INT4 makeGraph(bool show = true) {
        INT4 ok = 0;
        hmCreateGraphWindow(4, 3, ok, false, false);
        EXPECT_EQ(ok, 1);
        if (show) {
            hmDoneCreatingGraph();
            hmShowGraphWindow();
        }
        return mGraphWindows().back().number;
    }
    static CmGraphDoc* docOf(INT4 number) {
        for (const GraphWindowRecord& record : mGraphWindows())
            if (record.number == number)
                return record.doc;
        return nullptr;
    }
    host::WindowId sessionFrame() { return app->m_pSessionView->frame()->window(); }
};

TEST_F(GraphFramesTest, AGraphGetsAFrameShownOnceDrawn) {
    const INT4 number = makeGraph(false);
    const host::WindowId frame = mGraphFrameOf(number);
    ASSERT_NE(frame, 0u);
    CmGraphFrame* object = mGraphFrameFromWindow(frame);
    ASSERT_NE(object, nullptr);
    CmGraphDoc* doc = docOf(number);
    EXPECT_EQ(object->mGetDocument(), doc);
    EXPECT_EQ(doc->mGetFrameWindow(), frame);
    EXPECT_EQ(host::parentWindow(frame), ShellTest::frame()->mdiClient());
    // Hidden while the command draws it: the session window stays active.
    EXPECT_FALSE(host::isWindowShown(frame));
    EXPECT_FALSE(mIsGraphActive());
    CmGraphView* view = mGraphViewFromWindow(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mGetDocument(), doc);
    EXPECT_EQ(doc->mGetViewWindow(), view->window());

    hmDoneCreatingGraph();
    hmShowGraphWindow();
    EXPECT_TRUE(host::isWindowShown(frame));
    EXPECT_EQ(mGetActiveMDIChild(), frame);
    EXPECT_TRUE(mIsGraphActive());
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), doc);
}

TEST_F(GraphFramesTest, TheFrameCarriesTheGraphsTitle) {
    const INT4 number = makeGraph();
    const host::WindowId frame = mGraphFrameOf(number);
    EXPECT_EQ(host::windowTitle(frame), mGraphWindows().back().title);
    ASSERT_TRUE(mSetGraphWindowTitle(0, "Counts of C1"));
    EXPECT_EQ(host::windowTitle(frame), "Counts of C1");
}

TEST_F(GraphFramesTest, AtTheConsoleGraphsHaveNoFrames) {
    mSetGraphFramesWanted(false);
    const INT4 number = makeGraph();
    EXPECT_EQ(mGraphFrameOf(number), 0u);
    EXPECT_EQ(docOf(number)->mGetFrameWindow(), 0u);
    EXPECT_FALSE(mIsGraphActive());
    EXPECT_FALSE(mActivateGraphWindow(number));
}

TEST_F(GraphFramesTest, ClosingTheFrameClosesTheGraphAndTheOtherWayRound) {
    const INT4 first = makeGraph();
    const INT4 second = makeGraph();
    const host::WindowId firstFrame = mGraphFrameOf(first), secondFrame = mGraphFrameOf(second);
    const std::string secondPath = mGraphWindows().back().path;
    // The frame's close box: the document and its picture go with the window.
    host::sendMessage(secondFrame, host::WM_CLOSE, 0, 0);
    EXPECT_FALSE(host::isWindow(secondFrame));
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(mGraphWindows()[0].number, first);
    EXPECT_EQ(host::gfx::segmentKey(secondPath), 0);
    EXPECT_EQ(host::gfx::showAlias("?Picture"), mGraphWindows()[0].path);
    // Closing the graph (as the graph window's close in the windows does) takes its frame.
    EXPECT_TRUE(mCloseGraphWindow(first));
    EXPECT_FALSE(host::isWindow(firstFrame));
    EXPECT_TRUE(mGraphWindows().empty());
    EXPECT_FALSE(mIsGraphActive());
}

TEST_F(GraphFramesTest, CancellingAGraphTakesItsHiddenFrame) {
    const INT4 number = makeGraph(false);
    const host::WindowId frame = mGraphFrameOf(number);
    hmCancelGraph();
    EXPECT_FALSE(host::isWindow(frame));
    EXPECT_TRUE(mGraphWindows().empty());
}

TEST_F(GraphFramesTest, MainMenuCommandsReachTheActiveGraph) {
    CmGraphDoc::mSetMenuCommandHandler(&recordCommand);
    const INT4 first = makeGraph();
    const INT4 second = makeGraph();
    ASSERT_TRUE(mActivateGraphWindow(first));
    // Save Graph As, Print Graph, Copy, Undo and an Editor item from the main menu.
    for (UINT4 id : {41015u, 41020u, 57634u, 57643u, 48003u}) {
        host::sendMessage(frame()->window(), host::WM_COMMAND, id, 0);
        ASSERT_FALSE(g_commands.empty()) << id;
        EXPECT_EQ(g_commands.back(), std::make_pair(docOf(first), id));
    }
    // The main frame's rules give the menu states of a graph window.
    EXPECT_EQ(state(41015).text.value_or(""), CmString(5236).str());
    EXPECT_TRUE(state(41015).enabled);
    ASSERT_TRUE(mActivateGraphWindow(second));
    host::sendMessage(frame()->window(), host::WM_COMMAND, 41020, 0);
    EXPECT_EQ(g_commands.back(), std::make_pair(docOf(second), 41020u));
    // With the session window active the graph is not asked.
    g_commands.clear();
    host::activateMdiChild(sessionFrame());
    EXPECT_FALSE(mIsGraphActive());
    host::sendMessage(frame()->window(), host::WM_COMMAND, 41020, 0);
    EXPECT_TRUE(g_commands.empty());
}

// Without a recorder the graph window commands themselves run: Edit mode from the main menu.
TEST_F(GraphFramesTest, TheEditorMenuPutsTheActiveGraphInEditMode) {
    const INT4 first = makeGraph();
    const INT4 second = makeGraph();
    ASSERT_TRUE(mActivateGraphWindow(first));
    host::sendMessage(frame()->window(), host::WM_COMMAND, 48003, 0);
    EXPECT_EQ(docOf(first)->mGEGetMode(), GRAPH_MODE_EDIT);
    EXPECT_EQ(docOf(second)->mGEGetMode(), GRAPH_MODE_VIEW);
}

TEST_F(GraphFramesTest, ActivationMakesTheGraphCurrent) {
    const INT4 first = makeGraph();
    const INT4 second = makeGraph();
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), docOf(second));
    ASSERT_TRUE(mActivateGraphWindow(first));
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), docOf(first));
    EXPECT_EQ(mGetActiveMDIChild(), mGraphFrameOf(first));
}

TEST_F(GraphFramesTest, TheLimitClosesTheOldestFrame) {
    ged::GraphPrefs& prefs = ged::mGraphPrefsEdit();
    prefs.maxGraphs = 2;
    prefs.whenTooManyGraphs = 1;
    ged::mDLLGraphicsDriverProc(ged::GPREF_COMMIT, nullptr, nullptr);
    const INT4 first = makeGraph();
    const INT4 second = makeGraph();
    const host::WindowId oldest = mGraphFrameOf(first);
    ged::mMarkGraphsAutoClose();
    const INT4 third = makeGraph();
    EXPECT_FALSE(host::isWindow(oldest));
    std::vector<INT4> open;
    for (const GraphWindowRecord& record : mGraphWindows())
        open.push_back(record.number);
    EXPECT_EQ(open, (std::vector<INT4>{second, third}));
    EXPECT_NE(mGraphFrameOf(second), 0u);
    EXPECT_NE(mGraphFrameOf(third), 0u);
}

TEST_F(GraphFramesTest, ClosingAllGraphsClosesEveryFrame) {
    const host::WindowId a = mGraphFrameOf(makeGraph());
    const host::WindowId b = mGraphFrameOf(makeGraph());
    EXPECT_TRUE(ged::mDiscardAllGraphWindows(true, false, false));
    EXPECT_FALSE(host::isWindow(a));
    EXPECT_FALSE(host::isWindow(b));
    EXPECT_TRUE(mGraphWindows().empty());
    EXPECT_FALSE(mIsGraphActive());
}

// Open Graph, the main window's command (File > Other Files and the project manager's Graphs
// pop-up): the graph file chosen in the open dialog comes back in a graph window of its own.
TEST_F(GraphFramesTest, OpenGraphOpensAGraphFileInAWindowOfItsOwn) {
    makeGraph();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ksx-open-graph-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(mSaveGraphFile(0, (folder / "saved.kgf").string()));
    const std::filesystem::path before = std::filesystem::current_path();
    std::string title;
    host::setFileDialogScript([&](host::FileDialog& d) {
        title = d.request().title;
        d.setFolder(folder.string());
        d.typeName("saved");
        d.pressOk();
    });
    EXPECT_TRUE(state(40140).enabled);
    EXPECT_TRUE(app->routeCommand(40140));
    host::setFileDialogScript({});
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(title, "Open Graph");
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_NE(mGraphFrameOf(mGraphWindows()[1].number), 0u);
}

// Manage Graphs acts on the graphs' real frames: Minimize and Close on the selected graphs.
TEST_F(GraphFramesTest, ManageGraphsActsOnTheFrames) {
    const INT4 first = makeGraph();
    const INT4 second = makeGraph();
    const host::WindowId firstFrame = mGraphFrameOf(first), secondFrame = mGraphFrameOf(second);
    host::setDialogResponder([](host::WindowId dlg) {
        if (host::dialogTemplate(dlg) != "ManageGraphs")
            return;
        host::listSelectItemRange(dlg, kManageList, 0, 1, false);
        host::listSelectItemRange(dlg, kManageList, 0, 0, true);
        host::clickButton(dlg, kManageList);
        host::clickButton(dlg, kManageMinimize);
        host::listSelectItemRange(dlg, kManageList, 0, 1, false);
        host::listSelectItemRange(dlg, kManageList, 1, 1, true);
        host::clickButton(dlg, kManageList);
        host::clickButton(dlg, kManageClose);
        host::clickButton(dlg, host::IDOK);
    });
    mManageGraphs();
    host::setDialogResponder({});
    EXPECT_EQ(host::showState(firstFrame), host::ShowState::Minimized);
    EXPECT_FALSE(host::isWindow(secondFrame));
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(mGraphWindows()[0].number, first);
}

} // namespace

// A project keeps the graph windows: opened again, each graph has its frame and view back, with
// its title on the frame and in the graph's order.
TEST_F(GraphFramesTest, AProjectKeepsTheGraphWindowsWithTheirTitles) {
    mRegisterGraphTransferExports();
    makeGraph();
    makeGraph();
    ASSERT_TRUE(mSetGraphWindowTitle(0, "First plot"));
    ASSERT_TRUE(mSetGraphWindowTitle(1, "Second plot"));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ksx-graph-frames-" + std::to_string(::getpid()) + ".KPJ");
    ASSERT_EQ(mSaveProject(file.string(), false), 0);

    mResetGraphWindows();
    hmInitializeHoops();
    ASSERT_TRUE(mGraphWindows().empty());
    ASSERT_EQ(mOpenProject(file.string(), false), 0);
    std::filesystem::remove(file);
    const std::vector<GraphWindowRecord>& graphs = mGraphWindows();
    ASSERT_EQ(graphs.size(), 2u);
    const char* titles[] = {"First plot", "Second plot"};
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const host::WindowId frame = mGraphFrameOf(graphs[i].number);
        ASSERT_NE(frame, 0u) << i;
        EXPECT_EQ(graphs[i].title, titles[i]);
        EXPECT_EQ(host::windowTitle(frame), titles[i]);
        EXPECT_EQ(graphs[i].doc->mGetFrameWindow(), frame);
        EXPECT_NE(graphs[i].doc->mGetViewWindow(), 0u);
        EXPECT_EQ(ged::mGraphGetViewHandleFromFrame(frame), graphs[i].doc->mGetViewWindow());
        EXPECT_EQ(CmGraphDoc::mGetGraphOrder(graphs[i].doc), static_cast<INT4>(i));
    }
}

// The project manager's Graphs, Session and History lists on the window model without a display:
// their rows, texts and images, sorting, the commands' states and what each command does.
#include "app/startup/engine_reset.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_tree.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/app/cmd_target.h"
#include "host/clipboard/clipboard.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "services/ksx_message.h"
#include "session/history.h"
#include "session/line_store.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace host;

namespace {

class ProjManListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        resetWindowModel();
        clipboard::reset();
        setMessageBoxResponder([this](const MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
        WindowSpec main;
        main.rect = {0, 0, 1000, 800};
        mainWnd = createWindow(main);
        setMainWindow(mainWnd);
        WindowSpec client;
        client.kind = WindowKind::MdiClient;
        client.parent = mainWnd;
        client.rect = {0, 0, 1000, 700};
        clientWnd = createWindow(client);
        WindowSpec frameSpec;
        frameSpec.kind = WindowKind::MdiChild;
        frameSpec.parent = clientWnd;
        frameSpec.rect = {20, 30, 620, 430};
        const UINT4 frameWnd = createWindow(frameSpec);
        mProjManTree();
        mProjManSetExists(true);
        ASSERT_NE(mCreateProjManFrame(frameWnd), nullptr);
    }
    void TearDown() override {
        mResetEngineState();
        setMessageBoxResponder(nullptr);
        resetWindowModel();
    }

    static CmProjManRoot& root() { return *mProjManTree().mGetRoot(); }
    static UINT4 list() { return mProjManFrame()->mGetListPane()->mGetControl(); }
    static std::vector<std::string> column(INT4 c) {
        std::vector<std::string> texts;
        for (int row = 0; row < listRowCount(list()); ++row)
            texts.push_back(listCellText(list(), row, c));
        return texts;
    }
    static std::vector<INT4> selection() {
        std::vector<INT4> rows;
        INT4 first = -1;
        mListGetSelection(list(), rows, first);
        return rows;
    }
    static void select(const std::vector<INT4>& rows) {
        for (int row = 0; row < listRowCount(list()); ++row)
            listSetRowState(list(), row, LVIS_SELECTED, 0);
        for (const INT4 row : rows)
            listSetRowState(list(), row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static app::CommandUI update(UINT4 id) {
        app::CommandUI ui;
        ui.id = id;
        mProjManFrame()->mGetListPane()->mOnUpdateCommand(id, ui);
        return ui;
    }
    static void command(UINT4 id) { mProjManFrame()->mGetListPane()->mOnCommand(id); }

    // A finished graph named `name` drawn from the worksheet titled `worksheet`.
    static CmGraphDoc* graph(const std::string& name, const std::string& worksheet, bool builtIn = false) {
        INT4 ok = 0;
        hmCreateGraphWindow(1.0, 0.7, ok, false, builtIn);
        EXPECT_EQ(ok, 1);
        hmShowGraphWindow();
        hmDoneCreatingGraph();
        CmGraphDoc* doc = CmGraphDoc::vcmGraphs.back();
        CmGraphDoc::mSynchBrushedGraphs(CmString(worksheet.c_str()), doc->mGetWorksheetTitle());
        mSetGraphWindowTitle(mGraphWindows().size() - 1, name);
        return doc;
    }

    UINT4 mainWnd = 0, clientWnd = 0;
    std::vector<std::string> boxes;
    int answer = IDNO;
};

TEST_F(ProjManListsTest, GraphsRowsSortAndCommandStates) {
    mSetProjManCommandAllowedHook(nullptr);
    // The graphs' worksheets are open (a graph whose worksheet is not lists it as closed).
    for (const char* title : {"Beta", "alpha"}) {
        CmWorksheet* sheet = mFindWorksheet(mCreateDeditWindow());
        ASSERT_NE(sheet, nullptr);
        sheet->mSetTitle(title, false);
    }
    graph("g2", "Beta");
    graph("g0", "alpha");
    graph("g1", "Beta");
    graph("g3", "");
    CmProjManGraphs& graphs = *root().mGetGraphs();
    graphs.mSelect();
    ASSERT_EQ(listRowCount(list()), 4);
    EXPECT_EQ(listColumnTitle(list(), 0), "Graph");
    EXPECT_EQ(listColumnTitle(list(), 1), "Worksheet");
    EXPECT_EQ(listColumnWidth(list(), 0), mWidthToPixels(360));

    // By worksheet (the start), creation and name; equal keys stay in creation order. The "C"
    // collation puts capitals first.
    const struct {
        UINT4 id;
        INT4 key;
        std::vector<std::string> names;
    } sorts[] = {
        {40617, 0, {"g3", "g2", "g1", "g0"}},
        {40618, 1, {"g2", "g0", "g1", "g3"}},
        {40632, 2, {"g0", "g1", "g2", "g3"}},
    };
    for (const auto& s : sorts) {
        command(s.id);
        EXPECT_EQ(graphs.m_i4SortKey, s.key);
        EXPECT_EQ(column(0), s.names) << s.id;
        app::CommandUI ui;
        graphs.mUpdateTreeCommand(mFindTreeCommand(s.id)->updateOperation, ui);
        EXPECT_EQ(ui.check, 1);
    }
    // The order already set does not refill the list.
    mProjManResetHintCounts();
    command(40632);
    EXPECT_EQ(mProjManHintCount(3), 0);
    command(40618);
    EXPECT_EQ(column(1),
              (std::vector<std::string>{"Beta", "alpha", "Beta", "The worksheet has been closed."}));

    // Command states by selection.
    const struct {
        std::vector<INT4> rows;
        bool copy, front, tileWithWorksheet, print;
    } states[] = {
        {{}, false, false, false, false},
        {{0}, true, true, true, true},
        {{0, 2}, false, false, true, true},
        {{0, 1}, false, false, false, true},
    };
    for (const auto& s : states) {
        select(s.rows);
        EXPECT_EQ(update(40562).enabled, s.copy) << s.rows.size();
        EXPECT_EQ(update(40558).enabled, s.front) << s.rows.size();
        EXPECT_EQ(update(40633).enabled, s.tileWithWorksheet) << s.rows.size();
        const app::CommandUI print = update(41020);
        EXPECT_EQ(print.text.value_or(""), "&Print Selected Graphs...\tCtrl+P");
        EXPECT_EQ(print.enabled, s.print) << s.rows.size();
    }
    // Graph commands wait while no session command may run.
    mSetProjManCommandAllowedHook([] { return false; });
    select({0});
    EXPECT_FALSE(update(40567).enabled);
    EXPECT_TRUE(update(40558).enabled) << "bringing a window to the front does not wait";
    mSetProjManCommandAllowedHook(nullptr);

    // Descriptions are refused with a queued error.
    command(40552);
    EXPECT_NE(g_MessageCollector.find(1036), nullptr);

    // Renaming: an empty text keeps the name.
    CmProjManListView* pane = mProjManFrame()->mGetListPane();
    graphs.mEndListLabelEdit(pane, "g2", "", 0);
    EXPECT_EQ(column(0)[0], "g2");
    graphs.mEndListLabelEdit(pane, "g2", "Renamed", 0);
    EXPECT_EQ(mGraphWindows()[0].title, "Renamed");

    // Copy puts the row's graph on the clipboard and makes it current.
    clipboard::reset();
    select({1});
    command(40562);
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), CmGraphDoc::vcmGraphs[1]);
    EXPECT_TRUE(clipboard::hasData(clipboard::registerFormat("Kestrix Graph Object")));

    // Closing rows 0 and 2 leaves the other two graphs with their names.
    select({0, 2});
    command(40567);
    EXPECT_EQ(CmGraphDoc::nGraphs(), 2);
    EXPECT_EQ(column(0), (std::vector<std::string>{"g0", "g3"}));
}

TEST_F(ProjManListsTest, SessionSectionsRowsAndCommands) {
    mSetProjManCommandAllowedHook(nullptr);
    CmSession& session = mSessionView();
    CmGraphDoc* open = graph("Plot", "Sheet", true);
    CmGraphDoc* closing = graph("Gone", "Sheet");
    // Lines 0-1 a section "Alpha", 2-3 "Beta" with a long dash, 4 the open graph's, 5 the closed
    // graph's, 6-7 "Gamma".
    session.mInsertLines(0, 8, 'B');
    const std::vector<std::string> texts = {"Alpha", "a1", std::string("Beta \x97 two"), "b1", "Plot", "Gone",
                                            "Gamma", "c1"};
    for (INT4 i = 0; i < 8; ++i)
        session.mSetLineText(i, texts[static_cast<std::size_t>(i)]);
    for (const INT4 line : {0, 2, 6}) {
        CmSessionSection s;
        s.title = texts[static_cast<std::size_t>(line)];
        session.mSetSectionAt(line, s);
    }
    const std::pair<INT4, CmGraphDoc*> graphSections[] = {{4, open}, {5, closing}};
    for (const auto& entry : graphSections) {
        CmSessionSection s;
        s.mLinkGraph(entry.second);
        session.mSetSectionAt(entry.first, s);
    }
    session.mSectionAt(5)->mLinkGraph(nullptr);

    CmProjManSession& item = *root().mGetSession();
    item.mSelect();
    EXPECT_EQ(item.m_i4SortKey, 1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"Alpha", "Beta - two", "     Plot", "Gamma"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "", "", ""}));
    const std::vector<INT4> images = {9, 9, 10, 9};
    for (INT4 row = 0; row < 4; ++row)
        EXPECT_EQ(item.mGetListImage(row), images[static_cast<std::size_t>(row)]);

    // Adjacent sections make one range; the ranges follow the rows' order unless sorted.
    EXPECT_EQ(item.mLineRanges({0, 1}, false), (std::vector<std::pair<INT4, INT4>>{{0, 3}}));
    const INT4 lastEnd = session.mSectionEnd(6);
    EXPECT_GE(lastEnd, 7);
    EXPECT_EQ(item.mLineRanges({3, 0}, false), (std::vector<std::pair<INT4, INT4>>{{6, lastEnd}, {0, 1}}));
    EXPECT_EQ(item.mLineRanges({3, 0}, true), (std::vector<std::pair<INT4, INT4>>{{0, 1}, {6, lastEnd}}));

    const struct {
        std::vector<INT4> rows;
        bool copy;
        std::string goTo;
        bool goToEnabled;
    } states[] = {
        {{0}, true, "Go To Title", true}, {{2}, true, "Bring Graph to Front", true},
        {{0, 1}, true, "Go To", false},   {{1, 2}, false, "Go To", false},
        {{}, false, "Go To", false},
    };
    for (const auto& s : states) {
        select(s.rows);
        EXPECT_EQ(update(40562).enabled, s.copy) << s.rows.size();
        const app::CommandUI goTo = update(40663);
        EXPECT_EQ(goTo.text.value_or(""), s.goTo);
        EXPECT_EQ(goTo.enabled, s.goToEnabled);
    }

    // Retitling a text section changes its first line; a graph section renames the graph.
    CmProjManListView* pane = mProjManFrame()->mGetListPane();
    item.mEndListLabelEdit(pane, "Gamma", "Delta", 3);
    EXPECT_EQ(session.line(6).text, "Delta");
    item.mEndListLabelEdit(pane, "Plot", "New plot", 2);
    EXPECT_EQ(mGraphWindows()[0].title, "New plot");

    // Deleting the first two sections removes their lines and their rows.
    select({0, 1});
    command(40593);
    EXPECT_EQ(session.line(0).text, "Plot");
    EXPECT_EQ(column(0), (std::vector<std::string>{"     Plot", "Delta"}));
    // A listed graph section whose graph closes before the list is refilled says so.
    session.mSectionAt(0)->mLinkGraph(nullptr);
    EXPECT_EQ(column(1), (std::vector<std::string>{"(The graph has been closed.)", ""}));

    // Clearing asks first; No keeps everything.
    answer = IDNO;
    item.mDoTreeCommand(PMT_CLEAR_WINDOW);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(listRowCount(list()), 2);
}

TEST_F(ProjManListsTest, HistoryListFollowsTheHistory) {
    mSetProjManCommandAllowedHook(nullptr);
    CmHistory& history = mHistory();
    for (const char* line : {"PRINT C1", "MEAN C1", "NAME C1 'X'"})
        history.mAddLine(line);
    CmProjManHistory& item = *root().mGetHistory();
    item.mSelect();
    EXPECT_EQ(column(0), (std::vector<std::string>{"PRINT C1", "MEAN C1", "NAME C1 'X'"}));
    EXPECT_EQ(selection(), std::vector<INT4>{2}) << "opens on its last line, selected";
    // A new line shows at once and is the one selected.
    history.mAddLine("STDEV C1");
    EXPECT_EQ(listRowCount(list()), 4);
    EXPECT_EQ(selection(), std::vector<INT4>{3});

    // The Command Line Editor gets the selected lines.
    std::string edited;
    mSetProjManCommandLineEditorHook([&edited](const std::string& text) {
        edited = text;
        return true;
    });
    select({0, 2});
    command(40578);
    EXPECT_EQ(edited, "PRINT C1\r\nNAME C1 'X'\r\n");
    mSetProjManCommandLineEditorHook(nullptr);
    EXPECT_EQ(update(41020).text.value_or(""), "&Print History...\tCtrl+P");

    // Delete removes the selected lines.
    select({1});
    command(40593);
    EXPECT_EQ(column(0), (std::vector<std::string>{"PRINT C1", "NAME C1 'X'", "STDEV C1"}));

    // Clear Window: No keeps every line, Yes empties the list.
    answer = IDNO;
    item.mDoTreeCommand(PMT_CLEAR_WINDOW);
    EXPECT_EQ(history.mGetCount(), 3);
    answer = IDYES;
    item.mDoTreeCommand(PMT_CLEAR_WINDOW);
    EXPECT_EQ(history.mGetCount(), 0);
    EXPECT_EQ(listRowCount(list()), 0);

    // Leaving the list forgets it.
    root().mGetGraphs()->mSelect();
    EXPECT_EQ(history.mGetListPane(), 0u);
}

} // namespace

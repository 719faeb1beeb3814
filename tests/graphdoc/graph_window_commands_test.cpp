// The graph window commands: the question before a changed graph goes (its answers and the
// preference "PromptBeforeClose"), a graph's own close, the dispatcher's table, the graph's edit
// menu (with a 3-D graph's turning items), the file extensions of the save formats and the
// reordering of annotation objects.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_window_commands.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/graphdoc_fixture.h"
#include "host/win/menu.h"
#include "host/win/popup_menu.h"
#include "host/win/window.h"

#include <algorithm>

using namespace ksxtest;
namespace gfx = host::gfx;

namespace {

INT4 answersQuestions() {
    return 1;
}

class GraphWindowCommands : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        host::resetWindowModel();
        savedServices = ged::mGraphWindowServices();
        ged::GraphWindowServices s;
        s.saveGraphAs = [this](CmGraphDoc*) {
            ++saves;
            return saveResults.empty() ? false : takeFront(saveResults);
        };
        s.copyGraph = [this](CmGraphDoc*) {
            ++copies;
            return true;
        };
        s.printGraph = [this](CmGraphDoc*, bool ask) {
            prints.push_back(ask);
            return true;
        };
        s.graphTitle = [](const CmGraphDoc*) { return std::string("Plot 'C1'"); };
        ged::mSetGraphWindowServices(s);
        useExport("mAreWorkQuestionsAnswered", &answersQuestions);
    }
    void TearDown() override {
        while (!CmGraphDoc::vcmGraphs.empty())
            delete CmGraphDoc::vcmGraphs.back();
        CmGraphDoc::mResetGraphDocuments();
        ged::mResetGraphWindowCommands();
        ged::mSetGraphWindowServices(savedServices);
        host::resetWindowModel();
        GraphLibraryTest::TearDown();
    }
    static bool takeFront(std::vector<bool>& v) {
        const bool b = v.front();
        v.erase(v.begin());
        return b;
    }
    CmGraphDoc* open(INT4 number, bool shown = true) {
        auto* doc = new CmGraphDoc();
        doc->mSetSegmentNumber(number);
        gfx::createSegment(doc->mGetHoopsSegmentName().str());
        doc->mBeginEditingGraphWindow();
        doc->mSetShown(shown);
        return doc;
    }

    ged::GraphWindowServices savedServices;
    std::vector<bool> saveResults;
    int saves = 0, copies = 0;
    std::vector<bool> prints;
};

TEST_F(GraphWindowCommands, PromptBeforeCloseDecidesWhichGraphsAsk) {
    struct Case {
        INT4 prompt;
        bool notSaved, edited, asks;
    };
    const Case cases[] = {
        {0, true, false, true},  {0, true, true, true},   {0, false, false, false}, {0, false, true, true},
        {1, true, false, false}, {1, true, true, true},   {1, false, false, false}, {1, false, true, true},
        {2, true, true, false},  {2, false, true, false},
    };
    for (const Case& c : cases) {
        ged::mResetGraphLibrary();
        if (store)
            mPREF_Terminate(store);
        startLibrary("[Graphics]\nPromptBeforeClose=" + std::to_string(c.prompt) + "\n");
        CmGraphDoc* doc = open(0);
        doc->mSetNotSaved(c.notSaved);
        doc->mSetGraphEdited(c.edited);
        boxes->boxes.clear();
        boxes->answers = {host::IDNO};
        EXPECT_TRUE(ged::mOKToDiscardGraph(doc, false)) << c.prompt << c.notSaved << c.edited;
        EXPECT_EQ(boxes->boxes.size(), c.asks ? 1u : 0u) << c.prompt << c.notSaved << c.edited;
        delete doc;
    }
}

TEST_F(GraphWindowCommands, AnswersToTheSaveQuestion) {
    startLibrary("[Graphics]\nPromptBeforeClose=1\n");
    CmGraphDoc* doc = open(0);
    doc->mSetGraphEdited(true);

    // Cancel keeps the graph and lets its close ask again.
    boxes->answers = {host::IDCANCEL};
    EXPECT_FALSE(ged::mOKToDiscardGraph(doc, false));
    EXPECT_TRUE(doc->mMayAskOnClose());
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text, "Save changes to \" Plot 'C1' \"?");
    EXPECT_EQ(boxes->boxes[0].caption, "KESTRIX");
    EXPECT_EQ(boxes->boxes[0].type & 0xF, host::MB_YESNOCANCEL);

    // Yes with a picture (not a graph file) chosen asks again; then the graph file is written.
    boxes->boxes.clear();
    boxes->answers = {host::IDYES, host::IDYES};
    saveResults = {false, true};
    EXPECT_TRUE(ged::mOKToDiscardGraph(doc, true));
    EXPECT_EQ(saves, 2);
    ASSERT_EQ(boxes->boxes.size(), 2u);
    EXPECT_EQ(boxes->boxes[0].text, "The graph \" Plot 'C1' \" will be removed from the project. This action "
                                    "cannot be undone. Would you like to save it in a separate file?");
    EXPECT_FALSE(doc->mIsNotSaved());
    EXPECT_FALSE(doc->mIsGraphEdited());
    EXPECT_FALSE(doc->mMayAskOnClose());

    // No lets a changed graph go unsaved.
    doc->mSetGraphEdited(true);
    doc->mSetMayAskOnClose(true);
    boxes->answers = {host::IDNO};
    EXPECT_TRUE(ged::mOKToDiscardGraph(doc, false));
    EXPECT_TRUE(doc->mIsGraphEdited());
    EXPECT_FALSE(doc->mMayAskOnClose());
}

TEST_F(GraphWindowCommands, NobodyToAskAtAConsoleMeansNoQuestion) {
    startLibrary("[Graphics]\nPromptBeforeClose=0\n");
    useExport("mAreWorkQuestionsAnswered", static_cast<INT4 (*)()>(nullptr));
    CmGraphDoc* doc = open(0);
    doc->mSetGraphEdited(true);
    EXPECT_TRUE(ged::mOKToDiscardGraph(doc, false));
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(GraphWindowCommands, OwnCloseAsksOnlyShownGraphsThatMayStillAsk) {
    startLibrary("[Graphics]\nPromptBeforeClose=0\n");
    CmGraphDoc* hidden = open(0, false);
    CmGraphDoc* kept = open(1);
    CmGraphDoc* current = open(2);
    CmGraphDoc::mSetCurrentGraph(current);
    EXPECT_TRUE(ged::mOnCloseDocument(hidden, false)); // never shown: no question
    EXPECT_TRUE(boxes->boxes.empty());

    boxes->answers = {host::IDCANCEL};
    EXPECT_FALSE(ged::mOnCloseDocument(kept, false));
    EXPECT_EQ(CmGraphDoc::nGraphs(), 2);

    // Closing the current graph makes the first one left current; closing the last leaves none.
    boxes->answers = {host::IDNO, host::IDNO};
    EXPECT_TRUE(ged::mOnCloseDocument(current, false));
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), kept);
    // The program exiting closes without asking.
    CmGraphDoc::mExiting(true);
    boxes->boxes.clear();
    EXPECT_TRUE(ged::mOnCloseDocument(kept, false));
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
}

TEST_F(GraphWindowCommands, NoToSaveAllGraphsIsNotAskedAgainGraphByGraph) {
    startLibrary("[Graphics]\nPromptBeforeClose=1\nConfirmCloseAll=False\n");
    for (INT4 i = 0; i < 3; ++i)
        open(i)->mSetGraphEdited(true);
    boxes->answers = {host::IDNO};
    EXPECT_TRUE(ged::mDiscardAllGraphWindows(false, true, true));
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text, "Save graphs before closing?");
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
}

TEST_F(GraphWindowCommands, CloseAllKeepsTheGraphsTheUserKeeps) {
    startLibrary("[Graphics]\nPromptBeforeClose=1\nConfirmCloseAll=False\n");
    CmGraphDoc* a = open(0);
    CmGraphDoc* b = open(1);
    a->mSetGraphEdited(true);
    b->mSetGraphEdited(true);
    // Two edited graphs: each is asked (no question first); b is kept, a goes.
    boxes->answers = {host::IDNO, host::IDCANCEL};
    EXPECT_FALSE(ged::mOKToCloseAllGraphs(true));
    boxes->answers = {host::IDCANCEL};
    EXPECT_TRUE(ged::mDiscardAllGraphWindows(false, false, false));
    EXPECT_EQ(CmGraphDoc::vcmGraphs, std::vector<CmGraphDoc*>{b});
}

TEST_F(GraphWindowCommands, DispatcherTable) {
    startLibrary();
    CmGraphDoc* doc = open(0);
    CmGraphDoc* other = open(1);
    CmGraphDoc::mSetCurrentGraph(other);

    ged::mDoMenuCommand(doc, ged::kCmdCopy); // view mode: the whole graph
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), doc);
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    ged::mDoMenuCommand(doc, ged::kCmdCopy); // edit mode: the selected objects, not the graph
    EXPECT_EQ(copies, 1);
    doc->mSetOptiPlot(7);
    ged::mDoMenuCommand(doc, ged::kCmdCopy); // an optimizer plot: always the whole graph
    EXPECT_EQ(copies, 2);
    doc->mSetOptiPlot(0);

    ged::mDoMenuCommand(doc, ged::kCmdPrintGraph);
    EXPECT_EQ(prints, std::vector<bool>{true});
    ged::mDoMenuCommand(doc, ged::kCmdCopyGraph);
    EXPECT_EQ(copies, 3);

    struct Mode {
        uint32_t id;
        INT4 mode;
    };
    for (const Mode m : {Mode{ged::kCmdViewMode, 0},
                         {ged::kCmdBrushMode, 2},
                         {ged::kCmdLayoutMode, 3},
                         {ged::kCmdEditMode, 1}}) {
        ged::mDoMenuCommand(doc, m.id);
        EXPECT_EQ(doc->mGEGetMode(), m.mode);
        EXPECT_EQ(ged::mGetActiveGraphModeMenuID(doc), static_cast<INT4>(m.id));
    }

    const bool retain = ged::mGetRetainTool();
    ged::mDoMenuCommand(doc, ged::kCmdRetainTool);
    EXPECT_NE(ged::mGetRetainTool(), retain);
    const bool unlocked = doc->mIsDataUnlocked();
    ged::mDoMenuCommand(doc, ged::kCmdUnlockData);
    EXPECT_NE(doc->mIsDataUnlocked(), unlocked);
    const bool tools = doc->mIsToolPaletteWanted();
    ged::mDoMenuCommand(doc, ged::kCmdToolPalette);
    EXPECT_NE(doc->mIsToolPaletteWanted(), tools);

    // Save As: a graph file written clears the flags.
    doc->mSetGraphEdited(true);
    saveResults = {true};
    ged::mDoMenuCommand(doc, ged::kCmdSaveGraphAs);
    EXPECT_FALSE(doc->mIsNotSaved());
    EXPECT_FALSE(doc->mIsGraphEdited());

    // Unknown ids and closed graphs: nothing.
    ged::mDoMenuCommand(doc, 12345);
    ged::mDoMenuCommand(nullptr, ged::kCmdCopyGraph);
    EXPECT_EQ(copies, 3);
}

TEST_F(GraphWindowCommands, GraphFileExtensions) {
    startLibrary();
    const std::pair<INT4, const char*> cases[] = {{1, ".KGF"}, {2, ".JPG"}, {3, ".PNG"}, {5, ".PNG"},
                                                  {6, ".TIF"}, {7, ".TIF"}, {8, ".BMP"}, {10, ".BMP"}};
    for (const auto& [format, extension] : cases) {
        std::string e = "?";
        ged::mGetGraphFileExtension(format, e);
        EXPECT_EQ(e, extension) << format;
    }
    for (INT4 bad : {0, 11, -1}) {
        std::string e = "kept";
        ged::mGetGraphFileExtension(bad, e);
        EXPECT_EQ(e, "kept");
    }
    EXPECT_EQ(boxes->assertions().size(), 3u);
}

std::vector<uint32_t> menuIds(host::MenuHandle menu) {
    std::vector<uint32_t> out;
    for (const host::MenuItem& item : host::menuItems(menu))
        out.push_back(item.isSeparator() ? 0 : item.id);
    return out;
}

INT4 brushingReady() {
    return 1;
}

TEST_F(GraphWindowCommands, EditMenuOfEachKindOfGraph) {
    startLibrary();
    CmGraphDoc* doc = open(0);
    using namespace ged;
    // The main program, view mode, brushing not started.
    host::MenuHandle menu = mBuildGraphEditMenu(doc, "KESTRIX ");
    EXPECT_EQ(menuIds(menu),
              (std::vector<uint32_t>{kCmdSwitchTo, kCmdGoToSessionLine, 0, kCmdViewMode, kCmdEditMode, 0,
                                     kCmdCopyGraph, kCmdAppendToReport, 0, kCmdLucidora}));
    host::destroyMenu(menu);

    // The graph editor program in edit mode with brushing: no separator at either end or twice.
    useExport("mIsBrushingInitialized", &brushingReady);
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    menu = mBuildGraphEditMenu(doc, "Graph Editor");
    EXPECT_EQ(menuIds(menu), (std::vector<uint32_t>{kCmdViewMode,
                                                    kCmdEditMode,
                                                    kCmdBrushMode,
                                                    0,
                                                    kCmdSetIDVariables,
                                                    kCmdBrushingColor,
                                                    kCmdIndicatorVariable,
                                                    0,
                                                    kCmdCopyGraph,
                                                    0,
                                                    kCmdUndo,
                                                    kCmdDelete,
                                                    kCmdCopy,
                                                    kCmdCut,
                                                    kCmdPaste,
                                                    kCmdDuplicate,
                                                    0,
                                                    kCmdBringToFront,
                                                    kCmdSendToBack,
                                                    kCmdAlign,
                                                    kCmdUnlockData}));
    host::destroyMenu(menu);

    // An optimizer plot: its settings items and the toolbar (checked).
    doc->mSwitchModes(GRAPH_MODE_VIEW);
    doc->mSetOptiPlot(3);
    menu = mBuildGraphEditMenu(doc, "kestrix ");
    EXPECT_EQ(menuIds(menu),
              (std::vector<uint32_t>{kCmdSwitchTo, kCmdGoToSessionLine, 0, kCmdAppendToReport, 0,
                                     kCmdOptiSave, kCmdOptiDelete, kCmdOptiInitial, kCmdOptiReset,
                                     kCmdOptiBeginning, kCmdOptiNext, kCmdOptiPrevious, kCmdOptiEnd,
                                     kCmdOptiList, kCmdOptiSaveDialog, kCmdOptiToolbar, 0, kCmdLucidora}));
    EXPECT_TRUE(host::menuItem(menu, kCmdOptiToolbar, 0)->flags & host::MF_CHECKED);
    host::destroyMenu(menu);

    // Tracked at a point, owned by the main window; nothing chosen without a responder.
    const host::WindowId main = host::createWindow({});
    host::setMainWindow(main);
    EXPECT_EQ(mGEPopupGraphEditMenu(doc, 10, 20), 0u);
    ASSERT_FALSE(host::shownPopupMenus().empty());
    EXPECT_EQ(host::shownPopupMenus().back().owner, main);
    EXPECT_EQ(host::shownPopupMenus().back().x, 10);
}

TEST_F(GraphWindowCommands, TurningItemsOfA3DGraph) {
    startLibrary();
    CmGraphDoc* doc = open(0);
    using namespace ged;
    std::vector<int> steps;
    GraphWindowServices s = mGraphWindowServices();
    s.canTurn3D = [](const CmGraphDoc*) { return true; };
    s.turn3D = [&steps](CmGraphDoc*, int step) {
        steps.push_back(step);
        return true;
    };
    mSetGraphWindowServices(s);
    // view mode: the seven turning items between the modes and the graph's copy
    host::MenuHandle menu = mBuildGraphEditMenu(doc, "KESTRIX ");
    EXPECT_EQ(menuIds(menu),
              (std::vector<uint32_t>{kCmdSwitchTo, kCmdGoToSessionLine, 0, kCmdViewMode, kCmdEditMode, 0,
                                     kCmdTurn3DFirst, kCmdTurn3DFirst + 1, kCmdTurn3DFirst + 2,
                                     kCmdTurn3DFirst + 3, kCmdTurn3DFirst + 4, kCmdTurn3DFirst + 5,
                                     kCmdTurn3DLast, 0, kCmdCopyGraph, kCmdAppendToReport, 0, kCmdLucidora}));
    host::destroyMenu(menu);
    // each item hands its step (1 left ... 7 the first view) to the engine
    for (uint32_t id = kCmdTurn3DFirst; id <= kCmdTurn3DLast; ++id)
        EXPECT_TRUE(mDoMenuCommand(doc, id));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // none in edit mode, where the objects are being edited
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    menu = mBuildGraphEditMenu(doc, "KESTRIX ");
    const std::vector<uint32_t> ids = menuIds(menu);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdTurn3DFirst), 0);
    host::destroyMenu(menu);
}

TEST_F(GraphWindowCommands, BringToFrontAndSendToBack) {
    startLibrary();
    CmGraphDoc* doc = open(0);
    const std::string annotation = doc->mGetHoopsSegmentName().str() + "/annotation";
    for (const char* name : {"a", "b", "c", "d"})
        gfx::createSegment(annotation + "/" + name);
    // b and d are selected: they show handles.
    gfx::createSegment(annotation + "/b/handle");
    gfx::createSegment(annotation + "/d/x/handle");
    const auto order = [&] {
        std::string names;
        gfx::beginSegmentSearch(annotation + "/*");
        std::string path;
        while (gfx::findSegment(path))
            names += path.substr(path.rfind('/') + 1);
        gfx::endSegmentSearch();
        return names;
    };
    ASSERT_EQ(order(), "abcd");
    ged::mDoMenuCommand(doc, ged::kCmdBringToFront);
    EXPECT_EQ(order(), "acbd");
    EXPECT_TRUE(doc->mIsGraphEdited());
    EXPECT_FALSE(doc->mCanUndo());
    ged::mDoMenuCommand(doc, ged::kCmdSendToBack);
    EXPECT_EQ(order(), "bdac");
    // Nothing selected: sending back keeps the order.
    gfx::deleteSegment(annotation + "/b/handle");
    gfx::deleteSegment(annotation + "/d/x/handle");
    ged::mDoMenuCommand(doc, ged::kCmdSendToBack);
    EXPECT_EQ(order(), "bdac");
}

} // namespace

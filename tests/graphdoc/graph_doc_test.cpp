// Graph documents: the ordered list of open graphs and its reordering, the current graph and the
// alias "?Current", the editing defaults of a new graph window, modes and tools, the selection
// counts, the undo record, session links, and the kit reset that waits for the last graph.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graphdoc_fixture.h"

#include <memory>

using namespace ksxtest;

namespace {

class GraphDocTest : public GraphLibraryTest {
protected:
    void SetUp() override {
        GraphLibraryTest::SetUp();
        ASSERT_EQ(CmGraphDoc::nGraphs(), 0);
    }
    void TearDown() override {
        docs.clear();
        CmGraphDoc::mResetGraphDocuments();
        GraphLibraryTest::TearDown();
    }
    CmGraphDoc* open(INT4 segment) {
        docs.push_back(std::make_unique<CmGraphDoc>());
        docs.back()->mSetSegmentNumber(segment);
        return docs.back().get();
    }
    std::vector<std::unique_ptr<CmGraphDoc>> docs;
};

TEST_F(GraphDocTest, HandlesAddressTheGraphByItsViewOrWithoutOneByItsOwnHandle) {
    CmGraphDoc* console = open(0);
    CmGraphDoc* framed = open(1);
    framed->mSetFrameWindow(41);
    framed->mSetViewWindow(42);
    const host::WindowId own = console->mGetViewHandle();
    ASSERT_NE(own, 0u);
    EXPECT_NE(own, open(2)->mGetViewHandle()); // each document has a handle of its own
    EXPECT_EQ(framed->mGetViewHandle(), 42u);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocFromHwnd(own), console);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocFromHwnd(42), framed);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocFromHwnd(0), nullptr);
    EXPECT_EQ(ged::mGraphGetViewHandleFromFrame(41), 42u);
    EXPECT_EQ(ged::mGraphGetViewHandleFromFrame(42), 0u);
    EXPECT_EQ(ged::mGraphGetViewHandleFromFrame(0), 0u);

    // The changed mark makes the graph current; an unknown handle changes nothing.
    EXPECT_TRUE(ged::mSetGraphDirtyHandle(own, false));
    EXPECT_FALSE(console->mIsNotSaved());
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), console);
    EXPECT_FALSE(ged::mSetGraphDirtyHandle(7, true));
    EXPECT_FALSE(console->mIsNotSaved());

    int sheet = 0;
    EXPECT_TRUE(ged::mSetAssociate(own, &sheet));
    EXPECT_EQ(ged::mGetAssociate(own), &sheet);
    EXPECT_EQ(ged::mGetAssociate(0), &sheet); // 0: the current graph
    EXPECT_EQ(ged::mGetAssociate(42), nullptr);
    EXPECT_FALSE(ged::mSetAssociate(0, &sheet));
    EXPECT_TRUE(ged::mSetAssociate(own, nullptr));
    EXPECT_EQ(ged::mGetAssociate(own), nullptr);

    // A closed graph's handle finds nothing.
    docs.erase(docs.begin());
    EXPECT_EQ(CmGraphDoc::mGetGraphDocFromHwnd(own), nullptr);
    EXPECT_EQ(ged::mGetAssociate(own), nullptr);
}

TEST_F(GraphDocTest, ListKeepsOpeningOrderAndReordersOnlyByAFullPermutation) {
    CmGraphDoc* a = open(0);
    CmGraphDoc* b = open(1);
    EXPECT_EQ(CmGraphDoc::nGraphs(), 2);
    EXPECT_EQ(CmGraphDoc::mGetGraphOrder(b), 1);
    EXPECT_EQ(CmGraphDoc::mGetGraphOrder(nullptr), -1);
    struct Case {
        std::vector<long> order;
        bool ok;
    };
    for (const Case& c : {Case{{0, 1, 2}, false}, Case{{0}, false}, Case{{2, 0}, false}, Case{{-1, 0}, false},
                          Case{{0, 0}, false}, Case{{1, 1}, false}}) {
        EXPECT_EQ(CmGraphDoc::mSetGraphVector(c.order), c.ok);
        EXPECT_EQ(CmGraphDoc::vcmGraphs, (std::vector<CmGraphDoc*>{a, b}));
    }
    EXPECT_TRUE(CmGraphDoc::mSetGraphVector({1, 0}));
    EXPECT_EQ(CmGraphDoc::vcmGraphs, (std::vector<CmGraphDoc*>{b, a}));
    docs.erase(docs.begin() + 1); // b closes
    EXPECT_EQ(CmGraphDoc::vcmGraphs, (std::vector<CmGraphDoc*>{a}));
    EXPECT_FALSE(CmGraphDoc::mIsOpen(b));
}

TEST_F(GraphDocTest, PositionsAddressTheListFromZeroToOneBelowTheCount) {
    EXPECT_EQ(CmGraphDoc::mGetGraphDocByPosition(0), nullptr);
    CmGraphDoc* a = open(0);
    CmGraphDoc* b = open(1);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocByPosition(0), a);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocByPosition(1), b);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocByPosition(-1), nullptr);
    EXPECT_EQ(CmGraphDoc::mGetGraphDocByPosition(CmGraphDoc::nGraphs()), nullptr);
}

TEST_F(GraphDocTest, CurrentGraphNamesItsSegmentThroughTheAlias) {
    CmGraphDoc* a = open(3);
    CmGraphDoc* b = open(12);
    EXPECT_EQ(a->mGetHoopsSegmentName().str(), "/driver/msw/kestrix3");
    EXPECT_EQ(CmGraphDoc::mSetCurrentGraph(a), nullptr);
    EXPECT_EQ(host::gfx::showAlias("?Current"), "/driver/msw/kestrix3");
    EXPECT_EQ(CmGraphDoc::mSetCurrentGraph(1), a);
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), b);
    EXPECT_EQ(host::gfx::showAlias("?Current"), "/driver/msw/kestrix12");
    // A position past the list: null, and the current graph stays.
    EXPECT_EQ(CmGraphDoc::mSetCurrentGraph(2), nullptr);
    EXPECT_EQ(CmGraphDoc::mSetCurrentGraph(-1), nullptr);
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), b);
    // A closed graph is no longer current.
    docs.pop_back();
    EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), nullptr);
}

TEST_F(GraphDocTest, BeginEditingSetsTheDefaultsOfNewObjects) {
    startLibrary("[Graphics]\nToolPaletteVisible=False\n");
    CmGraphDoc* g = open(0);
    EXPECT_FLOAT_EQ(g->mGetDrawingZ(), 1.0f);
    EXPECT_FLOAT_EQ(g->mTextDefaults().fSize, 1.0f);
    g->mAddToSelection({5, 6, 0, 1});
    EXPECT_TRUE(g->mBeginEditingGraphWindow());
    EXPECT_TRUE(g->mGetSelection().empty());
    EXPECT_TRUE(g->mIsViewMode());
    EXPECT_EQ(g->mGetTool(), 0);
    EXPECT_FLOAT_EQ(g->mGetDrawingZ(), 0.0f);
    EXPECT_EQ(g->mGetAnnotationCount(), -1);
    EXPECT_EQ(g->mGetUndoString(), STR_CANT_UNDO);
    EXPECT_FLOAT_EQ(g->mMarkerDefaults().fSize, 0.421875f);
    EXPECT_EQ(g->mMarkerDefaults().color, (ged::COLORATTRIBUTE{1, 1}));
    EXPECT_EQ(g->mLineDefaults().iType, 1);
    EXPECT_EQ(g->mLineDefaults().iArrowStyle, 1);
    EXPECT_EQ(g->mFillDefaults().edge, g->mLineDefaults());
    EXPECT_EQ(g->mFillDefaults().iPattern, 1);
    EXPECT_EQ(g->mFillDefaults().faceColor, (ged::COLORATTRIBUTE{1, 0}));
    EXPECT_EQ(g->mFillDefaults().iSolidFill, 1);
    EXPECT_EQ(g->mTextDefaults().iFont, 1);
    EXPECT_FLOAT_EQ(g->mTextDefaults().fSize, 0.041175004f);
}

TEST_F(GraphDocTest, ModesToolsAndSelectionCounts) {
    CmGraphDoc* g = open(0);
    g->mBeginEditingGraphWindow();
    g->mSwitchModes(GRAPH_MODE_EDIT);
    for (INT4 kind : {1, 1, 6, 9, 4, 3, 5, 7, 8})
        g->mAddToSelection({kind, 0, 0, kind});
    EXPECT_EQ(g->mSelectCount(1), 2);
    EXPECT_EQ(g->mSelectCount(0), 2);
    EXPECT_EQ(g->mSelectCount(2), 1);
    EXPECT_EQ(g->mSelectCount(3), 3);
    // The same mode changes nothing: the selection stays.
    g->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_EQ(g->mGetSelection().size(), 9u);
    g->mSwitchModes(GRAPH_MODE_BRUSH);
    EXPECT_TRUE(g->mGetSelection().empty());
    EXPECT_EQ(g->mGEGetMode(), GRAPH_MODE_BRUSH);
    g->mNoteToolChange(4);
    EXPECT_TRUE(g->mIsEditMode());
    EXPECT_EQ(g->mGetTool(), 4);
    g->mNoteToolChange(-1);
    EXPECT_EQ(g->mGetTool(), 4);
}

TEST_F(GraphDocTest, UndoRecordsMoveFromThePendingChangeToTheGraph) {
    CmGraphDoc* g = open(0);
    g->mBeginEditingGraphWindow();
    UNDO* records = CmGraphDoc::mStartNewUndo(2, 8047, 100);
    ASSERT_NE(records, nullptr);
    records[1].lKey = 42;
    g->mEndNewUndo();
    EXPECT_TRUE(g->mCanUndo());
    EXPECT_EQ(g->mGetUndoString(), 8047);
    EXPECT_EQ(g->mGetUndoAction(), 100);
    ASSERT_EQ(g->mGetUndo().size(), 2u);
    EXPECT_EQ(g->mGetUndo()[1].lKey, 42);
    // A dropped pending change leaves the graph's own record alone.
    CmGraphDoc::mStartNewUndo(1, 8053, 0);
    CmGraphDoc::mDiscardNewUndo();
    EXPECT_EQ(g->mGetUndoString(), 8047);
    g->mEndEditingGraphWindow();
    EXPECT_FALSE(g->mCanUndo());
    EXPECT_EQ(g->mGetUndoString(), STR_CANT_UNDO);
}

TEST_F(GraphDocTest, SessionLinksAreCounted) {
    CmGraphDoc* g = open(0);
    auto* section = reinterpret_cast<CmSessionSection*>(0x10);
    g->mSetSessionSection(section, true);
    g->mSetSessionSection(reinterpret_cast<CmSessionSection*>(0x20), true);
    EXPECT_EQ(g->mGetSessionSection(), section);
    g->mSetSessionSection(nullptr, false);
    EXPECT_TRUE(g->mCanGoToSessionLine());
    g->mSetSessionSection(nullptr, false);
    EXPECT_FALSE(g->mCanGoToSessionLine());
}

TEST_F(GraphDocTest, KitResetWaitsForTheLastGraphToClose) {
    startLibrary("[Graphics]\nCtBetweenResets=2\n");
    ged::mConfigureGraphicsKit();
    host::gfx::createSegment("/marker of the old kit");
    open(0);
    open(1);
    docs.pop_back();
    ged::mNoteGraphWindowClosed();
    docs.pop_back();
    EXPECT_EQ(CmGraphDoc::nGraphs(), 0);
    ged::mNoteGraphWindowClosed(); // the count is reached with none open
    EXPECT_EQ(host::gfx::segmentKey("/marker of the old kit"), 0);

    host::gfx::createSegment("/marker of the old kit");
    open(2);
    ged::mNoteGraphWindowClosed();
    ged::mNoteGraphWindowClosed();
    EXPECT_EQ(ged::mClosesSinceKitReset(), 2); // a graph is open: no reset yet
    EXPECT_NE(host::gfx::segmentKey("/marker of the old kit"), 0);
    docs.pop_back();
    ged::mNoteGraphWindowClosed();
    EXPECT_EQ(host::gfx::segmentKey("/marker of the old kit"), 0);
}

} // namespace

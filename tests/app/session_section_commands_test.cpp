// The session's sections and their graphs: link counts kept by the graph document (copies link
// too), relinking after a project's graphs open, and the section commands of the context menu
// (bring the graph to the front, Lucidora, append a section to the report).
#include "app/session/session_exports.h"
#include "app/windows/lucidora.h"
#include "files/projman/report_doc.h"
#include "graphdoc/graph_doc.h"
#include "host/exports/exports.h"
#include "session_view_fixture.h"

using namespace host;

namespace {

class SessionSectionCommandsTest : public SessionViewTest {
protected:
    void SetUp() override {
        SessionViewTest::SetUp();
        mRegisterSessionExports();
        mResetReportDoc();
    }
    void TearDown() override {
        mResetReportDoc();
        SessionViewTest::TearDown();
    }
    // Output with a plain section on line 1 (kind 7) and a graph section on line 4 (kind 9).
    void sections(CmGraphDoc* graph) {
        session().mInsertOutput("first\nDescribe C1\n  N 10\n  Mean 4\nPlot C2*C1\nafter\n", true);
        session().mSetCaret(1, 0);
        session().mOpenSection(7, "Describe C1", nullptr);
        session().mSetCaret(4, 0);
        session().mOpenSection(9, "Plot C2*C1", graph);
    }
};

TEST_F(SessionSectionCommandsTest, GraphLinksAreCountedAndCopiesLinkToo) {
    CmGraphDoc graph(CmString("Worksheet 1"));
    sections(&graph);
    CmSessionSection* section = session().mSectionAt(4);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(graph.mGetSessionSectionCount(), 1);
    EXPECT_EQ(graph.mGetSessionSection(), section);
    {
        const auto pairs = session().mListSections();
        EXPECT_EQ(pairs.size(), 2u);
        EXPECT_EQ(graph.mGetSessionSectionCount(), 2);
    }
    EXPECT_EQ(graph.mGetSessionSectionCount(), 1);
    // The graph closes: the section stays as a closed graph's, the count drops to 0.
    using Remove = void (*)(CmGraphDoc*, CmSessionSection*);
    findExportAs<Remove>("mSessionRemoveLinkToGraph")(&graph, section);
    EXPECT_TRUE(section->graph);
    EXPECT_EQ(section->graphDoc, nullptr);
    EXPECT_EQ(graph.mGetSessionSectionCount(), 0);
    EXPECT_EQ(graph.mGetSessionSection(), nullptr);
    // The project's graphs open again: the graph's recorded line gets it back.
    graph.mSetSessionLineNumber(4);
    EXPECT_TRUE(session().mRelinkGraphs());
    EXPECT_EQ(section->graphDoc, &graph);
    EXPECT_EQ(graph.mGetSessionSectionCount(), 1);
    // Deleting the line's section unlinks it.
    session().mSetSectionAt(4, CmSessionSection{});
    EXPECT_EQ(graph.mGetSessionSectionCount(), 0);
}

TEST_F(SessionSectionCommandsTest, BringGraphToFrontAndItsClosedText) {
    host::app::View* graphView = app->mOpenGraphWindow();
    ASSERT_NE(graphView, nullptr);
    const WindowId graphFrame = graphView->frame()->window();
    CmGraphDoc graph(CmString("Worksheet 1"));
    graph.mSetFrameWindow(graphFrame);
    sections(&graph);
    activate(view);
    setShowState(graphFrame, ShowState::Minimized);
    session().mSetCaret(5, 0); // below the graph's title: its section is the one above
    EXPECT_TRUE(state(40558).enabled);
    app->routeCommand(40558);
    EXPECT_EQ(activeMdiChild(frame()->mdiClient()), graphFrame);
    EXPECT_EQ(showState(graphFrame), ShowState::Normal);
    // Closed: disabled, with its own text.
    activate(view);
    session().mSectionAt(4)->mLinkGraph(nullptr);
    const host::app::CommandUI closed = state(40558);
    EXPECT_FALSE(closed.enabled);
    EXPECT_EQ(closed.text.value_or(""), "Graph Has Been Closed");
    // A plain section: disabled without the text.
    session().mSetCaret(2, 0);
    EXPECT_FALSE(state(40558).enabled);
    EXPECT_FALSE(state(40558).text.has_value());
}

TEST_F(SessionSectionCommandsTest, LucidoraOpensAtTheSectionsKind) {
    CmGraphDoc graph(CmString("Worksheet 1"));
    sections(&graph);
    session().mSetCaret(0, 0); // above every section
    EXPECT_FALSE(state(57669).enabled);
    session().mSetCaret(3, 2);
    EXPECT_TRUE(state(57669).enabled);
    EXPECT_TRUE(state(40638).enabled);
    key(VK_F1, {VK_SHIFT}); // Shift+F1 from the main table reaches the view
    app->routeCommand(40638);
    EXPECT_EQ(mLastLucidoraTopic(), 7);
    session().mSetCaret(5, 0);
    app->routeCommand(57669);
    EXPECT_EQ(mLastLucidoraTopic(), 9);
}

TEST_F(SessionSectionCommandsTest, AppendSectionToReport) {
    CmGraphDoc graph(CmString("Worksheet 1"));
    sections(&graph);
    session().mSetCaret(2, 3);
    EXPECT_TRUE(state(40665).enabled);
    app->routeCommand(40665);
    const std::string rtf = mGetReportDoc().mGetRtf();
    EXPECT_NE(rtf.find("Describe C1\\par"), std::string::npos);
    EXPECT_NE(rtf.find("  Mean 4\\par"), std::string::npos);
    EXPECT_EQ(rtf.find("Plot C2"), std::string::npos); // the next section is not part of it
    EXPECT_EQ(rtf.find("first"), std::string::npos);
    // Not offered while text is selected.
    app->routeCommand(57642);
    EXPECT_FALSE(state(40665).enabled);
}

} // namespace

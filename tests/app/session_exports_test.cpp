// The session functions the graph library finds by name: a graph title becomes a title line
// with a graph section, closing the graph unlinks it, and the section's line is found and shown.
#include "app/session/session_exports.h"
#include "app/startup/engine_reset.h"
#include "host/exports/exports.h"
#include "session/line_store.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

class SessionExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mRegisterSessionExports();
    }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(SessionExportsTest, GraphSectionsThroughTheExports) {
    using Insert = void (*)(CmGraphDoc*, int, const char*);
    using Remove = void (*)(CmGraphDoc*, CmSessionSection*);
    using LineOf = int (*)(CmSessionSection*);
    using GoTo = void (*)(CmSessionSection*);
    const auto insert = host::findExportAs<Insert>("mSessionInsertGraphTitle");
    const auto remove = host::findExportAs<Remove>("mSessionRemoveLinkToGraph");
    const auto lineOf = host::findExportAs<LineOf>("mSessionGetLineFromSection");
    const auto goTo = host::findExportAs<GoTo>("mSessionGoToSection");
    ASSERT_TRUE(insert && remove && lineOf && goTo);

    int graphObject = 0; // the library's graph document, opaque to the session
    auto* graph = reinterpret_cast<CmGraphDoc*>(&graphObject);
    insert(graph, 0, "Scatterplot of C2 vs C1");
    CmSession& session = mSessionView();
    session.mFlushPendingOutput();
    CmSessionSection* section = session.mFindSectionAbove(-1);
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->graph);
    EXPECT_EQ(section->graphDoc, graph);
    EXPECT_EQ(section->title, "Scatterplot of C2 vs C1");
    const int line = lineOf(section);
    ASSERT_GE(line, 0);
    EXPECT_EQ(session.line(line).text, "Scatterplot of C2 vs C1");
    EXPECT_TRUE(session.line(line).attribute & LINE_TITLE);

    goTo(section);
    EXPECT_EQ(session.firstShownLine(), line);
    EXPECT_EQ(session.currentLine(), line);

    // Closing the graph leaves a closed-graph section; a mismatched call is reported and still clears.
    remove(graph, section);
    EXPECT_EQ(section->graphDoc, nullptr);
    EXPECT_TRUE(section->graph);
    ksxtest::BoxRecorder boxes;
    int other = 0;
    section->graphDoc = graph;
    remove(reinterpret_cast<CmGraphDoc*>(&other), section);
    EXPECT_EQ(section->graphDoc, nullptr);
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"m_pcmGraphDoc == pcmGraphDoc"}));
    CmSessionSection stray;
    EXPECT_EQ(lineOf(&stray), -1);
}

} // namespace

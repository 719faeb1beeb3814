// The session's part of a project file: its text, title lines and sections come back when the
// project is opened again, with each section finding its worksheet by name.
#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "session/line_store.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

class SessionProjectTest : public FileSessionFixture {
protected:
    ksxtest::BoxRecorder boxes;
};

TEST_F(SessionProjectTest, SectionsComeBackWithTheProject) {
    mGetCurrentWorksheet()->mSetTitle("Sales", false);
    CmSession& session = mSessionView();
    session.mClearAll();
    session.mInsertOutput("Descriptive Statistics: C1\nC1   3\nScatterplot\n", false);
    session.mSetLineFont(0, 1);
    session.mSetLineFont(2, 1);
    CmSessionSection plain;
    plain.kind = 7;
    plain.title = "Descriptive Statistics: C1";
    plain.worksheet = mCGetCurrentWorksheetHandle();
    session.mSetSectionAt(0, plain);
    CmSessionSection graph;
    graph.kind = 12;
    graph.title = "Scatterplot";
    graph.graph = true;
    session.mSetSectionAt(2, graph);
    ASSERT_EQ(mSaveProject(path("sections"), false), 0);

    mCloseCurrentProject();
    session.mClearAll();
    ASSERT_TRUE(session.mListSections().empty());
    ASSERT_EQ(mOpenProject(path("sections.KPJ"), false), 0);
    const auto sections = mSessionView().mListSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(mSessionView().line(sections[0].first).text, "Descriptive Statistics: C1");
    EXPECT_EQ(sections[0].second.kind, 7);
    EXPECT_EQ(sections[0].second.worksheetName, "Sales");
    EXPECT_EQ(sections[0].second.worksheet, mFindWorksheetByTitle("Sales"));
    EXPECT_NE(sections[0].second.worksheet, 0u);
    EXPECT_EQ(mSessionView().line(sections[1].first).text, "Scatterplot");
    EXPECT_TRUE(sections[1].second.graph);
    EXPECT_TRUE(mSessionView().line(sections[1].first).attribute & LINE_TITLE);
}

} // namespace

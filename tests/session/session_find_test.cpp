// Finding and replacing in the session: forward and backward searches that wrap once and end at
// their start, searches limited to the selection, letter case, and replacing with edit rights.
#include "app/startup/engine_reset.h"
#include "session/line_store.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class SessionFindTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    // The (line, column) of every match of a search run to its end.
    static std::vector<std::pair<INT4, INT4>> all(CmSession& s, const std::string& text, char direction,
                                                  bool matchCase = false) {
        std::vector<std::pair<INT4, INT4>> found;
        bool fresh = true;
        while (s.mFindNext(text, matchCase, direction, fresh) && found.size() < 50) {
            found.emplace_back(s.currentLine(), s.caretColumn());
            fresh = false;
        }
        return found;
    }
};

TEST_F(SessionFindTest, SearchesWrapOnceAndEndAtTheirStart) {
    struct Case {
        INT4 line, column;
        char direction;
        std::vector<std::pair<INT4, INT4>> found;
    };
    const Case cases[] = {
        {0, 0, 'F', {{0, 0}, {0, 4}, {2, 2}}},
        {1, 0, 'F', {{2, 2}, {0, 0}, {0, 4}}}, // a match above the start after wrapping
        {0, 4, 'F', {{0, 4}, {2, 2}, {0, 0}}},
        {2, 6, 'B', {{2, 2}, {0, 4}, {0, 0}}},
        {1, 0, 'B', {{0, 4}, {0, 0}, {2, 2}}},
    };
    for (const Case& c : cases) {
        CmSession s(1000);
        s.mInsertOutput("ab. ab\nxyz\nz ab z", true);
        s.mSetCaret(c.line, c.column);
        EXPECT_EQ(all(s, "AB", c.direction), c.found) << c.line << "," << c.column << " " << c.direction;
    }
}

TEST_F(SessionFindTest, MatchIsSelectedAndLetterCaseCountsWhenAsked) {
    CmSession s(1000);
    s.mInsertOutput("Mean MEAN mean", true);
    s.mSetCaret(0, 0);
    ASSERT_TRUE(s.mFindNext("mean", true, 'F', true));
    EXPECT_EQ(s.caretColumn(), 10);
    const SessionSelection& sel = s.selection();
    EXPECT_EQ(sel.mode, SELECT_STREAM);
    EXPECT_EQ(sel.firstColumn, 10);
    EXPECT_EQ(sel.lastColumn, 14);
    s.mClearSelection(); // a new search with a selection would stay inside it
    EXPECT_EQ(all(s, "MEAN", 'F').size(), 3u);
    EXPECT_EQ(all(s, "MEAN", 'F', true).size(), 1u);
    EXPECT_FALSE(s.mFindNext("", false, 'F', true));
}

TEST_F(SessionFindTest, SearchInASelectionStaysInside) {
    CmSession s(1000);
    s.mInsertOutput("x1 x2\nx3 x4\nx5 x6", true);
    s.mSetSelection({SELECT_STREAM, 0, 1, 3, 2, false});
    EXPECT_EQ(all(s, "x", 'F'), (std::vector<std::pair<INT4, INT4>>{{0, 3}, {1, 0}}));
    s.mSetSelection({SELECT_LINES, 1, 2, 0, 0, false});
    EXPECT_EQ(all(s, "x", 'F').size(), 4u);
    s.mSetSelection({SELECT_COLUMNS, 0, 2, 0, 1, false});
    s.mStartSearch();
    EXPECT_EQ(s.mRestoreSearchSelection(), SELECT_COLUMNS);
}

TEST_F(SessionFindTest, ReplaceAllWithALongerTextEnds) {
    CmSession s(1000);
    s.mInsertOutput("a-a\nb a", true);
    s.mSetCaret(0, 0);
    bool fresh = true;
    int replaced = 0;
    while (s.mFindNext("a", false, 'F', fresh) && replaced < 100) {
        ASSERT_TRUE(s.mReplaceMatch("a", "[aa]", false));
        fresh = false;
        ++replaced;
    }
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(s.line(0).text, "[aa]-[aa]");
    EXPECT_EQ(s.line(1).text, "b [aa]");
}

TEST_F(SessionFindTest, ReplaceIsRefusedWhereTheTextMayNotBeEdited) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("old output\nKSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    s.mOutputReadOnly(1);
    s.mSetCaret(0, 0);
    ASSERT_TRUE(s.mFindNext("old", false, 'F', true));
    EXPECT_FALSE(s.mReplaceMatch("old", "new", false));
    EXPECT_EQ(s.line(0).text, "old output");
    s.mSetCaret(1, 2);
    EXPECT_FALSE(s.mReplaceMatch("SX", "yy", true)); // over the prompt
    s.mOutputReadOnly(0);
    s.mSetCaret(0, 0);
    EXPECT_TRUE(s.mReplaceMatch("old", "new", false));
    EXPECT_EQ(s.line(0).text, "new output");
    EXPECT_EQ(s.caretColumn(), 2);
}

} // namespace

namespace {

// The dialogs' flows: the "finished searching" box once the search is back at its start, and
// Replace All putting the caret back.
TEST(SessionFindFlows, FinishedSearchingAndReplaceAll) {
    mResetEngineState();
    ksxtest::BoxRecorder boxes;
    CmSession s(1000);
    s.mInsertOutput("one fish\ntwo fish\nred", true);
    s.mSetCaret(0, 0);
    s.findOptions().text = "FISH";
    EXPECT_TRUE(s.mFindNextWithOptions());
    EXPECT_TRUE(s.mFindNextWithOptions());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(s.mFindNextWithOptions());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Kestrix has finished searching the Session window.");
    // The search starts again from the caret (at the last match).
    EXPECT_TRUE(s.mFindNextWithOptions());
    EXPECT_EQ(s.currentLine(), 1);

    s.mSetSelection({SELECT_LINES, 1, 2, 0, 0, false});
    s.findOptions().newSearch = true;
    EXPECT_TRUE(s.mFindNextWithOptions());
    EXPECT_FALSE(s.mFindNextWithOptions());
    EXPECT_EQ(boxes.boxes.back().text, "Kestrix has finished searching the selection.");
    EXPECT_EQ(s.selection().mode, SELECT_LINES); // the selection of the search's start is back

    s.mClearSelection();
    s.mSetCaret(2, 1);
    EXPECT_EQ(s.mReplaceAll("fish", "fishes", false), 2);
    EXPECT_EQ(s.line(0).text, "one fishes");
    EXPECT_EQ(s.line(1).text, "two fishes");
    EXPECT_EQ(s.currentLine(), 2);
    EXPECT_EQ(s.caretColumn(), 1);
    EXPECT_EQ(s.mReplaceAll("whale", "x", false), 0);
    mResetEngineState();
}

} // namespace

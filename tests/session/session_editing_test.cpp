// Editing the session with keys: where text may change (prompt and read-only output), typing,
// Backspace, Delete, Tab, Enter with indent, joining, cursor commands and the undo record.
#include "app/startup/engine_reset.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SessionEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        host::setBeepResponder([this](uint32_t) { ++beeps; });
    }
    void TearDown() override {
        host::setBeepResponder({});
        mResetEngineState();
    }
    // Output lines, then the prompt line "KSX > " with commands enabled.
    static void withPrompt(CmSession& s, const std::string& output) {
        s.mEnableCommands(1);
        s.mInsertOutput(output + "\nKSX > ", true);
        s.mMarkLine(2);
        s.mSetPromptLength(-1);
    }
    static void type(CmSession& s, const std::string& text) {
        for (const char c : text)
            s.mOnChar(static_cast<unsigned char>(c), false);
    }
    int beeps = 0;
};

TEST_F(SessionEditingTest, PromptIsProtected) {
    CmSession s(1000);
    withPrompt(s, "out");
    s.mSetCaret(1, 2); // inside the prompt
    type(s, "x");
    EXPECT_EQ(s.line(1).text, "KSX > x"); // the caret went to the end of the text first
    s.mSetCaret(1, 6);
    s.mBackspace(); // right after the prompt
    EXPECT_EQ(beeps, 1);
    s.mDeleteChar(); // Delete there works on the typed text
    EXPECT_EQ(s.line(1).text, "KSX > ");
    s.mSetCaret(1, 0);
    s.mBackspace(); // at column 0 of the prompt line
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(s.line(0).text, "out");
}

TEST_F(SessionEditingTest, ReadOnlyOutputAndDisabledCommands) {
    CmSession s(1000);
    withPrompt(s, "out");
    s.mOutputReadOnly(1);
    s.mSetCaret(0, 1);
    s.mDeleteChar();
    EXPECT_EQ(s.line(0).text, "out");
    EXPECT_EQ(beeps, 1);
    s.mSetCaret(0, 1);
    EXPECT_TRUE(s.mKeyEnter(false)); // the caret jumps to the end first
    EXPECT_EQ(s.line(0).text, "out");
    EXPECT_EQ(s.lineCount(), 3);

    CmSession d(1000);
    d.mInsertOutput("a\nb", true);
    d.mOutputReadOnly(1);
    d.mSetCaret(0, 0);
    EXPECT_FALSE(d.mKeyEnter(false));
    type(d, "z");
    EXPECT_EQ(d.line(0).text, "a");
    EXPECT_EQ(beeps, 3);
}

TEST_F(SessionEditingTest, TypingInsertsOverwritesAndUsesTheCommentFontAboveThePrompt) {
    CmSession s(1000);
    withPrompt(s, "abc\n");
    s.mSetCaret(1, 0); // the empty line above the prompt
    type(s, "hi");
    EXPECT_EQ(s.line(1).text, "hi");
    EXPECT_EQ(s.line(1).font, 2);
    s.mSetCaret(0, 1);
    type(s, "X");
    EXPECT_EQ(s.line(0).text, "aXbc");
    EXPECT_EQ(s.undoRecord().kind, 'I');
    s.mCursorCommand(46039, false); // overwrite
    type(s, "YZW");
    EXPECT_EQ(s.line(0).text, "aXYZW");
    EXPECT_EQ(s.undoRecord().kind, 'R');
    s.mSetCaret(0, 8);
    type(s, "!");
    EXPECT_EQ(s.line(0).text, "aXYZW   !"); // blanks fill the gap
}

TEST_F(SessionEditingTest, TabStopsEveryFourColumns) {
    struct Case {
        bool insert;
        std::string line;
        INT4 caret;
        std::string after;
        INT4 caretAfter;
    };
    const Case cases[] = {
        {false, "", 0, "", 3},
        {false, "", 3, "", 7},
        {false, "abcdefgh", 5, "abcdefgh", 7},
        {true, "ab", 1, "a  b", 3},
        {true, "a   b", 1, "a      b", 7}, // blanks skipped first, then the next stop
    };
    for (const Case& c : cases) {
        CmSession s(1000);
        s.mInsertOutput(c.line, true);
        if (!c.insert)
            s.mCursorCommand(46039, false);
        s.mSetCaret(0, c.caret);
        s.mTab();
        EXPECT_EQ(s.line(0).text, c.after) << c.line << " @" << c.caret;
        EXPECT_EQ(s.caretColumn(), c.caretAfter) << c.line << " @" << c.caret;
    }
}

TEST_F(SessionEditingTest, EnterKeepsTheIndentAndMovesTheSection) {
    CmSession s(1000);
    s.mInsertOutput("   abc def\nnext", true);
    s.mSetSelection({SELECT_LINES, 1, 1, 0, 0, false});
    s.mSetCaret(0, 7);
    s.mKeyEnter(false);
    EXPECT_EQ(s.line(0).text, "   abc ");
    EXPECT_EQ(s.line(1).text, "   def");
    EXPECT_EQ(s.currentLine(), 1);
    EXPECT_EQ(s.caretColumn(), 0);
    EXPECT_EQ(s.selection().firstLine, 2); // the selection moved down with its line

    CmSession t(1000);
    t.mInsertOutput("Title", true);
    CmSessionSection section;
    section.title = "Title";
    t.mSetSectionAt(0, section);
    t.mSetCaret(0, 2);
    t.mKeyEnter(false);
    EXPECT_EQ(t.mSectionAt(0), nullptr);
    ASSERT_NE(t.mSectionAt(1), nullptr);
    EXPECT_EQ(t.line(1).text, "tle");
}

TEST_F(SessionEditingTest, JoiningLines) {
    CmSession s(1000);
    s.mInsertOutput(std::string(100, 'a').append("\n").append(40, 'b').append("\nx\n   y"), true);
    s.mSetCaret(0, 100);
    s.mDeleteChar();
    EXPECT_NE(g_MessageCollector.find(MSG_LINE_TOO_LONG_TO_JOIN), nullptr);
    EXPECT_EQ(s.lineCount(), 4);
    s.mSetCaret(3, 0);
    s.mBackspace(); // joins "   y" to "x" without its leading blanks
    EXPECT_EQ(s.line(2).text, "xy");
    EXPECT_EQ(s.caretColumn(), 1);
    EXPECT_EQ(s.lineCount(), 3);
}

TEST_F(SessionEditingTest, CursorCommands) {
    struct Case {
        INT4 id;
        INT4 line, column;
        INT4 lineAfter, columnAfter;
    };
    // Lines: "one two  three", "", "  four", with titles on lines 0 and 2.
    const Case cases[] = {
        {46002, 2, 5, 1, 0}, {46003, 0, 9, 1, 0}, {46004, 2, 0, 1, 0}, {46005, 0, 14, 1, 0},
        {46005, 2, 6, 2, 6}, {46010, 0, 9, 0, 0}, {46011, 2, 1, 2, 6}, {46012, 2, 3, 0, 0},
        {46013, 0, 0, 2, 6}, {46020, 0, 1, 0, 4}, {46020, 0, 9, 2, 2}, {46021, 0, 9, 0, 4},
        {46021, 2, 2, 0, 9}, {46009, 0, 7, 0, 3}, {46009, 0, 6, 0, 3}, {46100, 0, 3, 2, 0},
        {46100, 2, 3, 2, 3}, {46105, 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        CmSession s(1000);
        s.mInsertOutput("one two  three\n\n  four", true);
        s.mSetLineFont(0, 1);
        s.mSetLineFont(2, 1);
        s.mSetCaret(c.line, c.column);
        s.mCursorCommand(c.id, false);
        EXPECT_EQ(s.currentLine(), c.lineAfter) << c.id << " from " << c.line << "," << c.column;
        EXPECT_EQ(s.caretColumn(), c.columnAfter) << c.id << " from " << c.line << "," << c.column;
    }
}

TEST_F(SessionEditingTest, ShiftMovesExtendAStreamSelection) {
    CmSession s(1000);
    s.mInsertOutput("abcdef\nghijkl", true);
    s.mSetCaret(0, 2);
    s.mCursorCommand(46005, true);
    s.mCursorCommand(46003, true);
    EXPECT_EQ(s.selection().mode, SELECT_STREAM);
    EXPECT_EQ(s.selection().firstLine, 0);
    EXPECT_EQ(s.selection().firstColumn, 2);
    EXPECT_EQ(s.selection().lastLine, 1);
    EXPECT_EQ(s.selection().lastColumn, 3);
    s.mCursorCommand(46004, false);
    EXPECT_EQ(s.selection().mode, SELECT_NONE);
}

TEST_F(SessionEditingTest, TextPositionsCountLineEnds) {
    CmSession s(1000);
    s.mInsertOutput("abc\n\nde", true);
    EXPECT_EQ(s.mPositionOf(0, 2), 2);
    EXPECT_EQ(s.mPositionOf(1, 0), 4);
    EXPECT_EQ(s.mPositionOf(2, 9), 7);
    EXPECT_EQ(s.mPositionOf(9, 1), 6);
    EXPECT_EQ(s.mLineColumnOf(5), (std::pair<INT4, INT4>{2, 0}));
    EXPECT_EQ(s.mLineColumnOf(99), (std::pair<INT4, INT4>{2, 2}));
}

TEST_F(SessionEditingTest, BreakAndTypeAheadDuringAComputation) {
    CmSession s(1000);
    g_bUserBreak = false;
    s.mOnChar(3, true);
    EXPECT_TRUE(g_bUserBreak);
    g_bUserBreak = false;
}

} // namespace

// Blocks of the session: copy with the session's own block, paste restoring font ids and title
// lines, prompts removed from pasted commands, column blocks, mouse selection and Undo.
#include "app/startup/engine_reset.h"
#include "host/clipboard/clipboard.h"
#include "host/gdi/recording_surface.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SessionBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        host::clipboard::reset();
    }
    void TearDown() override {
        host::clipboard::reset();
        mResetEngineState();
    }
    static std::string clipboardText() {
        std::string text;
        host::clipboard::getData(host::clipboard::CF_TEXT, text);
        return text;
    }
    static INT4 word(const std::string& b, std::size_t at) {
        return static_cast<INT4>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8 |
                                 static_cast<unsigned char>(b[at + 2]) << 16 |
                                 static_cast<UINT4>(static_cast<unsigned char>(b[at + 3])) << 24);
    }
};

TEST_F(SessionBlocksTest, CopyOfWholeLinesMakesTheThreeFormats) {
    CmSession s(1000);
    s.mInsertOutput("Title\nab\ncde\nrest", true);
    s.mSetLineFont(0, 1);
    s.mSetSelection({SELECT_LINES, 0, 2, 0, 0, false});
    s.mCopySelection(57634);
    EXPECT_EQ(clipboardText(), "Title\r\nab\r\ncde");
    std::string block;
    ASSERT_TRUE(host::clipboard::getData(s.mGetPrivateFormat(), block));
    EXPECT_EQ(word(block, 0), SELECT_LINES);
    EXPECT_EQ(word(block, 4), 3);
    EXPECT_EQ(word(block, 8), 20);
    const INT4 fontsAt = word(block, 12);
    EXPECT_EQ(fontsAt, 21 + (5 + 2) + (2 + 2) + (3 + 2));
    EXPECT_EQ(word(block, 16), fontsAt + 3);
    EXPECT_EQ(block.substr(20, 15), std::string("Title\r\nab\r\ncde\0", 15));
    EXPECT_EQ(block.substr(static_cast<std::size_t>(fontsAt), 6), std::string("\1\0\0\x80\0\0", 6));
    EXPECT_TRUE(host::clipboard::hasData(host::clipboard::registerFormat("Rich Text Format")));
}

TEST_F(SessionBlocksTest, PasteRestoresFontsAndTitlesAndUndoRemovesIt) {
    CmSession s(1000);
    s.mInsertOutput("Title\nbody\n", true);
    s.mSetLineFont(0, 1);
    s.mSetSelection({SELECT_LINES, 0, 1, 0, 0, false});
    s.mCopySelection(57634);
    s.mClearSelection(); // a paste over the selection would replace it
    s.mSetCaret(2, 0);
    ASSERT_TRUE(s.mPaste(false));
    ASSERT_EQ(s.lineCount(), 4);
    EXPECT_EQ(s.line(2).text, "Title");
    EXPECT_EQ(s.line(2).font, 1);
    EXPECT_TRUE(s.line(2).attribute & LINE_TITLE);
    EXPECT_EQ(s.line(3).text, "body");
    ASSERT_TRUE(s.mUndo());
    EXPECT_EQ(s.lineCount(), 3);
    EXPECT_EQ(s.line(2).text, "");
    // Undo again puts it back.
    ASSERT_TRUE(s.mUndo());
    EXPECT_EQ(s.line(2).text, "Title");
    // Plain text only: no fonts, no title lines.
    const INT4 last = s.lineCount() - 1;
    s.mSetCaret(last, 0);
    ASSERT_TRUE(s.mPaste(true));
    EXPECT_EQ(s.line(last).text, "Title");
    EXPECT_EQ(s.line(last).font, 0);
    EXPECT_FALSE(s.line(last).attribute & LINE_TITLE);
}

TEST_F(SessionBlocksTest, DeleteThenUndoRestoresThenUndoDeletesAgain) {
    CmSession s(1000);
    s.mInsertOutput("abcdef\nghijkl\nmnop", true);
    s.mSetSelection({SELECT_STREAM, 0, 2, 3, 2, false});
    s.mCopySelection(48702);
    ASSERT_EQ(s.lineCount(), 1);
    EXPECT_EQ(s.line(0).text, "abcop");
    ASSERT_TRUE(s.mUndo());
    ASSERT_EQ(s.lineCount(), 3);
    EXPECT_EQ(s.line(0).text, "abcdef");
    EXPECT_EQ(s.line(1).text, "ghijkl");
    EXPECT_EQ(s.line(2).text, "mnop");
    ASSERT_TRUE(s.mUndo());
    EXPECT_EQ(s.line(0).text, "abcop");
    CmSession empty(1000);
    EXPECT_FALSE(empty.mUndo());
    EXPECT_NE(g_MessageCollector.find(MSG_UNDO_EMPTY), nullptr);
}

TEST_F(SessionBlocksTest, UndoDoesNotReachIntoASubmittedCommandLine) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("KSX > ", false);
    s.mSetPromptLength(-1);
    for (const char c : std::string("PLOT C2*C1"))
        s.mTypeChar(c);
    s.mEnterKey(true);
    EXPECT_FALSE(s.mUndo());
    EXPECT_EQ(s.line(0).text, "KSX > PLOT C2*C1");
    // The same with the Enter key pressed in the window.
    CmSession w(1000);
    w.mEnableCommands(1);
    w.mInsertOutput("KSX > ", false);
    w.mMarkLine(2); // the prompt line
    w.mSetPromptLength(-1);
    for (const char c : std::string("PRINT C1"))
        w.mTypeChar(c);
    w.mKeyEnter(true);
    EXPECT_FALSE(w.mUndo());
    EXPECT_EQ(w.line(0).text, "KSX > PRINT C1");
}

TEST_F(SessionBlocksTest, PromptsAreRemovedFromCommandsPastedAtThePrompt) {
    struct Case {
        std::string text;
        std::string stripped;
    };
    const Case cases[] = {
        {"KSX > MEAN C1", "MEAN C1"},
        {"KSX > REGR C1 1 C2;\r\nSUBC> BRIEF 3.", "REGR C1 1 C2;\r\nBRIEF 3."},
        {"%KSX > %MACRO", "%MACRO"},
        {"no prompt", "no prompt"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CmSession::mStripPastedPrompts(text), c.stripped.size());
        EXPECT_EQ(text, c.stripped);
    }
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("out\nKSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    host::clipboard::setData(host::clipboard::CF_TEXT, "KSX > MEAN C1");
    s.mSetCaret(0, 3);
    ASSERT_TRUE(s.mPaste(true));
    EXPECT_EQ(s.line(0).text, "outKSX > MEAN C1"); // above the prompt the text is kept
    s.mSetCaret(1, 6);
    ASSERT_TRUE(s.mPaste(true));
    EXPECT_EQ(s.line(1).text, "KSX > MEAN C1");
}

TEST_F(SessionBlocksTest, LineFeedsAloneStayInTheLineBrokenAtTheMaximumWidth) {
    CmSession s(1000);
    const std::string text = "a\nb\n" + std::string(200, 'c');
    host::clipboard::setData(host::clipboard::CF_TEXT, text);
    ASSERT_TRUE(s.mPaste(true));
    ASSERT_EQ(s.lineCount(), 2);
    EXPECT_EQ(s.line(0).text.size(), static_cast<std::size_t>(CmSession::kMaxLineWidth - 1));
    EXPECT_EQ(s.line(0).text.substr(0, 4), "a\nb\n");
    EXPECT_EQ(s.line(0).text.size() + s.line(1).text.size(), text.size());
}

TEST_F(SessionBlocksTest, PasteOverThePromptIsRefusedAndFullSessionStops) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("out\nKSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    host::clipboard::setData(host::clipboard::CF_TEXT, "x");
    s.mSetSelection({SELECT_STREAM, 0, 1, 1, 3, false});
    EXPECT_FALSE(s.mPaste(true));
    EXPECT_NE(g_MessageCollector.find(MSG_PASTE_OVER_PROMPT), nullptr);

    CmSession full(1000);
    std::string many;
    for (int i = 0; i < 1200; ++i)
        many += "line\r\n";
    EXPECT_FALSE(full.mInsertBlock(many, nullptr, nullptr));
    EXPECT_NE(g_MessageCollector.find(MSG_SESSION_MAX_LINES), nullptr);
    EXPECT_EQ(full.lineCount(), full.capacity());
}

TEST_F(SessionBlocksTest, DeletingASelectionIntoThePromptKeepsThePromptLine) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("a\nb\nKSX > ", true);
    s.mMarkLine(2);
    s.mSetPromptLength(-1);
    s.mSetSelection({SELECT_LINES, 0, 2, 0, 0, false});
    ASSERT_TRUE(s.mDeleteSelection(true));
    ASSERT_GE(s.lineCount(), 1);
    EXPECT_EQ(s.line(s.lineCount() - 1).text, "KSX > ");
    EXPECT_EQ(s.lineCount(), 1);
}

TEST_F(SessionBlocksTest, ColumnBlockCopyPasteAsksAndCannotBeUndone) {
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDYES};
    CmSession s(1000);
    s.mInsertOutput("abcd\nefgh\nij", true);
    s.mSetSelection({SELECT_COLUMNS, 0, 1, 1, 3, false});
    s.mCopySelection(57634);
    EXPECT_EQ(clipboardText(), "bc\r\nfg");
    s.mClearSelection();
    s.mSetCaret(2, 1);
    ASSERT_TRUE(s.mPaste(false));
    EXPECT_EQ(s.line(2).text, "ibcj");
    ASSERT_EQ(s.lineCount(), 4);
    EXPECT_EQ(s.line(3).text, " fg");
    EXPECT_EQ(s.undoRecord().kind, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(SessionBlocksTest, MouseSelectsStreamsColumnsAndWords) {
    host::gdi::RecordingSurface window(400, 300);
    CmSession s(1000);
    s.mStartEditor(&window); // 9-point I/O font at 96 per inch: 12 pixels high, 6 wide
    s.mLayout();
    s.mInsertOutput("alpha beta  gamma\nsecond line\nthird", true);
    // Text starts 6 pixels from the left and 6 from the top.
    const auto at = [](INT4 column, INT4 line) {
        return std::pair<INT4, INT4>{6 + 6 * column + 2, 6 + 12 * line + 3};
    };
    auto [x0, y0] = at(2, 0);
    s.mMouseDown(x0, y0, false, false);
    auto [x1, y1] = at(4, 1);
    s.mMouseMove(x1, y1);
    s.mMouseUp();
    EXPECT_EQ(s.selection().mode, SELECT_STREAM);
    EXPECT_EQ(s.mPlainText(), "pha beta  gamma\r\nseco\r\n");
    // A click without moving leaves no selection; Shift extends from the anchor.
    s.mMouseDown(x0, y0, false, false);
    s.mMouseUp();
    EXPECT_EQ(s.selection().mode, SELECT_NONE);
    auto [x2, y2] = at(3, 2);
    s.mMouseDown(x2, y2, true, false);
    s.mMouseUp();
    EXPECT_EQ(s.mPlainText(), "pha beta  gamma\r\nsecond line\r\nthi\r\n");
    // With Alt a column block.
    s.mMouseDown(x0, y0, false, true);
    s.mMouseMove(x2, y2);
    s.mMouseUp();
    EXPECT_EQ(s.selection().mode, SELECT_COLUMNS);
    EXPECT_EQ(s.mPlainText(), "p\r\nc\r\ni\r\n");
    // A double click takes the word and the blanks after it.
    auto [x3, y3] = at(7, 0);
    s.mDoubleClick(x3, y3);
    EXPECT_EQ(s.mPlainText(), "beta  \r\n");
    EXPECT_EQ(s.caretColumn(), 12);
}

TEST_F(SessionBlocksTest, ColumnBlockOfMoreThan200LinesStopsGrowing) {
    host::gdi::RecordingSurface window(400, 4000);
    CmSession s(1000);
    s.mStartEditor(&window);
    s.mLayout();
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "row\n";
    s.mInsertOutput(text, true);
    s.mMouseDown(8, 8, false, true);
    s.mMouseMove(20, 6 + 12 * 199 + 3);
    EXPECT_EQ(s.selection().lastLine, 199);
    s.mMouseMove(20, 6 + 12 * 220 + 3);
    EXPECT_EQ(s.selection().lastLine, 199);
    EXPECT_NE(g_MessageCollector.find(MSG_COLUMN_BLOCK_TOO_TALL), nullptr);
}

} // namespace

// Painting the session on a recording surface: rows placed by their fonts' heights, the
// selection drawn as its own pieces, unchanged pieces skipped, the caret and scroll bars placed.
#include "app/startup/engine_reset.h"
#include "host/gdi/recording_surface.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SessionPaintTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
    // The texts drawn, without fills and scroll bars.
    static std::vector<std::string> texts(const host::gdi::RecordingSurface& surface) {
        std::vector<std::string> out;
        for (const std::string& entry : surface.log())
            if (entry.rfind("text ", 0) == 0)
                out.push_back(entry);
        return out;
    }
};

TEST_F(SessionPaintTest, RowsSelectionAndTheCache) {
    host::gdi::RecordingSurface window(200, 100);
    CmSession s(1000);
    s.mStartEditor(&window); // the I/O font is 12 pixels high and 6 wide; fonts 1 to 3 are handles 1 to 3
    s.mInsertOutput("abc\ndefg\nTitle", true);
    s.mSetLineFont(2, 1);
    s.mSetSelection({SELECT_STREAM, 0, 1, 1, 2, false});
    s.OnDraw();
    EXPECT_EQ(s.visibleRows(), 7);
    EXPECT_EQ(texts(window),
              (std::vector<std::string>{"text 6,6 f1 'a'", "text 12,6 f1 'bc'", "text 6,18 f1 'de'",
                                        "text 18,18 f1 'fg'", "text 6,30 f2 'Title'"}));
    // The caret is at the end of the last line: 5 characters of the 14-pixel Title font (7 wide).
    EXPECT_EQ(window.caret().x, 6 + 5 * 7);
    EXPECT_EQ(window.caret().y, 30);
    EXPECT_EQ(window.caret().height, 14);
    // Nothing changed: nothing drawn again. A changed line: only its pieces.
    window.clearLog();
    s.mPaint();
    EXPECT_TRUE(texts(window).empty());
    s.mClearSelection();
    s.mPaint();
    EXPECT_EQ(texts(window), (std::vector<std::string>{"text 6,6 f1 'abc'", "text 6,18 f1 'defg'"}));
}

TEST_F(SessionPaintTest, CaretLineIsScrolledIntoViewAndScrollBarsFollow) {
    host::gdi::RecordingSurface window(200, 100);
    CmSession s(1000);
    s.mStartEditor(&window);
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\n";
    s.mInsertOutput(text, true);
    s.OnDraw();
    EXPECT_EQ(s.firstShownLine(), 20 - 7 + 1);
    const auto& log = window.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "scroll V 95 0..100"), log.end());
    window.clearLog();
    s.mSetCaret(0, 0);
    s.mPaint();
    EXPECT_EQ(s.firstShownLine(), 0);
    EXPECT_EQ(texts(window).front(), "text 6,6 f1 'line 0'");
}

TEST_F(SessionPaintTest, WindowShorterThanTwoLinesStillShowsOneRow) {
    host::gdi::RecordingSurface window(200, 15);
    CmSession s(1000);
    s.mStartEditor(&window);
    s.mInsertOutput("a\nb", true);
    s.OnDraw();
    EXPECT_EQ(s.visibleRows(), 1);
    EXPECT_EQ(texts(window), (std::vector<std::string>{"text 6,6 f1 'b'"}));
}

} // namespace

namespace {

// Text scrolled to the left runs into the margin left of the text; scrolled back, every row's
// margin is painted over, so no character is left standing at the window's left edge.
TEST_F(SessionPaintTest, MarginLeftOfTheTextIsClearedAfterScrollingBack) {
    host::gdi::RecordingSurface window(200, 100);
    CmSession s(1000);
    s.mStartEditor(&window);
    s.mInsertOutput("first line\nsecond line\n" + std::string(60, 'x'), true);
    s.OnDraw(); // the caret at the end of the long line: the text is scrolled to the left
    bool scrolledIntoMargin = false;
    for (const std::string& entry : texts(window))
        scrolledIntoMargin = scrolledIntoMargin || entry.rfind("text -", 0) == 0;
    ASSERT_TRUE(scrolledIntoMargin);
    window.clearLog();
    s.mSetCaret(0, 0);
    s.mPaint();
    const auto& log = window.log();
    for (int y : {6, 18, 30})
        EXPECT_NE(
            std::find(log.begin(), log.end(), "fill 0," + std::to_string(y) + ",6," + std::to_string(y + 12)),
            log.end())
            << y;
}

} // namespace

namespace {

// A line set in a double-spaced paragraph takes two rows' height: the rows below it, the caret
// and the mouse all find their lines one row lower, and the space under its text is cleared.
TEST_F(SessionPaintTest, DoubleSpacedLineTakesTwoRowHeights) {
    host::gdi::RecordingSurface window(200, 100);
    CmSession s(1000);
    s.mStartEditor(&window);
    s.mInsertOutput("abc\ndefg\nxyz", true);
    s.paragraphFormats().resize(2);
    s.paragraphFormats()[1].flags = PARA_DOUBLE_SPACE;
    s.mSetLineParagraph(1, 1);
    s.OnDraw();
    EXPECT_EQ(texts(window),
              (std::vector<std::string>{"text 6,6 f1 'abc'", "text 6,18 f1 'defg'", "text 6,42 f1 'xyz'"}));
    EXPECT_EQ(s.visibleRows(), 6); // one fewer than the seven rows of single lines
    const auto& log = window.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "fill 6,30,30,42"), log.end()); // under "defg"
    // The caret at the end of the last line stands on its row.
    EXPECT_EQ(window.caret().y, 42);
    // Clicks: the lower half of the double row is still the double-spaced line.
    struct Click {
        INT4 y, line;
    };
    for (const Click c : {Click{8, 0}, Click{20, 1}, Click{33, 1}, Click{44, 2}}) {
        INT4 line = -1, column = -1;
        s.mHitTest(10, c.y, line, column);
        EXPECT_EQ(line, c.line) << "y " << c.y;
    }
}

} // namespace

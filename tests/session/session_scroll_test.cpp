// Scrolling the session text: by lines with the caret keeping its row, to a line, by the wheel
// (the platform's rounding, a page at -1 lines), and the horizontal origin that follows the caret.
#include "app/startup/engine_reset.h"
#include "host/gdi/recording_surface.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SessionScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        s.mStartEditor(&window); // 6 by 12 pixel characters: 7 rows of text in 200 by 100
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += "line " + std::to_string(i) + "\n";
        s.mInsertOutput(text, true);
        s.OnDraw();
    }
    void TearDown() override { mResetEngineState(); }
    host::gdi::RecordingSurface window{200, 100};
    CmSession s{1000};
};

TEST_F(SessionScrollTest, LinesMoveUnderTheCaretsRow) {
    s.mGoToLine(31); // line 30, centred: first shown 30 - 7 / 2
    EXPECT_EQ(s.currentLine(), 30);
    EXPECT_EQ(s.firstShownLine(), 27);
    EXPECT_TRUE(s.mScrollLines(5, false));
    EXPECT_EQ(s.currentLine(), 35);
    EXPECT_EQ(s.firstShownLine(), 32);
    // Near the top the first line stays at the top and the caret's row becomes its line number.
    EXPECT_TRUE(s.mScrollLines(34, true));
    EXPECT_EQ(s.currentLine(), 1);
    EXPECT_EQ(s.firstShownLine(), 0);
    EXPECT_TRUE(s.mScrollLines(10, true));
    EXPECT_EQ(s.currentLine(), 0);
    EXPECT_FALSE(s.mScrollLines(1, true));
    // Going to a line: cut to the text; a shown line does not move the window.
    s.mGoToLine(0);
    EXPECT_EQ(s.currentLine(), 0);
    s.mGoToLine(3);
    EXPECT_EQ(s.firstShownLine(), 0);
    s.mGoToLine(100000);
    EXPECT_EQ(s.currentLine(), s.lineCount() - 1);
    EXPECT_FALSE(s.mScrollLines(1, false));
}

TEST_F(SessionScrollTest, WheelRoundsAsTheMultiplyDivideDoes) {
    struct Case {
        INT4 delta, wheelLines, line; // line after the turn, from line 30
    };
    const Case cases[] = {
        {120, 3, 27},   // one notch up
        {-120, 3, 33},  // one notch down
        {-60, 3, 32},   // half a notch: 1.5 rounds to 2
        {-40, 3, 31},   // a third: exactly 1
        {-20, 3, 31},   // 0.5 rounds away from zero
        {-240, -1, 36}, // a page down: visible rows - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        s.mGoToLine(31);
        s.mOnWheel(c.delta, c.wheelLines);
        EXPECT_EQ(s.currentLine(), c.line);
    }
}

TEST_F(SessionScrollTest, HorizontalOriginFollowsTheCaretAndHitsUseIt) {
    s.mInsertOutput(std::string(100, 'x').append("\n"), true);
    const INT4 line = s.lineCount() - 2;
    s.mSetCaret(line, 80);
    s.mPaint();
    // 32 columns of 6 pixels: 191 pixels wide, half 95; x = 480 gives (5 - 1) * 95 = 380, down
    // to a multiple of the blank's 6 pixels.
    EXPECT_EQ(s.horizontalOrigin(), 378);
    EXPECT_EQ(window.caret().x, 6 + 480 - 378);
    INT4 hitLine = 0, column = 0;
    s.mHitTest(6 + 6 * 2, 6 + 12 * 100, hitLine, column); // below every row: the last shown one
    EXPECT_EQ(hitLine, s.firstShownLine() + s.visibleRows() - 1);
    s.mHitTest(6 + 6 * 2, 6 + 12 * (line - s.firstShownLine()), hitLine, column);
    EXPECT_EQ(column, 378 / 6 + 2);
    // Back at the start of the line the origin returns to 0.
    s.mSetCaret(line, 0);
    s.mPaint();
    EXPECT_EQ(s.horizontalOrigin(), 0);
}

} // namespace

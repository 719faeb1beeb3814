// The data window reached through plain functions on the current worksheet.
#include "app/startup/engine_reset.h"
#include "worksheet/data_window_access.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

namespace {

class DataWindowAccessTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(DataWindowAccessTest, ColumnCallsReachTheCurrentView) {
    // Without a worksheet or a window nothing happens.
    mSetDataWindowColumnWidth(1, 12.0, false, false, false);
    EXPECT_EQ(mMeasureDataWindowText("abc", nullptr, false), 0.0);
    EXPECT_EQ(mGetCurrentWorksheetC(), nullptr);
    mAddWorksheet(5); // no window
    mSetDataWindowColumnWidth(1, 12.0, false, false, false);

    const OwnerId owner = mCreateDeditWindow();
    ASSERT_NE(owner, 0u);
    ASSERT_EQ(mGetCurrentWorksheetC(), g_pCurrentWorksheet);
    CmWorksheetView* view = g_pCurrentWorksheet->mGetView();
    ASSERT_NE(view, nullptr);
    mSetDataWindowColumnWidth(3, 12.5, false, false, false);
    EXPECT_EQ(view->mGetColumnWidth(3), 12.5);
    EXPECT_EQ(mDataWindowColumnIndex(3), 3);
    EXPECT_EQ(mMeasureDataWindowText("abcd", nullptr, false), view->mMeasureText("abcd", nullptr, false));
    EXPECT_GE(mDataWindowTextWidth("abcd", nullptr, false), mMeasureDataWindowText("abcd", nullptr, false));
}

TEST_F(DataWindowAccessTest, FontStyleFollowsTheWeight) {
    struct Case {
        INT4 weight;
        INT4 styleSet;
        INT4 styleRead;
    };
    const Case cases[] = {
        {400, FONT_STYLE_ITALIC, FONT_STYLE_ITALIC},
        {700, 0, 0},
        {400, FONT_STYLE_BOLD | FONT_STYLE_UNDERLINE, FONT_STYLE_BOLD | FONT_STYLE_UNDERLINE}};
    for (const Case& c : cases) {
        mSetDataWindowDataFontWeight(c.weight);
        mSetDataWindowDataFontStyle(c.styleSet);
        EXPECT_EQ(mGetDataWindowDataFontStyle(), c.styleRead) << c.weight << " " << c.styleSet;
    }
    mSetDataWindowDataFontWeight(800);
    EXPECT_EQ(mGetDataWindowDataFontStyle() & FONT_STYLE_BOLD, FONT_STYLE_BOLD);
}

TEST_F(DataWindowAccessTest, SettingsAndBrushingOptionsAreKept) {
    mSetDataWindowPrintAlignment(PRINT_ALIGN_CENTRE);
    mSetDataWindowPrintGridLines(true);
    mSetDataWindowHeaderFontSize(9);
    mSetBrushIndicator(CmString("Row 4"), 2);
    mSetBrushSwitch2(1);
    mSetBrushNumber(-3);
    mSetBrushText("C1 C2");
    EXPECT_EQ(mGetDataWindowPrintAlignment(), PRINT_ALIGN_CENTRE);
    EXPECT_TRUE(mGetDataWindowPrintGridLines());
    EXPECT_FALSE(mGetDataWindowPrintRowLabels());
    EXPECT_EQ(mGetDataWindowHeaderFontSize(), 9);
    CmString text;
    INT4 position = 0;
    mGetBrushIndicator(text, position);
    EXPECT_EQ(text.str(), "Row 4");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(mGetBrushSwitch1(), 0);
    EXPECT_EQ(mGetBrushSwitch2(), 1);
    EXPECT_EQ(mGetBrushNumber(), -3);
    EXPECT_STREQ(mGetBrushText(), "C1 C2");
    mSetBrushText(nullptr);
    EXPECT_STREQ(mGetBrushText(), "");
    mResetEngineState();
    EXPECT_EQ(mGetDataWindowPrintAlignment(), 0);
    EXPECT_EQ(mGetBrushNumber(), 0);
}

} // namespace

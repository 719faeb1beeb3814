// The program's binding of the table widget library: made by the first control object or by the
// preload step, dropped when the last object goes unless preloaded, and an object that could not
// bind answers 0 to everything.
#include "base/system_fonts.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "tablewidget/table_control_binding.h"
#include "tablewidget/table_widget.h"

#include <gtest/gtest.h>

namespace {

class TableControlBinding : public ::testing::Test {
protected:
    void SetUp() override {
        host::resetWindowModel();
        mResetTableControlClass();
        mResetTableControlBinding();
        mCreateDialogFont();
    }
    void TearDown() override {
        host::resetWindowModel();
        mResetTableControlClass();
        mResetTableControlBinding();
    }
    int instance = 0;
};

TEST_F(TableControlBinding, TheLastObjectReleasesTheBindingUnlessPreloaded) {
    EXPECT_FALSE(mTableControlBinding().bBound);
    {
        CmTableControl first(&instance);
        EXPECT_TRUE(first.mIsBound());
        EXPECT_TRUE(mTableControlBinding().bBound);
        EXPECT_TRUE(mIsTableControlRegistered());
        EXPECT_EQ(mTableControlBinding().hLibrary, nullptr);
        {
            CmTableControl second(&instance);
            EXPECT_TRUE(second.mIsBound());
        }
        // The first object still uses the table.
        EXPECT_TRUE(mTableControlBinding().bBound);
        EXPECT_NE(mTableControlBinding().pSetFocus, nullptr);
    }
    EXPECT_FALSE(mTableControlBinding().bBound);
    EXPECT_EQ(mTableControlBinding().pInit, nullptr);
    EXPECT_FALSE(mIsTableControlRegistered());

    mPreloadTableControl();
    EXPECT_TRUE(mTableControlBinding().bPreloaded);
    { CmTableControl object(&instance); }
    EXPECT_TRUE(mTableControlBinding().bBound);
    mUnloadTableControl();
    EXPECT_FALSE(mTableControlBinding().bBound);
    EXPECT_FALSE(mTableControlBinding().bPreloaded);

    // A later object binds again.
    CmTableControl later(&instance);
    EXPECT_TRUE(later.mIsBound());
    EXPECT_TRUE(mTableControlBinding().bBound);
}

TEST_F(TableControlBinding, MembersDriveTheControlThroughTheBoundFunctions) {
    CmTableControl object(&instance);
    const host::WindowId parent = host::createWindow({});
    const host::WindowId window = mCreateTableControl(parent, 5, {0, 0, 304, 104});
    ASSERT_NE(window, 0u);
    TABLELAYOUT layout{36, 2, 2, 4, 3, 0, 0, 0, 0};
    EXPECT_EQ(object.mInit(window, &layout), 0);
    EXPECT_EQ(object.mWindow(), window);
    EXPECT_EQ(object.mSetColumnString(1, 2, "abc"), 1);
    char buffer[8];
    EXPECT_EQ(object.mGetColumnString(1, 2, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(object.mSetColumnWidth(0, 40), mTableControlObject(window)->mLayout().iColumnWidth);
    EXPECT_EQ(object.mGetColumnWidth(0), 40);
    EXPECT_EQ(object.mGetColumnWidth(-1), -1);
    EXPECT_EQ(object.mSetComboboxChoice(0, 1, "a\nb"), 1);
    EXPECT_EQ(object.mSetFocus(1, 3), 1);
    TABLEPOINT p{};
    EXPECT_EQ(mTableControlBinding().pGetActiveCell(window, &p), 1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 3);
}

TEST_F(TableControlBinding, EveryMemberOfAnUnboundObjectAnswersZero) {
    mSetTableControlBindable(false);
    CmTableControl object(&instance);
    EXPECT_FALSE(object.mIsBound());
    EXPECT_FALSE(mIsTableControlRegistered());
    const host::WindowId parent = host::createWindow({});
    mTableControlRegister(&instance);
    const host::WindowId window = mCreateTableControl(parent, 5, {0, 0, 304, 104});
    TABLELAYOUT layout{36, 2, 2, 4, 3, 0, 0, 0, 0};
    char buffer[8] = "";
    std::vector<bool> rows(4, true);
    const int results[] = {
        object.mInit(window, &layout),
        object.mSetColumnString(0, 0, "a"),
        object.mGetColumnString(0, 0, buffer, 8),
        object.mSetComboboxChoices(0, "a"),
        object.mSetComboboxChoice(0, 0, "a"),
        object.mSetColumnStyle(0, 1),
        object.mSetCellStyle(0, 0, 1),
        object.mSetColLabelText(0, "a"),
        object.mSetColTextLimit(0, 5),
        object.mSetColCellBkColor(0, 0, 1),
        object.mSetColumnWidth(0, 5),
        object.mGetColumnWidth(-1),
        object.mSetEditableRows(&rows),
        object.mSetFocus(0, 0),
        object.mInvalidate(),
    };
    for (int r : results)
        EXPECT_EQ(r, 0);
    EXPECT_EQ(object.mWindow(), 0u);
    EXPECT_EQ(mTableControlObject(window)->mColumnCount(), 0); // the layout never arrived
}

TEST_F(TableControlBinding, TabMovesBetweenCellsWhileTheControlCan) {
    CmTableControl object(&instance);
    const host::WindowId parent = host::createWindow({});
    const host::WindowId window = mCreateTableControl(parent, 5, {0, 0, 304, 104});
    TABLELAYOUT layout{36, 2, 2, 4, 3, 0, 0, 0, 0};
    object.mInit(window, &layout);
    const host::WindowId other = host::createWindow({});
    struct Case {
        int column, row;
        bool shift;
        host::WindowId target; // 0: the control
        uint32_t key;
        bool taken;
        int endColumn, endRow;
    };
    const Case cases[] = {
        {0, 0, false, 0, host::VK_TAB, true, 1, 0},
        {1, 0, true, 0, host::VK_TAB, true, 0, 0},
        {1, 3, false, 0, host::VK_TAB, false, 1, 3}, // the last cell: the dialog moves the focus
        {0, 0, true, 0, host::VK_TAB, false, 0, 0},  // the first cell
        {0, 1, false, 0, host::VK_RETURN, false, 0, 1},
        {0, 1, false, 1, host::VK_TAB, false, 0, 1}, // a window outside the control
    };
    for (const Case& c : cases) {
        ASSERT_EQ(object.mSetFocus(c.column, c.row), 1);
        host::setKeyDown(host::VK_SHIFT, c.shift);
        host::Message m{};
        m.window = c.target == 0 ? window : other;
        m.message = host::WM_KEYDOWN;
        m.wParam = c.key;
        EXPECT_EQ(mTableControlTabFilter(m), c.taken) << c.column << "," << c.row;
        host::setKeyDown(host::VK_SHIFT, false);
        TABLEPOINT p{};
        mTableControlGetActiveCell(window, &p);
        EXPECT_EQ(p.x, c.endColumn) << c.column << "," << c.row;
        EXPECT_EQ(p.y, c.endRow) << c.column << "," << c.row;
    }
}

} // namespace

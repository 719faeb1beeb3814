// The design dialogs' tables and the keys the dialogs' message hook acts on: Tab and Shift+Tab
// move the cell cursor through a table and leave it only after its last (first) cell; Esc marks
// the dialog as closing, so that no field complains on the way out; F3 resets.
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kTable = 7222, kField = 7001;

// A field checked when it loses the focus, then a table of a read-only letter column and two
// editable columns over three rows.
class TableDialog : public CmModalDialog {
public:
    TableDialog() {
        templateName = "TableHook";
        caption = "Table";
    }
    CmDlgTable table;
    int checks = 0, resets = 0;
    std::vector<std::string> names;

protected:
    bool mOnInitDialog() override {
        host::addControl(hwnd, host::ControlKind::Edit, kField, "1");
        table.mCreate(hwnd, kTable,
                      {{"Factor", 60, true, 10}, {"Name", 100, false, 31}, {"Low", 80, false, 15}}, 3);
        table.mSetColumn(0, {"A", "B", "C"});
        table.mSetColumn(1, {"A", "B", "C"});
        host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
        host::addControl(hwnd, host::ControlKind::Button, host::IDCANCEL, "Cancel");
        mCheckOnFocusLoss(kField, [this] { ++checks; });
        return true;
    }
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override {
        names = table.mColumn(1);
        return true;
    }
    void mResetDefaults() override {
        ++resets;
        table.mSetColumn(1, {"A", "B", "C"});
    }
};

TABLEPOINT activeCell(CmDlgTable& table) {
    TABLEPOINT point{-1, -1};
    table.mControl().mGetActiveCell(&point);
    return point;
}

// One Tab (Shift+Tab with `back`) as the dialogs' hook sees it: true when the key was taken.
bool tab(host::WindowId dialog, bool back) {
    host::setKeyDown(host::VK_SHIFT, back);
    const bool taken = host::sendMessage(dialog, host::WM_KEYDOWN, host::VK_TAB, 0) != 0;
    host::setKeyDown(host::VK_SHIFT, false);
    return taken;
}

class DialogTableHookTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(DialogTableHookTest, TabWalksTheEditableCellsAndLeavesAfterTheLast) {
    TableDialog dialog;
    struct Step {
        bool back;
        bool taken;
        int32_t column, row;
    };
    // From Name of row 0: row by row over Name and Low (the letter column is read-only), out
    // after the last cell; back the same way, out before the first.
    const Step forward[] = {{false, true, 2, 0}, {false, true, 1, 1}, {false, true, 2, 1},
                            {false, true, 1, 2}, {false, true, 2, 2}, {false, false, 2, 2}};
    const Step backward[] = {{true, true, 1, 2}, {true, true, 2, 1}, {true, true, 1, 1},
                             {true, true, 2, 0}, {true, true, 1, 0}, {true, false, 1, 0}};
    host::setDialogResponder([&](host::WindowId d) {
        dialog.table.mFocusCell(1, 0);
        for (const Step* steps : {forward, backward})
            for (int i = 0; i < 6; ++i) {
                const Step& s = steps[i];
                EXPECT_EQ(tab(d, s.back), s.taken) << i << s.back;
                const TABLEPOINT at = activeCell(dialog.table);
                EXPECT_EQ(at.x, s.column) << i << s.back;
                EXPECT_EQ(at.y, s.row) << i << s.back;
            }
        // Outside a table Tab is the dialog's own.
        host::setFocus(host::childById(d, kField));
        EXPECT_FALSE(tab(d, false));
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
}

TEST_F(DialogTableHookTest, TabPassesOverRowsThatCannotBeEdited) {
    TableDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        const std::vector<bool> rows{true, false, true};
        dialog.table.mControl().mSetEditableRows(&rows);
        dialog.table.mFocusCell(1, 0);
        const TABLEPOINT expected[] = {{2, 0}, {1, 2}, {2, 2}};
        for (const TABLEPOINT& e : expected) {
            EXPECT_TRUE(tab(d, false));
            const TABLEPOINT at = activeCell(dialog.table);
            EXPECT_EQ(at.x, e.x);
            EXPECT_EQ(at.y, e.y);
        }
        EXPECT_FALSE(tab(d, false));
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
}

TEST_F(DialogTableHookTest, TypedCellsAreReadEvenWithTheEditorStillOpen) {
    TableDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        dialog.table.mFocusCell(1, 1);
        const host::WindowId edit = host::focusWindow();
        ASSERT_NE(edit, 0u);
        for (char c : std::string("Temp"))
            host::sendMessage(edit, host::WM_CHAR, static_cast<unsigned char>(c), 0);
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
    EXPECT_EQ(dialog.names, (std::vector<std::string>{"A", "Temp", "C"}));
}

TEST_F(DialogTableHookTest, EscMarksTheDialogClosingSoThatNoFieldComplains) {
    for (const bool escape : {false, true}) {
        TableDialog dialog;
        host::setDialogResponder([&](host::WindowId d) {
            host::setFocus(host::childById(d, kField));
            if (escape) {
                host::sendMessage(d, host::WM_KEYDOWN, host::VK_ESCAPE, 0);
                EXPECT_TRUE(dialog.closing);
            }
            // The focus leaves the field (as the dialog goes, the focus moves on).
            dialog.table.mFocusCell(1, 0);
            host::clickButton(d, host::IDCANCEL);
        });
        EXPECT_FALSE(dialog.mDoModal(0));
        EXPECT_EQ(dialog.checks, escape ? 0 : 1) << escape;
    }
}

TEST_F(DialogTableHookTest, F3ResetsTheTable) {
    TableDialog dialog;
    host::setDialogResponder([&](host::WindowId d) {
        dialog.table.mSetCell(1, 2, "Press");
        dialog.table.mFocusCell(1, 2);
        EXPECT_NE(host::sendMessage(d, host::WM_KEYDOWN, 0x72, 0), 0);
        EXPECT_EQ(dialog.resets, 1);
        EXPECT_FALSE(dialog.skipValidation);
        EXPECT_EQ(dialog.table.mCell(1, 2), "C");
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
}

} // namespace

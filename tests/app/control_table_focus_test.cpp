// A design dialog's table taking the focus as the window front end drives it: the dialog hears
// the table's focus as a focus notice of the table's control, after the field the focus left was
// checked, and the variable list goes off as it does for any control other than a variable field.
#include "app/windows/control_table_view.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "tablewidget/table_control.h"
#include "tablewidget/table_layout.h"
#include "tablewidget/table_widget.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr uint32_t kTable = 7222;

// A variable field with a check on focus loss, the variable list, then a table.
class FocusDialog : public CmModalDialog {
public:
    FocusDialog() {
        templateName = "TableFocus";
        caption = "Table focus";
    }
    CmDlgTable table;
    std::vector<std::string> checked;                   // the field's text at each check
    std::vector<std::pair<uint32_t, uint32_t>> notices; // the focus notices heard, in order

protected:
    bool mOnInitDialog() override {
        mAttachVarList(false);
        host::addControl(hwnd, host::ControlKind::Edit, kVarFieldFirst, "1");
        table.mCreate(hwnd, kTable, {{"Factor", 60, true, 10}, {"Low", 80, false, 15}}, 2);
        table.mSetColumn(0, {"A", "B"});
        host::addControl(hwnd, host::ControlKind::Button, host::IDOK, "OK");
        host::addControl(hwnd, host::ControlKind::Button, host::IDCANCEL, "Cancel");
        mCheckOnFocusLoss(kVarFieldFirst, [this] {
            checked.push_back(host::windowTitle(host::childById(hwnd, kVarFieldFirst)));
        });
        return true;
    }
    void mFillVarList(uint32_t) override { varList()->mFill({{1, false, "Temp"}}); }
    void mOnCommand(host::WPARAM wParam, host::LPARAM) override {
        const auto code = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
        if (code == host::EN_SETFOCUS || code == host::EN_KILLFOCUS)
            notices.emplace_back(static_cast<uint32_t>(wParam & 0xFFFF), code);
    }
    bool mOnOK() override { return true; }
    void mResetDefaults() override {}
};

class ControlTableFocusTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(ControlTableFocusTest, TheTableTakingTheFocusIsHeardAsAFocusNotice) {
    struct Case {
        host::front::ViewInput::Kind kind;
    };
    const Case cases[] = {{host::front::ViewInput::FocusIn}, {host::front::ViewInput::MouseDown}};
    for (const Case& c : cases) {
        FocusDialog dialog;
        host::setDialogResponder([&](host::WindowId d) {
            // The table had a cell cursor: its cell editor takes the focus back.
            dialog.table.mFocusCell(1, 0);
            const host::WindowId field = host::childById(d, kVarFieldFirst);
            host::setFocus(field);
            EXPECT_TRUE(host::isWindowEnabled(host::childById(d, kVarListId)));
            host::setWindowText(field, "2");
            dialog.notices.clear();
            host::front::ViewInput input;
            input.kind = c.kind;
            input.x = 70;
            input.y = 30;
            mControlTableInput(d, mControlTableOf(d, kTable), input);
            // The field was checked on its present text, then the table's notice came.
            EXPECT_EQ(dialog.checked, std::vector<std::string>{"2"});
            const std::vector<std::pair<uint32_t, uint32_t>> expected{{kVarFieldFirst, host::EN_KILLFOCUS},
                                                                      {kTable, host::EN_SETFOCUS}};
            EXPECT_EQ(dialog.notices, expected);
            // The list serves the variable fields only.
            EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kVarListId)));
            EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kVarSelectId)));
            // Within the table no further notice comes.
            dialog.notices.clear();
            mControlTableInput(d, mControlTableOf(d, kTable), input);
            EXPECT_TRUE(dialog.notices.empty());
            host::clickButton(d, host::IDCANCEL);
        });
        EXPECT_FALSE(dialog.mDoModal(0));
    }
}

// A drop-down cell driven as the window front end drives it: F4 and Alt+Down open its list, Esc
// closes only the list (the dialog stays), and a click on an item writes it to the cell.
TEST_F(ControlTableFocusTest, DropDownCellsOpenAndCloseWithoutClosingTheDialog) {
    FocusDialog dialog;
    bool stillOpen = false;
    host::setDialogResponder([&](host::WindowId d) {
        CmTableControl& control = dialog.table.mControl();
        control.mSetColumnStyle(1, static_cast<uint32_t>(TCS_DROPLIST));
        control.mSetComboboxChoices(1, "Low\nHigh");
        dialog.table.mFocusCell(1, 0);
        const host::WindowId table = mControlTableOf(d, kTable);
        auto key = [&](uint32_t vk, bool alt) {
            host::front::ViewInput input;
            input.kind = host::front::ViewInput::KeyDown;
            input.key = vk;
            input.alt = alt;
            mControlTableInput(d, table, input);
        };
        struct Opener {
            uint32_t vk;
            bool alt;
        };
        for (const Opener& o : {Opener{0x73, false}, Opener{host::VK_DOWN, true}}) {
            key(o.vk, o.alt);
            EXPECT_TRUE(mControlTableListOpen(table));
            key(host::VK_ESCAPE, false);
            EXPECT_FALSE(mControlTableListOpen(table));
            EXPECT_TRUE(host::isWindow(d));
        }
        key(0x73, false);
        const CmTableEditColumn* column = mTableControlObject(table)->mActiveColumn();
        ASSERT_NE(column, nullptr);
        const host::Rect list = column->mOpenListRect();
        host::front::ViewInput click;
        click.kind = host::front::ViewInput::MouseDown;
        click.x = list.left + 5;
        click.y = list.bottom - 3; // the last item
        mControlTableInput(d, table, click);
        EXPECT_FALSE(mControlTableListOpen(table));
        EXPECT_EQ(dialog.table.mCell(1, 0), "High");
        stillOpen = host::isWindow(d);
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_TRUE(stillOpen);
}

} // namespace

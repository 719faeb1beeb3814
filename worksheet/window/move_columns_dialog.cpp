#include "worksheet/window/move_columns_dialog.h"

#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "worksheet/access.h"
#include "worksheet/worksheet.h"

#include <string>
#include <vector>

namespace {

enum : uint32_t {
    kBeforeFirst = 1001,
    kAfterLast = 1002,
    kBeforeColumn = 1003,
    kColumnList = 1004,
    kLabel = 1005,
};

std::string columnLabel(INT4 column) {
    std::string text = "C" + std::to_string(column);
    if (mIsVarNamed(COLUMN_VARIABLE, column) != 0) {
        char name[40] = {};
        mGetVarLabel(COLUMN_VARIABLE, column, sizeof name, name, 0, 0);
        text += std::string("   ") + name;
    }
    return text;
}

void choose(host::WindowId dialog, uint32_t radio) {
    for (uint32_t id : {kBeforeFirst, kAfterLast, kBeforeColumn})
        host::setCheck(dialog, id, id == radio);
}

} // namespace

INT4 mAskMoveColumnsTarget(INT4 first, INT4 last) {
    // The columns the selected ones can go before: every column in use outside the selection.
    std::vector<INT4> targets;
    const INT4 inUse = mGetRCLastInUse(COLUMN_VARIABLE);
    for (INT4 column = 1; column <= inUse; ++column)
        if ((column < first || column > last) && mIsRCVarInUse(COLUMN_VARIABLE, column) != 0)
            targets.push_back(column);
    INT4 chosen = 0;
    const host::WindowId dialog = host::createDialog(
        host::mainWindow(), "MOVECOLUMNS", "Move Columns", [&](const host::Message& m) -> host::LRESULT {
            const host::WindowId d = m.window;
            if (m.message == host::WM_INITDIALOG) {
                choose(d, kBeforeFirst);
                return 0;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const auto id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            const auto code = static_cast<uint32_t>(m.wParam >> 16);
            switch (id) {
            case kBeforeFirst:
            case kAfterLast:
            case kBeforeColumn:
                choose(d, id);
                break;
            case kColumnList:
                // Picking a column chooses "before column"; a double click also ends the dialog.
                choose(d, kBeforeColumn);
                if (code != host::LBN_DBLCLK)
                    break;
                [[fallthrough]];
            case host::IDOK: {
                if (host::isChecked(d, kBeforeColumn)) {
                    const int index = host::listSelection(d, kColumnList);
                    if (index < 0 || index >= static_cast<int>(targets.size())) {
                        host::showMessageBox(d, "Choose the column that the selected columns go before.",
                                             "Move Columns", host::MB_OK | host::MB_ICONEXCLAMATION);
                        break;
                    }
                    chosen = targets[static_cast<std::size_t>(index)];
                } else {
                    chosen = host::isChecked(d, kAfterLast) ? kColumnLimit + 1 : 1;
                }
                host::endDialog(d, host::IDOK);
                break;
            }
            case host::IDCANCEL:
                chosen = 0;
                host::endDialog(d, host::IDCANCEL);
                break;
            default:
                break;
            }
            return 0;
        });
    if (dialog == 0)
        return 0;
    const std::string moved = first == last ? "C" + std::to_string(first)
                                            : "C" + std::to_string(first) + "-C" + std::to_string(last);
    host::addControl(dialog, host::ControlKind::Static, kLabel, "Move " + moved + ":");
    host::addControl(dialog, host::ControlKind::RadioButton, kBeforeFirst, "Before column C&1");
    host::addControl(dialog, host::ControlKind::RadioButton, kAfterLast, "&After last column in use");
    host::addControl(dialog, host::ControlKind::RadioButton, kBeforeColumn, "&Before column:");
    host::addControl(dialog, host::ControlKind::ListBox, kColumnList, "");
    for (INT4 column : targets)
        host::listAddString(dialog, kColumnList, columnLabel(column));
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    return host::runModalDialog(dialog) == host::IDOK ? chosen : 0;
}

#include "worksheet/window/go_to_dialog.h"

#include "base/plain_text.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "worksheet/engine_names.h"
#include "worksheet/worksheet.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace {

enum : uint32_t {
    kColumnLabel = 1001,
    kColumnField = 1002,
    kRowLabel = 1003,
    kRowField = 1004,
};

// A run of digits as a positive number; 0 when the text is not one (or too large for a row).
INT4 wholeNumber(const std::string& digits) {
    if (digits.empty() || digits.size() > 10)
        return 0;
    long long value = 0;
    for (char c : digits) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return 0;
        value = value * 10 + (c - '0');
    }
    return value > std::numeric_limits<INT4>::max() ? 0 : static_cast<INT4>(value);
}

void selectField(host::WindowId dialog, uint32_t id) {
    const host::WindowId field = host::childById(dialog, id);
    host::setFocus(field);
    host::editSetSelection(dialog, id, 0, static_cast<int>(host::windowTitle(field).size()));
}

} // namespace

INT4 mReadGoToColumn(const std::string& text, std::string& message) {
    std::string column = mTrimmed(text, " \t");
    if (column.size() >= 2 && column.front() == '\'' && column.back() == '\'')
        column = mTrimmed(column.substr(1, column.size() - 2), " \t");
    message = "Enter a column: C1 to C" + std::to_string(kColumnLimit) + ", or the name of a column.";
    if (column.empty())
        return 0;
    // C12 or 12: a column number, which must lie in the worksheet's range.
    const std::string digits = column[0] == 'C' || column[0] == 'c' ? column.substr(1) : column;
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
        const INT4 number = wholeNumber(digits);
        return number >= 1 && number <= kColumnLimit ? number : 0;
    }
    INT4 kind = 0, number = 0;
    mFindVarByName(column.c_str(), static_cast<INT4>(column.size()), kind, number);
    if (kind == COLUMN_VARIABLE && number > 0)
        return number;
    message = "There is no column named " + column + ".";
    return 0;
}

INT4 mReadGoToRow(const std::string& text, std::string& message) {
    const INT4 row = wholeNumber(mTrimmed(text, " \t"));
    if (row <= 0)
        message = "Enter a row number of 1 or more.";
    return row;
}

bool mAskGoToCell(INT4& row, INT4& column) {
    INT4 chosenRow = row, chosenColumn = column;
    const host::WindowId dialog = host::createDialog(
        host::mainWindow(), "GOTOCELL", "Go To", [&](const host::Message& m) -> host::LRESULT {
            const host::WindowId d = m.window;
            if (m.message == host::WM_INITDIALOG) {
                // The column field has the focus with its text selected, so typing replaces it.
                selectField(d, kColumnField);
                return 0;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            switch (static_cast<uint32_t>(m.wParam & 0xFFFF)) {
            case host::IDOK: {
                std::string message;
                const INT4 c = mReadGoToColumn(host::windowTitle(host::childById(d, kColumnField)), message);
                uint32_t failed = c > 0 ? 0U : static_cast<uint32_t>(kColumnField);
                INT4 r = 0;
                if (failed == 0) {
                    r = mReadGoToRow(host::windowTitle(host::childById(d, kRowField)), message);
                    failed = r > 0 ? 0U : static_cast<uint32_t>(kRowField);
                }
                if (failed != 0) {
                    host::showMessageBox(d, message, "Go To", host::MB_OK | host::MB_ICONEXCLAMATION);
                    selectField(d, failed);
                    break;
                }
                chosenRow = r;
                chosenColumn = c;
                host::endDialog(d, host::IDOK);
                break;
            }
            case host::IDCANCEL:
                host::endDialog(d, host::IDCANCEL);
                break;
            default:
                break;
            }
            return 0;
        });
    if (dialog == 0)
        return false;
    host::addControl(dialog, host::ControlKind::Static, kColumnLabel, "&Column:");
    host::addControl(dialog, host::ControlKind::Edit, kColumnField, "C" + std::to_string(column));
    host::addControl(dialog, host::ControlKind::Static, kRowLabel, "&Row:");
    host::addControl(dialog, host::ControlKind::Edit, kRowField, std::to_string(row));
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    if (host::runModalDialog(dialog) != host::IDOK)
        return false;
    row = chosenRow;
    column = chosenColumn;
    return true;
}

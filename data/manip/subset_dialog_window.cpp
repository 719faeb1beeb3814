// The Subset Worksheet dialog, its condition dialog and its column chooser on the window model.
#include "data/manip/subset_dialog.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/plain_text.h"
#include "command/command_help.h"
#include "command/dialog/dialog_commands.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/dialog_reset_keys.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "services/variable_kind.h"
#include "session/session_output.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr INT4 kSubsetErrorSeverity = 4;

void subsetHelp(uint32_t context) {
    mOpenGeneralHelpTopic(context);
}

void box(int id) {
    mMessageBox(id, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

// A refusal at the menu or in an open dialog is shown in a box: the session would show it only
// under the next command's echo, and the user would see the menu or the OK do nothing.
void subsetReport(UINT4 id) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, kSubsetErrorSeverity, {});
}

std::string text(host::WindowId dialog, UINT4 id) {
    return host::windowTitle(host::childById(dialog, id));
}

std::string columnLabel(INT4 column) {
    char buffer[40] = {};
    if (mIsVarNamed(COLUMN_VARIABLE, column) == 0)
        return std::string();
    mGetLongVarLabel(COLUMN_VARIABLE, column, 33, buffer, 0, 0);
    return buffer;
}

// The condition dialog: the expression, required before OK. The remembered condition on OK.
bool conditionDialog(host::WindowId owner) {
    host::WindowId dialog = 0;
    bool accepted = false;
    dialog =
        host::createDialog(owner, "CALCDLG", "Subset Worksheet - Condition", [&](const host::Message& m) {
            if (m.message == host::WM_HELP) {
                subsetHelp(10151);
                return host::LRESULT{1};
            }
            if (m.message != host::WM_COMMAND)
                return host::LRESULT{0};
            const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
            if (id == host::IDOK) {
                std::string condition = text(dialog, IDC_SUBSET_CONDITION_EDIT);
                std::replace(condition.begin(), condition.end(), '\r', ' ');
                std::replace(condition.begin(), condition.end(), '\n', ' ');
                const std::size_t first = condition.find_first_not_of(' ');
                if (first == std::string::npos) {
                    box(STR_SUBSET_NEED_CONDITION);
                    host::setFocus(host::childById(dialog, IDC_SUBSET_CONDITION_EDIT));
                    return host::LRESULT{1};
                }
                mSubsetSettings().condition =
                    condition.substr(first, condition.find_last_not_of(' ') - first + 1);
                accepted = true;
                host::endDialog(dialog, host::IDOK);
            } else if (id == host::IDCANCEL) {
                host::endDialog(dialog, host::IDCANCEL);
            }
            return host::LRESULT{1};
        });
    if (dialog == 0)
        return false;
    host::addControl(dialog, host::ControlKind::Static, 6003, "&Condition:");
    host::addControl(dialog, host::ControlKind::Edit, IDC_SUBSET_CONDITION_EDIT, mSubsetSettings().condition);
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "&OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::setFocus(host::childById(dialog, IDC_SUBSET_CONDITION_EDIT));
    host::runModalDialog(dialog);
    return accepted;
}

void moveItems(host::WindowId dialog, UINT4 from, UINT4 to, bool all) {
    std::vector<std::string> items = host::listItems(dialog, from);
    std::vector<int> chosen = all ? std::vector<int>{} : host::listSelectedItems(dialog, from);
    if (all)
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            chosen.push_back(i);
    for (int i : chosen)
        host::listAddString(dialog, to, items[static_cast<std::size_t>(i)]);
    std::sort(chosen.rbegin(), chosen.rend());
    for (int i : chosen)
        host::listDeleteString(dialog, from, i);
}

// The column chooser: the columns to take when the columns differ in length. False when cancelled.
bool columnChooser(host::WindowId owner, std::string& columns) {
    host::WindowId dialog = 0;
    bool accepted = false;
    dialog =
        host::createDialog(owner, "SUBSETROWS", "Subset Worksheet - Columns", [&](const host::Message& m) {
            if (m.message == host::WM_HELP) {
                subsetHelp(10152);
                return host::LRESULT{1};
            }
            if (m.message != host::WM_COMMAND)
                return host::LRESULT{0};
            const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
            const UINT4 code = static_cast<UINT4>(m.wParam >> 16 & 0xFFFF);
            if (id == IDC_SUBSET_MOVE_ONE || id == IDC_SUBSET_MOVE_ALL ||
                (id == IDC_SUBSET_AVAILABLE && code == host::LBN_DBLCLK))
                moveItems(dialog, IDC_SUBSET_AVAILABLE, IDC_SUBSET_CHOSEN, id == IDC_SUBSET_MOVE_ALL);
            else if (id == IDC_SUBSET_BACK_ONE || id == IDC_SUBSET_BACK_ALL ||
                     (id == IDC_SUBSET_CHOSEN && code == host::LBN_DBLCLK))
                moveItems(dialog, IDC_SUBSET_CHOSEN, IDC_SUBSET_AVAILABLE, id == IDC_SUBSET_BACK_ALL);
            else if (id == IDC_SUBSET_HELP)
                subsetHelp(10152);
            else if (id == host::IDCANCEL)
                host::endDialog(dialog, host::IDCANCEL);
            else if (id == host::IDOK) {
                const std::vector<std::string> chosen = host::listItems(dialog, IDC_SUBSET_CHOSEN);
                if (chosen.empty()) {
                    subsetReport(MSG_NO_COLUMNS_SELECTED);
                    host::setFocus(host::childById(dialog, IDC_SUBSET_AVAILABLE));
                    return host::LRESULT{1};
                }
                for (const std::string& item : chosen)
                    if (mSubsetItemRows(item) != mSubsetItemRows(chosen.front())) {
                        subsetReport(MSG_COLUMNS_UNEQUAL);
                        return host::LRESULT{1};
                    }
                columns = mSubsetColumnList(chosen);
                accepted = true;
                host::endDialog(dialog, host::IDOK);
            }
            return host::LRESULT{1};
        });
    if (dialog == 0)
        return false;
    host::addControl(dialog, host::ControlKind::Static, 0,
                     "Select the columns to include.     Note:  Selected columns must be the same length.");
    host::addControl(dialog, host::ControlKind::ListBox, IDC_SUBSET_AVAILABLE, "");
    host::addControl(dialog, host::ControlKind::ListBox, IDC_SUBSET_CHOSEN, "");
    for (UINT4 id : {IDC_SUBSET_AVAILABLE, IDC_SUBSET_CHOSEN}) {
        const host::WindowId list = host::childById(dialog, id);
        host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    }
    const std::pair<UINT4, const char*> buttons[] = {{IDC_SUBSET_MOVE_ONE, ">"}, {IDC_SUBSET_MOVE_ALL, ">>"},
                                                     {IDC_SUBSET_BACK_ONE, "<"}, {IDC_SUBSET_BACK_ALL, "<<"},
                                                     {host::IDOK, "&OK"},        {host::IDCANCEL, "Cancel"},
                                                     {IDC_SUBSET_HELP, "Help"}};
    for (const auto& [id, label] : buttons)
        host::addControl(dialog, host::ControlKind::Button, id, label);
    for (INT4 c = 1; c <= mGetRCLastInUse(COLUMN_VARIABLE); ++c) {
        const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, c);
        if (mIsRCVarInUse(COLUMN_VARIABLE, c) != 0 && rows > 0)
            host::listAddString(dialog, IDC_SUBSET_AVAILABLE, mSubsetColumnItem(c, columnLabel(c), rows));
    }
    host::runModalDialog(dialog);
    return accepted;
}

bool columnsOfEqualLength() {
    INT4 length = -1;
    for (INT4 c = 1; c <= mGetRCLastInUse(COLUMN_VARIABLE); ++c) {
        if (mIsRCVarInUse(COLUMN_VARIABLE, c) == 0)
            continue;
        const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, c);
        if (length >= 0 && rows != length)
            return false;
        length = rows;
    }
    return true;
}

std::string proposedName() {
    const CmWorksheet* sheet = mGetCurrentWorksheet();
    const std::string title = sheet != nullptr ? sheet->mGetTitle().str() : std::string();
    std::string name = CmString(STR_SUBSET_OF).str() + title;
    if (name.size() > 256)
        name = title;
    CmString unique;
    mGetWorkBook().mMakeUniqueTitle(unique, CmString(name.c_str()));
    return unique.str();
}

class SubsetDialog {
public:
    int run() {
        dialog_ = host::createDialog(host::mainWindow(), "SUBSETCHOOSE", "Subset Worksheet",
                                     [this](const host::Message& m) { return procedure(m); });
        if (dialog_ == 0)
            return -1;
        using host::ControlKind;
        host::addControl(dialog_, ControlKind::Static, 0, "Name of the New Worksheet");
        host::addControl(dialog_, ControlKind::Static, 6083, "Include or Exclude");
        host::addControl(dialog_, ControlKind::Static, IDC_SUBSET_ROWS_GROUP,
                         "Specify Which Rows to Include");
        host::addControl(dialog_, ControlKind::Static, 6073, "&Name:");
        host::addControl(dialog_, ControlKind::Edit, IDC_SUBSET_NAME, "");
        host::addControl(dialog_, ControlKind::RadioButton, IDC_SUBSET_INCLUDE,
                         "Specify which rows to &include");
        host::addControl(dialog_, ControlKind::RadioButton, IDC_SUBSET_EXCLUDE,
                         "Specify which rows to &exclude");
        host::addControl(dialog_, ControlKind::RadioButton, IDC_SUBSET_MATCHING, "&Rows that match");
        host::addControl(dialog_, ControlKind::RadioButton, IDC_SUBSET_BRUSHED, "&Brushed rows");
        host::addControl(dialog_, ControlKind::RadioButton, IDC_SUBSET_NUMBERED, "Row nu&mbers:");
        // Declared right after its radio button, whose text is the field's label.
        host::addControl(dialog_, ControlKind::Edit, IDC_SUBSET_ROW_NUMBERS, "");
        host::addControl(dialog_, ControlKind::Button, IDC_SUBSET_CONDITION_BUTTON, "&Condition...");
        // Two groups of radio buttons: include or exclude, and the way rows are chosen.
        for (UINT4 id : {IDC_SUBSET_INCLUDE, IDC_SUBSET_MATCHING, IDC_SUBSET_CONDITION_BUTTON})
            host::setWindowStyle(control(id), host::windowStyle(control(id)) | host::WS_GROUP);
        host::addControl(dialog_, ControlKind::Static, IDC_SUBSET_CONDITION, "Expression");
        host::addControl(dialog_, ControlKind::Button, host::IDOK, "&OK");
        host::addControl(dialog_, ControlKind::Button, host::IDCANCEL, "Cancel");
        host::addControl(dialog_, ControlKind::Button, IDC_SUBSET_HELP, "Help");
        initialise();
        const int result = host::runModalDialog(dialog_);
        dialog_ = 0;
        return result;
    }
    const std::string& commandText() const { return text_; }

private:
    host::WindowId control(UINT4 id) const { return host::childById(dialog_, id); }

    void initialise() {
        const host::MenuHandle menu = host::systemMenu(dialog_);
        host::MenuItem separator;
        separator.flags = host::MF_SEPARATOR;
        host::appendMenuItem(menu, separator);
        host::MenuItem resetItem;
        resetItem.id = kSubsetResetCommand;
        resetItem.text = "&Reset Defaults\tF3";
        host::appendMenuItem(menu, resetItem);
        host::setWindowText(control(IDC_SUBSET_NAME), proposedName());
        const CmSubsetSettings& s = mSubsetSettings();
        host::setWindowText(control(IDC_SUBSET_ROW_NUMBERS), s.rows);
        host::setWindowText(control(IDC_SUBSET_CONDITION), s.condition);
        chooseInclude(s.include);
        chooseMode(s.mode);
        host::setFocus(control(IDC_SUBSET_NAME));
    }

    void chooseInclude(bool include) {
        host::setCheck(dialog_, IDC_SUBSET_INCLUDE, include);
        host::setCheck(dialog_, IDC_SUBSET_EXCLUDE, !include);
        host::setWindowText(control(IDC_SUBSET_ROWS_GROUP),
                            include ? "Specify Which Rows to Include" : "Specify Which Rows to Exclude");
    }

    void chooseMode(int mode) {
        host::setCheck(dialog_, IDC_SUBSET_MATCHING, mode == SUBSET_ROWS_MATCHING);
        host::setCheck(dialog_, IDC_SUBSET_BRUSHED, mode == SUBSET_ROWS_BRUSHED);
        host::setCheck(dialog_, IDC_SUBSET_NUMBERED, mode == SUBSET_ROWS_NUMBERED);
        host::enableWindow(control(IDC_SUBSET_CONDITION_BUTTON), mode == SUBSET_ROWS_MATCHING);
        host::enableWindow(control(IDC_SUBSET_ROW_NUMBERS), mode == SUBSET_ROWS_NUMBERED);
    }

    int mode() const {
        if (host::isChecked(dialog_, IDC_SUBSET_BRUSHED))
            return SUBSET_ROWS_BRUSHED;
        return host::isChecked(dialog_, IDC_SUBSET_NUMBERED) ? SUBSET_ROWS_NUMBERED : SUBSET_ROWS_MATCHING;
    }

    void reset() {
        host::setWindowText(control(IDC_SUBSET_CONDITION), "");
        host::setWindowText(control(IDC_SUBSET_ROW_NUMBERS), "");
        mResetSubsetSettings();
        chooseInclude(true);
        chooseMode(SUBSET_ROWS_MATCHING);
        host::setFocus(control(IDC_SUBSET_NAME));
    }

    void accept() {
        CmSubsetChoice choice;
        choice.name = text(dialog_, IDC_SUBSET_NAME);
        choice.condition = text(dialog_, IDC_SUBSET_CONDITION);
        choice.rows = text(dialog_, IDC_SUBSET_ROW_NUMBERS);
        choice.include = host::isChecked(dialog_, IDC_SUBSET_INCLUDE);
        choice.mode = mode();
        UINT4 failed = 0;
        // The checks first: a missing condition or row list keeps the dialog open.
        mSubsetCommandText(choice, failed);
        if (failed == SUBSET_NEEDS_CONDITION) {
            box(STR_SUBSET_NEED_CONDITION);
            host::postMessage(dialog_, host::WM_COMMAND, IDC_SUBSET_CONDITION_BUTTON, 0);
            return;
        }
        if (failed == SUBSET_CONDITION_TOO_LONG) {
            // The condition dialog opens again on the condition, to be shortened.
            box(STR_SUBSET_CONDITION_TOO_LONG);
            host::postMessage(dialog_, host::WM_COMMAND, IDC_SUBSET_CONDITION_BUTTON, 0);
            return;
        }
        if (failed == SUBSET_NEEDS_ROWS) {
            box(STR_SUBSET_NEED_ROWS);
            host::setFocus(control(IDC_SUBSET_ROW_NUMBERS));
            return;
        }
        if (failed == SUBSET_NAME_TOO_LONG) {
            box(STR_SUBSET_NAME_TOO_LONG);
            host::setFocus(control(IDC_SUBSET_NAME));
            return;
        }
        if (failed != 0) {
            // A control character in the name could end the command line early.
            mMessageBox("The name of the new worksheet cannot hold a control character.", "KESTRIX",
                        host::MB_OK | host::MB_ICONEXCLAMATION);
            host::setFocus(control(IDC_SUBSET_NAME));
            return;
        }
        if (choice.mode == SUBSET_ROWS_NUMBERED && !columnsOfEqualLength() &&
            !columnChooser(dialog_, choice.columns))
            return;
        text_ = mSubsetCommandText(choice, failed);
        CmSubsetSettings& s = mSubsetSettings();
        s.mode = choice.mode;
        s.include = choice.include;
        // Both texts are remembered whichever way of choosing rows was taken, so that the next
        // opening shows what the user typed.
        s.condition = mTrimmed(choice.condition);
        s.rows = choice.rows;
        host::endDialog(dialog_, host::IDOK);
    }

    host::LRESULT procedure(const host::Message& m) {
        if (const auto result = host::resettableDialogMessage(
                m, kSubsetResetCommand, [] { subsetHelp(10150); }, [this] { reset(); }))
            return *result;
        if (m.message != host::WM_COMMAND)
            return 0;
        switch (static_cast<UINT4>(m.wParam & 0xFFFF)) {
        case host::IDOK:
            accept();
            break;
        case host::IDCANCEL:
            host::endDialog(dialog_, host::IDCANCEL);
            break;
        case IDC_SUBSET_HELP:
            subsetHelp(10150);
            break;
        case IDC_SUBSET_INCLUDE:
        case IDC_SUBSET_EXCLUDE:
            chooseInclude((m.wParam & 0xFFFF) == IDC_SUBSET_INCLUDE);
            break;
        case IDC_SUBSET_MATCHING:
            chooseMode(SUBSET_ROWS_MATCHING);
            break;
        case IDC_SUBSET_BRUSHED:
            chooseMode(SUBSET_ROWS_BRUSHED);
            break;
        case IDC_SUBSET_NUMBERED:
            chooseMode(SUBSET_ROWS_NUMBERED);
            break;
        case IDC_SUBSET_CONDITION_BUTTON:
            if (conditionDialog(dialog_))
                host::setWindowText(control(IDC_SUBSET_CONDITION), mSubsetSettings().condition);
            break;
        default:
            break;
        }
        return 1;
    }

    host::WindowId dialog_ = 0;
    std::string text_;
};

} // namespace

int mRunSubsetDialog() {
    if (mGetVarInUseCt(COLUMN_VARIABLE) == 0) {
        subsetReport(MSG_NO_DATA_AVAILABLE);
        return 2;
    }
    SubsetDialog dialog;
    const int result = dialog.run();
    if (result == host::IDOK && !dialog.commandText().empty()) {
        mBeginDialogCommand();
        mQueueCommandText(2, dialog.commandText());
        mBusyFlag(1);
    }
    return result;
}

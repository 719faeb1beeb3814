// The Merge Worksheets dialog and its BY and Include sub-dialogs on the window model.
#include "data/manip/merge_dialog.h"
#include "data/manip/subset_dialog.h"

#include "base/cmstring.h"
#include "command/command_help.h"
#include "command/dialog/dialog_commands.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/dialog_reset_keys.h"
#include "host/win/menu.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "services/variable_kind.h"
#include "session/session_output.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <functional>

namespace {

constexpr INT4 kErrorSeverity = 4;

// The dialogs' refusals come while no command runs (the menu item, a dialog's button): they are
// shown in a box, where the user is looking.
void report(UINT4 id, const std::string& title = std::string()) {
    if (title.empty())
        mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, kErrorSeverity, {});
    else
        mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, kErrorSeverity, {title.c_str()});
}

void help(uint32_t context) {
    mOpenGeneralHelpTopic(context);
}

CmWorksheet* worksheetTitled(const std::string& title) {
    CmWorkBook& book = mGetWorkBook();
    return book.mFind(book.mFindByTitle(title.c_str()));
}

std::vector<CmMergeEntry> entriesOf(const CmWorksheet& sheet) {
    std::vector<CmMergeEntry> out;
    for (INT4 c = 1; c <= sheet.mGetLastColumnInUse(); ++c)
        if (sheet.mIsVarInUse(COLUMN_VARIABLE, c))
            out.push_back(mMakeMergeEntry(c, sheet.mHasVarName(COLUMN_VARIABLE, c)
                                                 ? sheet.mGetVarName(COLUMN_VARIABLE, c, false).str()
                                                 : std::string()));
    return out;
}

void resetSide(CmMergeSide& side, const std::string& title) {
    const CmWorksheet* sheet = worksheetTitled(title);
    mResetMergeSide(side, title, sheet != nullptr ? entriesOf(*sheet) : std::vector<CmMergeEntry>{});
}

void fill(host::WindowId dialog, UINT4 id, const std::vector<CmMergeEntry>& entries) {
    while (host::listCount(dialog, id) > 0)
        host::listDeleteString(dialog, id, 0);
    for (const CmMergeEntry& e : entries)
        host::listAddString(dialog, id, e.text);
}

host::WindowId control(host::WindowId dialog, UINT4 id) {
    return host::childById(dialog, id);
}

void addButtons(host::WindowId dialog) {
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "&OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, IDC_MERGE_HELP, "Help");
}

// Runs a sub-dialog whose procedure answers commands; the dialog's result.
int runDialog(host::WindowId owner, const char* name, const char* caption, uint32_t helpContext,
              const std::function<void(host::WindowId)>& build,
              const std::function<void(host::WindowId, UINT4, UINT4)>& command) {
    host::WindowId dialog = 0;
    dialog = host::createDialog(owner, name, caption, [&](const host::Message& m) -> host::LRESULT {
        if (m.message == host::WM_HELP) {
            help(helpContext);
            return 1;
        }
        if (m.message != host::WM_COMMAND)
            return 0;
        const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
        const UINT4 code = static_cast<UINT4>(m.wParam >> 16 & 0xFFFF);
        if (id == IDC_MERGE_HELP)
            help(helpContext);
        else if (id == host::IDCANCEL)
            host::endDialog(dialog, host::IDCANCEL);
        else
            command(dialog, id, code);
        return 1;
    });
    if (dialog == 0)
        return -1;
    build(dialog);
    return host::runModalDialog(dialog);
}

// The BY sub-dialog: pairs of BY columns and the matching options.
void byDialog(host::WindowId owner) {
    CmMergeDialogState& state = mMergeDialogState();
    CmMergeSide a = state.a, b = state.b;
    auto refresh = [&](host::WindowId d) {
        fill(d, IDC_MERGE_AVAILABLE_A, a.availableBy);
        fill(d, IDC_MERGE_AVAILABLE_B, b.availableBy);
        fill(d, IDC_MERGE_BY_A, a.by);
        fill(d, IDC_MERGE_BY_B, b.by);
        host::enableWindow(control(d, IDC_MERGE_BY_ADD), !a.availableBy.empty() && !b.availableBy.empty());
        host::enableWindow(control(d, IDC_MERGE_BY_REMOVE), !a.by.empty() && !b.by.empty());
    };
    auto build = [&](host::WindowId d) {
        host::addControl(d, host::ControlKind::Static, 0, "Top worksheet:");
        host::addControl(d, host::ControlKind::Static, IDC_MERGE_TITLE_A, a.title);
        host::addControl(d, host::ControlKind::Static, 0, "Bottom worksheet:");
        host::addControl(d, host::ControlKind::Static, IDC_MERGE_TITLE_B, b.title);
        host::addControl(d, host::ControlKind::Static, IDC_MERGE_LABEL_AVAILABLE, "A&vailable columns:");
        host::addControl(d, host::ControlKind::ListBox, IDC_MERGE_AVAILABLE_A, "");
        host::addControl(d, host::ControlKind::ListBox, IDC_MERGE_AVAILABLE_B, "");
        host::addControl(d, host::ControlKind::Static, IDC_MERGE_LABEL_BY, "&By columns:");
        host::addControl(d, host::ControlKind::ListBox, IDC_MERGE_BY_A, "");
        host::addControl(d, host::ControlKind::ListBox, IDC_MERGE_BY_B, "");
        host::addControl(d, host::ControlKind::Button, IDC_MERGE_BY_ADD, ">");
        host::addControl(d, host::ControlKind::Button, IDC_MERGE_BY_REMOVE, "<");
        const std::pair<UINT4, const char*> checks[] = {{IDC_MERGE_MULTIPLE_A, "Include &multiple obs"},
                                                        {IDC_MERGE_UNMATCHED_A, "Include u&nmatched obs"},
                                                        {IDC_MERGE_MULTIPLE_B, "Include mu&ltiple obs"},
                                                        {IDC_MERGE_UNMATCHED_B, "Include unma&tched obs"},
                                                        {IDC_MERGE_MISSING, "Include mi&ssing as By level"}};
        for (const auto& [id, label] : checks)
            host::addControl(d, host::ControlKind::CheckBox, id, label);
        host::setCheck(d, IDC_MERGE_MULTIPLE_A, a.multiple);
        host::setCheck(d, IDC_MERGE_UNMATCHED_A, a.unmatched);
        host::setCheck(d, IDC_MERGE_MULTIPLE_B, b.multiple);
        host::setCheck(d, IDC_MERGE_UNMATCHED_B, b.unmatched);
        host::setCheck(d, IDC_MERGE_MISSING, state.missingAsBy);
        addButtons(d);
        refresh(d);
    };
    auto command = [&](host::WindowId d, UINT4 id, UINT4 code) {
        if (id == IDC_MERGE_BY_ADD ||
            ((id == IDC_MERGE_AVAILABLE_A || id == IDC_MERGE_AVAILABLE_B) && code == host::LBN_DBLCLK)) {
            const int ia = host::listSelection(d, IDC_MERGE_AVAILABLE_A);
            const int ib = host::listSelection(d, IDC_MERGE_AVAILABLE_B);
            if (ia < 0 || ib < 0) {
                report(MSG_MERGE_ONE_EACH);
                return;
            }
            a.by.push_back(a.availableBy[static_cast<std::size_t>(ia)]);
            a.availableBy.erase(a.availableBy.begin() + ia);
            b.by.push_back(b.availableBy[static_cast<std::size_t>(ib)]);
            b.availableBy.erase(b.availableBy.begin() + ib);
            refresh(d);
        } else if (id == IDC_MERGE_BY_REMOVE ||
                   ((id == IDC_MERGE_BY_A || id == IDC_MERGE_BY_B) && code == host::LBN_DBLCLK)) {
            const int ia = host::listSelection(d, IDC_MERGE_BY_A);
            const int ib = host::listSelection(d, IDC_MERGE_BY_B);
            if (ia < 0 || ib < 0) {
                report(MSG_MERGE_NO_PAIR);
                return;
            }
            mMoveMergeEntries(a.by, a.availableBy, {ia});
            mMoveMergeEntries(b.by, b.availableBy, {ib});
            refresh(d);
        } else if ((id == IDC_MERGE_BY_A || id == IDC_MERGE_BY_B) && code == 1) {
            // The two BY lists stay paired: a choice in one chooses the same place in the other.
            host::listSetSelection(d, id == IDC_MERGE_BY_A ? IDC_MERGE_BY_B : IDC_MERGE_BY_A,
                                   host::listSelection(d, id));
        } else if (id == host::IDOK) {
            // Each pair must be of one data type and one value order, as MERGE will ask.
            const CmWorksheet* sheetA = worksheetTitled(a.title);
            const CmWorksheet* sheetB = worksheetTitled(b.title);
            for (std::size_t i = 0;
                 sheetA != nullptr && sheetB != nullptr && i < a.by.size() && i < b.by.size(); ++i) {
                const CmVariable* va =
                    sheetA->mFindVariable(static_cast<INT4>(a.by[i].column), COLUMN_VARIABLE);
                const CmVariable* vb =
                    sheetB->mFindVariable(static_cast<INT4>(b.by[i].column), COLUMN_VARIABLE);
                if (va == nullptr || vb == nullptr)
                    continue;
                if ((va->cmVarData.mGeteDataType() == TEXT_DATA) !=
                    (vb->cmVarData.mGeteDataType() == TEXT_DATA)) {
                    report(MSG_MERGE_BY_TYPE);
                    return;
                }
                if (va->cmVarData.mGetValueOrder() != vb->cmVarData.mGetValueOrder()) {
                    report(MSG_MERGE_BY_ORDER);
                    return;
                }
            }
            for (const CmMergeSide* side : {&a, &b}) {
                const CmWorksheet* sheet = worksheetTitled(side->title);
                if (sheet == nullptr || side->by.empty())
                    continue;
                const INT4 rows =
                    sheet->mGetVarRowCt(COLUMN_VARIABLE, static_cast<INT4>(side->by.front().column));
                for (const CmMergeEntry& e : side->by)
                    if (sheet->mGetVarRowCt(COLUMN_VARIABLE, static_cast<INT4>(e.column)) != rows) {
                        report(MSG_MERGE_BY_ROWS, side->title);
                        return;
                    }
            }
            a.hasBy = b.hasBy = !a.by.empty();
            a.multiple = host::isChecked(d, IDC_MERGE_MULTIPLE_A);
            a.unmatched = host::isChecked(d, IDC_MERGE_UNMATCHED_A);
            b.multiple = host::isChecked(d, IDC_MERGE_MULTIPLE_B);
            b.unmatched = host::isChecked(d, IDC_MERGE_UNMATCHED_B);
            state.missingAsBy = host::isChecked(d, IDC_MERGE_MISSING);
            state.a = a;
            state.b = b;
            host::endDialog(d, host::IDOK);
        }
    };
    runDialog(owner, "15003", "Merge Worksheets - By Columns", 9851, build, command);
}

// The Include sub-dialog: the columns of either worksheet to copy.
void includeDialog(host::WindowId owner) {
    CmMergeDialogState& state = mMergeDialogState();
    CmMergeSide a = state.a, b = state.b;
    struct Lists {
        CmMergeSide* side;
        UINT4 excluded, included, first;
    };
    const Lists lists[] = {{&a, IDC_MERGE_EXCLUDED_A, IDC_MERGE_INCLUDED_A, IDC_MERGE_INCLUDE_A_ONE},
                           {&b, IDC_MERGE_EXCLUDED_B, IDC_MERGE_INCLUDED_B, IDC_MERGE_INCLUDE_B_ONE}};
    auto refresh = [&](host::WindowId d) {
        for (const Lists& l : lists) {
            fill(d, l.excluded, l.side->excluded);
            fill(d, l.included, l.side->included);
            host::enableWindow(control(d, l.first), !l.side->excluded.empty());
            host::enableWindow(control(d, l.first + 1), !l.side->excluded.empty());
            host::enableWindow(control(d, l.first + 2), !l.side->included.empty());
            host::enableWindow(control(d, l.first + 3), !l.side->included.empty());
        }
    };
    auto build = [&](host::WindowId d) {
        host::addControl(d, host::ControlKind::Static, IDC_MERGE_TITLE_A, a.title);
        host::addControl(d, host::ControlKind::Static, IDC_MERGE_TITLE_B, b.title);
        for (const Lists& l : lists) {
            const bool first = &l == &lists[0];
            const std::pair<UINT4, const char*> listLabels[] = {
                {first ? IDC_MERGE_LABEL_EXCLUDED_A : IDC_MERGE_LABEL_EXCLUDED_B,
                 first ? "&Exclude Columns:" : "E&xclude Columns:"},
                {first ? IDC_MERGE_LABEL_INCLUDED_A : IDC_MERGE_LABEL_INCLUDED_B,
                 first ? "&Include Columns:" : "I&nclude Columns:"}};
            const UINT4 ids[] = {l.excluded, l.included};
            for (int k = 0; k < 2; ++k) {
                host::addControl(d, host::ControlKind::Static, listLabels[k].first, listLabels[k].second);
                const host::WindowId list = host::addControl(d, host::ControlKind::ListBox, ids[k], "");
                host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
            }
            const char* labels[] = {">", ">>", "<", "<<"};
            for (UINT4 k = 0; k < 4; ++k)
                host::addControl(d, host::ControlKind::Button, l.first + k, labels[k]);
        }
        addButtons(d);
        refresh(d);
    };
    auto command = [&](host::WindowId d, UINT4 id, UINT4 code) {
        for (const Lists& l : lists) {
            const bool add =
                id == l.first || id == l.first + 1 || (id == l.excluded && code == host::LBN_DBLCLK);
            const bool remove =
                id == l.first + 2 || id == l.first + 3 || (id == l.included && code == host::LBN_DBLCLK);
            if (!add && !remove)
                continue;
            const UINT4 source = add ? l.excluded : l.included;
            std::vector<CmMergeEntry>& from = add ? l.side->excluded : l.side->included;
            std::vector<CmMergeEntry>& to = add ? l.side->included : l.side->excluded;
            std::vector<int> chosen = host::listSelectedItems(d, source);
            if (id == l.first + 1 || id == l.first + 3) {
                chosen.clear();
                for (int i = 0; i < static_cast<int>(from.size()); ++i)
                    chosen.push_back(i);
            }
            if (chosen.empty()) {
                if (!from.empty())
                    report(MSG_MERGE_NO_COLUMN);
                else
                    report(add ? MSG_MERGE_NOTHING_TO_SELECT : MSG_MERGE_SELECT_REMOVAL, l.side->title);
                return;
            }
            mMoveMergeEntries(from, to, chosen);
            refresh(d);
            return;
        }
        if (id != host::IDOK)
            return;
        for (const Lists& l : lists)
            if (l.side->included.empty()) {
                report(MSG_MERGE_NEED_INCLUDE, l.side->title);
                return;
            }
        a.allIncluded = a.excluded.empty();
        b.allIncluded = b.excluded.empty();
        state.a = a;
        state.b = b;
        host::endDialog(d, host::IDOK);
    };
    runDialog(owner, "15002", "Merge Worksheets - Include Columns", 9852, build, command);
}

std::string outputProposal() {
    CmString unique;
    mGetWorkBook().mMakeUniqueTitle(unique, CmString(STR_MERGE_WORKSHEET));
    return unique.str();
}

class MergeDialog {
public:
    int run() {
        dialog_ = host::createDialog(host::mainWindow(), "15001", "Merge Worksheets",
                                     [this](const host::Message& m) { return procedure(m); });
        if (dialog_ == 0)
            return -1;
        host::addControl(dialog_, host::ControlKind::Static, 0, "Merge:");
        host::addControl(dialog_, host::ControlKind::Static, IDC_MERGE_TITLE_A, "");
        host::addControl(dialog_, host::ControlKind::Static, 0, "&With:");
        host::addControl(dialog_, host::ControlKind::Static, IDC_MERGE_TITLE_B, "");
        host::addControl(dialog_, host::ControlKind::ListBox, IDC_MERGE_WORKSHEETS, "");
        host::addControl(dialog_, host::ControlKind::Static, 0, "Options");
        host::addControl(dialog_, host::ControlKind::Button, IDC_MERGE_BY_BUTTON, "&By Columns...");
        host::addControl(dialog_, host::ControlKind::Button, IDC_MERGE_INCLUDE_BUTTON, "&Include Columns...");
        host::addControl(dialog_, host::ControlKind::Static, 0, "Ou&tput worksheet name:");
        host::addControl(dialog_, host::ControlKind::Edit, IDC_MERGE_OUTPUT, "");
        addButtons(dialog_);
        const host::MenuHandle menu = host::systemMenu(dialog_);
        host::MenuItem separator;
        separator.flags = host::MF_SEPARATOR;
        host::appendMenuItem(menu, separator);
        host::MenuItem resetItem;
        resetItem.id = kMergeResetCommand;
        resetItem.text = CmString(STR_MERGE_RESET_DEFAULTS).str();
        host::appendMenuItem(menu, resetItem);
        const CmWorksheet* current = mGetCurrentWorksheet();
        titleA_ = current != nullptr ? current->mGetTitle().str() : std::string();
        host::setWindowText(control(dialog_, IDC_MERGE_TITLE_A), titleA_);
        mGetWorkBook().mForEach([this](CmWorksheet& sheet) {
            if (sheet.mGetTitle().str() != titleA_ && sheet.mHasData())
                host::listAddString(dialog_, IDC_MERGE_WORKSHEETS, sheet.mGetTitle().str());
        });
        reset();
        const int result = host::runModalDialog(dialog_);
        dialog_ = 0;
        return result;
    }
    const std::string& commandText() const { return text_; }

private:
    void reset() {
        CmMergeDialogState& state = mMergeDialogState();
        state = CmMergeDialogState{};
        resetSide(state.a, titleA_);
        titleB_.clear();
        chosenBefore_.clear();
        host::setWindowText(control(dialog_, IDC_MERGE_TITLE_B), "");
        host::listSetSelection(dialog_, IDC_MERGE_WORKSHEETS, -1);
        host::enableWindow(control(dialog_, IDC_MERGE_BY_BUTTON), false);
        host::enableWindow(control(dialog_, IDC_MERGE_INCLUDE_BUTTON), false);
        host::setWindowText(control(dialog_, IDC_MERGE_OUTPUT), outputProposal());
        host::setFocus(control(dialog_, IDC_MERGE_WORKSHEETS));
    }

    void chooseB() {
        const int at = host::listSelection(dialog_, IDC_MERGE_WORKSHEETS);
        if (at < 0)
            return;
        titleB_ = host::listItems(dialog_, IDC_MERGE_WORKSHEETS)[static_cast<std::size_t>(at)];
        host::setWindowText(control(dialog_, IDC_MERGE_TITLE_B), titleB_);
        if (titleB_ != chosenBefore_) {
            // Another B: the choices made for the first one no longer apply.
            CmMergeDialogState& state = mMergeDialogState();
            resetSide(state.a, titleA_);
            resetSide(state.b, titleB_);
            chosenBefore_ = titleB_;
        }
        host::enableWindow(control(dialog_, IDC_MERGE_BY_BUTTON), true);
        host::enableWindow(control(dialog_, IDC_MERGE_INCLUDE_BUTTON), true);
    }

    void accept() {
        if (titleB_.empty()) {
            report(MSG_MERGE_NO_SECOND);
            return;
        }
        std::string name = host::windowTitle(control(dialog_, IDC_MERGE_OUTPUT));
        const std::size_t first = name.find_first_not_of(' ');
        name = first == std::string::npos ? std::string()
                                          : name.substr(first, name.find_last_not_of(' ') - first + 1);
        if (name.empty()) {
            report(MSG_MERGE_BAD_OUTPUT);
            return;
        }
        CmString unique;
        mGetWorkBook().mMakeUniqueTitle(unique, CmString(name.c_str()));
        // The name the command would get cut, or its line refused, is refused here.
        if (!mNameFitsCommand(unique.str())) {
            report(MSG_MERGE_NAME_TOO_LONG);
            host::setFocus(control(dialog_, IDC_MERGE_OUTPUT));
            return;
        }
        const CmMergeDialogState& state = mMergeDialogState();
        text_ = mMergeCommandText(unique.str(), state.a, state.b, state.missingAsBy);
        if (text_.empty()) {
            // A control character in the name could end the command line early.
            report(MSG_MERGE_BAD_OUTPUT);
            return;
        }
        host::endDialog(dialog_, host::IDOK);
    }

    host::LRESULT procedure(const host::Message& m) {
        if (const auto result = host::resettableDialogMessage(
                m, kMergeResetCommand, [] { help(9850); }, [this] { reset(); }))
            return *result;
        if (m.message != host::WM_COMMAND)
            return 0;
        const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
        const UINT4 code = static_cast<UINT4>(m.wParam >> 16 & 0xFFFF);
        switch (id) {
        case host::IDOK:
            accept();
            break;
        case host::IDCANCEL:
            host::endDialog(dialog_, host::IDCANCEL);
            break;
        case IDC_MERGE_HELP:
            help(9850);
            break;
        case IDC_MERGE_WORKSHEETS:
            if (code == 1 || code == host::LBN_DBLCLK)
                chooseB();
            break;
        case IDC_MERGE_BY_BUTTON:
            byDialog(dialog_);
            break;
        case IDC_MERGE_INCLUDE_BUTTON:
            includeDialog(dialog_);
            break;
        default:
            break;
        }
        return 1;
    }

    host::WindowId dialog_ = 0;
    std::string titleA_, titleB_, chosenBefore_, text_;
};

} // namespace

int mOpenMergeDialog() {
    int open = 0, withData = 0;
    mGetWorkBook().mForEach([&](CmWorksheet& sheet) {
        ++open;
        withData += sheet.mHasData() ? 1 : 0;
    });
    if (open < 2 || withData < 2) {
        report(MSG_MERGE_TOO_FEW);
        return 0;
    }
    MergeDialog dialog;
    const int result = dialog.run();
    if (result == host::IDOK && !dialog.commandText().empty()) {
        mBeginDialogCommand();
        mQueueCommandText(2, dialog.commandText());
        mBusyFlag(1);
    }
    return result;
}

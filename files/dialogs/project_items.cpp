#include "files/dialogs/project_items.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/engine_text.h"
#include "base/printf_format.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/dialogs/description_dialogs.h"
#include "files/worksheet_file/worksheet_probes.h"
#include "files/workspace/workspace.h"
#include "files/workspace/workspace_entry.h"
#include "host/storage/storage.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

void columnMessage(const std::string& text) {
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK);
}

// Reads the worksheet item into the preview store and runs the preview of the merge or open
// (by the conversion's merge flag); its answer becomes the prepared mark.
void previewItem(const std::string& path, const std::string& entry) {
    _PREVIEWINFO& state = mPreviewInfo();
    std::snprintf(state.szPreparedPath, sizeof state.szPreparedPath, "%s", entry.c_str());
    if (!mConvertProjectWorksheet(path, entry, true)) {
        mReportRunTimeErrors();
        return;
    }
    state.bColumnsPrepared = mRunPreviewDialog(state.bMerge) == 1;
}

} // namespace

std::vector<std::string> mProjectItemEntries(const std::string& path, bool worksheets, bool graphs,
                                             int& graphCount) {
    std::vector<std::string> entries;
    graphCount = 0;
    const auto add = [&](INT4 type, UINT4 label) {
        std::vector<std::string> titles;
        CmWorkSpace::mListItems(path, titles, type);
        for (const std::string& title : titles) {
            entries.push_back(zul::formatPrintf("%s: '%s'", {CmString(label).str(), title}));
            if (label != 10107)
                ++graphCount;
        }
    };
    if (worksheets)
        add(WSPART_WORKSHEET, 10107);
    if (graphs) {
        add(WSPART_GRAPH, 10108);
        for (INT4 type : {WSPART_OPT_PLOT_OLD, WSPART_OPT_PLOT_QUADRATIC, WSPART_OPT_PLOT_FACTORIAL,
                          WSPART_OPT_PLOT_MIXTURE})
            add(type, 10128);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool mReadProjectWorksheetDescription(const std::string& path, const std::string& entry,
                                      CmDescriptionInfo& info) {
    const std::unique_ptr<std::string> name = mGetWorkSpace().mFindItemStorage(path, entry, WSPART_WORKSHEET);
    if (!name)
        return false;
    const uint32_t mode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;
    host::Storage* root = nullptr;
    if (host::openStorageFile(path, mode, &root) != host::S_OK)
        return false;
    bool ok = false;
    host::Storage* sheets = nullptr;
    if (root->openStorage("Worksheets", mode, &sheets) == host::S_OK) {
        host::Storage* sheet = nullptr;
        if (sheets->openStorage(*name, mode, &sheet) == host::S_OK) {
            ok = mReadWorksheetFileDescription(sheet, info) == host::S_OK;
            sheet->release();
        }
        sheets->release();
    }
    root->release();
    return ok;
}

bool mProjectWorksheetHasDescription(const std::string& path, const std::string& entry) {
    CmDescriptionInfo info;
    return mReadProjectWorksheetDescription(path, entry, info) && !info.creator.str().empty();
}

int mRunProjectItemDialog(const std::string& path, bool worksheets, bool graphs) {
    CmWorkSpace& space = mGetWorkSpace();
    space.bListWorksheets = worksheets;
    space.bListGraphs = graphs;
    int graphCount = 0;
    const std::vector<std::string> entries = mProjectItemEntries(path, worksheets, graphs, graphCount);
    host::WindowId dialog = 0;
    const auto choose = [&]() {
        const int at = host::listSelection(dialog, IDC_ITEM_LIST);
        if (at < 0) {
            host::endDialog(dialog, 0);
            return;
        }
        space.mSetChosenItem(entries[static_cast<std::size_t>(at)].c_str());
        host::endDialog(dialog, at + 1);
    };
    const auto selectionChanged = [&]() {
        const int at = host::listSelection(dialog, IDC_ITEM_LIST);
        const bool worksheet = at >= graphCount;
        host::enableWindow(host::childById(dialog, IDC_ITEM_PREVIEW), at >= 0 && worksheet);
        host::enableWindow(host::childById(dialog, IDC_ITEM_DESCRIPTION),
                           at >= 0 && worksheet &&
                               mProjectWorksheetHasDescription(path, entries[static_cast<std::size_t>(at)]));
    };
    const std::string caption = zul::formatPrintf("%s '%s'", {CmString(10109).str(), path});
    dialog = host::createDialog(
        host::mainWindow(), "VIEWPROJECT", caption, [&](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                for (const std::string& entry : entries)
                    host::listAddString(dialog, IDC_ITEM_LIST, entry);
                host::enableWindow(host::childById(dialog, IDC_ITEM_PREVIEW), false);
                host::enableWindow(host::childById(dialog, IDC_ITEM_DESCRIPTION), false);
                if (!entries.empty())
                    host::listSetSelection(dialog, IDC_ITEM_LIST, 0);
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            const uint32_t code = static_cast<uint32_t>((m.wParam >> 16) & 0xFFFF);
            if (id == IDC_ITEM_LIST && code == host::LBN_DBLCLK)
                choose();
            else if (id == IDC_ITEM_LIST)
                selectionChanged();
            else if (id == host::IDOK)
                choose();
            else if (id == host::IDCANCEL)
                host::endDialog(dialog, 0);
            else if (id == IDC_ITEM_PREVIEW) {
                const int at = host::listSelection(dialog, IDC_ITEM_LIST);
                if (at >= graphCount)
                    previewItem(path, entries[static_cast<std::size_t>(at)]);
            } else if (id == IDC_ITEM_DESCRIPTION) {
                const int at = host::listSelection(dialog, IDC_ITEM_LIST);
                CmDescriptionInfo info;
                if (at >= 0 &&
                    mReadProjectWorksheetDescription(path, entries[static_cast<std::size_t>(at)], info)) {
                    info.name = entries[static_cast<std::size_t>(at)].c_str();
                    mShowFileDescription(info, 1);
                }
            }
            return 1;
        });
    if (dialog == 0)
        return 0;
    host::addControl(dialog, host::ControlKind::Static, 0, "&Available Items:");
    host::addControl(dialog, host::ControlKind::ListBox, IDC_ITEM_LIST, "");
    host::addControl(dialog, host::ControlKind::Button, IDC_ITEM_PREVIEW, "&Preview...");
    host::addControl(dialog, host::ControlKind::Button, IDC_ITEM_DESCRIPTION, "&Description...");
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, 9999, "Help");
    const int result = host::runModalDialog(dialog);
    return result > 0 && result <= static_cast<int>(entries.size()) ? result : 0;
}

INT2 mParseTargetColumn(UINT4 index, const std::string& text) {
    std::string target = text;
    target.erase(0, target.find_first_not_of(' ') == std::string::npos ? target.size()
                                                                       : target.find_first_not_of(' '));
    if (target.size() > 5)
        target.resize(5);
    while (!target.empty() && target.back() == ' ')
        target.pop_back();
    if (target.empty()) {
        columnMessage(CmString(10072).str());
        return -1;
    }
    bool valid = target.size() >= 2 && mIsCharColumnAbbr(target[0]) && target[1] != '0';
    for (std::size_t i = 1; valid && i < target.size(); ++i)
        valid = std::isdigit(static_cast<unsigned char>(target[i])) != 0;
    const long number = valid ? std::stol(target.substr(1)) : 0;
    if (!valid || number > 4000) {
        columnMessage(zul::formatPrintf(CmString(10069).str(), {'"', target, '"'}));
        return -1;
    }
    const INT4 owner = mFindColumnId(target.c_str());
    if (owner >= 0 && static_cast<UINT4>(owner) != index) {
        columnMessage(zul::formatPrintf(CmString(10073).str(), {'"', target, '"', owner + 1}));
        return -1;
    }
    if (owner < 0 && !mRegisterColumnIdText(target.c_str(), index))
        return -1;
    return static_cast<INT2>(number - 1);
}

#include "graph/files/manage_graphs_dialog.h"

#include "graph/files/graph_clipboard.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_file_dialogs.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_placement.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/library_helpers.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <vector>

namespace {

using namespace host;

constexpr const char* kWorksheetClosed = "The worksheet has been closed.";

// The finished graphs the list shows, as indexes into mGraphWindows().
std::vector<size_t> listedWindows() {
    std::vector<size_t> out;
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].done && windows[i].doc != ged::mGraphUnderConstruction())
            out.push_back(i);
    return out;
}

// The selected list items as indexes into mGraphWindows().
std::vector<size_t> selectedWindows(WindowId dialog) {
    const std::vector<size_t> listed = listedWindows();
    std::vector<size_t> out;
    for (int item : listSelectedItems(dialog, kManageList))
        if (item >= 0 && static_cast<size_t>(item) < listed.size())
            out.push_back(listed[static_cast<size_t>(item)]);
    return out;
}

INT4 positionOf(size_t window) {
    const CmGraphDoc* doc = mGraphWindows()[window].doc;
    const auto& docs = CmGraphDoc::vcmGraphs;
    const auto it = std::find(docs.begin(), docs.end(), doc);
    return it == docs.end() ? -1 : static_cast<INT4>(it - docs.begin());
}

// The title of the worksheet the graph was drawn from while that worksheet is open; empty once it
// was closed (the graph keeps the title it was drawn under).
std::string openWorksheetTitle(const CmGraphDoc& doc) {
    const std::string title = doc.mGetWorksheetTitle().str();
    if (title.empty())
        return title;
    const OwnerId owner = mFindWorksheetByTitle(title.c_str());
    return owner != 0 && mIsWorksheetOpen(owner) ? title : std::string();
}

void fillList(WindowId dialog) {
    while (listCount(dialog, kManageList) > 0)
        listDeleteString(dialog, kManageList, 0);
    for (size_t window : listedWindows())
        listAddString(dialog, kManageList, mGraphWindows()[window].title);
}

void updateControls(WindowId dialog) {
    const std::vector<size_t> selected = selectedWindows(dialog);
    const size_t n = selected.size();
    const auto enable = [dialog](uint32_t id, bool on) { enableWindow(childById(dialog, id), on); };
    for (uint32_t id : {kManageCopy, kManageFront, kManageMaximize})
        enable(id, n == 1);
    for (uint32_t id :
         {kManageClose, kManageMinimize, kManageRename, kManageRestore, kManageSaveAs, kManageTile})
        enable(id, n >= 1);
    enable(kManageList, !listedWindows().empty());
    enable(kManageOpen, CmGraphDoc::nGraphs() < 100 && ged::mGraphUnderConstruction() == nullptr &&
                            !ged::mInGraphicsPauseMode());
    // The worksheet a single selected graph was drawn from.
    const WindowId worksheet = childById(dialog, kManageWorksheet);
    showWindow(worksheet, n == 1);
    if (n == 1) {
        const CmGraphDoc* doc = mGraphWindows()[selected[0]].doc;
        const std::string title = doc != nullptr ? openWorksheetTitle(*doc) : std::string();
        setWindowText(worksheet, "Worksheet: " + (title.empty() ? std::string(kWorksheetClosed) : title));
    }
}

void reselect(WindowId dialog, const std::vector<int>& items) {
    for (int item : items)
        listSelectItemRange(dialog, kManageList, item, item, true);
}

void projectChanged() {
    if (const WindowId main = mainWindow())
        sendMessage(main, WM_PROJECTCHANGED, 0, 0);
}

// The frame of a graph (0 without windows).
WindowId frameOf(size_t window) {
    const CmGraphDoc* doc = mGraphWindows()[window].doc;
    return doc != nullptr ? doc->mGetFrameWindow() : 0;
}

void command(WindowId dialog, uint32_t id) {
    const std::vector<size_t> selected = selectedWindows(dialog);
    const std::vector<int> items = listSelectedItems(dialog, kManageList);
    switch (id) {
    case kManageOpen: {
        enableWindow(dialog, false);
        std::string path;
        const bool chosen = mGetOpenGraphFileName(path) == 1;
        enableWindow(dialog, true);
        if (chosen && mOpenGraphFile(path, true)) {
            projectChanged();
            fillList(dialog);
        }
        break;
    }
    case kManageClose: {
        // From the last selected to the first, so the positions of the others stay.
        std::vector<INT4> numbers;
        for (size_t window : selected)
            numbers.push_back(mGraphWindows()[window].number);
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
            mCloseGraphWindow(*it);
        fillList(dialog);
        projectChanged();
        break;
    }
    case kManageCopy:
        if (selected.size() == 1)
            mCopyGraphWindowToClipboard(selected[0]);
        break;
    case kManageRename:
        for (size_t window : selected)
            mRenameGraphWindow(window, dialog);
        fillList(dialog);
        reselect(dialog, items);
        break;
    case kManageSaveAs:
        enableWindow(dialog, false);
        for (size_t window : selected)
            mSaveGraphWindowAs(window);
        enableWindow(dialog, true);
        break;
    case kManageTile: {
        std::vector<INT4> positions;
        for (size_t window : selected)
            positions.push_back(positionOf(window));
        const WindowId main = mainWindow();
        ged::mTileGraphs(positions, main != 0 ? windowRect(main) : screenRect());
        break;
    }
    case kManageMinimize:
        for (size_t window : selected)
            if (const WindowId frame = frameOf(window))
                setShowState(frame, ShowState::Minimized);
        break;
    case kManageRestore:
        for (size_t window : selected)
            if (const WindowId frame = frameOf(window))
                setShowState(frame, ShowState::Normal);
        if (!selected.empty())
            if (const WindowId frame = frameOf(selected[0]))
                activateMdiChild(frame);
        break;
    case kManageMaximize:
        if (selected.size() == 1)
            if (const WindowId frame = frameOf(selected[0]))
                setShowState(frame, ShowState::Maximized);
        break;
    case kManageFront:
        if (selected.size() == 1)
            if (const WindowId frame = frameOf(selected[0])) {
                if (showState(frame) == ShowState::Minimized)
                    setShowState(frame, ShowState::Normal);
                activateMdiChild(frame);
            }
        break;
    case kManageHelp:
        ged::mWinHelp(kManageHelpContext, 1);
        break;
    case IDOK:
    case IDCANCEL:
        endDialog(dialog, IDOK);
        return;
    default:
        return;
    }
    updateControls(dialog);
}

} // namespace

void mManageGraphs() {
    hmInitializeHoops();
    const WindowId dialog =
        createDialog(mainWindow(), "ManageGraphs", "Manage Graphs", [](const Message& m) -> LRESULT {
            if (m.message == WM_INITDIALOG) {
                fillList(m.window);
                updateControls(m.window);
            } else if (m.message == WM_COMMAND) {
                const auto id = static_cast<uint32_t>(m.wParam & 0xFFFF);
                if (id == kManageList)
                    updateControls(m.window);
                else
                    command(m.window, id);
            }
            return 0;
        });
    addControl(dialog, ControlKind::ListBox, kManageList, "&Graphs");
    setWindowStyle(childById(dialog, kManageList), LBS_EXTENDEDSEL);
    addControl(dialog, ControlKind::Static, kManageWorksheet, "Worksheet:");
    const struct {
        uint32_t id;
        const char* text;
    } buttons[] = {
        {kManageOpen, "&Open..."},
        {kManageClose, "C&lose"},
        {kManageCopy, "&Copy"},
        {kManageRename, "R&ename..."},
        {kManageSaveAs, "&Save As..."},
        {kManageTile, "&Tile"},
        {kManageMinimize, "Mi&nimize"},
        {kManageRestore, "&Restore"},
        {kManageMaximize, "Ma&ximize"},
        {kManageFront, "Bring to &Front"},
        {IDOK, "&Done"},
        {kManageHelp, "Help"},
    };
    for (const auto& b : buttons)
        addControl(dialog, ControlKind::Button, b.id, b.text);
    ged::mRunGraphDialog(dialog);
}

// The Graphs folder in the list pane: one row per open graph with its name and the title of the
// worksheet it was drawn from, in one of three orders, and what the user does with the selected
// graphs: copy, print, save, close, rename, arrange their windows and append them to the report.
#include "base/assert.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/report_doc.h"
#include "graph/files/graph_clipboard.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_file_dialogs.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_wrap.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_placement.h"
#include "graphdoc/graph_window_list.h"
#include "graphdoc/host_calls.h"
#include "host/app/cmd_target.h"
#include "host/gdi/print_dialog.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "services/ini_values.h"
#include "services/ksx_message.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kWorksheetClosed = "The worksheet has been closed.";
constexpr std::size_t kTitleLength = 256;
constexpr int kLabelEditLimit = 132;
// "Graph descriptions are not yet implemented!"
constexpr INT4 kNoGraphDescriptions = 1036;

CmGraphDoc* graphAt(INT4 position) {
    return CmGraphDoc::mGetGraphDocByPosition(position);
}

// The index of a graph among the graph windows; -1 when it has none.
INT4 windowOf(const CmGraphDoc* graph) {
    if (graph == nullptr)
        return -1;
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].doc == graph)
            return static_cast<INT4>(i);
    return -1;
}

std::string graphName(INT4 position) {
    const INT4 window = windowOf(graphAt(position));
    return window >= 0 ? mGraphWindows()[static_cast<std::size_t>(window)].title : std::string();
}

// The title of the graph's worksheet while that worksheet is open; empty once it was closed.
std::string worksheetTitle(INT4 position) {
    const CmGraphDoc* graph = graphAt(position);
    std::string title = graph != nullptr ? graph->mGetWorksheetTitle().str() : std::string();
    if (!title.empty()) {
        const OwnerId owner = mFindWorksheetByTitle(title.c_str());
        if (owner == 0 || !mIsWorksheetOpen(owner))
            title.clear();
    }
    if (title.size() > kTitleLength)
        title.resize(kTitleLength);
    return title;
}

// The graph's worksheet when it is open, else 0.
OwnerId openWorksheetOf(INT4 position) {
    const std::string title = worksheetTitle(position);
    const OwnerId owner = title.empty() ? 0 : mFindWorksheetByTitle(title.c_str());
    return owner != 0 && mIsWorksheetOpen(owner) ? owner : 0;
}

UINT4 frameOf(INT4 position) {
    const CmGraphDoc* graph = graphAt(position);
    return graph != nullptr ? graph->mGetFrameWindow() : 0;
}

// Graph commands may run while a session command may, or while the graphics pause waits.
bool graphCommandsAllowed() {
    return mProjManCommandAllowed() || ged::mInGraphicsPauseMode();
}

// Disables the main window while several graph windows are worked on.
class MainWindowDisabled {
public:
    MainWindowDisabled() : m_main(host::mainWindow()) {
        if (m_main != 0)
            host::enableWindow(m_main, false);
    }
    ~MainWindowDisabled() {
        if (m_main != 0 && host::isWindow(m_main))
            host::enableWindow(m_main, true);
    }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

private:
    host::WindowId m_main;
};

} // namespace

CmProjManGraphs::~CmProjManGraphs() = default;

std::vector<INT4> CmProjManGraphs::mPositions(const std::vector<INT4>& selection) const {
    std::vector<INT4> positions;
    INT4 unused = -1;
    if (m_pvi4Rows)
        mListGetSelectedObjects(*m_pvi4Rows, selection, -1, positions, unused);
    std::erase_if(positions, [](INT4 p) { return graphAt(p) == nullptr; });
    return positions;
}

INT4 CmProjManGraphs::mSetBrowsed(bool on) {
    CmProjManItem::mSetBrowsed(on);
    if (!m_pvi4Rows || m_pvi4Rows->empty())
        return 0;
    // The frontmost graph window among the main window's children.
    const CmProjManFrame* frame = mProjManFrame();
    const UINT4 client = frame != nullptr ? host::parentWindow(frame->mGetWindow()) : 0;
    std::vector<UINT4> frames;
    for (const CmGraphDoc* graph : CmGraphDoc::vcmGraphs)
        if (graph != nullptr && graph->mGetFrameWindow() != 0)
            frames.push_back(graph->mGetFrameWindow());
    if (client != 0)
        for (const host::WindowId child : host::childWindows(client))
            if (std::find(frames.begin(), frames.end(), child) != frames.end())
                return static_cast<INT4>(child);
    mAssert("pcWndNext", "ProjManGraphs", __LINE__);
    return 0;
}

void CmProjManGraphs::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    const INT4* widths = mKindColumns().widths.data();
    mListInsertColumn(list, 0, "Graph", widths);
    mListInsertColumn(list, 1, "Worksheet", widths);
    mFillListPane(pane);
}

void CmProjManGraphs::mLeaveListPane(CmProjManListView* pane) {
    mListGetColumnWidths(pane->mGetControl(), 2, mKindColumns().widths.data());
}

void CmProjManGraphs::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    host::listSetRedraw(list, false);
    const INT4 n = CmGraphDoc::nGraphs();
    m_pvi4Rows = std::make_unique<std::vector<INT4>>();
    m_pvi4Rows->reserve(static_cast<std::size_t>(n));
    if (m_i4SortKey == 0 || m_i4SortKey == 2) {
        std::vector<std::pair<std::string, INT4>> keyed;
        for (INT4 position = 0; position < n; ++position)
            keyed.emplace_back(m_i4SortKey == 0 ? worksheetTitle(position) : graphName(position), position);
        // The locale's collation; equal keys keep the order of creation.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return std::strcoll(a.first.c_str(), b.first.c_str()) < 0;
        });
        for (const auto& entry : keyed)
            m_pvi4Rows->push_back(entry.second);
    } else {
        for (INT4 position = 0; position < n; ++position)
            m_pvi4Rows->push_back(position);
    }
    mListFinishFill(list, n, false);
}

void CmProjManGraphs::mGetListText(INT4 row, INT4 column, std::string& text) {
    if (column != 0 && column != 1) {
        mAssert("false", "ProjManGraphs", __LINE__);
        return;
    }
    if (!m_pvi4Rows || row < 0 || row >= static_cast<INT4>(m_pvi4Rows->size()))
        return;
    const INT4 position = (*m_pvi4Rows)[static_cast<std::size_t>(row)];
    if (column == 0) {
        text = graphName(position);
    } else {
        text = worksheetTitle(position);
        if (text.empty())
            text = kWorksheetClosed;
    }
}

bool CmProjManGraphs::mCanActivateSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    return selection.size() == 1;
}

void CmProjManGraphs::mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                                         INT4 first) {
    mDoListCommand(PML_BRING_GRAPH_TO_FRONT, pane, selection, first);
}

bool CmProjManGraphs::mBeginListLabelEdit(CmProjManListView*, UINT4 edit, INT4) {
    if (edit != 0)
        host::editSetLimit(edit, kLabelEditLimit);
    return true;
}

void CmProjManGraphs::mEndListLabelEdit(CmProjManListView*, const std::string&, const std::string& newText,
                                        INT4 row) {
    if (newText.empty() || !m_pvi4Rows || row < 0 || row >= static_cast<INT4>(m_pvi4Rows->size()))
        return;
    const INT4 window = windowOf(graphAt((*m_pvi4Rows)[static_cast<std::size_t>(row)]));
    if (window < 0 || !mSetGraphWindowTitle(static_cast<std::size_t>(window), newText))
        return;
    ged::mProjManUpdateGraphInfo();
    if (const host::WindowId main = host::mainWindow())
        host::sendMessage(main, WM_PROJECTCHANGED, 0, 0);
}

void CmProjManGraphs::mDoCopy(const std::vector<INT4>& selection) {
    const std::vector<INT4> positions = mPositions(selection);
    if (positions.empty())
        return;
    MainWindowDisabled disabled;
    CmGraphDoc::mSetCurrentGraph(positions.front());
    mCopyGraphToClipboard(graphAt(positions.front()));
}

void CmProjManGraphs::mTile(const std::vector<INT4>& selection, bool withWorksheet) {
    const std::vector<INT4> positions = mPositions(selection);
    if (positions.empty())
        return;
    std::vector<UINT4> frames;
    if (withWorksheet) {
        // The data window is not tiled with the graphs: it is made current and brought up behind
        // the project manager, and the graphs are tiled in front of it.
        if (const OwnerId owner = openWorksheetOf(positions.front())) {
            mProjManBringWorksheetWindowToFront(owner, false);
            mSetCurrentWorksheet(owner);
        }
    }
    for (const INT4 position : positions)
        if (const UINT4 frame = frameOf(position))
            frames.push_back(frame);
    if (frames.empty())
        return;
    const host::WindowId main = host::mainWindow();
    host::Rect area = main != 0 ? host::windowRect(main) : host::screenRect();
    const CmProjManFrame* projMan = mProjManFrame();
    if (m_bBrowsed && projMan != nullptr)
        area.left = std::min(host::windowRect(projMan->mGetWindow()).right, area.right);
    const std::vector<host::Rect> tiles = ged::mTileRects(frames.size(), area.width(), area.height());
    for (std::size_t i = 0; i < frames.size() && i < tiles.size(); ++i) {
        if (host::showState(frames[i]) != host::ShowState::Normal)
            host::setShowState(frames[i], host::ShowState::Normal);
        host::Rect place = tiles[i];
        place.left += area.left;
        place.right += area.left;
        place.top += area.top;
        place.bottom += area.top;
        host::moveWindow(frames[i], place);
        host::setWindowZOrder(frames[i], 0);
    }
    // The project manager stays in front of the tiled windows.
    if (projMan != nullptr)
        host::setWindowZOrder(projMan->mGetWindow(), 0);
}

void CmProjManGraphs::mDoListCommand(INT4 operation, CmProjManListView* pane,
                                     const std::vector<INT4>& selection, INT4 first) {
    const std::vector<INT4> positions = mPositions(selection);
    if (positions.empty())
        return;
    switch (operation) {
    case PML_APPEND_TO_REPORT:
        for (const INT4 row : selection) {
            mDoCopy({row});
            mGetReportDoc().mPasteAtEnd(true, true);
        }
        break;
    case PML_COPY:
        mDoCopy(selection);
        break;
    case PML_CLOSE_OR_DELETE: {
        // From the highest position down, so that the positions still to close keep their graphs.
        std::vector<INT4> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        MainWindowDisabled disabled;
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            const INT4 window = windowOf(graphAt(*it));
            if (window >= 0)
                mCloseGraphWindow(mGraphWindows()[static_cast<std::size_t>(window)].number);
            else if (CmGraphDoc* graph = graphAt(*it))
                ged::mCloseGraphDocument(graph, true);
            if (pane != nullptr)
                mFillListPane(pane);
        }
        break;
    }
    case PML_BRING_GRAPH_TO_FRONT:
        if (const UINT4 frame = frameOf(positions.front())) {
            if (m_bBrowsed)
                g_cmProjManBrowser.mShowWindow(frame, m_pcmTreeView);
            else
                mPlaceWindowInFront(frame);
        }
        break;
    case PML_MAXIMIZE:
        if (const UINT4 frame = frameOf(positions.front()))
            host::setShowState(frame, host::ShowState::Maximized);
        break;
    case PML_MINIMIZE:
        for (auto it = positions.rbegin(); it != positions.rend(); ++it)
            if (const UINT4 frame = frameOf(*it))
                host::setShowState(frame, host::ShowState::Minimized);
        break;
    case PML_RESTORE: {
        mRestoreMaximizedChild();
        {
            MainWindowDisabled disabled;
            for (auto it = positions.rbegin(); it != positions.rend(); ++it)
                if (const UINT4 frame = frameOf(*it))
                    host::setShowState(frame, host::ShowState::Normal);
        }
        if (const CmProjManFrame* projMan = mProjManFrame())
            host::activateMdiChild(projMan->mGetWindow());
        break;
    }
    case PML_PRINT_SELECTION: {
        host::gdi::PrintChoice choice = host::gdi::showPrintDialog(false);
        if (!choice.device)
            break;
        for (const INT4 position : positions) {
            const INT4 window = windowOf(graphAt(position));
            if (window >= 0)
                mPrintGraphOn(static_cast<std::size_t>(window), *choice.device);
        }
        break;
    }
    case PML_SAVE_SELECTION_AS: {
        MainWindowDisabled disabled;
        for (const INT4 position : positions) {
            CmGraphDoc::mSetCurrentGraph(position);
            const INT4 window = windowOf(graphAt(position));
            if (window >= 0)
                mSaveGraphWindowAs(static_cast<std::size_t>(window));
        }
        break;
    }
    case PML_SET_DESCRIPTION:
        mQueueMessage(kNoGraphDescriptions, ERROR_MSG);
        break;
    case PML_LUCIDORA:
        if (const CmGraphDoc* graph = graphAt(positions.front());
            graph != nullptr && graph->mLucidoraID() > 0)
            mDisplayLucidoraID(graph->mLucidoraID());
        break;
    case PML_TILE:
        mTile(selection, false);
        break;
    case PML_TILE_WITH_WORKSHEET:
        mTile(selection, true);
        break;
    case PML_BRING_WORKSHEET_TO_FRONT:
        if (const OwnerId owner = openWorksheetOf(positions.front())) {
            mProjManBringWorksheetWindowToFront(owner);
            mSetCurrentWorksheet(owner);
        }
        break;
    default:
        CmProjManSortedItem::mDoListCommand(operation, pane, selection, first);
    }
}

void CmProjManGraphs::mUpdateListCommand(INT4 operation, CmProjManListView* pane,
                                         const std::vector<INT4>& selection, INT4 first,
                                         host::app::CommandUI& ui) {
    const std::vector<INT4> positions = mPositions(selection);
    const bool one = positions.size() == 1;
    switch (operation) {
    case PML_APPEND_TO_REPORT:
    case PML_CLOSE_OR_DELETE:
    case PML_PRINT_SELECTION:
    case PML_SAVE_SELECTION_AS:
    case PML_TILE:
        ui.enable(graphCommandsAllowed());
        break;
    case PML_COPY:
    case PML_RENAME:
        ui.enable(one && graphCommandsAllowed());
        break;
    case PML_BRING_GRAPH_TO_FRONT:
    case PML_MAXIMIZE:
        ui.enable(one);
        break;
    case PML_LUCIDORA:
        ui.enable(one && graphAt(positions.front())->mLucidoraID() > 0);
        break;
    case PML_TILE_WITH_WORKSHEET: {
        bool same = !positions.empty();
        for (const INT4 position : positions)
            same = same && worksheetTitle(position) == worksheetTitle(positions.front());
        ui.enable(same && openWorksheetOf(positions.front()) != 0);
        break;
    }
    case PML_BRING_WORKSHEET_TO_FRONT:
        ui.enable(one && openWorksheetOf(positions.front()) != 0);
        break;
    case PML_PRINT_WINDOW:
        ui.setText("&Print Selected Graphs...\tCtrl+P");
        ui.enable(!positions.empty() && graphCommandsAllowed());
        break;
    case PML_SAVE_WINDOW_AS:
        ui.setText("Sa&ve Selected Graphs As...");
        ui.enable(!positions.empty() && graphCommandsAllowed());
        break;
    default:
        CmProjManSortedItem::mUpdateListCommand(operation, pane, selection, first, ui);
    }
}

void CmProjManGraphs::mDoTreeCommand(INT4 operation) {
    if (operation == PMT_SORT_BY_WORKSHEET || operation == PMT_SORT_BY_ORDER ||
        operation == PMT_SORT_BY_NAME) {
        const INT4 key = operation == PMT_SORT_BY_WORKSHEET ? 0 : operation == PMT_SORT_BY_ORDER ? 1 : 2;
        if (key != m_i4SortKey) {
            m_i4SortKey = key;
            mRefresh();
        }
        return;
    }
    CmProjManSortedItem::mDoTreeCommand(operation);
}

void CmProjManGraphs::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    if (operation == PMT_SORT_BY_WORKSHEET)
        ui.setCheck(m_i4SortKey == 0 ? 1 : 0);
    else if (operation == PMT_SORT_BY_ORDER)
        ui.setCheck(m_i4SortKey == 1 ? 1 : 0);
    else if (operation == PMT_SORT_BY_NAME)
        ui.setCheck(m_i4SortKey == 2 ? 1 : 0);
    else
        CmProjManSortedItem::mUpdateTreeCommand(operation, ui);
}

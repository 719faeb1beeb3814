// The Session and History items in the list pane: the session window's sections (one row per
// block of output, with its title and worksheet) and the command history's lines, and what the
// user does with the selected rows: copy, print, delete, retitle, jump to them, append them to
// the report or hand history lines to the Command Line Editor.
#include "base/assert.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "files/projman/projman_tree.h"
#include "files/projman/report_doc.h"
#include "graph/files/graph_clipboard.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/host_calls.h"
#include "host/app/cmd_target.h"
#include "host/gdi/print_dialog.h"
#include "host/resource/strings.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "services/ini_values.h"
#include "session/history.h"
#include "session/line_store.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <clocale>
#include <cstring>

namespace {

constexpr const char* kGraphClosed = "(The graph has been closed.)";
// Five blanks set a built-in graph's section title off in the list.
constexpr const char* kGraphIndent = "     ";
constexpr std::size_t kSessionTitleLength = 135;
constexpr std::size_t kSortKeyLength = 256;
constexpr int kSessionLabelEditLimit = 132;
// The code page's long dash, shown as a hyphen.
constexpr char kLongDash = static_cast<char>(151);

std::string caption() {
    std::string s;
    host::loadString(9998, s);
    return s.empty() ? std::string("KESTRIX") : s;
}

bool askYesNo(const std::string& question) {
    return host::showMessageBox(host::mainWindow(), question, caption(),
                                host::MB_YESNO | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2) ==
           host::IDYES;
}

std::string lineText(INT4 line) {
    const CmSession& session = mSessionView();
    if (line < 0 || line >= session.lineCount())
        return std::string();
    return session.line(line).text;
}

bool isBuiltIn(CmGraphDoc* graph) {
    return graph != nullptr && graph->mIsBuiltInGraph();
}

// The index of a graph among the graph windows; -1 when it has none.
INT4 sessionGraphWindow(const CmGraphDoc* graph) {
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].doc == graph)
            return static_cast<INT4>(i);
    return -1;
}

std::string ownerWorksheetTitle(OwnerId owner) {
    const CmWorksheet* w = owner != 0 ? mFindWorksheet(owner) : nullptr;
    return w != nullptr ? w->mGetTitle().str() : std::string();
}

// Sorts (key, value) pairs by the locale's collation of the keys, equal keys in their order.
void sortByKeys(std::vector<std::pair<std::string, INT4>>& keyed) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::strcoll(a.first.c_str(), b.first.c_str()) < 0;
    });
}

// The graph's new title, as the graph windows' rename does: the project manager is told and the
// project marked changed.
void retitleGraph(CmGraphDoc* graph, const std::string& title) {
    const INT4 window = sessionGraphWindow(graph);
    if (window < 0 || !mSetGraphWindowTitle(static_cast<std::size_t>(window), title))
        return;
    ged::mProjManUpdateGraphInfo();
    if (const host::WindowId main = host::mainWindow())
        host::sendMessage(main, WM_PROJECTCHANGED, 0, 0);
}

void printRanges(const std::vector<std::pair<INT4, INT4>>& ranges) {
    if (ranges.empty())
        return;
    host::gdi::PrintChoice choice = host::gdi::showPrintDialog(false);
    if (choice.device)
        mSessionView().mPrintRanges(choice.device.get(), ranges);
}

} // namespace

// ---- Session ----

CmProjManSession::~CmProjManSession() = default;

void CmProjManSession::mLoadSettings() {
    CmProjManSortedItem::mLoadSettings();
    if (!m_bBrowsed)
        return;
    bool windowBrowsed = false;
    mReadYesNo(kProjManSection, "SessionWindowBrowsed", windowBrowsed);
    g_cmProjManBrowser.mSetBrowsedWindow(windowBrowsed ? mProjManSessionFrame() : 0);
}

void CmProjManSession::mSaveSettings() {
    CmProjManSortedItem::mSaveSettings();
    const UINT4 frame = mProjManSessionFrame();
    mWriteYesNo(kProjManSection, "SessionWindowBrowsed",
                m_bBrowsed && frame != 0 && g_cmProjManBrowser.mGetBrowsedWindow() == frame);
}

INT4 CmProjManSession::mSetBrowsed(bool on) {
    CmProjManItem::mSetBrowsed(on);
    return static_cast<INT4>(mProjManSessionFrame());
}

void CmProjManSession::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    mListSetEditLabels(list, true);
    host::listSetImageList(list, host::createImageList(16, 16, 11, 255));
    const INT4* widths = mKindColumns().widths.data();
    mListInsertColumn(list, 0, "Session", widths);
    mListInsertColumn(list, 1, "Worksheet", widths);
    mFillListPane(pane);
}

void CmProjManSession::mLeaveListPane(CmProjManListView* pane) {
    mListGetColumnWidths(pane->mGetControl(), 2, mKindColumns().widths.data());
    m_pvi4Rows.reset();
}

void CmProjManSession::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    const CmSession& session = mSessionView();
    m_pvi4Rows = std::make_unique<std::vector<INT4>>();
    session.mListSectionLines(*m_pvi4Rows, m_bIncludeClosedGraphs);
    host::listSetRedraw(list, false);
    if (m_i4SortKey == 0 || m_i4SortKey == 2) {
        std::vector<std::pair<std::string, INT4>> keyed;
        for (const INT4 line : *m_pvi4Rows) {
            std::string key =
                m_i4SortKey == 0 ? ownerWorksheetTitle(session.mSectionWorksheet(line)) : lineText(line);
            if (key.size() > kSortKeyLength)
                key.resize(kSortKeyLength);
            keyed.emplace_back(std::move(key), line);
        }
        sortByKeys(keyed);
        m_pvi4Rows->clear();
        for (const auto& entry : keyed)
            m_pvi4Rows->push_back(entry.second);
    }
    mListFinishFill(list, static_cast<INT4>(m_pvi4Rows->size()), true);
}

INT4 CmProjManSession::mSectionOfRow(INT4 row) const {
    if (!m_pvi4Rows || row < 0 || row >= static_cast<INT4>(m_pvi4Rows->size()))
        return -1;
    return (*m_pvi4Rows)[static_cast<std::size_t>(row)];
}

void CmProjManSession::mGetListText(INT4 row, INT4 column, std::string& text) {
    text.clear();
    const INT4 line = mSectionOfRow(row);
    if (line < 0)
        return;
    const CmSession& session = mSessionView();
    CmGraphDoc* graph = session.mSectionGraph(line);
    if (column == 0) {
        std::string title = lineText(line);
        if (title.size() > kSessionTitleLength)
            title.resize(kSessionTitleLength);
        std::replace(title.begin(), title.end(), kLongDash, '-');
        text = isBuiltIn(graph) ? kGraphIndent + title : title;
    } else if (column == 1) {
        if (session.mSectionIsGraph(line) && graph == nullptr)
            text = kGraphClosed;
        else
            text = ownerWorksheetTitle(session.mSectionWorksheet(line));
    } else {
        mAssert("false", "ProjManSession", __LINE__);
    }
}

INT4 CmProjManSession::mGetListImage(INT4 row) {
    const INT4 line = mSectionOfRow(row);
    const CmSession& session = mSessionView();
    if (line < 0 || !session.mSectionIsGraph(line))
        return 9;
    return isBuiltIn(session.mSectionGraph(line)) ? 10 : 8;
}

bool CmProjManSession::mCanActivateSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    return selection.size() == 1;
}

void CmProjManSession::mActivateSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    mDoGoTo(selection);
}

bool CmProjManSession::mBeginListLabelEdit(CmProjManListView*, UINT4 edit, INT4 row) {
    const INT4 line = mSectionOfRow(row);
    if (edit != 0) {
        if (line >= 0 && isBuiltIn(mSessionView().mSectionGraph(line)))
            host::setWindowText(edit, lineText(line));
        host::editSetLimit(edit, kSessionLabelEditLimit);
    }
    return true;
}

void CmProjManSession::mEndListLabelEdit(CmProjManListView*, const std::string&, const std::string& newText,
                                         INT4 row) {
    const INT4 line = mSectionOfRow(row);
    if (newText.empty() || line < 0)
        return;
    if (CmGraphDoc* graph = mSessionView().mSectionGraph(line))
        retitleGraph(graph, newText);
    else
        mSessionView().mSetLineText(line, newText);
}

std::vector<std::pair<INT4, INT4>> CmProjManSession::mLineRanges(const std::vector<INT4>& selection,
                                                                 bool sorted) const {
    std::vector<std::pair<INT4, INT4>> ranges;
    std::vector<INT4> starts;
    for (const INT4 row : selection)
        if (const INT4 line = mSectionOfRow(row); line >= 0)
            starts.push_back(line);
    if (starts.empty()) {
        mAssert("i4SectionCt > 0", "ProjManSession", __LINE__);
        return ranges;
    }
    if (sorted)
        std::sort(starts.begin(), starts.end());
    const CmSession& session = mSessionView();
    for (const INT4 start : starts) {
        const INT4 end = session.mSectionEnd(start);
        if (!ranges.empty() && start == ranges.back().second + 1)
            ranges.back().second = end;
        else
            ranges.emplace_back(start, end);
    }
    return ranges;
}

void CmProjManSession::mDoCopy(const std::vector<INT4>& selection) {
    if (selection.empty())
        return;
    const INT4 line = mSectionOfRow(selection.front());
    if (CmGraphDoc* graph = line >= 0 ? mSessionView().mSectionGraph(line) : nullptr) {
        if (selection.size() != 1)
            mAssert("rvi4Selected.size() == 1", "ProjManSession", __LINE__);
        mCopyGraphToClipboard(graph);
        return;
    }
    const std::vector<std::pair<INT4, INT4>> ranges = mLineRanges(selection, false);
    if (!ranges.empty())
        mSessionView().mCopySections(ranges);
}

void CmProjManSession::mDoGoTo(const std::vector<INT4>& selection) {
    const INT4 line = selection.empty() ? -1 : mSectionOfRow(selection.front());
    if (line < 0)
        return;
    CmSession& session = mSessionView();
    session.mGoToLine(line + 1);
    CmGraphDoc* graph = session.mSectionGraph(line);
    const UINT4 target = graph != nullptr ? graph->mGetFrameWindow() : mProjManSessionFrame();
    if (target == 0)
        return;
    if (m_bBrowsed)
        g_cmProjManBrowser.mShowWindow(target, m_pcmTreeView);
    else
        mPlaceWindowInFront(target);
}

void CmProjManSession::mDoAppendToReport(const std::vector<INT4>& selection) {
    CmSession& session = mSessionView();
    CmReportDoc& report = mGetReportDoc();
    const auto hasGraph = [this, &session](INT4 row) {
        const INT4 line = mSectionOfRow(row);
        return line >= 0 && session.mSectionGraph(line) != nullptr;
    };
    std::size_t at = 0;
    while (at < selection.size()) {
        // A run of text sections goes as one copy; a run of graph sections one graph at a time.
        std::vector<INT4> texts;
        for (; at < selection.size() && !hasGraph(selection[at]); ++at)
            texts.push_back(selection[at]);
        if (!texts.empty()) {
            mDoCopy(texts);
            report.mPasteAtEnd(true, false);
        }
        for (; at < selection.size() && hasGraph(selection[at]); ++at) {
            const INT4 line = mSectionOfRow(selection[at]);
            report.mAppendGraph(session.mSectionGraph(line), line);
        }
    }
}

void CmProjManSession::mDoListCommand(INT4 operation, CmProjManListView* pane,
                                      const std::vector<INT4>& selection, INT4 first) {
    if (selection.empty())
        return;
    CmSession& session = mSessionView();
    const INT4 line = mSectionOfRow(selection.front());
    switch (operation) {
    case PML_APPEND_TO_REPORT:
        mDoAppendToReport(selection);
        break;
    case PML_COPY:
        mDoCopy(selection);
        break;
    case PML_CLOSE_OR_DELETE: {
        const std::vector<std::pair<INT4, INT4>> ranges = mLineRanges(selection, true);
        if (ranges.empty())
            break;
        session.mDeleteLineRanges(ranges);
        if (pane != nullptr)
            mFillListPane(pane);
        break;
    }
    case PML_GO_TO:
        mDoGoTo(selection);
        break;
    case PML_PRINT_SELECTION:
        printRanges(mLineRanges(selection, false));
        break;
    case PML_LUCIDORA:
        session.mShowSectionHelp(line);
        break;
    case PML_BRING_WORKSHEET_TO_FRONT: {
        const OwnerId owner = line >= 0 ? session.mSectionWorksheet(line) : 0;
        if (owner == 0) {
            mAssert("pcmWorksheet", "ProjManSession", __LINE__);
            break;
        }
        mProjManBringWorksheetWindowToFront(owner);
        mSetCurrentWorksheet(owner);
        break;
    }
    default:
        CmProjManSortedItem::mDoListCommand(operation, pane, selection, first);
    }
}

void CmProjManSession::mUpdateListCommand(INT4 operation, CmProjManListView* pane,
                                          const std::vector<INT4>& selection, INT4 first,
                                          host::app::CommandUI& ui) {
    const CmSession& session = mSessionView();
    const bool one = selection.size() == 1;
    const INT4 line = selection.empty() ? -1 : mSectionOfRow(selection.front());
    const auto hasGraph = [this, &session](INT4 row) {
        const INT4 l = mSectionOfRow(row);
        return l >= 0 && session.mSectionGraph(l) != nullptr;
    };
    switch (operation) {
    case PML_COPY:
        ui.enable(!selection.empty() && (std::none_of(selection.begin(), selection.end(), hasGraph) ||
                                         (one && hasGraph(selection.front()))));
        break;
    case PML_CLOSE_OR_DELETE:
    case PML_PRINT_SELECTION:
        ui.enable(!selection.empty());
        break;
    case PML_GO_TO:
        if (one) {
            ui.setText(hasGraph(selection.front()) ? "Bring Graph to Front" : "Go To Title");
            ui.enable(true);
        } else {
            ui.setText("Go To");
            ui.enable(false);
        }
        break;
    case PML_LUCIDORA:
        ui.enable(one && session.mGetSectionHelpId(line) > 0);
        break;
    case PML_BRING_WORKSHEET_TO_FRONT:
        ui.enable(one && line >= 0 && session.mSectionWorksheet(line) != 0);
        break;
    case PML_PRINT_WINDOW:
        ui.setText("&Print...\tCtrl+P");
        ui.enable(!selection.empty());
        break;
    default:
        CmProjManSortedItem::mUpdateListCommand(operation, pane, selection, first, ui);
    }
}

void CmProjManSession::mDoTreeCommand(INT4 operation) {
    CmSession& session = mSessionView();
    switch (operation) {
    case PMT_BRING_TO_FRONT:
        mPlaceWindowInFront(mProjManSessionFrame());
        break;
    case PMT_SORT_BY_WORKSHEET:
    case PMT_SORT_BY_ORDER:
    case PMT_SORT_BY_NAME: {
        const INT4 key = operation == PMT_SORT_BY_WORKSHEET ? 0 : operation == PMT_SORT_BY_ORDER ? 1 : 2;
        if (key != m_i4SortKey) {
            m_i4SortKey = key;
            mRefresh();
        }
        break;
    }
    case PMT_CLEAR_WINDOW:
        if (askYesNo(
                "Do you really want to clear the Session window content? This action cannot be undone.")) {
            session.mClearAll();
            mRefresh();
        }
        break;
    case PMT_PRINT:
        printRanges({{0, session.lineCount() - 1}});
        break;
    case PMT_SAVE_AS:
        session.mSaveAs();
        break;
    default:
        CmProjManSortedItem::mDoTreeCommand(operation);
    }
}

void CmProjManSession::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    switch (operation) {
    case PMT_SORT_BY_WORKSHEET:
        ui.setCheck(m_i4SortKey == 0 ? 1 : 0);
        break;
    case PMT_SORT_BY_ORDER:
        ui.setCheck(m_i4SortKey == 1 ? 1 : 0);
        break;
    case PMT_SORT_BY_NAME:
        ui.setCheck(m_i4SortKey == 2 ? 1 : 0);
        break;
    case PMT_PRINT_WINDOW:
        ui.setText("&Print Session Window...\tCtrl+P");
        ui.enable(true);
        break;
    case PMT_SAVE_WINDOW_AS:
        ui.setText("Sa&ve Session Window As...");
        ui.enable(true);
        break;
    default:
        CmProjManSortedItem::mUpdateTreeCommand(operation, ui);
    }
}

// ---- History ----

CmProjManHistory::~CmProjManHistory() {
    if (m_list != 0 && mHistory().mGetListPane() == m_list)
        mHistory().mSetListPane(0);
}

void CmProjManHistory::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    mListSetEditLabels(list, false);
    mListInsertColumn(list, 0, "History", mProjManKinds().history.widths.data());
    mFillListPane(pane);
    m_list = list;
    mHistory().mSetListPane(list);
}

void CmProjManHistory::mLeaveListPane(CmProjManListView* pane) {
    mListGetColumnWidths(pane->mGetControl(), 1, mProjManKinds().history.widths.data());
    if (mHistory().mGetListPane() == pane->mGetControl())
        mHistory().mSetListPane(0);
    m_list = 0;
}

void CmProjManHistory::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    host::listSetRedraw(list, false);
    mListFinishFill(list, mHistory().mGetCount(), true);
    // The last line gets the focus and is the one line selected (the end of the fill may have
    // selected the first).
    for (INT4 row = mListFirstSelected(list); row >= 0; row = mListNextSelected(list, row))
        host::listSetRowState(list, row, host::LVIS_SELECTED, 0);
    mListSendKey(list, host::VK_END, false, false);
    if (const INT4 last = mHistory().mGetCount() - 1;
        last >= 0 && !(host::listRowState(list, last) & host::LVIS_SELECTED))
        mListSendCtrlSpace(list);
}

void CmProjManHistory::mGetListText(INT4 row, INT4 column, std::string& text) {
    if (column == 0)
        mHistory().mGetLine(row, text);
    else
        mAssert("false", "ProjManHistory", __LINE__);
}

bool CmProjManHistory::mGetSelectionText(CmProjManListView*, const std::vector<INT4>& selection, INT4,
                                         std::string& text) {
    if (selection.empty())
        return false;
    text.clear();
    std::string line;
    for (const INT4 row : selection) {
        mHistory().mGetLine(row, line);
        text += line + "\r\n";
    }
    return true;
}

bool CmProjManHistory::mCanActivateSelection(CmProjManListView*, const std::vector<INT4>& selection, INT4) {
    return mProjManCommandAllowed() && !selection.empty();
}

void CmProjManHistory::mActivateSelection(CmProjManListView* pane, const std::vector<INT4>& selection,
                                          INT4 first) {
    mDoListCommand(PML_COMMAND_LINE_EDITOR, pane, selection, first);
}

void CmProjManHistory::mDoListCommand(INT4 operation, CmProjManListView* pane,
                                      const std::vector<INT4>& selection, INT4 first) {
    if (selection.empty())
        return;
    CmHistory& history = mHistory();
    switch (operation) {
    case PML_COMMAND_LINE_EDITOR: {
        std::string text;
        if (!mGetSelectionText(pane, selection, first, text))
            break;
        const host::WindowId focus = host::focusWindow();
        mProjManShowCommandLineEditor(text);
        if (focus != 0 && host::isWindow(focus))
            host::setFocus(focus);
        break;
    }
    case PML_COPY:
        history.mCopyToClipboard(selection);
        break;
    case PML_CLOSE_OR_DELETE:
        history.mDeleteLines(selection);
        if (pane != nullptr)
            mFillListPane(pane);
        break;
    case PML_PRINT_SELECTION:
        history.mPrint(selection);
        break;
    case PML_SAVE_SELECTION_AS:
        history.mSaveAs(selection);
        break;
    default:
        CmProjManItem::mDoListCommand(operation, pane, selection, first);
    }
}

void CmProjManHistory::mUpdateListCommand(INT4 operation, CmProjManListView* pane,
                                          const std::vector<INT4>& selection, INT4 first,
                                          host::app::CommandUI& ui) {
    switch (operation) {
    case PML_COMMAND_LINE_EDITOR:
        ui.enable(mProjManCommandAllowed());
        break;
    case PML_COPY:
        ui.enable(!selection.empty());
        break;
    case PML_PRINT_WINDOW:
        ui.setText("&Print History...\tCtrl+P");
        ui.enable(true);
        break;
    default:
        CmProjManItem::mUpdateListCommand(operation, pane, selection, first, ui);
    }
}

void CmProjManHistory::mDoTreeCommand(INT4 operation) {
    switch (operation) {
    case PMT_CLEAR_WINDOW:
        if (askYesNo("Do you really want to clear your command history? This cannot be undone.")) {
            mHistory().mClear();
            mRefresh();
        }
        break;
    case PMT_PRINT:
        mHistory().mPrint(std::vector<INT4>{});
        break;
    case PMT_SAVE_AS:
        mHistory().mSaveAs({});
        break;
    default:
        CmProjManItem::mDoTreeCommand(operation);
    }
}

void CmProjManHistory::mUpdateTreeCommand(INT4 operation, host::app::CommandUI& ui) {
    if (operation == PMT_PRINT_WINDOW) {
        ui.setText("&Print History...\tCtrl+P");
        ui.enable(true);
    } else if (operation == PMT_SAVE_WINDOW_AS) {
        ui.setText("Sa&ve History As...");
        ui.enable(true);
    } else {
        CmProjManItem::mUpdateTreeCommand(operation, ui);
    }
}

bool mProjManSelectedHistoryText(std::string& text) {
    text.clear();
    CmProjManFrame* frame = mProjManFrame();
    CmProjManListView* pane = frame != nullptr ? frame->mGetListPane() : nullptr;
    if (pane == nullptr || dynamic_cast<CmProjManHistory*>(pane->mGetShownItem()) == nullptr)
        return false;
    return pane->mGetSelectedText(text) && !text.empty();
}

#include "base/assert.h"
#include "base/system_fonts.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/drop_list.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "tablewidget/table_codes.h"
#include "tablewidget/table_items.h"
#include "tablewidget/table_widget.h"

#include <algorithm>
#include <cctype>

namespace {
using table_codes::CBN_KILLFOCUS;
using table_codes::CBN_SELCHANGE;
using table_codes::EN_KILLFOCUS;
using table_codes::kSource;
using table_codes::WS_CHILD;
using table_codes::WS_VISIBLE;

// Window styles and the messages of the editors, by the values the system uses.
constexpr uint32_t WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000, WS_GROUP = 0x00020000,
                   WS_TABSTOP = 0x00010000, CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t WM_CUT = 0x0300, WM_PASTE = 0x0302, WM_CLEAR = 0x0303;
constexpr uint32_t CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147, CB_SETCURSEL = 0x014E,
                   CB_SHOWDROPDOWN = 0x014F, CB_GETDROPPEDSTATE = 0x0157;
constexpr uint16_t VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_F4 = 0x73;
// The most items an open list shows at once.
constexpr int32_t kListShownItems = 8;
// The height of a drop list's selection field with the dialog font.
constexpr int32_t kSelectionFieldHeight = 18;
// A row's choice list is used up to this many characters.
constexpr std::size_t kMaxChoiceText = 255;

bool altHeld(const host::Message& m) {
    return (m.lParam & (1 << 29)) != 0;
}

bool startsWithNoCase(const std::string& item, const std::string& prefix) {
    if (prefix.size() > item.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(item[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::vector<std::string> splitChoices(const std::string& list) {
    std::vector<std::string> items;
    const std::string text = list.substr(0, std::min(list.size(), kMaxChoiceText));
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (end > at)
            items.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return items;
}

void notifyControl(host::WindowId editor, uint32_t code) {
    const host::WindowId control = host::parentWindow(editor);
    host::sendMessage(control, host::WM_COMMAND,
                      (static_cast<host::WPARAM>(code) << 16) | host::controlId(editor),
                      static_cast<host::LPARAM>(editor));
}
} // namespace

CmTableEditColumn::~CmTableEditColumn() {
    mDestroyEditors();
}

uint32_t CmTableEditColumn::mGetEditStyle() const {
    return WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | WS_TABSTOP | host::ES_AUTOHSCROLL;
}

void CmTableEditColumn::mSetRowCount(int32_t rows) {
    CmTableColumn::mSetRowCount(rows);
    m_choices.assign(static_cast<std::size_t>(m_rowCount), std::string());
}

int32_t CmTableEditColumn::mSetTextLimit(int32_t limit) {
    const int32_t previous = m_textLimit;
    m_textLimit = limit >= 128 ? static_cast<int32_t>(kMaxCellText) : limit;
    if (m_edit)
        host::editSetLimit(m_edit, m_textLimit);
    return previous;
}

void CmTableEditColumn::mSetChoices(const std::string& list) {
    std::fill(m_choices.begin(), m_choices.end(), list);
}

void CmTableEditColumn::mSetChoice(int32_t row, const std::string& list) {
    if (row >= 0 && row < static_cast<int32_t>(m_choices.size()))
        m_choices[static_cast<std::size_t>(row)] = list;
}

const std::string& CmTableEditColumn::mChoice(int32_t row) const {
    static const std::string none;
    return row >= 0 && row < static_cast<int32_t>(m_choices.size()) ? m_choices[static_cast<std::size_t>(row)]
                                                                    : none;
}

int32_t CmTableEditColumn::mGetRowText(int32_t row, char* buffer, int32_t size) {
    return CmTableColumn::mGetRowText(row, buffer, size);
}

void CmTableEditColumn::mSetRowText(int32_t row, const std::string& text) {
    CmTableColumn::mSetRowText(row, text);
    if (row == mGetActiveRow() && m_activeShown >= 0 && (mRowStyle(row) & TCS_DROPLIST) && m_dropList) {
        const RowData* data = mRow(row);
        selectListItem(data ? data->text : std::string());
    }
}

void CmTableEditColumn::selectListItem(const std::string& text) {
    m_listSelection = -1;
    // An empty cell shows no item.
    for (std::size_t i = 0; !text.empty() && i < m_listItems.size(); ++i)
        if (startsWithNoCase(m_listItems[i], text)) {
            m_listSelection = static_cast<int32_t>(i);
            break;
        }
    if (m_dropList)
        host::setWindowText(m_dropList, m_listSelection >= 0
                                            ? m_listItems[static_cast<std::size_t>(m_listSelection)]
                                            : std::string());
}

void CmTableEditColumn::mSaveEditText() {
    mEnsureRowData();
    if (m_modified && m_activeShown >= 0) {
        const int32_t row = mGetActiveRow();
        const bool dropCell = (mRowStyle(row) & TCS_DROPLIST) != 0;
        const host::WindowId editor = dropCell ? m_dropList : m_edit;
        if (editor && row >= 0 && row < static_cast<int32_t>(m_rows.size())) {
            const std::string text = dropCell ? host::windowTitle(editor) : host::editText(editor);
            m_rows[static_cast<std::size_t>(row)].text = text.substr(0, std::min(text.size(), kMaxCellText));
        }
    }
    m_modified = false;
}

void CmTableEditColumn::mLoadEditText() {
    mEnsureRowData();
    if (m_activeShown < 0)
        return;
    const int32_t row = mGetActiveRow();
    const RowData* data = mRow(row);
    const std::string text = data ? data->text : std::string();
    if ((mRowStyle(row) & TCS_DROPLIST) && m_dropList)
        selectListItem(text);
    else if (m_edit)
        host::editSetText(m_edit, text);
}

void CmTableEditColumn::mInvalidate() {
    CmTableColumn::mInvalidate();
    mLoadEditText();
    if (m_edit && m_activeShown >= 0 && !(mRowStyle(mGetActiveRow()) & TCS_DROPLIST))
        host::editSetSelection(m_edit, 0, -1);
}

bool CmTableEditColumn::mActivate() {
    setActiveFlag(true);
    ++m_settingFocus;
    if (!(m_settingFocus >= 0 && m_settingFocus <= 10))
        mAssert("bSettingFocus >=0 && bSettingFocus <= 10", kSource, __LINE__);
    if (m_dropList)
        host::setFocus(m_dropList);
    if (m_edit)
        host::setFocus(m_edit);
    --m_settingFocus;
    return true;
}

bool CmTableEditColumn::mDeactivate() {
    setActiveFlag(false);
    if (!m_destroying) {
        mSaveEditText();
        if (m_edit && m_table->mSurface())
            m_table->mSurface()->setCaret(0, 0, 0, 0, false);
        mDestroyEditors();
    }
    return true;
}

void CmTableEditColumn::mDestroyEditors() {
    m_destroying = true;
    // A window is destroyed only while it is still the one this column made.
    if (m_edit && host::windowGeneration(m_edit) == m_editGeneration)
        host::destroyWindow(m_edit);
    if (m_dropList && host::windowGeneration(m_dropList) == m_dropListGeneration)
        host::destroyWindow(m_dropList);
    m_edit = m_dropList = 0;
    m_listItems.clear();
    m_listSelection = -1;
    m_listDropped = false;
    m_windowsListRow = -1;
    m_destroying = false;
}

void CmTableEditColumn::mHideEditor(host::WindowId editor) {
    if (editor && (editor == m_edit || editor == m_dropList)) {
        host::showWindow(editor, false);
        if (editor == m_dropList)
            m_listDropped = false;
    }
}

void CmTableEditColumn::mSetActiveVisibleRow(int32_t shownRow) {
    CmTableColumn::mSetActiveVisibleRow(shownRow);
}

void CmTableEditColumn::mPaintCell(host::gdi::Surface& surface, int32_t shownRow, const host::Rect& cell) {
    CmTableColumn::mPaintCell(surface, shownRow, cell);
}

void CmTableEditColumn::mRefresh() {
    if (m_needsRedraw)
        mInvalidate();
    mSaveEditText();
    placeEditor();
}

void CmTableEditColumn::placeEditor() {
    if (m_activeShown < 0 || m_table->mActiveColumn() != this)
        return;
    const int32_t row = mGetActiveRow();
    if (row < 0 || row >= m_rowCount)
        return;
    if (mRowReadOnly(row)) {
        // No editor on a read-only cell; one left from another row goes out of sight.
        if (m_edit)
            host::showWindow(m_edit, false);
        if (m_dropList)
            host::showWindow(m_dropList, false);
        return;
    }
    const int32_t h = mCellHeight();
    const host::Rect cell{m_rect.left, m_rect.top + m_activeShown * h, m_rect.right,
                          m_rect.top + (m_activeShown + 1) * h};
    if (mRowStyle(row) & TCS_DROPLIST)
        placeDropList(cell, row);
    else
        placeEditBox(cell);
    if (m_notifyId != 0) {
        const host::WindowId control = m_table->mWindow();
        host::postMessage(host::parentWindow(control), host::WM_COMMAND,
                          (static_cast<host::WPARAM>(TCM_EDITORPLACED) << 16) |
                              static_cast<uint16_t>(m_notifyId),
                          (static_cast<host::LPARAM>(m_index) << 16) | row);
    }
}

void CmTableEditColumn::placeEditBox(const host::Rect& cell) {
    if (!m_edit) {
        m_edit = host::createEditControl(m_table->mWindow(), 1, mGetEditStyle(), std::string());
        m_editGeneration = host::windowGeneration(m_edit);
        host::setWindowFont(m_edit, mGetDialogFont());
        host::setWindowProc(m_edit, [this](const host::Message& m) { return editBoxProc(m); });
    }
    host::editSetLimit(m_edit, m_textLimit);
    host::setFocus(m_edit);
    if (m_table->mSurface())
        m_table->mSurface()->setCaret(cell.left + 3, cell.top + 3, 1, std::max(mCellHeight() - 6, 1), true);
    host::moveWindow(m_edit, {cell.left + 1, cell.top + 1, cell.right, cell.bottom});
    const RowData* data = mRow(mGetActiveRow());
    host::editSetText(m_edit, data ? data->text : std::string());
    host::showWindow(m_edit, true);
    if (m_dropList)
        host::showWindow(m_dropList, false);
    host::editSetSelection(m_edit, 0, -1);
}

void CmTableEditColumn::placeDropList(const host::Rect& cell, int32_t row) {
    if (!m_dropList) {
        host::WindowSpec spec;
        spec.kind = host::WindowKind::Control;
        spec.parent = m_table->mWindow();
        spec.className = "ComboBox";
        spec.style = (mGetEditStyle() & ~WS_VISIBLE) | WS_VSCROLL | CBS_DROPDOWNLIST;
        spec.controlId = 1;
        spec.visible = false;
        spec.proc = [this](const host::Message& m) { return dropListProc(m); };
        m_dropList = host::createWindow(spec);
        m_dropListGeneration = host::windowGeneration(m_dropList);
        host::setWindowFont(m_dropList, mGetDialogFont());
    }
    host::setFocus(m_dropList);
    const int32_t h = mCellHeight();
    host::moveWindow(m_dropList, {cell.left + 1, cell.top + 1, cell.right, cell.top + 1 + 4 * h});
    host::showWindow(m_dropList, true);
    if (m_edit)
        host::showWindow(m_edit, false);
    m_listItems = splitChoices(mChoice(row));
    m_listSelection = -1;
    const int32_t itemHeight = std::max(kSelectionFieldHeight, h - 7);
    const int32_t n = static_cast<int32_t>(m_listItems.size());
    host::moveWindow(m_dropList, {cell.left + 1, cell.top + 1, cell.right,
                                  cell.top + 1 + itemHeight * (std::min(n, 5) + 2)});
    const RowData* data = mRow(row);
    selectListItem(data ? data->text : std::string());
    m_listItemHeight = itemHeight;
}

bool CmTableEditColumn::sendMove(int32_t code) {
    host::sendMessage(m_table->mWindow(), TCM_MOVE, static_cast<host::WPARAM>(code), 0);
    return true;
}

host::LRESULT CmTableEditColumn::editBoxProc(const host::Message& m) {
    const host::WindowId edit = m.window;
    switch (m.message) {
    case host::WM_KILLFOCUS:
        mSaveEditText();
        notifyControl(edit, EN_KILLFOCUS);
        return 0;
    case host::WM_KEYDOWN:
    case host::WM_SYSKEYDOWN: {
        const bool alt = altHeld(m);
        const bool ctrl = host::isKeyDown(host::VK_CONTROL);
        int start = 0, end = 0;
        host::editGetSelection(edit, start, end);
        const int length = static_cast<int>(host::editText(edit).size());
        switch (m.wParam) {
        case VK_PRIOR:
            return sendMove(kMovePageUp), 0;
        case VK_NEXT:
            return sendMove(kMovePageDown), 0;
        case host::VK_UP:
            return sendMove(kMoveUp), 0;
        case host::VK_DOWN:
            return sendMove(kMoveDown), 0;
        case host::VK_LEFT:
            if (alt) { // the caret moves inside the text
                host::editSetSelection(edit, std::max(end - 1, 0), std::max(end - 1, 0));
                return 0;
            }
            return sendMove(kMovePreviousColumn), 0;
        case host::VK_RIGHT:
            if (alt) {
                host::editSetSelection(edit, std::min(end + 1, length), std::min(end + 1, length));
                return 0;
            }
            return sendMove(kMoveNextColumn), 0;
        case host::VK_HOME:
            if (ctrl)
                return sendMove(kMoveFirstRow), 0;
            if (alt)
                host::editSetSelection(edit, 0, 0);
            return 0;
        case host::VK_END:
            if (ctrl)
                return sendMove(kMoveLastRow), 0;
            if (alt)
                host::editSetSelection(edit, length, length);
            return 0;
        case host::VK_DELETE:
            m_modified = true;
            if (!host::editHasSelection(edit))
                host::editSetSelection(edit, end, std::min(end + 1, length));
            host::editClear(edit);
            return 0;
        default:
            return host::defWindowProc(m);
        }
    }
    case host::WM_CHAR: {
        const unsigned char ch = static_cast<unsigned char>(m.wParam);
        const int32_t row = mGetActiveRow();
        if ((mRowStyle(row) & TCS_DIGITS) && (ch < '0' || ch > '9')) {
            mMessageBeep(0);
            return 0;
        }
        m_modified = true;
        if (ch == host::VK_BACK) {
            int start = 0, end = 0;
            host::editGetSelection(edit, start, end);
            if (!host::editHasSelection(edit) && end > 0)
                host::editSetSelection(edit, end - 1, end);
            host::editClear(edit);
        } else if (ch >= 0x20) {
            host::editReplaceSelection(edit, std::string(1, static_cast<char>(ch)));
        }
        return 0;
    }
    case WM_CUT:
        m_modified = true;
        host::editCut(edit);
        return 0;
    case WM_PASTE:
        m_modified = true;
        host::editPaste(edit);
        return 0;
    case WM_CLEAR:
        m_modified = true;
        host::editClear(edit);
        return 0;
    default:
        return host::defWindowProc(m);
    }
}

host::LRESULT CmTableEditColumn::dropListProc(const host::Message& m) {
    const host::WindowId list = m.window;
    const int32_t count = static_cast<int32_t>(m_listItems.size());
    auto select = [&](int32_t index) {
        m_listSelection = index;
        host::setWindowText(list, index >= 0 && index < count ? m_listItems[static_cast<std::size_t>(index)]
                                                              : std::string());
    };
    switch (m.message) {
    case host::WM_KILLFOCUS:
        mSaveEditText();
        notifyControl(list, CBN_KILLFOCUS);
        return 0;
    case host::WM_KEYDOWN:
    case host::WM_SYSKEYDOWN: {
        const bool alt = altHeld(m);
        const bool ctrl = host::isKeyDown(host::VK_CONTROL);
        switch (m.wParam) {
        case VK_PRIOR:
            return sendMove(kMovePageUp), 0;
        case VK_NEXT:
            return sendMove(kMovePageDown), 0;
        case host::VK_HOME:
            return ctrl ? (sendMove(kMoveFirstRow), 0) : 0;
        case host::VK_END:
            return ctrl ? (sendMove(kMoveLastRow), 0) : 0;
        case host::VK_LEFT:
            return alt ? 0 : (sendMove(kMovePreviousColumn), 0);
        case host::VK_RIGHT:
            return alt ? 0 : (sendMove(kMoveNextColumn), 0);
        case VK_F4:
            // F4 opens the list and closes it on the item it shows.
            if (m_listDropped)
                mCloseList(true);
            else
                mOpenList();
            return 0;
        case host::VK_RETURN:
            if (!m_listDropped)
                return host::defWindowProc(m);
            mCloseList(true);
            return 0;
        case host::VK_ESCAPE:
            if (!m_listDropped)
                return host::defWindowProc(m);
            mCloseList(false);
            return 0;
        case host::VK_UP:
        case host::VK_DOWN: {
            // Alt+Down (Alt+Up) opens or closes the list.
            if (alt || host::isKeyDown(host::VK_MENU)) {
                if (m_listDropped)
                    mCloseList(true);
                else
                    mOpenList();
                return 0;
            }
            if (!m_listDropped)
                return sendMove(m.wParam == host::VK_UP ? kMoveUp : kMoveDown), 0;
            const int32_t next = m.wParam == host::VK_UP ? std::max(m_listSelection - 1, 0)
                                                         : std::min(m_listSelection + 1, count - 1);
            if (next != m_listSelection && next >= 0) {
                select(next);
                notifyControl(list, CBN_SELCHANGE);
                showListItem(next);
            }
            return 0;
        }
        case host::VK_DELETE:
            mMessageBeep(0);
            return 0;
        default:
            return host::defWindowProc(m);
        }
    }
    case host::WM_CHAR: {
        // A character chooses the next item that starts with it.
        const unsigned char ch = static_cast<unsigned char>(m.wParam);
        if (ch < 0x20 || count == 0)
            return 0;
        for (int32_t step = 1; step <= count; ++step) {
            const int32_t at = ((m_listSelection < 0 ? -1 : m_listSelection) + step) % count;
            if (startsWithNoCase(m_listItems[static_cast<std::size_t>(at)],
                                 std::string(1, static_cast<char>(ch)))) {
                if (m_listDropped) {
                    select(at);
                    notifyControl(list, CBN_SELCHANGE);
                    showListItem(at);
                } else {
                    mChooseListItem(at);
                }
                break;
            }
        }
        return 0;
    }
    case TCM_DROPLISTCHANGED:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        m_modified = true;
        return 0;
    case CB_SHOWDROPDOWN:
        if (m.wParam != 0)
            mOpenList();
        else
            mCloseList(true);
        return 1;
    case CB_GETDROPPEDSTATE:
        return m_listDropped ? 1 : 0;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return m_listSelection;
    case CB_SETCURSEL:
        if (static_cast<int32_t>(m.wParam) >= count)
            return -1;
        select(static_cast<int32_t>(m.wParam));
        return m_listSelection;
    default:
        return host::defWindowProc(m);
    }
}

// ---- The open list of a drop-down cell ----

bool CmTableEditColumn::mListShown() const {
    return m_dropList != 0 && host::isWindow(m_dropList) && host::isWindowShown(m_dropList) &&
           m_activeShown >= 0 && (mRowStyle(mGetActiveRow()) & TCS_DROPLIST) != 0;
}

void CmTableEditColumn::showListItem(int32_t index) {
    const int32_t shown =
        std::max(mOpenListRect().bottom - mOpenListRect().top, 0) / std::max(mCellHeight(), 1);
    if (index < m_listTop)
        m_listTop = index;
    else if (shown > 0 && index >= m_listTop + shown)
        m_listTop = index - shown + 1;
    m_listTop = std::max(m_listTop, 0);
    m_table->mInvalidateRect({0, 0, m_table->mDrawWidth(), m_table->mDrawHeight()});
}

void CmTableEditColumn::mOpenList() {
    if (!mListShown() || m_listItems.empty()) {
        if (mListShown())
            mMessageBeep(0);
        return;
    }
    // The window front end shows the list over the windows, where all its items fit; the
    // choice comes back through mListAnswered.
    host::DropListRequest request;
    request.owner = m_table->mWindow();
    request.cell = mActiveCellRect();
    request.items = m_listItems;
    request.selection = m_listSelection;
    if (host::openDropList(request)) {
        m_windowsListRow = mGetActiveRow();
        return;
    }
    m_listDropped = true;
    m_listOpenedAt = m_listSelection;
    m_listTop = 0;
    showListItem(std::max(m_listSelection, 0));
}

void CmTableEditColumn::mListAnswered(int32_t index) {
    const int32_t row = m_windowsListRow;
    m_windowsListRow = -1;
    if (row < 0 || row != mGetActiveRow() || !mListShown())
        return;
    if (index >= 0 && index < static_cast<int32_t>(m_listItems.size()) && index != m_listSelection)
        mChooseListItem(index);
}

void CmTableEditColumn::mCloseList(bool keep) {
    if (!m_listDropped)
        return;
    m_listDropped = false;
    if (!keep && m_listOpenedAt != m_listSelection && m_listOpenedAt >= 0) {
        mChooseListItem(m_listOpenedAt);
    } else if (!keep && m_listOpenedAt < 0 && m_listSelection >= 0) {
        // The cell showed no item when the list opened: it is left empty again.
        m_listSelection = -1;
        host::setWindowText(m_dropList, std::string());
        m_modified = true;
        mSaveEditText();
    } else if (m_modified)
        mChooseListItem(m_listSelection);
    m_table->mInvalidateRect({0, 0, m_table->mDrawWidth(), m_table->mDrawHeight()});
}

void CmTableEditColumn::mChooseListItem(int32_t index) {
    const int32_t count = static_cast<int32_t>(m_listItems.size());
    if (!m_dropList || index < 0 || index >= count)
        return;
    m_listSelection = index;
    host::setWindowText(m_dropList, m_listItems[static_cast<std::size_t>(index)]);
    // The cell hears the change as it hears a typed cell: the text is kept in the row at once.
    notifyControl(m_dropList, CBN_SELCHANGE);
    m_modified = true;
    mSaveEditText();
    m_table->mInvalidateRect({0, 0, m_table->mDrawWidth(), m_table->mDrawHeight()});
}

host::Rect CmTableEditColumn::mActiveCellRect() const {
    const int32_t h = mCellHeight();
    return {m_rect.left, m_rect.top + m_activeShown * h, m_rect.right, m_rect.top + (m_activeShown + 1) * h};
}

host::Rect CmTableEditColumn::mOpenListRect() const {
    const host::Rect cell = mActiveCellRect();
    const int32_t h = std::max(mCellHeight(), 1);
    const int32_t count = static_cast<int32_t>(m_listItems.size());
    const int32_t bottom = m_table->mDrawHeight() - 2;
    // Below the cell when the items fit there, else where more of them fit (above or below).
    const int32_t below = std::max((bottom - cell.bottom) / h, 0);
    const int32_t above = std::max((cell.top - 2) / h, 0);
    const int32_t want = std::min(count, kListShownItems);
    if (std::max(below, above) < want) {
        // A small table: the list covers the table from its top, the cell too.
        const int32_t n = std::max(std::min(want, (bottom - 2) / h), 1);
        return {cell.left, 2, cell.right, 2 + n * h};
    }
    if (below >= want || below >= above) {
        const int32_t n = std::min(want, below);
        return {cell.left, cell.bottom, cell.right, cell.bottom + n * h};
    }
    const int32_t n = std::min(want, above);
    return {cell.left, cell.top - n * h, cell.right, cell.top};
}

int32_t CmTableEditColumn::mListItemAt(int32_t x, int32_t y) const {
    if (!m_listDropped)
        return -1;
    const host::Rect r = mOpenListRect();
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return -1;
    const int32_t at = m_listTop + (y - r.top) / std::max(mCellHeight(), 1);
    return at < static_cast<int32_t>(m_listItems.size()) ? at : -1;
}

void CmTableEditColumn::mPaintDropList(host::gdi::Surface& surface) {
    if (!mListShown())
        return;
    const host::gdi::FontHandle font = m_table->mPaintFont();
    auto text = [&](const host::Rect& r, const std::string& t, uint32_t ink, uint32_t back) {
        std::string shown;
        int32_t width = 0;
        for (char ch : t) {
            width += surface.charWidth(font, static_cast<unsigned char>(ch));
            if (width > r.right - r.left - 4)
                break;
            shown += ch;
        }
        surface.drawText(r.left + 2, r.top + 3, shown, font, ink, back);
    };
    // The cell: the item shown on the highlight, with the arrow button at its right.
    const host::Rect cell = mActiveCellRect();
    const host::Rect field{cell.left + 1, cell.top + 1, cell.right - kArrowWidth, cell.bottom - 1};
    surface.fillRect({field.left, field.top, field.right, field.bottom}, kTableHighlightColour);
    const std::string current =
        m_listSelection >= 0 && m_listSelection < static_cast<int32_t>(m_listItems.size())
            ? m_listItems[static_cast<std::size_t>(m_listSelection)]
            : std::string();
    text(field, current, 0xFFFFFFu, kTableHighlightColour);
    const host::Rect arrow{cell.right - kArrowWidth, cell.top + 1, cell.right - 1, cell.bottom - 1};
    surface.fillRect({arrow.left, arrow.top, arrow.right, arrow.bottom}, kTableButtonFaceColour);
    surface.fillRect({arrow.left, arrow.top, arrow.right, arrow.top + 1}, 0xFFFFFFu);
    surface.fillRect({arrow.left, arrow.top, arrow.left + 1, arrow.bottom}, 0xFFFFFFu);
    surface.fillRect({arrow.left, arrow.bottom - 1, arrow.right, arrow.bottom}, kTableButtonShadowColour);
    surface.fillRect({arrow.right - 1, arrow.top, arrow.right, arrow.bottom}, kTableButtonShadowColour);
    const int32_t cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
    for (int32_t i = 0; i < 4; ++i)
        surface.fillRect({cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, 0);
    if (!m_listDropped)
        return;
    // The open list: its items on white, the chosen one highlighted, in a black frame.
    const host::Rect r = mOpenListRect();
    const int32_t h = std::max(mCellHeight(), 1);
    surface.fillRect({r.left, r.top, r.right, r.bottom}, kTableWindowColour);
    for (int32_t i = 0; r.top + i * h < r.bottom; ++i) {
        const int32_t at = m_listTop + i;
        if (at >= static_cast<int32_t>(m_listItems.size()))
            break;
        const host::Rect item{r.left + 1, r.top + i * h, r.right - 1, r.top + (i + 1) * h};
        const bool chosen = at == m_listSelection;
        const uint32_t back = chosen ? kTableHighlightColour : kTableWindowColour;
        surface.fillRect({item.left, item.top, item.right, item.bottom}, back);
        text(item, m_listItems[static_cast<std::size_t>(at)], chosen ? 0xFFFFFFu : 0u, back);
    }
    surface.fillRect({r.left, r.top, r.right, r.top + 1}, 0);
    surface.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, 0);
    surface.fillRect({r.left, r.top, r.left + 1, r.bottom}, 0);
    surface.fillRect({r.right - 1, r.top, r.right, r.bottom}, 0);
}

#include "host/win/list_control.h"

#include "host/win/accel.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace host {
namespace {

struct Column {
    std::string title;
    int width = 0;
    int subItem = 0;
};

struct ListState {
    std::vector<Column> columns;
    std::vector<uint32_t> states;
    int anchor = 0, top = 0;
    bool redraw = true;
    int redraws = 0, lastFirst = -1, lastLast = -1, updates = 0;
    ImageListHandle images = 0;
    WindowId edit = 0;
    int editRow = -1;
};

std::map<WindowId, ListState>& lists() {
    static std::map<WindowId, ListState> m;
    return m;
}

ListState* listState(WindowId list) {
    auto it = lists().find(list);
    return it != lists().end() && isWindow(list) ? &it->second : nullptr;
}

bool isReport(WindowId list) {
    return (windowStyle(list) & LVS_TYPEMASK) == LVS_REPORT;
}

int headerHeight(WindowId list) {
    return isReport(list) ? kListHeaderHeight : 0;
}

void focusRow(WindowId list, ListState& s, int row, bool extend) {
    const int n = static_cast<int>(s.states.size());
    if (n == 0)
        return;
    row = std::clamp(row, 0, n - 1);
    for (uint32_t& st : s.states)
        st &= ~LVIS_FOCUSED;
    s.states[static_cast<std::size_t>(row)] |= LVIS_FOCUSED;
    if (extend) {
        const int a = std::min(s.anchor, row), b = std::max(s.anchor, row);
        for (int i = 0; i < n; ++i)
            s.states[static_cast<std::size_t>(i)] =
                (s.states[static_cast<std::size_t>(i)] & ~LVIS_SELECTED) |
                (i >= a && i <= b ? uint32_t{LVIS_SELECTED} : uint32_t{0});
    } else {
        s.anchor = row;
    }
    listEnsureVisible(list, row);
}

} // namespace

WindowId createListControl(WindowId parent, uint32_t id, uint32_t style, const Rect& rect) {
    WindowSpec spec;
    spec.kind = WindowKind::Control;
    spec.parent = parent;
    spec.className = "SysListView32";
    spec.style = style;
    spec.controlId = id;
    spec.rect = rect;
    spec.proc = listControlProc;
    const WindowId list = createWindow(spec);
    if (list != 0)
        lists()[list] = ListState{};
    return list;
}

bool isListControl(WindowId window) {
    return listState(window) != nullptr;
}

LRESULT listControlProc(const Message& m) {
    if (m.message == WM_KEYDOWN && listState(m.window)) {
        ListNotify notify;
        notify.hdr.code = LVN_KEYDOWN;
        notify.key = static_cast<uint16_t>(m.wParam);
        sendNotify(m.window, notify.hdr);
        ListState* s = listState(m.window);
        if (!s)
            return 0;
        const bool shift = isKeyDown(VK_SHIFT), ctrl = isKeyDown(VK_CONTROL);
        const int focused = listFocusedRow(m.window);
        switch (m.wParam) {
        case VK_HOME:
            focusRow(m.window, *s, 0, shift);
            break;
        case VK_END:
            focusRow(m.window, *s, static_cast<int>(s->states.size()) - 1, shift);
            break;
        case VK_UP:
            focusRow(m.window, *s, focused < 0 ? 0 : focused - 1, shift);
            break;
        case VK_DOWN:
            focusRow(m.window, *s, focused < 0 ? 0 : focused + 1, shift);
            break;
        case VK_SPACE:
            if (focused >= 0) {
                uint32_t& st = s->states[static_cast<std::size_t>(focused)];
                st = ctrl ? st ^ LVIS_SELECTED : st | LVIS_SELECTED;
            }
            break;
        default:
            break;
        }
        return 0;
    }
    if (m.message == WM_DESTROY)
        lists().erase(m.window);
    return defWindowProc(m);
}

int listInsertColumn(WindowId list, int index, const std::string& title, int width, int subItem) {
    ListState* s = listState(list);
    if (!s || index < 0)
        return -1;
    const int at = std::min(index, static_cast<int>(s->columns.size()));
    s->columns.insert(s->columns.begin() + at, Column{title, width, subItem});
    return at;
}

bool listDeleteColumn(WindowId list, int index) {
    ListState* s = listState(list);
    if (!s || index < 0 || index >= static_cast<int>(s->columns.size()))
        return false;
    s->columns.erase(s->columns.begin() + index);
    return true;
}

int listColumnCount(WindowId list) {
    const ListState* s = listState(list);
    return s ? static_cast<int>(s->columns.size()) : 0;
}

int listColumnWidth(WindowId list, int index) {
    const ListState* s = listState(list);
    return s && index >= 0 && index < static_cast<int>(s->columns.size())
               ? s->columns[static_cast<std::size_t>(index)].width
               : 0;
}

bool listSetColumnWidth(WindowId list, int index, int width) {
    ListState* s = listState(list);
    if (!s || index < 0 || index >= static_cast<int>(s->columns.size()))
        return false;
    s->columns[static_cast<std::size_t>(index)].width = width < 0 ? 0 : width;
    return true;
}

std::string listColumnTitle(WindowId list, int index) {
    const ListState* s = listState(list);
    return s && index >= 0 && index < static_cast<int>(s->columns.size())
               ? s->columns[static_cast<std::size_t>(index)].title
               : std::string();
}

void listSetRowCount(WindowId list, int count) {
    ListState* s = listState(list);
    if (!s)
        return;
    s->states.resize(static_cast<std::size_t>(std::max(count, 0)), 0);
    if (s->top >= std::max(count, 1))
        s->top = std::max(count - 1, 0);
    s->anchor = std::min(s->anchor, std::max(count - 1, 0));
}

int listRowCount(WindowId list) {
    const ListState* s = listState(list);
    return s ? static_cast<int>(s->states.size()) : 0;
}

void listDeleteAllRows(WindowId list) {
    if (ListState* s = listState(list)) {
        s->states.clear();
        s->top = s->anchor = 0;
    }
}

uint32_t listRowState(WindowId list, int row) {
    const ListState* s = listState(list);
    return s && row >= 0 && row < static_cast<int>(s->states.size())
               ? s->states[static_cast<std::size_t>(row)]
               : 0;
}

void listSetRowState(WindowId list, int row, uint32_t mask, uint32_t st) {
    ListState* s = listState(list);
    if (!s)
        return;
    const int n = static_cast<int>(s->states.size());
    if (row >= n)
        return;
    // One row at most has the focus.
    if ((mask & LVIS_FOCUSED) && (st & LVIS_FOCUSED))
        for (uint32_t& o : s->states)
            o &= ~LVIS_FOCUSED;
    for (int i = row < 0 ? 0 : row; i < (row < 0 ? n : row + 1); ++i) {
        uint32_t& v = s->states[static_cast<std::size_t>(i)];
        v = (v & ~mask) | (st & mask);
    }
}

int listNextRow(WindowId list, int after, uint32_t st) {
    const ListState* s = listState(list);
    if (!s)
        return -1;
    for (int i = after < 0 ? 0 : after + 1; i < static_cast<int>(s->states.size()); ++i)
        if ((s->states[static_cast<std::size_t>(i)] & st) == st)
            return i;
    return -1;
}

int listFocusedRow(WindowId list) {
    return listNextRow(list, -1, LVIS_FOCUSED);
}

int listTopIndex(WindowId list) {
    const ListState* s = listState(list);
    return s ? s->top : 0;
}

int listRowsPerPage(WindowId list) {
    const int h = windowRect(list).height() - headerHeight(list);
    return h > 0 ? h / kListRowHeight : 0;
}

bool listEnsureVisible(WindowId list, int row) {
    ListState* s = listState(list);
    if (!s || row < 0 || row >= static_cast<int>(s->states.size()))
        return false;
    const int page = std::max(listRowsPerPage(list), 1);
    if (row < s->top)
        s->top = row;
    else if (row >= s->top + page)
        s->top = row - page + 1;
    return true;
}

void listRedrawRows(WindowId list, int first, int last) {
    if (ListState* s = listState(list)) {
        ++s->redraws;
        s->lastFirst = first;
        s->lastLast = last;
    }
}

void listLastRedraw(WindowId list, int& first, int& last) {
    const ListState* s = listState(list);
    first = s ? s->lastFirst : -1;
    last = s ? s->lastLast : -1;
}

int listRedrawCount(WindowId list) {
    const ListState* s = listState(list);
    return s ? s->redraws : 0;
}

void listSetRedraw(WindowId list, bool on) {
    if (ListState* s = listState(list))
        s->redraw = on;
}

bool listRedrawOn(WindowId list) {
    const ListState* s = listState(list);
    return s && s->redraw;
}

void listUpdateWindow(WindowId list) {
    if (ListState* s = listState(list))
        ++s->updates;
}

int listUpdateCount(WindowId list) {
    const ListState* s = listState(list);
    return s ? s->updates : 0;
}

bool listRowRect(WindowId list, int row, Rect& rect) {
    const ListState* s = listState(list);
    if (!s || row < 0 || row >= static_cast<int>(s->states.size()))
        return false;
    rect.left = 0;
    rect.right = windowRect(list).width();
    rect.top = headerHeight(list) + (row - s->top) * kListRowHeight;
    rect.bottom = rect.top + kListRowHeight;
    return true;
}

int listHitTest(WindowId list, int32_t x, int32_t y) {
    const ListState* s = listState(list);
    if (!s || x < 0 || x >= windowRect(list).width() || y < headerHeight(list))
        return -1;
    const int row = s->top + (y - headerHeight(list)) / kListRowHeight;
    return row < static_cast<int>(s->states.size()) ? row : -1;
}

std::string listCellText(WindowId list, int row, int column) {
    ListDispInfo info;
    info.hdr.code = LVN_GETDISPINFO;
    info.row = row;
    info.column = column;
    info.mask = LVIF_TEXT;
    sendNotify(list, info.hdr);
    return info.text ? std::string(info.text) : std::string();
}

int listRowImage(WindowId list, int row) {
    ListDispInfo info;
    info.hdr.code = LVN_GETDISPINFO;
    info.row = row;
    info.mask = LVIF_IMAGE;
    sendNotify(list, info.hdr);
    return info.image;
}

ImageListHandle listSetImageList(WindowId list, ImageListHandle images) {
    ListState* s = listState(list);
    return s ? std::exchange(s->images, images) : 0;
}

ImageListHandle listImageList(WindowId list) {
    const ListState* s = listState(list);
    return s ? s->images : 0;
}

WindowId listEditLabel(WindowId list, int row) {
    ListState* s = listState(list);
    if (!s || row < 0 || row >= static_cast<int>(s->states.size()) || !(windowStyle(list) & LVS_EDITLABELS))
        return 0;
    if (s->edit != 0)
        listEndLabelEdit(list, false);
    const WindowId edit = createEditControl(list, 1, ES_AUTOHSCROLL, listCellText(list, row, 0));
    ListNotify begin;
    begin.hdr.code = LVN_BEGINLABELEDIT;
    begin.row = row;
    begin.edit = edit;
    if (sendNotify(list, begin.hdr) != 0 || !(s = listState(list))) {
        destroyWindow(edit);
        return 0;
    }
    s->edit = edit;
    s->editRow = row;
    editSetSelection(edit, 0, -1);
    setWindowProc(edit, [list](const Message& m) -> LRESULT {
        if (m.message == WM_KILLFOCUS) {
            listEndLabelEdit(list, false);
            return 0;
        }
        if (m.message == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
            listEndLabelEdit(list, m.wParam == VK_ESCAPE);
            return 0;
        }
        return defWindowProc(m);
    });
    setFocus(edit);
    return edit;
}

WindowId listEditControl(WindowId list) {
    const ListState* s = listState(list);
    return s ? s->edit : 0;
}

void listEndLabelEdit(WindowId list, bool cancel) {
    ListState* s = listState(list);
    if (!s || s->edit == 0)
        return;
    const WindowId edit = s->edit;
    const int row = s->editRow;
    s->edit = 0;
    s->editRow = -1;
    const std::string text = editText(edit);
    ListNotify end;
    end.hdr.code = LVN_ENDLABELEDIT;
    end.row = row;
    end.edit = edit;
    end.text = cancel ? nullptr : text.c_str();
    sendNotify(list, end.hdr);
    if (focusWindow() == edit)
        setFocus(list);
    destroyWindow(edit);
}

void listClick(WindowId list, int row, bool shift, bool control) {
    ListState* s = listState(list);
    if (!s)
        return;
    if (row < 0 || row >= static_cast<int>(s->states.size())) {
        listSetRowState(list, -1, LVIS_SELECTED, 0);
        return;
    }
    const bool single = (windowStyle(list) & LVS_SINGLESEL) != 0;
    if (shift && !single) {
        focusRow(list, *s, row, true);
        return;
    }
    const uint32_t was = s->states[static_cast<std::size_t>(row)] & LVIS_SELECTED;
    if (!control || single)
        listSetRowState(list, -1, LVIS_SELECTED, 0);
    focusRow(list, *s, row, false);
    listSetRowState(list, row, LVIS_SELECTED, control && !single ? was ^ LVIS_SELECTED : LVIS_SELECTED);
}

void listDoubleClick(WindowId list, int row) {
    ListState* s = listState(list);
    if (!s || row < 0 || row >= static_cast<int>(s->states.size()))
        return;
    listSetRowState(list, -1, LVIS_SELECTED, 0);
    listSetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s->anchor = row;
    ListNotify click;
    click.hdr.code = NM_DBLCLK;
    click.row = row;
    sendNotify(list, click.hdr);
}

namespace detail {
void resetListControls() {
    lists().clear();
}
} // namespace detail

} // namespace host

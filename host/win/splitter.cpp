#include "host/win/splitter.h"

#include "host/win/message_queue.h"

#include <map>
#include <vector>

namespace host {
namespace {

struct Track {
    int ideal = 0, minimum = 0, current = 0;
};

struct SplitterState {
    int rows = 1, columns = 1;
    std::vector<Track> widths;
    WindowId active = 0;
};

std::map<WindowId, SplitterState>& splitters() {
    static std::map<WindowId, SplitterState> m;
    return m;
}

SplitterState* splitterState(WindowId splitter) {
    auto it = splitters().find(splitter);
    return it != splitters().end() && isWindow(splitter) ? &it->second : nullptr;
}

LRESULT splitterProc(const Message& m) {
    if (m.message == WM_NOTIFY && m.lParam != 0) {
        // Notifications of a pane go back to the pane itself.
        auto* header = reinterpret_cast<NotifyHeader*>(m.lParam);
        if (parentWindow(header->from) == m.window)
            return sendMessage(header->from, OCM_NOTIFY, m.wParam, m.lParam);
        return 0;
    }
    if (m.message == WM_SIZE)
        splitterRecalcLayout(m.window);
    if (m.message == WM_DESTROY)
        splitters().erase(m.window);
    return defWindowProc(m);
}

} // namespace

WindowId createSplitter(WindowId parent, int rows, int columns, uint32_t id, const Rect& rect) {
    if (rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return 0;
    WindowSpec spec;
    spec.kind = WindowKind::Control;
    spec.parent = parent;
    spec.className = "Splitter";
    spec.controlId = id;
    spec.rect = rect;
    spec.proc = splitterProc;
    const WindowId splitter = createWindow(spec);
    if (splitter != 0) {
        SplitterState s;
        s.rows = rows;
        s.columns = columns;
        s.widths.resize(static_cast<std::size_t>(columns));
        splitters()[splitter] = s;
    }
    return splitter;
}

bool isSplitter(WindowId window) {
    return splitterState(window) != nullptr;
}

int splitterRows(WindowId splitter) {
    const SplitterState* s = splitterState(splitter);
    return s ? s->rows : 0;
}

int splitterColumns(WindowId splitter) {
    const SplitterState* s = splitterState(splitter);
    return s ? s->columns : 0;
}

uint32_t splitterPaneId(int row, int column) {
    return kSplitterFirstPane + 16 * static_cast<uint32_t>(row) + static_cast<uint32_t>(column);
}

WindowId splitterPane(WindowId splitter, int row, int column) {
    const SplitterState* s = splitterState(splitter);
    if (!s || row < 0 || column < 0 || row >= s->rows || column >= s->columns)
        return 0;
    return childById(splitter, splitterPaneId(row, column));
}

bool splitterPaneAt(WindowId splitter, WindowId pane, int& row, int& column) {
    const SplitterState* s = splitterState(splitter);
    if (!s || pane == 0 || parentWindow(pane) != splitter)
        return false;
    for (row = 0; row < s->rows; ++row)
        for (column = 0; column < s->columns; ++column)
            if (controlId(pane) == splitterPaneId(row, column))
                return true;
    return false;
}

bool splitterDeletePane(WindowId splitter, int row, int column) {
    const WindowId pane = splitterPane(splitter, row, column);
    if (pane == 0)
        return false;
    if (SplitterState* s = splitterState(splitter))
        if (s->active == pane)
            s->active = 0;
    return destroyWindow(pane);
}

void splitterSetColumnInfo(WindowId splitter, int column, int ideal, int minimum) {
    SplitterState* s = splitterState(splitter);
    if (!s || column < 0 || column >= s->columns)
        return;
    s->widths[static_cast<std::size_t>(column)].ideal = ideal;
    s->widths[static_cast<std::size_t>(column)].minimum = minimum;
}

void splitterColumnInfo(WindowId splitter, int column, int& current, int& minimum) {
    current = minimum = 0;
    const SplitterState* s = splitterState(splitter);
    if (!s || column < 0 || column >= s->columns)
        return;
    current = s->widths[static_cast<std::size_t>(column)].current;
    minimum = s->widths[static_cast<std::size_t>(column)].minimum;
}

int splitterIdealWidth(WindowId splitter, int column) {
    const SplitterState* s = splitterState(splitter);
    return s && column >= 0 && column < s->columns ? s->widths[static_cast<std::size_t>(column)].ideal : 0;
}

void splitterRecalcLayout(WindowId splitter) {
    SplitterState* s = splitterState(splitter);
    if (!s)
        return;
    const Rect area = windowRect(splitter);
    int x = 0;
    for (int c = 0; c < s->columns; ++c) {
        Track& t = s->widths[static_cast<std::size_t>(c)];
        const bool last = c == s->columns - 1;
        int width = last ? area.width() - x : (t.ideal < t.minimum || t.ideal <= 0 ? 0 : t.ideal);
        if (width < 0)
            width = 0;
        t.current = width;
        for (int r = 0; r < s->rows; ++r) {
            const WindowId pane = splitterPane(splitter, r, c);
            if (pane == 0)
                continue;
            const int height = area.height() / s->rows;
            moveWindow(pane, Rect{x, r * height, x + width, (r + 1) * height});
            showWindow(pane, width > 0);
        }
        x += width + (width > 0 && !last ? kSplitterBar : 0);
    }
}

WindowId splitterActivePane(WindowId splitter, int* row, int* column) {
    const SplitterState* s = splitterState(splitter);
    WindowId pane = s ? s->active : 0;
    const WindowId focus = focusWindow();
    if (s && focus != 0)
        for (WindowId w = focus; w != 0; w = parentWindow(w))
            if (parentWindow(w) == splitter) {
                pane = w;
                break;
            }
    int r = -1, c = -1;
    if (pane != 0 && !splitterPaneAt(splitter, pane, r, c))
        pane = 0;
    if (row)
        *row = pane ? r : -1;
    if (column)
        *column = pane ? c : -1;
    return pane;
}

void splitterSetActivePane(WindowId splitter, int row, int column) {
    SplitterState* s = splitterState(splitter);
    const WindowId pane = splitterPane(splitter, row, column);
    if (!s || pane == 0)
        return;
    s->active = pane;
    setFocus(pane);
}

void splitterActivateNext(WindowId splitter, bool previous) {
    const SplitterState* s = splitterState(splitter);
    if (!s)
        return;
    int r = 0, c = 0;
    if (splitterActivePane(splitter, &r, &c) == 0)
        r = c = 0;
    const int count = s->rows * s->columns;
    int index = r * s->columns + c;
    for (int step = 0; step < count; ++step) {
        index = (index + (previous ? count - 1 : 1)) % count;
        const int nr = index / s->columns, nc = index % s->columns;
        const WindowId pane = splitterPane(splitter, nr, nc);
        if (pane != 0 && isWindowShown(pane)) {
            splitterSetActivePane(splitter, nr, nc);
            return;
        }
    }
}

namespace detail {
void resetSplitters() {
    splitters().clear();
}
} // namespace detail

} // namespace host

#include "base/cursor.h"
#include "command/dialog/table_widget.h"

#include <algorithm>

namespace {

bool pointInBars(const host::Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A bar window's place in the widget's client area.
host::Rect barRect(host::WindowId widget, host::WindowId bar) {
    const host::Rect w = host::windowRect(widget), b = host::windowRect(bar);
    return {b.left - w.left, b.top - w.top, b.right - w.left, b.bottom - w.top};
}

} // namespace

std::vector<TbwScrollBar> mTbwScrollBars(host::WindowId widget) {
    std::vector<TbwScrollBar> bars;
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return bars;
    if (st->vscroll != 0) {
        TbwScrollBar bar;
        bar.vertical = true;
        bar.rect = barRect(widget, st->vscroll);
        bar.minimum = 1;
        bar.maximum = std::max<int>(1, st->rowCt);
        bar.position = st->vscrollPos;
        bar.page = std::max(1, mGetLastShownRow(widget) - st->firstRow + 1);
        bars.push_back(bar);
    }
    if (st->hscroll != 0) {
        TbwScrollBar bar;
        bar.vertical = false;
        bar.rect = barRect(widget, st->hscroll);
        bar.minimum = st->minCol;
        bar.maximum = std::max<int>(st->minCol, st->columnCt - 1);
        bar.position = st->hscrollPos;
        bar.page = std::max(1, mGetLastShownColumn(widget) - st->firstCol + 1);
        bars.push_back(bar);
    }
    return bars;
}

uint32_t mTbwCursorAt(host::WindowId widget, int32_t x, int32_t y) {
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr || !pointInBars(st->body, x, y))
        return 0;
    const int last = std::min(mGetLastShownColumn(widget) + 1, static_cast<int>(st->columnCt) - 1);
    for (int c = st->firstCol; c <= last; ++c) {
        host::Rect button;
        if (mTbwDropButtonRect(widget, c, button) && pointInBars(button, x, y))
            return ZCURSOR_ARROW;
    }
    return kTableCellCursor;
}

host::LRESULT mTbwSetCursor(host::WindowId widget) {
    const TbwState* st = mLockTableWidget(widget);
    if (st == nullptr)
        return 0;
    const uint32_t cursor = mTbwCursorAt(widget, st->pointerX, st->pointerY);
    if (cursor == 0)
        return 0;
    mCursorSet(nullptr, cursor);
    return 1;
}

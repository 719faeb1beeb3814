// Painting of the dialog table widget: the sunken frame (column 0 stands outside it), the row
// labels, raised header faces (sunken while their whole column is selected) with one or two label
// lines and the drop-down buttons, and the value cells with their outlines and cut texts.
#include "base/assert.h"
#include "base/is_number.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_widget.h"
#include "host/win/edit_control.h"
#include "worksheet/transparent_bitmap.h"

#include <algorithm>
#include <map>

namespace {

constexpr host::gdi::Colour kButtonFace = 0xC0C0C0, kButtonShadow = 0x808080, kButtonHighlight = 0xFFFFFF,
                            kWindowColour = 0xFFFFFF, kInk = 0x000000, kHighlight = 0x800000,
                            kHighlightInk = 0xFFFFFF, kGreyText = 0x808080, kWindowFrame = 0x000000;
constexpr int32_t kBitmapSize = kDropButtonWidth - 2;

using host::gdi::Rect;
using host::gdi::Surface;

// One-pixel lines of a rectangle's edges.
void hLine(Surface& s, int32_t x0, int32_t x1, int32_t y, host::gdi::Colour c) {
    if (x1 > x0)
        s.fillRect({x0, y, x1, y + 1}, c);
}
void vLine(Surface& s, int32_t x, int32_t y0, int32_t y1, host::gdi::Colour c) {
    if (y1 > y0)
        s.fillRect({x, y0, x + 1, y1}, c);
}

// Top-left and bottom-right edges of `r` in two colours.
void edge(Surface& s, const Rect& r, host::gdi::Colour topLeft, host::gdi::Colour bottomRight) {
    hLine(s, r.left, r.right, r.top, topLeft);
    vLine(s, r.left, r.top, r.bottom, topLeft);
    hLine(s, r.left, r.right, r.bottom - 1, bottomRight);
    vLine(s, r.right - 1, r.top, r.bottom, bottomRight);
}

void paintFrame(const TbwState& st, Surface& s) {
    const int32_t hbar = st.hscroll != 0 ? kTableScrollBarSize : 0;
    const int32_t x0 = st.frame.left - 1 + mTbwColumnWidth(st, 0);
    const Rect outer{x0, st.frame.top - 1, st.frame.right + 1, st.frame.bottom + 1 + hbar};
    edge(s, outer, kButtonShadow, kButtonHighlight);
    edge(s, {outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1}, kInk, kButtonFace);
}

void centred(Surface& s, const Rect& r, int32_t top, int32_t height, const std::string& text,
             host::gdi::FontHandle font, host::gdi::Colour back) {
    host::gdi::TextMetrics tm;
    s.textMetrics(font, tm);
    s.drawText(r.left + (r.width() - s.textWidth(font, text)) / 2, top + (height - tm.height) / 2, text, font,
               kInk, back);
}

// A header's label in the system font, or, when it is wider than the room it has there, in the
// smaller dialog font (a narrow column's "For each" or a label column's "Graph" lost their ends).
host::gdi::FontHandle headerFont(Surface& s, const std::string& text, int32_t room,
                                 host::gdi::FontHandle system, host::gdi::FontHandle dialog) {
    return s.textWidth(system, text) <= room ? system : dialog;
}

bool& dcSaved() {
    static bool saved = false;
    return saved;
}

// The edit box over the active cell: its text (as typed, before it reaches the table) with its
// selection highlighted, and the caret at the selection's end while the edit box has the focus.
void paintEditBox(host::WindowId widget, const TbwState& st, Surface& surface, host::gdi::FontHandle font,
                  int32_t margin) {
    host::Rect cell;
    const bool shown = host::isWindowShown(st.edit) && mTbwActiveRowShown(widget) &&
                       mGetCellRect(st.activeCol, st.activeRow, cell, widget);
    if (!shown) {
        surface.setCaret(0, 0, 0, 0, false);
        return;
    }
    const int32_t right = std::min(cell.right, st.body.right);
    const Rect inner{cell.left + 1, cell.top + 1, right - 1, cell.bottom - 1};
    surface.fillRect(inner, kWindowColour);
    const std::string text = host::editText(st.edit);
    int a = 0, b = 0;
    host::editGetSelection(st.edit, a, b);
    const int len = static_cast<int>(text.size());
    const int from = std::clamp(std::min(a, b), 0, len), to = std::clamp(std::max(a, b), 0, len);
    const bool focused = host::focusWindow() == st.edit;
    host::gdi::TextMetrics tm;
    surface.textMetrics(font, tm);
    const int32_t y = cell.top + (st.rowHeight - tm.height) / 2;
    const int32_t x0 = cell.left + margin;
    const std::string before = text.substr(0, static_cast<std::size_t>(from)),
                      chosen =
                          text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
                      after = text.substr(static_cast<std::size_t>(to));
    const int32_t x1 = x0 + surface.textWidth(font, before), x2 = x1 + surface.textWidth(font, chosen);
    if (!before.empty())
        surface.drawText(x0, y, before, font, kInk, kWindowColour);
    if (!chosen.empty()) {
        const bool lit = focused;
        surface.drawText(x1, y, chosen, font, lit ? kHighlightInk : kInk, lit ? kHighlight : kWindowColour);
    }
    if (!after.empty())
        surface.drawText(x2, y, after, font, kInk, kWindowColour);
    const int32_t caretX = std::min(b >= a ? x2 : x1, right - 2);
    surface.setCaret(caretX, y, 1, tm.height, focused);
}

} // namespace

const host::gdi::Bitmap& mDropButtonBitmap(const std::string& name) {
    static std::map<std::string, host::gdi::Bitmap> bitmaps;
    static const host::gdi::Bitmap none;
    const bool down = name == "DrpLisDn" || name == "DrpLisFd";
    const bool focus = name == "DrpLisFc" || name == "DrpLisFd";
    if (!down && !focus && name != "DrpLisUp")
        return none;
    auto it = bitmaps.find(name);
    if (it != bitmaps.end())
        return it->second;
    host::gdi::Bitmap b(kBitmapSize, kBitmapSize, kWindowColour);
    // A black arrow pointing down, one pixel lower and to the right when pressed.
    const int32_t shift = down ? 1 : 0;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t x = 4 + row; x <= 10 - row; ++x)
            b.pixels[static_cast<std::size_t>((6 + row + shift) * kBitmapSize + x + shift)] = kInk;
    // The focused faces carry a dotted outline.
    if (focus)
        for (int32_t i = 1; i < kBitmapSize - 1; i += 2) {
            b.pixels[static_cast<std::size_t>(1 * kBitmapSize + i)] = kInk;
            b.pixels[static_cast<std::size_t>((kBitmapSize - 2) * kBitmapSize + i)] = kInk;
            b.pixels[static_cast<std::size_t>(i * kBitmapSize + 1)] = kInk;
            b.pixels[static_cast<std::size_t>(i * kBitmapSize + kBitmapSize - 2)] = kInk;
        }
    return bitmaps.emplace(name, std::move(b)).first->second;
}

std::string mFitCellText(const std::string& text, int32_t width, host::gdi::FontHandle font,
                         const host::gdi::Surface& surface) {
    if (surface.textWidth(font, text) <= width)
        return text;
    std::string cut = text;
    if (cut.size() >= 2)
        cut.replace(cut.size() - 2, 2, ">>");
    while (cut.size() > 2 && surface.textWidth(font, cut) > width)
        cut.erase(cut.size() - 3, 1);
    return cut;
}

void mPaintTableWidget(host::WindowId widget, host::gdi::Surface& surface) {
    TbwState* stp = mLockTableWidget(widget);
    if (stp == nullptr)
        return;
    TbwState& st = *stp;
    CmPushedTable pushed(st.table);
    const host::gdi::FontHandle dialogFont = surface.createFont({"Arial", 13, 0, 0, 0});
    const host::gdi::FontHandle systemFont = surface.createFont({"Arial", 16, 0, 0, 0});
    surface.fillRect({0, 0, st.width + 2, st.height + 2}, kButtonFace);
    paintFrame(st, surface);
    const int lastCol = std::min<int>(mGetLastShownColumn(widget) + 1, st.columnCt - 1);
    const int lastRow = mGetLastShownRow(widget);
    const int32_t right = st.body.right;
    const bool tall = (mTableRecordWord(mTableOf(st.table)->def + 9) & TT_TALL_HEADER) != 0;
    const CmDialogRecord& rec = *mTableBookRecord();
    auto poolAt = [&](int column, int at) {
        const int offset = mTbwColumnWord(st, column, at);
        return offset <= 0 ? std::string() : rec.poolText(offset);
    };
    auto rowTop = [&](int r) { return st.headerHeight + (r - st.firstRow) * st.rowHeight; };
    auto beginColumn = [&] {
        if (dcSaved())
            mAssert("bDCSaved == false", __FILE__, __LINE__);
        dcSaved() = true;
    };
    // The row labels: the sub-columns' names in the header, each row's labels below.
    if (mTbwHasLabelColumn(st)) {
        beginColumn();
        const int subs = std::max(1, mGetLabelColumnCt());
        for (int r = 0; r <= lastRow && r <= st.rowCt; r = r == 0 ? st.firstRow : r + 1) {
            int32_t x = 0;
            for (int sub = 0; sub < subs; ++sub) {
                int w = 0;
                const std::string label = mGetRowLabel(static_cast<uint32_t>(r), sub, w);
                const int32_t width =
                    subs == 1 ? st.labelWidth : static_cast<int32_t>((w + (sub == 0 ? 1 : 0)) * st.scales.sx);
                const int32_t top = r == 0 ? 0 : rowTop(r), height = r == 0 ? st.headerHeight : st.rowHeight;
                centred(surface, {x, top, x + width, top + height}, top, height, label,
                        headerFont(surface, label, width, systemFont, dialogFont), kButtonFace);
                x += width;
            }
        }
        dcSaved() = false;
    }
    const int margin = static_cast<int>(3 * st.scales.dx);
    const bool rowShown = mTbwActiveRowShown(widget);
    for (int c = st.firstCol; c <= lastCol; ++c) {
        host::Rect head;
        // A column of attribute-table handles is the table's own bookkeeping: never shown.
        if (mTbwColumnWord(st, c, 0) == SSFC_HANDLES || !mGetCellRect(c, 0, head, widget))
            continue;
        beginColumn();
        // The header: a raised face, sunken while the whole column is selected.
        const Rect hr{head.left, head.top, std::min(head.right, right), head.bottom};
        const bool sunken = st.selCol == c && st.selFirst == -1;
        surface.fillRect(hr, kButtonFace);
        edge(surface, hr, kInk, kInk);
        const Rect face{hr.left + 1, hr.top + 1, hr.right - 1, hr.bottom - 1};
        if (sunken)
            edge(surface, face, kButtonShadow, kButtonHighlight);
        else
            edge(surface, face, kButtonHighlight, kButtonShadow);
        const int32_t d = sunken ? 1 : 0;
        // The label is centred in the face left of the column's drop-down button, which it would
        // run under.
        host::Rect button;
        const bool dropDown = mTbwDropButtonRect(widget, c, button);
        const Rect labelArea{face.left + d, face.top + d, (dropDown ? button.left : face.right) + d,
                             face.bottom + d};
        const std::string first = poolAt(c, 3), second = poolAt(c, 4);
        const auto font = [&](const std::string& text) {
            return headerFont(surface, text, labelArea.width(), systemFont, dialogFont);
        };
        if (tall && !second.empty()) {
            const int32_t third = labelArea.height() / 3;
            centred(surface, labelArea, labelArea.top + third / 2, third, first, font(first), kButtonFace);
            centred(surface, labelArea, labelArea.top + third + third / 2, third, second, font(second),
                    kButtonFace);
        } else {
            centred(surface, labelArea, labelArea.top, labelArea.height(), first, font(first), kButtonFace);
        }
        if (dropDown) {
            const bool active = c == st.activeCol;
            const char* name = !active || (!st.buttonDown && rowShown) ? "DrpLisUp"
                               : !st.buttonDown                        ? "DrpLisFc"
                               : rowShown                              ? "DrpLisDn"
                                                                       : "DrpLisFd";
            const Rect br{button.left, button.top, button.right, button.bottom};
            surface.fillRect(br, kButtonFace);
            const host::gdi::Bitmap& bitmap = mDropButtonBitmap(name);
            mDrawTransparentBitmap(surface, bitmap, br.left + 1, br.top + (br.height() - bitmap.height) / 2,
                                   kWindowColour);
            edge(surface, br, kWindowFrame, kWindowFrame);
            const Rect inner{br.left + 1, br.top + 1, br.right - 1, br.bottom - 1};
            if (active && st.buttonDown)
                edge(surface, inner, kButtonShadow, kButtonHighlight);
            else
                edge(surface, inner, kButtonHighlight, kButtonShadow);
        }
        // The cells.
        const bool textColumn = mTbwColumnWord(st, c, 0) == SSFC_TEXT;
        for (int r = st.firstRow; r <= lastRow && r <= st.rowCt; ++r) {
            host::Rect cell;
            mGetCellRect(c, r, cell, widget);
            if (cell.top >= st.grid.bottom)
                break;
            const Rect cr{cell.left, cell.top, std::min(cell.right, right), cell.bottom};
            const bool selected = st.highlight && st.selCol == c &&
                                  (st.selFirst == -1 || (r >= st.selFirst && r <= st.selLast));
            const host::gdi::Colour back = selected ? kHighlight : kWindowColour;
            const host::gdi::Colour ink = selected ? kHighlightInk : kInk;
            surface.fillRect(cr, back);
            const std::string text = mFitCellText(mGetCellText(c, static_cast<uint32_t>(r)),
                                                  cell.right - cell.left - margin, dialogFont, surface);
            if (!text.empty()) {
                host::gdi::TextMetrics tm;
                surface.textMetrics(dialogFont, tm);
                const bool number = !textColumn && mIsNumber(text.c_str(), nullptr, "*", false, true);
                const int32_t x =
                    number ? cell.right - margin - surface.textWidth(dialogFont, text) : cell.left + margin;
                surface.drawText(x, cell.top + (st.rowHeight - tm.height) / 2, text, dialogFont, ink, back);
            }
            // The outline: left, bottom, right, then top (black above row 1, under the header).
            vLine(surface, cr.left, cr.top, cr.bottom, kGreyText);
            hLine(surface, cr.left, cr.right, cr.bottom - 1, kGreyText);
            if (cell.right <= right)
                vLine(surface, cr.right - 1, cr.top, cr.bottom, kGreyText);
            hLine(surface, cr.left, cr.right, cr.top, r == 1 ? kInk : kGreyText);
        }
        dcSaved() = false;
    }
    paintEditBox(widget, st, surface, dialogFont, margin);
    paintFrame(st, surface);
    surface.deleteFont(dialogFont);
    surface.deleteFont(systemFont);
    st.invalid = {};
}

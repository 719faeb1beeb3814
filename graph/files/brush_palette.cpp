#include "graph/files/brush_palette.h"

#include "base/assert.h"
#include "graph/files/brushing.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window_place.h"

#include <algorithm>

namespace {

// Metrics of the dialog font and the frame (in pixels), as the window model measures them.
constexpr INT4 kFrameWidth = 4, kScrollBarWidth = 17, kBorderWidth = 1, kAverageCharWidth = 7;

struct PaletteState {
    host::WindowId window = 0;
    uint64_t generation = 0; // tells our window from a later one of the same id
    INT4 width = 100;
    std::string header = "Row";
};

PaletteState& P() {
    static PaletteState p;
    return p;
}

bool paletteExists() {
    return P().window != 0 && host::isWindow(P().window) &&
           host::windowGeneration(P().window) == P().generation;
}

// The selection changed: the selected lines' points show handles.
void selectionChanged() {
    std::vector<INT4> positions;
    for (const int i : host::listSelectedItems(P().window, IDC_BRUSH_LIST))
        positions.push_back(i);
    mShowBrushHandles(positions);
}

host::LRESULT paletteProc(const host::Message& m) {
    if (m.message == host::WM_COMMAND) {
        const uint32_t id = m.wParam & 0xFFFF, code = (m.wParam >> 16) & 0xFFFF;
        if (id == IDC_BRUSH_LIST && code == LBN_SELCHANGE_CODE)
            selectionChanged();
        else if (id == static_cast<uint32_t>(host::IDCANCEL)) {
            // Closing: the current graph no longer shows the palette.
            mHideBrushPalette();
        }
    }
    return 0;
}

} // namespace

INT4 mBrushPaletteWidthFor(INT4 characters) {
    const INT4 w = kAverageCharWidth;
    return 2 * kFrameWidth + kScrollBarWidth + kBorderWidth + characters * w + w / 2 + 3;
}

void mCreateBrushPalette(host::WindowId parent) {
    PaletteState& p = P();
    if (paletteExists()) {
        host::showWindow(p.window, true);
        return;
    }
    const host::WindowId owner = parent != 0 ? parent : host::mainWindow();
    p.window = host::createDialog(owner, std::to_string(IDD_BRUSH_PALETTE), "Brushing", paletteProc);
    if (p.window == 0) {
        mAssert("g_pcmBrushPalette", __FILE__, __LINE__);
        return;
    }
    p.generation = host::windowGeneration(p.window);
    host::addControl(p.window, host::ControlKind::Static, IDC_BRUSH_HEADER, "Row");
    const host::WindowId list = host::addControl(p.window, host::ControlKind::ListBox, IDC_BRUSH_LIST, "");
    host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    host::showWindow(p.window, false);
    p.width = ged::mGetBrushPaletteWidth();
    // A place saved off the screen falls back to one on it.
    host::moveWindow(p.window,
                     host::keptOnScreen({ged::mGetBrushPaletteX(), ged::mGetBrushPaletteY(),
                                         ged::mGetBrushPaletteX() + p.width,
                                         ged::mGetBrushPaletteY() + ged::mGetBrushPaletteHeight()}));
}

host::WindowId mShowBrushPalette() {
    if (!paletteExists())
        mCreateBrushPalette(host::mainWindow());
    if (P().window != 0)
        host::showWindow(P().window, true);
    return P().window;
}

host::WindowId mHideBrushPalette() {
    if (paletteExists())
        host::showWindow(P().window, false);
    return P().window;
}

host::WindowId mGetBrushPalette() {
    return paletteExists() ? P().window : 0;
}

bool mIsBrushPaletteShown() {
    return mGetBrushPalette() != 0 && host::isWindowShown(P().window);
}

void mEnableBrushList() {
    if (mGetBrushPalette() != 0)
        host::enableWindow(host::childById(P().window, IDC_BRUSH_LIST), true);
}

void mDisableBrushList() {
    if (mGetBrushPalette() != 0)
        host::enableWindow(host::childById(P().window, IDC_BRUSH_LIST), false);
}

void mClearBrushList() {
    if (mGetBrushPalette() == 0)
        return;
    while (host::listCount(P().window, IDC_BRUSH_LIST) > 0)
        host::listDeleteString(P().window, IDC_BRUSH_LIST, 0);
}

bool mAddBrushPaletteLine(const std::string& line) {
    if (mGetBrushPalette() == 0)
        return false;
    const std::vector<std::string> lines = host::listItems(P().window, IDC_BRUSH_LIST);
    if (static_cast<int>(lines.size()) >= kBrushPaletteMaxLines)
        return false;
    // The list sorts its lines.
    const auto at = std::upper_bound(lines.begin(), lines.end(), line);
    return host::listInsertString(P().window, IDC_BRUSH_LIST, static_cast<int>(at - lines.begin()), line) >=
           0;
}

std::vector<std::string> mBrushPaletteLines() {
    if (mGetBrushPalette() == 0)
        return {};
    return host::listItems(P().window, IDC_BRUSH_LIST);
}

void mSetBrushPaletteHeader(const std::string& text) {
    P().header = text;
    if (mGetBrushPalette() != 0)
        host::setWindowText(host::childById(P().window, IDC_BRUSH_HEADER), text);
}

std::string mGetBrushPaletteHeader() {
    return P().header;
}

void mSetBrushPaletteWidth(INT4 characters) {
    const INT4 width = mBrushPaletteWidthFor(characters);
    if (width == P().width)
        return;
    P().width = width;
    if (mGetBrushPalette() == 0)
        return;
    const host::Rect r = host::windowRect(P().window);
    host::moveWindow(P().window, {r.left, r.top, r.left + width, r.bottom});
}

void mResizeBrushPalette(int32_t, int32_t height) {
    if (mGetBrushPalette() == 0)
        return;
    const host::Rect r = host::windowRect(P().window);
    host::moveWindow(P().window, {r.left, r.top, r.left + P().width, r.top + height});
}

void mResetBrushPalette() {
    if (paletteExists())
        host::destroyWindow(P().window);
    P() = PaletteState{};
}

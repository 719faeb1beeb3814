#include "app/graph_windows/graph_window_input.h"

#include "doe/optimizer/mr_opt_plot.h"
#include "graph/kit/graph_windows.h"
#include "graph/surfaces/three_d_plots.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "host/gfx/gfx.h"
#include "host/win/accel.h"
#include "host/win/window.h"

#include <algorithm>
#include <cmath>

namespace {

const GraphWindowRecord* recordOf(uint32_t graph) {
    for (const GraphWindowRecord& record : mGraphWindows())
        if (static_cast<uint32_t>(record.number) == graph && record.doc != nullptr &&
            CmGraphDoc::mIsOpen(record.doc))
            return &record;
    return nullptr;
}

// The turning step of a key on a 3-D graph (0 for none): the arrows turn it, "+" and "-" zoom,
// Home goes back to the view it was drawn with.
INT4 turnOfKey(uint32_t key) {
    switch (key) {
    case 0x25:
        return TURN3D_LEFT;
    case 0x27:
        return TURN3D_RIGHT;
    case 0x26:
        return TURN3D_UP;
    case 0x28:
        return TURN3D_DOWN;
    case 0x6B:
        return TURN3D_ZOOM_IN;
    case 0x6D:
        return TURN3D_ZOOM_OUT;
    case 0x24:
        return TURN3D_RESET;
    default:
        return 0;
    }
}

// Makes the 3-D graph under the view point (x, y) of a view of width by height pixels the one the
// window's turning keys turn.
void chooseScene(CmGraphDoc* doc, int32_t x, int32_t y, int32_t width, int32_t height) {
    const float fx = 2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f;
    const float fy = 1.0f - 2.0f * static_cast<float>(y) / static_cast<float>(height);
    mChooseGraphScene(doc, fx, fy);
}

// A point (x, y) of the window shown `width` x `height` pixels in the graph's own window pixels:
// the picture fills the window, so a point is the same fraction of the graph's own window.
void toGraphPixels(const GraphWindowRecord& record, int32_t x, int32_t y, int32_t width, int32_t height,
                   INT4& gx, INT4& gy) {
    const host::gfx::PixelSize size = host::gfx::driverWindowSize(record.path);
    gx = static_cast<INT4>(std::lround(static_cast<double>(x) * size.width / width));
    gy = static_cast<INT4>(std::lround(static_cast<double>(y) * size.height / height));
}

} // namespace

bool mGraphWindowInput(uint32_t graph, int32_t width, int32_t height, const host::front::ViewInput& input) {
    const GraphWindowRecord* record = recordOf(graph);
    if (record == nullptr || width <= 0 || height <= 0)
        return false;
    CmGraphDoc* doc = record->doc;
    INT4 x = 0, y = 0;
    toGraphPixels(*record, input.x, input.y, width, height, x, y);
    const UINT4 flags = (input.shift ? ged::GE_MK_SHIFT : 0u) | (input.control ? ged::GE_MK_CONTROL : 0u);
    using Kind = host::front::ViewInput::Kind;
    // The graph's routines (brushing's Shift that adds to the set) ask the key state as well.
    if (input.kind != Kind::KeyDown) {
        host::setKeyDown(host::VK_SHIFT, input.shift);
        host::setKeyDown(host::VK_CONTROL, input.control);
    }
    if (input.middle && input.kind != Kind::KeyDown)
        return false;
    // The scroll bars of an optimization plot move its view by whole panels.
    if (input.kind == Kind::HScroll || input.kind == Kind::VScroll) {
        if (doc->mGetOptiPlot() == 0)
            return false;
        if (CmMROptPlot* plot = mFindOptiPlot(static_cast<INT4>(graph)))
            g_pCurOptiPlot = plot;
        const INT4 bar = input.kind == Kind::HScroll ? 0 : 1;
        return doc->mScrollOptiWindow(bar, doc->mGetOptiScrollPosition(bar), input.code, input.position);
    }
    // An optimization plot's factor lines are dragged with the mouse.
    if (doc->mGetOptiPlot() != 0 &&
        (input.kind == Kind::MouseDown || input.kind == Kind::MouseMove || input.kind == Kind::MouseUp))
        return mOptiPlotMouse(static_cast<INT4>(graph), static_cast<double>(input.x) / width,
                              static_cast<double>(input.y) / height,
                              input.kind == Kind::MouseDown ? 0 : (input.kind == Kind::MouseMove ? 1 : 2));
    switch (input.kind) {
    case Kind::MouseDown:
        // in a layout of several 3-D graphs the keys turn the one clicked last
        chooseScene(doc, input.x, input.y, width, height);
        return ged::mGELButtonDown(doc, flags, x, y);
    case Kind::MouseMove:
        return ged::mGEMouseMove(doc, flags, x, y);
    case Kind::MouseUp:
        return ged::mGELButtonUp(doc, flags, x, y);
    case Kind::DoubleClick:
        return ged::mGELButtonDblClk(doc, flags, x, y);
    case Kind::Held:
        ged::mGEDragTimedOut(doc);
        return false; // the picture stays; the pointer's shape may change

    case Kind::KeyDown:
        // outside edit mode (where the arrows move the selected objects) the keys turn a 3-D graph
        if (const INT4 turn = turnOfKey(input.key);
            turn != 0 && mGraphSceneOf(doc) != nullptr && !doc->mIsEditMode())
            return mTurnGraphWindow(doc, turn);
        return ged::mGEKeyDown(doc, input.key, flags);
    default:
        return false;
    }
}

void mGraphWindowContextMenu(uint32_t graph, int32_t x, int32_t y) {
    const GraphWindowRecord* record = recordOf(graph);
    if (record == nullptr)
        return;
    // the menu's turning commands turn the 3-D graph clicked on (not for the keyboard's menu)
    if (x >= 0 && y >= 0) {
        const host::gfx::PixelSize size = host::gfx::driverWindowSize(record->path);
        if (size.width > 0 && size.height > 0)
            chooseScene(record->doc, x, y, size.width, size.height);
    }
    // A click activates the window it lands on before the window answers it: the menu's entries
    // take their states from the active window's commands (an optimization plot's Save Current
    // Settings and the rest are its frame's), and the windows tell the model of an activation
    // only after the click.
    mActivateGraphWindow(record->number);
    // The menu is tracked at a point of the screen: the window's point from the view's corner.
    if (x >= 0 && y >= 0) {
        const host::Rect view = host::windowRect(record->doc->mGetViewWindow());
        x += view.left;
        y += view.top;
    } else {
        x = y = -1;
    }
    ged::mGEContextMenu(record->doc, x, y);
}

bool mGraphWindowViewOrigin(uint32_t graph, int32_t& left, int32_t& top) {
    const GraphWindowRecord* record = recordOf(graph);
    if (record == nullptr || !host::isWindow(record->doc->mGetViewWindow()))
        return false;
    const host::Rect view = host::windowRect(record->doc->mGetViewWindow());
    left = view.left;
    top = view.top;
    return true;
}

std::vector<host::front::WindowModelAccess::GraphObjectBox> mGraphWindowSelection(uint32_t graph) {
    std::vector<host::front::WindowModelAccess::GraphObjectBox> boxes;
    const GraphWindowRecord* record = recordOf(graph);
    if (record == nullptr)
        return boxes;
    CmGraphDoc* doc = record->doc;
    if (CmGraphDoc::mGetCurrentGraph() != doc)
        CmGraphDoc::mSetCurrentGraph(doc);
    for (const SELECT& object : doc->mGetSelection()) {
        float left = 0, top = 0, right = 0, bottom = 0;
        if (ged::mObjectPixelBox(object.lKey, object.iKind, left, top, right, bottom))
            boxes.push_back({object.iKind, left, top, right, bottom});
    }
    return boxes;
}

int32_t mGraphWindowCursor(uint32_t graph, int32_t x, int32_t y, int32_t width, int32_t height) {
    using Access = host::front::WindowModelAccess;
    const GraphWindowRecord* record = recordOf(graph);
    if (record == nullptr || !record->doc->mIsEditable())
        return Access::kGraphCursorArrow;
    // A drag going on shows its own pointer (a rectangle's is the one brushing drags).
    switch (ged::mGEDragCursor(record->doc)) {
    case ged::GE_CURSOR_MOVE:
        return Access::kGraphCursorMove;
    case ged::GE_CURSOR_HANDLE:
        return Access::kGraphCursorHandle;
    case ged::GE_CURSOR_AREA:
        return Access::kGraphCursorBrush;
    default:
        break;
    }
    CmGraphDoc* doc = record->doc;
    switch (doc->mGEGetMode()) {
    case GRAPH_MODE_EDIT:
    case GRAPH_MODE_LAYOUT: {
        if (doc->mGetTool() != 0)
            return Access::kGraphCursorDraw;
        // With the select tool, a handle of a selected object under the pointer shows that a
        // press there reshapes the object.
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || doc->mGetSelection().empty())
            return Access::kGraphCursorArrow;
        INT4 gx = 0, gy = 0;
        toGraphPixels(*record, x, y, width, height, gx, gy);
        // (the handles are found in the graph's segment, which must be the current one meanwhile;
        // the pointer over a window leaves the current graph as it was)
        CmGraphDoc* const current = CmGraphDoc::mGetCurrentGraph();
        ged::SelectionHandle handle;
        const bool onHandle = ged::mHandleAt(doc, gx, gy, handle);
        if (current != doc && current != nullptr)
            CmGraphDoc::mSetCurrentGraph(current);
        return onHandle ? Access::kGraphCursorHandle : Access::kGraphCursorArrow;
    }
    case GRAPH_MODE_BRUSH:
        return Access::kGraphCursorBrush;
    default:
        return Access::kGraphCursorArrow;
    }
}

void mGraphWindowScrollBars(uint32_t graph, host::front::WindowModelAccess::GraphScrollBar& horizontal,
                            host::front::WindowModelAccess::GraphScrollBar& vertical) {
    horizontal = vertical = {};
    const GraphWindowRecord* record = recordOf(graph);
    if (record == nullptr || record->doc->mGetOptiPlot() == 0)
        return;
    CmGraphDoc* doc = record->doc;
    // The counts are those of the current plot; a repaint of a window that is not the active one
    // asks for its own plot's and leaves the current plot as it was.
    CmMROptPlot* const current = g_pCurOptiPlot;
    if (CmMROptPlot* plot = mFindOptiPlot(static_cast<INT4>(graph)))
        g_pCurOptiPlot = plot;
    INT4 vf = 0, nf = 0, vr = 0, nr = 0;
    doc->mGetOptiCounts(vf, nf, vr, nr);
    g_pCurOptiPlot = current;
    horizontal.shown = nf > vf;
    horizontal.position = doc->mGetOptiScrollPosition(0);
    horizontal.maximum = std::max<INT4>(nf - vf, 0);
    horizontal.page = std::max<INT4>(vf - 1, 1);
    vertical.shown = nr > vr;
    vertical.position = doc->mGetOptiScrollPosition(1);
    vertical.maximum = std::max<INT4>(nr - vr, 0);
    vertical.page = std::max<INT4>(vr - 1, 1);
}

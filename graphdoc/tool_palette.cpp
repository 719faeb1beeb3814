#include "graphdoc/tool_palette.h"

#include "base/assert.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "host/win/dialog.h"
#include "host/win/window_place.h"

using namespace host;

namespace {

struct ToolRow {
    const char* templateName;
    const char* text;
    const char* up;
    const char* down;
};

constexpr ToolRow kTools[8] = {
    {"TOOL_ARROW", "Tool Arrow", "BArrow", "BArrowd"},
    {"TOOL_TEXT", "Tool Text", "BText", "BTextd"},
    {"TOOL_RECT", "Tool Rect", "BRectangl", "BRectangd"},
    {"TOOL_ELLIPSE", "Tool Ellipse", "BEllipse", "BEllipsed"},
    {"TOOL_LINE", "Tool Line", "BLine", "BLined"},
    {"TOOL_MARKER", "Tool Marker", "BMarker", "BMarkerd"},
    {"TOOL_POLYLINE", "Tool Polyline", "BPolyline", "BPolylind"},
    {"TOOL_POLYGON", "Tool Polygon", "BPolygon", "BPolygond"},
};

constexpr INT4 kToolButtonSize = 28;

void noteTool(INT4 tool) {
    if (CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph())
        doc->mNoteToolChange(tool);
}

} // namespace

CmToolPalette::CmToolPalette(WindowId parent) {
    m_window = createDialog(parent, "ToolPalette", "Tools", [this](const Message& m) { return mProc(m); });
    if (m_window == 0)
        return;
    m_generation = windowGeneration(m_window);
    showWindow(m_window, false);
    // Two columns of four buttons.
    const ged::GraphPrefs& prefs = ged::mGraphPrefs();
    // A place saved off the screen falls back to one on it.
    const Rect place =
        keptOnScreen({prefs.xToolPalette, prefs.yToolPalette, prefs.xToolPalette + 2 * kToolButtonSize,
                      prefs.yToolPalette + 4 * kToolButtonSize});
    const INT4 x = place.left, y = place.top;
    moveWindow(m_window, place);
    // The windows open the palette at this place and tell where the user moves it.
    setDialogKeepsPlace(m_window, true);
    for (uint32_t i = 0; i < 8; ++i) {
        const WindowId button = addControl(m_window, ControlKind::Button, IDC_TOOL_ARROW + i, kTools[i].text);
        const INT4 left = x + static_cast<INT4>(i % 2) * kToolButtonSize,
                   top = y + static_cast<INT4>(i / 2) * kToolButtonSize;
        moveWindow(button, {left, top, left + kToolButtonSize, top + kToolButtonSize});
    }
}

CmToolPalette::~CmToolPalette() {
    if (const WindowId w = mGetWindow())
        destroyWindow(w);
}

WindowId CmToolPalette::mGetWindow() const {
    return m_window != 0 && windowGeneration(m_window) == m_generation ? m_window : 0;
}

void CmToolPalette::mInvalidateButtons() {
    ++m_redraws;
}

const char* CmToolPalette::mPictureName(INT4 iItemId, INT4 currentTool) {
    if (!KSX_CHECK(iItemId >= 0 && iItemId <= 20))
        return nullptr;
    if (iItemId >= 8)
        return nullptr; // the palette has only its eight tool buttons
    const ToolRow& row = kTools[iItemId];
    return iItemId == currentTool ? row.down : row.up;
}

const char* CmToolPalette::mDrawItem(const ged::DrawItemRequest& item) {
    const INT4 iItemId = static_cast<INT4>(item.itemId) - static_cast<INT4>(IDC_TOOL_ARROW);
    if (!KSX_CHECK(iItemId >= 0 && iItemId <= 20))
        return nullptr;
    if ((item.state & ged::ODS_SELECTED) && iItemId < 8)
        noteTool(iItemId);
    const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    const char* picture = mPictureName(iItemId, doc ? doc->mGetTool() : 0);
    if (picture == nullptr || item.surface == nullptr)
        return picture;
    // The pictures are drawn in code: a face with a frame, sunk for the current tool.
    const bool down = doc && iItemId == doc->mGetTool();
    item.surface->fillRect(item.rect, down ? ged::kRgb(128, 128, 128) : ged::kLightGrey);
    ged::mFrameRect(*item.surface, item.rect, down ? ged::kWhite : ged::kBlack);
    return picture;
}

LRESULT CmToolPalette::mProc(const Message& m) {
    switch (m.message) {
    case WM_COMMAND: {
        const uint32_t id = m.wParam & 0xFFFF;
        if (id >= IDC_TOOL_ARROW && id <= IDC_TOOL_POLYGON) {
            // A press redraws all eight buttons and selects the button's tool.
            mInvalidateButtons();
            noteTool(static_cast<INT4>(id - IDC_TOOL_ARROW));
        }
        return 0;
    }
    case ged::WM_DRAWITEM:
        if (m.lParam != 0)
            mDrawItem(*reinterpret_cast<const ged::DrawItemRequest*>(m.lParam));
        return 1;
    case WM_CLOSE:
        if (CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph())
            doc->mSetToolPaletteWanted(false);
        CmGraphDoc::mHideToolPalette();
        return 0;
    default:
        return 0;
    }
}

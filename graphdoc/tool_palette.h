// The tool palette: a small floating window of eight buttons, one per drawing tool of the graph
// editor (select, text, rectangle, ellipse, line, marker, polyline, polygon). Pressing a button
// makes its tool the current graph's (which puts the graph in edit mode); the current tool's
// button is drawn pressed. One palette serves all graph windows.
#pragma once
#include "base/types.h"
#include "graphdoc/owner_draw.h"
#include "host/win/window.h"

#include <cstdint>

enum : uint32_t {
    IDD_TOOL_PALETTE = 23086,
    IDC_TOOL_ARROW = 23028, // to IDC_TOOL_POLYGON, tool = id - IDC_TOOL_ARROW
    IDC_TOOL_POLYGON = 23035,
};

class CmToolPalette {
public:
    // Makes the palette's window (hidden) with `parent` as its owner, its buttons titled and the
    // window moved to the preferences "XToolPalette" and "YToolPalette".
    explicit CmToolPalette(host::WindowId parent);
    ~CmToolPalette();
    CmToolPalette(const CmToolPalette&) = delete;
    CmToolPalette& operator=(const CmToolPalette&) = delete;

    // The palette's window while it exists (0 once it is gone).
    host::WindowId mGetWindow() const;
    // Marks the eight buttons for drawing again.
    void mInvalidateButtons();
    // How often the buttons were marked for drawing (tests see a redraw by it).
    INT4 mRedrawCount() const { return m_redraws; }

    // The picture of item `item` (control id - 23028) when `currentTool` is the current tool:
    // the row's "down" picture for the current tool, else its "up" picture; null for an item
    // without a picture (8 to 20) and for one outside 0..20, which is reported.
    static const char* mPictureName(INT4 item, INT4 currentTool);
    // Draws a button (WM_DRAWITEM): a button drawn pressed selects its tool for the current
    // graph; then its picture. The picture drawn, or null.
    const char* mDrawItem(const ged::DrawItemRequest& item);

private:
    host::LRESULT mProc(const host::Message& m);

    host::WindowId m_window = 0;
    uint64_t m_generation = 0;
    INT4 m_redraws = 0;
};

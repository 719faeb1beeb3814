// Owner-drawn items of the graph library's palettes and menus: the request a window gets to
// measure or draw one item, and the small drawing steps the palettes share (one-pixel frames,
// filled rectangles and lines) on a drawing surface.
#pragma once
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <cstdint>

namespace ged {

// Window messages of owner-drawn controls and menu items (lParam: the request below).
enum : uint32_t { WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C };
// What to draw, and the item's state.
enum : uint32_t { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : uint32_t { ODS_SELECTED = 1, ODS_GRAYED = 2, ODS_DISABLED = 4 };

struct DrawItemRequest {
    uint32_t itemId = 0; // the control id, or the menu item's command id
    uint32_t action = ODA_DRAWENTIRE;
    uint32_t state = 0;
    host::gdi::Rect rect;
    host::gdi::Surface* surface = nullptr;
};

struct MeasureItemRequest {
    uint32_t itemId = 0;
    int32_t width = 0, height = 0; // filled in by the owner
};

constexpr host::gdi::Colour kRgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline constexpr host::gdi::Colour kLightGrey = kRgb(192, 192, 192);
inline constexpr host::gdi::Colour kBlack = kRgb(0, 0, 0);
inline constexpr host::gdi::Colour kWhite = kRgb(255, 255, 255);

// The rectangle moved in by `inset` pixels on every side.
host::gdi::Rect mInsetRect(const host::gdi::Rect& r, int32_t inset);
// A one-pixel outline of the rectangle (its right and bottom edges excluded, as a pen draws a
// rectangle without filling it).
void mFrameRect(host::gdi::Surface& surface, const host::gdi::Rect& r, host::gdi::Colour colour);
// A rectangle outlined in `pen` and filled with `brush`.
void mFilledRect(host::gdi::Surface& surface, const host::gdi::Rect& r, host::gdi::Colour pen,
                 host::gdi::Colour brush);
// A horizontal one-pixel line from x0 up to (not including) x1.
void mHorizontalLine(host::gdi::Surface& surface, int32_t x0, int32_t x1, int32_t y,
                     host::gdi::Colour colour);

} // namespace ged

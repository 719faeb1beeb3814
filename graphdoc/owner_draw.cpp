#include "graphdoc/owner_draw.h"

namespace ged {

using host::gdi::Colour;
using host::gdi::Rect;
using host::gdi::Surface;

Rect mInsetRect(const Rect& r, int32_t inset) {
    return {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
}

void mFrameRect(Surface& surface, const Rect& r, Colour colour) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    surface.fillRect({r.left, r.top, r.right, r.top + 1}, colour);
    surface.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    surface.fillRect({r.left, r.top, r.left + 1, r.bottom}, colour);
    surface.fillRect({r.right - 1, r.top, r.right, r.bottom}, colour);
}

void mFilledRect(Surface& surface, const Rect& r, Colour pen, Colour brush) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    surface.fillRect(r, brush);
    mFrameRect(surface, r, pen);
}

void mHorizontalLine(Surface& surface, int32_t x0, int32_t x1, int32_t y, Colour colour) {
    if (x1 > x0)
        surface.fillRect({x0, y, x1, y + 1}, colour);
}

} // namespace ged

#pragma once
// What the table widget's sources share: the window styles and editor notifications its
// controls use (by the values the system uses), the source name its assertions report and the
// conversion of a window rectangle to a drawing-surface rectangle.
#include "host/gdi/surface.h"
#include "host/win/dialog.h"

#include <cstdint>

namespace table_codes {
inline constexpr const char* kSource = "TableWidget";

inline constexpr uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000;
inline constexpr uint32_t CBN_SELCHANGE = 1, CBN_KILLFOCUS = 4;
using host::EN_KILLFOCUS;

inline host::gdi::Rect toSurface(const host::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
} // namespace table_codes

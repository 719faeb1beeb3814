#include "worksheet/transparent_bitmap.h"

void mDrawTransparentBitmap(host::gdi::Surface& dc, const host::gdi::Bitmap& bitmap, INT4 x, INT4 y,
                            host::gdi::Colour transparent) {
    dc.drawTransparentBitmap(x, y, bitmap, transparent);
}

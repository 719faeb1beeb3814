// Drawing a bitmap with one colour left transparent (the data window's header buttons use it,
// white standing for the background).
#pragma once
#include "base/types.h"
#include "host/gdi/bitmap.h"
#include "host/gdi/surface.h"

// Draws `bitmap` on the surface with its top-left pixel at (x, y); pixels of `transparent`
// leave the surface unchanged. The bitmap is not changed.
void mDrawTransparentBitmap(host::gdi::Surface& dc, const host::gdi::Bitmap& bitmap, INT4 x, INT4 y,
                            host::gdi::Colour transparent);

// Test helper: a recording surface that also paints its filled rectangles into a bitmap, so
// that tests can read the colour of single pixels of what an owner-drawn item drew.
#pragma once
#include "host/gdi/bitmap.h"
#include "host/gdi/recording_surface.h"

#include <algorithm>

namespace ksxtest {

class BitmapSurface : public host::gdi::RecordingSurface {
public:
    BitmapSurface(int32_t width, int32_t height, host::gdi::Colour background = 0x00FF00FF)
        : picture(width, height, background) {}
    void fillRect(const host::gdi::Rect& r, host::gdi::Colour colour) override {
        RecordingSurface::fillRect(r, colour);
        for (int32_t y = std::max(0, r.top); y < std::min(picture.height, r.bottom); ++y)
            for (int32_t x = std::max(0, r.left); x < std::min(picture.width, r.right); ++x)
                picture.setPixel(x, y, colour);
    }
    host::gdi::Colour at(int32_t x, int32_t y) const { return picture.pixel(x, y); }
    host::gdi::Bitmap picture;
};

} // namespace ksxtest

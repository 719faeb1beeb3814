// A device-independent bitmap: width x height pixels of 0x00BBGGRR colours, rows from the top.
// Surfaces draw bitmaps; the transparent draw leaves the destination unchanged wherever the
// bitmap holds the transparent colour.
#pragma once
#include "host/gdi/surface.h"

#include <cstdint>
#include <vector>

namespace host::gdi {

struct Bitmap {
    int32_t width = 0, height = 0;
    std::vector<Colour> pixels; // width * height, rows from the top

    Bitmap() = default;
    Bitmap(int32_t w, int32_t h, Colour fill = 0x00FFFFFF);

    bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The colour of a pixel; 0 outside the bitmap.
    Colour pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, Colour colour); // nothing outside the bitmap
    bool operator==(const Bitmap&) const = default;
};

// Draws `source` into `destination` with its top-left pixel at (x, y), the way a device context
// does it with a monochrome mask: the mask is 1 where the source holds `transparent`; the
// destination area is cut out with it (kept where 1, cleared where 0), the source with the
// masked colour cleared is or-ed into it and the result copied back. Pixels of `transparent`
// therefore keep the destination and all others replace it; the source is not changed. Parts
// outside the destination are clipped.
void drawTransparent(Bitmap& destination, int32_t x, int32_t y, const Bitmap& source, Colour transparent);

} // namespace host::gdi

#include "host/gdi/bitmap.h"

#include <algorithm>

namespace host::gdi {

namespace {
constexpr Colour kColourBits = 0x00FFFFFF;
}

Bitmap::Bitmap(int32_t w, int32_t h, Colour fill)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

Colour Bitmap::pixel(int32_t x, int32_t y) const {
    return contains(x, y)
               ? pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
               : 0;
}

void Bitmap::setPixel(int32_t x, int32_t y, Colour colour) {
    if (contains(x, y))
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour;
}

void drawTransparent(Bitmap& destination, int32_t x, int32_t y, const Bitmap& source, Colour transparent) {
    transparent &= kColourBits;
    // Only the part of the source that lands inside the destination is worked on.
    const int32_t left = std::max(0, -x), top = std::max(0, -y);
    const int32_t right = std::min(source.width, destination.width - x);
    const int32_t bottom = std::min(source.height, destination.height - y);
    if (left >= right || top >= bottom)
        return;
    const int32_t w = right - left, h = bottom - top;
    // The monochrome mask (all colour bits set where the source is transparent) and the source
    // with the masked colour cleared, made apart so the source stays as it was.
    std::vector<Colour> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<Colour> cleared(mask.size());
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            const Colour c = source.pixel(left + col, top + row) & kColourBits;
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col);
            mask[i] = c == transparent ? kColourBits : 0;
            cleared[i] = c & ~mask[i];
        }
    // Cut the destination area out with the mask, combine the cleared source, copy it back.
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col);
            const int32_t dx = x + left + col, dy = y + top + row;
            const Colour area = destination.pixel(dx, dy) & mask[i];
            destination.setPixel(dx, dy, area | cleared[i]);
        }
}

} // namespace host::gdi

#include "host/gdi/surface.h"

#include "host/gdi/bitmap.h"

namespace host::gdi {

int32_t Surface::textWidth(FontHandle font, const std::string& text) const {
    int32_t width = 0;
    for (const char ch : text)
        width += charWidth(font, static_cast<unsigned char>(ch));
    return width;
}

void Surface::drawTransparentBitmap(int32_t x, int32_t y, const Bitmap& bitmap, Colour transparent) {
    transparent &= 0x00FFFFFF;
    for (int32_t row = 0; row < bitmap.height; ++row) {
        int32_t col = 0;
        while (col < bitmap.width) {
            const Colour c = bitmap.pixel(col, row) & 0x00FFFFFF;
            int32_t end = col + 1;
            while (end < bitmap.width && (bitmap.pixel(end, row) & 0x00FFFFFF) == c)
                ++end;
            if (c != transparent)
                fillRect({x + col, y + row, x + end, y + row + 1}, c);
            col = end;
        }
    }
}

} // namespace host::gdi

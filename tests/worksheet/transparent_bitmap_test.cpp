#include "worksheet/transparent_bitmap.h"

#include "host/gdi/recording_surface.h"

#include <gtest/gtest.h>

using namespace host::gdi;

// A header button's bitmap drawn over a filled face: its white pixels show the face.
TEST(TransparentBitmapTest, WhitePixelsShowWhatIsBelowAndTheBitmapStaysAsItWas) {
    constexpr Colour face = 0x00C0C0C0, ink = 0;
    Bitmap arrow(3, 2, 0x00FFFFFF);
    arrow.setPixel(0, 0, ink);
    arrow.setPixel(1, 0, ink);
    arrow.setPixel(2, 0, ink);
    arrow.setPixel(1, 1, ink);
    const Bitmap before = arrow;

    RecordingSurface surface(10, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            surface.canvas().setPixel(x, y, face);
    mDrawTransparentBitmap(surface, arrow, 4, 5, 0x00FFFFFF);

    EXPECT_EQ(surface.log().back(), "bitmap 4,5 3x2 transparent ffffff");
    const Colour expected[2][5] = {{face, ink, ink, ink, face}, {face, face, ink, face, face}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(surface.canvas().pixel(3 + x, 5 + y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(arrow, before);
}

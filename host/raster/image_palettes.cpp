// The palettes of the indexed image depths and the nearest palette entry of a colour.
#include "host/raster/image_files.h"

#include <algorithm>
#include <array>

namespace host::raster {

namespace {
// The standard graph colours 0 to 15.
constexpr std::array<Rgb, 16> kStandard = {{{255, 255, 255},
                                            {0, 0, 0},
                                            {255, 0, 0},
                                            {0, 255, 0},
                                            {0, 0, 255},
                                            {0, 255, 255},
                                            {255, 0, 255},
                                            {255, 255, 0},
                                            {128, 0, 0},
                                            {0, 128, 0},
                                            {0, 0, 128},
                                            {0, 128, 128},
                                            {128, 0, 128},
                                            {128, 128, 0},
                                            {128, 128, 128},
                                            {192, 192, 192}}};

int nearest(const std::vector<Rgb>& palette, Rgb c) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}
} // namespace

const std::vector<Rgb>& paletteOf(int bitsPerPixel) {
    static const std::vector<Rgb> mono = {kBlack, kWhite};
    static const std::vector<Rgb> sixteen(kStandard.begin(), kStandard.end());
    static const std::vector<Rgb> cube = [] {
        std::vector<Rgb> p(kStandard.begin(), kStandard.end());
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                 static_cast<uint8_t>(b * 51)});
        return p;
    }();
    if (bitsPerPixel == 1)
        return mono;
    if (bitsPerPixel == 4)
        return sixteen;
    return cube;
}

int paletteIndex(int bitsPerPixel, Rgb colour) {
    if (bitsPerPixel == 1)
        return colour.r >= 240 && colour.g >= 240 && colour.b >= 240 ? 1 : 0;
    // Exact hits are the common case (graphs use the standard colours).
    const std::vector<Rgb>& palette = paletteOf(bitsPerPixel);
    for (size_t i = 0; i < 16 && i < palette.size(); ++i)
        if (palette[i] == colour)
            return static_cast<int>(i);
    return nearest(palette, colour);
}

std::vector<uint8_t> packedRow(const Raster& image, int y, int bitsPerPixel) {
    const size_t w = static_cast<size_t>(image.width());
    const uint8_t* src = image.data().data() + static_cast<size_t>(y) * w * 3;
    if (bitsPerPixel == 24)
        return {src, src + w * 3};
    if (bitsPerPixel == 32) {
        std::vector<uint8_t> row(w * 4);
        for (size_t x = 0; x < w; ++x) {
            std::copy(src + x * 3, src + x * 3 + 3, row.begin() + static_cast<std::ptrdiff_t>(x * 4));
            row[x * 4 + 3] = 255;
        }
        return row;
    }
    const size_t bits = static_cast<size_t>(bitsPerPixel);
    std::vector<uint8_t> row((w * bits + 7) / 8);
    for (size_t x = 0; x < w; ++x) {
        const int index = paletteIndex(bitsPerPixel, {src[x * 3], src[x * 3 + 1], src[x * 3 + 2]});
        const size_t bit = x * bits;
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (index << (8 - bits - bit % 8)));
    }
    return row;
}

} // namespace host::raster

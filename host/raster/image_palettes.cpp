// The palettes of the indexed image depths and the nearest palette entry of a colour.
#include "host/raster/image_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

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
    return paletteIndex(paletteOf(bitsPerPixel), bitsPerPixel, colour);
}

int paletteIndex(const std::vector<Rgb>& palette, int bitsPerPixel, Rgb colour) {
    if (bitsPerPixel == 1)
        return colour.r >= 240 && colour.g >= 240 && colour.b >= 240 ? 1 : 0;
    // Exact hits are the common case (graphs use the standard colours).
    for (size_t i = 0; i < 16 && i < palette.size(); ++i)
        if (palette[i] == colour)
            return static_cast<int>(i);
    return nearest(palette, colour);
}

namespace {
long distance2(Rgb a, Rgb b) {
    const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}
} // namespace

std::vector<Rgb> paletteFor(const Raster& image, int bitsPerPixel) {
    std::vector<Rgb> palette = paletteOf(bitsPerPixel);
    if (bitsPerPixel != 4)
        return palette;
    // how many pixels have each colour exactly
    std::unordered_map<uint32_t, size_t> counts;
    const std::vector<uint8_t>& data = image.data();
    for (size_t i = 0; i + 2 < data.size(); i += 3)
        ++counts[(uint32_t{data[i]} << 16u) | (uint32_t{data[i + 1]} << 8u) | data[i + 2]];
    auto countOf = [&](Rgb c) {
        const auto it = counts.find((uint32_t{c.r} << 16u) | (uint32_t{c.g} << 8u) | c.b);
        return it == counts.end() ? size_t{0} : it->second;
    };
    // The colours worth an entry of their own: those that cover a visible area (the edges of
    // smoothed lines and areas are blends, each of a few pixels, and stay with their nearest
    // entry), far enough from the standard colours in use and from each other to be told apart.
    const size_t least = std::max<size_t>(24, data.size() / 3 / 4000);
    constexpr long kApart = 24 * 24;
    std::vector<Rgb> kept;
    for (const Rgb& c : palette)
        if (countOf(c) > 0)
            kept.push_back(c);
    std::vector<std::pair<size_t, Rgb>> others;
    for (const auto& [packed, n] : counts) {
        const Rgb c{static_cast<uint8_t>(packed >> 16u), static_cast<uint8_t>(packed >> 8u),
                    static_cast<uint8_t>(packed)};
        if (n >= least && std::find(palette.begin(), palette.end(), c) == palette.end())
            others.emplace_back(n, c);
    }
    // most used first; equal counts in colour order, so that the palette does not depend on the
    // order of the map
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        const uint32_t pa = (uint32_t{a.second.r} << 16u) | (uint32_t{a.second.g} << 8u) | a.second.b;
        const uint32_t pb = (uint32_t{b.second.r} << 16u) | (uint32_t{b.second.g} << 8u) | b.second.b;
        return a.first != b.first ? a.first > b.first : pa < pb;
    });
    // the entries to give over: standard colours the picture does not use, the full colours
    // first and the two greys last, since the smoothed edges of black and white fall on them
    // (white and black always stay)
    std::vector<size_t> free;
    for (const size_t i : {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 15, 14})
        if (i < palette.size() && countOf(palette[i]) == 0)
            free.push_back(i);
    std::size_t next = 0;
    for (const auto& entry : others) {
        if (next == free.size())
            break;
        const Rgb c = entry.second;
        const bool apart =
            std::all_of(kept.begin(), kept.end(), [&](const Rgb& k) { return distance2(k, c) >= kApart; });
        if (!apart)
            continue;
        palette[free[next++]] = c;
        kept.push_back(c);
    }
    return palette;
}

std::vector<uint8_t> packedRow(const Raster& image, int y, int bitsPerPixel,
                               const std::vector<Rgb>& palette) {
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
        const int index = paletteIndex(palette, bitsPerPixel, {src[x * 3], src[x * 3 + 1], src[x * 3 + 2]});
        const size_t bit = x * bits;
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (index << (8 - bits - bit % 8)));
    }
    return row;
}

} // namespace host::raster

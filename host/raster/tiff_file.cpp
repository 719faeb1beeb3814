// TIFF files, uncompressed, one strip, little-endian: bilevel (0 black), palette of 4 or 8 bits,
// or 8-bit RGB.
#include "host/raster/image_files.h"

namespace host::raster {

namespace {
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}
struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
};
} // namespace

std::string encodeTiff(const Raster& image, int bitsPerPixel) {
    const int bits = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? bitsPerPixel : 24;
    const int w = image.width(), h = image.height();
    const size_t rowBytes = bits == 24 ? static_cast<size_t>(w) * 3 : (static_cast<size_t>(w) * bits + 7) / 8;
    std::string pixels;
    pixels.reserve(rowBytes * static_cast<size_t>(h));
    const uint8_t* data = image.data().data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = data + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        if (bits == 24) {
            pixels.append(reinterpret_cast<const char*>(src), rowBytes);
            continue;
        }
        std::string row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            const int index = paletteIndex(bits, {src[x * 3], src[x * 3 + 1], src[x * 3 + 2]});
            const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
            row[bit / 8] = static_cast<char>(static_cast<uint8_t>(row[bit / 8]) |
                                             (index << (8 - bits - static_cast<int>(bit % 8))));
        }
        pixels += row;
    }
    // Layout: header, pixels, bits-per-sample values, resolution rationals, colour map, directory.
    std::string out = "II";
    put16(out, 42);
    const uint32_t pixelsAt = 8;
    const uint32_t bitsAt = pixelsAt + static_cast<uint32_t>(pixels.size());
    const uint32_t resolutionAt = bitsAt + 6;
    const uint32_t mapAt = resolutionAt + 8;
    const size_t mapEntries = bits == 4 || bits == 8 ? (size_t{1} << bits) : 0;
    const uint32_t directoryAt = mapAt + static_cast<uint32_t>(mapEntries * 6);
    put32(out, directoryAt + (directoryAt & 1u));
    out += pixels;
    put16(out, 8);
    put16(out, 8);
    put16(out, 8);
    put32(out, 96);
    put32(out, 1);
    if (mapEntries > 0) {
        // Red values, then green, then blue, 16 bits each; entries past the palette stay black.
        const std::vector<Rgb>& palette = paletteOf(bits);
        for (int channel = 0; channel < 3; ++channel)
            for (size_t i = 0; i < mapEntries; ++i) {
                const Rgb c = i < palette.size() ? palette[i] : kBlack;
                const uint32_t v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
                put16(out, v * 257);
            }
    }
    if (out.size() & 1u)
        out += '\0';
    // SHORT is type 3, LONG 4, RATIONAL 5.
    std::vector<Entry> entries = {
        {256, 4, 1, static_cast<uint32_t>(w)},
        {257, 4, 1, static_cast<uint32_t>(h)},
        {258, 3, bits == 24 ? 3u : 1u, bits == 24 ? bitsAt : static_cast<uint32_t>(bits)},
        {259, 3, 1, 1}, // no compression
        {262, 3, 1,
         bits == 1    ? 1u
         : bits == 24 ? 2u
                      : 3u},                               // black is zero, RGB, palette
        {273, 4, 1, pixelsAt},                             // strip offset
        {277, 3, 1, bits == 24 ? 3u : 1u},                 // samples per pixel
        {278, 4, 1, static_cast<uint32_t>(h)},             // rows per strip
        {279, 4, 1, static_cast<uint32_t>(pixels.size())}, // strip bytes
        {282, 5, 1, resolutionAt},
        {283, 5, 1, resolutionAt},
        {296, 3, 1, 2}, // inches
    };
    if (mapEntries > 0)
        entries.push_back({320, 3, static_cast<uint32_t>(mapEntries * 3), mapAt});
    put16(out, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        // A single SHORT sits in the first two bytes of the value field.
        put32(out, e.value);
    }
    put32(out, 0);
    return out;
}

} // namespace host::raster

// PNG files: greyscale 1-bit for black and white, palette images of 4 and 8 bits, and 8-bit RGB;
// rows unfiltered, compressed with zlib.
#include "host/raster/image_files.h"

#include <zlib.h>

namespace host::raster {

namespace {
void put32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void chunk(std::string& out, const char* type, const std::string& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    put32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The rows as the file holds them: a filter byte (0, none) and the packed pixels.
std::string packedRows(const Raster& image, int bits) {
    const int w = image.width(), h = image.height();
    const size_t rowBytes = bits == 24 ? static_cast<size_t>(w) * 3 : (static_cast<size_t>(w) * bits + 7) / 8;
    std::string rows;
    rows.reserve((rowBytes + 1) * static_cast<size_t>(h));
    const uint8_t* data = image.data().data();
    for (int y = 0; y < h; ++y) {
        rows += '\0';
        const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        if (bits == 24) {
            rows.append(reinterpret_cast<const char*>(row), rowBytes);
            continue;
        }
        std::string packed(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            const Rgb c{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
            const int index = paletteIndex(bits, c);
            const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
            packed[bit / 8] = static_cast<char>(static_cast<uint8_t>(packed[bit / 8]) |
                                                (index << (8 - bits - static_cast<int>(bit % 8))));
        }
        rows += packed;
    }
    return rows;
}
} // namespace

std::string encodePng(const Raster& image, int bitsPerPixel) {
    const int bits = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? bitsPerPixel : 24;
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<uint32_t>(image.width()));
    put32(header, static_cast<uint32_t>(image.height()));
    header += static_cast<char>(bits == 24 ? 8 : bits);
    // Colour type: 0 greyscale (1 bit: 0 black, 1 white), 3 palette, 2 RGB.
    header += static_cast<char>(bits == 1 ? 0 : bits == 24 ? 2 : 3);
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace
    chunk(out, "IHDR", header);
    if (bits == 4 || bits == 8) {
        std::string palette;
        for (const Rgb& c : paletteOf(bits)) {
            palette += static_cast<char>(c.r);
            palette += static_cast<char>(c.g);
            palette += static_cast<char>(c.b);
        }
        chunk(out, "PLTE", palette);
    }
    const std::string rows = packedRows(image, bits);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), 6) != Z_OK)
        return {};
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace host::raster

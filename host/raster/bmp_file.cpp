// Windows bitmap files: rows from the bottom up, each padded to 4 bytes; palettes for 1, 4 and
// 8 bits; 16 bits as 5-5-5; 24 and 32 bits as blue, green, red (and an unused byte).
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
} // namespace

std::string encodeBmp(const Raster& image, int bitsPerPixel) {
    int bits = bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 32)
        bits = 24;
    const int w = image.width(), h = image.height();
    const size_t rowBytes = (static_cast<size_t>(w) * static_cast<size_t>(bits) + 31) / 32 * 4;
    const std::vector<Rgb> palette = bits <= 8 ? paletteFor(image, bits) : std::vector<Rgb>{};
    const size_t colours = palette.size();
    const size_t offset = 14 + 40 + colours * 4;
    const size_t total = offset + rowBytes * static_cast<size_t>(h);
    std::string out;
    out.reserve(total);
    out += "BM";
    put32(out, static_cast<uint32_t>(total));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(offset));
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, 0); // no compression
    put32(out, static_cast<uint32_t>(rowBytes * static_cast<size_t>(h)));
    put32(out, 3780); // 96 pixels per inch
    put32(out, 3780);
    put32(out, static_cast<uint32_t>(colours));
    put32(out, 0);
    if (colours > 0)
        for (const Rgb& c : palette) {
            out += static_cast<char>(c.b);
            out += static_cast<char>(c.g);
            out += static_cast<char>(c.r);
            out += '\0';
        }
    const uint8_t* data = image.data().data();
    for (int y = h - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        const uint8_t* src = data + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            const Rgb c{src[x * 3], src[x * 3 + 1], src[x * 3 + 2]};
            const size_t at = static_cast<size_t>(x);
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const int index = paletteIndex(palette, bits, c);
                const size_t bit = at * static_cast<size_t>(bits);
                row[bit / 8] = static_cast<char>(static_cast<uint8_t>(row[bit / 8]) |
                                                 (index << (8 - bits - static_cast<int>(bit % 8))));
                break;
            }
            case 16: {
                const uint32_t v = ((c.r >> 3u) << 10u) | ((c.g >> 3u) << 5u) | (c.b >> 3u);
                row[at * 2] = static_cast<char>(v);
                row[at * 2 + 1] = static_cast<char>(v >> 8);
                break;
            }
            default: {
                const size_t step = bits == 32 ? 4 : 3;
                row[at * step] = static_cast<char>(c.b);
                row[at * step + 1] = static_cast<char>(c.g);
                row[at * step + 2] = static_cast<char>(c.r);
                break;
            }
            }
        }
        out += row;
    }
    return out;
}

} // namespace host::raster

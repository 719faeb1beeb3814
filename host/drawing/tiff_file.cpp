// TIFF files through libtiff, written in memory: bilevel (0 black, CCITT group 4), palette of 4
// or 8 bits, or 8-bit RGB (the last three LZW-compressed); 96 pixels an inch.
#include "host/raster/image_files.h"

#include <algorithm>
#include <cstring>

#include <tiffio.h>

namespace host::raster {

namespace {
// The file being written, with a position inside it.
struct MemoryFile {
    std::string bytes;
    toff_t at = 0;
};

tmsize_t readNothing(thandle_t, void*, tmsize_t) {
    return 0;
}
tmsize_t writeAt(thandle_t h, void* data, tmsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    const size_t end = static_cast<size_t>(f->at) + static_cast<size_t>(size);
    if (f->bytes.size() < end)
        f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->at, data, static_cast<size_t>(size));
    f->at = end;
    return size;
}
toff_t seekTo(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    const toff_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
    f->at = base + offset;
    return f->at;
}
int closeNothing(thandle_t) {
    return 0;
}
toff_t sizeOf(thandle_t h) {
    return static_cast<MemoryFile*>(h)->bytes.size();
}
int mapNothing(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapNothing(thandle_t, void*, toff_t) {}
} // namespace

std::string encodeTiff(const Raster& image, int bitsPerPixel) {
    const int bits = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? bitsPerPixel : 24;
    MemoryFile file;
    TIFF* tif = TIFFClientOpen("picture", "w", &file, readNothing, writeAt, seekTo, closeNothing, sizeOf,
                               mapNothing, unmapNothing);
    if (!tif)
        return {};
    const int w = image.width(), h = image.height();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(h));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bits == 24 ? 8 : bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(bits == 24 ? 3 : 1));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(h));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 96.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const std::vector<Rgb> colours = bits <= 8 ? paletteFor(image, bits) : std::vector<Rgb>{};
    std::vector<uint16_t> map[3];
    if (bits == 1) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        if (bits == 24) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        } else {
            // Entries past the palette stay black.
            const std::vector<Rgb>& palette = colours;
            for (auto& m : map)
                m.assign(size_t{1} << bits, 0);
            for (size_t i = 0; i < palette.size() && i < map[0].size(); ++i) {
                map[0][i] = static_cast<uint16_t>(palette[i].r * 257);
                map[1][i] = static_cast<uint16_t>(palette[i].g * 257);
                map[2][i] = static_cast<uint16_t>(palette[i].b * 257);
            }
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            TIFFSetField(tif, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
        }
    }
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        std::vector<uint8_t> row = packedRow(image, y, bits, colours);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok ? std::move(file.bytes) : std::string();
}

} // namespace host::raster

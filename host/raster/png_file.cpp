// PNG files through libpng: greyscale 1-bit for black and white, palette images of 4 and 8 bits,
// 8-bit RGB and RGB with an (opaque) alpha channel.
#include "host/raster/image_files.h"

#include <png.h>

namespace host::raster {

namespace {
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flushNothing(png_structp) {}
} // namespace

std::string encodePng(const Raster& image, int bitsPerPixel) {
    const int bits =
        bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 32 ? bitsPerPixel : 24;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    std::string out;
    // Rows are made before libpng can jump back here, so nothing with a destructor is skipped.
    const int w = image.width(), h = image.height();
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<size_t>(y)] = packedRow(image, y, bits);
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    std::vector<png_color> palette;
    if (bits == 4 || bits == 8)
        for (const Rgb& c : paletteOf(bits))
            palette.push_back({c.r, c.g, c.b});
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    const int colourType = bits == 1    ? PNG_COLOR_TYPE_GRAY
                           : bits == 24 ? PNG_COLOR_TYPE_RGB
                           : bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA
                                        : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bits >= 24 ? 8 : bits,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // 96 pixels an inch.
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_set_compression_level(png, 6);
    // Palette and black-and-white rows compress best unfiltered; colour rows take the adaptive
    // filters.
    if (bits <= 8)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace host::raster

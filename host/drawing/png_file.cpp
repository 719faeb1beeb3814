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

// Everything libpng needs for one image, made before libpng can jump back, so that the function
// holding the jump point keeps no local of its own alive across it.
struct PngJob {
    png_structp png;
    png_infop info;
    int width;
    int height;
    int bits;
    png_bytep* rows;
    png_colorp palette;
    int paletteSize;
    std::string* out;
};

// Writes the image into job.out; false when libpng reported an error.
bool writePng(const PngJob& job) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_set_write_fn(job.png, job.out, appendBytes, flushNothing);
    const int colourType = job.bits == 1    ? PNG_COLOR_TYPE_GRAY
                           : job.bits == 24 ? PNG_COLOR_TYPE_RGB
                           : job.bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA
                                            : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
                 job.bits >= 24 ? 8 : job.bits, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (job.paletteSize > 0)
        png_set_PLTE(job.png, job.info, job.palette, job.paletteSize);
    // 96 pixels an inch.
    png_set_pHYs(job.png, job.info, 3780, 3780, PNG_RESOLUTION_METER);
    png_set_compression_level(job.png, 6);
    // Palette and black-and-white rows compress best unfiltered; colour rows take the adaptive
    // filters.
    if (job.bits <= 8)
        png_set_filter(job.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_rows(job.png, job.info, job.rows);
    png_write_png(job.png, job.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}
} // namespace

std::string encodePng(const Raster& image, int bitsPerPixel) {
    const int bits =
        bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 32 ? bitsPerPixel : 24;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    const int w = image.width(), h = image.height();
    const std::vector<Rgb> colours = bits <= 8 ? paletteFor(image, bits) : std::vector<Rgb>{};
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<size_t>(y)] = packedRow(image, y, bits, colours);
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    std::vector<png_color> palette;
    if (bits == 4 || bits == 8)
        for (const Rgb& c : colours)
            palette.push_back({c.r, c.g, c.b});
    std::string out;
    const PngJob job{png,
                     info,
                     w,
                     h,
                     bits,
                     rowPointers.data(),
                     palette.empty() ? nullptr : palette.data(),
                     static_cast<int>(palette.size()),
                     &out};
    const bool written = writePng(job);
    png_destroy_write_struct(&png, &info);
    if (!written)
        return {};
    return out;
}

} // namespace host::raster

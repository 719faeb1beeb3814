// The picture files: each format's header fields for every depth, the pixels read back from
// the file bytes (PNG inflated with zlib and its rows unfiltered, BMP bottom-up and padded, TIFF
// through libtiff), and the structure of a baseline JPEG.
#include "host/raster/image_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tiffio.h>
#include <vector>
#include <zlib.h>

namespace {

using host::raster::Raster;
using host::raster::Rgb;

uint32_t be32(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) | static_cast<uint8_t>(s[at + 3]);
}
uint32_t le16(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}
uint32_t le32(const std::string& s, size_t at) {
    return le16(s, at) | (le16(s, at + 2) << 16);
}
uint8_t byte(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]);
}

// 5 by 3: white background, a black pixel at (0, 0), red at (4, 0), pale yellow at (2, 1) and
// green (0, 128, 0) at (1, 2).
Raster fixture() {
    Raster r(5, 3);
    r.setPixel(0, 0, {0, 0, 0});
    r.setPixel(4, 0, {255, 0, 0});
    r.setPixel(2, 1, {255, 255, 200});
    r.setPixel(1, 2, {0, 128, 0});
    return r;
}

struct PngImage {
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::string palette, rows;
};

PngImage readPng(const std::string& file) {
    PngImage png;
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    size_t at = 8;
    bool ended = false;
    while (at + 12 <= file.size()) {
        const uint32_t length = be32(file, at);
        const std::string type = file.substr(at + 4, 4);
        const std::string body = file.substr(at + 8, length);
        const uint32_t crc = be32(file, at + 8 + length);
        const std::string typed = file.substr(at + 4, 4 + length);
        EXPECT_EQ(crc,
                  crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())))
            << type;
        if (type == "IHDR") {
            png.width = be32(body, 0);
            png.height = be32(body, 4);
            png.depth = byte(body, 8);
            png.colourType = byte(body, 9);
        } else if (type == "PLTE") {
            png.palette = body;
        } else if (type == "IDAT") {
            idat += body;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    EXPECT_TRUE(ended);
    std::string rows(1 << 16, '\0');
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                         reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())),
              Z_OK);
    rows.resize(size);
    png.rows = rows;
    return png;
}

// The rows of an 8-bit image of `channels` samples a pixel with their filters undone (each row
// keeps a filter byte of 0).
std::string unfiltered(const std::string& rows, size_t width, size_t channels) {
    const size_t stride = 1 + width * channels;
    std::string out = rows;
    for (size_t r = 0; r * stride < out.size(); ++r) {
        const size_t row = r * stride + 1;
        const int filter = byte(out, row - 1);
        out[row - 1] = 0;
        for (size_t i = 0; i < width * channels; ++i) {
            const int a = i >= channels ? byte(out, row + i - channels) : 0;
            const int b = r > 0 ? byte(out, row + i - stride) : 0;
            const int c = r > 0 && i >= channels ? byte(out, row + i - stride - channels) : 0;
            int add = 0;
            if (filter == 1)
                add = a;
            else if (filter == 2)
                add = b;
            else if (filter == 3)
                add = (a + b) / 2;
            else if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[row + i] = static_cast<char>(byte(out, row + i) + add);
        }
    }
    return out;
}

// The value of pixel x of a packed row (after its filter byte) at `depth` bits.
int packed(const std::string& row, int x, int depth) {
    const int bit = x * depth;
    return (byte(row, static_cast<size_t>(bit / 8)) >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
}

TEST(PngFile, HeaderAndPixelsAtEveryDepth) {
    struct Case {
        int bits, depth, colourType;
        size_t paletteEntries;
        int black, red, paleYellow, green; // index (or grey level) of those pixels
        int white;
    };
    // 1 bit: only near-white stays white. 4 bits: the standard colours (pale yellow is nearest
    // to white). 8 bits: the pale yellow finds the cube's (255, 255, 204).
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, 0, 0, 1},
        {4, 4, 3, 16, 1, 2, 0, 9, 0},
        {8, 8, 3, 232, 1, 2, 16 + 5 * 36 + 5 * 6 + 4, 9, 0},
    };
    for (const Case& c : cases) {
        const PngImage png = readPng(host::raster::encodePng(fixture(), c.bits));
        EXPECT_EQ(png.width, 5u);
        EXPECT_EQ(png.height, 3u);
        EXPECT_EQ(png.depth, c.depth);
        EXPECT_EQ(png.colourType, c.colourType);
        EXPECT_EQ(png.palette.size(), c.paletteEntries * 3);
        const size_t rowBytes = 1 + (5 * static_cast<size_t>(c.depth) + 7) / 8;
        ASSERT_EQ(png.rows.size(), rowBytes * 3) << c.bits;
        const std::string row0 = png.rows.substr(1, rowBytes - 1),
                          row1 = png.rows.substr(rowBytes + 1, rowBytes - 1),
                          row2 = png.rows.substr(2 * rowBytes + 1, rowBytes - 1);
        EXPECT_EQ(byte(png.rows, 0), 0);
        EXPECT_EQ(packed(row0, 0, c.depth), c.black) << c.bits;
        EXPECT_EQ(packed(row0, 4, c.depth), c.red) << c.bits;
        EXPECT_EQ(packed(row1, 2, c.depth), c.paleYellow) << c.bits;
        EXPECT_EQ(packed(row2, 1, c.depth), c.green) << c.bits;
        EXPECT_EQ(packed(row0, 1, c.depth), c.white) << c.bits;
    }
    // 24 bits: the colours themselves; 32 bits: the same, opaque.
    const PngImage rgb = readPng(host::raster::encodePng(fixture(), 24));
    EXPECT_EQ(rgb.depth, 8);
    EXPECT_EQ(rgb.colourType, 2);
    ASSERT_EQ(rgb.rows.size(), 3u * 16);
    const std::string rows = unfiltered(rgb.rows, 5, 3);
    EXPECT_EQ(rows.substr(1 + 4 * 3, 3), std::string("\xff\x00\x00", 3));
    EXPECT_EQ(rows.substr(16 + 1 + 2 * 3, 3), std::string("\xff\xff\xc8", 3));
    const PngImage rgba = readPng(host::raster::encodePng(fixture(), 32));
    EXPECT_EQ(rgba.colourType, 6);
    ASSERT_EQ(rgba.rows.size(), 3u * 21);
    EXPECT_EQ(unfiltered(rgba.rows, 5, 4).substr(21 + 1 + 2 * 4, 4), std::string("\xff\xff\xc8\xff", 4));
}

// A picture of colours of its own, as a contour plot's ramp of bands gives, keeps them apart at
// 4 bits: each band takes an entry of its own (one the picture's standard colours leave free),
// holding the band's colour itself, in PNG and BMP alike; a colour of only a few pixels (the blend
// at an edge) takes the nearest entry, the greys are kept as long as they can be, and a picture of
// standard colours keeps the standard ones.
TEST(PngFile, FourBitsKeepThePicturesOwnColoursApart) {
    const std::vector<Rgb> ramp = {{68, 1, 84},    {71, 39, 119},  {62, 73, 137},  {49, 104, 142},
                                   {38, 130, 142}, {31, 158, 137}, {53, 183, 121}, {109, 205, 89},
                                   {180, 222, 44}, {253, 231, 37}};
    Raster bands(10 * 8, 12);
    for (size_t k = 0; k < ramp.size(); ++k)
        bands.fillRect(static_cast<int>(k) * 8, 0, static_cast<int>(k) * 8 + 8, 10, ramp[k]);
    bands.fillRect(0, 10, 40, 12, {0, 0, 0});
    bands.setPixel(79, 11, {200, 100, 50}); // one pixel of a blend
    const std::vector<Rgb> palette = host::raster::paletteFor(bands, 4);
    ASSERT_EQ(palette.size(), 16u);
    EXPECT_EQ(palette[0], (Rgb{255, 255, 255}));
    EXPECT_EQ(palette[1], (Rgb{0, 0, 0}));
    // the greys, on which the smoothed edges of black and white fall, are given over last
    EXPECT_EQ(palette[14], (Rgb{128, 128, 128}));
    EXPECT_EQ(palette[15], (Rgb{192, 192, 192}));
    const PngImage png = readPng(host::raster::encodePng(bands, 4));
    ASSERT_EQ(png.palette.size(), 16u * 3);
    const size_t rowBytes = 1 + (80 * 4 + 7) / 8;
    const std::string row0 = png.rows.substr(1, rowBytes - 1);
    const std::string bmp = host::raster::encodeBmp(bands, 4);
    const size_t bmpTop = le32(bmp, 10) + 11 * 40; // rows of 40 bytes, the top one stored last
    std::vector<int> seen;
    for (size_t k = 0; k < ramp.size(); ++k) {
        const int index = packed(row0, static_cast<int>(k) * 8 + 3, 4);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), index), 0)
            << "band " << k << " shares entry " << index;
        seen.push_back(index);
        const Rgb entry{byte(png.palette, static_cast<size_t>(index) * 3),
                        byte(png.palette, static_cast<size_t>(index) * 3 + 1),
                        byte(png.palette, static_cast<size_t>(index) * 3 + 2)};
        EXPECT_EQ(entry, ramp[k]) << "band " << k;
        EXPECT_EQ(packed(bmp.substr(bmpTop, 40), static_cast<int>(k) * 8 + 3, 4), index) << "band " << k;
    }
    EXPECT_EQ(std::count(palette.begin(), palette.end(), Rgb{200, 100, 50}), 0);
    // standard colours only: the standard palette
    Raster standard(40, 10);
    standard.fillRect(0, 0, 20, 10, {255, 0, 0});
    standard.fillRect(20, 0, 40, 10, {0, 128, 0});
    EXPECT_EQ(host::raster::paletteFor(standard, 4), host::raster::paletteOf(4));
}

TEST(BmpFile, HeaderRowsFromTheBottomAndPadding) {
    struct Case {
        int bits;
        uint32_t colours;
        size_t rowBytes;
    };
    const Case cases[] = {{1, 2, 4}, {4, 16, 4}, {8, 232, 8}, {16, 0, 12}, {24, 0, 16}, {32, 0, 20}};
    for (const Case& c : cases) {
        const std::string bmp = host::raster::encodeBmp(fixture(), c.bits);
        ASSERT_GE(bmp.size(), 54u);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        const uint32_t offset = le32(bmp, 10);
        EXPECT_EQ(offset, 54 + c.colours * 4) << c.bits;
        EXPECT_EQ(le32(bmp, 2), bmp.size());
        EXPECT_EQ(le32(bmp, 18), 5u);
        EXPECT_EQ(le32(bmp, 22), 3u);
        EXPECT_EQ(le16(bmp, 28), static_cast<uint32_t>(c.bits));
        EXPECT_EQ(le32(bmp, 46), c.colours);
        EXPECT_EQ(bmp.size(), offset + 3 * c.rowBytes) << c.bits;
        // The top row (black at x 0, red at x 4) is stored last.
        const size_t top = offset + 2 * c.rowBytes;
        switch (c.bits) {
        case 1:
            EXPECT_EQ(byte(bmp, top), 0x70) << "black, white, white, white, black (red)";
            break;
        case 4:
            EXPECT_EQ(byte(bmp, top), 0x10);
            EXPECT_EQ(byte(bmp, top + 2), 0x20);
            break;
        case 8:
            EXPECT_EQ(byte(bmp, top + 4), 2);
            break;
        case 16:
            EXPECT_EQ(le16(bmp, top + 8), 0x7c00u);
            break;
        default: {
            const size_t step = c.bits / 8;
            EXPECT_EQ(bmp.substr(top + 4 * step, 3), std::string("\x00\x00\xff", 3)) << c.bits;
            // green of the bottom row, stored first
            EXPECT_EQ(bmp.substr(offset + step, 3), std::string("\x00\x80\x00", 3)) << c.bits;
        }
        }
    }
}

// Read back through libtiff: the depth, the photometric kind, the colour map and the pixels.
TEST(TiffFile, ReadBackAtEveryDepth) {
    struct Case {
        int bits;
        uint16_t photometric, samples;
        int black, red, green; // the palette index (or bilevel value) of those pixels; -1 for RGB
    };
    const Case cases[] = {{1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, 0},
                          {4, PHOTOMETRIC_PALETTE, 1, 1, 2, 9},
                          {8, PHOTOMETRIC_PALETTE, 1, 1, 2, 9},
                          {24, PHOTOMETRIC_RGB, 3, -1, -1, -1}};
    const std::string path = testing::TempDir() + "/picture.tif";
    for (const Case& c : cases) {
        const std::string tif = host::raster::encodeTiff(fixture(), c.bits);
        ASSERT_EQ(tif.substr(0, 4), std::string("II*\0", 4));
        std::ofstream(path, std::ios::binary) << tif;
        TIFF* in = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(in, nullptr) << c.bits;
        uint32_t width = 0, height = 0;
        uint16_t bits = 0, samples = 0, photometric = 0;
        TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(in, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(in, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(in, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(in, TIFFTAG_PHOTOMETRIC, &photometric);
        EXPECT_EQ(width, 5u);
        EXPECT_EQ(height, 3u);
        EXPECT_EQ(bits, c.bits == 24 ? 8 : c.bits);
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(photometric, c.photometric);
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < height; ++y) {
            std::string row(static_cast<size_t>(TIFFScanlineSize(in)), '\0');
            ASSERT_EQ(TIFFReadScanline(in, row.data(), y, 0), 1);
            rows.push_back(row);
        }
        if (c.bits == 24) {
            EXPECT_EQ(rows[0].substr(4 * 3, 3), std::string("\xff\x00\x00", 3));
            EXPECT_EQ(rows[2].substr(1 * 3, 3), std::string("\x00\x80\x00", 3));
        } else {
            EXPECT_EQ(packed(rows[0], 0, c.bits), c.black) << c.bits;
            EXPECT_EQ(packed(rows[0], 4, c.bits), c.red) << c.bits;
            EXPECT_EQ(packed(rows[2], 1, c.bits), c.green) << c.bits;
        }
        if (c.bits == 4 || c.bits == 8) {
            uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
            ASSERT_EQ(TIFFGetField(in, TIFFTAG_COLORMAP, &red, &green, &blue), 1);
            EXPECT_EQ(red[2], 65535);
            EXPECT_EQ(green[9], 128 * 257);
        }
        TIFFClose(in);
    }
    std::remove(path.c_str());
}

TEST(JpegFile, BaselineStructure) {
    Raster image(21, 10);
    image.fillRect(0, 0, 10, 10, {200, 30, 30});
    const std::string jpg = host::raster::encodeJpeg(image, 75);
    ASSERT_GE(jpg.size(), 4u);
    EXPECT_EQ(jpg.substr(0, 2), "\xff\xd8");
    EXPECT_EQ(jpg.substr(jpg.size() - 2), "\xff\xd9");
    // Walk the segments up to the scan: two quantisation tables, the frame, four code tables.
    size_t at = 2;
    int tables = 0, codes = 0;
    bool frame = false;
    while (at + 4 <= jpg.size() && byte(jpg, at) == 0xff && byte(jpg, at + 1) != 0xda) {
        const int marker = byte(jpg, at + 1);
        const uint32_t length = (static_cast<uint32_t>(byte(jpg, at + 2)) << 8) | byte(jpg, at + 3);
        if (marker == 0xdb)
            ++tables;
        if (marker == 0xc0) {
            frame = true;
            EXPECT_EQ(byte(jpg, at + 4), 8);
            EXPECT_EQ((byte(jpg, at + 5) << 8) | byte(jpg, at + 6), 10);
            EXPECT_EQ((byte(jpg, at + 7) << 8) | byte(jpg, at + 8), 21);
            EXPECT_EQ(byte(jpg, at + 9), 3);
        }
        if (marker == 0xc4) {
            ++codes;
            // The counts of code lengths match the symbols listed.
            uint32_t symbols = 0;
            for (int i = 0; i < 16; ++i)
                symbols += byte(jpg, at + 5 + static_cast<size_t>(i));
            EXPECT_EQ(length, 2 + 1 + 16 + symbols);
        }
        at += 2 + length;
    }
    EXPECT_TRUE(frame);
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(codes, 4);
    EXPECT_EQ(byte(jpg, at + 1), 0xda);
    // Lower quality, smaller file.
    Raster busy(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            busy.setPixel(x, y,
                          {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                           static_cast<uint8_t>((x ^ y) * 4)});
    EXPECT_LT(host::raster::encodeJpeg(busy, 10).size(), host::raster::encodeJpeg(busy, 90).size());
}

} // namespace

// Image files of a raster: PNG (zlib-compressed), BMP and TIFF (uncompressed) at the colour
// depths a picture export asks for, and baseline JPEG. Each encoder returns the whole file.
//
// Depths below 24 bits map the raster's colours onto a palette:
// - 1 bit: black and white; only (near) white pixels stay white, every drawn colour is black, so
//   that nothing drawn disappears;
// - 4 bits: the 16 standard graph colours (the nearest one);
// - 8 bits: the 16 standard graph colours and a 6 by 6 by 6 colour cube;
// - 16 bits (BMP): 5 bits each of red, green and blue.
#pragma once
#include "host/raster/raster.h"

#include <string>

namespace host::raster {

// bitsPerPixel: 1, 4, 8 or 24; anything else is taken as 24.
std::string encodePng(const Raster& image, int bitsPerPixel);
// bitsPerPixel: 1, 4, 8, 16, 24 or 32; anything else is taken as 24.
std::string encodeBmp(const Raster& image, int bitsPerPixel);
// bitsPerPixel: 1 (bilevel), 4 or 8 (palette) or 24; anything else is taken as 24.
std::string encodeTiff(const Raster& image, int bitsPerPixel);
// Baseline JPEG, 24-bit colour (Y, Cb, Cr without subsampling) with Huffman tables built for
// the image. quality: 1 (smallest file) to 100 (best picture).
std::string encodeJpeg(const Raster& image, int quality);

// The palette of a depth of 1, 4 or 8 bits, and the index of a colour in it.
const std::vector<Rgb>& paletteOf(int bitsPerPixel);
int paletteIndex(int bitsPerPixel, Rgb colour);

} // namespace host::raster

// Image files of a raster: PNG (libpng), BMP (written here), TIFF (libtiff) at the colour depths
// a picture export asks for, and baseline JPEG (libjpeg). Each encoder returns the whole file.
//
// Depths below 24 bits map the raster's colours onto a palette:
// - 1 bit: black and white; only (near) white pixels stay white, every drawn colour is black, so
//   that nothing drawn disappears;
// - 4 bits: the 16 standard graph colours (the nearest one), except that the entries of standard
//   colours the picture does not use go to the picture's own most used other colours (a contour
//   plot's ramp of band colours), so that colours the picture tells apart stay apart;
// - 8 bits: the 16 standard graph colours and a 6 by 6 by 6 colour cube;
// - 16 bits (BMP): 5 bits each of red, green and blue.
#pragma once
#include "host/raster/raster.h"

#include <string>

namespace host::raster {

// bitsPerPixel: 1, 4, 8, 24 or 32 (RGB and an opaque alpha channel); anything else is taken as 24.
std::string encodePng(const Raster& image, int bitsPerPixel);
// bitsPerPixel: 1, 4, 8, 16, 24 or 32; anything else is taken as 24.
std::string encodeBmp(const Raster& image, int bitsPerPixel);
// bitsPerPixel: 1 (bilevel), 4 or 8 (palette) or 24; anything else is taken as 24.
std::string encodeTiff(const Raster& image, int bitsPerPixel);
// Baseline JPEG, 24-bit colour without chroma subsampling. quality: 1 (smallest file) to 100
// (best picture).
std::string encodeJpeg(const Raster& image, int quality);

// The standard palette of a depth of 1, 4 or 8 bits, and the index of a colour in it.
const std::vector<Rgb>& paletteOf(int bitsPerPixel);
int paletteIndex(int bitsPerPixel, Rgb colour);
// The palette of the image at a depth of 1, 4 or 8 bits (see above), and the index of a colour
// in it: the entry of the colour itself, else the nearest one (black or white at 1 bit).
std::vector<Rgb> paletteFor(const Raster& image, int bitsPerPixel);
int paletteIndex(const std::vector<Rgb>& palette, int bitsPerPixel, Rgb colour);
// Row y of the image as a file of that depth holds it: indexes into `palette` (paletteFor)
// packed from the high bit (1, 4 or 8 bits), red-green-blue (24) or red-green-blue-alpha (32).
std::vector<uint8_t> packedRow(const Raster& image, int y, int bitsPerPixel, const std::vector<Rgb>& palette);

} // namespace host::raster

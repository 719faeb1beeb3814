// The kit's image renderer: draws the segment tree below a segment into a raster, as its driver
// window would show it. Segments' windows place and clip what is inside them (a window with a
// pattern other than "clear" is filled with the "windows" colour); geometry is placed through
// the nearest camera; colours, line and edge patterns and weights, face patterns, marker symbols
// and sizes, text sizes, alignment and paths come from the segments' net attributes; what is
// not visible is not drawn. Lights and cutting planes are not drawn.
#pragma once
#include "host/raster/raster.h"

#include <string>
#include <string_view>

namespace host::gfx {

// Colours locked for printing: what is locked draws in black (faces in white, their hatching
// and edges in black) whatever colour the picture gives it.
struct RenderOptions {
    bool textBlack = false;
    bool fillsBlackOnWhite = false;
    bool linesBlack = false;
    bool markersBlack = false;
};

// The picture below `path` in a raster of the given size (the driver window is stretched onto
// it). A missing segment gives a white raster and an error report.
raster::Raster renderToRaster(std::string_view path, int width, int height,
                              const RenderOptions& options = {});

// The same picture as a vector drawing: an SVG 1.1 document (UTF-8 text) of `width` by `height`
// user units, the size the raster would have in pixels. A missing segment gives "" and an error
// report. See gfx_svg.h for what the document holds.
std::string renderToSvg(std::string_view path, int width, int height, const RenderOptions& options = {});

// The colour of a kit colour value ("index 4", "red", "r=1 g=0.5 b=0", ...); black when it is
// not understood. Indexes 0 to 15 are the standard graph colours, 16 to 31 grey.
raster::Rgb colourOf(std::string_view value);

} // namespace host::gfx

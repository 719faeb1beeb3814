// The kit's renderer: draws the segment tree below a segment through cairo, into a raster (the
// graph windows, the picture files), onto any cairo context (a printed page) or as a vector
// document (PDF, SVG, EPS), as its driver window would show it. Segments' windows place and clip
// what is inside them (a window with a pattern other than "clear" is filled with the "windows"
// colour); geometry is placed through the nearest camera; colours, line and edge patterns and
// weights, face patterns, marker symbols and sizes, text fonts, sizes, alignment and paths come
// from the segments' net attributes; text is laid out by Pango in the face the font names
// (gfx_text.h); what is not visible is not drawn. Lights and cutting planes are not drawn.
#pragma once
#include "host/raster/raster.h"

#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace host::gfx {

// Colours locked for printing: what is locked draws in black (faces in white, their hatching
// and edges in black) whatever colour the picture gives it. Without antialiasing, edges and
// text are drawn in whole pixels (pictures of few colours).
struct RenderOptions {
    bool textBlack = false;
    bool fillsBlackOnWhite = false;
    bool linesBlack = false;
    bool markersBlack = false;
    bool antialias = true;
};

// The picture below `path` in a raster of the given size (the driver window is stretched onto
// it). A missing segment gives a white raster and an error report.
raster::Raster renderToRaster(std::string_view path, int width, int height,
                              const RenderOptions& options = {});

// The picture drawn on `cr` in a rectangle of `width` by `height` of its user units from its
// origin, on a white ground. False (and an error report) when the segment is missing.
bool renderToCairo(cairo_t* cr, std::string_view path, int width, int height,
                   const RenderOptions& options = {});

// The same picture as a vector document of one page, `width` by `height` pixels at 96 pixels an
// inch: PDF (fonts embedded), SVG 1.1 or encapsulated PostScript. A missing segment gives "" and
// an error report.
std::string renderToPdf(std::string_view path, int width, int height, const RenderOptions& options = {});
std::string renderToSvg(std::string_view path, int width, int height, const RenderOptions& options = {});
std::string renderToEps(std::string_view path, int width, int height, const RenderOptions& options = {});

// The box each text of the picture covers when it is drawn at `width` by `height` pixels, in
// drawing order: the corners (pixels, y down) of the box the alignment places, turned with the
// text, from the start of its lower edge anticlockwise.
struct TextBox {
    std::string text;
    double x[4], y[4];
};
std::vector<TextBox> renderedTextBoxes(std::string_view path, int width, int height);

// A line or polyline drawn in the picture (pixels, y down) and the path of the segment that holds
// it, so that a check can tell frame lines from data.
struct DrawnLine {
    std::string segment;
    std::vector<double> x, y;
};
// The texts' boxes and the lines of the picture drawn at `width` by `height` pixels.
struct DrawnPicture {
    std::vector<TextBox> texts;
    std::vector<DrawnLine> lines;
};
DrawnPicture renderedPicture(std::string_view path, int width, int height);

// Filled round markers drawn many at once on a raster are stamped from a mask of one marker
// (drawn for each quarter-pixel place of its centre) from this many on (4096 at start), rather
// than each traced and filled: the same picture within the blending of their edges. Answers the
// count before; tests set it to compare the two.
size_t setStampedCirclesFrom(size_t circles);

// The colour of a kit colour value ("index 4", "red", "r=1 g=0.5 b=0", ...); black when it is
// not understood. Indexes 0 to 15 are the standard graph colours, 16 to 31 grey.
raster::Rgb colourOf(std::string_view value);

} // namespace host::gfx

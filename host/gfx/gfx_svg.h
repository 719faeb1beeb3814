// The vector rendering of a picture: the kit's renderer draws on this canvas instead of a raster
// and the result is an SVG 1.1 document, the program's metafile form of a graph (what is copied
// and exported as a scalable picture, and what printing through the metafile route plays onto
// the page).
//
// The document: an XML declaration; one <svg> element of width by height user units (the pixels
// of the raster the same picture would fill) with a matching viewBox; a white <rect> background;
// then in drawing order <rect>, <line>, <polyline>, <polygon> (even-odd fill, hatching as a
// <pattern> defined just before it), <circle> and <text> elements (text in a monospace face,
// stretched by textLength to the advance the raster uses, turned by a rotate transform). Each
// change of the clip rectangle closes the group of the previous one and opens a <g> whose
// clip-path is a <clipPath> of that rectangle. Numbers are written with a point and two decimals
// whatever the locale; text is converted from Windows-1252 and escaped.
#pragma once
#include "host/raster/raster.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::gfx {

class SvgCanvas {
public:
    SvgCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    void setClip(int left, int top, int right, int bottom);
    void resetClip();

    void fillRect(int left, int top, int right, int bottom, raster::Rgb colour);
    double line(raster::PointF a, raster::PointF b, raster::Rgb colour, double width = 1,
                const raster::Dashes& dashes = {}, double phase = 0);
    void polyline(const std::vector<raster::PointF>& points, raster::Rgb colour, double width = 1,
                  const raster::Dashes& dashes = {});
    void fillPolygon(const std::vector<raster::PointF>& points, raster::Rgb colour,
                     raster::Hatch hatch = raster::Hatch::Solid);
    void fillCircle(raster::PointF centre, double radius, raster::Rgb colour);
    void circle(raster::PointF centre, double radius, raster::Rgb colour, double width = 1);
    void text(raster::PointF anchor, std::string_view text, double height, raster::Rgb colour,
              double angle = 0, double advance = 0);

    // The whole document as drawn so far.
    std::string document() const;

private:
    void closeGroup();
    std::string m_body;
    int m_width, m_height;
    int m_nextId = 1;
    bool m_inGroup = false;
};

} // namespace host::gfx

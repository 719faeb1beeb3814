#include "host/gfx/gfx_svg.h"

#include "host/text/cp1252.h"
#include "host/text/xml_text.h"

#include <charconv>
#include <cmath>

namespace host::gfx {

using raster::Hatch;
using raster::PointF;
using raster::Rgb;

namespace {

// A number with a point and two decimals (never the locale's comma); non-finite values as 0.
std::string num(double v) {
    if (!std::isfinite(v))
        v = 0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    std::string out(buffer, result.ptr);
    // "12.50" -> "12.5", "3.00" -> "3"
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out == "-0" || out.empty() ? "0" : out;
}

std::string rgb(Rgb c) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (uint8_t v : {c.r, c.g, c.b}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::string escaped(std::string_view text) {
    return xmlEscaped(cp1252ToUtf8(text));
}

std::string points(const std::vector<PointF>& pts) {
    std::string out;
    for (const PointF& p : pts) {
        if (!out.empty())
            out += ' ';
        out += num(p.x) + "," + num(p.y);
    }
    return out;
}

std::string strokeOf(Rgb colour, double width, const raster::Dashes& dashes) {
    std::string out = " stroke=\"" + rgb(colour) + "\" stroke-width=\"" + num(std::max(width, 1.0)) + "\"";
    if (!dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (size_t i = 0; i < dashes.size(); ++i)
            out += (i ? "," : "") + num(dashes[i]);
        out += "\"";
    }
    return out;
}

// The lines of one tile (8 by 8 units) of a hatch pattern.
std::string hatchTile(Hatch hatch, const std::string& ink) {
    const std::string l = "<path stroke=\"" + ink + "\" stroke-width=\"1\" fill=\"none\" d=\"";
    switch (hatch) {
    case Hatch::Slash:
        return l + "M0,8 L8,0\"/>";
    case Hatch::Backslash:
        return l + "M0,0 L8,8\"/>";
    case Hatch::CrossDiagonal:
        return l + "M0,8 L8,0 M0,0 L8,8\"/>";
    case Hatch::Horizontal:
        return l + "M0,4 L8,4\"/>";
    case Hatch::Vertical:
        return l + "M4,0 L4,8\"/>";
    case Hatch::Grid:
        return l + "M0,4 L8,4 M4,0 L4,8\"/>";
    case Hatch::Dots:
        return "<circle cx=\"4\" cy=\"4\" r=\"1\" fill=\"" + ink + "\"/>";
    case Hatch::Squares:
        return l + "M2,2 H6 V6 H2 Z\"/>";
    case Hatch::Solid:
        break;
    }
    return {};
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height) : m_width(width), m_height(height) {}

void SvgCanvas::closeGroup() {
    if (m_inGroup)
        m_body += "</g>\n";
    m_inGroup = false;
}

void SvgCanvas::setClip(int left, int top, int right, int bottom) {
    closeGroup();
    const int id = m_nextId++;
    m_body += "<clipPath id=\"c" + std::to_string(id) + "\"><rect x=\"" + std::to_string(left) + "\" y=\"" +
              std::to_string(top) + "\" width=\"" + std::to_string(std::max(0, right - left)) +
              "\" height=\"" + std::to_string(std::max(0, bottom - top)) + "\"/></clipPath>\n";
    m_body += "<g clip-path=\"url(#c" + std::to_string(id) + ")\">\n";
    m_inGroup = true;
}

void SvgCanvas::resetClip() {
    closeGroup();
}

void SvgCanvas::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    if (right <= left || bottom <= top)
        return;
    m_body += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
              std::to_string(right - left) + "\" height=\"" + std::to_string(bottom - top) + "\" fill=\"" +
              rgb(colour) + "\"/>\n";
}

double SvgCanvas::line(PointF a, PointF b, Rgb colour, double width, const raster::Dashes& dashes,
                       double phase) {
    m_body += "<line x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(b.x) + "\" y2=\"" +
              num(b.y) + "\"" + strokeOf(colour, width, dashes) + "/>\n";
    return phase + std::hypot(b.x - a.x, b.y - a.y);
}

void SvgCanvas::polyline(const std::vector<PointF>& pts, Rgb colour, double width,
                         const raster::Dashes& dashes) {
    if (pts.size() < 2)
        return;
    m_body +=
        "<polyline fill=\"none\" points=\"" + points(pts) + "\"" + strokeOf(colour, width, dashes) + "/>\n";
}

void SvgCanvas::fillPolygon(const std::vector<PointF>& pts, Rgb colour, Hatch hatch) {
    if (pts.size() < 3)
        return;
    std::string fill = rgb(colour);
    if (hatch != Hatch::Solid) {
        const std::string id = "h" + std::to_string(m_nextId++);
        m_body += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\">" +
                  hatchTile(hatch, fill) + "</pattern>\n";
        fill = "url(#" + id + ")";
    }
    m_body += "<polygon fill-rule=\"evenodd\" fill=\"" + fill + "\" points=\"" + points(pts) + "\"/>\n";
}

void SvgCanvas::fillCircle(PointF centre, double radius, Rgb colour) {
    m_body += "<circle cx=\"" + num(centre.x) + "\" cy=\"" + num(centre.y) + "\" r=\"" + num(radius) +
              "\" fill=\"" + rgb(colour) + "\"/>\n";
}

void SvgCanvas::circle(PointF centre, double radius, Rgb colour, double width) {
    m_body += "<circle cx=\"" + num(centre.x) + "\" cy=\"" + num(centre.y) + "\" r=\"" + num(radius) +
              "\" fill=\"none\"" + strokeOf(colour, width, {}) + "/>\n";
}

void SvgCanvas::text(PointF anchor, std::string_view text, double height, Rgb colour, double angle,
                     double advance) {
    if (text.empty() || !(height > 0))
        return;
    if (!(advance > 0))
        advance = 0.6 * height;
    // A capital letter stands about 0.72 of the font size high.
    std::string element = "<text x=\"" + num(anchor.x) + "\" y=\"" + num(anchor.y) +
                          "\" font-family=\"monospace\" font-size=\"" + num(height / 0.72) + "\" fill=\"" +
                          rgb(colour) + "\" textLength=\"" + num(advance * static_cast<double>(text.size())) +
                          "\" lengthAdjust=\"spacingAndGlyphs\"";
    if (angle != 0)
        element += " transform=\"rotate(" + num(-angle) + " " + num(anchor.x) + " " + num(anchor.y) + ")\"";
    m_body += element + ">" + escaped(text) + "</text>\n";
}

std::string SvgCanvas::document() const {
    const std::string w = std::to_string(m_width), h = std::to_string(m_height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    out += m_body;
    if (m_inGroup)
        out += "</g>\n";
    out += "</svg>\n";
    return out;
}

} // namespace host::gfx

#include "host/gfx/gfx_render.h"

#include "host/gfx/gfx_state.h"
#include "host/gfx/gfx_text.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace host::gfx {

using namespace detail;
using raster::Raster;
using raster::Rgb;

namespace {
// Circles drawn at once from this many on are stamped from masks (setStampedCirclesFrom).
size_t g_stampedCirclesFrom = 4096;

constexpr Rgb kGraphColours[16] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},     {0, 255, 0},
                                   {0, 0, 255},     {0, 255, 255}, {255, 0, 255},   {255, 255, 0},
                                   {128, 0, 0},     {0, 128, 0},   {0, 0, 128},     {0, 128, 128},
                                   {128, 0, 128},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

uint8_t channel(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

struct PointF {
    double x = 0, y = 0;
};

// A dash pattern: lengths in pixels of drawn and skipped stretches, in turn; empty is solid.
using Dashes = std::vector<double>;

// Hatch patterns of filled areas.
enum class Hatch { Solid, Slash, Backslash, CrossDiagonal, Horizontal, Vertical, Grid, Dots, Squares };

bool finite(PointF p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The coverage masks of a filled circle of one radius with its centre at each of kPhases x
// kPhases places within a pixel, filled by cairo: what stamped circles are blended from.
constexpr int kPhases = 16;
struct CircleMasks {
    double radius = 0;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    int reach = 0, side = 0; // the circle's centre lies `reach` pixels (and a part) into a side x side mask
    std::vector<uint8_t> coverage;
    const uint8_t* mask(int px, int py) const {
        return coverage.data() + static_cast<size_t>((py * kPhases + px) * side * side);
    }
};

// The masks of the radius (made again only when the radius or the antialiasing changes).
const CircleMasks& circleMasks(double radius, cairo_antialias_t antialias) {
    thread_local CircleMasks masks;
    if (masks.side > 0 && masks.radius == radius && masks.antialias == antialias)
        return masks;
    masks.radius = radius;
    masks.antialias = antialias;
    masks.reach = static_cast<int>(std::ceil(radius)) + 1;
    const int reach = masks.reach, side = masks.side = 2 * reach + 2;
    masks.coverage.assign(static_cast<size_t>(kPhases * kPhases * side * side), 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
    for (int py = 0; py < kPhases; ++py)
        for (int px = 0; px < kPhases; ++px) {
            cairo_t* cr = cairo_create(surface);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_antialias(cr, antialias);
            cairo_arc(cr, reach + static_cast<double>(px) / kPhases,
                      reach + static_cast<double>(py) / kPhases, radius, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            uint8_t* out = masks.coverage.data() + static_cast<size_t>((py * kPhases + px) * side * side);
            for (int y = 0; y < side && data; ++y)
                std::copy(data + static_cast<ptrdiff_t>(y) * stride,
                          data + static_cast<ptrdiff_t>(y) * stride + side, out + y * side);
        }
    cairo_surface_destroy(surface);
    return masks;
}

// Far-away coordinates (which cairo's fixed-point numbers cannot hold) are held at a distance no
// picture reaches.
double held(double v) {
    return std::clamp(v, -1e6, 1e6);
}

// The drawing operations of the renderer on a cairo context whose user units are the picture's
// pixels (a raster, or a vector surface scaled to its page). On a raster, lines one unit wide
// that run along the pixel grid are moved onto pixel centres so that they stay sharp.
class Canvas {
public:
    Canvas(cairo_t* cr, int width, int height, bool raster)
        : m_cr(cr), m_width(width), m_height(height), m_canvas(raster) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        resetClip();
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    void setClip(int left, int top, int right, int bottom) {
        cairo_reset_clip(m_cr);
        const int l = std::clamp(left, 0, m_width), t = std::clamp(top, 0, m_height);
        const int r = std::clamp(right, l, m_width), b = std::clamp(bottom, t, m_height);
        cairo_rectangle(m_cr, l, t, r - l, b - t);
        cairo_clip(m_cr);
        m_clip = {l, t, r, b};
    }
    void resetClip() { setClip(0, 0, m_width, m_height); }

    void fillRect(int left, int top, int right, int bottom, Rgb colour) {
        ink(colour);
        cairo_rectangle(m_cr, left, top, right - left, bottom - top);
        cairo_fill(m_cr);
    }

    void polyline(std::vector<PointF> pts, Rgb colour, double width = 1, const Dashes& dashes = {}) {
        std::erase_if(pts, [](PointF p) { return !finite(p); });
        if (pts.size() < 2)
            return;
        // (a line on the far edge of the clip, the picture's last column or row, goes on the
        // pixel inside it rather than on the one beyond)
        auto centre = [](double v, int low, int high) {
            const double c = std::floor(v) + 0.5;
            return c > high && high > low ? high - 0.5 : c;
        };
        if (m_canvas && std::lround(width) % 2 == 1)
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                PointF& a = pts[i];
                PointF& b = pts[i + 1];
                if (std::fabs(a.x - b.x) < 0.01)
                    a.x = b.x = centre(a.x, m_clip[0], m_clip[2]);
                if (std::fabs(a.y - b.y) < 0.01)
                    a.y = b.y = centre(a.y, m_clip[1], m_clip[3]);
            }
        ink(colour);
        cairo_set_line_width(m_cr, std::max(width, 1.0));
        cairo_set_dash(m_cr, dashes.data(), static_cast<int>(dashes.size()), 0);
        trace(pts);
        cairo_stroke(m_cr);
        cairo_set_dash(m_cr, nullptr, 0, 0);
    }

    void line(PointF a, PointF b, Rgb colour, double width = 1) { polyline({a, b}, colour, width); }

    // Fills the inside (even-odd rule) of a closed polygon, or hatches it.
    void fillPolygon(std::vector<PointF> pts, Rgb colour, Hatch hatch = Hatch::Solid, double spacing = 8) {
        std::erase_if(pts, [](PointF p) { return !finite(p); });
        if (pts.size() < 3)
            return;
        ink(colour);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
        trace(pts);
        cairo_close_path(m_cr);
        if (hatch == Hatch::Solid) {
            cairo_fill(m_cr);
            return;
        }
        cairo_save(m_cr);
        cairo_clip(m_cr);
        double x0, y0, x1, y1;
        cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
        cairo_set_line_width(m_cr, 1);
        const double d = spacing;
        const double first = std::floor(std::min(x0 - (y1 - y0), x0) / d) * d;
        auto diagonals = [&](bool rising) {
            for (double x = first; x <= x1 + (y1 - y0); x += d) {
                cairo_move_to(m_cr, x, rising ? y1 : y0);
                cairo_line_to(m_cr, x + (y1 - y0), rising ? y0 : y1);
            }
        };
        auto rows = [&] {
            for (double y = std::floor(y0 / d) * d + 0.5; y <= y1; y += d) {
                cairo_move_to(m_cr, x0, y);
                cairo_line_to(m_cr, x1, y);
            }
        };
        auto columns = [&] {
            for (double x = std::floor(x0 / d) * d + 0.5; x <= x1; x += d) {
                cairo_move_to(m_cr, x, y0);
                cairo_line_to(m_cr, x, y1);
            }
        };
        switch (hatch) {
        case Hatch::Slash:
            diagonals(true);
            break;
        case Hatch::Backslash:
            diagonals(false);
            break;
        case Hatch::CrossDiagonal:
            diagonals(true);
            diagonals(false);
            break;
        case Hatch::Horizontal:
            rows();
            break;
        case Hatch::Vertical:
            columns();
            break;
        case Hatch::Grid:
            rows();
            columns();
            break;
        case Hatch::Dots:
            for (double y = std::floor(y0 / d) * d + d / 2; y <= y1; y += d / 2)
                for (double x = std::floor(x0 / d) * d + d / 2; x <= x1; x += d / 2) {
                    cairo_new_sub_path(m_cr);
                    cairo_arc(m_cr, x, y, 0.75, 0, 2 * std::numbers::pi);
                }
            cairo_fill(m_cr);
            break;
        case Hatch::Squares:
            for (double y = std::floor(y0 / d) * d; y <= y1; y += d)
                for (double x = std::floor(x0 / d) * d; x <= x1; x += d)
                    cairo_rectangle(m_cr, x + d / 4 + 0.5, y + d / 4 + 0.5, d / 2, d / 2);
            break;
        case Hatch::Solid:
            break;
        }
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
    }

    void fillCircle(PointF centre, double radius, Rgb colour) {
        if (!finite(centre))
            return;
        ink(colour);
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, held(centre.x), held(centre.y), radius, 0, 2 * std::numbers::pi);
        cairo_fill(m_cr);
    }

    // Many filled circles of one radius and colour, filled as one path (in pieces, so that no
    // path grows without bound).
    void fillCircles(const std::vector<PointF>& centres, double radius, Rgb colour) {
        if (centres.size() >= g_stampedCirclesFrom && stampCircles(centres, radius, colour))
            return;
        ink(colour);
        // Overlapping circles unite (the circles all turn the same way).
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_new_path(m_cr);
        size_t inPath = 0;
        for (const PointF& p : centres) {
            if (!finite(p) || p.x < -radius || p.y < -radius || p.x > m_width + radius ||
                p.y > m_height + radius)
                continue;
            cairo_new_sub_path(m_cr);
            cairo_arc(m_cr, p.x, p.y, radius, 0, 2 * std::numbers::pi);
            if (++inPath == 4096) {
                cairo_fill(m_cr);
                inPath = 0;
            }
        }
        cairo_fill(m_cr);
    }

    void circle(PointF centre, double radius, Rgb colour, double width = 1) {
        if (!finite(centre))
            return;
        ink(colour);
        cairo_set_line_width(m_cr, std::max(width, 1.0));
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, held(centre.x), held(centre.y), radius, 0, 2 * std::numbers::pi);
        cairo_stroke(m_cr);
    }

    // Text in `face` with an em of `em` pixels, its baseline starting at `anchor`, turned
    // anticlockwise by `angle` degrees about it.
    void text(PointF anchor, std::string_view text, const std::string& face, double em, Rgb colour,
              double angle = 0) {
        if (!finite(anchor) || !(em > 0.5))
            return;
        ink(colour);
        cairo_save(m_cr);
        cairo_translate(m_cr, held(anchor.x), held(anchor.y));
        cairo_rotate(m_cr, -angle * std::numbers::pi / 180);
        cairo_move_to(m_cr, 0, 0);
        showText(m_cr, face, text, em);
        cairo_restore(m_cr);
    }

private:
    void ink(Rgb c) { cairo_set_source_rgb(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }
    void trace(const std::vector<PointF>& pts) {
        cairo_new_path(m_cr);
        for (const PointF& p : pts)
            cairo_line_to(m_cr, held(p.x), held(p.y));
    }

    // Many circles on a raster of 24-bit pixels placed by whole pixels: one circle is filled by
    // cairo into a coverage mask for each of kPhases x kPhases places of its centre within a
    // pixel (circleMasks), and each centre takes the mask of its nearest place (within 1/32
    // pixel), blended into the pixels inside the clip. The same picture as filling each circle, at a fraction
    // of the time (tracing and scan-converting a million circles is most of drawing a plot of a million
    // points). False (nothing drawn) where the target is of another kind.
    bool stampCircles(const std::vector<PointF>& centres, double radius, Rgb colour) {
        cairo_surface_t* target = cairo_get_target(m_cr);
        if (!m_canvas || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24 || !(radius > 0 && radius < 64))
            return false;
        cairo_matrix_t m;
        cairo_get_matrix(m_cr, &m);
        double offsetX = 0, offsetY = 0;
        cairo_surface_get_device_offset(target, &offsetX, &offsetY);
        offsetX += m.x0;
        offsetY += m.y0;
        if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || offsetX != std::floor(offsetX) ||
            offsetY != std::floor(offsetY) || std::fabs(offsetX) > 1e6 || std::fabs(offsetY) > 1e6)
            return false;
        const CircleMasks& masks = circleMasks(radius, cairo_get_antialias(m_cr));
        const int reach = masks.reach, side = masks.side;
        cairo_surface_flush(target);
        unsigned char* pixels = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        if (!pixels)
            return false;
        const int ox = static_cast<int>(offsetX), oy = static_cast<int>(offsetY);
        const int left = std::max(m_clip[0] + ox, 0), top = std::max(m_clip[1] + oy, 0);
        const int right = std::min(m_clip[2] + ox, cairo_image_surface_get_width(target));
        const int bottom = std::min(m_clip[3] + oy, cairo_image_surface_get_height(target));
        const uint32_t solid = (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | colour.b;
        for (const PointF& p : centres) {
            if (!finite(p))
                continue;
            const double x = p.x + ox, y = p.y + oy;
            if (x < left - reach || x > right + reach || y < top - reach || y > bottom + reach)
                continue;
            // the nearest of the mask places: the whole pixel and the place within it
            const double fx = std::floor(x * kPhases + 0.5), fy = std::floor(y * kPhases + 0.5);
            const int cx = static_cast<int>(std::floor(fx / kPhases)),
                      cy = static_cast<int>(std::floor(fy / kPhases));
            const int px = static_cast<int>(fx) - cx * kPhases, py = static_cast<int>(fy) - cy * kPhases;
            const uint8_t* mask = masks.mask(px, py);
            const int x0 = cx - reach, y0 = cy - reach;
            for (int my = std::max(0, top - y0); my < side && y0 + my < bottom; ++my) {
                auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y0 + my) * stride);
                for (int mx = std::max(0, left - x0); mx < side && x0 + mx < right; ++mx) {
                    const uint32_t a = mask[my * side + mx];
                    if (a == 0)
                        continue;
                    uint32_t& d = row[x0 + mx];
                    if (a == 255) {
                        d = solid;
                        continue;
                    }
                    const auto mix = [a](uint32_t s, uint32_t t) {
                        return (s * a + t * (255 - a) + 127) / 255;
                    };
                    d = (mix(colour.r, (d >> 16) & 0xff) << 16) | (mix(colour.g, (d >> 8) & 0xff) << 8) |
                        mix(colour.b, d & 0xff);
                }
            }
        }
        cairo_surface_mark_dirty(target);
        return true;
    }

    cairo_t* m_cr;
    int m_width, m_height;
    bool m_canvas;
    std::array<int, 4> m_clip{}; // left, top, right, bottom in user units
};

// Where the items of a segment go: its window's rectangle in -1..1 of the driver window and
// the camera that maps object coordinates into that window.
struct Frame {
    Placement placement;
    float tx = 0, ty = 0, halfW = 1, halfH = 1;
};

void cameraOf(const Seg* s, Frame& f) {
    for (; s; s = s->parent) {
        auto it = s->attrs.find("camera");
        if (it == s->attrs.end())
            continue;
        auto pair = [](const std::string& t, float& a, float& b) {
            size_t sp = t.find(' ');
            auto x = readReal(t.substr(0, sp));
            auto y = sp == std::string::npos ? std::nullopt
                                             : readReal(t.substr(sp + 1, t.find(' ', sp + 1) - sp - 1));
            if (x && y) {
                a = static_cast<float>(*x);
                b = static_cast<float>(*y);
            }
        };
        if (auto o = it->second.find("target"); o != it->second.end())
            pair(o->second, f.tx, f.ty);
        if (auto o = it->second.find("field"); o != it->second.end()) {
            float w = 2, h = 2;
            pair(o->second, w, h);
            if (w > 0 && h > 0) {
                f.halfW = w / 2;
                f.halfH = h / 2;
            }
        }
        return;
    }
}

// Draws the segment tree on a canvas.
class Renderer {
public:
    Renderer(Canvas& r, const RenderOptions& options = {}) : m_canvas(r), m_options(options) {}

    void walk(const Seg* s, Frame frame, std::vector<const Seg*>& walking, long& budget) {
        if (--budget < 0 || walking.size() > 256)
            return;
        if (shownKind(s, "everything") == false)
            return;
        walking.push_back(s);
        int clip[4];
        saveClip(clip);
        if (s->parent && s->attrs.count("window")) {
            frame.placement = placementOf(s);
            const Placement& p = frame.placement;
            // The window takes every pixel it covers part of, so that a line along its edge,
            // drawn on the pixel the edge passes through, is not cut away (the base of a bar on
            // the edge of a graph's data area). (A window far outside the driver's is held to a
            // range that fits an int.)
            auto fits = [](double v) { return std::clamp(v, -1e9, 1e9); };
            const double x1 = px(p.left), x2 = px(p.right), y1 = py(p.top), y2 = py(p.bottom);
            const int left = static_cast<int>(std::floor(fits(std::min(x1, x2))));
            const int right = static_cast<int>(std::ceil(fits(std::max(x1, x2))));
            const int top = static_cast<int>(std::floor(fits(std::min(y1, y2))));
            const int bottom = static_cast<int>(std::ceil(fits(std::max(y1, y2))));
            restrictClip(left, top, right, bottom);
            auto pattern = localValue(s, "window pattern", "");
            if (pattern && normName(*pattern) != "clear")
                m_canvas.fillRect(left, top, right, bottom, colour(s, "windows", raster::kWhite));
        }
        cameraOf(s, frame);
        m_frame = frame;
        drawItems(s, s->items.begin(), s->items.end());
        for (size_t i = 0; i < s->children.size();) {
            // A run of segments that hold only markers and set nothing of their own (the points
            // of a plot, each its own segment) is drawn as one: their net attributes are their
            // parent's.
            size_t end = i;
            while (end < s->children.size() && markerLeaf(s->children[end].get()))
                ++end;
            if (end - i > 1) {
                drawMarkerRun(s->children[i].get(), s->children.begin() + static_cast<std::ptrdiff_t>(i),
                              s->children.begin() + static_cast<std::ptrdiff_t>(end));
                i = end;
                continue;
            }
            walk(s->children[i].get(), frame, walking, budget);
            ++i;
        }
        for (const std::string& inc : s->includes)
            if (Seg* i = resolve(inc, false))
                if (std::find(walking.begin(), walking.end(), i) == walking.end())
                    walk(i, frame, walking, budget);
        restoreClip(clip);
        walking.pop_back();
    }

private:
    double px(float outerX) const { return (outerX + 1) / 2 * m_canvas.width(); }
    double py(float outerY) const { return (1 - outerY) / 2 * m_canvas.height(); }

    PointF map(const Point& p) const {
        const Placement& pl = m_frame.placement;
        const float lx = (p.x - m_frame.tx) / m_frame.halfW, ly = (p.y - m_frame.ty) / m_frame.halfH;
        const float ox = pl.left + (lx + 1) / 2 * (pl.right - pl.left);
        const float oy = pl.bottom + (ly + 1) / 2 * (pl.top - pl.bottom);
        return {px(ox), py(oy)};
    }

    // The scale of drawn widths: 1 at the kit's standard window height.
    double unit() const { return std::max(1.0, m_canvas.height() / 468.0); }

    void saveClip(int c[4]) const {
        c[0] = m_clip[0];
        c[1] = m_clip[1];
        c[2] = m_clip[2];
        c[3] = m_clip[3];
    }
    void restoreClip(const int c[4]) {
        if (std::equal(c, c + 4, m_clip))
            return;
        std::copy(c, c + 4, m_clip);
        m_canvas.setClip(c[0], c[1], c[2], c[3]);
    }
    void restrictClip(int left, int top, int right, int bottom) {
        m_clip[0] = std::max(m_clip[0], std::min(left, right));
        m_clip[1] = std::max(m_clip[1], std::min(top, bottom));
        m_clip[2] = std::min(m_clip[2], std::max(left, right));
        m_clip[3] = std::min(m_clip[3], std::max(top, bottom));
        m_canvas.setClip(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
    }

    static std::optional<bool> shownKind(const Seg* s, const char* kind) {
        auto v = netValue(s, "visibility", kind);
        if (!v)
            return std::nullopt;
        return normName(*v) != "off";
    }
    static bool shown(const Seg* s, const char* kind) { return shownKind(s, kind).value_or(true); }

    Rgb colour(const Seg* s, const char* kind, Rgb fallback = raster::kBlack) const {
        // The print colour locks win over every colour of the picture.
        const std::string_view k = kind;
        if ((k == "text" && m_options.textBlack) || (k == "lines" && m_options.linesBlack) ||
            (k == "markers" && m_options.markersBlack) || (k == "edges" && m_options.fillsBlackOnWhite))
            return raster::kBlack;
        if (k == "faces" && m_options.fillsBlackOnWhite)
            return raster::kWhite;
        auto v = netValue(s, "color", kind);
        return v ? colourOf(*v) : fallback;
    }

    static double real(const Seg* s, const char* family, double fallback) {
        auto v = netValue(s, family, "");
        if (!v)
            return fallback;
        auto r = readReal(trim(*v));
        return r && std::isfinite(*r) ? *r : fallback;
    }

    Dashes dashes(const Seg* s, const char* family, double width) const {
        auto v = netValue(s, family, "");
        const std::string p = v ? trim(*v) : "";
        const double k = std::max(width, unit());
        if (p.empty() || p.find_first_not_of('-') == std::string::npos || normName(p) == "solid")
            return {};
        if (p == "- -")
            return {6 * k, 4 * k};
        if (p.find_first_not_of('.') == std::string::npos)
            return {1.5 * k, 3 * k};
        if (p == "-.-" || p == "-.-.")
            return {8 * k, 3 * k, 1.5 * k, 3 * k};
        if (p == "-.." || p == "-..-..")
            return {8 * k, 3 * k, 1.5 * k, 3 * k, 1.5 * k, 3 * k};
        if (p == "-...")
            return {8 * k, 3 * k, 1.5 * k, 3 * k, 1.5 * k, 3 * k, 1.5 * k, 3 * k};
        if (p == "-- --")
            return {14 * k, 6 * k};
        return {};
    }

    void drawLines(const Seg* s, const std::vector<PointF>& pts, bool closed, bool edges) {
        const char* kind = edges ? "edges" : "lines";
        if (!shown(s, kind))
            return;
        const double width = real(s, edges ? "edge weight" : "line weight", 1) * unit();
        std::vector<PointF> path = pts;
        if (closed && pts.size() > 2)
            path.push_back(pts.front());
        m_canvas.polyline(path, colour(s, kind), width,
                          dashes(s, edges ? "edge pattern" : "line pattern", width));
    }

    void drawArea(const Seg* s, const std::vector<PointF>& pts) {
        if (shown(s, "faces")) {
            auto pattern = netValue(s, "face pattern", "");
            std::string p = pattern ? trim(*pattern) : "solid";
            // A pattern may be given twice over ("//", "<><>").
            while (p.size() % 2 == 0 && p.size() >= 2 && p.substr(0, p.size() / 2) == p.substr(p.size() / 2))
                p = p.substr(0, p.size() / 2);
            Hatch hatch = Hatch::Solid;
            bool fill = true;
            if (p == "/")
                hatch = Hatch::Slash;
            else if (p == "\\")
                hatch = Hatch::Backslash;
            else if (p == "<>")
                hatch = Hatch::CrossDiagonal;
            else if (p == "=")
                hatch = Hatch::Horizontal;
            else if (p == "|")
                hatch = Hatch::Vertical;
            else if (p == "#")
                hatch = Hatch::Grid;
            else if (p == ":")
                hatch = Hatch::Dots;
            else if (p == "[]")
                hatch = Hatch::Squares;
            else if (normName(p) == "none")
                fill = false;
            if (fill && m_options.fillsBlackOnWhite && hatch != Hatch::Solid) {
                // Black hatching on a white face.
                m_canvas.fillPolygon(pts, raster::kWhite, Hatch::Solid);
                m_canvas.fillPolygon(pts, raster::kBlack, hatch, 8 * unit());
            } else if (fill) {
                m_canvas.fillPolygon(pts, colour(s, "faces"), hatch, 8 * unit());
            }
        }
        drawLines(s, pts, true, true);
    }

    // The markers of a segment: whether they show, their symbol, radius and colour; kept for the
    // segment last asked about (a plot's markers share one).
    struct MarkerStyle {
        const Seg* seg = nullptr;
        bool shown = true;
        std::string symbol;
        double r = 1;
        Rgb c;
        // A filled round symbol of radius `dot`, drawn many at once; 0 for the other symbols.
        double dot = 0;
    };
    const MarkerStyle& markerStyle(const Seg* s) {
        if (m_marker.seg == s)
            return m_marker;
        MarkerStyle m;
        m.seg = s;
        m.shown = shown(s, "markers");
        auto sym = netValue(s, "marker symbol", "");
        m.symbol = sym ? lower(trim(*sym)) : "o";
        const double size = real(s, "marker size", 1);
        m.r = std::max(3.0, size * m_canvas.height() * 0.03) / 2;
        m.c = colour(s, "markers");
        if (m.symbol == "." || m.symbol.empty())
            m.dot = std::max(1.5, m.r * 0.4);
        else if (m.symbol == "@" || m.symbol == "(*)")
            m.dot = m.r;
        m_marker = m;
        return m_marker;
    }

    // A segment that holds markers only and sets nothing of its own.
    static bool markerLeaf(const Seg* c) {
        if (!c->attrs.empty() || !c->children.empty() || !c->includes.empty() || !c->styles.empty() ||
            c->items.empty())
            return false;
        return std::all_of(c->items.begin(), c->items.end(),
                           [](const std::unique_ptr<Item>& it) { return it->kind == Kind::Marker; });
    }

    template <class It> void drawMarkerRun(const Seg* first, It begin, It end) {
        if (shownKind(first, "everything") == false)
            return;
        const MarkerStyle& m = markerStyle(first);
        if (!m.shown)
            return;
        if (m.dot > 0) {
            std::vector<PointF> centres;
            for (It c = begin; c != end; ++c)
                for (const auto& it : (*c)->items)
                    if (!it->points.empty())
                        centres.push_back(map(it->points[0]));
            m_canvas.fillCircles(centres, m.dot, m.c);
            return;
        }
        for (It c = begin; c != end; ++c)
            for (const auto& it : (*c)->items)
                if (!it->points.empty())
                    drawMarker(first, map(it->points[0]));
    }

    // Items in order; a run of markers with a filled round symbol is drawn at once.
    template <class It> void drawItems(const Seg* s, It begin, It end) {
        for (It i = begin; i != end;) {
            if ((*i)->kind == Kind::Marker && markerStyle(s).dot > 0) {
                std::vector<PointF> centres;
                for (; i != end && (*i)->kind == Kind::Marker; ++i)
                    if (!(*i)->points.empty())
                        centres.push_back(map((*i)->points[0]));
                const MarkerStyle& m = markerStyle(s);
                if (m.shown)
                    m_canvas.fillCircles(centres, m.dot, m.c);
                continue;
            }
            drawItem(s, **i);
            ++i;
        }
    }

    void drawMarker(const Seg* s, PointF at) {
        const MarkerStyle& style = markerStyle(s);
        if (!style.shown)
            return;
        const std::string symbol = style.symbol;
        const double r = style.r;
        const Rgb c = style.c;
        auto plus = [&](double h) {
            m_canvas.line({at.x - h, at.y}, {at.x + h, at.y}, c);
            m_canvas.line({at.x, at.y - h}, {at.x, at.y + h}, c);
        };
        auto cross = [&](double h) {
            m_canvas.line({at.x - h, at.y - h}, {at.x + h, at.y + h}, c);
            m_canvas.line({at.x - h, at.y + h}, {at.x + h, at.y - h}, c);
        };
        if (symbol == "." || symbol.empty()) {
            m_canvas.fillCircle(at, std::max(1.5, r * 0.4), c);
            return;
        }
        if (symbol == "o") {
            m_canvas.circle(at, r, c);
            return;
        }
        if (symbol == "@") {
            m_canvas.fillCircle(at, r, c);
            return;
        }
        if (symbol == "+") {
            plus(r);
            return;
        }
        if (symbol == "x") {
            cross(r * 0.8);
            return;
        }
        if (symbol == "*") {
            plus(r);
            cross(r * 0.7);
            return;
        }
        // An outline between two bracket characters, and what is inside it.
        const std::string outer = symbol.substr(0, 1) + symbol.substr(symbol.size() - 1);
        const std::string inner = symbol.size() > 2 ? symbol.substr(1, symbol.size() - 2) : "";
        std::vector<PointF> shape;
        bool round = false;
        if (outer == "()")
            round = true;
        else if (outer == "[]")
            shape = {{at.x - r, at.y - r}, {at.x + r, at.y - r}, {at.x + r, at.y + r}, {at.x - r, at.y + r}};
        else if (outer == "<>")
            shape = {{at.x - r, at.y}, {at.x, at.y - r}, {at.x + r, at.y}, {at.x, at.y + r}};
        else if (outer == "/\\")
            shape = {{at.x - r, at.y + r}, {at.x, at.y - r}, {at.x + r, at.y + r}};
        else if (outer == "\\/")
            shape = {{at.x - r, at.y - r}, {at.x + r, at.y - r}, {at.x, at.y + r}};
        else if (outer == "|>")
            shape = {{at.x - r, at.y - r}, {at.x + r, at.y}, {at.x - r, at.y + r}};
        else if (outer == "<|")
            shape = {{at.x + r, at.y - r}, {at.x - r, at.y}, {at.x + r, at.y + r}};
        else
            round = true;
        if (inner == "*") {
            if (round)
                m_canvas.fillCircle(at, r, c);
            else
                m_canvas.fillPolygon(shape, c);
            return;
        }
        if (round)
            m_canvas.circle(at, r, c);
        else {
            shape.push_back(shape.front());
            m_canvas.polyline(shape, c);
        }
        if (inner == ".")
            m_canvas.fillCircle(at, std::max(1.0, r * 0.25), c);
        else if (inner == "+")
            plus(r * 0.6);
        else if (inner == "x")
            cross(r * 0.45);
        else if (inner == "()" || inner == "o")
            m_canvas.circle(at, r * 0.55, c);
    }

    void drawText(const Seg* s, const Item& it) {
        if (!shown(s, "text") || it.points.empty())
            return;
        const Placement& pl = m_frame.placement;
        // The text size: a fraction of the segment window's height (as the kit measures it).
        const double windowPixels = (pl.top - pl.bottom) / 2 * m_canvas.height();
        double fraction = 0.03;
        if (auto size = netValue(s, "text font", "size")) {
            const std::string t = trim(*size);
            const size_t sp = t.find_first_not_of("0123456789.+-eE");
            auto v = readReal(t.substr(0, sp));
            const std::string unitName = sp == std::string::npos ? "sru" : normName(t.substr(sp));
            const double referencePixels = (pl.top - pl.bottom) / 2 * placementOf(s).pixels.height;
            if (v && *v > 0) {
                if (unitName == "pixels" || unitName == "px")
                    fraction = *v / referencePixels;
                else if (unitName == "pt" || unitName == "points")
                    fraction = *v * 96 / 72 / referencePixels;
                else if (unitName == "wru" || unitName == "oru")
                    fraction = *v / 2;
                else
                    fraction = *v;
            }
        }
        // The size is the font's em. The box that alignment places runs along the text's advance and
        // from the lowest of its letters (the baseline, or a descender) to the height of a capital
        // letter (or a taller letter).
        const double em = fraction * windowPixels;
        const std::string face = textFace(s);
        const TextSize size = measureText(face, it.text);
        const double below = std::max(0.0, size.inkBelow) * em;
        const double height = std::max(0.72, size.inkAbove) * em + below;
        double angle = 0;
        if (auto path = netValue(s, "text path", "")) {
            float x = 1, y = 0, z = 0;
            if (std::sscanf(path->c_str(), "%f %f %f", &x, &y, &z) >= 2 && (x != 0 || y != 0))
                angle = std::atan2(y, x) * 180 / std::numbers::pi;
        }
        std::string align = "**";
        if (auto a = netValue(s, "text alignment", ""))
            align = trim(*a) + "**";
        const double width = size.width * em;
        const double a = angle * std::numbers::pi / 180;
        // Along the text (cos a, -sin a) and up from it (-sin a, -cos a), y running down. The
        // alignment places the box the turned text covers on the screen: "<" its left edge at the
        // point, ">" its right edge, "v" its bottom, "^" its top, "*" its middle (the graph turns
        // its alignment with the text's angle for that reason).
        const double cornersX[4] = {0, width * std::cos(a), width * std::cos(a) - height * std::sin(a),
                                    -height * std::sin(a)};
        const double cornersY[4] = {0, -width * std::sin(a), -width * std::sin(a) - height * std::cos(a),
                                    -height * std::cos(a)};
        const auto [minX, maxX] = std::minmax_element(cornersX, cornersX + 4);
        const auto [minY, maxY] = std::minmax_element(cornersY, cornersY + 4);
        const double dx = align[0] == '<' ? *minX : align[0] == '>' ? *maxX : (*minX + *maxX) / 2;
        const double dy = align[1] == 'v' ? *maxY : align[1] == '^' ? *minY : (*minY + *maxY) / 2;
        const PointF o = map(it.points[0]);
        if (m_boxes) {
            TextBox box{it.text, {}, {}};
            for (int k = 0; k < 4; ++k) {
                box.x[k] = o.x - dx + cornersX[k];
                box.y[k] = o.y - dy + cornersY[k];
            }
            m_boxes->push_back(box);
        }
        // The baseline lies `below` up the text from the box's lower edge.
        const PointF start{o.x - dx - below * std::sin(a), o.y - dy - below * std::cos(a)};
        m_canvas.text(start, it.text, face, em, colour(s, "text"), angle);
    }

    void drawItem(const Seg* s, const Item& it) {
        std::vector<PointF> pts;
        pts.reserve(it.points.size());
        for (const Point& p : it.points)
            pts.push_back(map(p));
        switch (it.kind) {
        case Kind::Line:
        case Kind::Polyline:
            drawLines(s, pts, false, false);
            if (m_lines && shown(s, "lines")) {
                DrawnLine line{pathOf(s), {}, {}};
                for (const PointF& p : pts) {
                    line.x.push_back(p.x);
                    line.y.push_back(p.y);
                }
                m_lines->push_back(std::move(line));
            }
            break;
        case Kind::Marker:
            if (!pts.empty())
                drawMarker(s, pts[0]);
            break;
        case Kind::MarkerList: {
            // as the markers of one leaf segment per point, in their order
            const MarkerStyle& m = markerStyle(s);
            if (!m.shown)
                break;
            if (m.dot > 0)
                m_canvas.fillCircles(pts, m.dot, m.c);
            else
                for (const PointF& at : pts)
                    drawMarker(s, at);
            break;
        }
        case Kind::Polygon:
            drawArea(s, pts);
            if (m_lines && !pts.empty() && shown(s, "edges")) {
                DrawnLine line{pathOf(s), {}, {}};
                for (const PointF& p : pts) {
                    line.x.push_back(p.x);
                    line.y.push_back(p.y);
                }
                line.x.push_back(pts.front().x);
                line.y.push_back(pts.front().y);
                m_lines->push_back(std::move(line));
            }
            break;
        case Kind::Ellipse: {
            if (it.points.size() < 3)
                break;
            const Point c = it.points[0], a = it.points[1], b = it.points[2];
            std::vector<PointF> ring;
            for (int i = 0; i < 64; ++i) {
                const double t = i * 2 * std::numbers::pi / 64;
                const float ca = static_cast<float>(std::cos(t)), sb = static_cast<float>(std::sin(t));
                ring.push_back(map({c.x + (a.x - c.x) * ca + (b.x - c.x) * sb,
                                    c.y + (a.y - c.y) * ca + (b.y - c.y) * sb, 0}));
            }
            drawArea(s, ring);
            break;
        }
        case Kind::Text:
            drawText(s, it);
            break;
        case Kind::Mesh:
            for (int r = 0; r + 1 < it.rows; ++r)
                for (int c = 0; c + 1 < it.columns; ++c) {
                    const size_t i =
                        static_cast<size_t>(r) * static_cast<size_t>(it.columns) + static_cast<size_t>(c);
                    const size_t below = i + static_cast<size_t>(it.columns);
                    if (below + 1 >= pts.size())
                        continue;
                    drawArea(s, {pts[i], pts[i + 1], pts[below + 1], pts[below]});
                }
            break;
        case Kind::Light:
        case Kind::CuttingPlane:
            break;
        }
    }

public:
    // Where the boxes of the texts drawn go, when they are wanted.
    std::vector<TextBox>* m_boxes = nullptr;
    // Where the lines drawn go, when they are wanted.
    std::vector<DrawnLine>* m_lines = nullptr;

private:
    Canvas& m_canvas;
    RenderOptions m_options;
    Frame m_frame;
    MarkerStyle m_marker;
    int m_clip[4] = {0, 0, 1 << 30, 1 << 30};
};
} // namespace

Rgb colourOf(std::string_view value) {
    std::string v = normName(value);
    if (v.rfind("index", 0) == 0) {
        auto n = readReal(trim(v.substr(5)));
        if (!n)
            return raster::kBlack;
        const long i = std::lround(*n);
        if (i >= 0 && i < 16)
            return kGraphColours[i];
        return {128, 128, 128};
    }
    static const std::pair<const char*, Rgb> named[] = {
        {"white", {255, 255, 255}}, {"black", {0, 0, 0}},      {"red", {255, 0, 0}},
        {"green", {0, 255, 0}},     {"blue", {0, 0, 255}},     {"cyan", {0, 255, 255}},
        {"magenta", {255, 0, 255}}, {"yellow", {255, 255, 0}}, {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}}};
    for (const auto& [name, rgb] : named)
        if (v == name)
            return rgb;
    // "r=1 g=0.5 b=0", possibly in parentheses.
    std::erase(v, '(');
    std::erase(v, ')');
    double rgb[3] = {0, 0, 0};
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        const char key[3] = {"rgb"[k], '=', 0};
        size_t at = v.find(key);
        if (at == std::string::npos)
            continue;
        at += 2;
        size_t end = v.find_first_of(" ,", at);
        if (auto r = readReal(v.substr(at, end == std::string::npos ? std::string::npos : end - at))) {
            rgb[k] = *r;
            ++found;
        }
    }
    if (found == 0)
        return raster::kBlack;
    return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
}

namespace {

bool renderInto(cairo_t* cr, int width, int height, bool raster, std::string_view path,
                const RenderOptions& options, std::vector<TextBox>* boxes = nullptr,
                std::vector<DrawnLine>* lines = nullptr) {
    if (!options.antialias)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Canvas canvas(cr, width, height, raster);
    canvas.fillRect(0, 0, width, height, raster::kWhite);
    Seg* s = resolve(path, false);
    if (!s) {
        report(501, 2, "No segment \"" + std::string(path) + "\" to render");
        return false;
    }
    Renderer renderer(canvas, options);
    renderer.m_boxes = boxes;
    renderer.m_lines = lines;
    std::vector<const Seg*> walking;
    long budget = 200000;
    Frame frame;
    frame.placement = placementOf(s->parent ? s->parent : s);
    if (s->attrs.count("window"))
        frame.placement = placementOf(s);
    renderer.walk(s, frame, walking, budget);
    canvas.resetClip();
    return true;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

enum class Vector { Pdf, Svg, Eps };

// A vector document of the picture: one page of width by height pixels at 96 an inch.
std::string vectorDocument(Vector kind, std::string_view path, int width, int height,
                           const RenderOptions& options) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    const double points = 72.0 / 96.0;
    std::string out;
    cairo_surface_t* surface = nullptr;
    switch (kind) {
    case Vector::Pdf:
        surface = cairo_pdf_surface_create_for_stream(appendBytes, &out, width * points, height * points);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kestrix");
        break;
    case Vector::Svg:
        surface = cairo_svg_surface_create_for_stream(appendBytes, &out, width * points, height * points);
        cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
        break;
    case Vector::Eps:
        surface = cairo_ps_surface_create_for_stream(appendBytes, &out, width * points, height * points);
        cairo_ps_surface_set_eps(surface, 1);
        break;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, points, points);
    const bool drawn = renderInto(cr, width, height, false, path, options);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && ok ? out : std::string();
}

} // namespace

size_t setStampedCirclesFrom(size_t circles) {
    return std::exchange(g_stampedCirclesFrom, std::max<size_t>(circles, 1));
}

bool renderToCairo(cairo_t* cr, std::string_view path, int width, int height, const RenderOptions& options) {
    if (!cr || width < 1 || height < 1)
        return false;
    cairo_save(cr);
    const bool raster = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
    const bool drawn = renderInto(cr, width, height, raster, path, options);
    cairo_restore(cr);
    return drawn;
}

Raster renderToRaster(std::string_view path, int width, int height, const RenderOptions& options) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    renderInto(cr, width, height, true, path, options);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Pixels of 32 bits in the machine's order: blue in the low byte, then green and red.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    size_t o = 0;
    if (data)
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                rgb[o++] = static_cast<uint8_t>(p >> 16);
                rgb[o++] = static_cast<uint8_t>(p >> 8);
                rgb[o++] = static_cast<uint8_t>(p);
            }
        }
    cairo_surface_destroy(surface);
    return Raster(width, height, std::move(rgb));
}

std::vector<TextBox> renderedTextBoxes(std::string_view path, int width, int height) {
    std::vector<TextBox> boxes;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::clamp(width, 1, 16384),
                                                          std::clamp(height, 1, 16384));
    cairo_t* cr = cairo_create(surface);
    renderInto(cr, width, height, true, path, {}, &boxes);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return boxes;
}

DrawnPicture renderedPicture(std::string_view path, int width, int height) {
    DrawnPicture picture;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::clamp(width, 1, 16384),
                                                          std::clamp(height, 1, 16384));
    cairo_t* cr = cairo_create(surface);
    renderInto(cr, width, height, true, path, {}, &picture.texts, &picture.lines);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return picture;
}

std::string renderToSvg(std::string_view path, int width, int height, const RenderOptions& options) {
    return vectorDocument(Vector::Svg, path, width, height, options);
}

std::string renderToPdf(std::string_view path, int width, int height, const RenderOptions& options) {
    return vectorDocument(Vector::Pdf, path, width, height, options);
}

std::string renderToEps(std::string_view path, int width, int height, const RenderOptions& options) {
    return vectorDocument(Vector::Eps, path, width, height, options);
}

} // namespace host::gfx

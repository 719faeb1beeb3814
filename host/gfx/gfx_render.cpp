#include "host/gfx/gfx_render.h"

#include "host/gfx/gfx_state.h"
#include "host/gfx/gfx_svg.h"

#include <algorithm>
#include <cmath>

namespace host::gfx {

using namespace detail;
using raster::PointF;
using raster::Raster;
using raster::Rgb;

namespace {
constexpr Rgb kGraphColours[16] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},     {0, 255, 0},
                                   {0, 0, 255},     {0, 255, 255}, {255, 0, 255},   {255, 255, 0},
                                   {128, 0, 0},     {0, 128, 0},   {0, 0, 128},     {0, 128, 128},
                                   {128, 0, 128},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

uint8_t channel(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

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

// Draws on a Canvas: the raster, or the vector picture (gfx_svg.cpp), which offer the same
// drawing operations.
template <class Canvas> class Renderer {
public:
    Renderer(Canvas& r, const RenderOptions& options = {}) : m_raster(r), m_options(options) {}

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
            // (A window far outside the driver's is held to a range that fits an int.)
            auto pixel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); };
            const int left = pixel(px(p.left)), right = pixel(px(p.right));
            const int top = pixel(py(p.top)), bottom = pixel(py(p.bottom));
            restrictClip(left, top, right, bottom);
            auto pattern = localValue(s, "window pattern", "");
            if (pattern && normName(*pattern) != "clear")
                m_raster.fillRect(left, top, right, bottom, colour(s, "windows", raster::kWhite));
        }
        cameraOf(s, frame);
        m_frame = frame;
        for (const auto& item : s->items)
            drawItem(s, *item);
        for (const auto& c : s->children)
            walk(c.get(), frame, walking, budget);
        for (const std::string& inc : s->includes)
            if (Seg* i = resolve(inc, false))
                if (std::find(walking.begin(), walking.end(), i) == walking.end())
                    walk(i, frame, walking, budget);
        restoreClip(clip);
        walking.pop_back();
    }

private:
    double px(float outerX) const { return (outerX + 1) / 2 * m_raster.width(); }
    double py(float outerY) const { return (1 - outerY) / 2 * m_raster.height(); }

    PointF map(const Point& p) const {
        const Placement& pl = m_frame.placement;
        const float lx = (p.x - m_frame.tx) / m_frame.halfW, ly = (p.y - m_frame.ty) / m_frame.halfH;
        const float ox = pl.left + (lx + 1) / 2 * (pl.right - pl.left);
        const float oy = pl.bottom + (ly + 1) / 2 * (pl.top - pl.bottom);
        return {px(ox), py(oy)};
    }

    // The scale of drawn widths: 1 at the kit's standard window height.
    double unit() const { return std::max(1.0, m_raster.height() / 468.0); }

    void saveClip(int c[4]) const {
        c[0] = m_clip[0];
        c[1] = m_clip[1];
        c[2] = m_clip[2];
        c[3] = m_clip[3];
    }
    void restoreClip(const int c[4]) {
        std::copy(c, c + 4, m_clip);
        m_raster.setClip(c[0], c[1], c[2], c[3]);
    }
    void restrictClip(int left, int top, int right, int bottom) {
        m_clip[0] = std::max(m_clip[0], std::min(left, right));
        m_clip[1] = std::max(m_clip[1], std::min(top, bottom));
        m_clip[2] = std::min(m_clip[2], std::max(left, right));
        m_clip[3] = std::min(m_clip[3], std::max(top, bottom));
        m_raster.setClip(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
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

    raster::Dashes dashes(const Seg* s, const char* family, double width) const {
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
        m_raster.polyline(path, colour(s, kind), width,
                          dashes(s, edges ? "edge pattern" : "line pattern", width));
    }

    void drawArea(const Seg* s, const std::vector<PointF>& pts) {
        if (shown(s, "faces")) {
            auto pattern = netValue(s, "face pattern", "");
            std::string p = pattern ? trim(*pattern) : "solid";
            // A pattern may be given twice over ("//", "<><>").
            while (p.size() % 2 == 0 && p.size() >= 2 && p.substr(0, p.size() / 2) == p.substr(p.size() / 2))
                p = p.substr(0, p.size() / 2);
            raster::Hatch hatch = raster::Hatch::Solid;
            bool fill = true;
            if (p == "/")
                hatch = raster::Hatch::Slash;
            else if (p == "\\")
                hatch = raster::Hatch::Backslash;
            else if (p == "<>")
                hatch = raster::Hatch::CrossDiagonal;
            else if (p == "=")
                hatch = raster::Hatch::Horizontal;
            else if (p == "|")
                hatch = raster::Hatch::Vertical;
            else if (p == "#")
                hatch = raster::Hatch::Grid;
            else if (p == ":")
                hatch = raster::Hatch::Dots;
            else if (p == "[]")
                hatch = raster::Hatch::Squares;
            else if (normName(p) == "none")
                fill = false;
            if (fill && m_options.fillsBlackOnWhite && hatch != raster::Hatch::Solid) {
                // Black hatching on a white face.
                m_raster.fillPolygon(pts, raster::kWhite, raster::Hatch::Solid);
                m_raster.fillPolygon(pts, raster::kBlack, hatch);
            } else if (fill) {
                m_raster.fillPolygon(pts, colour(s, "faces"), hatch);
            }
        }
        drawLines(s, pts, true, true);
    }

    void drawMarker(const Seg* s, PointF at) {
        if (!shown(s, "markers"))
            return;
        auto sym = netValue(s, "marker symbol", "");
        std::string symbol = sym ? lower(trim(*sym)) : "o";
        const double size = real(s, "marker size", 1);
        const double d = std::max(3.0, size * m_raster.height() * 0.03), r = d / 2;
        const Rgb c = colour(s, "markers");
        auto plus = [&](double h) {
            m_raster.line({at.x - h, at.y}, {at.x + h, at.y}, c);
            m_raster.line({at.x, at.y - h}, {at.x, at.y + h}, c);
        };
        auto cross = [&](double h) {
            m_raster.line({at.x - h, at.y - h}, {at.x + h, at.y + h}, c);
            m_raster.line({at.x - h, at.y + h}, {at.x + h, at.y - h}, c);
        };
        if (symbol == "." || symbol.empty()) {
            m_raster.fillCircle(at, std::max(1.5, r * 0.4), c);
            return;
        }
        if (symbol == "o") {
            m_raster.circle(at, r, c);
            return;
        }
        if (symbol == "@") {
            m_raster.fillCircle(at, r, c);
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
                m_raster.fillCircle(at, r, c);
            else
                m_raster.fillPolygon(shape, c);
            return;
        }
        if (round)
            m_raster.circle(at, r, c);
        else {
            shape.push_back(shape.front());
            m_raster.polyline(shape, c);
        }
        if (inner == ".")
            m_raster.fillCircle(at, std::max(1.0, r * 0.25), c);
        else if (inner == "+")
            plus(r * 0.6);
        else if (inner == "x")
            cross(r * 0.45);
        else if (inner == "()" || inner == "o")
            m_raster.circle(at, r * 0.55, c);
    }

    void drawText(const Seg* s, const Item& it) {
        if (!shown(s, "text") || it.points.empty())
            return;
        const Placement& pl = m_frame.placement;
        // The text size: a fraction of the segment window's height (as the kit measures it).
        const double windowPixels = (pl.top - pl.bottom) / 2 * m_raster.height();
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
        // The size is the font's em: characters advance by 0.6 of it, as the kit measures texts, and
        // a capital letter stands 0.75 of it high, within the height the kit's extent gives.
        const double em = fraction * windowPixels;
        const double height = 0.75 * em;
        double angle = 0;
        if (auto path = netValue(s, "text path", "")) {
            float x = 1, y = 0, z = 0;
            if (std::sscanf(path->c_str(), "%f %f %f", &x, &y, &z) >= 2 && (x != 0 || y != 0))
                angle = std::atan2(y, x) * 180 / 3.14159265358979323846;
        }
        std::string align = "**";
        if (auto a = netValue(s, "text alignment", ""))
            align = trim(*a) + "**";
        const double width = 0.6 * em * static_cast<double>(it.text.size());
        const double a = angle * 3.14159265358979323846 / 180;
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
        const PointF start{o.x - dx, o.y - dy};
        m_raster.text(start, it.text, height, colour(s, "text"), angle, 0.6 * em);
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
            break;
        case Kind::Marker:
            if (!pts.empty())
                drawMarker(s, pts[0]);
            break;
        case Kind::Polygon:
            drawArea(s, pts);
            break;
        case Kind::Ellipse: {
            if (it.points.size() < 3)
                break;
            const Point c = it.points[0], a = it.points[1], b = it.points[2];
            std::vector<PointF> ring;
            for (int i = 0; i < 64; ++i) {
                const double t = i * 2 * 3.14159265358979323846 / 64;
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

    Canvas& m_raster;
    RenderOptions m_options;
    Frame m_frame;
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

namespace detail {

template <class Canvas> bool renderInto(Canvas& canvas, std::string_view path, const RenderOptions& options) {
    Seg* s = resolve(path, false);
    if (!s) {
        report(501, 2, "No segment \"" + std::string(path) + "\" to render");
        return false;
    }
    Renderer<Canvas> renderer(canvas, options);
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

} // namespace detail

Raster renderToRaster(std::string_view path, int width, int height, const RenderOptions& options) {
    Raster image(std::clamp(width, 1, 16384), std::clamp(height, 1, 16384));
    detail::renderInto(image, path, options);
    return image;
}

std::string renderToSvg(std::string_view path, int width, int height, const RenderOptions& options) {
    SvgCanvas canvas(std::clamp(width, 1, 16384), std::clamp(height, 1, 16384));
    if (!detail::renderInto(canvas, path, options))
        return {};
    return canvas.document();
}

} // namespace host::gfx

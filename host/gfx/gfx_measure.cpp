// Measuring and picking: where a segment lies on its driver window, conversions between the
// kit's coordinate spaces, text extents (the laid-out text's own advance), and the selection at a point or in
// an area.
#include "host/gfx/drawing_table.h"
#include "host/gfx/gfx_state.h"
#include "host/gfx/gfx_text.h"
#include "host/sys/shared_library.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Under the leak checker: fontconfig (which the drawing module's text layout starts) keeps its font
// sets for the whole process and links parts of them by offsets rather than pointers, so the
// checker cannot follow them and reports them as lost when the process ends. They are the
// library's process-lifetime configuration, not our leaks. The checker reads the suppressions from
// the program, not from a module: they stand beside the loading of the drawing module, which every
// program that measures or draws text links.
#if defined(__SANITIZE_ADDRESS__)
#define KSX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KSX_LEAK_CHECKED 1
#endif
#endif
#ifdef KSX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
#undef KSX_LEAK_CHECKED

namespace host::gfx {
namespace detail {

namespace {

constexpr int kNoDrawingModuleError = 503;

const modules::DrawingServices kKitServices{
    &report, &lower, &trim, &normName, &readReal, &resolve, &pathOf, &netValue, &localValue, &placementOf,
};

} // namespace

const modules::DrawingModule* drawingModule() {
    const LoadedModule module = loadProgramModule(modules::kDrawingModuleFile, modules::kDrawingModuleEntry,
                                                  modules::kDrawingModuleVersion, &kKitServices);
    if (module.table == nullptr) {
        reportMissingModule("drawing", module.failure);
        report(kNoDrawingModuleError, 2, "Pictures cannot be drawn: " + module.failure);
    }
    return static_cast<const modules::DrawingModule*>(module.table);
}

// The text's face and measure, which the drawing module's text layout gives.
std::string textFace(const Seg* s) {
    const auto* module = drawingModule();
    return module != nullptr ? module->textFace(s) : std::string("Arial");
}

TextSize measureText(std::string_view face, std::string_view text) {
    const auto* module = drawingModule();
    return module != nullptr ? module->measureText(face, text) : TextSize();
}

namespace {
// The driver segment a segment lies in: "/driver/<kind>/<name>" and below.
const Seg* driverOf(const Seg* s) {
    std::vector<const Seg*> chain;
    for (const Seg* c = s; c; c = c->parent)
        chain.push_back(c);
    // chain.back() is the root; the driver segment is three levels below it.
    if (chain.size() >= 4 && chain[chain.size() - 2]->lname == "driver")
        return chain[chain.size() - 4];
    return nullptr;
}

bool readWindow(const Seg* s, Window& w) {
    auto f = s->attrs.find("window");
    if (f == s->attrs.end())
        return false;
    auto o = f->second.find("");
    if (o == f->second.end())
        return false;
    float v[4];
    size_t i = 0, n = 0;
    const std::string& t = o->second;
    while (i < t.size() && n < 4) {
        size_t j = t.find(' ', i);
        if (j == std::string::npos)
            j = t.size();
        if (auto r = readReal(std::string_view(t).substr(i, j - i)))
            v[n++] = static_cast<float>(*r);
        i = j + 1;
    }
    if (n != 4)
        return false;
    w = {v[0], v[1], v[2], v[3]};
    return true;
}

Placement inner(Placement p, const Window& w) {
    float wd = p.right - p.left, ht = p.top - p.bottom;
    Placement q = p;
    q.left = p.left + (w.left + 1) / 2 * wd;
    q.right = p.left + (w.right + 1) / 2 * wd;
    q.bottom = p.bottom + (w.bottom + 1) / 2 * ht;
    q.top = p.bottom + (w.top + 1) / 2 * ht;
    return q;
}
} // namespace

Placement placementOf(const Seg* s) {
    Placement p;
    const Seg* drv = driverOf(s);
    if (drv)
        if (auto it = kit().pixelSizes.find(drv->key); it != kit().pixelSizes.end())
            p.pixels = it->second;
    std::vector<const Seg*> chain;
    for (const Seg* c = s; c; c = c->parent) {
        chain.push_back(c);
        if (c == drv)
            break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Window w;
        if (readWindow(*it, w))
            p = inner(p, w);
    }
    return p;
}

} // namespace detail

using namespace detail;

namespace {
struct CameraMap {
    float tx = 0, ty = 0, halfW = 1, halfH = 1;
};

CameraMap cameraAt(const Seg* s) {
    CameraMap m;
    for (; s; s = s->parent) {
        auto it = s->attrs.find("camera");
        if (it == s->attrs.end())
            continue;
        if (auto o = it->second.find("target"); o != it->second.end()) {
            std::string t = o->second;
            size_t sp = t.find(' ');
            if (auto x = readReal(t.substr(0, sp)))
                m.tx = static_cast<float>(*x);
            if (sp != std::string::npos)
                if (auto y = readReal(t.substr(sp + 1, t.find(' ', sp + 1) - sp - 1)))
                    m.ty = static_cast<float>(*y);
        }
        if (auto o = it->second.find("field"); o != it->second.end()) {
            std::string t = o->second;
            size_t sp = t.find(' ');
            auto w = readReal(t.substr(0, sp));
            auto h = sp == std::string::npos ? std::nullopt : readReal(t.substr(sp + 1));
            if (w && h && *w > 0 && *h > 0) {
                m.halfW = static_cast<float>(*w / 2);
                m.halfH = static_cast<float>(*h / 2);
            }
        }
        break;
    }
    return m;
}

enum class Space { OuterPixels, OuterWindow, LocalWindow, LocalPixels, Object, Bad };

Space spaceOf(std::string_view name) {
    std::string n = normName(name);
    if (n == "outer pixels")
        return Space::OuterPixels;
    if (n == "outer window")
        return Space::OuterWindow;
    if (n == "local window")
        return Space::LocalWindow;
    if (n == "local pixels")
        return Space::LocalPixels;
    if (n == "object" || n == "world")
        return Space::Object;
    return Space::Bad;
}

// Both ways between a space and -1..1 of the outer (driver) window.
Point toOuter(Space sp, Point p, const Placement& pl, const CameraMap& cam) {
    float w = pl.right - pl.left, h = pl.top - pl.bottom;
    switch (sp) {
    case Space::OuterPixels:
        return {p.x / pl.pixels.width * 2 - 1, 1 - p.y / pl.pixels.height * 2, p.z};
    case Space::OuterWindow:
        return p;
    case Space::Object:
        p = {(p.x - cam.tx) / cam.halfW, (p.y - cam.ty) / cam.halfH, p.z};
        [[fallthrough]];
    case Space::LocalWindow:
        return {pl.left + (p.x + 1) / 2 * w, pl.bottom + (p.y + 1) / 2 * h, p.z};
    case Space::LocalPixels: {
        float lw = w / 2 * pl.pixels.width, lh = h / 2 * pl.pixels.height;
        return toOuter(Space::LocalWindow, {p.x / lw * 2 - 1, 1 - p.y / lh * 2, p.z}, pl, cam);
    }
    case Space::Bad:
        break;
    }
    return p;
}

Point fromOuter(Space sp, Point p, const Placement& pl, const CameraMap& cam) {
    float w = pl.right - pl.left, h = pl.top - pl.bottom;
    Point local{(p.x - pl.left) / w * 2 - 1, (p.y - pl.bottom) / h * 2 - 1, p.z};
    switch (sp) {
    case Space::OuterPixels:
        return {(p.x + 1) / 2 * pl.pixels.width, (1 - p.y) / 2 * pl.pixels.height, p.z};
    case Space::OuterWindow:
        return p;
    case Space::LocalWindow:
        return local;
    case Space::Object:
        return {local.x * cam.halfW + cam.tx, local.y * cam.halfH + cam.ty, p.z};
    case Space::LocalPixels: {
        float lw = w / 2 * pl.pixels.width, lh = h / 2 * pl.pixels.height;
        return {(local.x + 1) / 2 * lw, (1 - local.y) / 2 * lh, p.z};
    }
    case Space::Bad:
        break;
    }
    return p;
}

// The text size as a fraction of the local window's height.
float textHeightFraction(const Seg* s, const Placement& pl) {
    auto size = netValue(s, "text font", "size");
    float frac = 0.03f;
    if (size) {
        std::string t = trim(*size);
        size_t sp = t.find_first_not_of("0123456789.+-eE");
        auto v = readReal(t.substr(0, sp));
        std::string unit = sp == std::string::npos ? "sru" : normName(t.substr(sp));
        float localPixH = (pl.top - pl.bottom) / 2 * pl.pixels.height;
        if (v && *v > 0) {
            if (unit == "sru" || unit.empty())
                frac = static_cast<float>(*v);
            else if (unit == "pixels" || unit == "px")
                frac = static_cast<float>(*v) / localPixH;
            else if (unit == "pt" || unit == "points")
                frac = static_cast<float>(*v) * 96 / 72 / localPixH;
            else if (unit == "wru" || unit == "oru")
                frac = static_cast<float>(*v) / 2;
        }
    }
    return frac;
}

void extentOf(const Seg* s, const Placement& pl, std::string_view text, float& w, float& h) {
    float hf = textHeightFraction(s, pl);
    float localW = (pl.right - pl.left) * pl.pixels.width, localH = (pl.top - pl.bottom) * pl.pixels.height;
    w = static_cast<float>(measureText(textFace(s), text).width) * hf * (localH / localW);
    h = hf * 1.22f;
}
} // namespace

std::vector<Point> convertPosition(std::string_view from, const std::vector<Point>& points,
                                   std::string_view to) {
    Space a = spaceOf(from), b = spaceOf(to);
    if (a == Space::Bad || b == Space::Bad) {
        report(401, 2, "Unknown coordinate space \"" + std::string(a == Space::Bad ? from : to) + "\"");
        return points;
    }
    Seg* s = openSeg();
    if (!s)
        s = kit().root.get();
    Placement pl = placementOf(s);
    CameraMap cam = cameraAt(s);
    std::vector<Point> out;
    for (const Point& p : points)
        out.push_back(fromOuter(b, toOuter(a, p, pl, cam), pl, cam));
    return out;
}

PixelMapping objectToPixels() {
    Seg* s = openSeg();
    if (!s)
        s = kit().root.get();
    const Placement pl = placementOf(s);
    const CameraMap cam = cameraAt(s);
    // object -> local window ((v - target) / half field) -> outer window -> outer pixels, each step
    // linear: the composition's slope and value at 0
    const double w = static_cast<double>(pl.right) - pl.left, h = static_cast<double>(pl.top) - pl.bottom;
    const double width = pl.pixels.width, height = pl.pixels.height;
    PixelMapping m;
    m.scaleX = w / (2.0 * cam.halfW) * width / 2;
    m.offsetX = (pl.left + (1 - cam.tx / static_cast<double>(cam.halfW)) / 2 * w + 1) / 2 * width;
    m.scaleY = -h / (2.0 * cam.halfH) * height / 2;
    m.offsetY = (1 - (pl.bottom + (1 - cam.ty / static_cast<double>(cam.halfH)) / 2 * h)) / 2 * height;
    return m;
}

bool computeTextExtent(std::string_view path, std::string_view text, float& width, float& height) {
    Seg* s = resolve(path, false);
    if (!s) {
        report(402, 2, "No segment \"" + std::string(path) + "\" to measure a text in");
        width = height = 0;
        return false;
    }
    extentOf(s, placementOf(s), text, width, height);
    return true;
}

bool computeTextBox(std::string_view path, std::string_view text, float& width, float& height) {
    Seg* s = resolve(path, false);
    if (!s) {
        report(402, 2, "No segment \"" + std::string(path) + "\" to measure a text in");
        width = height = 0;
        return false;
    }
    const Placement pl = placementOf(s);
    extentOf(s, pl, text, width, height);
    // As the renderer measures the box it aligns (host/drawing/gfx_render.cpp, drawText).
    const TextSize size = measureText(textFace(s), text);
    height = textHeightFraction(s, pl) *
             static_cast<float>(std::max(0.72, size.inkAbove) + std::max(0.0, size.inkBelow));
    return true;
}

void setDriverWindowSize(std::string_view driverPath, PixelSize size) {
    Seg* s = resolve(driverPath, true);
    if (s && size.width > 0 && size.height > 0)
        kit().pixelSizes[s->key] = size;
}

PixelSize driverWindowSize(std::string_view path) {
    Seg* s = resolve(path, false);
    return s ? placementOf(s).pixels : PixelSize{};
}

// Picking -----------------------------------------------------------------------------------------

namespace {
const char* visibilityKind(Kind k) {
    switch (k) {
    case Kind::Marker:
    case Kind::MarkerList:
        return "markers";
    case Kind::Line:
    case Kind::Polyline:
        return "lines";
    case Kind::Text:
        return "text";
    case Kind::Light:
        return "lights";
    case Kind::CuttingPlane:
        return "cutting planes";
    default:
        return "faces";
    }
}

bool shown(const Seg* s, Kind k, const char* family) {
    auto v = netValue(s, family, visibilityKind(k));
    return !v || normName(*v) != "off";
}

// An item is picked where it is shown and selectable; a selectability that ends in "!" ("on!")
// picks it even where it is not shown (the invisible box of a text object). A polygon's
// selectability may be given for "polygons".
bool pickable(const Seg* s, Kind k) {
    std::optional<std::string> select;
    if (k == Kind::Polygon)
        select = netValue(s, "selectability", "polygons");
    if (!select)
        select = netValue(s, "selectability", visibilityKind(k));
    const std::string value = select ? normName(*select) : std::string();
    if (value == "off")
        return false;
    if (!value.empty() && value.back() == '!')
        return true;
    return shown(s, k, "visibility");
}

float segDistance(Point p, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool inside(Point p, const std::vector<Point>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

struct Hit {
    float distance;
    int order;
    Picked picked;
};

// The item's outline in outer window coordinates.
std::vector<Point> outline(const Item& it, const Seg* s, const Placement& pl, const CameraMap& cam) {
    std::vector<Point> pts;
    auto map = [&](Point p) { return toOuter(Space::Object, p, pl, cam); };
    if (it.kind == Kind::Text) {
        float w, h;
        extentOf(s, pl, it.text, w, h);
        std::string align = "**";
        if (auto a = netValue(s, "text alignment", ""))
            align = *a + "**";
        Point o = map(it.points[0]);
        float ow = w * (pl.right - pl.left), oh = h / 1.22f * (pl.top - pl.bottom);
        float x0 = align[0] == '<' ? o.x : align[0] == '>' ? o.x - ow : o.x - ow / 2;
        float y0 = align[1] == 'v' ? o.y : align[1] == '^' ? o.y - oh : o.y - oh / 2;
        return {{x0, y0, 0}, {x0 + ow, y0, 0}, {x0 + ow, y0 + oh, 0}, {x0, y0 + oh, 0}};
    }
    if (it.kind == Kind::Ellipse) {
        Point c = it.points[0], a = it.points[1], b = it.points[2];
        for (int i = 0; i < 32; ++i) {
            double t = i * 2 * std::numbers::pi / 32;
            float ca = static_cast<float>(std::cos(t)), sb = static_cast<float>(std::sin(t));
            pts.push_back(map(
                {c.x + (a.x - c.x) * ca + (b.x - c.x) * sb, c.y + (a.y - c.y) * ca + (b.y - c.y) * sb, 0}));
        }
        return pts;
    }
    for (const Point& p : it.points)
        pts.push_back(map(p));
    return pts;
}

bool areaKind(Kind k) {
    return k == Kind::Polygon || k == Kind::Text || k == Kind::Ellipse || k == Kind::Mesh;
}

// The visitor gets each item's outline in outer window coordinates; a marker list's points are
// left for it to map one by one (toOuter with the placement and camera given), without a copy of
// them all at each pick.
using ItemVisitor = std::function<void(const Seg*, const Item&, const std::vector<Point>&, const Placement&,
                                       const CameraMap&)>;

// Walks the tree below s and the segments it includes. An include of a segment that is being
// walked already (itself or one above it) is skipped, and the walk visits at most `budget`
// segments, so that includes that form a cycle or multiply cannot run away.
void collect(const Seg* s, Placement pl, std::vector<const Seg*>& walking, long& budget,
             const ItemVisitor& fn) {
    if (--budget < 0 || walking.size() > 256)
        return;
    walking.push_back(s);
    if (s->parent && s->attrs.count("window")) {
        Placement own = placementOf(s);
        pl.left = own.left;
        pl.right = own.right;
        pl.bottom = own.bottom;
        pl.top = own.top;
    }
    CameraMap cam = cameraAt(s);
    for (const auto& it : s->items) {
        if (it->kind == Kind::Light || it->kind == Kind::CuttingPlane)
            continue;
        if (!pickable(s, it->kind))
            continue;
        fn(s, *it, it->kind == Kind::MarkerList ? std::vector<Point>{} : outline(*it, s, pl, cam), pl, cam);
    }
    for (const auto& c : s->children)
        collect(c.get(), pl, walking, budget, fn);
    for (const std::string& inc : s->includes)
        if (Seg* i = resolve(inc, false))
            if (std::find(walking.begin(), walking.end(), i) == walking.end())
                collect(i, pl, walking, budget, fn);
    walking.pop_back();
}

void collect(const Seg* s, Placement pl, const ItemVisitor& fn) {
    std::vector<const Seg*> walking;
    long budget = 100000;
    collect(s, pl, walking, budget, fn);
}

void finish(std::vector<Hit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (std::fabs(a.distance - b.distance) > 1e-5f) // rounding makes no difference
            return a.distance < b.distance;
        return a.order > b.order; // the one drawn last lies in front
    });
    KitState& k = kit();
    k.selection.clear();
    k.selectionNext = 0;
    for (Hit& h : hits)
        k.selection.push_back(std::move(h.picked));
}
} // namespace

int computeSelectionByPoint(std::string_view path, float x, float y, float proximity) {
    Seg* s = resolve(path, false);
    std::vector<Hit> hits;
    if (!s) {
        report(403, 2, "No segment \"" + std::string(path) + "\" to pick in");
        finish(hits);
        return 0;
    }
    Point at{x, y, 0};
    int order = 0;
    collect(s, placementOf(s->parent ? s->parent : s),
            [&](const Seg* owner, const Item& it, const std::vector<Point>& pts, const Placement& pl,
                const CameraMap& cam) {
                ++order;
                if (it.kind == Kind::MarkerList) {
                    // each point of the list is picked by itself
                    std::string path;
                    for (size_t i = 0; i < it.points.size(); ++i) {
                        const Point p = toOuter(Space::Object, it.points[i], pl, cam);
                        if (std::fabs(p.x - x) > proximity || std::fabs(p.y - y) > proximity)
                            continue;
                        const float d = std::hypot(p.x - x, p.y - y);
                        if (d > proximity)
                            continue;
                        if (path.empty())
                            path = pathOf(owner);
                        hits.push_back({d, order, {kindName(it.kind), it.key, path, static_cast<int>(i)}});
                    }
                    return;
                }
                float d = std::numeric_limits<float>::max();
                if (areaKind(it.kind) && pts.size() >= 3 && inside(at, pts))
                    d = 0;
                else if (pts.size() == 1)
                    d = std::hypot(pts[0].x - x, pts[0].y - y);
                else
                    for (size_t i = 0; i + 1 < pts.size(); ++i)
                        d = std::min(d, segDistance(at, pts[i], pts[i + 1]));
                if (areaKind(it.kind) && pts.size() >= 2)
                    d = std::min(d, segDistance(at, pts.back(), pts.front()));
                if (d <= proximity)
                    hits.push_back({d, order, {kindName(it.kind), it.key, pathOf(owner)}});
            });
    finish(hits);
    return showSelectionCount();
}

int computeSelectionByArea(std::string_view path, float left, float right, float bottom, float top) {
    Seg* s = resolve(path, false);
    std::vector<Hit> hits;
    if (!s) {
        report(404, 2, "No segment \"" + std::string(path) + "\" to pick in");
        finish(hits);
        return 0;
    }
    int order = 0;
    collect(s, placementOf(s->parent ? s->parent : s),
            [&](const Seg* owner, const Item& it, const std::vector<Point>& pts, const Placement& pl,
                const CameraMap& cam) {
                ++order;
                if (it.kind == Kind::MarkerList) {
                    // a list whose every point lies inside is picked whole (one entry); of one
                    // that lies partly inside, each point inside by itself
                    const auto inside = [&](const Point& q) {
                        const Point p = toOuter(Space::Object, q, pl, cam);
                        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
                    };
                    if (std::all_of(it.points.begin(), it.points.end(), inside)) {
                        hits.push_back({0, order, {kindName(it.kind), it.key, pathOf(owner)}});
                        return;
                    }
                    std::string path;
                    for (size_t i = 0; i < it.points.size(); ++i) {
                        if (!inside(it.points[i]))
                            continue;
                        if (path.empty())
                            path = pathOf(owner);
                        hits.push_back({0, order, {kindName(it.kind), it.key, path, static_cast<int>(i)}});
                    }
                    return;
                }
                bool any = std::any_of(pts.begin(), pts.end(), [&](const Point& p) {
                    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
                });
                if (any)
                    hits.push_back({0, order, {kindName(it.kind), it.key, pathOf(owner)}});
            });
    finish(hits);
    return showSelectionCount();
}

int showSelectionCount() {
    return static_cast<int>(kit().selection.size());
}

bool findSelection(Picked& picked) {
    KitState& k = kit();
    if (k.selectionNext >= k.selection.size())
        return false;
    picked = k.selection[k.selectionNext++];
    return true;
}

} // namespace host::gfx

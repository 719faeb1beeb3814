// Geometry of segments: inserting, editing and reading back items, ink, and point transforms.
#include "host/gfx/gfx_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numbers>
#include <utility>

namespace host::gfx {

using namespace detail;

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Line:
        return "line";
    case Kind::Marker:
        return "marker";
    case Kind::Polyline:
        return "polyline";
    case Kind::Polygon:
        return "polygon";
    case Kind::Text:
        return "text";
    case Kind::Ellipse:
        return "ellipse";
    case Kind::Mesh:
        return "mesh";
    case Kind::Light:
        return "distant light";
    case Kind::CuttingPlane:
        return "cutting plane";
    case Kind::MarkerList:
        return "marker list";
    }
    return "?";
}

namespace {
bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether every point is finite, in one pass without a branch a point (a list of a million
// points is checked as it is inserted): a 4-byte real is finite unless its exponent's bits are
// all ones. The points' reals are taken a block at a time as one run of words, which the
// compiler checks several at an instruction.
bool allFinite(const PointList& points) {
    static_assert(sizeof(Point) == 3 * sizeof(std::uint32_t), "a point is three 4-byte reals");
    constexpr std::uint32_t kExponent = 0x7f800000u;
    constexpr std::size_t kBlock = 256;
    std::uint32_t words[3 * kBlock];
    std::uint32_t bad = 0;
    const Point* p = points.data();
    for (std::size_t from = 0, n = points.size(); from < n; from += kBlock) {
        const std::size_t count = std::min(kBlock, n - from);
        std::memcpy(words, p + from, count * sizeof(Point));
        for (std::size_t w = 0; w < 3 * count; ++w)
            bad |= static_cast<std::uint32_t>((words[w] & kExponent) == kExponent);
    }
    return bad == 0;
}

// The new item in the open segment; null when none is open or a point is not finite.
Item* addItem(Kind kind, PointList points, std::string text = {}, int rows = 0, int columns = 0) {
    Seg* s = openSeg();
    if (!s) {
        report(301, 2, std::string("No segment is open to insert a ") + kindName(kind));
        return nullptr;
    }
    if (!allFinite(points)) {
        report(302, 2, std::string("A ") + kindName(kind) + " point is not a finite number");
        return nullptr;
    }
    auto item = std::make_unique<Item>();
    item->kind = kind;
    item->key = newKey();
    item->points = std::move(points);
    item->text = std::move(text);
    item->rows = rows;
    item->columns = columns;
    Item* raw = item.get();
    s->items.push_back(std::move(item));
    noteItem(s, raw);
    return raw;
}

Key add(Kind kind, PointList points, std::string text = {}, int rows = 0, int columns = 0) {
    const Item* item = addItem(kind, std::move(points), std::move(text), rows, columns);
    return item ? item->key : 0;
}
} // namespace

Key insertLine(Point a, Point b) {
    return add(Kind::Line, {a, b});
}
Key insertMarker(Point p) {
    return add(Kind::Marker, {p});
}

Key insertPolyline(PointList points) {
    if (points.size() < 2) {
        report(303, 2, "A polyline needs two points");
        return 0;
    }
    return add(Kind::Polyline, std::move(points));
}

Key insertPolygon(const std::vector<Point>& points) {
    if (points.empty()) {
        report(304, 2, "A polygon needs a point");
        return 0;
    }
    return add(Kind::Polygon, points);
}

Key insertText(Point at, std::string_view text) {
    return add(Kind::Text, {at}, std::string(text));
}

Key insertEllipse(Point centre, Point major, Point minor) {
    return add(Kind::Ellipse, {centre, major, minor});
}

Key insertMesh(int rows, int columns, const std::vector<Point>& points) {
    if (rows < 2 || columns < 2 || points.size() != static_cast<size_t>(rows) * columns) {
        report(305, 2, "A mesh needs rows x columns points, two at least each way");
        return 0;
    }
    return add(Kind::Mesh, points, {}, rows, columns);
}

Key insertDistantLight(float x, float y, float z) {
    if (x == 0 && y == 0 && z == 0) {
        report(306, 2, "A distant light needs a direction");
        return 0;
    }
    return add(Kind::Light, {{x, y, z}});
}

Key insertCuttingPlane(float a, float b, float c, float d) {
    return add(Kind::CuttingPlane, {{a, b, c}, {d, 0, 0}});
}

Key insertMarkerList(std::vector<Point> points, std::vector<long> values) {
    if (points.size() != values.size()) {
        report(320, 2, "A marker list needs one value per point");
        return 0;
    }
    if (points.empty())
        return 0;
    Item* item = addItem(Kind::MarkerList, std::move(points));
    if (!item)
        return 0;
    item->values = std::move(values);
    item->compactValues();
    return item->key;
}

Key insertMarkerList(PointList points, long firstValue, long valueStep) {
    if (points.empty())
        return 0;
    Item* item = addItem(Kind::MarkerList, std::move(points));
    if (!item)
        return 0;
    item->firstValue = firstValue;
    item->valueStep = valueStep;
    return item->key;
}

void Item::compactValues() {
    if (values.empty())
        return;
    const long first = values.front(), step = values.size() > 1 ? values[1] - values[0] : 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] - values[i - 1] != step)
            return;
    firstValue = first;
    valueStep = step;
    std::vector<long>().swap(values);
}

int expandMarkerLists() {
    Seg* s = openSeg();
    if (!s) {
        report(321, 2, "No segment is open to expand its marker lists");
        return 0;
    }
    std::vector<std::unique_ptr<Item>> lists;
    std::vector<std::unique_ptr<Item>> kept;
    for (auto& it : s->items)
        (it->kind == Kind::MarkerList ? lists : kept).push_back(std::move(it));
    if (lists.empty()) {
        s->items = std::move(kept);
        return 0;
    }
    s->items = std::move(kept);
    int made = 0;
    for (auto& list : lists) {
        forgetItem(list->key);
        for (size_t i = 0; i < list->points.size(); ++i) {
            Seg* child = createChild(s, "");
            child->userValue = list->valueOf(i);
            auto marker = std::make_unique<Item>();
            marker->kind = Kind::Marker;
            marker->key = newKey();
            marker->points = {list->points[i]};
            noteItem(child, marker.get());
            child->items.push_back(std::move(marker));
            ++made;
        }
    }
    return made;
}

std::vector<Key> takeOutMarkerListPoints(Key list, std::vector<std::size_t> indices) {
    Item* item = nullptr;
    Seg* s = ownerOfKey(list, &item);
    if (!s || !item || item->kind != Kind::MarkerList) {
        report(322, 2, "Key " + std::to_string(list) + " is no marker list to take points out of");
        return {};
    }
    const std::size_t n = item->points.size();
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.erase(std::lower_bound(indices.begin(), indices.end(), n), indices.end());
    if (indices.empty())
        return {};
    const auto at =
        std::find_if(s->items.begin(), s->items.end(), [&](const auto& it) { return it.get() == item; });
    std::unique_ptr<Item> whole = std::move(*at);
    const std::size_t place = static_cast<std::size_t>(at - s->items.begin());
    s->items.erase(at);
    forgetItem(whole->key);
    // the runs of points left, each a list of its own
    std::vector<std::unique_ptr<Item>> runs;
    const auto keepRun = [&](std::size_t from, std::size_t to) {
        if (from >= to)
            return;
        auto run = std::make_unique<Item>();
        run->kind = Kind::MarkerList;
        run->key = runs.empty() ? whole->key : newKey();
        run->points.assign(whole->points.begin() + static_cast<std::ptrdiff_t>(from),
                           whole->points.begin() + static_cast<std::ptrdiff_t>(to));
        if (whole->values.empty()) {
            run->firstValue = whole->valueOf(from);
            run->valueStep = whole->valueStep;
        } else {
            run->values.assign(whole->values.begin() + static_cast<std::ptrdiff_t>(from),
                               whole->values.begin() + static_cast<std::ptrdiff_t>(to));
            run->compactValues();
        }
        noteItem(s, run.get());
        runs.push_back(std::move(run));
    };
    std::size_t from = 0;
    for (const std::size_t i : indices) {
        keepRun(from, i);
        from = i + 1;
    }
    keepRun(from, n);
    s->items.insert(s->items.begin() + static_cast<std::ptrdiff_t>(place),
                    std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    std::vector<Key> markers;
    markers.reserve(indices.size());
    for (const std::size_t i : indices) {
        Seg* child = createChild(s, "");
        child->userValue = whole->valueOf(i);
        auto marker = std::make_unique<Item>();
        marker->kind = Kind::Marker;
        marker->key = newKey();
        marker->points = {whole->points[i]};
        noteItem(child, marker.get());
        markers.push_back(marker->key);
        child->items.push_back(std::move(marker));
    }
    return markers;
}

void insertInk(Point p) {
    Seg* s = openSeg();
    if (!s) {
        report(307, 2, "No segment is open for ink");
        return;
    }
    if (s->ink) {
        Item* item = nullptr;
        ownerOfKey(s->ink, &item);
        if (item && finite(p)) {
            item->points.push_back(p);
            return;
        }
    }
    // The first point of a line: a one-point polyline that the next points extend.
    Key k = add(Kind::Polyline, {p});
    s->ink = k;
}

void restartInk() {
    if (Seg* s = openSeg())
        s->ink = 0;
}

bool editPoints(Key key, int offset, int deleteCount, const std::vector<Point>& points) {
    Item* item = nullptr;
    ownerOfKey(key, &item);
    if (!item || (item->kind != Kind::Polyline && item->kind != Kind::Polygon)) {
        report(308, 2, "Key " + std::to_string(key) + " is not a polyline or polygon");
        return false;
    }
    auto& pts = item->points.own();
    size_t at = offset < 0 ? pts.size() : static_cast<size_t>(offset);
    if (at > pts.size() || deleteCount < 0 || at + static_cast<size_t>(deleteCount) > pts.size() ||
        !std::all_of(points.begin(), points.end(), finite)) {
        report(309, 2, "Points to edit lie outside the item");
        return false;
    }
    pts.erase(pts.begin() + static_cast<long>(at), pts.begin() + static_cast<long>(at + deleteCount));
    pts.insert(pts.begin() + static_cast<long>(at), points.begin(), points.end());
    return true;
}

std::optional<Item> showGeometry(Key key) {
    Item* item = nullptr;
    ownerOfKey(key, &item);
    if (!item) {
        report(310, 2, "No geometry has the key " + std::to_string(key));
        return std::nullopt;
    }
    return *item;
}

bool moveText(Key key, Point to) {
    Item* item = nullptr;
    ownerOfKey(key, &item);
    if (!item || item->kind != Kind::Text || !finite(to)) {
        report(311, 2, "Key " + std::to_string(key) + " is not a text");
        return false;
    }
    item->points.set(0, to);
    return true;
}

std::vector<Point> transformPoints(const std::vector<Point>& points, const Matrix& m) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) {
        float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
        float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        if (w != 0 && w != 1) {
            x /= w;
            y /= w;
            z /= w;
        }
        out.push_back({x, y, z});
    }
    return out;
}

namespace {
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    return r;
}

Matrix identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
} // namespace

Matrix offCentreRotation(float alpha, float beta, float theta, Point c) {
    const double rad = std::numbers::pi / 180.0;
    auto rot = [&](int axis, float deg) {
        Matrix m = identity();
        float co = static_cast<float>(std::cos(deg * rad)), si = static_cast<float>(std::sin(deg * rad));
        int a = (axis + 1) % 3, b = (axis + 2) % 3;
        m[a * 4 + a] = co;
        m[a * 4 + b] = si;
        m[b * 4 + a] = -si;
        m[b * 4 + b] = co;
        return m;
    };
    Matrix to = identity(), back = identity();
    to[12] = -c.x;
    to[13] = -c.y;
    to[14] = -c.z;
    back[12] = c.x;
    back[13] = c.y;
    back[14] = c.z;
    Matrix m = multiply(to, rot(0, alpha));
    m = multiply(m, rot(1, beta));
    m = multiply(m, rot(2, theta));
    return multiply(m, back);
}

} // namespace host::gfx

#include "graphdoc/graph_picking.h"

#include "graphdoc/graph_prefs.h"
#include "host/gfx/gfx.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace gfx = host::gfx;

namespace ged {
namespace {

std::vector<INT4>& queue() {
    static std::vector<INT4> keys;
    return keys;
}

// The marker-list point of each queued key (-1: the object itself).
std::vector<INT4>& queuePoints() {
    static std::vector<INT4> points;
    return points;
}

// Appends the kit's current selection to the queue.
void queueSelection(int count) {
    if (count <= 0)
        return;
    queue().reserve(queue().size() + static_cast<std::size_t>(count));
    queuePoints().reserve(queue().capacity());
    gfx::Picked picked;
    while (gfx::findSelection(picked)) {
        queue().push_back(static_cast<INT4>(picked.key));
        queuePoints().push_back(static_cast<INT4>(picked.point));
    }
}

struct Family {
    const char* pattern;
    bool windowOnly; // a segment found counts only when it carries a window of its own
};

// The segments of the current graph that match `pattern` (those with a window, when asked).
std::vector<std::string> segmentsOf(const Family& family) {
    std::vector<std::string> paths;
    gfx::beginSegmentSearch(family.pattern);
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    if (!family.windowOnly)
        return paths;
    std::vector<std::string> windowed;
    for (const std::string& path : paths) {
        gfx::openSegment(path);
        if (gfx::showWindow())
            windowed.push_back(path);
        gfx::closeSegment();
    }
    return windowed;
}

// The point (outer window coordinates) in the local window of the segment.
gfx::Point localWindowOf(const std::string& path, float x, float y) {
    gfx::openSegment(path);
    const auto points = gfx::convertPosition("outer window", {{x, y, 0}}, "local window");
    gfx::closeSegment();
    return points.empty() ? gfx::Point{} : points.front();
}

} // namespace

const std::vector<INT4>& mSelectionQueue() {
    return queue();
}

const std::vector<INT4>& mSelectionQueuePoints() {
    return queuePoints();
}

bool mAnyQueuedSelection() {
    return !queue().empty();
}

void mEmptySelectionQueue() {
    queue().clear();
    queue().shrink_to_fit();
    queuePoints().clear();
    queuePoints().shrink_to_fit();
}

std::vector<INT4> mTakeQueuedObjects(bool firstOnly) {
    const std::vector<INT4>& keys = queue();
    const std::vector<INT4>& points = queuePoints();
    const std::size_t count = firstOnly ? std::min<std::size_t>(keys.size(), 1) : keys.size();
    // the points picked of each marker list, in the order the lists came
    std::vector<std::pair<INT4, std::vector<std::size_t>>> lists;
    std::unordered_map<INT4, std::size_t> listAt;
    std::vector<INT4> objects;
    std::unordered_set<INT4> seen;
    for (std::size_t i = 0; i < count; ++i)
        if (i >= points.size() || points[i] < 0)
            if (seen.insert(keys[i]).second)
                objects.push_back(keys[i]);
    for (std::size_t i = 0; i < count; ++i) {
        const INT4 point = i < points.size() ? points[i] : -1;
        if (point < 0 || seen.count(keys[i]) != 0) // a list picked whole stays whole
            continue;
        auto [at, added] = listAt.emplace(keys[i], lists.size());
        if (added)
            lists.emplace_back(keys[i], std::vector<std::size_t>{});
        lists[at->second].second.push_back(static_cast<std::size_t>(point));
    }
    for (const auto& [list, picked] : lists)
        for (const gfx::Key marker : gfx::takeOutMarkerListPoints(static_cast<gfx::Key>(list), picked))
            objects.push_back(static_cast<INT4>(marker));
    return objects;
}

void mClientToOuterWindow(INT4 x, INT4 y, float& fx, float& fy) {
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const float w = static_cast<float>(std::max(size.width, 1));
    const float h = static_cast<float>(std::max(size.height, 1));
    fx = 2.0f * static_cast<float>(x) / w - 1.0f;
    fy = 1.0f - 2.0f * static_cast<float>(y) / h;
}

float mPickProximity(double centimetres, INT4 width, INT4 height) {
    // A tolerance that is not a positive number (a preference typed wrong) picks exactly.
    if (!(centimetres > 0) || !std::isfinite(centimetres))
        return 0.0f;
    const double pixels = centimetres * 96.0 / 2.54;
    const double half = std::max(1, std::min(width, height)) / 2.0;
    return static_cast<float>(std::min(pixels / half, 4.0));
}

INT4 mGenerateSelectionByPoint(INT4 x, INT4 y, const std::string& segment) {
    mEmptySelectionQueue();
    queue().reserve(1);
    if (gfx::segmentKey("?Current") == 0)
        return 0;
    float fx = 0, fy = 0;
    mClientToOuterWindow(x, y, fx, fy);
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const float proximity = mPickProximity(mGraphPrefs().selectionProximity, size.width, size.height);
    if (!segment.empty()) {
        if (gfx::segmentKey(segment) != 0)
            queueSelection(gfx::computeSelectionByPoint(segment, fx, fy, proximity));
        return static_cast<INT4>(queue().size());
    }
    static const Family kFamilies[] = {
        {"?Current/.../annotation", false},
        {"?Current/.../annotation/*", true},
        {"?Current/figure*/labels", false},
        {"?Current/Figure*/Object/Data", true},
        {"?Current/Figure*/Object/Frame", true},
        {"?Current/Figure*/Region/Legend", false},
        {"?Current/Figure*", false},
        {"?Current/plot/panels/FactLine*", false},
        {"?Current/ylabels/Cur*", false},
    };
    for (const Family& family : kFamilies)
        for (const std::string& path : segmentsOf(family)) {
            const gfx::Point local = localWindowOf(path, fx, fy);
            if (local.x < -1 || local.x > 1 || local.y < -1 || local.y > 1)
                continue;
            queueSelection(gfx::computeSelectionByPoint(path, fx, fy, proximity));
        }
    return static_cast<INT4>(queue().size());
}

INT4 mGenerateSelectionByArea(float x0, float y0, float x1, float y1) {
    mEmptySelectionQueue();
    queue().reserve(10);
    if (gfx::segmentKey("?Current") == 0)
        return 0;
    static const Family kFamilies[] = {
        {"?Current/Figure*/Object/Data", true},
        {"?Current/Figure*/Object/Frame", true},
        {"?Current/figure*/labels", false},
        {"?Current/Figure*/Region/Legend", false},
        {"?Current/Figure*", false},
        {"?Current/.../annotation/*", false},
        {"?Current/plot/panels/FactLine*", false},
    };
    for (const Family& family : kFamilies)
        for (const std::string& path : segmentsOf(family)) {
            // The rectangle clipped to the segment's window, in that window's coordinates.
            const gfx::Point a = localWindowOf(path, std::min(x0, x1), std::min(y0, y1));
            const gfx::Point b = localWindowOf(path, std::max(x0, x1), std::max(y0, y1));
            const float left = std::max(a.x, -1.0f), bottom = std::max(a.y, -1.0f);
            const float right = std::min(b.x, 1.0f), top = std::min(b.y, 1.0f);
            if (left >= right || bottom >= top)
                continue;
            // Back to the outer window, where the kit picks.
            gfx::openSegment(path);
            const auto corners =
                gfx::convertPosition("local window", {{left, bottom, 0}, {right, top, 0}}, "outer window");
            gfx::closeSegment();
            if (corners.size() != 2)
                continue;
            queueSelection(
                gfx::computeSelectionByArea(path, corners[0].x, corners[1].x, corners[0].y, corners[1].y));
        }
    return static_cast<INT4>(queue().size());
}

INT4 mOpenOwnerByKey(INT4 key) {
    const gfx::Key owner = gfx::showOwnerByKey(key);
    if (owner == 0 || !gfx::openSegmentByKey(owner))
        return 0;
    return static_cast<INT4>(owner);
}

} // namespace ged

#include "graphdoc/arrow_heads.h"

#include "graphdoc/user_options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ged {

namespace gfx = host::gfx;

namespace {

constexpr double kHeadLength = 0.075;
constexpr double kHalfAngle = 0.34906557; // 20 degrees

// The head at `tip` pointing away from the line, whose direction back from the tip is t.
std::vector<gfx::Point> headAt(gfx::Point tip, double t, INT4 style, float sx, float sy, float z) {
    const double x = tip.x * sx, y = tip.y * sy;
    std::vector<std::pair<double, double>> corners;
    corners.emplace_back(x, y);
    corners.emplace_back(x + kHeadLength * std::cos(t - kHalfAngle),
                         y + kHeadLength * std::sin(t - kHalfAngle));
    if (style != 2) {
        const double notch = style == 0 ? 0.02625 : 0.0525;
        corners.emplace_back(x + notch * std::cos(t), y + notch * std::sin(t));
    }
    corners.emplace_back(x + kHeadLength * std::cos(t + kHalfAngle),
                         y + kHeadLength * std::sin(t + kHalfAngle));
    std::vector<gfx::Point> polygon;
    for (const auto& [cx, cy] : corners)
        polygon.push_back({static_cast<float>(cx / sx), static_cast<float>(cy / sy), z});
    return polygon;
}

} // namespace

ArrowHeads mArrowHeadPolygons(gfx::Point p, gfx::Point q, bool allowAtQ, bool allowAtP, INT4 direction,
                              INT4 style, float sx, float sy, float z) {
    ArrowHeads heads;
    const bool atQ = allowAtQ && (direction == 1 || direction == 3);
    const bool atP = allowAtP && (direction == 2 || direction == 3);
    if ((!atQ && !atP) || sx == 0 || sy == 0)
        return heads;
    const double t = std::atan2(static_cast<double>(p.y) * sy - static_cast<double>(q.y) * sy,
                                static_cast<double>(p.x) * sx - static_cast<double>(q.x) * sx);
    if (atQ)
        heads.atQ = headAt(q, t, style, sx, sy, z);
    // The head at p points the other way: every offset from the tip is turned round.
    if (atP)
        heads.atP = headAt(p, t + std::numbers::pi, style, sx, sy, z);
    return heads;
}

void mDrawArrowHeads(gfx::Key key, const LINEATTRIBUTE& line) {
    // Only the heads drawn before go: the segment may hold other polygons of its own.
    for (const char* name : {"forward arrow", "backward arrow"}) {
        const INT4 old = mShowUserInteger(name);
        if (old != 0 && gfx::showGeometry(old) && gfx::showOwnerByKey(old) == gfx::openSegments().back())
            gfx::deleteByKey(old);
        mSetUserInteger(name, 0);
    }
    const auto item = gfx::showGeometry(key);
    if (!item || (item->kind != gfx::Kind::Polyline && item->kind != gfx::Kind::Line) ||
        item->points.size() < 2)
        return;
    // Width over height and height over width of the window, so that a head keeps its shape.
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const float w = static_cast<float>(std::max(size.width, 1)),
                h = static_cast<float>(std::max(size.height, 1));
    const float sx = w > h ? w / h : 1.0f, sy = w > h ? 1.0f : h / w;
    const gfx::PointList& p = item->points;
    const size_t n = p.size();
    const float z = p.front().z;
    std::vector<gfx::Point> forward, backward;
    if (n == 2) {
        ArrowHeads heads =
            mArrowHeadPolygons(p[0], p[1], true, true, line.iArrowDir, line.iArrowStyle, sx, sy, z);
        forward = std::move(heads.atQ);
        backward = std::move(heads.atP);
    } else {
        backward =
            mArrowHeadPolygons(p[0], p[1], false, true, line.iArrowDir, line.iArrowStyle, sx, sy, z).atP;
        forward =
            mArrowHeadPolygons(p[n - 2], p[n - 1], true, false, line.iArrowDir, line.iArrowStyle, sx, sy, z)
                .atQ;
    }
    if (!forward.empty())
        mSetUserInteger("forward arrow", gfx::insertPolygon(forward));
    if (!backward.empty())
        mSetUserInteger("backward arrow", gfx::insertPolygon(backward));
}

} // namespace ged

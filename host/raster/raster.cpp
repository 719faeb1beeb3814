#include "host/raster/raster.h"

#include <algorithm>
#include <cmath>

namespace host::raster {

namespace {
bool hatchHits(Hatch hatch, int x, int y) {
    const int d = ((x - y) % 8 + 8) % 8, s = (x + y) % 8;
    switch (hatch) {
    case Hatch::Solid:
        return true;
    case Hatch::Slash:
        return s == 0;
    case Hatch::Backslash:
        return d == 0;
    case Hatch::CrossDiagonal:
        return s == 0 || d == 0;
    case Hatch::Horizontal:
        return y % 8 == 0;
    case Hatch::Vertical:
        return x % 8 == 0;
    case Hatch::Grid:
        return x % 8 == 0 || y % 8 == 0;
    case Hatch::Dots:
        return x % 4 == 0 && y % 4 == 0;
    case Hatch::Squares:
        return (x % 8 < 2) || (y % 8 < 2);
    }
    return true;
}

bool finite(PointF p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A pixel coordinate as an int; far-away values (which would not fit) are held at a distance no
// raster reaches.
int toPixel(double v) {
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}
} // namespace

Raster::Raster(int width, int height, Rgb background)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_clipRight(m_width),
      m_clipBottom(m_height), m_data(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3) {
    for (size_t i = 0; i < m_data.size(); i += 3) {
        m_data[i] = background.r;
        m_data[i + 1] = background.g;
        m_data[i + 2] = background.b;
    }
}

Rgb Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kWhite;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 3;
    return {m_data[i], m_data[i + 1], m_data[i + 2]};
}

void Raster::setPixel(int x, int y, Rgb colour) {
    if (!inClip(x, y))
        return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 3;
    m_data[i] = colour.r;
    m_data[i + 1] = colour.g;
    m_data[i + 2] = colour.b;
}

void Raster::setClip(int left, int top, int right, int bottom) {
    m_clipLeft = std::clamp(left, 0, m_width);
    m_clipRight = std::clamp(right, m_clipLeft, m_width);
    m_clipTop = std::clamp(top, 0, m_height);
    m_clipBottom = std::clamp(bottom, m_clipTop, m_height);
}

void Raster::resetClip() {
    setClip(0, 0, m_width, m_height);
}

void Raster::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    for (int y = std::max(top, m_clipTop); y < std::min(bottom, m_clipBottom); ++y)
        for (int x = std::max(left, m_clipLeft); x < std::min(right, m_clipRight); ++x)
            setPixel(x, y, colour);
}

void Raster::span(int y, double x0, double x1, Rgb colour, Hatch hatch) {
    if (y < m_clipTop || y >= m_clipBottom)
        return;
    // Pixels whose centres lie in [x0, x1).
    const double from = std::max(std::ceil(x0 - 0.5), static_cast<double>(m_clipLeft));
    const double to = std::min(std::ceil(x1 - 0.5), static_cast<double>(m_clipRight));
    for (int x = toPixel(from); x < toPixel(to); ++x)
        if (hatchHits(hatch, x, y))
            setPixel(x, y, colour);
}

void Raster::fillPolygon(const std::vector<PointF>& points, Rgb colour, Hatch hatch) {
    if (points.size() < 3)
        return;
    double top = points[0].y, bottom = points[0].y;
    for (const PointF& p : points) {
        if (!finite(p))
            return;
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int y0 = std::max(m_clipTop, toPixel(std::floor(top)));
    const int y1 = std::min(m_clipBottom - 1, toPixel(std::ceil(bottom)));
    std::vector<double> cuts;
    for (int y = y0; y <= y1; ++y) {
        const double yc = y + 0.5;
        cuts.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const PointF& a = points[i];
            const PointF& b = points[(i + 1) % points.size()];
            if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
                cuts.push_back(a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); i += 2)
            span(y, cuts[i], cuts[i + 1], colour, hatch);
    }
}

void Raster::fillCircle(PointF centre, double radius, Rgb colour) {
    if (!finite(centre) || !(radius > 0))
        return;
    radius = std::min(radius, 2.0 * (m_width + m_height));
    const int y0 = std::max(m_clipTop, toPixel(std::floor(centre.y - radius)));
    const int y1 = std::min(m_clipBottom - 1, toPixel(std::ceil(centre.y + radius)));
    for (int y = y0; y <= y1; ++y) {
        const double dy = y + 0.5 - centre.y;
        if (std::fabs(dy) > radius)
            continue;
        const double half = std::sqrt(radius * radius - dy * dy);
        span(y, centre.x - half, centre.x + half, colour, Hatch::Solid);
    }
}

void Raster::circle(PointF centre, double radius, Rgb colour, double width) {
    if (!finite(centre) || !(radius > 0))
        return;
    radius = std::min(radius, 2.0 * (m_width + m_height));
    const double half = std::max(width, 1.0) / 2;
    const double inner = std::max(radius - half, 0.0), outer = radius + half;
    const int y0 = std::max(m_clipTop, toPixel(std::floor(centre.y - outer)));
    const int y1 = std::min(m_clipBottom - 1, toPixel(std::ceil(centre.y + outer)));
    const int x0 = std::max(m_clipLeft, toPixel(std::floor(centre.x - outer)));
    const int x1 = std::min(m_clipRight - 1, toPixel(std::ceil(centre.x + outer)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            if (d >= inner && d <= outer)
                setPixel(x, y, colour);
        }
}

namespace {
// The solid stretches of a line of `length` under a dash pattern that starts `phase` into it.
std::vector<std::pair<double, double>> dashStretches(double length, const Dashes& dashes, double& phase) {
    std::vector<std::pair<double, double>> out;
    double period = 0;
    for (double d : dashes)
        period += std::max(d, 0.0);
    if (dashes.empty() || !(period > 0)) {
        out.emplace_back(0, length);
        return out;
    }
    phase = std::fmod(std::max(phase, 0.0), period);
    // Find where in the pattern the line starts.
    size_t i = 0;
    double into = phase;
    while (into >= dashes[i]) {
        into -= std::max(dashes[i], 0.0);
        i = (i + 1) % dashes.size();
    }
    double at = 0;
    while (at < length) {
        const double step = std::min(std::max(dashes[i], 0.0) - into, length - at);
        if (i % 2 == 0 && step > 0)
            out.emplace_back(at, at + step);
        at += step;
        into = 0;
        i = (i + 1) % dashes.size();
        if (out.size() > 100000)
            break;
    }
    phase = std::fmod(phase + length, period);
    return out;
}
} // namespace

double Raster::line(PointF a, PointF b, Rgb colour, double width, const Dashes& dashes, double phase) {
    if (!finite(a) || !finite(b))
        return phase;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // Far outside the raster nothing is drawn; a dash pattern still moves on.
    const double reach = 4.0 * (m_width + m_height);
    if (std::fabs(a.x) > reach || std::fabs(a.y) > reach || std::fabs(b.x) > reach ||
        std::fabs(b.y) > reach) {
        return std::fmod(phase + length, 1e9);
    }
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    double next = phase;
    for (const auto& [s, e] : dashStretches(length, dashes, next)) {
        const PointF p{a.x + ux * s, a.y + uy * s}, q{a.x + ux * e, a.y + uy * e};
        if (width <= 1.5) {
            // One pixel wide: every pixel the line passes at one-pixel steps; a dash that ends
            // inside the line leaves out its end point (the gap begins there).
            const int steps = std::max(
                1, static_cast<int>(std::ceil(std::max(std::fabs(q.x - p.x), std::fabs(q.y - p.y)))));
            const int lastStep = e < length ? steps - 1 : steps;
            for (int k = 0; k <= lastStep; ++k) {
                const double t = static_cast<double>(k) / steps;
                setPixel(toPixel(std::floor(p.x + (q.x - p.x) * t)),
                         toPixel(std::floor(p.y + (q.y - p.y) * t)), colour);
            }
        } else {
            // Wide: the band around the line, with round ends so that the pieces of a polyline
            // join.
            const double h = width / 2, nx = -uy * h, ny = ux * h;
            fillPolygon(
                {{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}},
                colour);
            fillCircle(p, h, colour);
            fillCircle(q, h, colour);
        }
    }
    return next;
}

void Raster::polyline(const std::vector<PointF>& points, Rgb colour, double width, const Dashes& dashes) {
    double phase = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        phase = line(points[i], points[i + 1], colour, width, dashes, phase);
    if (points.size() == 1)
        line(points[0], points[0], colour, width);
}

} // namespace host::raster

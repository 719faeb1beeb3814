#include "graph/surfaces/contour_smooth.h"

#include "base/missing_value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SmoothPt {
    double x, y;
};

// The tracer's limits: steps per piece, and the spacing of the points it keeps (arc length) with
// the corrections that must have piled up before a point is kept.
constexpr int kMaxSteps = 1000;
constexpr double kOutputSpacing = 0.02;
constexpr double kOutputCorrection = 0.002;
// A point is kept too where the chord from the last kept point would stray this far from the
// traced curve (a sharp turn, as at a saddle, makes small corrections).
constexpr double kChordTolerance = 0.002;

// The mesh scaled to the unit square, with the node derivatives of the smooth surface.
class Surface {
public:
    explicit Surface(const ContourGrid& g);

    INT4 nx = 0, ny = 0;
    std::vector<double> u, v;           // the scaled abscissae and ordinates
    std::vector<double> z, zx, zy, zxy; // per node, NaN where the value is missing
    double x0 = 0, xScale = 1, y0 = 0, yScale = 1;
    const double* meshX = nullptr; // the mesh's own coordinates
    double equal = 1e-30;          // a value this near a level (beyond its rounding) is the level
    const double* meshY = nullptr;

    std::size_t at(INT4 i, INT4 j) const {
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(nx);
    }
    bool cellComplete(INT4 i, INT4 j) const {
        return !std::isnan(z[at(i, j)]) && !std::isnan(z[at(i + 1, j)]) && !std::isnan(z[at(i, j + 1)]) &&
               !std::isnan(z[at(i + 1, j + 1)]);
    }
    double toX(double s) const { return x0 + s * xScale; }
    double toY(double t) const { return y0 + t * yScale; }

    // Whether no level can cross the edges of cell (i, j): all lie beyond what the edges' cubics
    // can reach (their end values give or take their end slopes).
    bool cellMissesLevels(INT4 i, INT4 j, const std::vector<double>& levels) const {
        const std::size_t k[4] = {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)};
        const double w = u[static_cast<std::size_t>(i) + 1] - u[static_cast<std::size_t>(i)];
        const double h = v[static_cast<std::size_t>(j) + 1] - v[static_cast<std::size_t>(j)];
        double lo = z[k[0]], hi = z[k[0]], reach = 0;
        for (std::size_t c : k) {
            lo = std::min(lo, z[c]);
            hi = std::max(hi, z[c]);
            reach = std::max(reach, std::fabs(zx[c]) * w + std::fabs(zy[c]) * h);
        }
        lo -= 2 * reach + equal;
        hi += 2 * reach + equal;
        const auto first = std::lower_bound(levels.begin(), levels.end(), lo);
        return first == levels.end() || *first > hi;
    }

private:
    double cross(INT4 i, INT4 j) const; // the second divided difference of cell (i, j), extrapolated
};

// Akima slopes along one mesh line of n nodes at positions t: the slope at each node and the
// weights of the differences on its low and high side (NaN values split the line into runs).
void akimaLine(const std::vector<double>& t, const std::vector<double>& z, std::vector<double>& slope,
               std::vector<double>& wLow, std::vector<double>& wHigh) {
    const std::size_t n = t.size();
    slope.assign(n, 0.0);
    wLow.assign(n, 0.5);
    wHigh.assign(n, 0.5);
    std::size_t first = 0;
    while (first < n) {
        if (std::isnan(z[first])) {
            ++first;
            continue;
        }
        std::size_t last = first;
        while (last + 1 < n && !std::isnan(z[last + 1]))
            ++last;
        const std::size_t count = last - first + 1;
        if (count >= 2) {
            // the differences at 2..count, two more extrapolated linearly beyond each end
            std::vector<double> m(count + 3);
            for (std::size_t k = 0; k + 1 < count; ++k)
                m[k + 2] = (z[first + k + 1] - z[first + k]) / (t[first + k + 1] - t[first + k]);
            if (count == 2) {
                m[0] = m[1] = m[3] = m[4] = m[2];
            } else {
                m[1] = 2 * m[2] - m[3];
                m[0] = 2 * m[1] - m[2];
                m[count + 1] = 2 * m[count] - m[count - 1];
                m[count + 2] = 2 * m[count + 1] - m[count];
            }
            for (std::size_t k = 0; k < count; ++k) {
                const double m1 = m[k], m2 = m[k + 1], m3 = m[k + 2], m4 = m[k + 3];
                double w2 = std::fabs(m4 - m3), w3 = std::fabs(m2 - m1);
                if (w2 + w3 == 0) {
                    w2 = w3 = 0.5;
                } else {
                    const double sum = w2 + w3;
                    w2 /= sum;
                    w3 /= sum;
                }
                slope[first + k] = w2 * m2 + w3 * m3;
                wLow[first + k] = w2;
                wHigh[first + k] = w3;
            }
        }
        first = last + 1;
    }
}

Surface::Surface(const ContourGrid& g) : nx(g.nx), ny(g.ny), meshX(g.x), meshY(g.y) {
    x0 = g.x[0];
    y0 = g.y[0];
    xScale = g.x[nx - 1] - g.x[0];
    yScale = g.y[ny - 1] - g.y[0];
    if (!(xScale > 0))
        xScale = 1;
    if (!(yScale > 0))
        yScale = 1;
    for (INT4 i = 0; i < nx; ++i)
        u.push_back((g.x[i] - x0) / xScale);
    for (INT4 j = 0; j < ny; ++j)
        v.push_back((g.y[j] - y0) / yScale);
    const std::size_t n = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    z.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        z[k] = g.z[k] == kMissingValue ? kNaN : g.z[k];
    double largest = 0;
    for (double value : z)
        if (!std::isnan(value))
            largest = std::max(largest, std::fabs(value));
    equal = largest * 0.01 * 1e-12 + 1e-30;
    zx.assign(n, 0.0);
    zy.assign(n, 0.0);
    zxy.assign(n, 0.0);
    std::vector<double> wxLow(n), wxHigh(n), wyLow(n), wyHigh(n);
    std::vector<double> line, slope, lo, hi;
    for (INT4 j = 0; j < ny; ++j) {
        line.assign(z.begin() + static_cast<std::ptrdiff_t>(at(0, j)),
                    z.begin() + static_cast<std::ptrdiff_t>(at(0, j) + static_cast<std::size_t>(nx)));
        akimaLine(u, line, slope, lo, hi);
        for (INT4 i = 0; i < nx; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            zx[at(i, j)] = slope[k];
            wxLow[at(i, j)] = lo[k];
            wxHigh[at(i, j)] = hi[k];
        }
    }
    for (INT4 i = 0; i < nx; ++i) {
        line.clear();
        for (INT4 j = 0; j < ny; ++j)
            line.push_back(z[at(i, j)]);
        akimaLine(v, line, slope, lo, hi);
        for (INT4 j = 0; j < ny; ++j) {
            const std::size_t k = static_cast<std::size_t>(j);
            zy[at(i, j)] = slope[k];
            wyLow[at(i, j)] = lo[k];
            wyHigh[at(i, j)] = hi[k];
        }
    }
    // the cross derivative: the second divided differences of the four cells about the node,
    // weighted as the slopes weight their differences (a missing one leaves the others)
    for (INT4 j = 0; j < ny; ++j)
        for (INT4 i = 0; i < nx; ++i) {
            const std::size_t k = at(i, j);
            if (std::isnan(z[k]))
                continue;
            const double w[4] = {wxLow[k] * wyLow[k], wxLow[k] * wyHigh[k], wxHigh[k] * wyLow[k],
                                 wxHigh[k] * wyHigh[k]};
            const double e[4] = {cross(i - 1, j - 1), cross(i - 1, j), cross(i, j - 1), cross(i, j)};
            double sum = 0, weight = 0;
            for (int c = 0; c < 4; ++c)
                if (!std::isnan(e[c])) {
                    sum += w[c] * e[c];
                    weight += w[c];
                }
            const bool all = !std::isnan(e[0]) && !std::isnan(e[1]) && !std::isnan(e[2]) && !std::isnan(e[3]);
            zxy[k] = all ? sum : (weight > 0 ? sum / weight : 0.0);
        }
}

double Surface::cross(INT4 i, INT4 j) const {
    const INT4 cx = nx - 1, cy = ny - 1; // the numbers of cells across and up
    if (i < 0)
        return cx < 2 ? cross(0, j) : 2 * cross(i + 1, j) - cross(i + 2, j);
    if (i >= cx)
        return cx < 2 ? cross(cx - 1, j) : 2 * cross(i - 1, j) - cross(i - 2, j);
    if (j < 0)
        return cy < 2 ? cross(i, 0) : 2 * cross(i, j + 1) - cross(i, j + 2);
    if (j >= cy)
        return cy < 2 ? cross(i, cy - 1) : 2 * cross(i, j - 1) - cross(i, j - 2);
    const double dx = u[static_cast<std::size_t>(i) + 1] - u[static_cast<std::size_t>(i)];
    const double dy = v[static_cast<std::size_t>(j) + 1] - v[static_cast<std::size_t>(j)];
    return (z[at(i + 1, j + 1)] - z[at(i + 1, j)] - z[at(i, j + 1)] + z[at(i, j)]) / (dx * dy);
}

// The safeguarded secant search for a root of f between a and b, where f(a) and f(b) differ in
// sign or one is zero; the result is the middle of the last bracket, within tol of the root.
template <class F> double bracketedRoot(F f, double a, double b, double fa, double fb, double tol) {
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    for (int guard = 0; guard < 200; ++guard) {
        const double m = 0.5 * (a + b);
        if (!(std::fabs(m - b) > tol))
            break;
        // b is the end with the smaller value
        if (std::fabs(fa) < std::fabs(fb)) {
            std::swap(a, b);
            std::swap(fa, fb);
        }
        double s = m;
        if (fa != fb) {
            s = (fb * a - fa * b) / (fb - fa);
            if (std::fabs(s - b) <= tol)
                s = b + (a > b ? tol : -tol);
            const bool between = (s - b) * (s - m) <= 0;
            if (!between)
                s = m;
        }
        const double fs = f(s);
        if (fs == 0)
            return s;
        if ((fs < 0) == (fb < 0)) {
            b = s;
            fb = fs;
        } else {
            a = b;
            fa = fb;
            b = s;
            fb = fs;
        }
    }
    return 0.5 * (a + b);
}

// Hermite basis on [0, 1]: the value weights of the two ends and the slope weights.
inline void hermite(double t, double& a0, double& a1, double& b0, double& b1) {
    const double t2 = t * t, t3 = t2 * t;
    a0 = 1 - 3 * t2 + 2 * t3;
    a1 = 3 * t2 - 2 * t3;
    b0 = t - 2 * t2 + t3;
    b1 = t3 - t2;
}
inline void hermiteSlope(double t, double& a0, double& a1, double& b0, double& b1) {
    a0 = -6 * t + 6 * t * t;
    a1 = 6 * t - 6 * t * t;
    b0 = 1 - 4 * t + 3 * t * t;
    b1 = 3 * t * t - 2 * t;
}

// The point at parameter t from a to b; the ends themselves at 0 and 1, so that every crossing at
// a node is the node, whichever edge found it.
SmoothPt pointAlong(SmoothPt a, SmoothPt b, double t) {
    if (t == 0)
        return a;
    if (t == 1)
        return b;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Whether v lies on or above the level: a value that differs from it by its rounding alone is
// the level.
bool onOrAbove(double v, double level, double equal) {
    const double d = v - level;
    return d >= 0 || std::fabs(d) <= std::fabs(v) * 1e-12 + equal;
}

// One crossing of a level with a mesh edge: the parameter along the edge from its node of lower
// index, the point, and whether the values rise along the edge there.
struct EdgeCrossing {
    double t;
    SmoothPt p;
    std::size_t level;
    bool rising;
};

// The crossings of the levels with the edge from node a (at pa) to node b (at pb), where the edge
// cubic has the end values za, zb and the end slopes da, db along the edge (per unit of the
// parameter). Between the cubic's extrema it is monotonic; each level found there gives one
// crossing, the crossings of one monotonic piece kept in the order of their levels.
void edgeCrossings(SmoothPt pa, SmoothPt pb, double za, double zb, double da, double db,
                   const std::vector<double>& levels, double tol, double equal,
                   std::vector<EdgeCrossing>& out) {
    out.clear();
    const double lo = std::min(za, zb) - std::fabs(da) - std::fabs(db);
    const double hi = std::max(za, zb) + std::fabs(da) + std::fabs(db);
    if (levels.empty() || levels.back() < lo || levels.front() > hi)
        return;
    // the values taken from their mean, so that a large common offset loses no precision
    const double mean = 0.5 * (za + zb);
    const double c0 = za - mean, c1 = da, c2 = 3 * (zb - za) - 2 * da - db, c3 = 2 * (za - zb) + da + db;
    auto value = [&](double t) { return ((c3 * t + c2) * t + c1) * t + c0; };
    // breakpoints: the ends and the roots of the derivative c1 + 2 c2 t + 3 c3 t^2 inside
    double cuts[4] = {0, 0, 0, 0};
    int nc = 0;
    cuts[nc++] = 0;
    const double qa = 3 * c3, qb = 2 * c2, qc = c1;
    if (qa != 0) {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc > 0) {
            const double r = std::sqrt(disc);
            const double q = -0.5 * (qb + (qb >= 0 ? r : -r));
            double r1 = q / qa, r2 = q != 0 ? qc / q : r1;
            if (r1 > r2)
                std::swap(r1, r2);
            for (double root : {r1, r2})
                if (root > 0 && root < 1)
                    cuts[nc++] = root;
        }
    } else if (qb != 0) {
        const double root = -qc / qb;
        if (root > 0 && root < 1)
            cuts[nc++] = root;
    }
    cuts[nc++] = 1;
    double values[4];
    for (int k = 0; k < nc; ++k)
        values[k] = value(cuts[k]);
    values[0] = za - mean;
    values[nc - 1] = zb - mean;
    for (int piece = 0; piece + 1 < nc; ++piece) {
        const double ta = cuts[piece], tb = cuts[piece + 1];
        const double va = values[piece], vb = values[piece + 1];
        const bool rising = vb > va;
        const std::size_t start = out.size();
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const double level = levels[k] - mean;
            // a value that differs from the level by its rounding alone is the level
            auto from = [&](double v) {
                const double d = v - level;
                return std::fabs(d) <= std::fabs(v + mean) * 1e-12 + equal ? 0.0 : d;
            };
            const double fa = from(va), fb = from(vb);
            if ((fa >= 0) == (fb >= 0))
                continue;
            const double t = bracketedRoot([&](double s) { return value(s) - level; }, ta, tb, fa, fb, tol);
            out.push_back({t, pointAlong(pa, pb, t), k, rising});
        }
        // along a falling piece the higher levels come first
        if (!rising)
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
        // the roots of one monotonic piece keep the order of their levels
        for (auto c = out.begin() + static_cast<std::ptrdiff_t>(start); c != out.end(); ++c)
            if (c != out.begin() + static_cast<std::ptrdiff_t>(start) && c->t < (c - 1)->t) {
                c->t = (c - 1)->t;
                c->p = (c - 1)->p;
            }
    }
}

// A point of a cell's boundary, walked counterclockwise from the lower left corner: a corner or a
// crossing of a level, the crossing where a contour enters the cell (higher values on its left)
// or leaves it.
struct Event {
    double at;     // position round the boundary: 0..1 bottom, 1..2 right, 2..3 top, 3..4 left
    SmoothPt p;    // in cell coordinates (origin at the lower left corner)
    SmoothPt mesh; // in the mesh's coordinates, as every cell beside it computes it
    bool corner;
    std::size_t level;
    bool leaves;
    int piece = -1; // the traced piece that starts or ends here
};

struct SmoothPiece {
    std::vector<SmoothPt> pts; // from the entering crossing to the leaving one
    int from = -1, to = -1;
};

// One cell of the surface: its corners' data with the values taken from their mean, and the
// bicubic Hermite polynomial they fix.
class SmoothCell {
public:
    SmoothCell(const Surface& s, INT4 i, INT4 j);
    double w = 1, h = 1, mean = 0;
    double zero = 0;       // a difference from the level this small is the rounding of the values
    SmoothPt origin{0, 0}; // the lower left corner in unit coordinates

    // the polynomial at (x, y) in cell coordinates, and its gradient
    double value(double x, double y) const;
    void gradient(double x, double y, double& gx, double& gy) const;

private:
    // corners: 0 lower left, 1 lower right, 2 upper left, 3 upper right
    double f[4], fx[4], fy[4], fxy[4];
};

SmoothCell::SmoothCell(const Surface& s, INT4 i, INT4 j) {
    const std::size_t ii = static_cast<std::size_t>(i), jj = static_cast<std::size_t>(j);
    origin = {s.u[ii], s.v[jj]};
    w = s.u[ii + 1] - s.u[ii];
    h = s.v[jj + 1] - s.v[jj];
    const std::size_t k[4] = {s.at(i, j), s.at(i + 1, j), s.at(i, j + 1), s.at(i + 1, j + 1)};
    mean = 0;
    double largest = 0;
    for (std::size_t c : k) {
        mean += s.z[c] / 4;
        largest = std::max(largest, std::fabs(s.z[c]));
    }
    zero = largest * 1e-12 + 1e-30;
    for (int c = 0; c < 4; ++c) {
        f[c] = s.z[k[c]] - mean;
        fx[c] = s.zx[k[c]] * w;
        fy[c] = s.zy[k[c]] * h;
        fxy[c] = s.zxy[k[c]] * w * h;
    }
}

double SmoothCell::value(double x, double y) const {
    double a[2], b[2], c[2], d[2];
    hermite(x / w, a[0], a[1], b[0], b[1]);
    hermite(y / h, c[0], c[1], d[0], d[1]);
    double sum = 0;
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
            const int k = cx + 2 * cy;
            sum +=
                f[k] * a[cx] * c[cy] + fx[k] * b[cx] * c[cy] + fy[k] * a[cx] * d[cy] + fxy[k] * b[cx] * d[cy];
        }
    return sum;
}

void SmoothCell::gradient(double x, double y, double& gx, double& gy) const {
    double a[2], b[2], c[2], d[2], da[2], db[2], dc[2], dd[2];
    hermite(x / w, a[0], a[1], b[0], b[1]);
    hermite(y / h, c[0], c[1], d[0], d[1]);
    hermiteSlope(x / w, da[0], da[1], db[0], db[1]);
    hermiteSlope(y / h, dc[0], dc[1], dd[0], dd[1]);
    gx = gy = 0;
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
            const int k = cx + 2 * cy;
            gx += f[k] * da[cx] * c[cy] + fx[k] * db[cx] * c[cy] + fy[k] * da[cx] * d[cy] +
                  fxy[k] * db[cx] * d[cy];
            gy += f[k] * a[cx] * dc[cy] + fx[k] * b[cx] * dc[cy] + fy[k] * a[cx] * dd[cy] +
                  fxy[k] * b[cx] * dd[cy];
        }
    gx /= w;
    gy /= h;
}

// The crossings of one cell's boundary, counterclockwise from the lower left corner, with its four
// corners; the crossings of each edge come from the edge alone.
void cellEvents(const Surface& s, INT4 i, INT4 j, const SmoothCell& cell, const std::vector<double>& levels,
                double tol, std::vector<Event>& events) {
    events.clear();
    const std::size_t ii = static_cast<std::size_t>(i), jj = static_cast<std::size_t>(j);
    const double w = cell.w, h = cell.h;
    // the four edges as (from node, to node, its slope array, its length); bottom and top run in
    // x, right and left in y, each from its node of lower index
    struct Edge {
        INT4 ai, aj, bi, bj;
        bool alongX;
        bool reversed; // the counterclockwise walk runs from b to a
        double base;
    } edges[4] = {{i, j, i + 1, j, true, false, 0},
                  {i + 1, j, i + 1, j + 1, false, false, 1},
                  {i, j + 1, i + 1, j + 1, true, true, 2},
                  {i, j, i, j + 1, false, true, 3}};
    const SmoothPt corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const SmoothPt meshCorners[4] = {{s.meshX[ii], s.meshY[jj]},
                                     {s.meshX[ii + 1], s.meshY[jj]},
                                     {s.meshX[ii + 1], s.meshY[jj + 1]},
                                     {s.meshX[ii], s.meshY[jj + 1]}};
    std::vector<EdgeCrossing> found;
    for (int e = 0; e < 4; ++e) {
        const Edge& E = edges[e];
        events.push_back({static_cast<double>(e), corners[e], meshCorners[e], true, 0, false});
        const std::size_t a = s.at(E.ai, E.aj), b = s.at(E.bi, E.bj);
        const double length = E.alongX ? s.u[ii + 1] - s.u[ii] : s.v[jj + 1] - s.v[jj];
        const std::vector<double>& slopes = E.alongX ? s.zx : s.zy;
        const SmoothPt pa{s.u[static_cast<std::size_t>(E.ai)], s.v[static_cast<std::size_t>(E.aj)]};
        const SmoothPt pb{s.u[static_cast<std::size_t>(E.bi)], s.v[static_cast<std::size_t>(E.bj)]};
        edgeCrossings(pa, pb, s.z[a], s.z[b], slopes[a] * length, slopes[b] * length, levels, tol / length,
                      s.equal, found);
        const std::size_t first = events.size();
        const SmoothPt ma{s.meshX[static_cast<std::size_t>(E.ai)], s.meshY[static_cast<std::size_t>(E.aj)]};
        const SmoothPt mb{s.meshX[static_cast<std::size_t>(E.bi)], s.meshY[static_cast<std::size_t>(E.bj)]};
        for (const EdgeCrossing& c : found) {
            const double along = E.reversed ? 1 - c.t : c.t;
            // counterclockwise, the values rise where the contour leaves (higher values on its left)
            const bool leaves = c.rising != E.reversed;
            const SmoothPt mesh = pointAlong(ma, mb, c.t);
            events.push_back({E.base + along,
                              {c.p.x - cell.origin.x, c.p.y - cell.origin.y},
                              mesh,
                              false,
                              c.level,
                              leaves});
        }
        if (E.reversed)
            std::reverse(events.begin() + static_cast<std::ptrdiff_t>(first), events.end());
    }
}

// The tracer's constants for a cell of width w and height h (unit coordinates).
struct TraceConstants {
    double eps, half, stepMax, stepMin, stepFirst;
    TraceConstants(double w, double h) {
        const double a = std::min(w, h), d = std::max(w, h);
        eps = std::min(0.001, 0.001 * a * a / d);
        half = std::min(0.01, 0.01 * a);
        stepMax = 0.2 * a;
        stepMin = std::min(8 * eps, 0.03 * half);
        stepFirst = std::min(8 * half, stepMax);
    }
};

double distanceToSegment(SmoothPt p, SmoothPt a, SmoothPt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Follows the level from the entering crossing `from` into the cell until it leaves; the piece
// ends at the leaving crossing of the level, not yet taken, nearest to where it left (or, when the
// tracer gives up, nearest to the point reached).
SmoothPiece tracePiece(const SmoothCell& cell, const TraceConstants& k, std::vector<Event>& events, int from,
                       double level) {
    SmoothPiece piece;
    piece.from = from;
    const Event& start = events[static_cast<std::size_t>(from)];
    auto f = [&](SmoothPt p) { return cell.value(p.x, p.y) - level; };
    std::vector<SmoothPt> track{start.p};
    piece.pts.push_back(start.p);
    // the first direction: along the contour with higher values on its left, into the cell
    double gx = 0, gy = 0;
    cell.gradient(start.p.x, start.p.y, gx, gy);
    SmoothPt dir{gy, -gx};
    {
        // the inward normal of the start's edge
        const int edge = std::min(3, static_cast<int>(start.at));
        const SmoothPt inward[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
        const SmoothPt n = inward[edge];
        const double len = std::hypot(dir.x, dir.y);
        if (!(len > 0) || dir.x * n.x + dir.y * n.y <= 0)
            dir = n;
        else
            dir = {dir.x / len, dir.y / len};
    }
    double step = k.stepFirst, arc = 0, corrections = 0;
    std::vector<SmoothPt> since; // the traced points after the last kept one
    // keeps the newest traced point when the chord to `next` would stray from the trace
    auto keepCorner = [&](SmoothPt next) {
        const SmoothPt kept = piece.pts.back();
        for (const SmoothPt& p : since)
            if (distanceToSegment(p, kept, next) > kChordTolerance) {
                piece.pts.push_back(since.back());
                since.clear();
                arc = corrections = 0;
                return;
            }
    };
    SmoothPt left{0, 0}, t = dir;
    bool leftCell = false, restarted = false;
    for (int n = 0; n < kMaxSteps && !leftCell; ++n) {
        // predictor: the tangent of the quadratic through the last three points
        t = dir;
        const std::size_t m = track.size();
        if (m >= 3) {
            const SmoothPt p0 = track[m - 3], p1 = track[m - 2], p2 = track[m - 1];
            const double h0 = std::hypot(p1.x - p0.x, p1.y - p0.y), h1 = std::hypot(p2.x - p1.x, p2.y - p1.y);
            if (h0 > 0 && h1 > 0) {
                const double w0 = h1 / ((h0 + h1) * h0), w1 = -(h0 + h1) / (h1 * h0),
                             w2 = (h1 + h0 + h1) / (h1 * (h0 + h1));
                t = {w0 * p0.x + w1 * p1.x + w2 * p2.x, w0 * p0.y + w1 * p1.y + w2 * p2.y};
            }
        } else if (m == 2) {
            t = {track[1].x - track[0].x, track[1].y - track[0].y};
        }
        const double tl = std::hypot(t.x, t.y);
        t = tl > 0 ? SmoothPt{t.x / tl, t.y / tl} : dir;
        // corrector: across the contour through the predicted point; the point found must keep
        // the higher values on the left, or the step has jumped to another branch of the level
        // (beyond a saddle) and is shortened
        const SmoothPt normal{t.y, -t.x}; // to the right, towards the lower values
        const SmoothPt newest = track.back();
        double half = k.half, q = 0;
        SmoothPt next{0, 0};
        bool found = false;
        for (;;) {
            const SmoothPt guess{newest.x + step * t.x, newest.y + step * t.y};
            const double f0 = f(guess);
            if (std::fabs(f0) <= cell.zero) {
                next = guess;
                q = 0;
                found = true;
            } else {
                const double side = f0 > 0 ? 1.0 : -1.0;
                auto along = [&](double r) {
                    return f({guess.x + side * r * normal.x, guess.y + side * r * normal.y});
                };
                const double f1 = along(half);
                if ((f1 < 0) != (f0 < 0) || f1 == 0) {
                    const double r = bracketedRoot(along, 0.0, half, f0, f1, k.eps);
                    q = side * r;
                    next = {guess.x + q * normal.x, guess.y + q * normal.y};
                    found = true;
                }
            }
            if (found) {
                double gx = 0, gy = 0;
                cell.gradient(next.x, next.y, gx, gy);
                if (t.x * gy - t.y * gx >= 0)
                    break;
                found = false;
            }
            if (step / 2 >= k.stepMin)
                step /= 2;
            else if (half / 2 > k.eps)
                half /= 2;
            else
                break;
        }
        if (!found) {
            // stuck (near a saddle): once, the newest point is kept and the trace starts again
            // from it across the last direction
            if (restarted)
                break;
            restarted = true;
            if (track.size() > 1) {
                piece.pts.push_back(newest);
                since.clear();
            }
            track.assign(1, newest);
            dir = {-t.y, t.x};
            step = k.stepFirst;
            arc = corrections = 0;
            continue;
        }
        if (next.x < 0 || next.x > cell.w || next.y < 0 || next.y > cell.h) {
            left = next;
            leftCell = true;
            break;
        }
        keepCorner(next);
        arc += std::hypot(next.x - newest.x, next.y - newest.y);
        corrections += std::fabs(q);
        track.push_back(next);
        since.push_back(next);
        dir = t;
        if (arc >= kOutputSpacing && corrections >= kOutputCorrection) {
            piece.pts.push_back(next);
            since.clear();
            arc = corrections = 0;
        }
        const double factor = std::fabs(q) > k.eps ? std::sqrt(0.8 * k.half / std::fabs(q)) : 2.0;
        if (factor > 1)
            step = std::min(step * factor, k.stepMax);
    }
    // the end: the untaken leaving crossing of the level nearest the line of the last step
    const SmoothPt last = track.back();
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t e = 0; e < events.size(); ++e) {
        const Event& c = events[e];
        if (c.corner || !c.leaves || c.level != start.level || c.piece >= 0)
            continue;
        const double d =
            leftCell ? distanceToSegment(c.p, last, left) : std::hypot(c.p.x - last.x, c.p.y - last.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(e);
        }
    }
    piece.to = best;
    if (best >= 0) {
        keepCorner(events[static_cast<std::size_t>(best)].p);
        piece.pts.push_back(events[static_cast<std::size_t>(best)].p);
    }
    return piece;
}

// Traces every piece of a cell: from each entering crossing of each level to a leaving one. False
// when some crossing is left without a partner.
bool tracePieces(const SmoothCell& cell, std::vector<Event>& events, const std::vector<double>& levels,
                 std::vector<SmoothPiece>& pieces) {
    pieces.clear();
    const TraceConstants k(cell.w, cell.h);
    for (std::size_t e = 0; e < events.size(); ++e) {
        Event& c = events[e];
        if (c.corner || c.leaves)
            continue;
        SmoothPiece p = tracePiece(cell, k, events, static_cast<int>(e), levels[c.level] - cell.mean);
        if (p.to < 0)
            return false;
        const int index = static_cast<int>(pieces.size());
        events[e].piece = index;
        events[static_cast<std::size_t>(p.to)].piece = index;
        pieces.push_back(std::move(p));
    }
    for (const Event& c : events)
        if (!c.corner && c.piece < 0)
            return false;
    return true;
}

// The band of a node's value: the number of levels it lies on or above.
std::size_t smoothBandOf(const std::vector<double>& levels, double v, double equal) {
    std::size_t band = 0;
    while (band < levels.size() && onOrAbove(v, levels[band], equal))
        ++band;
    return band;
}

void addPoint(ContourPolygon& poly, SmoothPt p) {
    if (!poly.x.empty() && poly.x.back() == p.x && poly.y.back() == p.y)
        return;
    poly.x.push_back(p.x);
    poly.y.push_back(p.y);
}

// The bands of a crossed cell: each band's boundary walked counterclockwise, along the cell's
// boundary while it stays in the band and along a traced piece where a level takes it out (a
// piece is followed forwards from where the contour enters, backwards from where it leaves).
void cellBands(const SmoothCell& cell, const std::vector<Event>& events,
               const std::vector<SmoothPiece>& pieces, std::size_t firstBand, const Surface& s,
               std::vector<std::vector<ContourPolygon>>& bands) {
    const std::size_t m = events.size();
    std::vector<std::size_t> band(m);
    std::size_t current = firstBand;
    for (std::size_t e = 0; e < m; ++e) {
        if (!events[e].corner)
            current = events[e].leaves ? events[e].level + 1 : events[e].level;
        band[e] = current; // the band of the boundary after event e
    }
    std::vector<char> visited(m, 0);
    auto toMesh = [&](SmoothPt p) {
        return SmoothPt{s.toX(cell.origin.x + p.x), s.toY(cell.origin.y + p.y)};
    };
    for (std::size_t s0 = 0; s0 < m; ++s0) {
        if (visited[s0])
            continue;
        const std::size_t b = band[s0];
        ContourPolygon poly;
        std::size_t at = s0;
        bool closed = false;
        for (std::size_t guard = 0; guard < 4 * m + 4; ++guard) {
            visited[at] = 1;
            const std::size_t next = (at + 1) % m;
            const Event& e = events[next];
            addPoint(poly, e.mesh);
            std::size_t resume = next;
            if (!e.corner && band[next] != b && e.piece >= 0) {
                const SmoothPiece& p = pieces[static_cast<std::size_t>(e.piece)];
                const bool forward = !e.leaves;
                const std::size_t n = p.pts.size();
                for (std::size_t k = 1; k + 1 < n; ++k)
                    addPoint(poly, toMesh(p.pts[forward ? k : n - 1 - k]));
                resume = static_cast<std::size_t>(forward ? p.to : p.from);
                addPoint(poly, events[resume].mesh);
            }
            at = resume;
            if (visited[at]) {
                closed = at == s0;
                break;
            }
        }
        while (poly.x.size() > 1 && poly.x.front() == poly.x.back() && poly.y.front() == poly.y.back()) {
            poly.x.pop_back();
            poly.y.pop_back();
        }
        if (closed && poly.x.size() >= 3 && mPolygonArea(poly) > 0 && b < bands.size())
            bands[b].push_back(std::move(poly));
    }
}

} // namespace

std::vector<std::vector<ContourLine>> mTraceSmoothContourLevels(const ContourGrid& grid,
                                                                const std::vector<double>& levels) {
    std::vector<std::vector<ContourLine>> pieces(levels.size());
    if (grid.nx < 2 || grid.ny < 2 || levels.empty())
        return pieces;
    const Surface s(grid);
    std::vector<Event> events;
    std::vector<SmoothPiece> traced;
    for (INT4 j = 0; j + 1 < s.ny; ++j)
        for (INT4 i = 0; i + 1 < s.nx; ++i) {
            if (!s.cellComplete(i, j) || s.cellMissesLevels(i, j, levels))
                continue;
            const SmoothCell cell(s, i, j);
            const TraceConstants k(cell.w, cell.h);
            cellEvents(s, i, j, cell, levels, k.eps, events);
            if (events.size() == 4)
                continue;
            tracePieces(cell, events, levels, traced);
            for (const SmoothPiece& p : traced) {
                // the ends are the crossings themselves, as the neighbouring cells find them
                const Event& a = events[static_cast<std::size_t>(p.from)];
                const Event& b = events[static_cast<std::size_t>(p.to)];
                // a level that only touches a corner draws nothing there
                if (a.mesh.x == b.mesh.x && a.mesh.y == b.mesh.y && p.pts.size() <= 2)
                    continue;
                ContourLine line;
                for (const SmoothPt& q : p.pts) {
                    line.x.push_back(s.toX(cell.origin.x + q.x));
                    line.y.push_back(s.toY(cell.origin.y + q.y));
                }
                line.x.front() = a.mesh.x;
                line.y.front() = a.mesh.y;
                line.x.back() = b.mesh.x;
                line.y.back() = b.mesh.y;
                pieces[a.level].push_back(std::move(line));
            }
        }
    std::vector<std::vector<ContourLine>> lines(levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k)
        lines[k] = mJoinContourPieces(pieces[k]);
    return lines;
}

std::vector<ContourLine> mTraceSmoothContourLines(const ContourGrid& grid, const double& level) {
    return mTraceSmoothContourLevels(grid, {level}).front();
}

std::vector<std::vector<ContourPolygon>> mTraceSmoothContourBands(const ContourGrid& grid,
                                                                  const std::vector<double>& levels) {
    std::vector<std::vector<ContourPolygon>> bands(levels.size() + 1);
    if (grid.nx < 2 || grid.ny < 2)
        return bands;
    const Surface s(grid);
    ContourBandRun run(bands);
    std::vector<Event> events;
    std::vector<SmoothPiece> traced;
    for (INT4 j = 0; j + 1 < s.ny; ++j) {
        for (INT4 i = 0; i + 1 < s.nx; ++i) {
            if (!s.cellComplete(i, j)) {
                run.end();
                continue;
            }
            const SmoothCell cell(s, i, j);
            const TraceConstants k(cell.w, cell.h);
            cellEvents(s, i, j, cell, levels, k.eps, events);
            const double x0 = grid.x[i], x1 = grid.x[i + 1], y0 = grid.y[j], y1 = grid.y[j + 1];
            const std::size_t first = smoothBandOf(levels, s.z[s.at(i, j)], s.equal);
            if (events.size() == 4) {
                // no level crosses the boundary: the cell lies in one band
                run.add(first, x0, x1, y0, y1);
                continue;
            }
            run.end();
            if (tracePieces(cell, events, levels, traced)) {
                cellBands(cell, events, traced, first, s, bands);
                continue;
            }
            // a crossing the tracer could not pair: the cell's bands cut by straight chords
            const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
            const double zs[4] = {grid.z[s.at(i, j)], grid.z[s.at(i + 1, j)], grid.z[s.at(i, j + 1)],
                                  grid.z[s.at(i + 1, j + 1)]};
            const ContourGrid one{xs, ys, zs, 2, 2};
            const auto chords = mTraceContourBands(one, levels);
            for (std::size_t b = 0; b < chords.size() && b < bands.size(); ++b)
                for (const ContourPolygon& p : chords[b])
                    bands[b].push_back(p);
        }
        run.end();
    }
    return bands;
}

double mSmoothSurfaceValue(const ContourGrid& grid, const double& x, const double& y) {
    if (grid.nx < 2 || grid.ny < 2 || x < grid.x[0] || x > grid.x[grid.nx - 1] || y < grid.y[0] ||
        y > grid.y[grid.ny - 1])
        return kMissingValue;
    const Surface s(grid);
    const INT4 i = std::min<INT4>(
        static_cast<INT4>(std::upper_bound(grid.x, grid.x + grid.nx, x) - grid.x) - 1, grid.nx - 2);
    const INT4 j = std::min<INT4>(
        static_cast<INT4>(std::upper_bound(grid.y, grid.y + grid.ny, y) - grid.y) - 1, grid.ny - 2);
    if (!s.cellComplete(i, j))
        return kMissingValue;
    const SmoothCell cell(s, i, j);
    const double u = (x - s.x0) / s.xScale - cell.origin.x, v = (y - s.y0) / s.yScale - cell.origin.y;
    return cell.value(u, v) + cell.mean;
}

#include "graph/surfaces/contour_trace.h"

#include "base/missing_value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

struct Pt {
    double x, y;
};

bool samePoint(const Pt& a, const Pt& b) {
    return a.x == b.x && a.y == b.y;
}

// A node value equal to the level lies above it: for the place of a crossing it is taken as the
// level plus `atom` (a thousandth of the mesh's range of values), so that a line passing through a
// node keeps a crossing on each of the node's edges and no piece shrinks to nothing.
double lifted(double v, double level, double atom) {
    return v == level ? level + atom : v;
}

double meshAtom(const ContourGrid& g) {
    double lo = 0, hi = 0;
    bool any = false;
    const std::size_t n = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny);
    for (std::size_t k = 0; k < n; ++k) {
        const double v = g.z[k];
        if (v == kMissingValue)
            continue;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    return hi > lo ? 1e-3 * (hi - lo) : 1e-3;
}

// The point where the level meets the edge from node a to node b (a being the node of lower
// index, so that both cells beside the edge find the same point, bit for bit).
Pt edgeCrossing(double xa, double ya, double za, double xb, double yb, double zb, double level, double atom) {
    za = lifted(za, level, atom);
    zb = lifted(zb, level, atom);
    const double t = (level - za) / (zb - za);
    if (!(t > 0))
        return {xa, ya};
    if (!(t < 1))
        return {xb, yb};
    return {xa + t * (xb - xa), ya + t * (yb - ya)};
}

struct PointHash {
    std::size_t operator()(const Pt& p) const {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, &p.x, sizeof a);
        std::memcpy(&b, &p.y, sizeof b);
        return static_cast<std::size_t>(a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6)));
    }
};
struct PointEqual {
    bool operator()(const Pt& a, const Pt& b) const { return samePoint(a, b); }
};

struct Piece {
    Pt end[2];
};

// The four corners of cell (i, j) counterclockwise from the lower left; false when one is missing.
bool cellCorners(const ContourGrid& g, INT4 i, INT4 j, Pt c[4], double v[4]) {
    const std::size_t nx = static_cast<std::size_t>(g.nx);
    const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * nx;
    v[0] = g.z[at];
    v[1] = g.z[at + 1];
    v[2] = g.z[at + 1 + nx];
    v[3] = g.z[at + nx];
    for (int k = 0; k < 4; ++k)
        if (v[k] == kMissingValue)
            return false;
    c[0] = {g.x[i], g.y[j]};
    c[1] = {g.x[i + 1], g.y[j]};
    c[2] = {g.x[i + 1], g.y[j + 1]};
    c[3] = {g.x[i], g.y[j + 1]};
    return true;
}

// The crossing of edge e of a cell (0 bottom, 1 right, 2 top, 3 left), computed from the edge's
// node of lower index.
Pt cellEdgeCrossing(const Pt c[4], const double v[4], int e, double level, double atom) {
    static const int from[4] = {0, 1, 3, 0}, to[4] = {1, 2, 2, 3};
    const int a = from[e], b = to[e];
    return edgeCrossing(c[a].x, c[a].y, v[a], c[b].x, c[b].y, v[b], level, atom);
}

bool isSaddle(const double v[4], double level) {
    const bool a0 = v[0] >= level, a1 = v[1] >= level, a2 = v[2] >= level, a3 = v[3] >= level;
    return a0 == a2 && a1 == a3 && a0 != a1;
}

void cellPieces(const Pt c[4], const double v[4], double level, double atom, std::vector<Piece>& out) {
    bool above[4];
    for (int k = 0; k < 4; ++k)
        above[k] = v[k] >= level;
    Pt at[4];
    int edges[4], count = 0;
    for (int e = 0; e < 4; ++e) {
        if (above[e] == above[(e + 1) % 4])
            continue;
        at[e] = cellEdgeCrossing(c, v, e, level, atom);
        edges[count++] = e;
    }
    auto piece = [&](int e1, int e2) {
        if (!samePoint(at[e1], at[e2]))
            out.push_back({{at[e1], at[e2]}});
    };
    if (count == 2) {
        piece(edges[0], edges[1]);
    } else if (count == 4) {
        const bool centre = (v[0] + v[1] + v[2] + v[3]) / 4 >= level;
        if (centre == above[0]) {
            piece(0, 1); // the lower right corner cut off
            piece(2, 3); // and the upper left one
        } else {
            piece(3, 0);
            piece(1, 2);
        }
    }
}

void addPolygon(std::vector<ContourPolygon>& band, const std::vector<Pt>& pts) {
    if (pts.size() < 3)
        return;
    ContourPolygon p;
    for (const Pt& q : pts) {
        p.x.push_back(q.x);
        p.y.push_back(q.y);
    }
    if (mPolygonArea(p) != 0)
        band.push_back(std::move(p));
}

std::size_t bandOf(const std::vector<double>& levels, double v);

// The bands of one convex polygon with values at its corners, from band `first` to band `last`.
// The boundary is walked once: the corners, and on each side the crossings of every level in
// order along the side (`crossing(side, level)` gives the crossing's point, computed as the
// neighbouring pieces compute it). A band's polygon is then the corners that lie in the band and
// the crossings of its two levels, in the order of the walk: two crossings of one level that
// follow one another are joined by the chord of that level, as the lines are.
template <class Crossing>
void polygonBands(const std::vector<Pt>& poly, const std::vector<double>& values,
                  const std::vector<double>& levels, std::size_t first, std::size_t last, Crossing crossing,
                  std::vector<std::vector<ContourPolygon>>& bands) {
    struct Mark {
        Pt p;
        std::size_t band;  // a corner's band
        std::size_t level; // a crossing's level, from 1 (0 for a corner)
        double t;
    };
    std::vector<Mark> walk;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        walk.push_back({poly[i], bandOf(levels, values[i]), 0, 0});
        const std::size_t from = walk.size();
        const double dx = poly[j].x - poly[i].x, dy = poly[j].y - poly[i].y, len = dx * dx + dy * dy;
        for (std::size_t k = first; k < last; ++k) {
            const double level = levels[k];
            if ((values[i] >= level) == (values[j] >= level))
                continue;
            const Pt c = crossing(i, level);
            walk.push_back(
                {c, 0, k + 1, len > 0 ? ((c.x - poly[i].x) * dx + (c.y - poly[i].y) * dy) / len : 0});
        }
        std::sort(walk.begin() + static_cast<std::ptrdiff_t>(from), walk.end(),
                  [](const Mark& a, const Mark& b) { return a.t < b.t; });
    }
    std::vector<Pt> pts;
    for (std::size_t k = first; k <= last; ++k) {
        pts.clear();
        for (const Mark& m : walk)
            if ((m.level == 0 && m.band == k) || (m.level != 0 && (m.level == k || m.level == k + 1)))
                if (pts.empty() || !samePoint(pts.back(), m.p))
                    pts.push_back(m.p);
        while (pts.size() > 1 && samePoint(pts.front(), pts.back()))
            pts.pop_back();
        addPolygon(bands[k], pts);
    }
}

std::size_t bandOf(const std::vector<double>& levels, double v) {
    return static_cast<std::size_t>(std::upper_bound(levels.begin(), levels.end(), v) - levels.begin());
}

} // namespace

double mPolygonArea(const ContourPolygon& p) {
    double twice = 0;
    const std::size_t n = p.x.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t m = (k + 1) % n;
        twice += p.x[k] * p.y[m] - p.x[m] * p.y[k];
    }
    return twice / 2;
}

std::vector<ContourLine> mJoinContourPieces(const std::vector<ContourLine>& pieces) {
    auto end = [&](std::size_t p, int e) {
        const ContourLine& l = pieces[p];
        const std::size_t at = e == 0 ? 0 : l.x.size() - 1;
        return Pt{l.x[at], l.y[at]};
    };
    // the pieces meeting at each point
    std::unordered_map<Pt, std::vector<std::size_t>, PointHash, PointEqual> at;
    at.reserve(pieces.size() * 2);
    for (std::size_t p = 0; p < pieces.size(); ++p)
        if (!pieces[p].x.empty())
            for (int e = 0; e < 2; ++e)
                at[end(p, e)].push_back(p * 2 + static_cast<std::size_t>(e));
    std::vector<char> used(pieces.size(), 0);
    for (std::size_t p = 0; p < pieces.size(); ++p)
        used[p] = pieces[p].x.empty() ? 1 : 0;
    std::vector<ContourLine> lines;
    auto follow = [&](std::size_t p, int e) {
        ContourLine line;
        const Pt start = end(p, e);
        line.x.push_back(start.x);
        line.y.push_back(start.y);
        for (;;) {
            used[p] = 1;
            // the piece's points after the one it was entered by
            const ContourLine& piece = pieces[p];
            const std::size_t n = piece.x.size();
            for (std::size_t k = 1; k < n; ++k) {
                const std::size_t q = e == 0 ? k : n - 1 - k;
                line.x.push_back(piece.x[q]);
                line.y.push_back(piece.y[q]);
            }
            const Pt next = end(p, 1 - e);
            constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
            std::size_t found = kNone;
            for (std::size_t ref : at[next])
                if (used[ref / 2] == 0) {
                    found = ref;
                    break;
                }
            if (found == kNone)
                break;
            p = found / 2;
            e = static_cast<int>(found % 2);
        }
        line.closed = line.x.size() > 2 && line.x.front() == line.x.back() && line.y.front() == line.y.back();
        lines.push_back(std::move(line));
    };
    // open lines from their ends first (a point met by one piece), then the closed ones
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (int e = 0; e < 2; ++e)
            if (used[p] == 0 && at[end(p, e)].size() == 1)
                follow(p, e);
    for (std::size_t p = 0; p < pieces.size(); ++p)
        if (used[p] == 0)
            follow(p, 0);
    return lines;
}

std::vector<ContourLine> mTraceContourLines(const ContourGrid& grid, const double& level) {
    const double atom = meshAtom(grid);
    std::vector<Piece> pieces;
    for (INT4 j = 0; j + 1 < grid.ny; ++j)
        for (INT4 i = 0; i + 1 < grid.nx; ++i) {
            Pt c[4];
            double v[4];
            if (!cellCorners(grid, i, j, c, v))
                continue;
            const double lo = std::min({v[0], v[1], v[2], v[3]}), hi = std::max({v[0], v[1], v[2], v[3]});
            if (level <= lo || level > hi)
                continue; // every corner on one side
            cellPieces(c, v, level, atom, pieces);
        }
    std::vector<ContourLine> chords(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (const Pt& q : pieces[p].end) {
            chords[p].x.push_back(q.x);
            chords[p].y.push_back(q.y);
        }
    return mJoinContourPieces(chords);
}

void ContourBandRun::add(std::size_t band, double x0, double x1, double y0, double y1) {
    if (active_ && band_ == band && x1_ == x0 && y0_ == y0) {
        x1_ = x1;
        return;
    }
    end();
    active_ = true;
    band_ = band;
    x0_ = x0;
    x1_ = x1;
    y0_ = y0;
    y1_ = y1;
}

void ContourBandRun::end() {
    if (!active_)
        return;
    bands_[band_].push_back({{x0_, x1_, x1_, x0_}, {y0_, y0_, y1_, y1_}});
    active_ = false;
}

std::vector<std::vector<ContourPolygon>> mTraceContourBands(const ContourGrid& grid,
                                                            const std::vector<double>& levels) {
    std::vector<std::vector<ContourPolygon>> bands(levels.size() + 1);
    const double atom = meshAtom(grid);
    ContourBandRun run(bands);
    std::vector<Pt> poly(4);
    std::vector<double> values(4);
    for (INT4 j = 0; j + 1 < grid.ny; ++j) {
        for (INT4 i = 0; i + 1 < grid.nx; ++i) {
            Pt c[4];
            double v[4];
            if (!cellCorners(grid, i, j, c, v)) {
                run.end();
                continue;
            }
            const double lo = std::min({v[0], v[1], v[2], v[3]}), hi = std::max({v[0], v[1], v[2], v[3]});
            const std::size_t first = bandOf(levels, lo), last = bandOf(levels, hi);
            if (first == last) {
                run.add(first, c[0].x, c[1].x, c[0].y, c[2].y); // a uniform cell
                continue;
            }
            run.end();
            bool saddle = false;
            for (std::size_t k = first; k < last && !saddle; ++k)
                saddle = isSaddle(v, levels[k]);
            if (!saddle) {
                for (int k = 0; k < 4; ++k) {
                    poly[static_cast<std::size_t>(k)] = c[k];
                    values[static_cast<std::size_t>(k)] = v[k];
                }
                polygonBands(
                    poly, values, levels, first, last,
                    [&](std::size_t side, double level) {
                        return cellEdgeCrossing(c, v, static_cast<int>(side), level, atom);
                    },
                    bands);
                continue;
            }
            // a saddle: four triangles about the centre, the value linear on each
            const Pt centre{(c[0].x + c[1].x) / 2, (c[0].y + c[3].y) / 2};
            const double mean = (v[0] + v[1] + v[2] + v[3]) / 4;
            for (int k = 0; k < 4; ++k) {
                const int k1 = (k + 1) % 4;
                const std::vector<Pt> tri{c[k], c[k1], centre};
                const std::vector<double> tv{v[k], v[k1], mean};
                // the sides to the centre are computed from their corner, so that the two
                // triangles beside one find the same points
                auto crossing = [&](std::size_t side, double level) {
                    if (side == 0)
                        return cellEdgeCrossing(c, v, k, level, atom);
                    const int corner = side == 1 ? k1 : k;
                    return edgeCrossing(c[corner].x, c[corner].y, v[corner], centre.x, centre.y, mean, level,
                                        atom);
                };
                polygonBands(tri, tv, levels, first, last, crossing, bands);
            }
        }
        run.end();
    }
    return bands;
}

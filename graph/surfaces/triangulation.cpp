#include "graph/surfaces/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Builds the triangles while nodes are added; packed into adjacency lists at the end. Node
// numbers are 0-based inside.
class Builder {
public:
    // A coarse grid over the n points remembers a recent triangle in each of its cells, so that
    // the walk that locates a new node starts near it whatever the order of the nodes.
    Builder(const double* x, const double* y, INT4 n) : x_(x), y_(y) {
        x0_ = x1_ = x[0];
        y0_ = y1_ = y[0];
        for (INT4 k = 1; k < n; ++k) {
            x0_ = std::min(x0_, x[k]);
            x1_ = std::max(x1_, x[k]);
            y0_ = std::min(y0_, y[k]);
            y1_ = std::max(y1_, y[k]);
        }
        side_ = std::max<INT4>(1, static_cast<INT4>(std::sqrt(n / 2.0)));
        cells_.assign(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_), -1);
    }

    std::size_t cellOf(double px, double py) const {
        auto index = [this](double v, double lo, double hi) {
            if (!(hi > lo))
                return INT4{0};
            return std::clamp<INT4>(static_cast<INT4>((v - lo) / (hi - lo) * side_), 0, side_ - 1);
        };
        return static_cast<std::size_t>(index(px, x0_, x1_)) +
               static_cast<std::size_t>(side_) * static_cast<std::size_t>(index(py, y0_, y1_));
    }

    double orient(INT4 a, INT4 b, INT4 p) const {
        return (x_[b] - x_[a]) * (y_[p] - y_[a]) - (y_[b] - y_[a]) * (x_[p] - x_[a]);
    }

    void add(INT4 a, INT4 b, INT4 c) {
        if (orient(a, b, c) < 0)
            std::swap(b, c);
        const INT4 t = static_cast<INT4>(tris_.size());
        last_ = t;
        cells_[cellOf((x_[a] + x_[b] + x_[c]) / 3, (y_[a] + y_[b] + y_[c]) / 3)] = t;
        tris_.push_back({a, b, c});
        alive_.push_back(true);
        edges_[key(a, b)] = t;
        edges_[key(b, c)] = t;
        edges_[key(c, a)] = t;
    }

    void remove(INT4 t) {
        alive_[static_cast<std::size_t>(t)] = false;
        const std::array<INT4, 3>& v = tris_[static_cast<std::size_t>(t)];
        for (int i = 0; i < 3; ++i) {
            auto it = edges_.find(key(v[i], v[(i + 1) % 3]));
            if (it != edges_.end() && it->second == t)
                edges_.erase(it);
        }
    }

    // The triangle holding the directed edge a->b, or -1.
    INT4 across(INT4 a, INT4 b) const {
        auto it = edges_.find(key(a, b));
        return it == edges_.end() ? -1 : it->second;
    }

    // Restores the max-min angle rule across the edge u-v of the triangle (p, u, v).
    void legalize(INT4 p, INT4 u, INT4 v) {
        std::vector<std::array<INT4, 3>> work{{p, u, v}};
        while (!work.empty()) {
            const auto [pp, uu, vv] = work.back();
            work.pop_back();
            const INT4 t1 = across(pp, uu) >= 0 && across(uu, vv) == across(pp, uu) ? across(pp, uu) : -1;
            const INT4 t2 = across(vv, uu);
            if (t1 < 0 || t2 < 0)
                continue;
            const std::array<INT4, 3>& o = tris_[static_cast<std::size_t>(t2)];
            INT4 q = o[0] + o[1] + o[2] - uu - vv;
            const INT4 in1 = pp + 1, in2 = q + 1, io1 = uu + 1, io2 = vv + 1;
            if (!mSwapTest(in1, in2, io1, io2, x_, y_))
                continue;
            remove(t1);
            remove(t2);
            add(pp, uu, q);
            add(pp, q, vv);
            work.push_back({pp, uu, q});
            work.push_back({pp, q, vv});
        }
    }

    // The hull's edges (directed, the triangulation on their left), from the triangles built so
    // far; kept up to date as nodes are added.
    void findHull() {
        hull_.clear();
        for (std::size_t t = 0; t < tris_.size(); ++t) {
            if (!alive_[t])
                continue;
            const std::array<INT4, 3>& v = tris_[t];
            for (int e = 0; e < 3; ++e)
                if (across(v[(e + 1) % 3], v[e]) < 0)
                    hull_.insert(key(v[e], v[(e + 1) % 3]));
        }
    }

    // The triangle that holds p, walking from a triangle made lately near p (or the last one made)
    // towards p: across the first
    // edge that has p on its outer side, the edges tried from a rotating start so that the walk
    // cannot circle. -1 when the walk leaves the hull; -2 when it takes too long (the caller then
    // searches every triangle).
    INT4 locate(INT4 p) const {
        INT4 t = cells_[cellOf(x_[p], y_[p])];
        if (t < 0 || !alive_[static_cast<std::size_t>(t)])
            t = last_;
        if (t < 0 || !alive_[static_cast<std::size_t>(t)]) {
            t = -1;
            for (std::size_t k = tris_.size(); k > 0 && t < 0; --k)
                if (alive_[k - 1])
                    t = static_cast<INT4>(k - 1);
            if (t < 0)
                return -2;
        }
        const std::size_t limit = tris_.size() + 16;
        for (std::size_t step = 0; step < limit; ++step) {
            const std::array<INT4, 3>& v = tris_[static_cast<std::size_t>(t)];
            bool moved = false;
            for (int i = 0; i < 3 && !moved; ++i) {
                const int e = static_cast<int>((static_cast<std::size_t>(i) + step) % 3);
                const INT4 a = v[e], b = v[(e + 1) % 3];
                if (orient(a, b, p) < 0) {
                    const INT4 next = across(b, a);
                    if (next < 0)
                        return -1;
                    t = next;
                    moved = true;
                }
            }
            if (!moved)
                return t;
        }
        return -2;
    }

    // Adds p inside (or on an edge of) triangle t.
    void insertInto(INT4 t, INT4 p) {
        const auto [a, b, c] = tris_[static_cast<std::size_t>(t)];
        const double o[3] = {orient(a, b, p), orient(b, c, p), orient(c, a, p)};
        const INT4 v[3] = {a, b, c};
        for (int e = 0; e < 3; ++e) {
            if (o[e] != 0)
                continue;
            // on the edge v[e]-v[e+1]: both triangles beside it are split
            const INT4 s = v[e], f = v[(e + 1) % 3], opp = v[(e + 2) % 3];
            const INT4 other = across(f, s);
            remove(t);
            add(s, p, opp);
            add(p, f, opp);
            if (other >= 0) {
                const std::array<INT4, 3>& w = tris_[static_cast<std::size_t>(other)];
                const INT4 d = w[0] + w[1] + w[2] - s - f;
                remove(other);
                add(f, p, d);
                add(p, s, d);
                legalize(p, s, d);
                legalize(p, d, f);
            } else {
                // a hull edge split in two
                hull_.erase(key(s, f));
                hull_.insert(key(s, p));
                hull_.insert(key(p, f));
            }
            legalize(p, f, opp);
            legalize(p, opp, s);
            return;
        }
        remove(t);
        add(a, b, p);
        add(b, c, p);
        add(c, a, p);
        legalize(p, a, b);
        legalize(p, b, c);
        legalize(p, c, a);
    }

    void insert(INT4 p) {
        INT4 t = locate(p);
        if (t == -2) {
            t = -1;
            for (std::size_t k = 0; k < tris_.size() && t < 0; ++k) {
                if (!alive_[k])
                    continue;
                const auto [a, b, c] = tris_[k];
                if (orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0)
                    t = static_cast<INT4>(k);
            }
        }
        if (t >= 0) {
            insertInto(t, p);
            return;
        }
        // outside the hull: joined to every hull edge it sees
        std::vector<std::pair<INT4, INT4>> seen;
        for (const std::int64_t edge : hull_) {
            const INT4 a = static_cast<INT4>(edge >> 32),
                       b = static_cast<INT4>(static_cast<std::uint32_t>(edge));
            if (orient(a, b, p) < 0)
                seen.emplace_back(a, b);
        }
        for (const auto& [a, b] : seen)
            add(b, a, p);
        for (const auto& [a, b] : seen) {
            hull_.erase(key(a, b));
            // the new edges to p are on the hull when nothing lies beyond them
            if (across(p, a) < 0)
                hull_.insert(key(a, p));
            else
                hull_.erase(key(p, a));
            if (across(b, p) < 0)
                hull_.insert(key(p, b));
            else
                hull_.erase(key(b, p));
        }
        for (const auto& [a, b] : seen)
            legalize(p, b, a);
    }

    Triangulation pack(INT4 n) const {
        Triangulation out;
        std::vector<std::vector<std::pair<INT4, INT4>>> next(static_cast<std::size_t>(n));
        for (std::size_t t = 0; t < tris_.size(); ++t) {
            if (!alive_[t])
                continue;
            const std::array<INT4, 3>& v = tris_[t];
            out.triangles.push_back({v[0] + 1, v[1] + 1, v[2] + 1});
            for (int i = 0; i < 3; ++i)
                next[static_cast<std::size_t>(v[i])].emplace_back(v[(i + 1) % 3], v[(i + 2) % 3]);
        }
        for (INT4 k = 0; k < n; ++k) {
            const auto& pairs = next[static_cast<std::size_t>(k)];
            auto follow = [&](INT4 j) {
                for (const auto& [from, to] : pairs)
                    if (from == j)
                        return to;
                return static_cast<INT4>(-1);
            };
            INT4 start = pairs.empty() ? -1 : pairs.front().first;
            bool boundary = false;
            for (const auto& pair : pairs) {
                const INT4 from = pair.first;
                const bool isTarget =
                    std::any_of(pairs.begin(), pairs.end(), [&](const auto& q) { return q.second == from; });
                if (!isTarget) {
                    start = from;
                    boundary = true;
                    break;
                }
            }
            INT4 j = start;
            std::size_t guard = 0;
            while (j >= 0 && guard++ <= pairs.size()) {
                out.iadj.push_back(j + 1);
                j = follow(j);
                if (j == start)
                    break;
            }
            if (boundary)
                out.iadj.push_back(0);
            out.iend.push_back(static_cast<INT4>(out.iadj.size()));
        }
        return out;
    }

private:
    static std::int64_t key(INT4 a, INT4 b) {
        return (static_cast<std::int64_t>(a) << 32) | static_cast<std::uint32_t>(b);
    }

    const double* x_;
    const double* y_;
    std::vector<std::array<INT4, 3>> tris_;
    std::vector<bool> alive_;
    std::unordered_map<std::int64_t, INT4> edges_;
    std::unordered_set<std::int64_t> hull_;
    INT4 last_ = -1;
    double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    INT4 side_ = 1;
    std::vector<INT4> cells_;
};

} // namespace

void mShiftIntBlock(const INT4& first, const INT4& last, const INT4& k, INT4* array) {
    if (k == 0 || last < first)
        return;
    if (k > 0)
        for (INT4 i = last; i >= first; --i)
            array[i - 1 + k] = array[i - 1];
    else
        for (INT4 i = first; i <= last; ++i)
            array[i - 1 + k] = array[i - 1];
}

bool mSwapTest(const INT4& in1, const INT4& in2, const INT4& io1, const INT4& io2, const double* x,
               const double* y) {
    const double dx11 = x[io1 - 1] - x[in1 - 1], dx12 = x[io2 - 1] - x[in1 - 1];
    const double dx22 = x[io2 - 1] - x[in2 - 1], dx21 = x[io1 - 1] - x[in2 - 1];
    const double dy11 = y[io1 - 1] - y[in1 - 1], dy12 = y[io2 - 1] - y[in1 - 1];
    const double dy22 = y[io2 - 1] - y[in2 - 1], dy21 = y[io1 - 1] - y[in2 - 1];
    const double cos1 = dx11 * dx12 + dy11 * dy12, cos2 = dx22 * dx21 + dy22 * dy21;
    if (cos1 >= 0 && cos2 >= 0)
        return false;
    if (cos1 < 0 && cos2 < 0)
        return true;
    const double sin1 = dx11 * dy12 - dx12 * dy11, sin2 = dx22 * dy21 - dx21 * dy22;
    return sin1 * cos2 + cos1 * sin2 < 0;
}

Triangulation mTriangulatePoints(const INT4& n, const double* x, const double* y, INT4& ier) {
    ier = 0;
    if (n < 3) {
        ier = 1;
        return {};
    }
    // the first nodes as a line while they are collinear, in order along it
    std::vector<INT4> line{0, 1};
    INT4 left = 0, right = 1;
    double dx = x[1] - x[0], dy = y[1] - y[0];
    INT4 k = 2;
    for (; k < n; ++k) {
        const double c = (y[k] - y[left]) * dx - dy * (x[k] - x[left]);
        if (c != 0)
            break;
        if ((x[k] - x[left]) * dx + (y[k] - y[left]) * dy <= 0) {
            line.insert(line.begin(), k);
            left = k;
        } else {
            auto at = std::find_if(line.begin() + 1, line.end(), [&](INT4 p) {
                return (x[k] - x[p]) * (x[left] - x[p]) + (y[k] - y[p]) * (y[left] - y[p]) >= 0;
            });
            if (at == line.end()) {
                line.push_back(k);
                right = k;
                dx = x[right] - x[left];
                dy = y[right] - y[left];
            } else {
                line.insert(at, k);
            }
        }
    }
    if (k == n) {
        ier = 2;
        return {};
    }
    Builder b(x, y, n);
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        b.add(line[i], line[i + 1], k);
    b.findHull();
    for (INT4 p = k + 1; p < n; ++p)
        b.insert(p);
    return b.pack(n);
}

INT4 mNeighbourIndex(const INT4& node, const INT4& neighbour, const Triangulation& t) {
    const INT4 first = node == 1 ? 1 : t.iend[static_cast<std::size_t>(node - 2)] + 1;
    for (INT4 i = t.iend[static_cast<std::size_t>(node - 1)]; i >= first; --i)
        if (t.iadj[static_cast<std::size_t>(i - 1)] == neighbour)
            return i;
    return 0;
}

std::vector<INT4> mNodeNeighbours(const INT4& node, const Triangulation& t, bool& boundary) {
    const INT4 first = node == 1 ? 1 : t.iend[static_cast<std::size_t>(node - 2)] + 1;
    const INT4 last = t.iend[static_cast<std::size_t>(node - 1)];
    std::vector<INT4> out(t.iadj.begin() + first - 1, t.iadj.begin() + last);
    boundary = !out.empty() && out.back() == 0;
    if (boundary)
        out.pop_back();
    return out;
}

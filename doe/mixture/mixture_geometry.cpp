#include "doe/mixture/mixture_geometry.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "command/dialog/dialog_design_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace {

// Every k-subset of 0..n-1 in lexicographic order, passed to `f` (true from `f` stops).
template <typename F> void forEachSubset(INT4 n, INT4 k, F f) {
    if (k < 0 || k > n)
        return;
    std::vector<INT4> s(mSizeIndex(k));
    std::iota(s.begin(), s.end(), 0);
    while (true) {
        if (f(s))
            return;
        INT4 i = k - 1;
        while (i >= 0 && s[mSizeIndex(i)] == n - k + i)
            --i;
        if (i < 0)
            return;
        ++s[mSizeIndex(i)];
        for (INT4 j = i + 1; j < k; ++j)
            s[mSizeIndex(j)] = s[mSizeIndex(j - 1)] + 1;
    }
}

double binomial(INT4 n, INT4 k) {
    if (k < 0 || k > n)
        return 0.0;
    double r = 1.0;
    for (INT4 i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return std::round(r);
}

bool sameWithin(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

double slack(const std::vector<double>& plane, const std::vector<double>& x) {
    double s = plane.back();
    for (std::size_t i = 0; i < x.size(); ++i)
        s += plane[i] * x[i];
    return s;
}

void tooManyPoints() {
    mQueueMessage(MSG_MIXTURE_TOO_MANY_POINTS, ERROR_MSG);
    mDropDesignForNewDesign();
}

// The rank of the rows of `rows` (q columns) by elimination with partial pivoting.
INT4 rank(std::vector<std::vector<double>> rows, INT4 q) {
    INT4 r = 0;
    for (INT4 c = 0; c < q && r < static_cast<INT4>(rows.size()); ++c) {
        INT4 pivot = r;
        for (INT4 i = r; i < static_cast<INT4>(rows.size()); ++i)
            if (std::fabs(rows[mSizeIndex(i)][mSizeIndex(c)]) >
                std::fabs(rows[mSizeIndex(pivot)][mSizeIndex(c)]))
                pivot = i;
        if (std::fabs(rows[mSizeIndex(pivot)][mSizeIndex(c)]) < 1e-9)
            continue;
        std::swap(rows[mSizeIndex(pivot)], rows[mSizeIndex(r)]);
        for (INT4 i = r + 1; i < static_cast<INT4>(rows.size()); ++i) {
            const double f = rows[mSizeIndex(i)][mSizeIndex(c)] / rows[mSizeIndex(r)][mSizeIndex(c)];
            for (INT4 j = c; j < q; ++j)
                rows[mSizeIndex(i)][mSizeIndex(j)] -= f * rows[mSizeIndex(r)][mSizeIndex(j)];
        }
        ++r;
    }
    return r;
}

} // namespace

INT4 mCompareWithTolerance(double a, double b) {
    const double e = 1e-12 * std::max(std::fabs(a), std::fabs(b));
    if (b - e <= a && a <= b + e)
        return 0;
    return a < b - e ? 2 : 1;
}

bool mCheckMixtureBounds(INT4 mode, double total, std::vector<double>& L, std::vector<double>& U,
                         INT4& adjusted, bool* lSimplexFailed) {
    if (lSimplexFailed != nullptr)
        *lSimplexFailed = false;
    const INT4 q = static_cast<INT4>(L.size());
    double sL = 0.0, sU = 0.0;
    for (INT4 i = 0; i < q; ++i) {
        L[mSizeIndex(i)] /= total;
        U[mSizeIndex(i)] /= total;
        sL += L[mSizeIndex(i)];
        sU += U[mSizeIndex(i)];
    }
    const double RU = sU - 1.0, RL = 1.0 - sL;
    if (mCompareWithTolerance(sL, 1.0) != 2) {
        mQueueMessage(MSG_MIXTURE_LOWER_SUM, ERROR_MSG);
        return false;
    }
    if (mCompareWithTolerance(sU, 1.0) != 1) {
        mQueueMessage(MSG_MIXTURE_UPPER_SUM, ERROR_MSG);
        return false;
    }
    auto notLSimplex = [&]() {
        mPutErrorLine(mStringText(MSG_DESIGN_IS_NOT_L_SIMPLEX_YOU_MUST_SELECT));
        mDropDesignForNewDesign();
        if (lSimplexFailed != nullptr)
            *lSimplexFailed = true;
        return false;
    };
    double R1 = 0.0;
    for (INT4 i = 0; i < q; ++i) {
        double& l = L[mSizeIndex(i)];
        double& u = U[mSizeIndex(i)];
        const double r = u - l;
        if (mCompareWithTolerance(u, 1.0) == 1) {
            mPutErrorLine(mStringText(MSG_EACH_UPPER_BOUND_MUST_BE_LESS_THAN_OR));
            return false;
        }
        if (r <= u * 1e-5) {
            mPutErrorLine(mStringText(MSG_UPPER_BOUND_SMALLER_THAN_OR_PRACTICALLY));
            return false;
        }
        if (mode == 1 && q > 2 && mCompareWithTolerance(r + RL, RU) == 1)
            return notLSimplex();
        const double u0 = u;
        if (mCompareWithTolerance(r, RL) == 1) {
            u = l + RL;
            adjusted = 1;
        }
        if (mCompareWithTolerance(r, RU) == 1) {
            l = u0 - RU;
            adjusted = 1;
        }
        const double r2 = u - l;
        if (i == 0)
            R1 = r2;
        if (mode == 1 && mCompareWithTolerance(r2, R1) != 0)
            return notLSimplex();
    }
    if (mode == 1) {
        const double sL2 = std::accumulate(L.begin(), L.end(), 0.0);
        if (mCompareWithTolerance(R1, 1.0 - sL2) != 0)
            return notLSimplex();
    }
    return true;
}

std::vector<MixturePoint> mBuildSimplexCentroidPoints(INT4 q) {
    std::vector<MixturePoint> points;
    for (INT4 s = 1; s <= q; ++s)
        forEachSubset(q, s, [&](const std::vector<INT4>& subset) {
            MixturePoint p;
            p.x.assign(mSizeIndex(q), 0.0);
            for (INT4 i : subset)
                p.x[mSizeIndex(i)] = 1.0 / s;
            p.type = s == q ? 0 : s;
            points.push_back(std::move(p));
            return false;
        });
    return points;
}

std::vector<MixturePoint> mBuildSimplexLatticePoints(INT4 q, INT4 m) {
    std::vector<MixturePoint> points;
    std::vector<INT4> v(mSizeIndex(q), 0);
    v[0] = m;
    while (true) {
        MixturePoint p;
        INT4 positive = 0;
        bool centre = m % q == 0;
        for (INT4 i = 0; i < q; ++i) {
            p.x.push_back(static_cast<double>(v[mSizeIndex(i)]) / m);
            positive += v[mSizeIndex(i)] > 0 ? 1 : 0;
            centre = centre && v[mSizeIndex(i)] == m / q;
        }
        p.type = centre ? 0 : positive;
        points.push_back(std::move(p));
        if (v[mSizeIndex(q - 1)] == m)
            break;
        // Successor: one unit off the rightmost positive entry; when that was the last entry, all
        // its units and one more from the next positive entry to the left move right after it.
        INT4 removed = 0, last = q - 1;
        while (true) {
            INT4 j = last;
            while (j >= 0 && v[mSizeIndex(j)] == 0)
                --j;
            if (j == q - 1) {
                removed += v[mSizeIndex(j)];
                v[mSizeIndex(j)] = 0;
                last = j - 1;
                continue;
            }
            --v[mSizeIndex(j)];
            ++removed;
            v[mSizeIndex(j + 1)] += removed;
            break;
        }
    }
    return points;
}

std::vector<INT4> mCountMixtureBoundaries(const std::vector<double>& L, const std::vector<double>& U) {
    const INT4 q = static_cast<INT4>(L.size());
    std::vector<double> R(mSizeIndex(q));
    double sL = 0.0, sU = 0.0;
    for (INT4 i = 0; i < q; ++i) {
        R[mSizeIndex(i)] = U[mSizeIndex(i)] - L[mSizeIndex(i)];
        sL += L[mSizeIndex(i)];
        sU += U[mSizeIndex(i)];
    }
    const double a = 1.0 - sL, b = sU - 1.0;
    const double rho = a <= b ? a : b;
    std::vector<double> A(mSizeIndex(q + 1), 0.0), E(mSizeIndex(q + 1), 0.0);
    for (INT4 d = 1; d <= q; ++d)
        forEachSubset(q, d, [&](const std::vector<INT4>& s) {
            double sigma = 0.0;
            for (INT4 i : s)
                sigma += R[mSizeIndex(i)];
            const INT4 c = mCompareWithTolerance(rho, sigma);
            if (c == 1)
                A[mSizeIndex(d)] += 1.0;
            else if (c == 0)
                E[mSizeIndex(d)] += 1.0;
            return false;
        });
    std::vector<INT4> N(mSizeIndex(q), 0);
    N[mSizeIndex(q - 1)] = 1;
    double n1 = q;
    for (INT4 d = 1; d <= q; ++d)
        n1 += A[mSizeIndex(d)] * (q - 2 * d) - (d - 1) * E[mSizeIndex(d)];
    N[0] = static_cast<INT4>(std::lround(n1));
    for (INT4 j = 2; j <= q - 1; ++j) {
        double n = binomial(q, j);
        for (INT4 l = 1; l <= q - j; ++l)
            n += A[mSizeIndex(l)] * binomial(q - l, j);
        for (INT4 r = j; r <= q; ++r)
            n -= (A[mSizeIndex(r)] + E[mSizeIndex(r)]) * binomial(r, j);
        N[mSizeIndex(j - 1)] = static_cast<INT4>(std::lround(n));
    }
    return N;
}

ExtremeVertices mComputeExtremeVertices(INT4 q, std::vector<MixtureConstraint>& constraints, double total,
                                        std::vector<double>& L, std::vector<double>& U, INT4& adjusted,
                                        INT4 maxPoints) {
    ExtremeVertices ev;
    auto& P = ev.points;
    // Components by increasing range; the widest is the free component.
    std::vector<INT4> order(mSizeIndex(q));
    std::iota(order.begin(), order.end(), 0);
    for (INT4 k = 0; k + 1 < q; ++k) {
        double least = U[mSizeIndex(order[mSizeIndex(k)])] - L[mSizeIndex(order[mSizeIndex(k)])];
        for (INT4 m = k + 1; m < q; ++m) {
            const double r = U[mSizeIndex(order[mSizeIndex(m)])] - L[mSizeIndex(order[mSizeIndex(m)])];
            if (r < least - 1e-12) {
                std::swap(order[mSizeIndex(k)], order[mSizeIndex(m)]);
                least = r;
            }
        }
    }
    const INT4 f = order[mSizeIndex(q - 1)];
    const INT4 cores = 1 << (q - 1);
    auto corePoint = [&](INT4 j) {
        std::vector<double> x(mSizeIndex(q), 0.0);
        double sum = 0.0;
        for (INT4 i = 0; i + 1 < q; ++i) {
            const INT4 c = order[mSizeIndex(i)];
            x[mSizeIndex(c)] = ((j >> i) & 1) == 0 ? L[mSizeIndex(c)] : U[mSizeIndex(c)];
            sum += x[mSizeIndex(c)];
        }
        x[mSizeIndex(f)] = 1.0 - sum;
        return x;
    };
    auto append = [&](std::vector<double> x) {
        if (static_cast<INT4>(P.size()) >= maxPoints) {
            ev.tooMany = true;
            tooManyPoints();
            return false;
        }
        P.push_back(std::move(x));
        return true;
    };
    for (INT4 j = 0; j < cores; ++j) {
        auto x = corePoint(j);
        if (x[mSizeIndex(f)] >= L[mSizeIndex(f)] && x[mSizeIndex(f)] <= U[mSizeIndex(f)] && !append(x))
            return ev;
    }
    for (INT4 j = 0; j < cores; ++j) {
        auto x = corePoint(j);
        if (x[mSizeIndex(f)] >= L[mSizeIndex(f)] && x[mSizeIndex(f)] <= U[mSizeIndex(f)])
            continue;
        const double bound = x[mSizeIndex(f)] < L[mSizeIndex(f)] ? L[mSizeIndex(f)] : U[mSizeIndex(f)];
        const double delta = x[mSizeIndex(f)] - bound;
        x[mSizeIndex(f)] = bound;
        for (INT4 i = 0; i + 1 < q; ++i) {
            const INT4 c = order[mSizeIndex(i)];
            const double y = x[mSizeIndex(c)] + delta;
            if (y < L[mSizeIndex(c)] || y > U[mSizeIndex(c)])
                continue;
            auto candidate = x;
            candidate[mSizeIndex(c)] = y;
            const bool known = std::any_of(P.begin(), P.end(), [&](const std::vector<double>& p) {
                return sameWithin(p, candidate, 1e-12);
            });
            if (!known && !append(candidate))
                return ev;
        }
    }
    // Bound hyperplanes.
    for (INT4 i = 0; i < q; ++i) {
        std::vector<double> h(mSizeIndex(q + 1), 0.0);
        h[mSizeIndex(i)] = 1.0;
        h[mSizeIndex(q)] = -L[mSizeIndex(i)];
        ev.planes.push_back(h);
    }
    for (INT4 i = 0; i < q; ++i) {
        std::vector<double> h(mSizeIndex(q + 1), 0.0);
        h[mSizeIndex(i)] = -1.0;
        h[mSizeIndex(q)] = U[mSizeIndex(i)];
        ev.planes.push_back(h);
    }
    // Constraint sides, one at a time.
    for (MixtureConstraint& con : constraints) {
        for (INT4 side = 0; side < 2; ++side) {
            const double b = side == 0 ? con.lower : con.upper;
            if (b >= kMissingValue)
                continue;
            std::vector<double> h(mSizeIndex(q + 1));
            for (INT4 i = 0; i < q; ++i)
                h[mSizeIndex(i)] = side == 0 ? con.c[mSizeIndex(i)] : -con.c[mSizeIndex(i)];
            h[mSizeIndex(q)] = side == 0 ? -(b / total) : b / total;
            std::vector<double> s(P.size());
            bool below = false, above = false;
            for (std::size_t p = 0; p < P.size(); ++p) {
                s[p] = slack(h, P[p]);
                below = below || s[p] <= -1e-6;
                above = above || s[p] > 1e-6;
            }
            if (!(below && above)) {
                if (side == 0)
                    con.flag = 1;
                else
                    con.flag = con.lower >= kMissingValue ? 2 : con.flag + 2;
                continue;
            }
            const std::size_t before = P.size();
            for (std::size_t v = 0; v < before && !ev.tooMany; ++v) {
                if (s[v] >= -1e-6)
                    continue;
                for (std::size_t w = 0; w < before; ++w) {
                    if (s[w] <= 1e-6)
                        continue;
                    // An edge: both ends on at least q - 2 of the earlier hyperplanes.
                    INT4 shared = 0;
                    for (const auto& g : ev.planes)
                        if (std::fabs(slack(g, P[v])) < 1e-6 && std::fabs(slack(g, P[w])) < 1e-6)
                            ++shared;
                    if (shared < q - 2)
                        continue;
                    const double t = s[w] / (s[w] - s[v]);
                    std::vector<double> x(mSizeIndex(q));
                    for (INT4 i = 0; i < q; ++i)
                        x[mSizeIndex(i)] = t * P[v][mSizeIndex(i)] + (1.0 - t) * P[w][mSizeIndex(i)];
                    const bool known = std::any_of(P.begin(), P.end(), [&](const std::vector<double>& p) {
                        return sameWithin(p, x, 1e-5);
                    });
                    if (known)
                        continue;
                    if (!append(x))
                        break;
                    s.push_back(0.0);
                }
            }
            if (ev.tooMany)
                return ev;
            ev.planes.push_back(h);
            std::vector<std::vector<double>> kept;
            for (std::size_t p = 0; p < P.size(); ++p)
                if (s[p] >= -1e-6)
                    kept.push_back(P[p]);
            P = std::move(kept);
        }
    }
    if (!constraints.empty()) {
        // A crossing of a diagonal of a degenerate face is no vertex: a vertex lies on
        // hyperplanes that fix it together with the sum of the proportions.
        std::vector<std::vector<double>> kept;
        for (const auto& x : P) {
            std::vector<std::vector<double>> active(1, std::vector<double>(mSizeIndex(q), 1.0));
            for (const auto& g : ev.planes)
                if (std::fabs(slack(g, x)) < 1e-6)
                    active.emplace_back(g.begin(), g.end() - 1);
            if (rank(active, q) == q)
                kept.push_back(x);
        }
        P = std::move(kept);
        for (INT4 i = 0; i < q && !P.empty(); ++i) {
            double lo = P[0][mSizeIndex(i)], hi = P[0][mSizeIndex(i)];
            for (const auto& x : P) {
                lo = std::min(lo, x[mSizeIndex(i)]);
                hi = std::max(hi, x[mSizeIndex(i)]);
            }
            if (mCompareWithTolerance(lo, L[mSizeIndex(i)]) != 0 ||
                mCompareWithTolerance(hi, U[mSizeIndex(i)]) != 0)
                adjusted = 1;
            L[mSizeIndex(i)] = lo;
            U[mSizeIndex(i)] = hi;
        }
    }
    return ev;
}

bool mAddFaceCentroids(INT4 q, const ExtremeVertices& region, INT4 vertexCount, INT4 s,
                       std::vector<std::vector<double>>& points, INT4 maxPoints) {
    const INT4 k = q - s;
    const INT4 nh = static_cast<INT4>(region.planes.size());
    bool ok = true;
    auto add = [&](const std::vector<INT4>& on) {
        std::vector<double> c(mSizeIndex(q), 0.0);
        for (INT4 v : on)
            for (INT4 i = 0; i < q; ++i)
                c[mSizeIndex(i)] += points[mSizeIndex(v)][mSizeIndex(i)] / static_cast<double>(on.size());
        for (const auto& p : points)
            if (sameWithin(p, c, 1e-5))
                return true;
        if (static_cast<INT4>(points.size()) >= maxPoints) {
            tooManyPoints();
            ok = false;
            return false;
        }
        points.push_back(c);
        return true;
    };
    if (vertexCount <= 0)
        return ok;
    if (s == 0) {
        std::vector<INT4> all(mSizeIndex(vertexCount));
        std::iota(all.begin(), all.end(), 0);
        add(all);
        return ok;
    }
    // Only subsets of hyperplanes that some vertex lies on can hold a face: those are taken
    // from each vertex's own hyperplanes, in lexicographic order as a search over all subsets
    // would meet them.
    std::set<std::vector<INT4>> subsets;
    for (INT4 v = 0; v < vertexCount; ++v) {
        std::vector<INT4> active;
        for (INT4 h = 0; h < nh; ++h)
            if (std::fabs(slack(region.planes[mSizeIndex(h)], points[mSizeIndex(v)])) <= 1e-4)
                active.push_back(h);
        forEachSubset(static_cast<INT4>(active.size()), s, [&](const std::vector<INT4>& pick) {
            std::vector<INT4> subset;
            for (INT4 i : pick)
                subset.push_back(active[mSizeIndex(i)]);
            subsets.insert(subset);
            return false;
        });
    }
    for (const std::vector<INT4>& subset : subsets) {
        std::vector<INT4> on;
        for (INT4 v = 0; v < vertexCount; ++v) {
            bool all = true;
            for (INT4 h : subset)
                all = all && std::fabs(slack(region.planes[mSizeIndex(h)], points[mSizeIndex(v)])) <= 1e-4;
            if (all)
                on.push_back(v);
        }
        if (static_cast<INT4>(on.size()) >= k && !add(on))
            break;
    }
    return ok;
}

void mDropRedundantConstraints(std::vector<MixtureConstraint>& constraints) {
    std::vector<MixtureConstraint> kept;
    for (MixtureConstraint c : constraints) {
        if (c.flag == 1) {
            if (c.upper < kMissingValue)
                c.lower = kMissingValue;
            else
                c.flag = 3;
        } else if (c.flag == 2) {
            if (c.lower < kMissingValue)
                c.upper = kMissingValue;
            else
                c.flag = 3;
        }
        if (c.flag != 3) {
            c.flag = 0;
            kept.push_back(c);
        }
    }
    constraints = std::move(kept);
}

// The geometry of mixture designs: simplex centroid and lattice point sets against their
// definitions, boundary counts, the bounds check, and the extreme vertices of constrained regions
// against an independent enumeration (every intersection of q - 1 of the bound and constraint
// hyperplanes with the plane of the proportions, kept when it satisfies every inequality).
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "doe/mixture/mixture_geometry.h"
#include "support/command_session.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>

namespace {

using Point = std::vector<double>;

class MixtureGeometryTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
};

// Solves a (q x q) system by Gaussian elimination; false when singular.
bool solve(std::vector<std::vector<double>> a, std::vector<double> b, Point& x) {
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        if (std::fabs(a[p][c]) < 1e-10)
            return false;
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    x.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = b[i] / a[i][i];
    return true;
}

// The vertices of {L <= x <= U, sum x = 1, lower_k <= c_k . x <= upper_k} by brute force.
std::vector<Point> enumerateVertices(const Point& L, const Point& U,
                                     const std::vector<MixtureConstraint>& cons) {
    const std::size_t q = L.size();
    struct Plane {
        Point a;
        double b; // a . x >= b
    };
    std::vector<Plane> planes;
    for (std::size_t i = 0; i < q; ++i) {
        Point e(q, 0.0);
        e[i] = 1.0;
        planes.push_back({e, L[i]});
        e[i] = -1.0;
        planes.push_back({e, -U[i]});
    }
    for (const auto& c : cons) {
        Point neg(c.c);
        for (double& v : neg)
            v = -v;
        if (c.lower < kMissingValue)
            planes.push_back({c.c, c.lower});
        if (c.upper < kMissingValue)
            planes.push_back({neg, -c.upper});
    }
    std::vector<Point> out;
    std::vector<bool> pick(planes.size(), false);
    std::fill(pick.begin(), pick.begin() + static_cast<long>(q - 1), true);
    do {
        std::vector<std::vector<double>> a(1, Point(q, 1.0));
        Point b(1, 1.0);
        for (std::size_t k = 0; k < planes.size(); ++k)
            if (pick[k]) {
                a.push_back(planes[k].a);
                b.push_back(planes[k].b);
            }
        Point x;
        if (!solve(a, b, x))
            continue;
        bool feasible = true;
        for (const auto& p : planes)
            feasible = feasible && std::inner_product(p.a.begin(), p.a.end(), x.begin(), 0.0) >= p.b - 1e-9;
        if (!feasible)
            continue;
        const bool known = std::any_of(out.begin(), out.end(), [&](const Point& y) {
            for (std::size_t i = 0; i < q; ++i)
                if (std::fabs(y[i] - x[i]) > 1e-8)
                    return false;
            return true;
        });
        if (!known)
            out.push_back(x);
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return out;
}

// Both sets hold the same points within `tolerance`.
::testing::AssertionResult sameSets(const std::vector<Point>& got, const std::vector<Point>& want,
                                    double tolerance) {
    auto near = [&](const Point& a, const Point& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > tolerance)
                return false;
        return true;
    };
    auto text = [](const Point& p) {
        std::string s = "(";
        for (double v : p)
            s += std::to_string(v) + " ";
        return s + ")";
    };
    for (const auto& p : want)
        if (std::none_of(got.begin(), got.end(), [&](const Point& g) { return near(g, p); }))
            return ::testing::AssertionFailure() << "missing vertex " << text(p);
    for (const auto& g : got)
        if (std::none_of(want.begin(), want.end(), [&](const Point& p) { return near(g, p); }))
            return ::testing::AssertionFailure() << "not a vertex " << text(g);
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " points for " << want.size() << " vertices";
    return ::testing::AssertionSuccess();
}

MixtureConstraint constraint(double lower, Point c, double upper) {
    MixtureConstraint k;
    k.lower = lower;
    k.c = std::move(c);
    k.upper = upper;
    return k;
}

TEST_F(MixtureGeometryTest, RelativeComparison) {
    EXPECT_EQ(mCompareWithTolerance(1.0, 1.0 + 1e-13), 0);
    EXPECT_EQ(mCompareWithTolerance(1.0, 1.0 + 1e-11), 2);
    EXPECT_EQ(mCompareWithTolerance(0.0, 1e-300), 2);
    EXPECT_EQ(mCompareWithTolerance(0.0, 0.0), 0);
    EXPECT_EQ(mCompareWithTolerance(2.0, 1.0), 1);
}

TEST_F(MixtureGeometryTest, SimplexCentroidPointsAreTheSubsetCentroids) {
    for (INT4 q = 2; q <= 6; ++q) {
        const auto points = mBuildSimplexCentroidPoints(q);
        ASSERT_EQ(points.size(), static_cast<std::size_t>((1 << q) - 1));
        std::set<std::vector<INT4>> subsets;
        for (const auto& p : points) {
            std::vector<INT4> s;
            for (INT4 i = 0; i < q; ++i)
                if (p.x[static_cast<std::size_t>(i)] > 0)
                    s.push_back(i);
            const double share = 1.0 / static_cast<double>(s.size());
            for (INT4 i : s)
                EXPECT_DOUBLE_EQ(p.x[static_cast<std::size_t>(i)], share);
            EXPECT_EQ(p.type, static_cast<INT4>(s.size()) == q ? 0 : static_cast<INT4>(s.size()));
            subsets.insert(s);
        }
        EXPECT_EQ(subsets.size(), points.size());
    }
    const auto three = mBuildSimplexCentroidPoints(3);
    const std::vector<INT4> types = {1, 1, 1, 2, 2, 2, 0};
    for (std::size_t k = 0; k < types.size(); ++k)
        EXPECT_EQ(three[k].type, types[k]);
    EXPECT_EQ(three[4].x, (Point{0.5, 0.0, 0.5}));
}

TEST_F(MixtureGeometryTest, SimplexLatticePointsAreAllCompositionsInDecreasingOrder) {
    for (INT4 q = 2; q <= 5; ++q)
        for (INT4 m = 1; m <= 5; ++m) {
            const auto points = mBuildSimplexLatticePoints(q, m);
            double count = 1.0;
            for (INT4 i = 1; i <= m; ++i)
                count = count * (q - 1 + i) / i;
            ASSERT_EQ(points.size(), static_cast<std::size_t>(std::lround(count))) << q << " " << m;
            std::vector<std::vector<INT4>> seen;
            for (const auto& p : points) {
                std::vector<INT4> v;
                INT4 sum = 0, positive = 0;
                for (double x : p.x) {
                    v.push_back(static_cast<INT4>(std::lround(x * m)));
                    EXPECT_NEAR(x * m, v.back(), 1e-12);
                    sum += v.back();
                    positive += v.back() > 0;
                }
                EXPECT_EQ(sum, m);
                const bool centre =
                    m % q == 0 && std::all_of(v.begin(), v.end(), [&](INT4 e) { return e == m / q; });
                EXPECT_EQ(p.type, centre ? 0 : positive);
                if (!seen.empty()) {
                    EXPECT_TRUE(v < seen.back()); // strictly decreasing lexicographic order
                }
                seen.push_back(v);
            }
        }
    const auto q3m2 = mBuildSimplexLatticePoints(3, 2);
    const std::vector<INT4> types = {1, 2, 2, 1, 2, 1};
    for (std::size_t k = 0; k < types.size(); ++k)
        EXPECT_EQ(q3m2[k].type, types[k]);
}

TEST_F(MixtureGeometryTest, BoundaryCounts) {
    EXPECT_EQ(mCountMixtureBoundaries({0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}), (std::vector<INT4>{6, 6, 1}));
    EXPECT_EQ(mCountMixtureBoundaries({0, 0, 0, 0}, {1, 1, 1, 1}), (std::vector<INT4>{4, 6, 4, 1}));
}

TEST_F(MixtureGeometryTest, BoundsCheck) {
    struct Case {
        INT4 mode;
        Point L, U;
        bool ok;
        Point wantL, wantU;
        INT4 adjusted;
    };
    const Case cases[] = {
        {1, {0, 0, 0}, {1, 1, 1}, true, {0, 0, 0}, {1, 1, 1}, 0},
        {1, {0.1, 0.2, 0.3}, {1, 1, 1}, true, {0.1, 0.2, 0.3}, {0.5, 0.6, 0.7}, 1},
        {1, {0, 0, 0}, {0.5, 0.5, 0.5}, false, {}, {}, 0},
        {0, {0, 0, 0}, {0.5, 0.5, 0.5}, true, {0, 0, 0}, {0.5, 0.5, 0.5}, 0},
        {0, {0.5, 0.25, 0.25}, {1, 1, 1}, false, {}, {}, 0}, // lower bounds sum to the total
        {0, {0, 0, 0}, {1.0000001, 1, 1}, false, {}, {}, 0}, // an upper bound above the total
    };
    for (const Case& c : cases) {
        Point L = c.L, U = c.U;
        INT4 adjusted = 0;
        const bool ok = mCheckMixtureBounds(c.mode, 1.0, L, U, adjusted);
        EXPECT_EQ(ok, c.ok);
        mSetErrorCount(0);
        mClearMessages();
        if (!ok || !c.ok)
            continue;
        for (std::size_t i = 0; i < L.size(); ++i) {
            EXPECT_NEAR(L[i], c.wantL[i], 1e-15);
            EXPECT_NEAR(U[i], c.wantU[i], 1e-15);
        }
        EXPECT_EQ(adjusted, c.adjusted);
    }
}

TEST_F(MixtureGeometryTest, ExtremeVerticesEqualAnIndependentEnumeration) {
    const double M = kMissingValue;
    struct Case {
        const char* name;
        Point L, U;
        std::vector<MixtureConstraint> cons;
    };
    const std::vector<Case> cases = {
        {"hexagon", {0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}, {}},
        {"simplex", {0, 0, 0, 0}, {1, 1, 1, 1}, {}},
        {"x1+x2<=0.5", {0, 0, 0}, {1, 1, 1}, {constraint(M, {1, 1, 0}, 0.5)}},
        // Degenerate: three bounds meet at (0.5, 0.5, 0) and the constraint passes through a vertex.
        {"degenerate bounds", {0, 0, 0}, {0.5, 0.5, 1}, {}},
        {"constraint through a vertex", {0, 0, 0}, {0.5, 0.5, 1}, {constraint(M, {1, 1, 0}, 0.5)}},
        {"two-sided",
         {0.1, 0.05, 0.2, 0},
         {0.6, 0.5, 0.7, 0.3},
         {constraint(0.3, {1, 1, 0, 0}, 0.6), constraint(M, {0, 1, 1, 2}, 0.9)}},
        {"redundant", {0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}, {constraint(0.0, {1, 1, 1}, 2.0)}},
        {"five components",
         {0.05, 0.1, 0, 0.15, 0.1},
         {0.4, 0.5, 0.3, 0.45, 0.35},
         {constraint(0.2, {1, 0, 1, 0, 0}, M), constraint(M, {0, 2, 0, 1, 1}, 0.9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point L = c.L, U = c.U;
        std::vector<MixtureConstraint> cons = c.cons;
        INT4 adjusted = 0;
        const auto ev = mComputeExtremeVertices(static_cast<INT4>(L.size()), cons, 1.0, L, U, adjusted, 3000);
        EXPECT_TRUE(sameSets(ev.points, enumerateVertices(c.L, c.U, c.cons), 1e-9));
    }
}

TEST_F(MixtureGeometryTest, RandomConstrainedRegionsEqualTheEnumeration) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    INT4 compared = 0;
    for (INT4 trial = 0; trial < 300; ++trial) {
        const INT4 q = 3 + trial % 3;
        Point L(static_cast<std::size_t>(q)), U(static_cast<std::size_t>(q));
        for (INT4 i = 0; i < q; ++i) {
            L[static_cast<std::size_t>(i)] = std::round(u(random) * 0.2 / q * 100) / 100;
            U[static_cast<std::size_t>(i)] = std::round((0.3 + u(random) * 0.7) * 100) / 100;
        }
        std::vector<MixtureConstraint> cons;
        const INT4 count = trial % 3;
        for (INT4 k = 0; k < count; ++k) {
            Point c(static_cast<std::size_t>(q));
            for (double& v : c)
                v = std::round(u(random) * 4) / 2; // 0, 0.5, ... 2: coefficients often equal
            const double mid = std::inner_product(c.begin(), c.end(), Point(c.size(), 1.0 / q).begin(), 0.0);
            const double lower = u(random) < 0.5 ? std::round(mid * 0.6 * 100) / 100 : kMissingValue;
            const double upper = u(random) < 0.7 || lower >= kMissingValue
                                     ? std::round(mid * 1.3 * 100) / 100 + 0.01
                                     : kMissingValue;
            cons.push_back(constraint(lower, c, upper));
        }
        Point l = L, h = U;
        INT4 adjusted = 0;
        if (!mCheckMixtureBounds(0, 1.0, l, h, adjusted)) {
            mSetErrorCount(0);
            mClearMessages();
            continue;
        }
        const auto want = enumerateVertices(l, h, cons);
        if (want.empty())
            continue; // an inconsistent constraint is ignored, not enumerated
        auto cut = cons;
        Point l2 = l, h2 = h;
        const auto ev = mComputeExtremeVertices(q, cut, 1.0, l2, h2, adjusted, 3000);
        EXPECT_TRUE(sameSets(ev.points, want, 1e-7)) << "trial " << trial;
        ++compared;
    }
    EXPECT_GT(compared, 150);
}

TEST_F(MixtureGeometryTest, ConstraintFlagsAndTightenedBounds) {
    const double M = kMissingValue;
    Point L = {0, 0, 0}, U = {1, 1, 1};
    std::vector<MixtureConstraint> cons = {constraint(M, {1, 1, 0}, 0.5), constraint(0.0, {1, 1, 1}, 2.0),
                                           constraint(0.1, {1, 0, 0}, M), constraint(M, {0, 1, 0}, -1.0)};
    INT4 adjusted = 0;
    const auto ev = mComputeExtremeVertices(3, cons, 1.0, L, U, adjusted, 3000);
    EXPECT_EQ(cons[0].flag, 0);
    EXPECT_EQ(cons[1].flag, 3); // both sides satisfied everywhere
    EXPECT_EQ(cons[2].flag, 0);
    EXPECT_EQ(cons[3].flag, 2); // no point satisfies it: flagged and ignored
    EXPECT_EQ(adjusted, 1);
    EXPECT_NEAR(L[0], 0.1, 1e-12);
    EXPECT_NEAR(U[0], 0.5, 1e-12);
    EXPECT_NEAR(L[2], 0.5, 1e-12);
    EXPECT_NEAR(U[2], 0.9, 1e-12);
    mDropRedundantConstraints(cons);
    EXPECT_EQ(cons.size(), 2u);
    EXPECT_EQ(ev.points.size(), 3u); // a triangle: (0.5, 0, 0.5), (0.1, 0, 0.9), (0.1, 0.4, 0.5)
}

TEST_F(MixtureGeometryTest, FaceCentroidsOfTheHexagon) {
    Point L = {0.1, 0.1, 0.1}, U = {0.5, 0.5, 0.5};
    std::vector<MixtureConstraint> none;
    INT4 adjusted = 0;
    const auto ev = mComputeExtremeVertices(3, none, 1.0, L, U, adjusted, 3000);
    auto points = ev.points;
    ASSERT_TRUE(mAddFaceCentroids(3, ev, 6, 1, points, 3000));
    EXPECT_EQ(points.size(), 12u);
    ASSERT_TRUE(mAddFaceCentroids(3, ev, 6, 0, points, 3000));
    ASSERT_EQ(points.size(), 13u);
    for (double x : points.back())
        EXPECT_NEAR(x, 1.0 / 3.0, 1e-12);
}

} // namespace

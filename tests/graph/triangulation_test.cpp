// The triangulation of scattered points is a Delaunay triangulation: no point lies strictly inside
// the circumcircle of a triangle, on 10^4 random points and on a lattice (every four neighbours on
// one circle); the triangles tile the convex hull (Euler's count); and degenerate input is
// refused with the message the contour and surface plots give.
#include "graph/surfaces/mesh_interpolation.h"
#include "graph/surfaces/triangulation.h"
#include "services/ksx_message.h"
#include "support/session_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using TriangulationTest = SessionFixture;

// Whether d lies strictly inside the circumcircle of the counterclockwise triangle a, b, c, by more
// than the rounding of the determinant.
bool strictlyInside(const double* x, const double* y, INT4 a, INT4 b, INT4 c, INT4 d) {
    const double adx = x[a] - x[d], ady = y[a] - y[d];
    const double bdx = x[b] - x[d], bdy = y[b] - y[d];
    const double cdx = x[c] - x[d], cdy = y[c] - y[d];
    const double ad = adx * adx + ady * ady, bd = bdx * bdx + bdy * bdy, cd = cdx * cdx + cdy * cdy;
    const double det =
        adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
    const double scale = (std::fabs(adx) + std::fabs(ady)) * (std::fabs(bdx) + std::fabs(bdy)) *
                         (std::fabs(cdx) + std::fabs(cdy)) * (ad + bd + cd);
    return det > 1e-10 * scale;
}

// Counts the triangles whose circumcircle holds another point, looking only at the points of the
// buckets that the circle's bounding box covers.
std::size_t emptyCircleViolations(const std::vector<double>& x, const std::vector<double>& y,
                                  const Triangulation& t) {
    const double lo = 0, hi = 1;
    const int cells = 64;
    std::vector<std::vector<INT4>> bucket(static_cast<std::size_t>(cells * cells));
    auto cellOf = [&](double v) {
        return std::clamp(static_cast<int>((v - lo) / (hi - lo) * cells), 0, cells - 1);
    };
    for (std::size_t k = 0; k < x.size(); ++k)
        bucket[static_cast<std::size_t>(cellOf(x[k]) + cells * cellOf(y[k]))].push_back(static_cast<INT4>(k));
    std::size_t bad = 0;
    for (const auto& tri : t.triangles) {
        const INT4 a = tri[0] - 1, b = tri[1] - 1, c = tri[2] - 1;
        // the circumcentre and radius
        const double bx = x[b] - x[a], by = y[b] - y[a], cx = x[c] - x[a], cy = y[c] - y[a];
        const double d = 2 * (bx * cy - by * cx);
        const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
        const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
        const double r = std::hypot(ux, uy), ox = x[a] + ux, oy = y[a] + uy;
        const int x0 = cellOf(ox - r), x1 = cellOf(ox + r), y0 = cellOf(oy - r), y1 = cellOf(oy + r);
        for (int j = y0; j <= y1; ++j)
            for (int i = x0; i <= x1; ++i)
                for (INT4 p : bucket[static_cast<std::size_t>(i + cells * j)])
                    if (p != a && p != b && p != c && strictlyInside(x.data(), y.data(), a, b, c, p))
                        ++bad;
    }
    return bad;
}

std::size_t hullCount(const Triangulation& t, INT4 n) {
    std::size_t h = 0;
    for (INT4 k = 1; k <= n; ++k) {
        bool boundary = false;
        mNodeNeighbours(k, t, boundary);
        h += boundary ? 1 : 0;
    }
    return h;
}

TEST_F(TriangulationTest, TenThousandRandomPointsAreDelaunay) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const INT4 n = 10000;
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (INT4 k = 0; k < n; ++k) {
        x[static_cast<std::size_t>(k)] = u(rng);
        y[static_cast<std::size_t>(k)] = u(rng);
    }
    INT4 ier = -1;
    const Triangulation t = mTriangulatePoints(n, x.data(), y.data(), ier);
    ASSERT_EQ(ier, 0);
    // a triangulation of n points with h on the hull has 2n - h - 2 triangles
    EXPECT_EQ(t.triangles.size(), 2 * static_cast<std::size_t>(n) - hullCount(t, n) - 2);
    for (const auto& tri : t.triangles) {
        const INT4 a = tri[0] - 1, b = tri[1] - 1, c = tri[2] - 1;
        const double turn = (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
        ASSERT_GT(turn, 0); // counterclockwise, not flat
    }
    EXPECT_EQ(emptyCircleViolations(x, y, t), 0u);
}

TEST_F(TriangulationTest, LatticeAndCollinearStartsAreDelaunay) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
    };
    std::vector<Case> cases;
    Case lattice{"a 20 x 20 lattice in scrambled order", {}, {}};
    std::vector<int> order(400);
    for (int k = 0; k < 400; ++k)
        order[static_cast<std::size_t>(k)] = (k * 137) % 400;
    for (int k : order) {
        lattice.x.push_back((k % 20) / 19.0);
        lattice.y.push_back((k / 20) / 19.0);
    }
    cases.push_back(lattice);
    // many points on a line before the first one off it, then points on both sides
    Case line{"fifty collinear points first", {}, {}};
    for (int k = 0; k < 50; ++k) {
        line.x.push_back(((k * 17) % 50) / 49.0);
        line.y.push_back(0.5);
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; k < 200; ++k) {
        line.x.push_back(u(rng));
        line.y.push_back(u(rng));
    }
    cases.push_back(line);
    for (const Case& c : cases) {
        const INT4 n = static_cast<INT4>(c.x.size());
        INT4 ier = -1;
        const Triangulation t = mTriangulatePoints(n, c.x.data(), c.y.data(), ier);
        ASSERT_EQ(ier, 0) << c.what;
        EXPECT_EQ(t.triangles.size(), 2 * static_cast<std::size_t>(n) - hullCount(t, n) - 2) << c.what;
        EXPECT_EQ(emptyCircleViolations(c.x, c.y, t), 0u) << c.what;
    }
}

TEST_F(TriangulationTest, DegenerateInputGivesItsMessage) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        const char* message; // "" for an internal error
    } cases[] = {
        {"collinear", {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, "All points are collinear."},
        {"duplicates", {0, 1, 0, 1, 0}, {0, 0, 1, 1, 0}, "Data contains duplicate (x,y) coordinates."},
        {"two points", {0, 1}, {0, 1}, ""},
    };
    const double mx[] = {0, 1}, my[] = {0, 1};
    for (const Case& c : cases) {
        std::vector<double> z(c.x.size(), 1.0), zm(4, 9.0);
        EXPECT_NE(mInterpolateMesh(static_cast<INT4>(c.x.size()), c.x.data(), c.y.data(), z.data(), 2, 2, mx,
                                   my, zm.data(), 2),
                  0)
            << c.what;
        EXPECT_GT(mGetErrorCount(), 0) << c.what;
        mFlushMessagesKeepState();
        const std::string text = sessionText();
        if (*c.message != '\0') {
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        }
        mSetErrorCount(0);
    }
    INT4 ier = 0;
    const double x[] = {0, 1}, y[] = {0, 1};
    mTriangulatePoints(2, x, y, ier);
    EXPECT_EQ(ier, 1);
}

} // namespace

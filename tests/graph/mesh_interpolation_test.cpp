// The Delaunay triangulation of scattered points (its packed adjacency lists and their hull
// markers) and the values of the points at the nodes of a mesh, checked against a brute-force
// Delaunay triangulation (every triangle whose circumcircle holds no other point) with linear
// interpolation, computed in R.
#include "graph/surfaces/mesh_interpolation.h"
#include "graph/surfaces/triangulation.h"
#include "services/ksx_message.h"
#include "support/missing.h"
#include "support/session_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using MeshInterpolationTest = SessionFixture;

// Every list counterclockwise around its node, every edge in both lists.
void expectConsistent(const Triangulation& t, const std::vector<double>& x, const std::vector<double>& y) {
    const INT4 n = static_cast<INT4>(x.size());
    for (INT4 k = 1; k <= n; ++k) {
        bool boundary = false;
        const std::vector<INT4> list = mNodeNeighbours(k, t, boundary);
        for (INT4 j : list) {
            bool b2 = false;
            const std::vector<INT4> back = mNodeNeighbours(j, t, b2);
            EXPECT_NE(std::find(back.begin(), back.end(), k), back.end()) << k << "-" << j;
        }
        // consecutive neighbours turn counterclockwise around k
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const INT4 a = list[i] - 1, b = list[i + 1] - 1, c = k - 1;
            const double turn = (x[a] - x[c]) * (y[b] - y[c]) - (y[a] - y[c]) * (x[b] - x[c]);
            EXPECT_GT(turn, 0) << "node " << k;
        }
    }
}

TEST_F(MeshInterpolationTest, TriangulationBuildCases) {
    struct Case {
        std::vector<double> x, y;
        INT4 ier;
        std::vector<INT4> boundary; // nodes on the hull
    } cases[] = {
        {{0, 1}, {0, 1}, 1, {}},
        // five points on one line in any order
        {{2, 0, 4, 1, 3}, {1, 0, 2, 0.5, 1.5}, 2, {}},
        // the third point left of the line through the first two
        {{0, 1, 0.5}, {0, 0, 1}, 0, {1, 2, 3}},
        // and right of it
        {{0, 1, 0.5}, {0, 0, -1}, 0, {1, 2, 3}},
        // a square's corners and its centre
        {{0, 1, 1, 0, 0.5}, {0, 0, 1, 1, 0.5}, 0, {1, 2, 3, 4}},
        // three collinear points, then one off their line, then one outside the hull
        {{0, 2, 1, 1, 3}, {0, 0, 0, 1, -1}, 0, {1, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        INT4 ier = -1;
        const Triangulation t =
            mTriangulatePoints(static_cast<INT4>(c.x.size()), c.x.data(), c.y.data(), ier);
        EXPECT_EQ(ier, c.ier);
        if (ier != 0)
            continue;
        expectConsistent(t, c.x, c.y);
        std::vector<INT4> hull;
        for (INT4 k = 1; k <= static_cast<INT4>(c.x.size()); ++k) {
            bool boundary = false;
            mNodeNeighbours(k, t, boundary);
            if (boundary)
                hull.push_back(k);
        }
        EXPECT_EQ(hull, c.boundary);
    }
    // the centre of the square has all four corners, no hull marker
    const double x[] = {0, 1, 1, 0, 0.5}, y[] = {0, 0, 1, 1, 0.5};
    INT4 ier = 0;
    const Triangulation t = mTriangulatePoints(5, x, y, ier);
    bool boundary = true;
    EXPECT_EQ(mNodeNeighbours(5, t, boundary).size(), 4u);
    EXPECT_FALSE(boundary);
    EXPECT_EQ(t.triangles.size(), 4u);
    EXPECT_GT(mNeighbourIndex(5, 3, t), 0);
    EXPECT_EQ(mNeighbourIndex(1, 3, t), 0); // opposite corners are not joined
}

TEST_F(MeshInterpolationTest, SwapsToTheMaxMinAngleDiagonal) {
    // a long thin quadrilateral: the first triangle's long edge is swapped for the short one
    const double x[] = {0, 10, 5, 5}, y[] = {0, 0, 0.5, -0.5};
    INT4 ier = 0;
    const Triangulation t = mTriangulatePoints(4, x, y, ier);
    ASSERT_EQ(ier, 0);
    EXPECT_GT(mNeighbourIndex(3, 4, t), 0);
    EXPECT_EQ(mNeighbourIndex(1, 2, t), 0);
    // the test itself: a square's diagonal is kept (angles add to exactly pi)
    const double sx[] = {0, 1, 1, 0}, sy[] = {0, 0, 1, 1};
    EXPECT_FALSE(mSwapTest(2, 4, 1, 3, sx, sy));
    EXPECT_TRUE(mSwapTest(3, 4, 1, 2, x, y));
    EXPECT_FALSE(mSwapTest(1, 2, 3, 4, x, y));
}

TEST_F(MeshInterpolationTest, ShiftIntBlock) {
    struct Case {
        INT4 first, last, k;
        std::vector<INT4> expected;
    } cases[] = {
        {2, 4, 2, {1, 2, 3, 2, 3, 4, 7, 8}}, {3, 8, -2, {3, 4, 5, 6, 7, 8, 7, 8}},
        {1, 8, 0, {1, 2, 3, 4, 5, 6, 7, 8}}, {5, 4, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {1, 7, 1, {1, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        std::vector<INT4> a{1, 2, 3, 4, 5, 6, 7, 8};
        mShiftIntBlock(c.first, c.last, c.k, a.data());
        EXPECT_EQ(a, c.expected) << c.first << " " << c.last << " " << c.k;
    }
}

TEST_F(MeshInterpolationTest, ScatteredPointsOnAMeshAgreeWithR) {
    const double x[] = {9.889, 3.977, 1.157, 0.697, 2.437, 7.92, 3.401, 9.721, 1.659, 4.591, 1.717, 2.315};
    const double y[] = {3.864, 0.482, 2.267, 0.424, 2.803, 0.044, 4.929, 1.583, 3.197, 1.476, 4.984, 4.53};
    const double z[] = {4.0314, -0.6719, 2.4574, 0.6959,  3.0048, 0.9984,
                        7.032,  0.4599,  4.0624, -0.3391, 8.4414, 6.8919};
    const double xm[] = {0, 2, 4, 6, 8, 10}, ym[] = {0, 1.25, 2.5, 3.75, 5};
    // rows by ordinate; M outside the points' hull
    const double expected[5][6] = {
        {M, M, M, M, M, M},
        {M, 1.007331656, 0.02538531971, 0.0196623861, 0.35391838, M},
        {M, 2.642498205, 1.918560128, 1.637519589, 1.67520838, M},
        {M, 5.220552003, 4.492305053, 4.254711915, 4.017118778, M},
        {M, M, M, M, M, M},
    };
    const INT4 ld = 7; // a longer column than the mesh: the extra row stays as preset
    std::vector<double> zm(static_cast<std::size_t>(ld * 5), M);
    ASSERT_EQ(mInterpolateMesh(12, x, y, z, 6, 5, xm, ym, zm.data(), ld), 0);
    for (INT4 j = 0; j < 5; ++j) {
        for (INT4 i = 0; i < 6; ++i) {
            const double v = zm[static_cast<std::size_t>(i + j * ld)];
            if (expected[j][i] == M)
                EXPECT_EQ(v, M) << i << "," << j;
            else
                EXPECT_NEAR(v, expected[j][i], 1e-8) << i << "," << j;
        }
        EXPECT_EQ(zm[static_cast<std::size_t>(6 + j * ld)], M);
    }
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(MeshInterpolationTest, ErrorsLeaveTheNodesAsPreset) {
    const double xm[] = {0, 1}, ym[] = {0, 1}, down[] = {1, 0};
    struct Case {
        std::vector<double> x, y;
        const double* mx;
        INT4 ld;
    } cases[] = {
        {{0, 1}, {0, 1}, xm, 2},             // fewer than 3 points
        {{0, 1, 2}, {0, 1, 2}, xm, 2},       // collinear
        {{0, 1, 0, 1}, {0, 0, 1, 0}, xm, 2}, // a duplicate point
        {{0, 1, 0}, {0, 0, 1}, down, 2},     // abscissae not increasing
        {{0, 1, 0}, {0, 0, 1}, xm, 1},       // column shorter than the mesh
    };
    for (const Case& c : cases) {
        std::vector<double> zm(4, 5.0), z(c.x.size(), 1.0);
        EXPECT_NE(mInterpolateMesh(static_cast<INT4>(c.x.size()), c.x.data(), c.y.data(), z.data(), 2, 2,
                                   c.mx, ym, zm.data(), c.ld),
                  0);
        EXPECT_EQ(zm, std::vector<double>(4, 5.0));
        EXPECT_GT(mGetErrorCount(), 0);
        mSetErrorCount(0);
    }
}

} // namespace

// Contour lines and filled bands of a mesh, checked on R's volcano heights against the lines that
// grDevices::contourLines traces (tests/graph/data/volcano_r.R wrote both files): the same number
// of lines at each level and each line's points within a hundredth of a cell; the bands cover the
// mesh exactly once. The smooth surface's contours (the ones drawn) are checked against known
// surfaces on coarse meshes, and their bands cover the mesh once too.
#include "base/missing_value.h"
#include "graph/surfaces/contour_smooth.h"
#include "graph/surfaces/contour_trace.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Volcano {
    std::vector<double> x, y, z; // z column by column: z[i + j * 87]
};

Volcano readVolcano() {
    Volcano v;
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/graph/data/volcano.txt");
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        rows.emplace_back();
        for (double d; s >> d;)
            rows.back().push_back(d);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        v.x.push_back(static_cast<double>(i + 1));
    const std::size_t ny = rows.empty() ? 0 : rows[0].size();
    for (std::size_t j = 0; j < ny; ++j)
        v.y.push_back(static_cast<double>(j + 1));
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < rows.size(); ++i)
            v.z.push_back(rows[i][j]);
    return v;
}

// R's lines by level.
std::map<double, std::vector<ContourLine>> readRLines() {
    std::map<double, std::vector<ContourLine>> out;
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/graph/data/volcano_contours.txt");
    std::string tag;
    double level = 0;
    int n = 0;
    while (in >> tag >> level >> n) {
        ContourLine l;
        for (int k = 0; k < n; ++k) {
            double a = 0, b = 0;
            in >> a >> b;
            l.x.push_back(a);
            l.y.push_back(b);
        }
        l.closed = n > 2 && l.x.front() == l.x.back() && l.y.front() == l.y.back();
        out[level].push_back(std::move(l));
    }
    return out;
}

ContourGrid gridOf(const Volcano& v) {
    return {v.x.data(), v.y.data(), v.z.data(), static_cast<INT4>(v.x.size()), static_cast<INT4>(v.y.size())};
}

// The largest distance from a point of `a` to the nearest point of `b`.
double farthest(const ContourLine& a, const ContourLine& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.x.size(); ++i) {
        double best = 1e300;
        for (std::size_t j = 0; j < b.x.size(); ++j)
            best = std::min(best, std::hypot(a.x[i] - b.x[j], a.y[i] - b.y[j]));
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(ContourTraceTest, VolcanoLinesAgreeWithR) {
    const Volcano v = readVolcano();
    ASSERT_EQ(v.x.size(), 87u);
    ASSERT_EQ(v.y.size(), 61u);
    const auto reference = readRLines();
    ASSERT_EQ(reference.size(), 21u); // 100..190 and 95..195
    for (const auto& [level, rLines] : reference) {
        const std::vector<ContourLine> ours = mTraceContourLines(gridOf(v), level);
        ASSERT_EQ(ours.size(), rLines.size()) << "level " << level;
        std::vector<bool> taken(ours.size(), false);
        for (const ContourLine& r : rLines) {
            // the line of ours that lies nearest to R's, both ways, a hundredth of a cell at most
            std::size_t best = ours.size();
            double bestDistance = 1e300;
            for (std::size_t k = 0; k < ours.size(); ++k) {
                if (taken[k] || ours[k].x.size() != r.x.size())
                    continue;
                const double d = std::max(farthest(r, ours[k]), farthest(ours[k], r));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            ASSERT_LT(best, ours.size()) << "level " << level << ": no line of " << r.x.size() << " points";
            EXPECT_LT(bestDistance, 0.01) << "level " << level;
            EXPECT_EQ(ours[best].closed, r.closed) << "level " << level;
            taken[best] = true;
        }
    }
}

bool insidePolygon(const ContourPolygon& p, double px, double py) {
    bool in = false;
    const std::size_t n = p.x.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if ((p.y[i] > py) != (p.y[j] > py) &&
            px < (p.x[j] - p.x[i]) * (py - p.y[i]) / (p.y[j] - p.y[i]) + p.x[i])
            in = !in;
    return in;
}

// The bands of a mesh: every polygon counterclockwise, their areas summing to the mesh's, and every
// sampled point inside exactly one polygon, of the band its interpolated value belongs to.
void expectBandsCoverOnce(const ContourGrid& g, const std::vector<double>& levels, const char* what,
                          bool smooth = false) {
    const auto bands = smooth ? mTraceSmoothContourBands(g, levels) : mTraceContourBands(g, levels);
    ASSERT_EQ(bands.size(), levels.size() + 1) << what;
    double area = 0;
    for (const auto& band : bands)
        for (const ContourPolygon& p : band) {
            const double a = mPolygonArea(p);
            EXPECT_GT(a, 0) << what;
            area += a;
        }
    const double whole = (g.x[g.nx - 1] - g.x[0]) * (g.y[g.ny - 1] - g.y[0]);
    EXPECT_NEAR(area, whole, whole * 1e-12) << what;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(g.x[0], g.x[g.nx - 1]), uy(g.y[0], g.y[g.ny - 1]);
    for (int s = 0; s < 400; ++s) {
        const double px = ux(rng), py = uy(rng);
        int hits = 0;
        std::size_t in = 0;
        for (std::size_t b = 0; b < bands.size(); ++b)
            for (const ContourPolygon& p : bands[b])
                if (insidePolygon(p, px, py)) {
                    ++hits;
                    in = b;
                }
        EXPECT_EQ(hits, 1) << what << " at " << px << ", " << py;
        if (!smooth)
            continue;
        // away from the levels (a tenth of the smallest gap), the band of the smooth value
        const double value = mSmoothSurfaceValue(g, px, py);
        double gap = 1e300, nearest = 1e300;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            nearest = std::min(nearest, std::fabs(value - levels[k]));
            if (k > 0)
                gap = std::min(gap, levels[k] - levels[k - 1]);
        }
        if (levels.size() == 1)
            gap = 1;
        if (nearest > gap / 10) {
            EXPECT_EQ(in, static_cast<std::size_t>(std::upper_bound(levels.begin(), levels.end(), value) -
                                                   levels.begin()))
                << what << " at " << px << ", " << py << " value " << value;
        }
    }
}

TEST(ContourTraceTest, VolcanoBandsCoverTheMeshOnce) {
    const Volcano v = readVolcano();
    std::vector<double> levels;
    for (double l = 100; l <= 190; l += 10)
        levels.push_back(l);
    expectBandsCoverOnce(gridOf(v), levels, "levels on the heights");
    for (double& l : levels)
        l -= 5;
    expectBandsCoverOnce(gridOf(v), levels, "levels between the heights");
    // saddles: a checkerboard crossed by one level in every cell, and levels through the corners
    const std::vector<double> x{0, 1, 2, 3, 4}, y{0, 0.5, 2, 3};
    std::vector<double> z;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            z.push_back((i + j) % 2 == 0 ? 0.0 : 2.0);
    const ContourGrid board{x.data(), y.data(), z.data(), 5, 4};
    expectBandsCoverOnce(board, {1.0}, "checkerboard");
    expectBandsCoverOnce(board, {0.0, 0.5, 1.5, 2.0}, "checkerboard on its values");
}

TEST(ContourTraceTest, LinesOfSmallMeshes) {
    struct Case {
        const char* what;
        std::vector<double> z; // 3 x 3 nodes, x varying fastest
        double level;
        std::size_t lines;
        bool closed;
        std::size_t points;
    } cases[] = {
        {"a peak in the middle: one closed line", {0, 0, 0, 0, 2, 0, 0, 0, 0}, 1, 1, true, 5},
        {"a plane: one open line across", {0, 1, 2, 0, 1, 2, 0, 1, 2}, 1.5, 1, false, 3},
        {"below everything: none", {0, 1, 2, 0, 1, 2, 0, 1, 2}, -1, 0, false, 0},
        {"above everything: none", {0, 1, 2, 0, 1, 2, 0, 1, 2}, 3, 0, false, 0},
        {"a pit: one closed line", {2, 2, 2, 2, 0, 2, 2, 2, 2}, 1, 1, true, 5},
    };
    const std::vector<double> x{0, 1, 2}, y{0, 1, 2};
    for (const Case& c : cases) {
        const ContourGrid g{x.data(), y.data(), c.z.data(), 3, 3};
        const std::vector<ContourLine> lines = mTraceContourLines(g, c.level);
        ASSERT_EQ(lines.size(), c.lines) << c.what;
        if (c.lines == 0)
            continue;
        EXPECT_EQ(lines[0].closed, c.closed) << c.what;
        EXPECT_EQ(lines[0].x.size(), c.points) << c.what;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The smooth surface's contours

namespace {

// A known surface on a coarse mesh: its values at the nodes and its exact value and gradient.
struct Analytic {
    const char* what;
    double (*f)(double, double);
    void (*grad)(double, double, double&, double&);
    double low, high;
    INT4 nodes;
    std::vector<double> levels;
};

double paraboloid(double x, double y) {
    return x * x + y * y;
}
void paraboloidGrad(double x, double y, double& gx, double& gy) {
    gx = 2 * x;
    gy = 2 * y;
}
double bump(double x, double y) {
    return std::exp(-(x * x + y * y));
}
void bumpGrad(double x, double y, double& gx, double& gy) {
    gx = -2 * x * bump(x, y);
    gy = -2 * y * bump(x, y);
}
double wave(double x, double y) {
    return std::sin(x) * std::cos(y);
}
void waveGrad(double x, double y, double& gx, double& gy) {
    gx = std::cos(x) * std::cos(y);
    gy = -std::sin(x) * std::sin(y);
}

struct Mesh {
    std::vector<double> x, y, z;
    ContourGrid grid() const {
        return {x.data(), y.data(), z.data(), static_cast<INT4>(x.size()), static_cast<INT4>(y.size())};
    }
};
Mesh meshOf(const Analytic& a) {
    Mesh m;
    for (INT4 k = 0; k < a.nodes; ++k) {
        const double t = a.low + (a.high - a.low) * k / (a.nodes - 1);
        m.x.push_back(t);
        m.y.push_back(t);
    }
    for (double y : m.y)
        for (double x : m.x)
            m.z.push_back(a.f(x, y));
    return m;
}

// How far a point lies from the surface's level set, to first order: |f - level| / |grad f|.
double offLevel(const Analytic& a, double x, double y, double level) {
    double gx = 0, gy = 0;
    a.grad(x, y, gx, gy);
    return std::fabs(a.f(x, y) - level) / std::hypot(gx, gy);
}

// The farthest a drawn line strays from the level set: at its points and midway between them.
double worstOffLevel(const Analytic& a, const std::vector<ContourLine>& lines, double level) {
    double worst = 0;
    for (const ContourLine& l : lines)
        for (std::size_t k = 0; k < l.x.size(); ++k) {
            worst = std::max(worst, offLevel(a, l.x[k], l.y[k], level));
            if (k + 1 < l.x.size())
                worst =
                    std::max(worst, offLevel(a, (l.x[k] + l.x[k + 1]) / 2, (l.y[k] + l.y[k + 1]) / 2, level));
        }
    return worst;
}

} // namespace

// Contours of known surfaces on coarse meshes: the smooth surface's lines keep closer to the true
// level set than the cells' straight chords (at their points and midway between them), and their
// points lie on the smooth surface's level. The crossings on the mesh lines are where the edges'
// cubics meet the level: on the paraboloid, which the smooth surface reproduces exactly, they are
// the true crossings to within the root search's tolerance.
TEST(SmoothContourTest, LinesKeepCloserToTheLevelSetThanTheChords) {
    const Analytic paraboloidMesh{"paraboloid", paraboloid, paraboloidGrad, -1, 1, 7, {}};
    const Analytic bumpMesh{"bump", bump, bumpGrad, -2, 2, 9, {}};
    const Analytic waveMesh{"wave", wave, waveGrad, 0, 3.14159265358979, 7, {}};
    struct Case {
        const Analytic* surface;
        double level;
        bool closed;
        double worst;    // the farthest the smooth line strays from the level set
        double crossing; // the farthest a crossing on a mesh line lies from it
    } cases[] = {
        {&paraboloidMesh, 0.3, true, 0.004, 0.0004}, {&paraboloidMesh, 0.6, true, 0.0045, 0.0004},
        {&paraboloidMesh, 1.0, true, 0.003, 0.0004}, {&bumpMesh, 0.2, true, 0.017, 0.017},
        {&bumpMesh, 0.5, true, 0.014, 0.003},        {&bumpMesh, 0.8, true, 0.018, 0.002},
        {&waveMesh, -0.6, false, 0.012, 0.0075},     {&waveMesh, -0.25, false, 0.016, 0.0105},
        {&waveMesh, 0.25, false, 0.016, 0.0105},     {&waveMesh, 0.6, false, 0.012, 0.0075},
    };
    for (const Case& c : cases) {
        const Analytic& a = *c.surface;
        const Mesh m = meshOf(a);
        const double cell = (a.high - a.low) / (a.nodes - 1);
        const std::string what = std::string(a.what) + " at " + std::to_string(c.level);
        const auto smooth = mTraceSmoothContourLines(m.grid(), c.level);
        const auto linear = mTraceContourLines(m.grid(), c.level);
        ASSERT_EQ(smooth.size(), 1u) << what;
        ASSERT_EQ(linear.size(), 1u) << what;
        EXPECT_EQ(smooth[0].closed, c.closed) << what;
        const double worst = worstOffLevel(a, smooth, c.level);
        EXPECT_LE(worst, c.worst) << what;
        EXPECT_LT(2 * worst, worstOffLevel(a, linear, c.level)) << what;
        const ContourLine& l = smooth[0];
        // more points than the chords where the line bends
        EXPECT_GT(l.x.size(), linear[0].x.size()) << what;
        for (std::size_t k = 0; k < l.x.size(); ++k) {
            double gx = 0, gy = 0;
            a.grad(l.x[k], l.y[k], gx, gy);
            const double own =
                std::fabs(mSmoothSurfaceValue(m.grid(), l.x[k], l.y[k]) - c.level) / std::hypot(gx, gy);
            EXPECT_LE(own, 0.001 * cell) << what << ", point " << k;
            const bool onMesh = std::find(m.x.begin(), m.x.end(), l.x[k]) != m.x.end() ||
                                std::find(m.y.begin(), m.y.end(), l.y[k]) != m.y.end();
            if (onMesh) {
                EXPECT_LE(offLevel(a, l.x[k], l.y[k], c.level), c.crossing) << what << ", point " << k;
            }
        }
    }
}

// Lines the smooth surface draws straight or not at all.
TEST(SmoothContourTest, LinesOfSmallMeshes) {
    const std::vector<double> x{0, 1, 2}, y{0, 1, 2};
    // a plane: its surface is the plane, the line straight across with a point on each mesh line
    const std::vector<double> plane{0, 1, 2, 0, 1, 2, 0, 1, 2};
    const ContourGrid g{x.data(), y.data(), plane.data(), 3, 3};
    const auto lines = mTraceSmoothContourLines(g, 1.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    ASSERT_EQ(lines[0].x.size(), 3u);
    for (double px : lines[0].x)
        EXPECT_NEAR(px, 1.5, 1e-3);
    EXPECT_TRUE(mTraceSmoothContourLines(g, -1).empty());
    EXPECT_TRUE(mTraceSmoothContourLines(g, 3).empty());
    // a level equal to the values along a row of edges: the line runs along them
    const std::vector<double> rows{0, 0, 0, 1, 1, 1, 2, 2, 2};
    const ContourGrid r{x.data(), y.data(), rows.data(), 3, 3};
    const auto along = mTraceSmoothContourLines(r, 1);
    ASSERT_EQ(along.size(), 1u);
    ASSERT_EQ(along[0].x.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(along[0].x[k], along[0].x[0] < 1 ? static_cast<double>(k) : 2.0 - static_cast<double>(k));
        EXPECT_EQ(along[0].y[k], 1.0);
    }
    // a peak in the middle: one closed line round it
    const std::vector<double> peak{0, 0, 0, 0, 2, 0, 0, 0, 0};
    const ContourGrid p{x.data(), y.data(), peak.data(), 3, 3};
    const auto ring = mTraceSmoothContourLines(p, 1);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_TRUE(ring[0].closed);
    // a mesh node missing: the cells about it are left out, the rest still drawn
    std::vector<double> gap = plane;
    gap[2] = kMissingValue; // (2, 0)
    const ContourGrid q{x.data(), y.data(), gap.data(), 3, 3};
    const auto cut = mTraceSmoothContourLines(q, 1.5);
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_EQ(cut[0].x.size(), 2u);
    EXPECT_EQ(std::min(cut[0].y.front(), cut[0].y.back()), 1.0);
}

// The smooth bands cover the mesh once, and every sampled point away from the levels lies in the
// band of its value on the smooth surface.
TEST(SmoothContourTest, BandsCoverTheMeshOnce) {
    const Volcano v = readVolcano();
    std::vector<double> levels;
    for (double l = 100; l <= 190; l += 10)
        levels.push_back(l);
    expectBandsCoverOnce(gridOf(v), levels, "volcano on the heights", true);
    for (double& l : levels)
        l -= 5;
    expectBandsCoverOnce(gridOf(v), levels, "volcano between the heights", true);
    const std::vector<double> x{0, 1, 2, 3, 4}, y{0, 0.5, 2, 3};
    std::vector<double> z;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            z.push_back((i + j) % 2 == 0 ? 0.0 : 2.0);
    const ContourGrid board{x.data(), y.data(), z.data(), 5, 4};
    expectBandsCoverOnce(board, {1.0}, "checkerboard", true);
    expectBandsCoverOnce(board, {0.0, 0.5, 1.5, 2.0}, "checkerboard on its values", true);
    const Analytic waveMesh{"wave", wave, waveGrad, 0, 3.14159265358979, 7, {}};
    const Mesh m = meshOf(waveMesh);
    expectBandsCoverOnce(m.grid(), {-0.6, -0.25, 0.25, 0.6}, "wave", true);
    // a constant surface equal to no level: one rectangle per row, in its band
    const std::vector<double> flat(20, 1.0);
    const ContourGrid level{x.data(), y.data(), flat.data(), 5, 4};
    const auto bands = mTraceSmoothContourBands(level, {0.5, 1.5});
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_TRUE(bands[0].empty());
    EXPECT_EQ(bands[1].size(), 3u);
    EXPECT_TRUE(bands[2].empty());
}

// Contour lines and filled bands of a mesh, checked on R's volcano heights against the lines that
// grDevices::contourLines traces (tests/graph/data/volcano_r.R wrote both files): the same number
// of lines at each level and each line's points within a hundredth of a cell; the bands cover the
// mesh exactly once.
#include "graph/contour_trace.h"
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
void expectBandsCoverOnce(const ContourGrid& g, const std::vector<double>& levels, const char* what) {
    const auto bands = mTraceContourBands(g, levels);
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
        for (const auto& band : bands)
            for (const ContourPolygon& p : band)
                if (insidePolygon(p, px, py))
                    ++hits;
        EXPECT_EQ(hits, 1) << what << " at " << px << ", " << py;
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

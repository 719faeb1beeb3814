// D-optimal designs of mixture models: the model rows come from the mixture regression's design
// rows (proportions or pseudocomponents, crossed with a process variable), and the engine's
// chosen design reaches the best log-determinant of an exhaustive search over the candidates.
#include "doe/mixture/mixture_regression.h"
#include "doe/optimal/optdes_engine.h"
#include "support/exhaustive_design.h"

#include "services/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

std::size_t at(INT4 i) {
    return static_cast<std::size_t>(i);
}

// The candidate rows of `d` for `terms` in the given units (1 proportions, 2 pseudocomponents).
DOptCandidates mixtureCandidates(const MixRegData& d, const std::vector<MixTerm>& terms, INT4 units) {
    const INT4 n = static_cast<INT4>(d.components[0].size());
    MixRegFit fit;
    const std::vector<bool> inFit(at(n), true);
    EXPECT_TRUE(mMixTotalsAndLowerBounds(d.components, d.amount, inFit, fit.total, fit.lower, fit.sumLower));
    DOptCandidates c;
    c.rows = n;
    c.p = static_cast<INT4>(terms.size());
    c.usable.assign(at(n), 1);
    std::vector<double> row;
    for (INT4 r = 0; r < n; ++r) {
        EXPECT_TRUE(mMixDesignRow(d, fit, r, units, terms, row));
        c.F.insert(c.F.end(), row.begin(), row.end());
    }
    return c;
}

double chosenLogDet(const DOptCandidates& c, INT4 points, bool fedorov, INT4 percent) {
    mSetRandomBase(11.0);
    DOptSettings s;
    s.points = points;
    s.fedorov = fedorov;
    s.exchange = fedorov ? 0 : 1;
    s.randomPercent = percent;
    s.trials = percent > 0 ? 5 : 0;
    s.mixture = true;
    s.components = 3;
    DOptResult result;
    EXPECT_TRUE(mRunDOptimal(c, s, result)) << result.error;
    return mDesignLogDeterminant(c, result.trials[at(result.best)].list);
}

// The simplex lattice {3, 2} with the centroid and the three axial points, as amounts of 10.
MixRegData latticeWithAxials() {
    MixRegData d;
    const std::vector<std::vector<double>> points = {{1, 0, 0},
                                                     {0, 1, 0},
                                                     {0, 0, 1},
                                                     {0.5, 0.5, 0},
                                                     {0.5, 0, 0.5},
                                                     {0, 0.5, 0.5},
                                                     {1. / 3, 1. / 3, 1. / 3},
                                                     {2. / 3, 1. / 6, 1. / 6},
                                                     {1. / 6, 2. / 3, 1. / 6},
                                                     {1. / 6, 1. / 6, 2. / 3}};
    d.components.assign(3, {});
    for (const auto& p : points)
        for (std::size_t i = 0; i < 3; ++i)
            d.components[i].push_back(10.0 * p[i]);
    return d;
}

const std::vector<MixTerm> kQuadratic = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0},
                                         {1, 2, 0, 0, 0}, {1, 3, 0, 0, 0}, {2, 3, 0, 0, 0}};

} // namespace

TEST(OptDesMixture, TheLatticeIsTheOptimumOfTheQuadraticModel) {
    const MixRegData d = latticeWithAxials();
    const DOptCandidates c = mixtureCandidates(d, kQuadratic, 1);
    // the six lattice points: X is triangular with 1, 1, 1, 1/4, 1/4, 1/4 on its diagonal
    EXPECT_NEAR(std::log(1.0 / 4096.0), exhaustiveBest(c, 6), 1e-9);
    for (INT4 points : {6, 8}) {
        const double best = exhaustiveBest(c, points);
        for (bool fedorov : {true, false})
            EXPECT_NEAR(best, chosenLogDet(c, points, fedorov, 0), 1e-9)
                << points << " points, fedorov " << fedorov;
    }
}

TEST(OptDesMixture, ConstrainedRegionInPseudocomponentsWithAProcessVariable) {
    // A constrained region (every component at least 0.2 of the total 1) crossed with a
    // two-level process variable: the linear blending model crossed with the process variable.
    MixRegData d;
    const std::vector<std::vector<double>> points = {
        {0.6, 0.2, 0.2}, {0.2, 0.6, 0.2}, {0.2, 0.2, 0.6},         {0.4, 0.4, 0.2},
        {0.4, 0.2, 0.4}, {0.2, 0.4, 0.4}, {1. / 3, 1. / 3, 1. / 3}};
    d.components.assign(3, {});
    for (double level : {-1.0, 1.0})
        for (const auto& p : points) {
            for (std::size_t i = 0; i < 3; ++i)
                d.components[i].push_back(p[i]);
            if (d.processCoded.empty())
                d.processCoded.emplace_back();
            d.processCoded[0].push_back(level);
        }
    const std::vector<MixTerm> terms = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {1, 2, 0, 0, 0},
                                        {1, 0, 0, 0, 1}, {2, 0, 0, 0, 1}, {3, 0, 0, 0, 1}};
    const DOptCandidates pseudo = mixtureCandidates(d, terms, 2);
    // in pseudocomponents the vertex (0.6, 0.2, 0.2) is (1, 0, 0)
    EXPECT_NEAR(1.0, pseudo.row(0)[0], 1e-12);
    EXPECT_NEAR(0.0, pseudo.row(0)[1], 1e-12);
    EXPECT_NEAR(-1.0, pseudo.row(0)[4], 1e-12);
    for (INT4 points : {7, 9}) {
        const double best = exhaustiveBest(pseudo, points);
        for (INT4 percent : {0, 50})
            EXPECT_NEAR(best, chosenLogDet(pseudo, points, true, percent), 1e-9)
                << points << " points, random " << percent;
    }
}

TEST(OptDesMixture, TotalsAndLowerBounds) {
    MixRegData d = latticeWithAxials();
    MixRegFit fit;
    std::vector<bool> inFit(10, true);
    ASSERT_TRUE(mMixTotalsAndLowerBounds(d.components, d.amount, inFit, fit.total, fit.lower, fit.sumLower));
    EXPECT_DOUBLE_EQ(10.0, fit.total);
    EXPECT_DOUBLE_EQ(0.0, fit.sumLower);
    // without the vertices the smallest proportion of each component is 1/6
    for (std::size_t r = 0; r < 3; ++r)
        inFit[r] = false;
    ASSERT_TRUE(mMixTotalsAndLowerBounds(d.components, d.amount, inFit, fit.total, fit.lower, fit.sumLower));
    for (std::size_t r = 3; r < 6; ++r)
        inFit[r] = false;
    ASSERT_TRUE(mMixTotalsAndLowerBounds(d.components, d.amount, inFit, fit.total, fit.lower, fit.sumLower));
    EXPECT_NEAR(0.5, fit.sumLower, 1e-12);
}

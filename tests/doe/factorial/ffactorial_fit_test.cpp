// The factorial fit against R: coefficients, standard errors, sequential and adjusted sums of
// squares, curvature and pure error of lm and aov on the coded designs (ffactorial_fit_r.R made
// the numbers): a replicated 2^3 with centre points, a half fraction of five factors in two
// blocks (A*B confounded with the blocks), an unreplicated 2^4 with Lenth's pseudo standard error
// and the normal scores of its effects, a 2^3 with a covariate and two missing runs (A*B*C
// cannot be estimated) and a replicated 2^3 with one run repeated (-1 and +1 columns that are not
// orthogonal). The alias structure of a half fraction is checked against the words of
// its defining relation computed here, and a replicated 2^6 with its full model against the
// closed forms of an orthogonal design.
#include "doe/factorial/ffactorial_fit.h"
#include "doe/factorial/ffactorial_means.h"
#include "doe/factorial/ffactorial_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

const std::vector<double> kCoef1 = {40.9473684210526,   0.812500000000005, 4.1875,  3.5625,
                                    -0.437500000000003, -6.0625,           -1.1875, -1.8125};
const std::vector<double> kSe1 = {0.959739469285577, 1.0458518396858, 1.0458518396858, 1.0458518396858,
                                  1.0458518396858,   1.0458518396858, 1.0458518396858, 1.0458518396858};
const std::vector<double> kSeq1 = {494.187500000001, 613.687500000001, 52.5624999999998, 192.509868421053};
const std::vector<double> kCurv1 = {0.00986842105263008};
const std::vector<double> kPure1 = {192.5};
const std::vector<double> kAdjMain1 = {494.187500000001};
const std::vector<double> kCoef2 = {50.1029865101675,   -0.0876225415596394, 2.95758195109275,
                                    -2.12092604053815,  1.66965898839418,    0.410100135559326,
                                    2.27832498892514,   1.32293424720911,    -0.0651410942846008,
                                    -0.305929055450737, -0.723511782316485};
const std::vector<double> kSe2 = {0.226956577201299, 0.226956577201299, 0.226956577201299, 0.226956577201299,
                                  0.226956577201299, 0.226956577201299, 0.226956577201299, 0.226956577201299,
                                  0.226956577201299, 0.226956577201299, 0.226956577201299};
const std::vector<double> kSeq2 = {0.122843356629932, 342.27722049175, 37.9433643315694, 4.12074303479435};
const std::vector<double> kDf2 = {1, 5, 4, 5};
const std::vector<double> kAdjMain2 = {342.277220491751};
const std::vector<double> kEffects3 = {21.625,
                                       3.125,
                                       9.87500000000001,
                                       14.625,
                                       0.124999999999995,
                                       -18.125,
                                       16.625,
                                       2.375,
                                       -0.375000000000001,
                                       -1.125,
                                       1.875,
                                       4.125,
                                       -1.625,
                                       -2.625,
                                       1.375};
const std::vector<double> kPse3 = {2.625};
const std::vector<double> kMe3 = {5.28950197999919};
const std::vector<double> kScores3 = {1.74191649809055,
                                      0.333495954704179,
                                      0.711543483814789,
                                      0.94387962156978,
                                      -0.333495954704179,
                                      -1.74191649809055,
                                      1.24440630653828,
                                      0.164384700566062,
                                      -0.513076399206785,
                                      -0.711543483814789,
                                      0,
                                      0.513076399206785,
                                      -0.94387962156978,
                                      -1.24440630653828,
                                      -0.164384700566062};
const std::vector<double> kCoef4 = {20.1810799672129,  2.03922680862946,   2.23558036236746,
                                    3.05956082895977,  -0.265578642983629, 1.87401839164256,
                                    0.302869185720844, 0.251315713908695};
const std::vector<double> kSe4 = {0.584409363057395, 0.168822096464316, 0.14018652352735,  0.14018652352735,
                                  0.140487983209651, 0.147130297343908, 0.140487983209651, 0.139469940932694};
const std::vector<double> kSeq4 = {6.91073703765126, 123.408554858233, 29.8139200088416, 0.925994249272174};
const std::vector<double> kAdjCov4 = {22.5179849656342};
const std::vector<double> kMeanA5 = {40.1348684210526, 41.7598684210526};
const std::vector<double> kSeA5 = {1.41947381782079, 1.41947381782079};
const std::vector<double> kMeanAB5 = {35.5098684210526, 38.0098684210526, 44.7598684210526, 45.5098684210526};
const std::vector<double> kSeAB5 = {2.05000440502626, 2.05000440502626, 2.05000440502626, 2.05000440502626};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << what << " " << i;
}

// The rows of the full two-level design in k factors, the first factor changing fastest.
double level(INT4 row, INT4 factor) {
    return ((row >> factor) & 1) != 0 ? 1.0 : -1.0;
}

std::vector<std::vector<INT4>> allTerms(INT4 k, INT4 order) {
    std::vector<std::vector<INT4>> out;
    for (INT4 o = 1; o <= order; ++o)
        for (UINT4 m = 1; m < (1u << k); ++m) {
            std::vector<INT4> t;
            for (INT4 f = 0; f < k; ++f)
                if ((m >> f & 1u) != 0)
                    t.push_back(f);
            if (static_cast<INT4>(t.size()) == o)
                out.push_back(t);
        }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

TEST(FactorialFitTest, ReplicatedTwoCubedWithCentrePointsAgreesWithR) {
    FactorialData d;
    d.coded.assign(3, {});
    for (INT4 rep = 0; rep < 2; ++rep)
        for (INT4 i = 0; i < 8; ++i)
            for (INT4 f = 0; f < 3; ++f)
                d.coded[static_cast<std::size_t>(f)].push_back(level(i, f));
    for (INT4 c = 0; c < 3; ++c)
        for (auto& col : d.coded)
            col.push_back(0.0);
    d.responses = {{22, 32, 35, 55, 44, 40, 60, 39, 31, 43, 34, 47, 45, 37, 50, 41, 40, 42, 41}};
    d.rows = 19;
    d.units.assign(3, {-1.0, 1.0});
    d.centre.assign(19, 0);
    d.centre[16] = d.centre[17] = d.centre[18] = 1;
    d.fitc = -1;
    d.terms = allTerms(3, 3);
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C"}, {});
    ASSERT_TRUE(fit.error.empty());
    const FactorialResponseFit& r = fit.response[0];
    expectNear(r.coef, kCoef1, "coef");
    expectNear(r.se, kSe1, "se");
    ASSERT_EQ(fit.sources.size(), 3u);
    expectNear({r.seqSS[0], r.seqSS[1], r.seqSS[2], r.seqSS[3]}, kSeq1, "seq");
    EXPECT_EQ(fit.df[3], 11);
    EXPECT_EQ(fit.df[4], 1);
    expectNear({r.seqSS[4]}, kCurv1, "curvature");
    expectNear({r.seqSS[6]}, kPure1, "pure error");
    EXPECT_EQ(fit.df[6], 10);
    expectNear({r.adjSS[0]}, kAdjMain1, "adjusted main effects");
    EXPECT_TRUE(fit.aliasConstant.empty() && fit.aliasPairs.empty() && !fit.nonOrthogonal);
    // least squares means: R's predictions with the other factors at their centre
    std::vector<double> se;
    expectNear(mTermLeastSquaresMeans(d, fit, {0}, 0, se), kMeanA5, "means of A");
    expectNear(se, kSeA5, "standard errors of the means of A");
    expectNear(mTermLeastSquaresMeans(d, fit, {0, 1}, 0, se), kMeanAB5, "means of A*B");
    expectNear(se, kSeAB5, "standard errors of the means of A*B");
}

TEST(FactorialFitTest, HalfFractionInTwoBlocksRemovesTheInteractionConfoundedWithBlocks) {
    FactorialData d;
    d.rows = 16;
    d.coded.assign(5, {});
    for (INT4 i = 0; i < 16; ++i) {
        double e = 1.0;
        for (INT4 f = 0; f < 4; ++f) {
            d.coded[static_cast<std::size_t>(f)].push_back(level(i, f));
            e *= level(i, f);
        }
        d.coded[4].push_back(e);
        d.block.push_back(level(i, 0) * level(i, 1) > 0 ? 1 : 2);
    }
    d.blocks = 2;
    d.units.assign(5, {-1.0, 1.0});
    std::vector<double> y;
    for (INT4 i = 0; i < 16; ++i) {
        const auto x = [&](INT4 f) {
            return d.coded[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)];
        };
        y.push_back(50 + 3 * x(0) - 2 * x(1) + 1.5 * x(2) + 0.5 * x(3) + 2.5 * x(4) + 1.2 * x(0) * x(2) -
                    0.8 * x(2) * x(4) + std::sin(i + 1.0));
    }
    d.responses = {y};
    d.terms = {{0}, {1}, {2}, {3}, {4}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {2, 4}};
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C", "D", "E"}, {});
    ASSERT_TRUE(fit.error.empty());
    EXPECT_EQ(fit.aliasBlocks, std::vector<INT4>{5});
    const FactorialResponseFit& r = fit.response[0];
    expectNear(r.coef, kCoef2, "coef");
    expectNear(r.se, kSe2, "se");
    expectNear({r.seqSS[0], r.seqSS[1], r.seqSS[2], r.seqSS[3]}, kSeq2, "seq");
    expectNear({double(fit.df[0]), double(fit.df[1]), double(fit.df[2]), double(fit.df[3])}, kDf2, "df");
    expectNear({r.adjSS[1]}, kAdjMain2, "adjusted main effects");
    // blocks are orthogonal to the kept terms: adjusted equals sequential
    EXPECT_NEAR(r.adjSS[0], r.seqSS[0], 1e-9);
}

TEST(FactorialFitTest, UnreplicatedTwoToTheFourGivesRsEffectsLenthsErrorAndNormalScores) {
    FactorialData d;
    d.rows = 16;
    d.coded.assign(4, {});
    for (INT4 i = 0; i < 16; ++i)
        for (INT4 f = 0; f < 4; ++f)
            d.coded[static_cast<std::size_t>(f)].push_back(level(i, f));
    d.units.assign(4, {-1.0, 1.0});
    d.responses = {{45, 71, 48, 65, 68, 60, 80, 65, 43, 100, 45, 104, 75, 86, 70, 96}};
    d.terms = allTerms(4, 4);
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C", "D"}, {});
    ASSERT_TRUE(fit.error.empty());
    EXPECT_EQ(fit.dfError, 0);
    std::vector<double> effects;
    for (std::size_t k = 1; k < fit.response[0].coef.size(); ++k)
        effects.push_back(2.0 * fit.response[0].coef[k]);
    expectNear(effects, kEffects3, "effects");
    for (double se : fit.response[0].se)
        EXPECT_EQ(se, 0.0);
    expectNear({mLenthPseudoStandardError(effects)}, kPse3, "PSE");
    EffectsPlotInput in;
    in.values = effects;
    in.alpha = 0.1;
    // the library's t quantile is good to about 1e-7
    EXPECT_NEAR(mEffectsReferenceValue(in), kMe3[0], 1e-6 * kMe3[0]);
    expectNear(mEffectsNormalScores(effects), kScores3, "normal scores");
    EXPECT_EQ(mEffectsAlphaText(0.05), ".05");
    EXPECT_EQ(mEffectsAlphaText(0.1), ".10");
    EXPECT_EQ(mEffectsAlphaText(0.025), ".025");
}

TEST(FactorialFitTest, CovariateAndMissingRunsRemoveTheTermThatCannotBeEstimated) {
    const std::vector<double> x = {3.1, 2.7, 4.0, 3.3, 2.2, 4.8, 3.9, 3.5,
                                   2.9, 4.4, 3.0, 2.5, 4.1, 3.6, 2.8, 3.7};
    FactorialData d;
    d.coded.assign(3, {});
    d.covariates.assign(1, {});
    std::vector<double> y;
    INT4 kept = 0;
    for (INT4 i = 0; i < 16; ++i) {
        const INT4 run = i % 8;
        if (run == 7)
            continue;
        ++kept;
        for (INT4 f = 0; f < 3; ++f)
            d.coded[static_cast<std::size_t>(f)].push_back(level(run, f));
        d.covariates[0].push_back(x[static_cast<std::size_t>(i)]);
        y.push_back(20 + 2 * level(run, 0) + 3 * level(run, 1) - level(run, 2) +
                    1.5 * level(run, 0) * level(run, 1) + 2 * x[static_cast<std::size_t>(i)] +
                    std::cos(kept));
    }
    d.rows = kept;
    d.responses = {y};
    d.units.assign(3, {-1.0, 1.0});
    d.terms = allTerms(3, 3);
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C"}, {"x"});
    ASSERT_TRUE(fit.error.empty());
    EXPECT_TRUE(fit.nonOrthogonal);
    EXPECT_EQ(fit.notEstimable, std::vector<INT4>{6});
    const FactorialResponseFit& r = fit.response[0];
    expectNear(r.coef, kCoef4, "coef");
    expectNear(r.se, kSe4, "se");
    expectNear({r.seqSS[0], r.seqSS[1], r.seqSS[2], r.seqSS[4]}, kSeq4, "seq");
    EXPECT_EQ(fit.df[3], 0); // the 3-way row lost its only term
    expectNear({r.adjSS[0]}, kAdjCov4, "adjusted covariate");
}

// A replicated 2^3 with its first run once more: the columns are -1 and +1 but no longer
// orthogonal, so the basis leaves its short way for -1 and +1 columns at the first factor and
// projects the rest in full (R: lm(y ~ A*B*C) and anova).
TEST(FactorialFitTest, AnExtraRunMakesTheTwoLevelColumnsNonOrthogonal) {
    const std::vector<double> coef = {10.0368118340465102, 2.0237566272137659, -1.0547513644171331,
                                      0.7358336645151975,  0.5462027823193447, 0.0567595710880912,
                                      0.2842882080639800,  -0.0781738578505992};
    const std::vector<double> seq = {91.7616176947071, 6.85944682841266, 0.102029669029493, 6.07827209914248};
    FactorialData d;
    d.coded.assign(3, {});
    std::vector<double> y;
    for (INT4 i = 0; i < 17; ++i) {
        const INT4 run = i % 8;
        for (INT4 f = 0; f < 3; ++f)
            d.coded[static_cast<std::size_t>(f)].push_back(level(run, f));
        y.push_back(10 + 2 * level(run, 0) - level(run, 1) + 0.5 * level(run, 2) +
                    0.7 * level(run, 0) * level(run, 1) + std::sin(i + 1));
    }
    d.rows = 17;
    d.responses = {y};
    d.units.assign(3, {-1.0, 1.0});
    d.terms = allTerms(3, 3);
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C"}, {});
    ASSERT_TRUE(fit.error.empty());
    EXPECT_TRUE(fit.nonOrthogonal);
    const FactorialResponseFit& r = fit.response[0];
    expectNear(r.coef, coef, "coef");
    expectNear(r.se, std::vector<double>(8, 0.201125492225042), "se");
    expectNear({r.seqSS[0], r.seqSS[1], r.seqSS[2], r.seqSS[3]}, seq, "seq");
}

TEST(FactorialFitTest, ConfoundedFactorsEndTheAnalysis) {
    FactorialData d;
    d.rows = 8;
    d.coded.assign(3, {});
    for (INT4 i = 0; i < 8; ++i) {
        d.coded[0].push_back(level(i, 0));
        d.coded[1].push_back(level(i, 1));
        d.coded[2].push_back(-level(i, 0));
    }
    d.units.assign(3, {-1.0, 1.0});
    d.responses = {{1, 2, 3, 4, 5, 6, 7, 9}};
    d.terms = {{0}, {1}, {2}};
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C"}, {});
    ASSERT_EQ(fit.error.size(), 2u);
    EXPECT_EQ(fit.error[0], "Factors A and C are totally confounded.");
}

// The alias structure of the half fraction E = ABCD: each position's combinations are the term
// itself and its product with the defining word, as far as the order reaches.
// A 2^6 in three replicates, rows shuffled, with the full model: the projections of its -1 and
// +1 columns are taken once for each pattern of differing signs (most of them sums already made),
// and the fit agrees with the closed forms of an orthogonal design: each coefficient the mean of
// y times its column, (X'X)^-1 = I/n, every leverage p/n, each order's sum of squares n times its
// coefficients' squares.
TEST(FactorialFitTest, ReplicatedTwoToTheSixWithTheFullModelAgreesWithTheOrthogonalClosedForms) {
    constexpr INT4 k = 6, runs = 64, reps = 3, n = runs * reps;
    std::vector<INT4> order;
    for (INT4 i = 0; i < n; ++i)
        order.push_back((i * 37 + 11) % n); // a fixed shuffle (37 is prime to n)
    FactorialData d;
    d.rows = n;
    d.coded.assign(k, {});
    std::vector<double> y;
    for (INT4 i = 0; i < n; ++i) {
        const INT4 run = order[static_cast<std::size_t>(i)] % runs;
        for (INT4 f = 0; f < k; ++f)
            d.coded[static_cast<std::size_t>(f)].push_back(level(run, f));
        y.push_back(50 + 3 * level(run, 0) - 2 * level(run, 1) +
                    level(run, 0) * level(run, 2) * level(run, 5) + std::sin(1.7 * i));
    }
    d.responses = {y};
    d.units.assign(k, {-1.0, 1.0});
    d.terms = allTerms(k, k);
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C", "D", "E", "F"}, {});
    ASSERT_TRUE(fit.error.empty());
    EXPECT_FALSE(fit.nonOrthogonal);
    const INT4 p = runs;
    ASSERT_EQ(fit.kept.size(), static_cast<std::size_t>(p));
    EXPECT_EQ(fit.dfError, n - p);
    const FactorialResponseFit& r = fit.response[0];
    std::vector<double> bySource(fit.sources.size(), 0.0);
    for (INT4 c = 0; c < p; ++c) {
        double s = 0.0;
        for (INT4 i = 0; i < n; ++i)
            s += y[static_cast<std::size_t>(i)] *
                 fit.codedDesign[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
        EXPECT_NEAR(r.coef[static_cast<std::size_t>(c)], s / n, 1e-12 * 50) << c;
        for (INT4 e = 0; e < p; ++e)
            EXPECT_NEAR(fit.inverse[static_cast<std::size_t>(c)][static_cast<std::size_t>(e)],
                        c == e ? 1.0 / n : 0.0, 1e-15)
                << c << " " << e;
    }
    for (std::size_t s = 0; s < fit.sources.size(); ++s) {
        double ss = 0.0;
        for (INT4 c : fit.sources[s].columns)
            ss += n * r.coef[static_cast<std::size_t>(c)] * r.coef[static_cast<std::size_t>(c)];
        EXPECT_NEAR(r.seqSS[s], ss, 1e-10 * std::max(1.0, ss)) << s;
        EXPECT_NEAR(r.adjSS[s], ss, 1e-10 * std::max(1.0, ss)) << s;
    }
    for (double h : r.leverage)
        EXPECT_NEAR(h, static_cast<double>(p) / n, 1e-14);
    for (INT4 i = 0; i < n; ++i)
        EXPECT_NEAR(r.fits[static_cast<std::size_t>(i)] + r.residuals[static_cast<std::size_t>(i)],
                    y[static_cast<std::size_t>(i)], 1e-12 * 50);
}

TEST(FactorialFitTest, AliasStructureFollowsTheDefiningRelation) {
    FactorialData d;
    d.rows = 16;
    d.coded.assign(5, {});
    for (INT4 i = 0; i < 16; ++i) {
        double e = 1.0;
        for (INT4 f = 0; f < 4; ++f) {
            d.coded[static_cast<std::size_t>(f)].push_back(level(i, f));
            e *= level(i, f);
        }
        d.coded[4].push_back(e);
    }
    d.units.assign(5, {-1.0, 1.0});
    d.responses = {std::vector<double>(16, 0.0)};
    for (INT4 i = 0; i < 16; ++i)
        d.responses[0][static_cast<std::size_t>(i)] = i * i % 7;
    d.terms = allTerms(5, 2);
    const FactorialFit fit = mFitFactorialModel(d, {"A", "B", "C", "D", "E"}, {});
    ASSERT_TRUE(fit.error.empty());
    const UINT4 word = 0x1f; // ABCDE
    for (INT4 order : {2, 3, 5}) {
        const AliasStructure a = mFactorialAliasStructure(d, fit, order);
        ASSERT_FALSE(a.partial);
        auto mask = [](const std::vector<INT4>& t) {
            UINT4 m = 0;
            for (INT4 f : t)
                m |= 1u << f;
            return m;
        };
        auto expected = [&](UINT4 m) {
            std::vector<UINT4> out;
            for (UINT4 c : {m, m ^ word})
                if (c != 0 && std::popcount(c) <= order)
                    out.push_back(c);
            std::sort(out.begin(), out.end(), [](UINT4 p, UINT4 q) {
                return std::popcount(p) != std::popcount(q) ? std::popcount(p) < std::popcount(q) : p < q;
            });
            return out;
        };
        std::vector<UINT4> got;
        for (const AliasEntry& e : a.constant)
            got.push_back(mask(e.factors));
        EXPECT_EQ(got, order >= 5 ? std::vector<UINT4>{word} : std::vector<UINT4>{}) << order;
        ASSERT_EQ(a.terms.size(), 15u);
        for (std::size_t t = 0; t < a.terms.size(); ++t) {
            got.clear();
            for (const AliasEntry& e : a.terms[t]) {
                got.push_back(mask(e.factors));
                EXPECT_FALSE(e.negative);
            }
            std::vector<UINT4> want = expected(mask(d.terms[static_cast<std::size_t>(a.termIds[t])]));
            std::sort(got.begin(), got.end(), [](UINT4 p, UINT4 q) {
                return std::popcount(p) != std::popcount(q) ? std::popcount(p) < std::popcount(q) : p < q;
            });
            EXPECT_EQ(got, want) << "order " << order << " term " << t;
        }
    }
}

} // namespace

// Mixture regression against R: Scheffe models (linear, quadratic, special cubic, full cubic)
// give lm(y ~ -1 + ...)'s coefficients and standard errors, and the sequential (model order) and
// adjusted (each source last) sums of squares of the fits with the intercept in place of the first
// linear term; an aliased full cubic term is removed; pseudocomponent fits convert to the fit of
// the same model in proportions; amounts with a common total divide each coefficient by the
// total's power of the term's order; effect-coded blocks. mixture_regression_r.R made the tables.
#include "commands/command_registration.h"
#include "doe/mixture/mixture_regression.h"
#include "support/command_session.h"

#include <cmath>

namespace {

using Values = std::vector<double>;

class MixtureRegressionTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
};

const Values kY = {11.37, 13.28, 7.58,  13.25, 8.72,  14.53, 12.85,
                   11.53, 14.43, 10.02, 10.63, 14.66, 9.11,  11.79};

// The simplex centroid design with axial points and the vertices and centroid replicated.
std::vector<Values> designColumns() {
    const double t = 1.0 / 3.0, a = 2.0 / 3.0, s = 1.0 / 6.0;
    const std::vector<Values> points = {{1, 0, 0},   {0, 1, 0}, {0, 0, 1}, {.5, .5, 0}, {.5, 0, .5},
                                        {0, .5, .5}, {t, t, t}, {a, s, s}, {s, a, s},   {s, s, a},
                                        {1, 0, 0},   {0, 1, 0}, {0, 0, 1}, {t, t, t}};
    std::vector<Values> columns(3);
    for (const auto& p : points)
        for (std::size_t i = 0; i < 3; ++i)
            columns[i].push_back(p[i]);
    return columns;
}

const std::vector<MixTerm> kLinear = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}};
const std::vector<MixTerm> kQuadratic = {{1, 2, 0, 0, 0}, {1, 3, 0, 0, 0}, {2, 3, 0, 0, 0}};
const MixTerm kSpecial = {1, 2, 3, 0, 0};
const std::vector<MixTerm> kFull = {{1, 2, 0, -1, 0}, {1, 3, 0, -1, 0}, {2, 3, 0, -1, 0}};

std::vector<MixTerm> model(INT4 order) {
    std::vector<MixTerm> terms = kLinear;
    if (order >= 2)
        terms.insert(terms.end(), kQuadratic.begin(), kQuadratic.end());
    if (order >= 3)
        terms.push_back(kSpecial);
    if (order >= 4)
        terms.insert(terms.end(), kFull.begin(), kFull.end());
    return terms;
}

void expectNear(const Values& got, const Values& want, double tolerance, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance * std::max(1.0, std::fabs(want[i]))) << what << " " << i;
}

struct RFit {
    INT4 order;
    Values coef, se, seq, adj;
    double rss;
};

TEST_F(MixtureRegressionTest, ScheffeModelsEqualLm) {
    const RFit fits[] = {
        {1,
         {11.0470952380952, 15.1650952380952, 8.87709523809524},
         {0.703802273275719, 0.703802273275719, 0.703802273275719},
         {51.0048066666667},
         {51.0048066666667},
         16.1159147619048},
        {2,
         {11.0571446608947, 14.0233351370851, 8.25190656565657, 3.19075757575759, -4.55781385281385,
          12.719329004329},
         {0.466763091280669, 0.466763091280669, 0.466763091280669, 2.62973036357219, 2.62973036357219,
          2.62973036357219},
         {51.0048066666667, 12.487348510101},
         {34.9839241269841, 12.487348510101},
         3.62856625180376},
        {3,
         {11.0472905643739, 14.0134810405644, 8.2420524691358, 3.60462962962964, -4.1439417989418,
          13.1332010582011, -5.85333333333333},
         {0.497164944170522, 0.497164944170522, 0.497164944170522, 3.13643687280387, 3.13643687280387,
          3.13643687280387, 20.1408006661583},
         {51.0048066666667, 12.487348510101, 0.0432594837261506},
         {34.9839241269841, 11.0028446604938, 0.0432594837261511},
         3.58530676807761},
        // The third full cubic term is aliased with the others on this design: removed.
        {4,
         {10.9959413580247, 13.9659413580247, 8.34094135802469, 3.01129629629631, -3.8587037037037,
          13.4412962962963, -5.85333333333333, -5.99000000000003, 12.46},
         {0.544036844525363, 0.544036844525363, 0.544036844525363, 3.42691475319297, 3.42691475319297,
          3.42691475319297, 21.6858847589343, 12.2324887537701, 12.2324887537701},
         {51.0048066666667, 12.487348510101, 0.0432594837261506, 0.616382539682539},
         {31.6737, 10.696759792769, 0.0432594837261515, 0.616382539682539},
         2.96892422839507},
    };
    for (const RFit& r : fits) {
        SCOPED_TRACE(r.order);
        MixRegData d;
        d.components = designColumns();
        d.responses = {kY};
        d.terms = model(r.order);
        MixRegFit f;
        ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
        const MixRegResponse& R = f.responses[0];
        expectNear(R.coef, r.coef, 1e-10, "coef");
        expectNear(R.se, r.se, 1e-10, "se");
        const std::size_t K = f.sources.size();
        ASSERT_EQ(K, r.seq.size());
        expectNear(Values(R.seqSS.begin(), R.seqSS.begin() + static_cast<long>(K)), r.seq, 1e-10, "seq");
        expectNear(Values(R.adjSS.begin(), R.adjSS.begin() + static_cast<long>(K)), r.adj, 1e-10, "adj");
        EXPECT_NEAR(R.seqSS[K], r.rss, 1e-10);
        EXPECT_EQ(f.removedTerms.size(), r.order == 4 ? 1u : 0u);
        if (r.order == 4) {
            EXPECT_EQ(f.removedTerms[0], kFull[2]);
        }
        // Residual, lack-of-fit and pure-error degrees of freedom: 14 runs on 10 points.
        EXPECT_EQ(f.df[K + 2], 4);
        EXPECT_EQ(f.df[K], 13 - static_cast<INT4>(r.coef.size() - 1));
    }
}

TEST_F(MixtureRegressionTest, PseudocomponentsConvertToTheFitInProportions) {
    // The design squeezed into the L-simplex of the lower bounds 0.1, 0.2, 0.3: the
    // pseudocomponents are the simplex points again.
    const Values L = {0.1, 0.2, 0.3};
    MixRegData d;
    d.components = designColumns();
    for (std::size_t i = 0; i < 3; ++i)
        for (double& x : d.components[i])
            x = L[i] + 0.4 * x;
    d.responses = {kY};
    d.pseudo = true;
    struct Case {
        INT4 order;
        Values pseudo, proportions;
    };
    const Case cases[] = {
        {2,
         {11.0571446608947, 14.0233351370851, 8.25190656565657, 3.19075757575759, -4.55781385281385,
          12.719329004329},
         {20.5494349747475, -2.43550820707069, -4.07164186507935, 19.9422348484848, -28.4863365800866,
          79.4958062770562}},
        {3,
         {11.0472905643739, 14.0134810405644, 8.2420524691358, 3.60462962962964, -4.1439417989418,
          13.1332010582011, -5.85333333333333},
         {14.5920177469138, -5.39050540123449, -5.85338569223981, 49.9664351851845, -7.60796957672009,
          91.2283399470897, -91.4583333333314}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        d.terms = model(c.order);
        MixRegFit f;
        ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
        EXPECT_TRUE(f.pseudo);
        EXPECT_TRUE(f.hierarchical);
        expectNear(f.responses[0].coef, c.pseudo, 1e-9, "pseudocomponents");
        expectNear(f.responses[0].converted, c.proportions, 1e-8, "proportions");
    }
    // A special cubic term without one of its quadratic terms: no proportions form.
    d.terms = {kLinear[0], kLinear[1], kLinear[2], kQuadratic[0], kQuadratic[1], kSpecial};
    MixRegFit f;
    ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
    EXPECT_FALSE(f.hierarchical);
    // Without lower bounds the pseudocomponents are the proportions: the flag is cleared.
    d.components = designColumns();
    d.terms = model(2);
    ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
    EXPECT_FALSE(f.pseudo);
}

TEST_F(MixtureRegressionTest, AmountsWithACommonTotal) {
    MixRegData d;
    d.components = designColumns();
    for (auto& c : d.components)
        for (double& x : c)
            x *= 50.0;
    d.responses = {kY};
    d.terms = model(3);
    MixRegFit f;
    ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
    EXPECT_EQ(f.total, 50.0);
    const Values proportions = {11.0472905643739, 14.0134810405644, 8.2420524691358,  3.60462962962964,
                                -4.1439417989418, 13.1332010582011, -5.85333333333333};
    expectNear(f.responses[0].coef, proportions, 1e-10, "proportions");
    const double powers[] = {50, 50, 50, 2500, 2500, 2500, 125000};
    for (std::size_t j = 0; j < proportions.size(); ++j)
        EXPECT_NEAR(f.responses[0].converted[j], proportions[j] / powers[j], 1e-12);
}

TEST_F(MixtureRegressionTest, EffectCodedBlocks) {
    MixRegData d;
    d.components = designColumns();
    d.responses = {kY};
    d.terms = model(2);
    d.blockCount = 3;
    d.blockLevel = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3};
    MixRegFit f;
    ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
    const MixRegResponse& R = f.responses[0];
    expectNear(R.coef,
               {-0.314218301778542, 0.254817842799771, 11.1683835341365, 14.1616709695927, 8.39024239816408,
                3.08719449225472, -4.66137693631669, 10.5022030981067},
               1e-10, "coef");
    expectNear(R.se,
               {0.334254828264247, 0.40762965989549, 0.530782146816182, 0.541339862031298, 0.541339862031298,
                2.9017955323159, 2.9017955323159, 4.07294430740083},
               1e-10, "se");
    expectNear(Values(R.seqSS.begin(), R.seqSS.begin() + 3),
               {8.51476642857141, 50.0558336986301, 5.38741007073304}, 1e-10, "seq");
    expectNear(Values(R.adjSS.begin(), R.adjSS.begin() + 3),
               {0.465855021166917, 34.9910134260745, 5.38741007073304}, 1e-10, "adj");
    EXPECT_NEAR(R.seqSS[3], 3.16271123063684, 1e-10);
    // The regression row leaves the blocks out.
    EXPECT_EQ(f.df[3 + 4], 5);
}

TEST_F(MixtureRegressionTest, DataChecks) {
    MixRegData d;
    d.components = designColumns();
    d.responses = {kY};
    d.terms = model(1);
    MixRegFit f;
    d.components[0][3] = 0.6; // the row no longer sums to the total
    EXPECT_FALSE(mFitMixtureRegression(d, f, nullptr));
    mSetErrorCount(0);
    mClearMessages();
    d.components = designColumns();
    d.components[1] = Values(14, 0.0); // the second component is 0 throughout
    d.components[0] = Values(14, 0.5);
    d.components[2] = Values(14, 0.5);
    std::vector<std::string> names = {"A", "B", "C"};
    EXPECT_FALSE(mFitMixtureRegression(d, f, &names));
    mSetErrorCount(0);
    mClearMessages();
}

} // namespace

namespace {

TEST_F(MixtureRegressionTest, BackwardStepwiseAndForwardSelection) {
    struct Case {
        INT4 method;
        double enter, remove;
        std::size_t steps, kept;
    };
    // Backward from the special cubic model drops the cubic term, then Sand*Silt, then Sand*Clay
    // (p 0.780, 0.260, 0.155 against 0.1); stepwise enters Silt*Clay alone (p 0.001), after
    // which no term has p below 0.15 when added; forward at 0.25 also takes Sand*Clay.
    const Case cases[] = {{3, 0.0, 0.1, 4, 4}, {1, 0.15, 0.15, 1, 4}, {2, 0.25, 1.0, 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        MixRegData d;
        d.components = designColumns();
        d.responses = {kY};
        d.terms = model(3);
        d.method = c.method;
        d.alphaEnter = c.enter;
        d.alphaRemove = c.remove;
        MixRegFit f;
        ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
        EXPECT_EQ(f.selection.steps.size(), c.steps);
        ASSERT_EQ(f.keptTerms.size(), c.kept);
        EXPECT_EQ(f.keptTerms.back(), kQuadratic[2]);
        if (c.kept == 4) {
            // lm(y ~ -1 + x1 + x2 + x3 + I(x2*x3)).
            EXPECT_NEAR(f.responses[0].seqSS[f.sources.size()], 5.44973410505838, 1e-10);
        }
    }
}

TEST_F(MixtureRegressionTest, AmountVariableCentredOnItsDistinctValues) {
    MixRegData d;
    d.components = designColumns();
    d.responses = {kY};
    d.amount = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    d.terms = {kLinear[0],      kLinear[1],      kLinear[2],     kQuadratic[0],
               {1, 0, 0, 0, 1}, {2, 0, 0, 0, 1}, {3, 0, 0, 0, 1}};
    MixRegFit f;
    ASSERT_TRUE(mFitMixtureRegression(d, f, nullptr));
    EXPECT_EQ(f.total, 1.0); // the components are proportions
    EXPECT_EQ(f.meanAmount, 1.5);
    expectNear(f.responses[0].coef,
               {10.7304966666667, 14.8484966666667, 8.84645666666667, 4.28940000000001, -0.231060952380951,
                0.300939047619054, 0.182979047619045},
               1e-10, "coef");
    expectNear(f.responses[0].se,
               {0.939902227352686, 0.939902227352686, 0.843784062541399, 5.63628296511603, 1.69029308749877,
                1.69029308749877, 1.70415784470371},
               1e-10, "se");
    // Amount codes form sources of their own: linear (2), quadratic (3), linear x amount (12).
    EXPECT_EQ(f.sources, (std::vector<INT4>{2, 3, 12}));
}

} // namespace

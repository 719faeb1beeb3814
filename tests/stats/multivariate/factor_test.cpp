// FACT against reference values computed once with R on mtcars (mpg, disp, hp, drat, wt,
// qsec): principal-component loadings as eigenvectors times the square roots of the eigenvalues
// of cor(x), score coefficients solve(R, L), varimax(L, normalize = TRUE) of those loadings, and
// factanal(covmat = cor(x), factors = 2, rotation = "none") loadings and uniquenesses. Factors are
// compared up to their sign.
#include "commands/command_registration.h"
#include "stats/multivariate/factor.h"
#include "support/command_session.h"

#include <cmath>

using namespace ksxtest;

namespace {

const std::vector<std::vector<double>> kData = {
    {21,   21,   22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8, 16.4, 17.3, 15.2, 10.4, 10.4,
     14.7, 32.4, 30.4, 33.9, 21.5, 15.5, 15.2, 13.3, 19.2, 27.3, 26,   30.4, 15.8, 19.7, 15,   21.4},
    {160, 160,  108,  258,  360,   225, 360, 146.7, 140.8, 167.6, 167.6, 275.8, 275.8, 275.8, 472, 460,
     440, 78.7, 75.7, 71.1, 120.1, 318, 304, 350,   400,   79,    120.3, 95.1,  351,   145,   301, 121},
    {110, 110, 93, 110, 175, 105, 245, 62,  95,  123, 123, 180, 180, 180, 205, 215,
     230, 66,  52, 65,  97,  150, 150, 245, 175, 66,  91,  113, 264, 175, 335, 109},
    {3.9,  3.9,  3.85, 3.08, 3.15, 2.76, 3.21, 3.69, 3.92, 3.92, 3.92, 3.07, 3.07, 3.07, 2.93, 3,
     3.23, 4.08, 4.93, 4.22, 3.7,  2.76, 3.15, 3.73, 3.08, 4.08, 4.43, 3.77, 4.22, 3.62, 3.54, 4.11},
    {2.62,  2.875, 2.32,  3.215, 3.44,  3.46, 3.57,  3.19, 3.15,  3.44,  3.44, 4.07,  3.73, 3.78, 5.25, 5.424,
     5.345, 2.2,   1.615, 1.835, 2.465, 3.52, 3.435, 3.84, 3.845, 1.935, 2.14, 1.513, 3.17, 2.77, 3.57, 2.78},
    {16.46, 17.02, 18.61, 19.44, 17.02, 20.22, 15.84, 20,    22.9, 18.3,  18.9,
     17.4,  17.6,  18,    17.98, 17.82, 17.42, 19.47, 18.52, 19.9, 20.01, 16.87,
     17.3,  15.41, 17.05, 18.9,  16.7,  16.9,  14.5,  15.5,  14.6, 18.6}};

// Rows are variables, columns factors.
using Matrix = std::vector<std::vector<double>>;
const Matrix kPCLoadings = {
    {0.93860997244031585, -0.06287142606895875},  {-0.9536541714482567, 0.064989645110379302},
    {-0.87142928579160883, -0.38732125809673501}, {0.7511938747500907, -0.4677369088082502},
    {-0.89754949279750296, 0.32095126970360638},  {0.51737335518124306, 0.81739241560578157}};
const Matrix kPCCoefficients = {
    {0.22415120648742812, -0.054760702272981521}, {-0.22774393984556429, 0.056605660619382291},
    {-0.20810766081125018, -0.33735490706650734}, {0.17939401697748808, -0.407396542544466},
    {-0.21434547639598217, 0.27954697425024155},  {0.12355490051614393, 0.71194476584780086}};
const Matrix kVarimax = {
    {0.84074234461352781, 0.42201161897997908},   {-0.85478130442692701, -0.42781871662473475},
    {-0.55445040293425774, -0.7758811170501253},  {0.88463984772398641, -0.021963450148703947},
    {-0.93629183774646751, -0.17878032362302795}, {0.031152639061360343, 0.96686868954417182}};
// Three principal-component factors rotated by orthogonal gradient projection with the
// Crawford-Ferguson criterion (kappa 0 quartimax, m/(2p) equamax, gamma/p orthomax), the
// algorithm of GPArotation::GPForth written out in R with normalize = TRUE (the package itself
// was not at hand; the same code reproduces varimax() to 1e-7).
const Matrix kQuartimax = {{0.93797669895449165, 0.13331284413811559, -0.0042189954108722968},
                           {-0.94421190766903118, -0.15043283470686303, -0.05140843800110783},
                           {-0.77823548367363671, -0.54457316502107511, 0.11964692650328722},
                           {0.74911098257556608, -0.13062737717893677, 0.64687694628060333},
                           {-0.96999673600054992, 0.15226378878226904, 0.052019259873067838},
                           {0.30591007443914003, 0.93844822116574345, -0.014475911306058036}};
const Matrix kEquamax = {{0.74897997652486059, 0.3542203118202093, 0.45950774484751394},
                         {-0.7213789987388286, -0.37201417306837686, -0.50796337176460249},
                         {-0.59262340583883155, -0.7158782398735074, -0.22987307728197667},
                         {0.30581939595214935, 0.048957234846278293, 0.94908284450250469},
                         {-0.85959438756015294, -0.084918259939464849, -0.46975558605271761},
                         {0.065987343622052566, 0.98447874372614619, 0.030378661816205594}};
const Matrix kOrthomaxHalf = {{0.9168908959430756, 0.22284286515635526, 0.085103140374758121},
                              {-0.91585390867588845, -0.24133740378754215, -0.14063025042939167},
                              {-0.73156519240084816, -0.61500404471049419, 0.055751066256493349},
                              {0.68913499620673557, -0.047988684582370295, 0.72074309061446662},
                              {-0.98031185474647742, 0.059030941138654806, -0.047832499993202313},
                              {0.21606794926768616, 0.96318880073527546, -0.0075871534878092766}};
// factanal with its optimizer run to its tightest tolerance (control = list(nstart = 1,
// opt = list(factr = 10))): objective 0.207213962404912.
const Matrix kMLLoadings = {
    {-0.92192147307495942, -0.0035722049762185555}, {0.9474572358255452, 0.00018349497353230639},
    {0.83011926633615829, -0.39171128474134742},    {-0.6997276553155809, -0.26078083148045389},
    {0.93522595474486658, 0.29478975209218194},     {-0.45530599806981037, 0.85019781579867593}};
const std::vector<double> kMLUniquenesses = {0.15004803799735908, 0.10232475333503406,  0.1574642734284607,
                                             0.44237456226890959, 0.038451415622198566, 0.069860122222762583};

class FactorTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterMultivariateCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        for (INT4 c = 0; c < 6; ++c)
            setColumn(c + 1, kData[static_cast<std::size_t>(c)]);
    }
    std::string fact(const std::vector<std::string>& subcommands) {
        std::vector<std::string> lines = {"FACT C1-C6;"};
        lines.insert(lines.end(), subcommands.begin(), subcommands.end());
        return joined(run(lines));
    }
    // Column f (from 1) of a matrix of 6 rows stored in C(first + f - 1).
    static void expectColumns(INT4 first, const Matrix& r, double tolerance) {
        for (std::size_t f = 0; f < r[0].size(); ++f) {
            const std::vector<double> ours = column(first + static_cast<INT4>(f));
            ASSERT_EQ(ours.size(), r.size());
            double dot = 0.0;
            for (std::size_t i = 0; i < r.size(); ++i)
                dot += ours[i] * r[i][f];
            const double sign = dot < 0 ? -1.0 : 1.0;
            for (std::size_t i = 0; i < r.size(); ++i)
                EXPECT_NEAR(sign * ours[i], r[i][f], tolerance)
                    << "factor " << f + 1 << " variable " << i + 1;
        }
    }
};

TEST_F(FactorTest, PrincipalComponentLoadingsAndCoefficientsMatchR) {
    fact({"NFAC 2;", "LOAD C11 C12;", "COEF C13 C14."});
    expectColumns(11, kPCLoadings, 1e-10);
    // the coefficients take the sign of their loadings
    for (INT4 f = 0; f < 2; ++f) {
        const double sign = column(11 + f)[0] * kPCLoadings[0][static_cast<std::size_t>(f)] < 0 ? -1.0 : 1.0;
        const std::vector<double> coefficients = column(13 + f);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(sign * coefficients[i], kPCCoefficients[i][static_cast<std::size_t>(f)], 1e-10);
    }
}

TEST_F(FactorTest, VarimaxMatchesR) {
    fact({"NFAC 2;", "VMAX;", "LOAD C11 C12."});
    expectColumns(11, kVarimax, 1e-6);
    // orthomax with gamma 1 is varimax
    fact({"NFAC 2;", "OMAX 1;", "LOAD C21 C22."});
    EXPECT_EQ(column(21), column(11));
    EXPECT_EQ(column(22), column(12));
}

// After any orthomax rotation the communalities are those of the unrotated loadings and the
// rotation matrix takes the unrotated loadings to the rotated ones.
TEST_F(FactorTest, RotationsKeepCommunalitiesAndStoreTheirMatrix) {
    for (const char* rotation : {"VMAX;", "QMAX;", "EMAX;", "OMAX 0.5;"}) {
        SCOPED_TRACE(rotation);
        fact({"NFAC 3;", rotation, "ROTM M1."});
        const FactorResults& r = g_FactorResults;
        ASSERT_TRUE(r.rotated);
        for (std::size_t i = 0; i < 6; ++i) {
            double h = 0.0;
            for (std::size_t f = 0; f < 3; ++f)
                h += r.Lr[i + f * 6] * r.Lr[i + f * 6];
            EXPECT_NEAR(h, r.h[i], 1e-7); // the rotation constant 0.70710678 is 1/sqrt(2) to 8 digits
            for (std::size_t f = 0; f < 3; ++f) {
                double lt = 0.0;
                for (std::size_t k = 0; k < 3; ++k)
                    lt += r.L[i + k * 6] *
                          mGetNumericMatrixCell(1, static_cast<INT4>(k + 1), static_cast<INT4>(f + 1));
                EXPECT_NEAR(lt, r.Lr[i + f * 6], 1e-7);
            }
        }
    }
}

// Each of R's factors against the stored factor nearest to it, up to its sign.
TEST_F(FactorTest, OrthomaxRotationsMatchR) {
    const struct {
        const char* subcommand;
        const Matrix* r;
    } cases[] = {{"QMAX;", &kQuartimax}, {"EMAX;", &kEquamax}, {"OMAX 0.5;", &kOrthomaxHalf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subcommand);
        fact({"NFAC 3;", c.subcommand, "LOAD C11-C13."});
        const Matrix& r = *c.r;
        for (std::size_t f = 0; f < 3; ++f) {
            double best = 0.0, bestCosine = 0.0;
            std::vector<double> nearest;
            for (INT4 k = 0; k < 3; ++k) {
                const std::vector<double> ours = column(11 + k);
                double dot = 0.0, norm = 0.0;
                for (std::size_t i = 0; i < 6; ++i) {
                    dot += ours[i] * r[i][f];
                    norm += ours[i] * ours[i];
                }
                if (std::fabs(dot) / std::sqrt(norm) > bestCosine) {
                    bestCosine = std::fabs(dot) / std::sqrt(norm);
                    best = dot;
                    nearest = ours;
                }
            }
            ASSERT_EQ(nearest.size(), 6u);
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_NEAR((best < 0 ? -1.0 : 1.0) * nearest[i], r[i][f], 0.005)
                    << "factor " << f + 1 << " variable " << i + 1;
        }
    }
}

TEST_F(FactorTest, MaximumLikelihoodMatchesR) {
    fact({"NFAC 2;", "ML;", "LOAD C11 C12."});
    const FactorResults& r = g_FactorResults;
    // The fit reaches the optimum (the likelihood is flat there: an objective within 1e-9
    // leaves the uniquenesses within about 1e-5), also with a tight CONV and MAXI.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(1.0 - r.h[i], kMLUniquenesses[i], 1e-5) << "variable " << i + 1;
    expectColumns(11, kMLLoadings, 1e-5);
    fact({"NFAC 2;", "ML;", "CONV 0.00001;", "MAXI 200;", "LOAD C11 C12."});
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(1.0 - g_FactorResults.h[i], kMLUniquenesses[i], 1e-5) << "variable " << i + 1;
    expectColumns(11, kMLLoadings, 1e-5);
}

// A prior communality of 1 leaves a unique variance of 0, whose logarithm cannot start the fit.
TEST_F(FactorTest, PriorCommunalityOfOneStopsMaximumLikelihood) {
    setColumn(20, {0.5, 0.5, 1.0, 0.5, 0.5, 0.5});
    const std::string out = fact({"NFAC 2;", "ML;", "PRIO C20;", "LOAD C11 C12."});
    EXPECT_NE(out.find("* ERROR * A PRIOR communality of 1 is not allowed with ML"), std::string::npos)
        << out;
    EXPECT_TRUE(column(11).empty());
}

// Supplied loadings have no eigen-analysis: nothing is stored for EIGEN.
TEST_F(FactorTest, EigenStoreWithSuppliedLoadingsStoresNothing) {
    setColumn(11, {0.9, -0.9, -0.8, 0.7, -0.9, 0.5});
    setColumn(12, {0.0, 0.1, -0.4, -0.5, 0.3, 0.8});
    const std::string out = joined(run({"FACT;", "INLO C11 C12;", "EIGE C30 M2."}));
    EXPECT_NE(out.find("* NOTE * No eigenvalues and eigenvectors saved"), std::string::npos) << out;
    EXPECT_TRUE(column(30).empty());
    EXPECT_EQ(mGetRCRowCtByRef(4, 2), 0);
}

} // namespace

// PCA against reference values computed once with R: prcomp(scale. = TRUE) for the correlation
// matrix and prcomp() for COVA (sdev^2 and rotation; the COVA scores are the uncentred
// x %*% rotation) on 12 rows of mtcars (mpg, disp, hp, wt) with hp missing in row 5. Components
// are compared up to their sign.
#include "commands/command_registration.h"
#include "graph/types/multivariate_graphs.h"
#include "support/command_session.h"
#include "support/missing.h"

#include <cmath>

using namespace ksxtest;

namespace {

// The first 12 cars of R's mtcars, the fifth one's horsepower missing.
const std::vector<double> kFirstMpg = {21.0, 21.0, 22.8, 21.4, 18.7, 18.1,
                                       14.3, 24.4, 22.8, 19.2, 17.8, 16.4};
const std::vector<double> kFirstDisp = {160, 160, 108, 258, 360, 225, 360, 146.7, 140.8, 167.6, 167.6, 275.8};
const std::vector<double> kFirstHp = {110, 110, 93, 110, M, 105, 245, 62, 95, 123, 123, 180};
const std::vector<double> kFirstWt = {2.620, 2.875, 2.320, 3.215, 3.440, 3.460,
                                      3.570, 3.190, 3.150, 3.440, 3.440, 4.070};

struct PcaReference {
    const char* name;
    const char* matrixLine; // "" or "COVA;"
    std::vector<double> eigenvalues;
    std::vector<std::vector<double>> rotation; // by component
    std::vector<std::vector<double>> scores;   // PC1 and PC2 of the 11 complete rows
};

const PcaReference kPcaCases[] = {
    {"correlation",
     "",
     {3.22719716319556449, 0.49055675516204544, 0.21403031352030205, 0.06821576812208642},
     {{-0.52320463752780677, 0.51528548528079154, 0.51531685353598711, 0.44179895471821412},
      {-0.14471184278876500, 0.12747673516318342, 0.46594695576247597, -0.86354015480723145},
      {0.63172108580537234, 0.76865222748155015, -0.09143682185883456, -0.04173164919924649},
      {0.55339304257910382, -0.35693739484498788, 0.71342924140086039, 0.23952151072608921}},
     {{-1.127546619790266824, -0.892319895933804563, -2.249897470518429365, 0.031569001355806016,
       0.541538445059115303, 3.689695901571387271, -1.776749499403429411, -1.236221818968246788,
       0.125232139234555007, 0.364804131880462290, 2.529895685512851600},
      {0.830512045303597679, 0.370737934558213467, 1.036673176632894489, -0.093321857853937526,
       -0.482609338804419252, 1.051666183188516124, -0.833999726210412518, -0.384771906497891947,
       -0.427054603393531851, -0.360791993986666337, -0.707039912936366477}}},
    {"covariance",
     "COVA;",
     {7.4905075240272254e+03, 4.8974305912454287e+02, 1.9645692842174620e+00, 9.2773473098847273e-02},
     {{-0.0298180047862426148, 0.8490026659509005702, 0.5275341443019028187, 0.0036175121961595494},
      {-0.039453571918993922, -0.528348666715269255, 0.848104683029771156, -0.003090091584509359},
      {0.9896899559331592267, 0.0050681444957016014, 0.0487070076692429424, -0.1345946969248802694},
      {0.1344176081412765122, -0.0040587559461638025, 0.0073348907652473821, 0.9908893139494487912}},
     {{193.25248220679626, 193.25340467240630, 140.08150546194298, 276.44496868782670, 245.88949569622014,
       434.47334214638744, 156.53978858883650, 168.98686372885916, 206.61948511256392, 206.66123031926466,
       328.63678923974487},
      {7.9191074085814641, 7.9183194352274144, 20.9053690642905252, -43.8766819627753080,
       -30.5522596614258042, 17.0049096193986990, -25.8987836062622208, 5.2691773860740758,
       14.9975009752873252, 15.0527359759739188, 6.2806654130670658}}},
};

class PCATest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterMultivariateCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        setColumn(1, kFirstMpg);
        setColumn(2, kFirstDisp);
        setColumn(3, kFirstHp);
        setColumn(4, kFirstWt);
        mClearMultivariateGraphs();
    }
};

// +1 or -1: the sign that turns `ours` into R's vector.
double signAgainst(const std::vector<double>& ours, const std::vector<double>& r) {
    double dot = 0.0;
    for (std::size_t i = 0; i < r.size(); ++i)
        dot += ours[i] * r[i];
    return dot < 0 ? -1.0 : 1.0;
}

TEST_F(PCATest, CoefficientsAndScoresMatchR) {
    for (const PcaReference& c : kPcaCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"PCA C1-C4;"};
        if (*c.matrixLine)
            lines.push_back(c.matrixLine);
        lines.push_back("COEF C11-C14;");
        lines.push_back("SCOR C21 C22.");
        const std::string out = joined(run(lines));
        EXPECT_NE(out.find("   11 cases used   1 cases contain missing values"), std::string::npos) << out;
        for (std::size_t pc = 0; pc < 4; ++pc) {
            const std::vector<double> coef = column(static_cast<INT4>(11 + pc));
            ASSERT_EQ(coef.size(), 4u);
            const double sign = signAgainst(coef, c.rotation[pc]);
            for (std::size_t j = 0; j < 4; ++j)
                EXPECT_NEAR(sign * coef[j], c.rotation[pc][j], 1e-10) << "PC" << pc + 1 << " row " << j + 1;
        }
        for (std::size_t pc = 0; pc < 2; ++pc) {
            const std::vector<double> scores = column(static_cast<INT4>(21 + pc));
            ASSERT_EQ(scores.size(), 12u);
            EXPECT_EQ(scores[4], M);
            std::vector<double> used = scores;
            used.erase(used.begin() + 4);
            const double sign = signAgainst(used, c.scores[pc]);
            const double scale = std::fabs(c.scores[pc][0]) + 1.0;
            for (std::size_t i = 0; i < used.size(); ++i)
                EXPECT_NEAR(sign * used[i], c.scores[pc][i], 1e-10 * scale) << "PC" << pc + 1 << " row " << i;
        }
    }
}

TEST_F(PCATest, EigenvaluesMatchRThroughTheScreePlot) {
    for (const PcaReference& c : kPcaCases) {
        SCOPED_TRACE(c.name);
        mClearMultivariateGraphs();
        std::vector<std::string> lines = {"PCA C1-C4;"};
        if (*c.matrixLine)
            lines.push_back(c.matrixLine);
        lines.push_back("GSCR.");
        run(lines);
        ASSERT_EQ(mMultivariateGraphs().size(), 1u);
        const MultivariateGraph& g = mMultivariateGraphs()[0];
        EXPECT_EQ(g.title, "Scree Plot of C1, ..., C4");
        EXPECT_EQ(g.xLabel, "Component Number");
        ASSERT_EQ(g.y.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(g.y[i], c.eigenvalues[i], 1e-10 * c.eigenvalues[0]);
    }
}

// GSCO without SCOR fills temporary columns, plots the first two scores and frees them again.
TEST_F(PCATest, ScorePlotWithoutStorageUsesTemporaryColumnsAndFreesThem) {
    run({"PCA C1-C4;", "GSCO."});
    ASSERT_EQ(mMultivariateGraphs().size(), 1u);
    const MultivariateGraph& g = mMultivariateGraphs()[0];
    EXPECT_EQ(g.xLabel, "First Component");
    ASSERT_EQ(g.x.size(), 12u);
    EXPECT_EQ(g.x[4], M);
    EXPECT_NEAR(std::fabs(g.x[0]), 1.127546619790266824, 1e-10);
    EXPECT_NEAR(std::fabs(g.y[0]), 0.830512045303597679, 1e-10);
    for (INT4 c = 2000; c < 2010; ++c)
        EXPECT_EQ(mIsRCVarInUse(3, c), 0) << c;
}

// With every temporary column taken, the command stops with the storage message instead of
// handing on a column that does not exist.
TEST_F(PCATest, NoFreeTemporaryColumnStopsWithTheStorageMessage) {
    for (INT4 c = 2000; c <= 4000; ++c)
        setColumn(c, {1.0});
    const std::string out = joined(run({"PCA C1-C4;", "GSCO."}));
    EXPECT_NE(out.find("Insufficient storage space"), std::string::npos) << out;
    EXPECT_EQ(out.find("Eigenanalysis"), std::string::npos) << out;
    EXPECT_TRUE(mMultivariateGraphs().empty());
}

} // namespace

// RSCONTOUR and RSSURFACE: the fitted model read from a quadratic or factorial model column is
// evaluated on the mesh (the values the contour drawer contours are the model's predictions at
// the grid points), the pairs of ALLPAIRS, the hold settings, and the refusals.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/contour_plot.h"
#include "graph/surfaces/design_model_plot.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "support/command_session.h"

#include <cmath>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

class DesignModelPlotTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphTypeRoutines();
    }
    // Two factors C1, C2 of a 2^2 design with a centre point, response C3, and the quadratic
    // model column C4 of y = 10 + 2 x1 - 3 x2 - 1.5 x1^2 + 0.5 x2^2 + 0.75 x1 x2.
    void twoFactors() {
        setColumn(1, {-1, 1, -1, 1, 0});
        setColumn(2, {-1, -1, 1, 1, 0});
        setColumn(3, {1, 2, 3, 4, 5});
        setColumn(4, {2, 0, 0, 1, 2, 10, 2, -3, -1.5, 0.5, 0.75});
    }
    static double twoFactorModel(double x1, double x2) {
        return 10 + 2 * x1 - 3 * x2 - 1.5 * x1 * x1 + 0.5 * x2 * x2 + 0.75 * x1 * x2;
    }
    // Three factors C1-C3 (C1 from 0 to 4), response C5, the quadratic model column C6 of
    // y = 1 + x1 + 2 x2 + 3 x3 + 0.1 x1^2 + 0.2 x2^2 + 0.3 x3^2 + x1 x2 + 2 x1 x3 + 3 x2 x3.
    void threeFactors() {
        setColumn(1, {0, 4, 0, 4, 2, 2});
        setColumn(2, {-1, -1, 1, 1, 0, 0});
        setColumn(3, {-1, 1, 1, -1, 0, 0});
        setColumn(5, {1, 2, 3, 4, 5, 6});
        setColumn(6, {3, 0, 0, 1, 2, 3, 1, 1, 2, 3, 0.1, 0.2, 0.3, 1, 2, 3});
    }
    static double threeFactorModel(double x1, double x2, double x3) {
        return 1 + x1 + 2 * x2 + 3 * x3 + 0.1 * x1 * x1 + 0.2 * x2 * x2 + 0.3 * x3 * x3 + x1 * x2 +
               2 * x1 * x3 + 3 * x2 * x3;
    }
};

TEST_F(DesignModelPlotTest, ContouredValuesAreTheModelsPredictions) {
    twoFactors();
    const std::string text = joined(run({"GPRO", "RSCONTOUR C3 C4"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const DesignPlotMeshValues& mesh = mLastDesignPlotMesh();
    ASSERT_EQ(mesh.nx, 15);
    ASSERT_EQ(mesh.ny, 15);
    ASSERT_EQ(mesh.z.size(), 225u);
    // the grid spans the factors' ranges, x running fastest
    EXPECT_DOUBLE_EQ(mesh.x.front(), -1.0);
    EXPECT_DOUBLE_EQ(mesh.x[14], 1.0);
    EXPECT_DOUBLE_EQ(mesh.y[15], -1.0 + 2.0 / 14);
    for (std::size_t k = 0; k < mesh.z.size(); ++k)
        EXPECT_NEAR(mesh.z[k], twoFactorModel(mesh.x[k], mesh.y[k]), 1e-12) << k;
    // the contour drawer's mesh is that grid with those values
    const ContourGraphMesh& drawn = mLastContourMesh();
    ASSERT_EQ(drawn.x.size(), 15u);
    ASSERT_EQ(drawn.y.size(), 15u);
    ASSERT_EQ(drawn.z.size(), 225u);
    for (std::size_t j = 0; j < 15; ++j)
        for (std::size_t i = 0; i < 15; ++i)
            EXPECT_NEAR(drawn.z[j * 15 + i], twoFactorModel(drawn.x[i], drawn.y[j]), 1e-12) << i << "," << j;
}

TEST_F(DesignModelPlotTest, SurfaceSwapsThePairAndTakesTheMeshCounts) {
    twoFactors();
    const std::string text = joined(run({"GPRO", "RSSURFACE C3 C4;", "NMESH 1 5;", "NMESH 2 4."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const DesignPlotMeshValues& mesh = mLastDesignPlotMesh();
    EXPECT_EQ(mesh.nx, 5);
    EXPECT_EQ(mesh.ny, 4);
    EXPECT_EQ(mesh.first, 1); // the second factor on the first axis
    EXPECT_EQ(mesh.second, 0);
    for (std::size_t k = 0; k < mesh.z.size(); ++k)
        EXPECT_NEAR(mesh.z[k], twoFactorModel(mesh.y[k], mesh.x[k]), 1e-12) << k;
}

TEST_F(DesignModelPlotTest, HoldSettingsOfTheThirdFactor) {
    threeFactors();
    struct Case {
        std::vector<std::string> lines;
        INT4 first, second; // the axes' factors
        double held;        // the value of the remaining factor
    } cases[] = {
        {{"RSCONTOUR C5 C6"}, 0, 1, 0.0},                   // MIDDLE: the mean of C3
        {{"RSCONTOUR C5 C6;", "HIGH."}, 0, 1, 1.0},         // the largest value of C3
        {{"RSCONTOUR C5 C6;", "LOW."}, 0, 1, -1.0},         // the smallest value of C3
        {{"RSCONTOUR C5 C6;", "HOLD 9 9 0.5."}, 0, 1, 0.5}, // the given one
        {{"RSCONTOUR C5 C6;", "SINGLE C3 C1;", "HOLD 9 -0.25 9."}, 2, 0, -0.25},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{"GPRO"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const std::string text = joined(run(lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const DesignPlotMeshValues& mesh = mLastDesignPlotMesh();
        ASSERT_EQ(mesh.first, c.first) << c.lines.back();
        ASSERT_EQ(mesh.second, c.second) << c.lines.back();
        for (std::size_t k = 0; k < mesh.z.size(); ++k) {
            double x[3] = {c.held, c.held, c.held};
            x[c.first] = mesh.x[k];
            x[c.second] = mesh.y[k];
            EXPECT_NEAR(mesh.z[k], threeFactorModel(x[0], x[1], x[2]), 1e-12) << c.lines.back() << " " << k;
        }
    }
    // the footnote names the held factor and its value (only with HOLD)
    run({"RSCONTOUR C5 C6;", "HOLD 9 9 0.5."});
    EXPECT_EQ(mDesignPlotHoldNote(), "Hold values: C3:0.5");
    run({"RSCONTOUR C5 C6"});
    EXPECT_EQ(mDesignPlotHoldNote(), "");
    // the x axis of factor 1 runs over C1's range
    run({"RSCONTOUR C5 C6"});
    EXPECT_DOUBLE_EQ(mLastDesignPlotMesh().x.front(), 0.0);
    EXPECT_DOUBLE_EQ(mLastDesignPlotMesh().x.back(), 4.0);
}

TEST_F(DesignModelPlotTest, AllPairsInOrder) {
    INT4 first = 0, second = 0;
    const INT4 expected[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (INT4 g = 1; g <= 6; ++g) {
        mDesignPlotPair(4, g, first, second);
        EXPECT_EQ(first, expected[g - 1][0]) << g;
        EXPECT_EQ(second, expected[g - 1][1]) << g;
    }
    threeFactors();
    const std::string text = joined(run({"GPRO", "RSCONTOUR C5 C6;", "ALLPAIRS."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastDesignPlotMesh().first, 1); // the last of the three graphs: (2, 3)
    EXPECT_EQ(mLastDesignPlotMesh().second, 2);
}

TEST_F(DesignModelPlotTest, FactorialModelColumn) {
    // y = 5 + 1 A + 2 B + 3 C + 0.5 AB - 0.25 AC + 0.125 BC: factors C1-C3, order 2, no
    // covariates, blocks or centre points
    setColumn(1, {-1, 1, -1, 1, -1, 1, -1, 1});
    setColumn(2, {-1, -1, 1, 1, -1, -1, 1, 1});
    setColumn(3, {-1, -1, -1, -1, 1, 1, 1, 1});
    setColumn(4, {1, 2, 3, 4, 5, 6, 7, 8});
    setColumn(5, {3, 2, 0, 0, 0, 0, 0, 1, 2, 3, 5, 1, 2, 3, 0.5, -0.25, 0.125});
    DesignModel m;
    ASSERT_EQ(mDecodeFactorialColumn(column(5), m), "");
    EXPECT_DOUBLE_EQ(mEvalFactorialModel(m, {1, -1, 0.5}), 5 + 1 - 2 + 1.5 - 0.5 - 0.125 - 0.0625);
    const std::string text = joined(run(
        {"GPRO", "RSCONTOUR C4 C5;", "FACTORIAL;", "INUNIT 1 1;", "FLEVELS -1 1 -1 1 -1 1;", "HOLD 0 0 1."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const DesignPlotMeshValues& mesh = mLastDesignPlotMesh();
    for (std::size_t k = 0; k < mesh.z.size(); ++k) {
        const double a = mesh.x[k], b = mesh.y[k], c = 1;
        EXPECT_NEAR(mesh.z[k], 5 + a + 2 * b + 3 * c + 0.5 * a * b - 0.25 * a * c + 0.125 * b * c, 1e-12);
    }
    // data in coded units, plot in uncoded units (10 to 20 for A, 100 to 300 for B): the grid
    // runs over the uncoded ranges and is coded again for the model
    const std::string uncoded = joined(
        run({"RSCONTOUR C4 C5;", "FACTORIAL;", "INUNIT 0 1;", "FLEVELS 10 20 100 300 -1 1;", "HOLD 0 0 1."}));
    ASSERT_EQ(uncoded.find("ERROR"), std::string::npos) << uncoded;
    const DesignPlotMeshValues& u = mLastDesignPlotMesh();
    EXPECT_DOUBLE_EQ(u.x.front(), 10.0);
    EXPECT_DOUBLE_EQ(u.x.back(), 20.0);
    EXPECT_DOUBLE_EQ(u.y.back(), 300.0);
    for (std::size_t k = 0; k < u.z.size(); ++k) {
        const double a = (u.x[k] - 15) / 5, b = (u.y[k] - 200) / 100, c = 1;
        EXPECT_NEAR(u.z[k], 5 + a + 2 * b + 3 * c + 0.5 * a * b - 0.25 * a * c + 0.125 * b * c, 1e-9);
    }
}

TEST_F(DesignModelPlotTest, Refusals) {
    threeFactors();
    setColumn(7, {3, 0, 0, 1, 2, 3, 1, 1, 2, 3}); // too short for three factors
    setColumn(8, {1, 0, 0, 1, 5, 1, 1});          // one factor
    setColumn(9, {0.5, 0.5});                     // a HOLD column of two rows
    // factorial column with a centre-point column (C4)
    setColumn(10, {3, 1, 0, 0, 0, 0, 4, 1, 2, 3, 5, 1, 2, 3, 0.5});
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    } cases[] = {
        {{"RSCONTOUR C5 C7"}, "Invalid Quadratic/Factorial Column length."},
        {{"RSCONTOUR C5 C8"}, "Invalid number of factors in Quadratic/Factorial Column."},
        {{"RSCONTOUR C5 C6;", "SINGLE C1 C4."}, "Invalid column specified in SINGLE subcommand."},
        {{"RSCONTOUR C5 C6;", "HOLD C9."}, "Invalid number of entries in Hold column"},
        {{"RSCONTOUR C5 C6;", "HOLD 1 2."}, "2 is an illegal number of arguments."},
        {{"RSCONTOUR C5 C6;", "HIGH;", "FACTORIAL."}, "The FACTORIAL subcommand must be specified first."},
        {{"RSCONTOUR C5 C6;", "FACTORIAL."}, "FLEVELS and INUNIT must be specified with factorial column."},
        {{"RSCONTOUR C5 C10;", "FACTORIAL;", "INUNIT 1 1;", "FLEVELS -1 1 -1 1 -1 1."},
         "Graph is not available for models with a center point term."},
        {{"RSCONTOUR C5 C6;", "FLEVELS 1 2."}, "Wrong number of LEVELS."},
        {{"RSCONTOUR C5 C6;", "FLEVELS 1 1 0 1 0 1."}, "Equal high and low LEVEL values."},
        {{"RSCONTOUR C5 C6;", "INUNIT 2 1."}, "Specify an integer value between 0 and 1 inclusive."},
        {{"RSCONTOUR C11 C6"}, "Response column is not the same length"},
        {{"RSCONTOUR C5"}, "1 is too few arguments."},
    };
    setColumn(11, {1, 2});
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.error), std::string::npos) << c.lines.back() << "\n" << text;
    }
}

} // namespace
} // namespace ksxtest

// MIXCONTOUR: the fitted mixture model read from the model column that MIXREG stores is
// evaluated over the simplex, and the contour lines agree with R's contourLines on the same mesh
// (mixture_contour_r.R); the ternary mapping, the refused model columns and subcommands, the
// plotted ranges of MINIMUM, the bounds and the design points on the plotted slice.
#include "commands/command_registration.h"
#include "graph/elements/axis_frame.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/contour_trace.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/surfaces/simplex_design_plot.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "support/mixture_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// contourLines' points of the levels 10, 12 and 14: level, x, y.
const std::vector<std::array<double, 3>> kRLines = {
    {10, 0.898288087, 0.000000000}, {10, 0.861698641, 0.050000000}, {10, 0.850000000, 0.067416899},
    {10, 0.826906060, 0.100000000}, {10, 0.800000000, 0.141758818}, {10, 0.794379713, 0.150000000},
    {10, 0.763270962, 0.200000000}, {10, 0.750000000, 0.223718923}, {10, 0.734412520, 0.250000000},
    {10, 0.708001054, 0.300000000}, {10, 0.700000000, 0.317016782}, {10, 0.683534216, 0.350000000},
    {10, 0.661782187, 0.400000000}, {10, 0.650000000, 0.431337239}, {10, 0.642537331, 0.450000000},
    {10, 0.625377294, 0.500000000}, {10, 0.611180674, 0.550000000}, {10, 0.600000000, 0.598520504},
    {10, 0.599637532, 0.600000000}, {10, 0.589714437, 0.650000000}, {10, 0.582275430, 0.700000000},
    {10, 0.577088828, 0.750000000}, {10, 0.573950890, 0.800000000}, {10, 0.572681727, 0.850000000},
    {10, 0.573121915, 0.900000000}, {10, 0.575129660, 0.950000000}, {10, 0.578578429, 1.000000000},
    {12, 0.756237763, 0.000000000}, {12, 0.750000000, 0.007803837}, {12, 0.713942995, 0.050000000},
    {12, 0.700000000, 0.068016154}, {12, 0.673411369, 0.100000000}, {12, 0.650000000, 0.131435444},
    {12, 0.635066605, 0.150000000}, {12, 0.600000000, 0.199327151}, {12, 0.599480018, 0.200000000},
    {12, 0.565203787, 0.250000000}, {12, 0.550000000, 0.275815859}, {12, 0.534465419, 0.300000000},
    {12, 0.507283003, 0.350000000}, {12, 0.500000000, 0.365925418}, {12, 0.482942545, 0.400000000},
    {12, 0.462779278, 0.450000000}, {12, 0.450000000, 0.490585972}, {12, 0.446742645, 0.500000000},
    {12, 0.433420985, 0.550000000}, {12, 0.424180284, 0.600000000}, {12, 0.418454692, 0.650000000},
    {12, 0.415778347, 0.700000000}, {12, 0.415764226, 0.750000000}, {12, 0.418088147, 0.800000000},
    {12, 0.422476506, 0.850000000}, {12, 0.428696788, 0.900000000}, {12, 0.436550132, 0.950000000},
    {12, 0.445865455, 1.000000000}, {14, 0.000000000, 0.006677662}, {14, 0.025814376, 0.050000000},
    {14, 0.050000000, 0.091391412}, {14, 0.057116427, 0.100000000}, {14, 0.097346110, 0.150000000},
    {14, 0.100000000, 0.153450851}, {14, 0.150000000, 0.189836676}, {14, 0.197334180, 0.200000000},
    {14, 0.200000000, 0.200584420}, {14, 0.203332805, 0.200000000}, {14, 0.250000000, 0.193698303},
    {14, 0.300000000, 0.174481056}, {14, 0.342614443, 0.150000000}, {14, 0.350000000, 0.146486926},
    {14, 0.400000000, 0.114200533}, {14, 0.418035283, 0.100000000}, {14, 0.450000000, 0.078289531},
    {14, 0.485499416, 0.050000000}, {14, 0.500000000, 0.039840267}, {14, 0.549544800, 0.000000000},
    {14, 0.000000000, 0.721266005}, {14, 0.050000000, 0.723428789}, {14, 0.100000000, 0.748810260},
    {14, 0.101141210, 0.750000000}, {14, 0.150000000, 0.799742433}, {14, 0.150159684, 0.800000000},
    {14, 0.183471221, 0.850000000}, {14, 0.200000000, 0.874315205}, {14, 0.213063621, 0.900000000},
    {14, 0.239667322, 0.950000000}, {14, 0.250000000, 0.968535584}, {14, 0.264187314, 1.000000000},
};

class MixtureContourTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphTypeRoutines();
    }
    // The yields of a simplex centroid design with axial points (C1-C3, C4), and the Scheffe
    // quadratic's model column C13.
    std::string fitQuadratic() {
        const double third = 1.0 / 3, sixth = 1.0 / 6;
        setColumn(1, {1, 0, 0, .5, .5, 0, third, 2 * third, sixth, sixth, 1, 0, 0, third});
        setColumn(2, {0, 1, 0, .5, 0, .5, third, sixth, 2 * third, sixth, 0, 1, 0, third});
        std::vector<double> c3;
        for (double v : column(1))
            c3.push_back(v);
        for (std::size_t k = 0; k < c3.size(); ++k)
            c3[k] = 1 - column(1)[k] - column(2)[k];
        setColumn(3, c3);
        setColumn(4, {11.37, 13.28, 7.58, 13.25, 8.72, 14.53, 12.85, 11.53, 14.43, 10.02, 10.63, 14.66, 9.11,
                      11.79});
        return joined(run({"MIXREG C4 = C1 C2 C3 C1*C2 C1*C3 C2*C3;", "BRIEF 0;", "MODEL C13."}));
    }
    // The session's lines, a message's continuation lines joined to its first.
    std::string contour(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "GPRO");
        std::string text = joined(run(lines));
        for (std::size_t at; (at = text.find("\n        * ")) != std::string::npos;)
            text.replace(at, 11, " ");
        return text;
    }
};

TEST_F(MixtureContourTest, TernaryMapping) {
    const TernarySystem unit;
    const double s60 = std::sin(M_PI / 3);
    struct Case {
        double a, b, c, x, y;
    };
    for (const Case& c : std::vector<Case>{{1, 0, 0, 0.5, s60},
                                           {0, 1, 0, 0, 0},
                                           {0, 0, 1, 1, 0},
                                           {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.5, s60 / 3},
                                           {0.2, 0.5, 0.3, 0.3 + 0.1, 0.2 * s60}}) {
        const double v[3] = {c.a, c.b, c.c};
        double x = 0, y = 0;
        mTernaryToPlane(unit, v, x, y);
        EXPECT_NEAR(x, c.x, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(y, c.y, 1e-12) << c.a << " " << c.b;
        double back[3];
        mPlaneToTernary(unit, x, y, back);
        EXPECT_NEAR(back[0], c.a, 1e-12);
        EXPECT_NEAR(back[1], c.b, 1e-12);
        EXPECT_NEAR(back[2], c.c, 1e-12);
    }
    // A point outside the triangle: the first value above 1, the third negative.
    double v[3];
    mPlaneToTernary(unit, 0, 0.9, v);
    EXPECT_GT(v[0], 1);
    EXPECT_LT(v[2], 0);
    // A sub-triangle: the first component from 0.2 to 1, the others from 0 to 0.8.
    TernarySystem sub;
    sub.lo[0] = 0.2;
    sub.hi[1] = sub.hi[2] = 0.8;
    const double top[3] = {1, 0, 0}, left[3] = {0.2, 0.8, 0};
    double x = 0, y = 0;
    mTernaryToPlane(sub, top, x, y);
    EXPECT_NEAR(x, 0.5, 1e-12);
    EXPECT_NEAR(y, s60, 1e-12);
    mTernaryToPlane(sub, left, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
}

TEST_F(MixtureContourTest, ContoursAgreeWithR) {
    const std::string fit = fitQuadratic();
    ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    const std::vector<double> model = column(13);
    ASSERT_EQ(model.size(), 7u + 3 + 6 * 6);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(model[model.size() - 6 + k], kRCoefficients[k], 1e-6);
    const std::string text = contour({"MIXCONTOUR C4 C13"});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    ASSERT_EQ(r.nx, 21);
    ASSERT_EQ(r.ny, 21);
    EXPECT_EQ(r.levels, (std::vector<double>{10, 12, 14}));
    // The mesh values are the model's predictions at the barycentric points of the mesh.
    const double s60 = std::sin(M_PI / 3);
    for (std::size_t k = 0; k < r.z.size(); k += 37) {
        const double a = r.y[k] / s60, b = 1 - r.x[k] - a / 2, c = r.x[k] - a / 2;
        const double* B = kRCoefficients;
        EXPECT_NEAR(r.z[k], B[0] * a + B[1] * b + B[2] * c + B[3] * a * b + B[4] * a * c + B[5] * b * c,
                    1e-6);
    }
    // The mesh: its cells' linear contours are R's lines, every point of R's a point of ours and
    // the other way round.
    std::vector<double> meshX(r.x.begin(), r.x.begin() + r.nx), meshY;
    for (INT4 j = 0; j < r.ny; ++j)
        meshY.push_back(r.y[static_cast<std::size_t>(j * r.nx)]);
    const ContourGrid grid{meshX.data(), meshY.data(), r.z.data(), r.nx, r.ny};
    std::vector<std::array<double, 3>> ours;
    std::vector<ContourLine> chords;
    for (double level : r.levels)
        for (const ContourLine& line : mTraceContourLines(grid, level)) {
            for (std::size_t k = 0; k < line.x.size(); ++k)
                ours.push_back({level, line.x[k], line.y[k]});
            chords.push_back(line);
        }
    auto contains = [](const std::vector<std::array<double, 3>>& set, const std::array<double, 3>& p) {
        for (const auto& q : set)
            if (q[0] == p[0] && std::fabs(q[1] - p[1]) < 1e-7 && std::fabs(q[2] - p[2]) < 1e-7)
                return true;
        return false;
    };
    for (const auto& p : kRLines)
        EXPECT_TRUE(contains(ours, p)) << p[0] << " " << p[1] << " " << p[2];
    for (const auto& p : ours)
        EXPECT_TRUE(contains(kRLines, p)) << p[0] << " " << p[1] << " " << p[2];
    // The drawn lines follow the smooth surface through the mesh: they keep within a tenth of a
    // mesh cell of R's chords.
    ASSERT_FALSE(r.lines.empty());
    const double cell = meshX[1] - meshX[0];
    for (const auto& line : r.lines)
        for (std::size_t k = 0; k < line.x.size(); ++k) {
            double nearest = 1e300;
            for (const ContourLine& c : chords)
                for (std::size_t m = 0; m + 1 < c.x.size(); ++m) {
                    const double dx = c.x[m + 1] - c.x[m], dy = c.y[m + 1] - c.y[m];
                    const double len = dx * dx + dy * dy;
                    const double t =
                        len > 0 ? std::clamp(((line.x[k] - c.x[m]) * dx + (line.y[k] - c.y[m]) * dy) / len,
                                             0.0, 1.0)
                                : 0.0;
                    nearest = std::min(nearest,
                                       std::hypot(line.x[k] - c.x[m] - t * dx, line.y[k] - c.y[m] - t * dy));
                }
            EXPECT_LT(nearest, 0.1 * cell) << line.level << " " << line.x[k] << " " << line.y[k];
        }
    // The drawn pieces lie inside the triangle.
    ASSERT_FALSE(r.clipped.empty());
    for (const auto& line : r.clipped)
        for (std::size_t k = 0; k < line.x.size(); ++k) {
            EXPECT_GE(line.y[k], -1e-9);
            EXPECT_GE(std::sqrt(3.0) * line.x[k] - line.y[k], -1e-9);
            EXPECT_GE(std::sqrt(3.0) * (1 - line.x[k]) - line.y[k], -1e-9);
        }
    // Every run of a three-component design lies on the plotted slice.
    EXPECT_EQ(r.pointRows.size(), 14u);
    EXPECT_NEAR(r.pointX[6], 0.5, 1e-9); // the centroid
    EXPECT_NEAR(r.pointY[6], s60 / 3, 1e-9);
}

TEST_F(MixtureContourTest, PlottedRangesAndBounds) {
    fitQuadratic();
    struct Case {
        std::vector<std::string> lines;
        double lo[3], hi[3];
    };
    const std::vector<Case> cases = {
        {{"MIXCONTOUR C4 C13"}, {0, 0, 0}, {1, 1, 1}},
        {{"MIXCONTOUR C4 C13;", "MINIMUM 1 0.2."}, {0.2, 0, 0}, {1, 0.8, 0.8}},
        {{"MIXCONTOUR C4 C13;", "MINIMUM 1 0.2;", "MINIMUM 3 0.1."}, {0.2, 0, 0.1}, {0.9, 0.7, 0.8}},
    };
    for (const Case& c : cases) {
        const std::string text = contour(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const MixtureContourResult& r = mLastMixtureContour();
        for (INT4 a = 0; a < 3; ++a) {
            EXPECT_NEAR(r.lo[a], c.lo[a], 1e-12) << c.lines.back();
            EXPECT_NEAR(r.hi[a], c.hi[a], 1e-12) << c.lines.back();
        }
    }
    // Upper bounds lowered to the total less the other lower bounds: a design whose runs lie
    // inside the bounds.
    setColumn(1, {0.2, 0.25, 0.2, 0.3, 0.22});
    setColumn(2, {0.3, 0.35, 0.4, 0.3, 0.33});
    setColumn(3, {0.5, 0.4, 0.4, 0.4, 0.45});
    setColumn(4, {1, 2, 3, 4, 5});
    run({"MIXREG C4 = C1 C2 C3;", "BRIEF 0;", "MODEL C14."});
    const std::string text = contour({"MIXCONTOUR C4 C14;", "LOWER 0.2 0.3 0.4."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    ASSERT_EQ(r.upper.size(), 3u);
    EXPECT_NEAR(r.upper[0], 0.3, 1e-12);
    EXPECT_NEAR(r.upper[1], 0.4, 1e-12);
    EXPECT_NEAR(r.upper[2], 0.5, 1e-12);
    EXPECT_NEAR(r.lowerSum, 0.9, 1e-12);
    // The region of the bounds: the small triangle inside, outlined by its three corners.
    EXPECT_EQ(r.region.size(), 3u);
}

TEST_F(MixtureContourTest, RefusedModelColumnsAndSubcommands) {
    fitQuadratic();
    const std::vector<double> good = column(13);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<double> model; // empty: the fitted model
        const char* message;
    };
    auto changed = [&good](std::size_t row, double value) {
        std::vector<double> m = good;
        m[row - 1] = value;
        return m;
    };
    std::vector<double> shortModel = good;
    shortModel.pop_back();
    const std::vector<Case> cases = {
        {"one row short", {"MIXCONTOUR C4 C20"}, shortModel, "Invalid Model Column length."},
        {"blocks column without blocks",
         {"MIXCONTOUR C4 C20"},
         changed(5, 9),
         "The content of the model column is incorrect."},
        {"pseudo flag 2", {"MIXCONTOUR C4 C20"}, changed(7, 2), "Bad pseudo flag (LPSEUD) in model column"},
        {"one component",
         {"MIXCONTOUR C4 C20"},
         changed(1, 1),
         "Invalid number of components in Model Column."},
        {"eight process variables",
         {"MIXCONTOUR C4 C20"},
         changed(2, 8),
         "Invalid number of process variables in Model Column."},
        {"one graph list item", {"MIXCONTOUR C4"}, {}, "1 is too few arguments."},
        {"GRID 1",
         {"MIXCONTOUR C4 C13;", "GRID 1."},
         {},
         "Invalid grid spacing.  Specify a number between 0 and 1."},
        {"CHOLD of two values",
         {"MIXCONTOUR C4 C13;", "CHOLD 0.5 0.5."},
         {},
         "2 is an illegal number of arguments."},
        {"negative CHOLD", {"MIXCONTOUR C4 C13;", "CHOLD 0.5 -0.5 1."}, {}, "Negative values not allowed."},
        {"FHOLD without process variables",
         {"MIXCONTOUR C4 C13;", "FHOLD 1."},
         {},
         "No process variable in the model."},
        {"ALLPAIRS without process variables",
         {"MIXCONTOUR C4 C13;", "ALLPAIRS."},
         {},
         "Invalid number of process vars for ALLPAIRS subcommand"},
        {"SINGLE of a column not in the model",
         {"MIXCONTOUR C4 C13;", "SINGLE C1 C2 C4."},
         {},
         "Invalid column specified in SINGLE subcommand.  Column not included in model."},
        {"runs beyond the bounds",
         {"MIXCONTOUR C4 C13;", "LOWER 0.2 0.3 0.4."},
         {},
         "The specified (or default) upper bound is less than the maximum value for the component."},
        {"runs below the lower bounds",
         {"MIXCONTOUR C4 C13;", "LOWER 0.1 0 0;", "UPPER 1 1 1."},
         {},
         "The specified (or default) lower bound is greater than the minimum value for the component."},
        {"MINIMUM of axis 4", {"MIXCONTOUR C4 C13;", "MINIMUM 4 0.1."}, {}, "Invalid data."},
        {"upper bound below its lower",
         {"MIXCONTOUR C4 C13;", "LOWER 0 0 0;", "UPPER 0 1 1."},
         {},
         "Upper bound must be greater than the lower bound."},
        {"axis minimums too large",
         {"MIXCONTOUR C4 C13;", "MINIMUM 1 0.5;", "MINIMUM 2 0.5."},
         {},
         "Insufficient remaining mixture amount.  Cannot plot with provided axis minimums."},
        {"TOTAL of two values without an amount",
         {"MIXCONTOUR C4 C13;", "TOTAL 1 2."},
         {},
         "2 is an illegal number of arguments."},
    };
    for (const Case& c : cases) {
        if (!c.model.empty())
            setColumn(20, c.model);
        const std::string text = contour(c.lines);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.what << "\n" << text;
    }
}

TEST_F(MixtureContourTest, GridLinesAndAllTriples) {
    fitQuadratic();
    // ALLTRIPLES with three components draws one graph.
    std::string text = contour({"MIXCONTOUR C4 C13;", "ALLTRIPLES;", "GRID 0.25."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastMixtureContour().graphs, 1);
    // Four components: four triples, the fourth component held at its low bound.
    const double third = 1.0 / 3;
    setColumn(1, {1, 0, 0, 0, .5, .5, .5, 0, 0, 0, .25, third, third, third, 0});
    setColumn(2, {0, 1, 0, 0, .5, 0, 0, .5, .5, 0, .25, third, third, 0, third});
    setColumn(3, {0, 0, 1, 0, 0, .5, 0, .5, 0, .5, .25, third, 0, third, third});
    std::vector<double> c5;
    for (std::size_t k = 0; k < 15; ++k)
        c5.push_back(1 - column(1)[k] - column(2)[k] - column(3)[k]);
    setColumn(5, c5);
    setColumn(4, {5, 6, 7, 8, 6, 7, 7, 8, 8, 9, 7.5, 6.5, 7, 7.5, 8});
    run({"MIXREG C4 = C1 C2 C3 C5 C1*C2;", "BRIEF 0;", "MODEL C15."});
    text = contour({"MIXCONTOUR C4 C15;", "ALLTRIPLES."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    EXPECT_EQ(r.graphs, 4);
    // The last graph shows components 2, 3, 4 with the first held at 0.
    EXPECT_EQ(r.plotted[0], 1);
    EXPECT_EQ(r.plotted[1], 2);
    EXPECT_EQ(r.plotted[2], 3);
    ASSERT_EQ(r.legend.size(), 1u);
    EXPECT_NE(r.legend[0].find("C1:"), std::string::npos) << r.legend[0];
    // Its slice holds the runs without the first component.
    EXPECT_EQ(r.pointRows, (std::vector<INT4>{2, 3, 4, 8, 9, 10, 15}));
}

TEST_F(MixtureContourTest, TriplesAndPairsInOrder) {
    const std::vector<std::array<INT4, 3>> triples = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4},
                                                      {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
    for (INT4 g = 1; g <= 10; ++g) {
        INT4 t[3];
        mSimplexTriple(5, g, t);
        EXPECT_EQ((std::array<INT4, 3>{t[0], t[1], t[2]}), triples[static_cast<std::size_t>(g - 1)]) << g;
    }
    const std::vector<std::array<INT4, 2>> pairs = {{0, 1}, {0, 2}, {1, 2}};
    for (INT4 g = 1; g <= 3; ++g) {
        INT4 pr[2];
        mMixturePair(3, g, pr);
        EXPECT_EQ((std::array<INT4, 2>{pr[0], pr[1]}), pairs[static_cast<std::size_t>(g - 1)]) << g;
    }
}

TEST_F(MixtureContourTest, ProcessVariablePlotEvaluatesTheFittedModel) {
    // Three components crossed with two process variables (C5 coded -1/1, C6 at 10 and 20).
    std::vector<double> c1, c2, c3, c5, c6;
    const double blend[7][3] = {
        {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {.5, .5, 0}, {.5, 0, .5}, {0, .5, .5}, {1.0 / 3, 1.0 / 3, 1.0 / 3}};
    for (INT4 block = 0; block < 4; ++block)
        for (const auto& b : blend) {
            c1.push_back(b[0]);
            c2.push_back(b[1]);
            c3.push_back(1 - b[0] - b[1]);
            c5.push_back(block % 2 == 0 ? -1 : 1);
            c6.push_back(block < 2 ? 10 : 20);
        }
    setColumn(1, c1);
    setColumn(2, c2);
    setColumn(3, c3);
    setColumn(5, c5);
    setColumn(6, c6);
    setColumn(7, {5,   6,   7,   6.5, 6,   7,   6.4, 6, 7,   8,   7.5, 7, 8, 7.4,
                  5.5, 6.8, 7.2, 7,   6.6, 7.5, 7,   7, 8.2, 8.8, 8.5, 8, 9, 8.6});
    const std::string fit = joined(run({"MIXREG C7 = C1 C2 C3 C1*C5 C2*C6 C1*C5*C6;", "PROCESS C5 C6;",
                                        "BRIEF 0;", "FITS C8;", "MODEL C10."}));
    ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    const std::string text = contour({"MIXCONTOUR C7 C10;", "SINGLE C5 C6."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    EXPECT_EQ(r.plotKind, 2);
    ASSERT_EQ(r.nx, 21);
    // Held at the first run's blend (the first component): the mesh's corners are the fits of
    // the runs of that blend at the process variables' low and high settings.
    const std::vector<double> fits = column(8);
    const std::size_t last = static_cast<std::size_t>(r.nx * r.ny - 1);
    EXPECT_NEAR(r.x[0], -1, 1e-12);
    EXPECT_NEAR(r.y[0], 10, 1e-12);
    EXPECT_NEAR(r.x[last], 1, 1e-12);
    EXPECT_NEAR(r.y[last], 20, 1e-12);
    EXPECT_NEAR(r.z[0], fits[0], 1e-9);                                            // Temp -1, Time 10
    EXPECT_NEAR(r.z[static_cast<std::size_t>(r.nx - 1)], fits[7], 1e-9);           // Temp 1, Time 10
    EXPECT_NEAR(r.z[static_cast<std::size_t>((r.ny - 1) * r.nx)], fits[14], 1e-9); // Temp -1, Time 20
    EXPECT_NEAR(r.z[last], fits[21], 1e-9);                                        // Temp 1, Time 20
    // The hold legend over the pair: the components by letter at the first run's blend; no
    // process variable is left to hold.
    ASSERT_EQ(r.legend.size(), 3u);
    EXPECT_EQ(r.legend[0].substr(0, 2), "A:");
    EXPECT_EQ(r.legend[0].back(), '1') << r.legend[0];
    EXPECT_EQ(r.legend[1].substr(0, 2), "B:");
    EXPECT_EQ(r.legend[2].substr(0, 2), "C:");
    EXPECT_EQ(r.legend[2].back(), '0') << r.legend[2];
    // ALLPAIRS of two process variables draws one graph; the component plot holds them.
    contour({"MIXCONTOUR C7 C10;", "ALLPAIRS."});
    EXPECT_EQ(mLastMixtureContour().graphs, 1);
    contour({"MIXCONTOUR C7 C10;", "FHOLD 1 -1."});
    const MixtureContourResult& c = mLastMixtureContour();
    ASSERT_EQ(c.legend.size(), 2u);
    EXPECT_NE(c.legend[0].find("1"), std::string::npos) << c.legend[0];
    EXPECT_NE(c.legend[1].find("10"), std::string::npos) << c.legend[1];
    // The runs on the slice: those at Temp 1 and Time 10.
    EXPECT_EQ(c.pointRows, (std::vector<INT4>{8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(MixtureContourTest, ConstrainedRegionOfBoundsAndLinearConstraints) {
    setColumn(1, {0.2, 0.6, 0.2, 0.4, 0.4, 0.2, 1.0 / 3});
    setColumn(2, {0.2, 0.2, 0.6, 0.4, 0.2, 0.4, 1.0 / 3});
    setColumn(3, {0.6, 0.2, 0.2, 0.2, 0.4, 0.4, 1.0 / 3});
    setColumn(4, {1, 2, 3, 4, 5, 6, 7});
    run({"MIXREG C4 = C1 C2 C3;", "BRIEF 0;", "MODEL C14."});
    // Upper bounds of 0.6 cut each corner of the triangle: a hexagon.
    std::string text = contour({"MIXCONTOUR C4 C14;", "UPPER 0.6 0.6 0.6."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastMixtureContour().region.size(), 6u);
    // A linear constraint C1 + C2 >= 0.5 cuts one more side; every vertex keeps the bounds.
    text = contour({"MIXCONTOUR C4 C14;", "UPPER 0.6 0.6 0.6;", "LINEAR 0.5 1 1 0 '*'."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    EXPECT_EQ(r.region.size(), 6u);
    bool onTheLine = false;
    for (const auto& v : r.region) {
        EXPECT_NEAR(v[0] + v[1] + v[2], 1.0, 1e-12);
        for (double x : v) {
            EXPECT_GE(x, -1e-12);
            EXPECT_LE(x, 0.6 + 1e-12);
        }
        EXPECT_GE(v[0] + v[1], 0.5 - 1e-12);
        onTheLine = onTheLine || std::fabs(v[0] + v[1] - 0.5) < 1e-12;
    }
    EXPECT_TRUE(onTheLine);
    // A constraint whose coefficients are all 0 is accepted and changes nothing; both bounds
    // missing is refused.
    text = contour({"MIXCONTOUR C4 C14;", "UPPER 0.6 0.6 0.6;", "LINEAR 0.5 0 0 0 1."});
    EXPECT_EQ(mLastMixtureContour().region.size(), 6u);
    text = contour({"MIXCONTOUR C4 C14;", "LINEAR '*' 1 1 0 '*'."});
    EXPECT_NE(text.find("Both upper and lower bounds cannot be missing for linear subcommand."),
              std::string::npos)
        << text;
}

TEST_F(MixtureContourTest, AmountModelHeldAtAnAmount) {
    // Three components in amounts that sum to the amount C5 (1 or 2).
    const double third = 1.0 / 3;
    setColumn(1, {1, 0, 0, .5, .5, 0, third, 2, 0, 0, 1, 1, 0, 2 * third});
    setColumn(2, {0, 1, 0, .5, 0, .5, third, 0, 2, 0, 1, 0, 1, 2 * third});
    setColumn(3, {0, 0, 1, 0, .5, .5, third, 0, 0, 2, 0, 1, 1, 2 * third});
    setColumn(5, {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
    setColumn(4, {5, 6, 7, 6.5, 6, 7, 6.4, 6, 7, 8, 7.5, 7, 8, 7.4});
    const std::string fit = joined(
        run({"MIXREG C4 = C1 C2 C3 C1*C5 C2*C5;", "AMOUNT C5;", "BRIEF 0;", "FITS C8;", "MODEL C10."}));
    ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    struct Case {
        std::vector<std::string> lines;
        const char* message; // "" when the plot is drawn
    };
    const std::vector<Case> cases = {
        {{"MIXCONTOUR C4 C10"}, "Total subcommand is required with an amount column."},
        {{"MIXCONTOUR C4 C10;", "TOTAL 2."}, "Invalid entry for TOTAL subcommand"},
        {{"MIXCONTOUR C4 C10;", "TOTAL 1 1."}, "Duplicate values are not permitted for TOTAL subcommand."},
        {{"MIXCONTOUR C4 C10;", "TOTAL 1 3."},
         "Values for TOTAL subcommand must equal values in amount column."},
        {{"MIXCONTOUR C4 C10;", "TOTAL 1 2;", "AHOLD 5."}, "Invalid Hold specified for mixture amount"},
        {{"MIXCONTOUR C4 C10;", "TOTAL 1 2;", "AHOLD 2."}, ""},
    };
    for (const Case& c : cases) {
        const std::string text = contour(c.lines);
        if (*c.message == 0)
            ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        else
            EXPECT_NE(text.find(c.message), std::string::npos) << c.lines.back() << "\n" << text;
    }
    // Held at the amount 2: the lower corners are the fits of the runs (0, 2, 0) and (0, 0, 2).
    const MixtureContourResult& r = mLastMixtureContour();
    const std::vector<double> fits = column(8);
    EXPECT_NEAR(r.z[0], fits[8], 1e-9);
    EXPECT_NEAR(r.z[static_cast<std::size_t>(r.nx - 1)], fits[9], 1e-9);
    ASSERT_EQ(r.legend.size(), 1u);
    EXPECT_NE(r.legend[0].find("C5:"), std::string::npos);
    // The runs at the amount 2 lie on the slice.
    EXPECT_EQ(r.pointRows, (std::vector<INT4>{8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(MixtureContourTest, HoldLegendFramedInsideTheFigureAndOffWithNoLegend) {
    // four components and a process variable: the fourth component and the process variable
    // are held
    const double third = 1.0 / 3;
    setColumn(1, {1, 0, 0, 0, .5, .5, .5, 0, 0, 0, .25, third, third, third, 0});
    setColumn(2, {0, 1, 0, 0, .5, 0, 0, .5, .5, 0, .25, third, third, 0, third});
    setColumn(3, {0, 0, 1, 0, 0, .5, 0, .5, 0, .5, .25, third, 0, third, third});
    std::vector<double> c5;
    for (std::size_t k = 0; k < 15; ++k)
        c5.push_back(1 - column(1)[k] - column(2)[k] - column(3)[k]);
    setColumn(5, c5);
    setColumn(6, {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1});
    setColumn(4, {5, 6, 7, 8, 6, 7, 7, 8, 8, 9, 7.5, 6.5, 7, 7.5, 8});
    run({"MIXREG C4 = C1 C2 C3 C5 C1*C2 C1*C6;", "PROCESS C6;", "BRIEF 0;", "MODEL C15."});
    const auto holdLegend = [] {
        return host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) +
                                   "/Figure1/Region/Legend Box/Hold Legend");
    };
    struct Case {
        std::vector<std::string> lines;
        bool drawn;
    } cases[] = {
        {{"MIXCONTOUR C4 C15."}, true},
        {{"MIXCONTOUR C4 C15;", "FIGURE 0 0.25 0 1."}, true}, // tall and narrow
        {{"MIXCONTOUR C4 C15;", "NOLEGEND."}, false},
        {{"MIXCONTOUR C4 C15;", "NOHLEGEND."}, false},
    };
    for (const Case& c : cases) {
        const std::string text = contour(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const std::string dump = holdLegend();
        EXPECT_EQ(ksxtest::occurrences(dump, "polygon"), c.drawn ? 1u : 0u) << c.lines.back() << dump;
        EXPECT_EQ(ksxtest::occurrences(dump, "text: "), c.drawn ? 3u : 0u) << c.lines.back() << dump;
        if (!c.drawn)
            continue;
        const LegendColumnFrame& f = mLastHoldLegendFrame();
        EXPECT_TRUE(f.drawn) << c.lines.back();
        EXPECT_GE(f.left, 0.0) << c.lines.back();
        EXPECT_LE(f.right, 0.995) << c.lines.back();
        EXPECT_LT(f.bottom, f.top) << c.lines.back();
    }
}

} // namespace

namespace {

// Whether the figure's dump has a segment "Xvert" (or one below it) holding a polyline.
bool outlineDrawn(const std::string& dump) {
    for (std::size_t at = dump.find("Xvert"); at != std::string::npos; at = dump.find("Xvert", at + 1)) {
        const std::size_t lineStart = dump.rfind('\n', at) + 1;
        const std::size_t indent = at - lineStart;
        for (std::size_t next = dump.find('\n', at); next != std::string::npos && next + 1 < dump.size();
             next = dump.find('\n', next + 1)) {
            const std::size_t text = dump.find_first_not_of(' ', next + 1);
            if (text == std::string::npos || text - (next + 1) <= indent)
                break;
            if (dump.compare(text, 8, "polyline") == 0)
                return true;
        }
    }
    return false;
}

TEST(RegionOutlineTest, DrawnWhenTheRegionLeavesOutPartOfThePlottedTriangle) {
    using Region = std::vector<std::array<double, 3>>;
    const std::array<std::array<double, 3>, 3> unit = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    struct Case {
        const char* what;
        Region region;
        bool drawn;
    } cases[] = {
        {"no region", {}, false},
        {"the whole triangle", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, false},
        {"the whole triangle, other order", {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, false},
        {"a corner cut off", {{1, 0, 0}, {0, 1, 0}, {0, 0.3, 0.7}, {0.3, 0, 0.7}}, true},
        {"a smaller triangle (first share at least 0.3)", {{1, 0, 0}, {0.3, 0.7, 0}, {0.3, 0, 0.7}}, true},
        {"a smaller triangle inside", {{0.6, 0.2, 0.2}, {0.2, 0.6, 0.2}, {0.2, 0.2, 0.6}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mRegionNeedsOutline(c.region, unit), c.drawn) << c.what;
    // a plotted part (MINIMUM) inside a region that holds it whole needs no outline
    const std::array<std::array<double, 3>, 3> part = {{{1, 0, 0}, {0.4, 0.6, 0}, {0.4, 0, 0.6}}};
    EXPECT_FALSE(mRegionNeedsOutline({{1, 0, 0}, {0.3, 0.7, 0}, {0.3, 0, 0.7}}, part));
    EXPECT_TRUE(mRegionNeedsOutline({{1, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}}, part));
}

// A linear constraint that keeps a smaller triangle (Resin at least 0.3) is outlined by the
// mixture contour plot as by the simplex design plot; a plot without constraints has none.
TEST_F(MixtureContourTest, OutlineOfALinearConstraintThatKeepsATriangle) {
    ASSERT_EQ(fitQuadratic().find("ERROR"), std::string::npos);
    const auto figure = [] {
        return host::gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) +
                                   "/Figure1");
    };
    struct Case {
        std::vector<std::string> lines;
        bool drawn;
    } cases[] = {
        {{"MIXCONTOUR C4 C13."}, false},
        {{"MIXCONTOUR C4 C13;", "LINEAR 0.3 1 0 0 '*'."}, true},
        {{"MIXCONTOUR C4 C13;", "LINEAR 0.3 1 1 0 '*'."}, true},
        {{"SIMPLEX C1-C3."}, false},
        {{"SIMPLEX C1-C3;", "LINEAR 0.3 1 0 0 '*'."}, true},
        {{"SIMPLEX C1-C3;", "LINEAR 0.3 1 1 0 '*'."}, true},
    };
    for (const Case& c : cases) {
        const std::string text = contour(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        EXPECT_EQ(outlineDrawn(figure()), c.drawn) << c.lines.front() << " " << c.lines.back();
    }
}

} // namespace

namespace {

// Two mixture contour plots overlaid in a layout whose regions have no border (TYPE 0, as the
// overlaid contour macro draws them): the second graph's values and names stand where the
// first graph's do, centred on their places, not shifted by the alignment the layout left.
TEST_F(MixtureContourTest, OverlaidGraphsWriteTheirFrameTextsAlike) {
    ASSERT_EQ(fitQuadratic().find("ERROR"), std::string::npos);
    const std::vector<std::string> graph = {
        "MIXCONTOUR C4 C13;",      "NOLEGEND;", "FIGURE 0 1 0 1;", "TYPE 0;",
        "DATA 0.1 0.75 0.1 0.85;", "TYPE 0;",   "TITLE 'Both'."};
    std::vector<std::string> lines = {"GPRO", "LAYOUT"};
    lines.insert(lines.end(), graph.begin(), graph.end());
    lines.insert(lines.end(), graph.begin(), graph.end());
    lines.push_back("ENDLAYOUT");
    const std::string text = joined(run(lines));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const std::string window = "/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1);
    // the frame's segment of each graph: its alignment and the texts with their places
    const auto frameTexts = [&window](const std::string& figure) {
        const std::string dump = host::gfx::dumpTree(window + "/" + figure + "/Object/Frame/Simplex");
        std::string kept;
        for (std::size_t at = 0; at < dump.size();) {
            const std::size_t end = std::min(dump.find('\n', at), dump.size());
            const std::string line = dump.substr(at, end - at);
            if (line.find("text") != std::string::npos)
                kept += line + "\n";
            at = end + 1;
        }
        return kept;
    };
    const std::string first = frameTexts("Figure1"), second = frameTexts("Figure2");
    EXPECT_NE(first.find("text alignment: **"), std::string::npos) << first;
    EXPECT_NE(first.find("\"C1\""), std::string::npos) << first;
    EXPECT_EQ(second, first);
}

} // namespace

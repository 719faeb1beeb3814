// MIXSURFACE: the fitted mixture model stored by MIXREG drawn as a surface over the simplex. The
// heights are the Scheffe quadratic's predictions at the barycentric coordinates of the mesh
// (coefficients from R, mixture_contour_r.R); the drawn facets are the mesh cells cut at the
// triangle's sides; the height axis spans the fitted values inside the triangle; a component
// surface keeps its own view; the subcommands a surface does not take are refused.
#include "commands/command_registration.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/surfaces/three_d_plots.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"
#include "support/mixture_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

double quadratic(double a, double b, double c) {
    const double* B = kRCoefficients;
    return B[0] * a + B[1] * b + B[2] * c + B[3] * a * b + B[4] * a * c + B[5] * b * c;
}

class MixtureSurfaceTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphTypeRoutines();
        const double third = 1.0 / 3, sixth = 1.0 / 6;
        setColumn(1, {1, 0, 0, .5, .5, 0, third, 2 * third, sixth, sixth, 1, 0, 0, third});
        setColumn(2, {0, 1, 0, .5, 0, .5, third, sixth, 2 * third, sixth, 0, 1, 0, third});
        std::vector<double> c3;
        for (std::size_t k = 0; k < column(1).size(); ++k)
            c3.push_back(1 - column(1)[k] - column(2)[k]);
        setColumn(3, c3);
        setColumn(4, {11.37, 13.28, 7.58, 13.25, 8.72, 14.53, 12.85, 11.53, 14.43, 10.02, 10.63, 14.66, 9.11,
                      11.79});
        fit = joined(run({"MIXREG C4 = C1 C2 C3 C1*C2 C1*C3 C2*C3;", "BRIEF 0;", "MODEL C13."}));
    }
    std::string surface(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "GPRO");
        std::string text = joined(run(lines));
        for (std::size_t at; (at = text.find("\n        * ")) != std::string::npos;)
            text.replace(at, 11, " ");
        return text;
    }
    std::string fit;
};

const double kSin60 = std::sin(M_PI / 3);

bool insideTriangle(double x, double y) {
    const double r3 = std::sqrt(3.0);
    return y >= -1e-9 && r3 * x - y >= -1e-9 && r3 * (1 - x) - y >= -1e-9;
}

TEST_F(MixtureSurfaceTest, HeightsAreTheModelAtBarycentricPoints) {
    ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    const std::string text = surface({"MIXSURFACE C4 C13"});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    ASSERT_EQ(r.nx, 21);
    ASSERT_EQ(r.ny, 21);
    ASSERT_EQ(r.z.size(), 441u);
    double low = 1e300, high = -1e300;
    for (std::size_t k = 0; k < r.z.size(); ++k) {
        const double a = r.y[k] / kSin60, b = 1 - r.x[k] - a / 2, c = r.x[k] - a / 2;
        EXPECT_NEAR(r.z[k], quadratic(a, b, c), 1e-6) << k;
        if (insideTriangle(r.x[k], r.y[k])) {
            low = std::min(low, r.z[k]);
            high = std::max(high, r.z[k]);
        }
    }
    // The height axis spans the fitted values inside the triangle (the graph's scale over them):
    // points outside it, which reach far beyond, do not stretch it.
    const Drawn3D& d = mLast3DGraph();
    EXPECT_LE(d.low[2], low + 1e-9);
    EXPECT_GE(d.high[2], high - 1e-9);
    EXPECT_LT(d.high[2] - d.low[2], 1.25 * (high - low));
    EXPECT_LT(*std::min_element(r.z.begin(), r.z.end()), d.low[2] - 1);
    // The facets lie over the triangle (data coordinates: plane y, plane x, height); a corner on
    // a mesh point carries the model's value there, one on a side the value along the cell's edge.
    ASSERT_FALSE(d.facets.empty());
    std::size_t onMesh = 0;
    double area = 0;
    for (const auto& facet : d.facets) {
        ASSERT_GE(facet.size(), 3u);
        for (std::size_t k = 0; k < facet.size(); ++k) {
            const auto& p = facet[k];
            const auto& q = facet[(k + 1) % facet.size()];
            area += (q[1] - p[1]) * (q[0] + p[0]) / 2;
            EXPECT_TRUE(insideTriangle(p[1], p[0])) << p[1] << " " << p[0];
            const double i = p[1] * 20, j = p[0] * 20;
            if (std::fabs(i - std::round(i)) < 1e-9 && std::fabs(j - std::round(j)) < 1e-9) {
                ++onMesh;
                const double a = p[0] / kSin60;
                EXPECT_NEAR(p[2], quadratic(a, 1 - p[1] - a / 2, p[1] - a / 2), 1e-6);
            }
        }
    }
    EXPECT_GT(onMesh, 100u);
    // Together the facets cover the triangle exactly.
    EXPECT_NEAR(std::fabs(area), kSin60 / 2, 1e-9);
}

TEST_F(MixtureSurfaceTest, ViewMeshAndRefusedSubcommands) {
    // A component surface is seen from its own view whatever VPOSITION says; NMESH sets the mesh.
    std::string text = surface({"MIXSURFACE C4 C13;", "VPOSITION 1 1 1;", "NMESH 1 31;", "NMESH 2 31."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastMixtureContour().z.size(), 961u);
    EXPECT_DOUBLE_EQ(g_ThreeDView.position[0], -2.5);
    EXPECT_DOUBLE_EQ(g_ThreeDView.position[1], 2.5);
    EXPECT_DOUBLE_EQ(g_ThreeDView.position[2], 1.25);
    EXPECT_DOUBLE_EQ(g_ThreeDView.size[0], 3.25);
    // POINTS, GRID, LEVELS and CONNECT belong to the contour plot.
    for (const char* line : {"POINTS.", "GRID 0.2.", "LEVELS 10 12.", "CONNECT."}) {
        text = surface({"MIXSURFACE C4 C13;", line, "NOHLEGEND."});
        EXPECT_NE(text.find("Unknown KESTRIX subcommand"), std::string::npos) << line << "\n" << text;
    }
    // ALLTRIPLES needs 3 to 5 components: with three it draws the one surface.
    text = surface({"MIXSURFACE C4 C13;", "ALLTRIPLES."});
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    // A model column that is not one, and a process-variable surface of a model without two.
    setColumn(14, {1, 2, 3});
    text = surface({"MIXSURFACE C4 C14"});
    EXPECT_NE(text.find("ERROR"), std::string::npos) << text;
    text = surface({"MIXSURFACE C4 C13;", "ALLPAIRS."});
    EXPECT_NE(text.find("ERROR"), std::string::npos) << text;
}

// The prism over the triangle has its faces drawn, each in a segment of the box: the uprights over
// the sides and the floor and roof, at the height axis's limits. The box mode (VBOX) outlines them
// as it outlines a box's faces: all (the default), none, or those away from the surface's fixed
// view (-2.5, 2.5, 1.25): the faces the flags XMax, YMin and ZMin govern.
TEST_F(MixtureSurfaceTest, PrismFacesOutlinedByTheBoxMode) {
    ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    struct Case {
        const char* vbox;
        bool outlined[5]; // BCFace, ACFace, ABFace, ZMin, ZMax
    } cases[] = {
        {nullptr, {true, true, true, true, true}},
        {"VBOX 0.", {false, false, false, false, false}},
        {"VBOX 1.", {false, true, true, true, false}},
        {"VBOX 2.", {true, true, true, true, true}},
    };
    const char* names[5] = {"BCFace", "ACFace", "ABFace", "ZMin", "ZMax"};
    for (const Case& c : cases) {
        const std::string text =
            c.vbox ? surface({"MIXSURFACE C4 C13;", c.vbox}) : surface({"MIXSURFACE C4 C13"});
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const Drawn3D& d = mLast3DGraph();
        const double lo = d.low[2], hi = d.high[2];
        // the vertices in data coordinates (plane y, plane x): A the first component's on top
        const std::array<double, 2> A{kSin60, 0.5}, B{0, 0}, C{0, 1};
        auto at = [](const std::array<double, 2>& v, double z) {
            return std::array<double, 3>{v[0], v[1], z};
        };
        const std::vector<std::array<double, 3>> corners[5] = {
            {at(C, lo), at(B, lo), at(B, hi), at(C, hi)},
            {at(A, lo), at(C, lo), at(C, hi), at(A, hi)},
            {at(B, lo), at(A, lo), at(A, hi), at(B, hi)},
            {at(A, lo), at(C, lo), at(B, lo)},
            {at(A, hi), at(B, hi), at(C, hi)},
        };
        ASSERT_EQ(d.prismFaces.size(), 5u) << (c.vbox ? c.vbox : "default");
        const std::string box = host::gfx::dumpTree(
            "/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) + "/Figure1/Object/Frame/Box");
        for (int k = 0; k < 5; ++k) {
            const auto face = std::find_if(d.prismFaces.begin(), d.prismFaces.end(),
                                           [&](const Drawn3D::Face& f) { return f.name == names[k]; });
            ASSERT_NE(face, d.prismFaces.end()) << names[k];
            ASSERT_EQ(face->corners.size(), corners[k].size()) << names[k];
            for (std::size_t m = 0; m < corners[k].size(); ++m)
                for (std::size_t a = 0; a < 3; ++a)
                    EXPECT_NEAR(face->corners[m][a], corners[k][m][a], 1e-12) << names[k] << " corner " << m;
            EXPECT_EQ(face->outlined, c.outlined[k]) << names[k] << " " << (c.vbox ? c.vbox : "default");
            // its segment holds the face, shown as an outline or not at all
            const std::size_t seg = box.find(std::string(names[k]) + "\n");
            ASSERT_NE(seg, std::string::npos) << names[k] << "\n" << box;
            const std::string part = box.substr(seg, box.find("polygon", seg) - seg);
            EXPECT_NE(part.find(c.outlined[k] ? "faces=off" : "everything=off"), std::string::npos)
                << names[k] << "\n"
                << part;
        }
    }
}

TEST_F(MixtureSurfaceTest, AllTriplesOfFourComponents) {
    // the vertices, edge midpoints and centroid of four components, a linear blending model
    setColumn(21, {1, 0, 0, 0, .5, .5, .5, 0, 0, 0, .25});
    setColumn(22, {0, 1, 0, 0, .5, 0, 0, .5, .5, 0, .25});
    setColumn(23, {0, 0, 1, 0, 0, .5, 0, .5, 0, .5, .25});
    setColumn(24, {0, 0, 0, 1, 0, 0, .5, 0, .5, .5, .25});
    setColumn(25, {5, 7, 9, 11, 6.1, 7, 8.1, 7.9, 9.1, 10, 8});
    std::string text = joined(run({"MIXREG C25 = C21-C24;", "BRIEF 0;", "MODEL C26."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    text = surface({"MIXSURFACE C25 C26;", "ALLTRIPLES."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureContourResult& r = mLastMixtureContour();
    EXPECT_EQ(r.graphs, 4);
    // the last graph drawn is the triple (2, 3, 4), the first component held at its lowest
    EXPECT_EQ(r.plotted[0], 1);
    EXPECT_EQ(r.plotted[1], 2);
    EXPECT_EQ(r.plotted[2], 3);
    EXPECT_FALSE(mLast3DGraph().facets.empty());
    // the legend lists the held first component
    const std::vector<std::string> legend = mMixtureHoldLegend();
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0], "Hold values");
    EXPECT_EQ(legend[1].rfind("C21:", 0), 0u) << legend[1];
}

} // namespace

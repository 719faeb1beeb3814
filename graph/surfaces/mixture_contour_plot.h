// The MixContour, MixSurface and Trace commands: contour and surface plots and the response trace
// of a fitted mixture model (the surface is drawn by graph/three_d_plots, the trace by
// graph/mixture_trace_plot); below, the contour plot. The model comes from the model
// column that the mixture regression stores (its components, process variables, amount, terms and
// coefficients); the command names the response and that column. A component plot draws the
// fitted response over the triangle of three components while the others, the process variables
// and the amount are held (CHIGH, CLOW, CMIDDLE, CHOLD; FHIGH, FLOW, FMIDDLE, FHOLD; AHOLD); a
// process-variable plot draws it over the plane of two process variables at a fixed blend.
//
// A component plot maps the three plotted components (a, b, c) to the plane: the first at the
// top vertex, the second at the lower left, the third at the lower right,
//   x = (1 - t2 - t1/2), y = sin 60 deg t1,  t_k = (v_k - lo_k)/(hi_k - lo_k)
// over the plotted ranges. The model is evaluated on a regular mesh of that plane's unit square
// (21 by 21 points unless NMESH says otherwise), the contours are traced through the mesh cells
// and cut at the triangle's sides, and the triangle is drawn with the axis values at its vertices
// and sides, the components' names, grid lines (GRID), the constrained region of the bounds
// (LOWER, UPPER, LINEAR), the design points on the plotted slice (POINTS) and the legend of the
// held settings.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <array>
#include <string>
#include <vector>

// The decoded model column.
struct MixtureModel {
    INT4 q = 0, p = 0, t = 0, b = 0;
    INT4 blockColumn = 0, amountColumn = 0;
    bool pseudo = false;
    std::vector<INT4> components, process;
    std::vector<std::array<INT4, 5>> terms;
    std::vector<double> coefficients; // one per term
    bool inverse = false;
};
// The model of a model column's values: 0, or the number of the message that refuses it.
INT4 mDecodeMixtureModelColumn(const std::vector<double>& column, MixtureModel& model);

// The ternary mapping: the three plotted ranges and the plane window.
struct TernarySystem {
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
};
void mTernaryToPlane(const TernarySystem& s, const double v[3], double& x, double& y);
void mPlaneToTernary(const TernarySystem& s, double x, double y, double v[3]);

// The part of a convex polygon of ternary points where a . v >= c (vertices in order; points
// that coincide are merged).
std::vector<std::array<double, 3>> mClipTernaryPolygon(const std::vector<std::array<double, 3>>& polygon,
                                                       const std::array<double, 3>& a, double c);

// Whether the constrained region (a convex polygon of ternary points, in order) leaves out part
// of the plotted triangle with these corners, so that its outline is worth drawing: a region of
// more than three vertices, or a triangle that misses a corner (a linear constraint that keeps a
// smaller triangle). A region that holds the whole plotted triangle needs none.
bool mRegionNeedsOutline(const std::vector<std::array<double, 3>>& region,
                         const std::array<std::array<double, 3>, 3>& corners);

// The pair (from 0) of graph g (from 1) of the all-pairs plot of p process variables (the
// triples of the all-triples plot of components: mSimplexTriple).
void mMixturePair(INT4 p, INT4 g, INT4 pair[2]);

// The command's reader (graph list: the response and the model column), the selection of graph
// g with its mesh, and the drawer of a component graph.
void mReadMixtureContourPlot(const INT4& graph, CellStore& store);
// The MixSurface command's reader: the same model, holds, bounds and selection, read with the
// surface keywords; a component surface is seen from a fixed view.
void mReadMixtureSurfacePlot(const INT4& graph, CellStore& store);
void mSelectMixtureGraph(const INT4& graph, INT4& selected);
// True while the current mixture command draws component graphs (its own triangle drawer).
bool mIsMixtureComponentPlot();
// Forgets the last mixture plot command's settings and results, as a new session starts.
void mResetMixturePlotState();
// Whether a mixture contour plot over two process variables is being drawn (the ordinary contour
// drawer draws it, with the mixture plot's level colours and hold legend).
bool mIsMixtureProcessContour();
// The line colour of contour level `level` (from 0) of a mixture contour plot.
INT4 mMixtureLevelColor(std::size_t level);
void mDrawMixtureComponentGraph();
// The Trace command's reader: the model, totals, bounds, constraints and holds as in the mixture
// plots, the reference blend (REFERENCE, the centroid of the constrained region by default) and
// the direction (Cox's; Piepel's with PIEPEL); it computes the trace of every component.
void mReadMixtureTracePlot(const INT4& graph, CellStore& store);
// The trace keywords: TOTAL, LOWER, UPPER, LINEAR, FHOLD, AHOLD, PIEPEL, COX, REFERENCE, CURVE.
inline constexpr INT4 kMixtureTraceKeywordCount = 10;
extern const char kMixtureTraceKeywordWords[kMixtureTraceKeywordCount][5];
extern const INT4 kMixtureTraceKeywordCodes[kMixtureTraceKeywordCount];
void mApplyMixtureTraceKeyword(const INT4& position, INT4& ignored, INT4& abort);
// What the last trace computed: the reference blend (proportions), and for each component that
// can move within the region its curve: the change in its proportion from the reference blend
// and the fitted response there (x = reference + change * direction).
struct MixtureTraceResult {
    static constexpr INT4 kPoints = 101;
    bool piepel = false;
    std::vector<double> reference;
    struct Curve {
        INT4 component = 0; // from 0, within the model's components
        std::vector<double> delta, fit;
    };
    std::vector<Curve> curves;
    INT4 response = 0;
    std::vector<INT4> components;    // the model's component columns
    std::vector<std::string> legend; // the held process variables and amount
};
const MixtureTraceResult& mLastMixtureTrace();

// The component surface of the current graph: the fitted surface over the triangle in the 3-D
// box, with the triangle's axis values, the components' names and the hold legend.
void mDrawMixtureComponentSurface();
// The mixture keywords that follow the contour keywords, and their use.
inline constexpr INT4 kMixtureKeywordCount = 23;
extern const char kMixtureKeywordWords[kMixtureKeywordCount][5];
extern const INT4 kMixtureKeywordCodes[kMixtureKeywordCount];
// The same keywords' codes in the mixture surface plot: -1 for those it does not take (POINTS
// and GRID: a surface shows neither design points nor grid lines).
extern const INT4 kMixtureSurfaceKeywordCodes[kMixtureKeywordCount];
void mApplyMixtureKeyword(const INT4& position, INT4& ignored, INT4& abort);

// What the last graph computed (tests): its plotted triple or pair, plotted ranges, mesh, levels
// and contour lines in plane coordinates (before and after the cut at the triangle), the ordered
// outline of the constrained region and the design points shown.
struct MixtureContourResult {
    INT4 plotKind = 0;
    INT4 graphs = 0;
    INT4 plotted[3] = {0, 1, 2};
    double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    INT4 nx = 0, ny = 0;
    std::vector<double> x, y, z; // x running fastest
    std::vector<double> levels;
    struct Line {
        double level = 0;
        std::vector<double> x, y;
    };
    std::vector<Line> lines, clipped;
    std::vector<std::array<double, 3>> region;
    std::vector<INT4> pointRows;
    std::vector<double> pointX, pointY;
    std::vector<std::string> legend;
    double total = 1, lowerSum = 0;
    std::vector<double> lower, upper, holds;
    double fitMin = 0, fitMax = 0; // the fitted range over the mesh points inside the triangle
};
const MixtureContourResult& mLastMixtureContour();
// The hold legend of the current mixture graph ("Hold values" and a line per held setting);
// empty when there is none or NOHLEGEND was given.
std::vector<std::string> mMixtureHoldLegend();

#include "graph/surfaces/three_d_plots.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/annotation.h"
#include "graph/elements/legends.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/symbols.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_type_messages.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/kit/range_error.h"
#include "graph/kit/region_state.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_command_steps.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "graph/surfaces/contour_keywords.h"
#include "graph/surfaces/contour_mesh.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mesh_interpolation.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/surfaces/prism_faces.h"
#include "graph/surfaces/three_d_scene.h"
#include "graph/types/plot_drawer.h"
#include "graph/types/sample_graphs.h"
#include "host/gfx/gfx.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <numeric>
#include <random>
#include <utility>

using three_d::Corner;
using three_d::DataStep;
using three_d::FrameStep;
using three_d::LightSource;
using three_d::Points;
using three_d::Scene;

namespace {

Drawn3D g_drawn;
// The store the attribute lists of the element being drawn are read from: the cell store, or the
// kept copy of a scene drawn again from another view.
const CellStore* g_styleStore = &g_CellStore;
const CellStore& styleStore() {
    return *g_styleStore;
}
INT4 g_brushable3D = 1;            // the 3-D scatter plot's points can be brushed (NOBRUSH clears it)
constexpr INT4 kSurfaceColour = 5; // cyan
constexpr INT4 kPointSymbol = 6;   // the default symbol of the data points

// The view block's fields under the names of the view subcommands.
double* position() {
    return g_ThreeDView.position;
}
double* aspectGiven() {
    return g_ThreeDView.viewPoint;
}
INT4& boxMode() {
    return g_ThreeDView.projection;
}
INT4& projectionKind() {
    return g_ThreeDView.word;
}

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double norm(const double a[3]) {
    return std::sqrt(dot(a, a));
}
void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Integer argument n of a view subcommand within low..high, else the range error and the
// subcommand ignored; truncated towards zero.
bool intArg(INT4 n, double low, double high, INT4& value, INT4& ignored, INT4& abort) {
    const double v = mGetArgReal(n);
    if (!(v >= low && v <= high)) {
        mReportRangeError(2, low, high, 1);
        mIgnoreSubcommand(0, ignored, abort);
        return false;
    }
    value = static_cast<INT4>(std::trunc(v));
    return true;
}

bool tinyVector(double x, double y, double z) {
    return std::fabs(x) < 1e-12 && std::fabs(y) < 1e-12 && std::fabs(z) < 1e-12;
}

// The sub-subcommands of a LIGHT: COLOR 0..15 (the nearest integer), SYSTEM and VISIBLE 0 or 1;
// each accepted value is kept in the light's record (items 591 to 593).
LevelTable lightAttrTable() {
    LevelTable t;
    t.words = "COLOSYSTVISI";
    t.codes = {1111, 1111, 1111};
    t.read = [](INT4 position, INT4& ignored, INT4& abort) {
        const double v = mGetArgReal(1);
        const double high = position == 1 ? 15 : 1;
        const double value = position == 1 ? std::nearbyint(v) : std::trunc(v);
        if (!(v >= 0 && value <= high)) {
            mReportRangeError(2, 0, high, 1);
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        const double item[3] = {static_cast<double>(590 + position), value, 0};
        mAddSubcmdValue(item, 3, g_CellStore);
    };
    return t;
}

void readSurfaceElement(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    if (mGetErrorCount() > 0)
        return;
    // the element has no values of its own: its attribute items follow the record's head
    mOpenSubcmdRecord(GREC_SURFACE_ELEMENT, nullptr, 0, g_CellStore);
    mReadKeywordLevel({mFillAttrTable(3, -1)});
    mCloseSubcmdRecord(g_CellStore);
}

// The columns of the current graph without the rows that miss a value ("* NOTE * N missing = "
// when some do).
Points graphPoints(const GraphDimensionResult* d) {
    Points p;
    const INT4 rows = std::min({d[0].rows, d[1].rows, d[2].rows});
    INT4 dropped = 0;
    for (INT4 r = 1; r <= rows; ++r) {
        const double x = d[0].offset > 0 ? g_CellStore.real(d[0].offset + r) : kMissingValue;
        const double y = d[1].offset > 0 ? g_CellStore.real(d[1].offset + r) : kMissingValue;
        const double z = d[2].offset > 0 ? g_CellStore.real(d[2].offset + r) : kMissingValue;
        if (x == kMissingValue || y == kMissingValue || z == kMissingValue) {
            ++dropped;
            continue;
        }
        p.x.push_back(x);
        p.y.push_back(y);
        p.z.push_back(z);
        p.rows.push_back(r);
    }
    if (dropped > 0) {
        mLinePutText("* NOTE * " +
                     mFormatMessagePlaceholders(mStringText(MSG_NOTE_N_MISSING), {int64_t{dropped}}));
        mLineEnd();
    }
    return p;
}

bool lengthsDiffer(const GraphDimensionResult* d) {
    return d[0].rows != d[1].rows || d[0].rows != d[2].rows;
}

void dataLimits(const std::vector<double>& v, INT4 axis, Scene& s) {
    double lo = v.empty() ? 0 : *std::min_element(v.begin(), v.end());
    double hi = v.empty() ? 1 : *std::max_element(v.begin(), v.end());
    // the engine's scale of the axis when it has one over the data, else the data's range
    const double smin = g_AxisScaleMin[axis], smax = g_AxisScaleMax[axis];
    if (smax > smin && smin <= lo && smax >= hi) {
        lo = smin;
        hi = smax;
    }
    s.low[axis] = lo;
    s.high[axis] = hi;
}

// The camera of view v for the scene, its octant and field; "" when it can be set, else the
// camera's error text.
std::string aimCamera(Scene& s, const ThreeDView& v) {
    const std::string error = mMakeViewProjection(v.position, v.target, v.up, v.size, v.word, s.camera);
    if (!error.empty())
        return error;
    s.octant = mGetViewOctant(v.position[0], v.position[1], v.position[2]);
    s.fieldSize = std::min(v.size[0], v.size[1]);
    return {};
}

// Sets up the scene of the current graph; false (after the error line) when the camera cannot be
// set.
bool makeScene(const Points& p, Scene& s) {
    dataLimits(p.x, 0, s);
    dataLimits(p.y, 1, s);
    dataLimits(p.z, 2, s);
    const double ranges[3] = {s.high[0] - s.low[0], s.high[1] - s.low[1], s.high[2] - s.low[2]};
    mFinishAspect(aspectGiven(), ranges, s.aspect);
    const std::string error = aimCamera(s, g_ThreeDView);
    if (!error.empty()) {
        mPutErrorLine(error);
        return false;
    }
    // the field fills the largest square (on the page) of the figure below its title, centred
    double pageW = 1, pageH = 1;
    mGetAspectScale(pageW, pageH);
    const double low = 0.02, high = 0.9;
    const double side = std::min(pageW, (high - low) * pageH);
    const double halfW = side / pageW / 2, halfH = side / pageH / 2;
    const double cx = 0.5, cy = (low + high) / 2;
    s.left = cx - halfW;
    s.right = cx + halfW;
    s.bottom = cy - halfH;
    s.top = cy + halfH;
    std::copy(s.low, s.low + 3, g_drawn.low);
    std::copy(s.high, s.high + 3, g_drawn.high);
    std::copy(s.aspect, s.aspect + 3, g_drawn.aspect);
    return true;
}

// Where the box of a 3-D scatter or surface plot may reach in its figure (figure units): below
// the title, with room on every side for the tick labels and the axes' names.
constexpr double kBoxRoomLeft = 0.14, kBoxRoomRight = 0.86, kBoxRoomBottom = 0.17, kBoxRoomTop = 0.8;

// Moves and sizes the field's square so that the box, as the view sees it through the default
// field, fills the room of the figure and stands in its middle. A field given with VFIELD (or
// zoomed in the graph's window) still draws the box larger or smaller than that in proportion.
void fillFigureWithBox(Scene& s) {
    double pageW = 1, pageH = 1;
    mGetAspectScale(pageW, pageH);
    ViewProjection seen = s.camera;
    seen.halfWidth = seen.halfHeight = 2; // the default field, 4 by 4
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    for (INT4 k = 0; k < 8; ++k) {
        const double box[3] = {(k & 1) != 0 ? s.aspect[0] : -s.aspect[0],
                               (k & 2) != 0 ? s.aspect[1] : -s.aspect[1],
                               (k & 4) != 0 ? s.aspect[2] : -s.aspect[2]};
        double sx = 0, sy = 0, depth = 0;
        mProjectBoxPoint(seen, box, sx, sy, depth);
        lowX = std::min(lowX, sx), highX = std::max(highX, sx);
        lowY = std::min(lowY, sy), highY = std::max(highY, sy);
    }
    if (!(highX - lowX > 1e-9) || !(highY - lowY > 1e-9))
        return;
    // the square's side on the page: the box's width and height (as shares of the square) fit
    const double roomW = (kBoxRoomRight - kBoxRoomLeft) * pageW,
                 roomH = (kBoxRoomTop - kBoxRoomBottom) * pageH;
    const double side = std::min(2 * roomW / (highX - lowX), 2 * roomH / (highY - lowY));
    // the scale of the field as drawn against the default one
    const double field[2] = {2 * s.camera.halfWidth, 2 * s.camera.halfHeight};
    const double widthShare = 4 / field[0], heightShare = 4 / field[1];
    const double w = side / pageW, h = side / pageH;
    // the box's middle as seen through the field drawn, on the room's middle
    const double midX = (lowX + highX) / 2 * widthShare, midY = (lowY + highY) / 2 * heightShare;
    const double cx = (kBoxRoomLeft + kBoxRoomRight) / 2 - midX * w / 2;
    const double cy = (kBoxRoomBottom + kBoxRoomTop) / 2 - midY * h / 2;
    s.left = cx - w / 2;
    s.right = cx + w / 2;
    s.bottom = cy - h / 2;
    s.top = cy + h / 2;
}

void line3D(const Scene& s, const double a[3], const double b[3]) {
    double x[2], y[2], d = 0;
    s.place(a, x[0], y[0], d);
    s.place(b, x[1], y[1], d);
    mDrawConnectLine(2, x, y);
}

// The twelve edges of the box: those behind the box's centre (front = false) or in front of it.
void drawBoxEdges(const Scene& s, bool front) {
    INT4 flags[6];
    mBoxFaceFlags(boxMode(), g_ThreeDView.position, flags);
    const double centre[3] = {0, 0, 0};
    double cx = 0, cy = 0, centreDepth = 0;
    s.placeBox(centre, cx, cy, centreDepth);
    mOpenDrawingSegment(front ? "Object/Frame/Box/Front" : "Object/Frame/Box/Back");
    mSetLineColorIndex(1);
    mSetLineStyle(1);
    // an edge shows when one of the two faces it bounds is outlined
    for (INT4 axis = 0; axis < 3; ++axis)
        for (INT4 a = 0; a < 2; ++a)
            for (INT4 b = 0; b < 2; ++b) {
                const INT4 o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
                const bool shown = flags[o1 + 3 * a] != 0 || flags[o2 + 3 * b] != 0;
                if (!shown)
                    continue;
                double p[3], q[3];
                p[axis] = s.low[axis];
                q[axis] = s.high[axis];
                p[o1] = q[o1] = a == 0 ? s.low[o1] : s.high[o1];
                p[o2] = q[o2] = b == 0 ? s.low[o2] : s.high[o2];
                const double mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
                double mx = 0, my = 0, depth = 0;
                s.place(mid, mx, my, depth);
                if ((depth > centreDepth + 1e-9) != front)
                    continue;
                line3D(s, p, q);
            }
    mCloseDrawingSegment();
}

// The tick labels of values v: one number of decimals for all (at most 7), the fewest that show
// every value and the step between them, so that no two ticks read alike.
std::vector<std::string> tickTexts(const std::vector<double>& v, double step) {
    auto exact = [](double x, int decimals) {
        const double scaled = x * std::pow(10.0, decimals);
        return std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, std::fabs(scaled));
    };
    int decimals = 0;
    while (decimals < 7 && (!exact(step, decimals) ||
                            !std::all_of(v.begin(), v.end(), [&](double x) { return exact(x, decimals); })))
        ++decimals;
    std::vector<std::string> out;
    for (double x : v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
        out.emplace_back(buffer);
    }
    return out;
}

// What the frame keeps of each axis while it is drawn: the outward extent of its marks (box
// units), the widest tick label (figure units) and whether its ticks and its line were drawn.
struct AxisMeasures {
    double outward = 0;
    double labelExtent = 0;
    // how far (page units) the tick labels reach from the edge's line: along the way their marks
    // leave it, and straight across it
    double reachAlong = 0, reachAcross = 0;
    // the side of the edge (page direction) the tick labels stood on when they stood straight
    // across it; 0, 0 when they went the marks' way
    double acrossX = 0, acrossY = 0;
    bool ticks = false, line = false;
};
AxisMeasures g_measures[3];

// The tick labels drawn so far in the frame: their boxes on the page (centre and half sizes) and
// their axes. Where two axes meet at a corner of the box their end labels may fall on one
// another: the later one is left out.
struct LabelBox {
    double x = 0, y = 0, halfW = 0, halfH = 0;
    INT4 axis = 0;
};
std::vector<LabelBox> g_labelBoxes;

// How far the texts of the frame drawn last reach in the figure (figure units), so that a box
// too large or too small for its labels can be drawn again in the room of its figure.
struct TextReach {
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    // a text of width w and height h at (x, y), aligned by the modes h and v (-1 the text begins
    // at the point, 1 it ends there, 0 it is centred on it)
    void add(double x, double y, double w, double h, INT4 alongX = 0, INT4 alongY = 0) {
        const double x0 = x - (alongX == 0 ? w / 2 : alongX > 0 ? w : 0);
        const double y0 = y - (alongY == 0 ? h / 2 : alongY > 0 ? h : 0);
        left = std::min(left, x0), right = std::max(right, x0 + w);
        bottom = std::min(bottom, y0), top = std::max(top, y0 + h);
    }
};
TextReach g_textReach;

bool coversAnotherAxissLabel(const LabelBox& b) {
    return std::any_of(g_labelBoxes.begin(), g_labelBoxes.end(), [&](const LabelBox& o) {
        return o.axis != b.axis && std::fabs(o.x - b.x) < o.halfW + b.halfW &&
               std::fabs(o.y - b.y) < o.halfH + b.halfH;
    });
}

// The edge the Z axis stands on when a graph puts it in a place of its own (a surface over a
// triangle stands it at a vertex of the triangle); the view's edge otherwise.
const AxisEdge* g_zEdge = nullptr;
AxisEdge edgeOf(const Scene& s, INT4 axis) {
    if (axis == 2 && g_zEdge != nullptr)
        return *g_zEdge;
    return mGet3DAxisEdge(axis + 1, s.octant);
}

bool given3D(double v) {
    return v != kMissingValue;
}

// The screen direction (unit, figure units) in which the marks of an axis leave its edge.
void outwardOnScreen(const Scene& s, const AxisEdge& e, double& ux, double& uy) {
    double outward[3] = {0, 0, 0};
    outward[e.leaves - 1] = e.sign;
    double ox = 0, oy = 0, od = 0, zx = 0, zy = 0;
    const double origin[3] = {0, 0, 0};
    s.placeBox(origin, zx, zy, od);
    s.placeBox(outward, ox, oy, od);
    ux = ox - zx;
    uy = oy - zy;
    const double ul = std::hypot(ux, uy);
    if (ul > 0) {
        ux /= ul;
        uy /= ul;
    }
}

// A unit direction on the page (pixels across and up alike).
struct Along {
    double x = 1, y = 0;
};
// The figure direction (x, y) as a unit direction on the page, a figure unit across being pageW
// and one up pageH page units.
Along onPage(double x, double y, double pageW, double pageH) {
    Along a{x * pageW, y * pageH};
    if (const double l = std::hypot(a.x, a.y); l > 0) {
        a.x /= l;
        a.y /= l;
    }
    return a;
}

// How far (page units) along `way` from a tick's place the centre of its label of w by h goes: past
// the mark's end and the gap by half the box's reach along that way, and, where the way runs close
// to the axis's own edge, far enough that the box keeps the gap from the edge's line too (unless
// the way runs almost along the edge, where no distance would do).
double labelDistance(const Along& way, const Along& across, double w, double h, double mark, double gap) {
    const double half = std::fabs(way.x) * w / 2 + std::fabs(way.y) * h / 2;
    double distance = mark + gap + half;
    const double sine = std::fabs(way.x * across.x + way.y * across.y);
    if (sine > 0.3) {
        const double halfAcross = std::fabs(across.x) * w / 2 + std::fabs(across.y) * h / 2;
        distance = std::max(distance, (halfAcross + gap) / sine);
    }
    return distance;
}

// The extent of a text at the current text size in figure units: the kit measures it in the
// page's window, which runs from -1 to 1, and a figure that takes a part of the page has its units
// that much smaller.
void figureTextExtent(const std::string& text, double extent[3]) {
    mComputeTextExtent(text, static_cast<INT4>(text.size()), extent);
    const double across = g_FigureRegion[3] - g_FigureRegion[0], up = g_FigureRegion[4] - g_FigureRegion[1];
    extent[0] /= 2 * (across > 0 && across <= 1 ? across : 1.0);
    extent[1] /= 2 * (up > 0 && up <= 1 ? up : 1.0);
    extent[2] = -extent[1];
}

// The data point on the edge of an axis at value v of that axis.
void edgePoint(const Scene& s, INT4 axis, const AxisEdge& e, double v, double out[3]) {
    const INT4 o1 = axis == 0 ? 1 : 0, o2 = axis == 2 ? 1 : 2;
    out[o1] = e.fixed[0] == 0 ? s.low[o1] : s.high[o1];
    out[o2] = e.fixed[1] == 0 ? s.low[o2] : s.high[o2];
    out[axis] = v;
}

// The page's directions of an axis edge: the way its marks leave it (from the screen's outward
// step ux, uy) and the edge itself, from its low end to its high end. Distances are taken on the
// page, where a step across and a step up are alike (a figure unit up is shorter than one across
// on a wide page); pageW is the page's width factor.
struct EdgeOnPage {
    Along way, edge;
    double pageW = 1, pageH = 1;
};
EdgeOnPage edgeOnPage(const Scene& s, INT4 axis, const AxisEdge& e, double ux, double uy) {
    EdgeOnPage r;
    mGetAspectScale(r.pageW, r.pageH);
    r.way = onPage(ux, uy, r.pageW, r.pageH);
    double lowEnd[3], highEnd[3], x0 = 0, y0 = 0, x1 = 0, y1 = 0, depth = 0;
    edgePoint(s, axis, e, s.low[axis], lowEnd);
    edgePoint(s, axis, e, s.high[axis], highEnd);
    s.place(lowEnd, x0, y0, depth);
    s.place(highEnd, x1, y1, depth);
    r.edge = onPage(x1 - x0, y1 - y0, r.pageW, r.pageH);
    return r;
}

// The axes (0..2) an element's axis setting names: 0 all three, n axis n, -v the axes that
// plot column v.
std::vector<INT4> axesNamed(INT4 setting, const GraphDimensionResult* dims) {
    std::vector<INT4> axes;
    for (INT4 k = 0; k < 3; ++k)
        if (setting == 0 || setting == k + 1 || (setting < 0 && dims[k].variable == -setting))
            axes.push_back(k);
    return axes;
}

// Inward and outward extents of a mark of length `length` by its direction (2 inward, 3 both).
void markExtents(INT4 direction, double length, double& in, double& out) {
    in = direction == 2 || direction == 3 ? length : 0;
    out = direction == 2 ? 0 : length;
}

// The tick positions of an axis under the loaded TICK settings (the record's own values, else the
// nice positions of 3 to 11 ticks, fewer on an axis the view foreshortens, or exactly the
// record's number) kept inside the axis's limits, and the step that formats their labels.
// The tick positions a TICK record gives itself (none: the scale chooses).
std::vector<double> ownTickPositions(const TickElementState& t) {
    std::vector<double> v;
    for (INT4 k = 1; t.positionList > 0 && k <= t.positionCount; ++k)
        v.push_back(g_CellStore.real(t.positionList + k));
    return v;
}

std::vector<double> tickPositions(const Scene& s, INT4 axis, const AxisEdge& e, const TickElementState& t,
                                  double& step, const FrameStep* kept = nullptr) {
    std::vector<double> v;
    const double span = s.high[axis] - s.low[axis];
    const bool own = kept != nullptr ? kept->ownPositions : t.positionCount > 0 && t.positionList > 0;
    if (own) {
        for (double x : kept != nullptr ? kept->values : ownTickPositions(t))
            if (x != kMissingValue)
                v.push_back(x);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        step = v.size() > 1 ? (v.back() - v.front()) / static_cast<double>(v.size() - 1) : 1;
    } else {
        double p[3], q[3], x0 = 0, y0 = 0, x1 = 0, y1 = 0, d = 0;
        edgePoint(s, axis, e, s.low[axis], p);
        edgePoint(s, axis, e, s.high[axis], q);
        s.place(p, x0, y0, d);
        s.place(q, x1, y1, d);
        ScaleSettings settings;
        settings.closeness = 1e-12;
        const INT4 fit = static_cast<INT4>(std::hypot(x1 - x0, y1 - y0) / 0.06) + 1;
        settings.NMIN = t.majorCount > 0 ? t.majorCount : 3;
        settings.NMAX = t.majorCount > 0 ? t.majorCount : std::clamp<INT4>(fit, 3, 11);
        const ScaleResult r = mComputeAxisScale(settings, s.low[axis], s.high[axis]);
        for (INT4 k = 0; k < r.NTIC && r.TINC > 0; ++k) {
            double x = r.TMIN + k * r.TINC;
            if (std::fabs(x) < 1e-12 * r.TINC)
                x = 0;
            v.push_back(x);
        }
        step = r.TINC > 0 ? r.TINC : 1;
    }
    std::vector<double> inside;
    for (double x : v)
        if (x >= s.low[axis] - 1e-12 * span && x <= s.high[axis] + 1e-12 * span)
            inside.push_back(x);
    return inside;
}

// One mark at data value v of an axis, from `in` box units inside the edge to `out` beyond it.
void drawMark(const Scene& s, INT4 axis, const AxisEdge& e, double v, double in, double out) {
    double at[3];
    edgePoint(s, axis, e, v, at);
    const double box[3] = {s.toBox(0, at[0]), s.toBox(1, at[1]), s.toBox(2, at[2])};
    double a[3] = {box[0], box[1], box[2]}, b[3] = {box[0], box[1], box[2]};
    a[e.leaves - 1] -= e.sign * in;
    b[e.leaves - 1] += e.sign * out;
    double x[2], y[2], d = 0;
    s.placeBox(a, x[0], y[0], d);
    s.placeBox(b, x[1], y[1], d);
    mDrawConnectLine(2, x, y);
}

// The ticks and tick labels of one axis under the loaded TICK settings (the defaults when no
// record named the axis).
// Text k (from 0) of a label source, without its leading blanks.
std::string sourceText(INT4 source, std::size_t k) {
    std::string field(80, ' ');
    INT4 trimmed = 0;
    mGetLabelText(source, static_cast<INT4>(k) + 1, 0, field.data(), 80, trimmed, g_CellStore);
    std::string text = field.substr(0, static_cast<std::size_t>(std::clamp<INT4>(trimmed, 0, 80)));
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void drawTicks(const Scene& s, INT4 axis, const FrameStep* kept = nullptr) {
    const TickElementState& t = g_GraphDraw.tick;
    const AxisEdge e = edgeOf(s, axis);
    const double S = s.fieldSize;
    double step = 1;
    const std::vector<double> positions = tickPositions(s, axis, e, t, step, kept);
    mOpenNumberedSegment("Object/Frame/Tick", "Set");
    mResetCachedTextAttrs();
    mSetLineColorIndex(1);
    mSetTextColorIndex(1);
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, styleStore());
    const double length = given3D(t.majorLength) && t.majorLength > 0 ? t.majorLength : 0.02;
    double in = 0, out = 0;
    markExtents(t.majorDirection, length, in, out);
    AxisMeasures& m = g_measures[axis];
    m.outward = out;
    for (double v : positions)
        drawMark(s, axis, e, v, in * S, out * S);
    if (t.minorCount > 0 && positions.size() > 1) {
        mSelectLineAttrs(2, 1, changed, styleStore());
        const double minor = given3D(t.minorLength) && t.minorLength > 0 ? t.minorLength : length / 2;
        double mi = 0, mo = 0;
        markExtents(t.minorDirection, minor, mi, mo);
        m.outward = std::max(m.outward, mo);
        for (std::size_t k = 0; k + 1 < positions.size(); ++k)
            for (INT4 j = 1; j <= t.minorCount; ++j) {
                const double v = positions[k] + (positions[k + 1] - positions[k]) * j / (t.minorCount + 1);
                drawMark(s, axis, e, v, mi * S, mo * S);
            }
    }
    if (t.noLabels != 1) {
        // the texts leave the edge the way the marks point on the screen; the way and the room are
        // taken on the page, where a step across and a step up are alike (a figure unit up is
        // shorter than one across on a wide page)
        double ux = 0, uy = 0;
        outwardOnScreen(s, e, ux, uy);
        // the axis's own edge on the page, and the way across it
        const EdgeOnPage onEdge = edgeOnPage(s, axis, e, ux, uy);
        const Along edge = onEdge.edge;
        const double pageW = onEdge.pageW, pageH = onEdge.pageH;
        const Along across{-edge.y, edge.x};
        // where the marks run almost along the edge on the screen (an upright axis seen from high
        // above), no distance along them clears the edge's line: the labels stand straight across
        // it instead, on the side away from the box's middle
        Along way = onEdge.way;
        if (std::fabs(way.x * across.x + way.y * across.y) < 0.3) {
            double middle[3], mx = 0, my = 0, cx = 0, cy = 0, d = 0;
            edgePoint(s, axis, e, (s.low[axis] + s.high[axis]) / 2, middle);
            s.place(middle, mx, my, d);
            const double centre[3] = {0, 0, 0};
            s.placeBox(centre, cx, cy, d);
            double side = (mx - cx) * pageW * across.x + (my - cy) * pageH * across.y;
            if (std::fabs(side) < 1e-9)
                side = way.x * across.x + way.y * across.y;
            way = side < 0 ? Along{-across.x, -across.y} : across;
            m.acrossX = way.x;
            m.acrossY = way.y;
        }
        const double gap = (given3D(t.labelGap) ? t.labelGap : 0.015) * pageW;
        // the record's text attributes, at 0.7 of the text size; each label is centred on its
        // place (selecting the attributes sets the record's alignment, so the mode comes after)
        mSelectTextAttrs(1, 1, changed, styleStore());
        mSetTextSize(g_GraphDraw.current.textHeight * 0.7);
        mSetPendingTextMode(0, 0);
        const INT4* source = g_GraphDraw.attrs.source;
        const std::size_t count =
            source[0] != 0 ? std::min<std::size_t>(static_cast<std::size_t>(std::max<INT4>(source[1], 0)),
                                                   positions.size())
                           : positions.size();
        const std::vector<std::string> numbers = tickTexts(positions, step);
        for (std::size_t k = 0; k < count; ++k) {
            std::string text;
            if (source[0] != 0 && kept != nullptr) {
                text = k < kept->labels.size() ? kept->labels[k] : std::string();
            } else if (source[0] != 0) {
                text = sourceText(source[0], k);
            } else {
                text = numbers[k];
            }
            if (text.empty())
                continue;
            // beyond the end of the mark as drawn (its length on the screen depends on the view)
            double at[3], x = 0, y = 0, d = 0, ex = 0, ey = 0;
            edgePoint(s, axis, e, positions[k], at);
            s.place(at, x, y, d);
            double end[3] = {s.toBox(0, at[0]), s.toBox(1, at[1]), s.toBox(2, at[2])};
            end[e.leaves - 1] += e.sign * std::max(out, 0.0) * S;
            s.placeBox(end, ex, ey, d);
            const double mark = std::hypot((ex - x) * pageW, (ey - y) * pageH);
            // the label's whole box on the page
            double extent[3] = {0, 0, 0}, letter[3] = {0, 0, 0};
            figureTextExtent(text, extent);
            figureTextExtent("X", letter);
            const double w = (extent[0] + letter[0]) * pageW, h = (extent[1] + letter[1] / 3) * pageH;
            const double distance = labelDistance(way, across, w, h, mark, gap);
            const LabelBox box{x * pageW + way.x * distance, y * pageH + way.y * distance, w / 2, h / 2,
                               axis};
            if (coversAnotherAxissLabel(box))
                continue;
            g_labelBoxes.push_back(box);
            mDrawTextAt(x + way.x * distance / pageW, y + way.y * distance / pageH, text,
                        static_cast<INT4>(text.size()));
            g_textReach.add(x + way.x * distance / pageW, y + way.y * distance / pageH, w / pageW, h / pageH);
            // how far the label reaches beyond the mark's end and the gap, in figure units across
            const double half = std::fabs(way.x) * w / 2 + std::fabs(way.y) * h / 2;
            m.labelExtent = std::max(m.labelExtent, (distance + half - mark - gap) / pageW);
            const double halfAcross = std::fabs(across.x) * w / 2 + std::fabs(across.y) * h / 2;
            m.reachAlong = std::max(m.reachAlong, distance + half);
            m.reachAcross = std::max(m.reachAcross,
                                     distance * std::fabs(way.x * across.x + way.y * across.y) + halfAcross);
        }
        mSetPendingTextMode(0, 0);
    }
    m.ticks = true;
    mCloseDrawingSegment();
}

// The line and label of one axis under the loaded AXIS settings (the defaults when no record
// named the axis).
void drawAxisLine(const Scene& s, INT4 axis, const std::string& label) {
    const AxisElementState& a = g_GraphDraw.axis;
    const AxisEdge e = edgeOf(s, axis);
    const double S = s.fieldSize;
    mOpenNumberedSegment("Object/Frame/Axis", "Set");
    mSetLineColorIndex(1);
    mSetTextColorIndex(1);
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, styleStore());
    // a start at or above the data's top, or an end at or below its bottom, leaves no line
    const bool ownStart = given3D(a.start), ownEnd = given3D(a.end);
    const bool outside = (ownStart && a.start >= s.high[axis]) || (ownEnd && a.end <= s.low[axis]);
    if (a.noLine != 1 && !outside) {
        const double from = ownStart ? std::max(a.start, s.low[axis]) : s.low[axis];
        const double to = ownEnd ? std::min(a.end, s.high[axis]) : s.high[axis];
        double p[3], q[3];
        edgePoint(s, axis, e, from, p);
        edgePoint(s, axis, e, to, q);
        line3D(s, p, q);
    }
    if (a.noLabel != 1 && !label.empty()) {
        double ux = 0, uy = 0;
        outwardOnScreen(s, e, ux, uy);
        const AxisMeasures& m = g_measures[axis];
        const double gap = given3D(a.labelGap) ? a.labelGap : 0.015;
        // the record's text attributes, at 1.25 times the text size
        mSelectTextAttrs(1, 1, changed, styleStore());
        mSetTextSize(g_GraphDraw.current.textHeight * 1.25);
        double mid[3], mx = 0, my = 0, d = 0;
        edgePoint(s, axis, e, (s.low[axis] + s.high[axis]) / 2, mid);
        s.place(mid, mx, my, d);
        // The name stands centred straight across the edge from its middle, on the side of the
        // tick labels, just beyond them: as near as clears the mark's end and every text drawn
        // so far by the gap. Distances are taken on the page, where a step across and a step up
        // are alike.
        const EdgeOnPage onEdge = edgeOnPage(s, axis, e, ux, uy);
        const Along way = onEdge.way, edge = onEdge.edge;
        const double pageW = onEdge.pageW, pageH = onEdge.pageH;
        Along across{-edge.y, edge.x};
        if (across.x * way.x + across.y * way.y < 0)
            across = {-across.x, -across.y};
        // beyond the tick labels where they stood across the edge
        if (m.acrossX != 0 || m.acrossY != 0)
            across = {m.acrossX, m.acrossY};
        mSetPendingTextMode(0, 0);
        double extent[3] = {0, 0, 0};
        double letter[3] = {0, 0, 0};
        figureTextExtent(label, extent);
        figureTextExtent("X", letter);
        // the whole box, with the room a letter's side bearings and descent take beyond the
        // measured one
        const double halfW = (extent[0] + letter[0]) * pageW / 2,
                     halfH = (extent[1] + letter[1] / 3) * pageH / 2;
        const double gapOnPage = gap * pageW;
        // the mark's end at the middle, as far as it reaches across the edge
        double end[3] = {s.toBox(0, mid[0]), s.toBox(1, mid[1]), s.toBox(2, mid[2])}, ex = 0, ey = 0;
        end[e.leaves - 1] += e.sign * std::max(m.outward, 0.0) * S;
        s.placeBox(end, ex, ey, d);
        const double mark = std::max(0.0, (ex - mx) * pageW * across.x + (ey - my) * pageH * across.y);
        const double cx = mx * pageW, cy = my * pageH;
        double t = mark + gapOnPage + std::fabs(across.x) * halfW + std::fabs(across.y) * halfH;
        // each text drawn so far keeps the name's centre out of its box grown by the name's half
        // sizes and the gap: the stretch of the way across that runs inside it is stepped over
        const auto inside = [&](const LabelBox& b, double& leave) {
            const double gx = b.halfW + halfW + gapOnPage, gy = b.halfH + halfH + gapOnPage;
            double t0 = -1e300, t1 = 1e300;
            const double from[2] = {cx - b.x, cy - b.y}, step[2] = {across.x, across.y}, half[2] = {gx, gy};
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(step[k]) < 1e-12) {
                    if (std::fabs(from[k]) >= half[k])
                        return false;
                    continue;
                }
                double a = (-half[k] - from[k]) / step[k], b2 = (half[k] - from[k]) / step[k];
                if (a > b2)
                    std::swap(a, b2);
                t0 = std::max(t0, a), t1 = std::min(t1, b2);
            }
            leave = t1;
            return t0 < t && t < t1;
        };
        for (std::size_t round = 0; round <= g_labelBoxes.size(); ++round) {
            bool moved = false;
            for (const LabelBox& b : g_labelBoxes) {
                double leave = 0;
                if (inside(b, leave)) {
                    t = leave + 1e-9;
                    moved = true;
                }
            }
            if (!moved)
                break;
        }
        const double nx = (cx + across.x * t) / pageW, ny = (cy + across.y * t) / pageH;
        mDrawTextAt(nx, ny, label, static_cast<INT4>(label.size()));
        g_textReach.add(nx, ny, 2 * halfW / pageW, 2 * halfH / pageH);
        g_labelBoxes.push_back(LabelBox{cx + across.x * t, cy + across.y * t, halfW, halfH, -1 - axis});
        mSetPendingTextMode(0, 0);
    }
    g_measures[axis].line = true;
    mCloseDrawingSegment();
}

// Grid lines (at the axis's tick positions) or reference lines (at given values) of one axis:
// each runs across the two box faces behind the data that hold the axis's direction.
void drawFaceLines(const Scene& s, INT4 axis, const std::vector<double>& values, const char* segment) {
    if (values.empty())
        return;
    const double* p = g_ThreeDView.position;
    mOpenNumberedSegment(segment, "Set");
    // grid lines in the frame's grid colour, as on a 2-D graph
    const bool grid = std::string(segment) == "Object/Frame/Grid";
    mSetLineColorIndex(grid ? g_GraphDraw.defaults.lineColor + 2 : 1);
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, styleStore());
    const double span = s.high[axis] - s.low[axis];
    for (INT4 other = 0; other < 3; ++other) {
        if (other == axis)
            continue;
        const INT4 third = 3 - axis - other;
        // the back face normal to `other`: at its low end when the viewer stands on its high side
        const double fixed = p[other] >= 0 ? s.low[other] : s.high[other];
        for (double v : values) {
            if (!(v >= s.low[axis] - 1e-12 * span && v <= s.high[axis] + 1e-12 * span))
                continue;
            double a[3], b[3];
            a[axis] = b[axis] = v;
            a[other] = b[other] = fixed;
            a[third] = s.low[third];
            b[third] = s.high[third];
            line3D(s, a, b);
        }
    }
    mCloseDrawingSegment();
}

std::string columnLabel(const GraphDimensionResult& d) {
    return d.variable > 0 ? mColumnNameText(d.variable) : std::string();
}

// The session heading of a 3-D graph: its name and the Z, Y and X columns ("Pltx C3 * C2 * C1"),
// unless graphs are overlaid or a program-built graph request is running.
void putSessionHeading(const char* name, const GraphDimensionResult* dims) {
    if (g_OverlayMode != 0 || mIsGraphRequestActive() != 0)
        return;
    std::string text = name;
    const char* separator = " ";
    for (INT4 axis = 2; axis >= 0; --axis) {
        text += separator + columnLabel(dims[axis]);
        separator = " * ";
    }
    mSetOutputTitleText(text);
}

} // namespace

namespace {

// A list of the cell store copied into the scene's store (once), `list` pointing at the copy; a
// list the store no longer holds, or one that would not fit below the guard zone's size, is
// dropped (its element then takes the default attributes).
void keepList(ThreeDScene& sc, GraphAttrList& list) {
    if (list.count <= 0 || list.index <= 0)
        return;
    if (list.index > g_CellStoreState.top - list.count) {
        list = GraphAttrList{};
        return;
    }
    if (const auto found = sc.copied.find(list.index); found != sc.copied.end()) {
        list.index = found->second;
        return;
    }
    // a list's index names the cell before its first value: the store's cell 1 stays unused
    if (sc.cells.empty())
        sc.cells.push_back(0.0);
    const INT4 at = static_cast<INT4>(sc.cells.size());
    if (at + list.count >= kGuardCells - 1) {
        list = GraphAttrList{};
        return;
    }
    for (INT4 k = 1; k <= list.count; ++k)
        sc.cells.push_back(g_CellStore.real(list.index + k));
    sc.copied[list.index] = at;
    list.index = at;
}

// The per-graph state as loaded now, with its attribute lists in the scene's store.
GraphDrawState keptState(ThreeDScene& sc) {
    GraphDrawState d = g_GraphDraw;
    for (GraphAttrList* l : three_d::keptLists(d))
        keepList(sc, *l);
    return d;
}

void addFrameStep(ThreeDScene& sc, FrameStep::Kind kind, INT4 axis, std::vector<double> values = {}) {
    FrameStep f;
    f.kind = kind;
    f.axis = axis;
    f.draw = keptState(sc);
    f.values = std::move(values);
    if (kind == FrameStep::Ticks) {
        const TickElementState& t = g_GraphDraw.tick;
        f.ownPositions = t.positionCount > 0 && t.positionList > 0;
        if (f.ownPositions)
            f.values = ownTickPositions(t);
        const INT4* source = g_GraphDraw.attrs.source;
        for (INT4 k = 0; source[0] != 0 && k < source[1]; ++k)
            f.labels.push_back(sourceText(source[0], static_cast<std::size_t>(k)));
    }
    sc.frameSteps.push_back(std::move(f));
}

// The frame's steps from the request: the ticks of each TICK record then the default ticks of the
// other axes, the GRID and REFERENCE lines, the axes of each AXIS record then the default axes.
void keepFrame(ThreeDScene& sc, const GraphDimensionResult* dims) {
    sc.frame = !(g_OverlayMode != 0 && g_GraphNumber > 1);
    if (!sc.frame)
        return;
    bool ticked[3] = {false, false, false}, lined[3] = {false, false, false};
    const INT4 tickCode = GREC_TICKS;
    for (const FoundRecord& f : mFindRecordsByCode(&tickCode, 1, g_CellStore)) {
        mLoadRecordAttributes(GREC_TICKS, f.record, g_CellStore);
        for (INT4 axis : axesNamed(g_GraphDraw.tick.axis, dims)) {
            addFrameStep(sc, FrameStep::Ticks, axis);
            ticked[axis] = true;
        }
    }
    for (INT4 axis = 0; axis < 3; ++axis) {
        mResetAxisState();
        mResetFillAndLineState();
        mResetTextAttrs();
        if (!ticked[axis])
            addFrameStep(sc, FrameStep::Ticks, axis);
    }
    const INT4 lineCodes[2] = {GREC_GRID, GREC_REFERENCE};
    for (const FoundRecord& f : mFindRecordsByCode(lineCodes, 2, g_CellStore)) {
        const INT4 code = f.which == 1 ? GREC_GRID : GREC_REFERENCE;
        mLoadRecordAttributes(code, f.record, g_CellStore);
        if (code == GREC_GRID) {
            for (INT4 axis : axesNamed(g_GraphDraw.grid.axis, dims)) {
                mResetAxisState();
                addFrameStep(sc, FrameStep::Grid, axis);
            }
        } else {
            const ReferenceElementState& r = g_GraphDraw.reference;
            std::vector<double> values;
            for (INT4 k = 1; k <= r.positionCount && r.positionList > 0; ++k)
                values.push_back(g_CellStore.real(r.positionList + k));
            if (r.noLine != 1)
                for (INT4 axis : axesNamed(r.axis, dims))
                    addFrameStep(sc, FrameStep::Reference, axis, values);
        }
    }
    const INT4 axisCode = GREC_AXIS;
    for (const FoundRecord& f : mFindRecordsByCode(&axisCode, 1, g_CellStore)) {
        mLoadRecordAttributes(GREC_AXIS, f.record, g_CellStore);
        for (INT4 axis : axesNamed(g_GraphDraw.axis.axis, dims)) {
            addFrameStep(sc, FrameStep::AxisLine, axis);
            lined[axis] = true;
        }
    }
    for (INT4 axis = 0; axis < 3; ++axis) {
        mResetScaleLimits();
        mResetAxisState();
        mResetFillAndLineState();
        mResetTextAttrs();
        if (!lined[axis])
            addFrameStep(sc, FrameStep::AxisLine, axis);
    }
}

// The frame of a scene: the box's back edges, then its steps in order.
void drawFrame(const ThreeDScene& sc, const Scene& s) {
    if (mGetErrorCount() > 0 || !sc.frame)
        return;
    for (AxisMeasures& m : g_measures)
        m = AxisMeasures{};
    g_labelBoxes.clear();
    g_textReach = TextReach{};
    drawBoxEdges(s, false);
    // the upright axis's tick labels come first: where a floor axis's end label would fall on one
    // of them at the corner where the axes meet, the floor's label is left out, since left among
    // the heights it would read as one of them
    std::vector<const FrameStep*> steps;
    for (const FrameStep& f : sc.frameSteps)
        if (f.kind == FrameStep::Ticks && f.axis == 2)
            steps.push_back(&f);
    for (const FrameStep& f : sc.frameSteps)
        if (f.kind != FrameStep::Ticks || f.axis != 2)
            steps.push_back(&f);
    for (const FrameStep* step : steps) {
        const FrameStep& f = *step;
        if (mGetErrorCount() > 0)
            return;
        g_GraphDraw = f.draw;
        switch (f.kind) {
        case FrameStep::Ticks:
            drawTicks(s, f.axis, &f);
            break;
        case FrameStep::Grid: {
            double step = 1;
            const AxisEdge e = mGet3DAxisEdge(f.axis + 1, s.octant);
            drawFaceLines(s, f.axis, tickPositions(s, f.axis, e, TickElementState{}, step),
                          "Object/Frame/Grid");
            break;
        }
        case FrameStep::Reference:
            drawFaceLines(s, f.axis, f.values, "Object/Frame/Reference");
            break;
        case FrameStep::AxisLine:
            drawAxisLine(s, f.axis, sc.labels[f.axis]);
            break;
        }
    }
}

// A mesh drawn as its quadrilaterals, the farthest first, each filled and edged with the current
// attributes.
// The lights of a surface: the directions (towards the lights) and colours of the graph's visible
// LIGHT records, or one white light from over the viewer's shoulder when there are none; off when
// LSHADE turned the faces' lighting off.
struct Lighting {
    bool on = false;
    std::vector<std::array<double, 3>> directions, colours;
    double brightness = 1.0;
};

// Palette colours as red, green and blue fractions (0 white and 1 black, as in a graph window).
constexpr double kPalette[16][3] = {{1, 1, 1},     {0, 0, 0},     {1, 0, 0},       {0, 1, 0},
                                    {0, 0, 1},     {0, 1, 1},     {1, 0, 1},       {1, 1, 0},
                                    {0.5, 0, 0},   {0, 0.5, 0},   {0, 0, 0.5},     {0, 0.5, 0.5},
                                    {0.5, 0, 0.5}, {0.5, 0.5, 0}, {0.5, 0.5, 0.5}, {0.753, 0.753, 0.753}};

// The visible lights of the graph's LIGHT records.
std::vector<LightSource> graphLights() {
    std::vector<LightSource> lights;
    const INT4 code = GREC_LIGHT;
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        // the light's position (words 4 to 6), then its items of three words each
        const double words[3] = {mRequestReal(f.record, 4, g_CellStore),
                                 mRequestReal(f.record, 5, g_CellStore),
                                 mRequestReal(f.record, 6, g_CellStore)};
        INT4 colour = 0, visible = 1;
        const INT4 items = mRequestWord(f.record, 2, g_CellStore);
        for (INT4 i = 0, p = 7; i < items; ++i, p += 3) {
            const INT4 item = mRequestWord(f.record, p, g_CellStore);
            if (item == 591)
                colour = mRequestWord(f.record, p + 1, g_CellStore);
            else if (item == 593)
                visible = mRequestWord(f.record, p + 1, g_CellStore);
        }
        if (visible == 0)
            continue;
        const double len = std::sqrt(words[0] * words[0] + words[1] * words[1] + words[2] * words[2]);
        const double* rgb = kPalette[std::clamp<INT4>(colour, 0, 15)];
        lights.push_back({{words[0] / len, words[1] / len, words[2] / len}, {rgb[0], rgb[1], rgb[2]}});
    }
    return lights;
}

// The lighting of a surface from the given lights, or one white light from over the viewer's
// shoulder when there are none (it turns with the view).
Lighting lightingOf(const Scene& s, const std::vector<LightSource>& lights) {
    Lighting l;
    l.on = g_ThreeDView.modes[2] != 0;
    l.brightness = g_ThreeDView.scale;
    for (const LightSource& source : lights) {
        l.directions.push_back(source.direction);
        l.colours.push_back(source.colour);
    }
    if (l.directions.empty()) {
        const ViewProjection& c = s.camera;
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = c.normal[k] + 0.4 * c.right[k] + 0.4 * c.up[k];
        const double len = norm(d);
        l.directions.push_back({d[0] / len, d[1] / len, d[2] / len});
        l.colours.push_back({1, 1, 1});
    }
    return l;
}

// The colour of a face of palette colour `index` with the normal n: a quarter of it as ambient
// light, the rest as the lights fall on the face (from either side).
std::string shadedColour(INT4 index, const Lighting& l, const double n[3]) {
    const double* base = kPalette[std::clamp<INT4>(index, 0, 15)];
    const double len = norm(n);
    double rgb[3] = {0.25 * base[0], 0.25 * base[1], 0.25 * base[2]};
    for (std::size_t k = 0; k < l.directions.size(); ++k) {
        const double f = len > 0 ? std::fabs(dot(n, l.directions[k].data())) / len : 1.0;
        for (int c = 0; c < 3; ++c)
            rgb[c] += 0.75 * f * l.brightness * base[c] * l.colours[k][static_cast<std::size_t>(c)];
    }
    char text[96];
    std::snprintf(text, sizeof text, "(r=%.3f g=%.3f b=%.3f)", std::min(rgb[0], 1.0), std::min(rgb[1], 1.0),
                  std::min(rgb[2], 1.0));
    return text;
}

// How a surface's faces are drawn: filled or not, in which colour.
struct SurfaceFaces {
    bool filled;
    INT4 colour;
};

// Opens the surface's drawing segment and sets its face and edge attributes. TYPE 0 leaves the
// faces empty: a wireframe; without a TYPE the faces are solid, and without a COLOR they are cyan
// under black edges.
SurfaceFaces beginSurfaceSegment(bool defaultLook) {
    mOpenDrawingSegment("Object/Data/Surface");
    INT4 changed = 0;
    mSelectFillAttrs(1, 1, changed, styleStore());
    const bool filled = defaultLook || g_GraphDraw.current.fillStyle != 4;
    if (defaultLook || g_GraphDraw.attrs.fillType.count == 0)
        mSetFillStyle(1, 0);
    const INT4 colour = defaultLook || g_GraphDraw.attrs.fillColor.count == 0
                            ? kSurfaceColour
                            : std::clamp<INT4>(g_GraphDraw.current.fillColor + 1, 0, 15);
    if (filled)
        mSetFaceColorIndex(colour);
    mSetLineColorIndex(1);
    return {filled, colour};
}

void drawMesh(const Scene& s, const std::vector<double>& mx, const std::vector<double>& my,
              const std::vector<double>& mz, bool defaultLook, const std::vector<LightSource>& lights) {
    const std::size_t nx = mx.size(), ny = my.size();
    std::vector<double> fx(nx * ny), fy(nx * ny), depth(nx * ny);
    std::vector<std::array<double, 3>> box(nx * ny);
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const std::size_t k = i + j * nx;
            box[k] = {s.toBox(0, mx[i]), s.toBox(1, my[j]), s.toBox(2, mz[k])};
            s.placeBox(box[k].data(), fx[k], fy[k], depth[k]);
        }
    struct Quad {
        double depth;
        std::size_t corner;
    };
    std::vector<Quad> quads;
    for (std::size_t j = 0; j + 1 < ny; ++j)
        for (std::size_t i = 0; i + 1 < nx; ++i) {
            const std::size_t k = i + j * nx;
            quads.push_back({(depth[k] + depth[k + 1] + depth[k + nx] + depth[k + nx + 1]) / 4, k});
        }
    // hidden surfaces (HSREMOVAL other than 0): the farthest first, so that nearer ones cover them
    if (g_ThreeDView.modes[0] != 0)
        std::stable_sort(quads.begin(), quads.end(),
                         [](const Quad& a, const Quad& b) { return a.depth < b.depth; });
    const auto [filled, faceColour] = beginSurfaceSegment(defaultLook);
    const Lighting light = lightingOf(s, lights);
    for (const Quad& q : quads) {
        const std::size_t k = q.corner;
        const double x[5] = {fx[k], fx[k + 1], fx[k + nx + 1], fx[k + nx], fx[k]};
        const double y[5] = {fy[k], fy[k + 1], fy[k + nx + 1], fy[k + nx], fy[k]};
        if (filled && light.on) {
            // the face's colour lit by the lights: its own segment carries it
            const double* a = box[k].data();
            const double* b = box[k + 1].data();
            const double* c = box[k + nx + 1].data();
            const double* d = box[k + nx].data();
            const double u[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]},
                         v[3] = {d[0] - b[0], d[1] - b[1], d[2] - b[2]};
            double n[3];
            cross(u, v, n);
            mGrOpenSegment(GrText(""));
            host::gfx::setColor("faces = " + shadedColour(faceColour, light, n));
            mDrawArea(4, x, y);
            mGrCloseSegment();
        } else if (filled) {
            mDrawArea(4, x, y);
        }
        mDrawConnectLine(5, x, y);
        g_drawn.quadDepths.push_back(q.depth);
    }
    mCloseDrawingSegment();
}

// The group (from 1) of each point under the grouping columns of the element's record, and the
// number of groups; every point in group 0 and none without grouping columns (a point without a
// complete grouping stays in group 0).
INT4 groupsOf(INT4 record, const Points& p, std::vector<INT4>& group,
              std::vector<LegendColumn>* legend = nullptr) {
    group.assign(p.x.size(), 0);
    if (record <= 0 || p.rows.empty())
        return 0;
    const INT4 rows = *std::max_element(p.rows.begin(), p.rows.end());
    std::vector<GroupingColumn> columns = mElementGrouping(record, rows);
    if (columns.empty())
        return 0;
    // the grouping values of the drawn points' rows
    for (GroupingColumn& c : columns) {
        GroupingColumn kept;
        kept.text = c.text;
        for (INT4 r : p.rows) {
            const std::size_t i = static_cast<std::size_t>(r - 1);
            if (c.text)
                kept.texts.push_back(i < c.texts.size() ? c.texts[i] : std::string());
            else
                kept.numbers.push_back(i < c.numbers.size() ? c.numbers[i] : kMissingValue);
        }
        c = std::move(kept);
    }
    std::vector<LegendColumn> values;
    mFormGroups(columns, group, values);
    INT4 groups = 0;
    for (INT4 g : group)
        groups = std::max(groups, g);
    if (legend != nullptr)
        *legend = std::move(values);
    return groups;
}

// The points as markers, the farthest first, with projection lines down to the floor of the box
// when asked for.
void drawThreeDPoints(const Scene& s, const Points& p, bool projectLines, bool markers,
                      const DataStep& step) {
    std::vector<std::size_t> order(p.x.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> fx(p.x.size()), fy(p.x.size()), depth(p.x.size());
    for (std::size_t k = 0; k < p.x.size(); ++k) {
        const double data[3] = {p.x[k], p.y[k], p.z[k]};
        s.place(data, fx[k], fy[k], depth[k]);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    if (projectLines) {
        // each point joined to its place on the base plane across the DIRECTION axis (z unless
        // given): the group's BASE value, else the axis's low end
        const PlotElementState& e = g_GraphDraw.project;
        const INT4 along = e.direction >= 1 && e.direction <= 3 ? e.direction - 1 : 2;
        std::vector<INT4> group = step.group;
        group.resize(p.x.size(), 0);
        mOpenDrawingSegment("Object/Data/Project");
        INT4 changed = 0;
        for (std::size_t k : order) {
            // a segment per line, so that each carries its group's attributes in depth order
            const INT4 g = std::max<INT4>(group[k], 1);
            mOpenDrawingSegment("");
            mSelectLineAttrs(g, 1, changed, styleStore());
            double base = s.low[along];
            if (e.base.count > 0 && e.base.index > 0) {
                const double v = styleStore().real(e.base.index + (g - 1) % e.base.count + 1);
                if (v != kMissingValue)
                    base = std::clamp(v, s.low[along], s.high[along]);
            }
            const double top[3] = {p.x[k], p.y[k], p.z[k]};
            double foot[3] = {p.x[k], p.y[k], p.z[k]};
            foot[along] = base;
            line3D(s, foot, top);
            mCloseDrawingSegment();
        }
        mCloseDrawingSegment();
    }
    if (!markers)
        return;
    // with grouping columns in the SYMBOL element, each group's points take the group's entry of
    // the element's type, colour and size lists
    std::vector<INT4> group = step.group;
    group.resize(p.x.size(), 0);
    const INT4 groups = step.groups;
    // the points in "Object/Data/Symbol<n>/Points", each in a segment of its own that carries its
    // worksheet row, so that the graph can be brushed
    mOpenNumberedSegment("Object/Data", "Symbol");
    mOpenDrawingSegment("Points");
    mResetCachedMarkerAttrs();
    mSetMarkerColorIndex(1);
    mSetMarkerSymbol(kPointSymbol);
    mSetMarkerSize(1.0);
    if (groups > 0) {
        // the 2-D plot's marker set and the element's lists: each group a symbol and colour
        mSelectMarkerSet(mDefaultMarkerSet());
        mTakeGroupSymbolLists();
    }
    const GroupSequencesInForce sequences(groups > 0 && mSymbolsTakeGroupSequences());
    INT4 marked = 0;
    for (std::size_t k : order) {
        if (groups > 0 && group[k] == 0)
            continue; // a point without a complete grouping
        mOpenDrawingSegment("");
        if (groups > 0) {
            INT4 changed = 0;
            mSelectSymbolAttrs(group[k], 1, changed, styleStore());
        }
        if (k < p.rows.size())
            mSetPointRow(p.rows[k]);
        mDrawMarker(1, &fx[k], &fy[k]);
        ++marked;
        mCloseDrawingSegment();
        g_drawn.pointDepths.push_back(depth[k]);
        g_drawn.pointGroups.push_back(group[k]);
    }
    if (marked > 0 && g_brushable3D != 0 && !p.rows.empty())
        mMarkBrushable(*std::max_element(p.rows.begin(), p.rows.end()), groups > 0 ? 1 : 0);
    mCloseDrawingSegment(); // Points
    mCloseDrawingSegment(); // SymbolN
}

std::vector<FoundRecord> elementRecords(std::initializer_list<INT4> codes) {
    const std::vector<INT4> list(codes);
    return mFindRecordsByCode(list.data(), static_cast<INT4>(list.size()), g_CellStore);
}

// Reads the subcommands of graph 1 with the 3-D keyword table.
void readGraph(const INT4& graph, bool surface) {
    if (mGetErrorCount() == 0) {
        g_GraphDimension = 3;
        if (graph == 1) {
            mResetThreeDViewState();
            g_ContourSettings = ContourSettings{};
            mResetContourValues();
            mResetPlotJitter();
        }
    }
    if (graph != 1)
        return;
    g_brushable3D = surface ? 0 : 1;
    GraphDimensionResult d[3];
    mGetRequestGraph(graph, d, g_CellStore);
    if (lengthsDiffer(d)) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    if (!mReadGraphSubcommandsStep(surface ? GRAPH_KEYWORDS_SURFACE : GRAPH_KEYWORDS_3DPLOT))
        g_GraphSubcommandAbort = 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Camera and box

std::string mMakeViewProjection(const double p[3], const double t[3], const double u[3],
                                const double field[2], const INT4& perspective, ViewProjection& out) {
    double n[3] = {p[0] - t[0], p[1] - t[1], p[2] - t[2]};
    const double dist = norm(n);
    if (dist < 1e-12)
        return "View position and view target are equal.";
    for (double& c : n)
        c /= dist;
    const double ul = norm(u);
    if (ul < 1e-12)
        return "View up direction is equal to (0, 0, 0).";
    const double un[3] = {u[0] / ul, u[1] / ul, u[2] / ul};
    const double diff[3] = {n[0] - un[0], n[1] - un[1], n[2] - un[2]};
    const double sum[3] = {n[0] + un[0], n[1] + un[1], n[2] + un[2]};
    if (norm(diff) < 1e-12 || norm(sum) < 1e-12)
        return "View normal and view up are parallel.";
    // right = up x normal, then the true up = normal x right
    double r[3];
    cross(un, n, r);
    const double rl = norm(r);
    if (rl < 1e-12)
        return "View normal and view up are parallel.";
    for (double& c : r)
        c /= rl;
    double up[3];
    cross(n, r, up);
    std::copy(r, r + 3, out.right);
    std::copy(up, up + 3, out.up);
    std::copy(n, n + 3, out.normal);
    std::copy(t, t + 3, out.target);
    out.distance = dist;
    out.halfWidth = field[0] > 0 ? field[0] / 2 : 2;
    out.halfHeight = field[1] > 0 ? field[1] / 2 : 2;
    out.perspective = perspective == 1;
    return {};
}

void mProjectBoxPoint(const ViewProjection& v, const double box[3], double& sx, double& sy, double& depth) {
    const double d[3] = {box[0] - v.target[0], box[1] - v.target[1], box[2] - v.target[2]};
    double u = dot(d, v.right), w = dot(d, v.up);
    depth = dot(d, v.normal);
    if (v.perspective) {
        const double away = v.distance - depth; // the point's distance in front of the eye
        const double f = away > 1e-12 ? v.distance / away : 1e12;
        u *= f;
        w *= f;
    }
    sx = u / v.halfWidth;
    sy = w / v.halfHeight;
}

void mOrbitViewPosition(const double p[3], const double t[3], const double u[3], const double& azimuth,
                        const double& elevation, double out[3]) {
    std::copy(p, p + 3, out);
    const double d[3] = {p[0] - t[0], p[1] - t[1], p[2] - t[2]};
    const double r = norm(d), ul = norm(u);
    if (r < 1e-12 || ul < 1e-12)
        return;
    const double un[3] = {u[0] / ul, u[1] / ul, u[2] / ul};
    // the part of the way from the target across the up direction, and the way a quarter turn on
    const double along = dot(d, un);
    double a[3] = {d[0] - along * un[0], d[1] - along * un[1], d[2] - along * un[2]};
    const double across = norm(a);
    if (across < 1e-12)
        return;
    for (double& c : a)
        c /= across;
    double b[3];
    cross(un, a, b);
    const double degree = std::numbers::pi / 180.0, most = 89.0 * degree;
    const double turn = azimuth * degree;
    const double lift = std::clamp(std::atan2(along, across) + elevation * degree, -most, most);
    for (int k = 0; k < 3; ++k) {
        const double way = std::cos(turn) * a[k] + std::sin(turn) * b[k];
        out[k] = t[k] + r * (std::cos(lift) * way + std::sin(lift) * un[k]);
    }
}

const double* mViewPosition() {
    return position();
}

void mFinishAspect(const double given[3], const double ranges[3], double out[3]) {
    for (INT4 k = 0; k < 3; ++k)
        out[k] = given[0] > 0 ? given[k] : ranges[k];
    const double top = std::max({out[0], out[1], out[2]});
    if (top > 0)
        for (INT4 k = 0; k < 3; ++k)
            out[k] /= top;
}

double mMapToBox(const double& v, const double& a, const double& b, const double& s) {
    if (b == a)
        return 0.0;
    const double lo = -1, hi = 1;
    const double linear = lo + (hi - lo) / (b - a) * (v - a);
    const double centre = lo + 0.5 * (hi - lo);
    return centre + (linear - centre) * s;
}

INT4 mGetViewOctant(const double& x, const double& y, const double& z) {
    return 1 + (z < 0 ? 1 : 0) + (x < 0 ? 2 : 0) + (y < 0 ? 4 : 0);
}

AxisEdge mGet3DAxisEdge(const INT4& axis, const INT4& octant) {
    auto in = [octant](std::initializer_list<INT4> list) {
        return std::find(list.begin(), list.end(), octant) != list.end();
    };
    AxisEdge e;
    switch (axis) {
    case 1: // X: at Y high or low, Z low; marks leave along Y
        e.fixed[0] = in({1, 3, 6, 8}) ? 1 : 0;
        e.fixed[1] = 0;
        e.leaves = 2;
        e.sign = in({1, 3, 6, 8}) ? 1 : -1;
        e.align = in({1, 4, 6, 7}) ? 1 : -1;
        break;
    case 2: // Y: at X high or low, Z low; marks leave along X
        e.fixed[0] = in({1, 4, 5, 8}) ? 1 : 0;
        e.fixed[1] = 0;
        e.leaves = 1;
        e.sign = in({1, 4, 5, 8}) ? 1 : -1;
        e.align = in({2, 3, 5, 8}) ? 1 : -1;
        break;
    default: // Z: at a vertical edge; marks leave along Y or X
        e.fixed[0] = in({5, 6, 7, 8}) ? 1 : 0;
        e.fixed[1] = in({1, 2, 5, 6}) ? 1 : 0;
        e.leaves = in({1, 2, 7, 8}) ? 2 : 1;
        e.sign = in({1, 2, 5, 6}) ? 1 : -1;
        e.align = 1;
        break;
    }
    return e;
}

void mBoxFaceFlags(const INT4& mode, const double p[3], INT4 flags[6]) {
    for (INT4 k = 0; k < 6; ++k)
        flags[k] = mode == 2 ? 1 : 0;
    if (mode != 1)
        return;
    for (INT4 a = 0; a < 3; ++a) {
        flags[a] = p[a] >= 0 ? 1 : 0;
        flags[a + 3] = p[a] < 0 ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Keywords

const std::vector<std::string>& m3DPlotKeywords(bool surface) {
    static const std::vector<std::string> plot = {"SYMB", "PROJ", "RAY ", "JITT", "NOJI", "VPOS", "VTAR",
                                                  "VUP ", "VFIE", "VPRO", "VBOX", "VASP", "HSRE", "NOBR"};
    static const std::vector<std::string> surf = {"SYMB", "PROJ", "SURF", "NMES", "MESH", "REGU",
                                                  "IRRE", "VPOS", "VTAR", "VUP ", "VFIE", "VPRO",
                                                  "HSRE", "LSHA", "LBRI", "LIGH", "VBOX", "VASP"};
    return surface ? surf : plot;
}

const std::vector<INT4>& m3DPlotKeywordCodes(bool surface) {
    static const std::vector<INT4> plot = {10920, 10920, 0,    911,  0,   3311, 3311,
                                           3311,  2211,  1111, 1111, 911, 1211, 0};
    static const std::vector<INT4> surf = {10920, 10920, 0,    2214, 3911, 0,    111,  3311, 3311,
                                           3311,  2211,  1111, 1211, 1211, 1111, 3311, 1111, 911};
    return surface ? surf : plot;
}

void mApply3DKeyword(const INT4& position, const bool& surface, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    const auto& words = m3DPlotKeywords(surface);
    if (position < 1 || position > static_cast<INT4>(words.size()))
        return;
    const std::string w = words[static_cast<std::size_t>(position - 1)];
    ThreeDView& v = g_ThreeDView;
    const INT4 args = mGetNumberOfArgs();
    auto three = [&](double out[3]) {
        for (INT4 k = 0; k < 3; ++k)
            out[k] = mGetArgReal(k + 1);
    };
    if (w == "SYMB") {
        mReadPlotSymbolElement(ignored, abort, g_CellStore);
    } else if (w == "PROJ") {
        mReadProjectElement(ignored, abort, g_CellStore);
    } else if (w == "SURF") {
        readSurfaceElement(ignored, abort);
    } else if (w == "NMES" || w == "MESH" || w == "REGU" || w == "IRRE") {
        const INT4 contour = w == "MESH" ? 3 : w == "NMES" ? 4 : w == "REGU" ? 5 : 6;
        mApplyContourKeyword(contour, ignored, abort);
    } else if (w == "JITT") {
        if (args == 0) {
            for (double& j : g_PlotJitter)
                j = 0.025;
        } else if (args != 3) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
        } else {
            double j[3];
            three(j);
            for (double f : j)
                if (!(f >= 0 && f <= 1)) {
                    mReportRangeError(1, 0.0, 1.0, 1);
                    mIgnoreSubcommand(0, ignored, abort);
                    return;
                }
            std::copy(j, j + 3, g_PlotJitter);
        }
    } else if (w == "NOJI") {
        mResetPlotJitter();
    } else if (w == "VPOS") {
        three(v.position);
    } else if (w == "VTAR") {
        three(v.target);
    } else if (w == "VUP ") {
        double u[3];
        three(u);
        if (tinyVector(u[0], u[1], u[2])) {
            mPutErrorLine(mStringText(MSG_VIEW_UP_DIRECTION_IS_EQUAL_TO_0_0_0));
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        std::copy(u, u + 3, v.up);
    } else if (w == "VFIE") {
        v.size[0] = mGetArgReal(1);
        v.size[1] = mGetArgReal(2);
    } else if (w == "VPRO") {
        INT4 p = 0;
        if (intArg(1, 0, 1, p, ignored, abort))
            projectionKind() = p;
    } else if (w == "VBOX") {
        INT4 m = 0;
        if (intArg(1, 0, 2, m, ignored, abort))
            boxMode() = m;
    } else if (w == "VASP") {
        if (args == 0) {
            aspectGiven()[0] = aspectGiven()[1] = aspectGiven()[2] = 0;
        } else if (args == 3) {
            three(aspectGiven());
        } else {
            mPutErrorLine(mStringText(MSG_INVALID_NUMBER_OF_ARGUMENTS));
            mIgnoreSubcommand(0, ignored, abort);
        }
    } else if (w == "HSRE" || w == "LSHA") {
        const double high = w == "HSRE" ? 5 : 3, second = w == "HSRE" ? 10000 : 3;
        INT4 a = 0, b = 0;
        if (!intArg(1, 0, high, a, ignored, abort))
            return;
        if (args == 2 && !intArg(2, 0, second, b, ignored, abort))
            return;
        INT4* modes = g_ThreeDView.modes + (w == "HSRE" ? 0 : 2);
        modes[0] = a;
        if (args == 2)
            modes[1] = b;
    } else if (w == "LBRI") {
        const double b = mGetArgReal(1);
        if (!(b >= 0.001 && b <= 1000)) {
            mReportRangeError(1, 0.001, 1000, 1);
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        v.scale = b;
    } else if (w == "LIGH") {
        double l[3];
        three(l);
        if (tinyVector(l[0], l[1], l[2])) {
            mPutErrorLine(mStringText(MSG_LIGHT_POSITION_IS_EQUAL_TO_0_0_0));
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        mOpenSubcmdRecord(GREC_LIGHT, l, 3, g_CellStore);
        mReadKeywordLevel({lightAttrTable()});
        mCloseSubcmdRecord(g_CellStore);
    }
    if (w == "NOBR")
        g_brushable3D = 0;
    // RAY is accepted and changes nothing
}

// ---------------------------------------------------------------------------------------------
// Readers and drawers

void mRead3DPlot(const INT4& graph, CellStore&) {
    readGraph(graph, false);
}

void mReadSurfacePlot(const INT4& graph, CellStore&) {
    readGraph(graph, true);
}

namespace {

std::shared_ptr<ThreeDScene> g_lastScene;

// The data elements' steps: the records of `codes` in request order, or the default element
// (code `fallback`) when there is none; the points' groups from each element's grouping columns.
void keepData(ThreeDScene& sc, const std::vector<INT4>& codes, INT4 fallback, const Points& points) {
    const auto records = mFindRecordsByCode(codes.data(), static_cast<INT4>(codes.size()), g_CellStore);
    if (records.empty()) {
        mResetDataDisplayState();
        DataStep d;
        d.code = fallback;
        d.defaultLook = true;
        d.draw = keptState(sc);
        sc.dataSteps.push_back(std::move(d));
    }
    for (const FoundRecord& f : records) {
        DataStep d;
        d.code = codes[static_cast<std::size_t>(f.which - 1)];
        mLoadRecordAttributes(d.code, f.record, g_CellStore);
        d.draw = keptState(sc);
        if (d.code != GREC_SURFACE_ELEMENT)
            d.groups = groupsOf(f.record, points, d.group, &d.values);
        sc.dataSteps.push_back(std::move(d));
    }
}

// The figure's open segments and the state its drawing routines read, as they are now.
void keepContext(ThreeDScene& sc) {
    for (const host::gfx::Key key : host::gfx::openSegments())
        sc.segments.push_back(host::gfx::segmentPath(key));
    sc.kit = g_KitState;
    sc.clip = g_ClipRegions;
    std::copy(g_ClipFractions, g_ClipFractions + 4, sc.clipFractions);
    std::copy(g_ClipAspectSize, g_ClipAspectSize + 2, sc.clipAspect);
    std::copy(g_PageAspect, g_PageAspect + 2, sc.pageAspect);
    sc.textScale = g_TextScale;
    if (!sc.segments.empty()) {
        const host::gfx::PixelSize size = host::gfx::driverWindowSize(sc.segments.front());
        sc.pixels[0] = size.width;
        sc.pixels[1] = size.height;
    }
}

void drawSimplexBody(const ThreeDScene& sc, const Scene& s);

// The frame, the data elements and the box's front edges of a scene seen through s's camera.
void drawBody(const ThreeDScene& sc, const Scene& s) {
    if (sc.simplex) {
        drawSimplexBody(sc, s);
        return;
    }
    CellStore kept;
    kept.attach(reinterpret_cast<std::byte*>(const_cast<double*>(sc.cells.data())),
                static_cast<CellIndex>(sc.cells.size()));
    g_styleStore = &kept;
    const INT4 brushable = g_brushable3D;
    g_brushable3D = sc.brushable ? 1 : 0;
    drawFrame(sc, s);
    for (const DataStep& d : sc.dataSteps) {
        g_GraphDraw = d.draw;
        if (d.code == GREC_SURFACE_ELEMENT)
            drawMesh(s, sc.mx, sc.my, sc.mz, d.defaultLook, sc.lights);
        else
            drawThreeDPoints(s, sc.points, d.code == GREC_PROJECT, d.code == GREC_SYMBOL_ELEMENT, d);
    }
    drawBoxEdges(s, true);
    g_brushable3D = brushable;
    g_styleStore = &g_CellStore;
}

// Where the frame's box and texts may reach in the figure (figure units): inside it with a little
// room, below the title and left of a legend of the symbols' groups.
// A legend too wide for its place moves left until it ends inside the figure (not past its
// middle), and the box keeps left of it.
void keepRoomOfFigure(ThreeDScene& sc) {
    bool legend = false;
    double width = 0.0;
    for (const DataStep& d : sc.dataSteps)
        if (d.code == GREC_SYMBOL_ELEMENT && d.groups > 0) {
            legend = true;
            width = std::max(width, mLegendWidthNeeded(d.values));
        }
    if (legend && g_LegendRegion[0] == kMissingValue && g_LegendAnchor[0] > 0.5 &&
        g_LegendAnchor[0] + width > kLegendRightLimit)
        g_LegendAnchor[0] = std::max(0.5, kLegendRightLimit - width);
    if (legend && g_LegendAnchor[0] >= 0.5 && g_LegendAnchor[0] < sc.room[1])
        sc.room[1] = g_LegendAnchor[0] - 0.01;
}

// The box's reach in the figure as s places it.
TextReach boxReach(const Scene& s) {
    TextReach b;
    for (INT4 k = 0; k < 8; ++k) {
        const double box[3] = {(k & 1) != 0 ? s.aspect[0] : -s.aspect[0],
                               (k & 2) != 0 ? s.aspect[1] : -s.aspect[1],
                               (k & 4) != 0 ? s.aspect[2] : -s.aspect[2]};
        double x = 0, y = 0, d = 0;
        s.placeBox(box, x, y, d);
        b.add(x, y, 0, 0);
    }
    return b;
}

// Moves and sizes s's square so that the box with the texts drawn about it (their reach beyond
// the box taken as it is) fills the room and stands in its middle; false when the drawing
// already does within a hundredth of the room.
bool placeInRoom(Scene& s, const double room[4]) {
    const TextReach box = boxReach(s);
    TextReach all = box;
    if (g_textReach.left <= g_textReach.right) {
        all.left = std::min(all.left, g_textReach.left), all.right = std::max(all.right, g_textReach.right);
        all.bottom = std::min(all.bottom, g_textReach.bottom), all.top = std::max(all.top, g_textReach.top);
    }
    const double boxW = box.right - box.left, boxH = box.top - box.bottom;
    if (!(boxW > 1e-9) || !(boxH > 1e-9))
        return false;
    const double bandL = box.left - all.left, bandR = all.right - box.right;
    const double bandB = box.bottom - all.bottom, bandT = all.top - box.top;
    const double roomW = room[1] - room[0], roomH = room[3] - room[2];
    // texts too wide for the room keep a tenth of it for the box
    const double k = std::min(std::max(roomW - bandL - bandR, 0.1 * roomW) / boxW,
                              std::max(roomH - bandB - bandT, 0.1 * roomH) / boxH);
    const double left = room[0] + bandL + (roomW - bandL - bandR - k * boxW) / 2;
    const double bottom = room[2] + bandB + (roomH - bandB - bandT - k * boxH) / 2;
    const double dx = left - box.left * k, dy = bottom - box.bottom * k;
    const bool inside = all.left >= room[0] - 1e-9 && all.right <= room[1] + 1e-9 &&
                        all.bottom >= room[2] - 1e-9 && all.top <= room[3] + 1e-9;
    if (inside && std::fabs(k - 1) < 0.01 && std::fabs(dx + box.left * (k - 1)) < 0.01 * roomW &&
        std::fabs(dy + box.bottom * (k - 1)) < 0.01 * roomH)
        return false;
    s.left = s.left * k + dx;
    s.right = s.right * k + dx;
    s.bottom = s.bottom * k + dy;
    s.top = s.top * k + dy;
    return true;
}

// What drawBody drew goes again, the figure's segments keeping their place and settings.
void clearBody(const ThreeDScene& sc) {
    if (sc.segments.empty())
        return;
    for (const char* part : {"/Object/Frame/*", "/Object/Data/*"})
        host::gfx::deleteSegment(sc.segments.back() + part);
    g_drawn.quadDepths.clear();
    g_drawn.pointDepths.clear();
    g_drawn.pointGroups.clear();
}

// Draws the body of a 3-D scatter or surface plot so that its box and the texts about it fill
// the room of the figure, as seen through the default field (4 by 4); s's square is moved there.
// A field given with VFIELD or zoomed in the graph's window then draws the box larger or smaller
// than that about the square's middle.
void drawBodyInRoom(const ThreeDScene& sc, Scene& s) {
    if (sc.simplex || !sc.frame) {
        if (!sc.simplex)
            fillFigureWithBox(s);
        drawBody(sc, s);
        return;
    }
    Scene seen = s;
    seen.camera.halfWidth = seen.camera.halfHeight = 2;
    seen.fieldSize = 4;
    fillFigureWithBox(seen);
    drawBody(sc, seen);
    for (int pass = 0; pass < 2 && mGetErrorCount() == 0 && placeInRoom(seen, sc.room); ++pass) {
        clearBody(sc);
        drawBody(sc, seen);
    }
    s.left = seen.left, s.right = seen.right, s.bottom = seen.bottom, s.top = seen.top;
    if (s.camera.halfWidth != 2 || s.camera.halfHeight != 2) {
        clearBody(sc);
        drawBody(sc, s);
    }
}

// The legend entries of the SYMBOL elements grouped by columns: one entry per group, a key that
// looks like the group's points and the group's values. The legend does not turn with the view:
// it is drawn once, with the graph.
void drawSymbolLegends(const ThreeDScene& sc) {
    if (mShouldDrawText() == 0)
        return;
    CellStore kept;
    kept.attach(reinterpret_cast<std::byte*>(const_cast<double*>(sc.cells.data())),
                static_cast<CellIndex>(sc.cells.size()));
    g_styleStore = &kept;
    for (const DataStep& d : sc.dataSteps) {
        if (d.code != GREC_SYMBOL_ELEMENT || d.groups == 0 || mGetErrorCount() > 0)
            continue;
        g_GraphDraw = d.draw;
        const GroupSequencesInForce sequences(mSymbolsTakeGroupSequences());
        mOpenNumberedSegment("Region/Legend", "Symbol");
        LegendPositions table;
        mPlaceTextLines(LEGEND_MARKER, d.values, table);
        for (INT4 g = 1; g <= d.groups; ++g) {
            mOpenNumberedSegment(".", "Group");
            // the key as the group's points are drawn: the point symbol, then the group's entries
            mSetMarkerColorIndex(1);
            mSetMarkerSymbol(kPointSymbol);
            mSetMarkerSize(1.0);
            mSelectMarkerSet(mDefaultMarkerSet());
            mTakeGroupSymbolLists();
            INT4 changed = 0;
            mSelectSymbolAttrs(g, 1, changed, styleStore());
            mPlaceTextBlock(LEGEND_MARKER, g, d.groups, "", d.values, table);
            mCloseDrawingSegment();
        }
        mCloseDrawingSegment();
    }
    g_styleStore = &g_CellStore;
}

// The figure segment of a scene carries the scene's text, which goes with the picture into graph
// files and projects: a graph opened from one turns as it did (an empty text clears it).
void keepSceneText(const ThreeDScene& sc) {
    if (sc.segments.empty() || host::gfx::segmentKey(sc.segments.back()) == 0)
        return;
    const std::string text = mEncode3DScene(sc);
    const std::string option(kSceneOption);
    if (text.empty())
        host::gfx::setAttributeAt(sc.segments.back(), "user options", option + "=");
    else
        host::gfx::setAttributeAt(sc.segments.back(), "user options", option + "=" + text);
}

// Keeps a scene drawn without errors for the graph's window, which turns it, unless it is one of
// several graphs overlaid in one frame or of a matrix plot.
void keepForWindow(const std::shared_ptr<ThreeDScene>& sc) {
    const bool alone = g_OverlayMode == 0 && g_MatrixPlotMode == 0;
    g_lastScene = alone && mGetErrorCount() == 0 ? sc : nullptr;
    if (g_lastScene != nullptr)
        keepSceneText(*g_lastScene);
    mKeepGraphScene(g_lastScene);
}

// Draws a scene kept from the request for the first time and keeps it for the graph's window.
void drawAndKeep(const std::shared_ptr<ThreeDScene>& sc, const Scene& s, const GraphDimensionResult* dims) {
    sc->view = sc->first = g_ThreeDView;
    sc->placement = s;
    sc->brushable = g_brushable3D != 0;
    for (INT4 axis = 0; axis < 3; ++axis)
        sc->labels[axis] = columnLabel(dims[axis]);
    if (mGetErrorCount() == 0)
        keepFrame(*sc, dims);
    keepData(*sc,
             sc->surface ? std::vector<INT4>{GREC_SURFACE_ELEMENT, GREC_PROJECT, GREC_SYMBOL_ELEMENT}
                         : std::vector<INT4>{GREC_PROJECT, GREC_SYMBOL_ELEMENT},
             sc->surface ? GREC_SURFACE_ELEMENT : GREC_SYMBOL_ELEMENT, sc->points);
    keepContext(*sc);
    keepRoomOfFigure(*sc);
    // the element state as the last record left it, for the annotations drawn next
    const GraphDrawState loaded = g_GraphDraw;
    drawBodyInRoom(*sc, sc->placement);
    drawSymbolLegends(*sc);
    g_GraphDraw = loaded;
    keepForWindow(sc);
}

} // namespace

void mDraw3DPlot(CellStore&) {
    g_drawn = Drawn3D{};
    g_lastScene = nullptr;
    if (mGetErrorCount() > 0 || g_GraphSubcommandAbort != 0)
        return;
    // jitter moves copies of the columns of every graph, once, before the first is drawn
    if (g_GraphNumber <= 1 &&
        std::any_of(g_PlotJitter, g_PlotJitter + 3, [](double f) { return f != kMissingValue && f > 0; })) {
        mApplyPlotJitter(g_CellStore);
        mGetRequestGraph(std::max<INT4>(g_GraphNumber, 1), g_GraphRequest.dimension, g_CellStore);
    }
    const GraphDimensionResult* dims = g_GraphRequest.dimension;
    if (lengthsDiffer(dims)) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    Points p = graphPoints(dims);
    putSessionHeading("Pltx", dims);
    g_GraphDimension = 3;
    mSetupGraphLayout();
    Scene s;
    if (mGetErrorCount() == 0 && makeScene(p, s)) {
        auto sc = std::make_shared<ThreeDScene>();
        sc->points = std::move(p);
        drawAndKeep(sc, s, dims);
        mDrawAnnotations();
    }
    mCreateGraphSegments();
}

namespace {
void drawHoldLegend(const std::vector<std::string>& lines);
} // namespace

void mDrawSurfacePlot(const INT4& mode, CellStore&) {
    g_drawn = Drawn3D{};
    g_lastScene = nullptr;
    if (mGetErrorCount() > 0 || g_GraphSubcommandAbort != 0)
        return;
    const GraphDimensionResult* dims = g_GraphRequest.dimension;
    if (lengthsDiffer(dims)) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    const Points raw = graphPoints(dims);
    const DistinctPoints p = mAverageDuplicatePoints(raw.x, raw.y, raw.z);
    if (p.x.size() < 3) {
        mQueueMessage(kMsgThreeDistinctPoints, ERROR_MSG);
        return;
    }
    const ContourSettings& cs = g_ContourSettings;
    MeshRequest request;
    request.regular = cs.regular;
    request.count[0] = cs.meshCountX;
    request.count[1] = cs.meshCountY;
    request.values[0] = g_ContourValues.mesh[0];
    request.values[1] = g_ContourValues.mesh[1];
    request.minimum[0] = request.minimum[1] = request.maximum[0] = request.maximum[1] = kMissingValue;
    std::vector<double> mx, my;
    if (!mBuildContourMesh(p.x, p.y, request, mx, my))
        return;
    const std::size_t nx = mx.size(), ny = my.size();
    const double zmin = *std::min_element(p.z.begin(), p.z.end());
    std::vector<double> mz(nx * ny, cs.fillValue != kMissingValue ? cs.fillValue : zmin);
    if (request.regular != 0) {
        std::map<std::pair<double, double>, double> at;
        for (std::size_t k = 0; k < p.x.size(); ++k)
            at[{p.x[k], p.y[k]}] = p.z[k];
        for (std::size_t j = 0; j < ny; ++j)
            for (std::size_t i = 0; i < nx; ++i)
                mz[i + j * nx] = at[{mx[i], my[j]}];
    } else if (mInterpolateMesh(static_cast<INT4>(p.x.size()), p.x.data(), p.y.data(), p.z.data(),
                                static_cast<INT4>(nx), static_cast<INT4>(ny), mx.data(), my.data(), mz.data(),
                                static_cast<INT4>(nx)) != 0) {
        return;
    }
    (void)mode; // grid nodes are found by their coordinates whatever the rows' order
    if (g_MixSurfaceMode != 0) {
        if (g_OverlayMode == 0 && mIsGraphRequestActive() == 0)
            mSetOutputTitleText("Mixture Surface Plot for " + columnLabel(dims[2]));
    } else {
        putSessionHeading("SurfacePlot", dims);
    }
    g_GraphDimension = 3;
    mSetupGraphLayout();
    Points scenePoints{p.x, p.y, p.z, {}};
    scenePoints.z.insert(scenePoints.z.end(), mz.begin(), mz.end());
    Scene s;
    if (mGetErrorCount() == 0 && makeScene(scenePoints, s)) {
        g_drawn.meshX = static_cast<INT4>(nx);
        g_drawn.meshY = static_cast<INT4>(ny);
        auto sc = std::make_shared<ThreeDScene>();
        sc->surface = true;
        sc->points = Points{p.x, p.y, p.z, {}};
        sc->mx = std::move(mx);
        sc->my = std::move(my);
        sc->mz = std::move(mz);
        sc->lights = graphLights();
        drawAndKeep(sc, s, dims);
        // a mixture surface over two process variables lists what it holds
        if (g_MixSurfaceMode != 0)
            drawHoldLegend(mMixtureHoldLegend());
        mDrawAnnotations();
    }
    mCreateGraphSegments();
}

// ---------------------------------------------------------------------------------------------
// Turning a kept scene

std::shared_ptr<ThreeDScene> mLast3DScene() {
    return g_lastScene;
}

const ThreeDView& m3DSceneView(const ThreeDScene& scene) {
    return scene.view;
}

bool mRedraw3DScene(ThreeDScene& sc) {
    Scene s = sc.placement;
    if (!aimCamera(s, sc.view).empty() || sc.segments.empty())
        return false;
    for (const std::string& path : sc.segments)
        if (host::gfx::segmentKey(path) == 0)
            return false;
    // the state the drawing routines read, put back afterwards
    const ThreeDView view = g_ThreeDView;
    const GraphDrawState draw = g_GraphDraw;
    const KitState kit = g_KitState;
    const ClipRegions clip = g_ClipRegions;
    double fractions[4], clipAspect[2], pageAspect[2];
    std::copy(g_ClipFractions, g_ClipFractions + 4, fractions);
    std::copy(g_ClipAspectSize, g_ClipAspectSize + 2, clipAspect);
    std::copy(g_PageAspect, g_PageAspect + 2, pageAspect);
    const double textScale = g_TextScale;
    // an error of the command typed last does not stop the drawing (the drawers stop at errors)
    const INT4 errors = mGetErrorCount();
    mSetErrorCount(0);
    g_ThreeDView = sc.view;
    g_KitState = sc.kit;
    g_ClipRegions = sc.clip;
    std::copy(sc.clipFractions, sc.clipFractions + 4, g_ClipFractions);
    std::copy(sc.clipAspect, sc.clipAspect + 2, g_ClipAspectSize);
    std::copy(sc.pageAspect, sc.pageAspect + 2, g_PageAspect);
    g_TextScale = sc.textScale;
    g_drawn = Drawn3D{};
    std::copy(s.low, s.low + 3, g_drawn.low);
    std::copy(s.high, s.high + 3, g_drawn.high);
    std::copy(s.aspect, s.aspect + 3, g_drawn.aspect);
    if (sc.surface) {
        g_drawn.meshX = static_cast<INT4>(sc.mx.size());
        g_drawn.meshY = static_cast<INT4>(sc.my.size());
    }
    if (sc.simplex)
        g_drawn.facets = sc.facets;
    // what the figure's frame and data segments hold goes and is drawn again in its place (the
    // segments themselves keep their place and settings)
    const std::string& figure = sc.segments.back();
    for (const char* part : {"/Object/Frame/*", "/Object/Data/*"})
        host::gfx::deleteSegment(figure + part);
    const host::gfx::PixelSize shown = host::gfx::driverWindowSize(sc.segments.front());
    if (sc.pixels[0] > 0 && sc.pixels[1] > 0)
        host::gfx::setDriverWindowSize(sc.segments.front(), {sc.pixels[0], sc.pixels[1]});
    for (const std::string& path : sc.segments)
        host::gfx::openSegment(path);
    // the box seen from the new view fills the figure as a graph drawn from that view does
    drawBodyInRoom(sc, s);
    for (std::size_t k = 0; k < sc.segments.size(); ++k)
        host::gfx::closeSegment();
    host::gfx::setDriverWindowSize(sc.segments.front(), shown);
    g_ThreeDView = view;
    g_GraphDraw = draw;
    g_KitState = kit;
    g_ClipRegions = clip;
    std::copy(fractions, fractions + 4, g_ClipFractions);
    std::copy(clipAspect, clipAspect + 2, g_ClipAspectSize);
    std::copy(pageAspect, pageAspect + 2, g_PageAspect);
    g_TextScale = textScale;
    mSetErrorCount(errors);
    keepSceneText(sc);
    return true;
}

std::vector<std::shared_ptr<ThreeDScene>> mSaved3DScenes(const std::string& picture) {
    std::vector<std::shared_ptr<ThreeDScene>> scenes;
    if (host::gfx::segmentKey(picture) == 0)
        return scenes;
    std::vector<std::string> carriers;
    host::gfx::beginSegmentSearch(picture + "/...");
    for (std::string path; host::gfx::findSegment(path);)
        carriers.push_back(path);
    host::gfx::endSegmentSearch();
    for (const std::string& path : carriers) {
        host::gfx::openSegment(path);
        const std::optional<std::string> text = host::gfx::showOneUserOption(kSceneOption);
        host::gfx::closeSegment();
        if (!text || text->empty())
            continue;
        std::shared_ptr<ThreeDScene> sc = mDecode3DScene(*text, picture);
        // the scene draws in the segment that carries it
        if (sc != nullptr && sc->segments.back() == path)
            scenes.push_back(std::move(sc));
    }
    return scenes;
}

bool m3DSceneUnder(const ThreeDScene& sc, const float& fx, const float& fy, const float& proximity) {
    if (sc.segments.empty() || host::gfx::segmentKey(sc.segments.back() + "/Object") == 0)
        return false;
    return host::gfx::computeSelectionByPoint(sc.segments.back() + "/Object", fx, fy, proximity) > 0;
}

bool mTurn3DScene(ThreeDScene& sc, const INT4& turn) {
    ThreeDView& v = sc.view;
    double moved[3] = {v.position[0], v.position[1], v.position[2]};
    switch (turn) {
    case TURN3D_LEFT:
    case TURN3D_RIGHT:
        mOrbitViewPosition(v.position, v.target, v.up, turn == TURN3D_LEFT ? kTurnStep : -kTurnStep, 0,
                           moved);
        break;
    case TURN3D_UP:
    case TURN3D_DOWN:
        mOrbitViewPosition(v.position, v.target, v.up, 0, turn == TURN3D_UP ? kTurnStep : -kTurnStep, moved);
        break;
    case TURN3D_ZOOM_IN:
    case TURN3D_ZOOM_OUT:
        for (double& side : v.size)
            side = std::clamp(turn == TURN3D_ZOOM_IN ? side * kZoomStep : side / kZoomStep, 0.25, 64.0);
        break;
    case TURN3D_RESET:
        v = sc.first;
        std::copy(v.position, v.position + 3, moved);
        break;
    default:
        return false;
    }
    std::copy(moved, moved + 3, v.position);
    return mRedraw3DScene(sc);
}

namespace {

// The part of a polygon (plane x, plane y, height) inside the triangle (0, 0), (1, 0),
// (0.5, sin 60): each side cuts it in turn, heights taken linearly along the cut edges.
std::vector<Corner> clipToSimplex(std::vector<Corner> poly) {
    const double r3 = std::sqrt(3.0);
    for (int side = 0; side < 3 && !poly.empty(); ++side) {
        auto f = [side, r3](const Corner& c) {
            return side == 0 ? c[1] : side == 1 ? r3 * c[0] - c[1] : r3 * (1 - c[0]) - c[1];
        };
        std::vector<Corner> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Corner& p = poly[i];
            const Corner& q = poly[(i + 1) % poly.size()];
            const double fp = f(p), fq = f(q);
            if (fp >= 0)
                out.push_back(p);
            if ((fp >= 0) != (fq >= 0)) {
                const double t = fp / (fp - fq);
                out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])});
            }
        }
        poly = std::move(out);
    }
    return poly.size() >= 3 ? poly : std::vector<Corner>{};
}

// The facets (data coordinates: plane y, plane x, height), the farthest first when hidden
// surfaces are removed, filled and edged as the surface's look says.
void drawFacets(const Scene& s, const std::vector<std::vector<Corner>>& facets, bool defaultLook,
                const std::vector<LightSource>& lights) {
    struct Facet {
        double depth;
        std::size_t index;
    };
    std::vector<Facet> order;
    std::vector<std::vector<double>> fx(facets.size()), fy(facets.size());
    std::vector<std::vector<Corner>> boxes(facets.size());
    for (std::size_t k = 0; k < facets.size(); ++k) {
        double sum = 0;
        for (const Corner& c : facets[k]) {
            const Corner box = {s.toBox(0, c[0]), s.toBox(1, c[1]), s.toBox(2, c[2])};
            double x = 0, y = 0, d = 0;
            s.placeBox(box.data(), x, y, d);
            fx[k].push_back(x);
            fy[k].push_back(y);
            boxes[k].push_back(box);
            sum += d;
        }
        order.push_back({sum / static_cast<double>(facets[k].size()), k});
    }
    if (g_ThreeDView.modes[0] != 0)
        std::stable_sort(order.begin(), order.end(),
                         [](const Facet& a, const Facet& b) { return a.depth < b.depth; });
    const auto [filled, faceColour] = beginSurfaceSegment(defaultLook);
    const Lighting light = lightingOf(s, lights);
    for (const Facet& f : order) {
        std::vector<double> x = fx[f.index], y = fy[f.index];
        const std::vector<Corner>& b = boxes[f.index];
        const INT4 n = static_cast<INT4>(x.size());
        if (filled && light.on) {
            // the normal of the facet from its first three corners
            const double u[3] = {b[1][0] - b[0][0], b[1][1] - b[0][1], b[1][2] - b[0][2]};
            const double v[3] = {b[2][0] - b[0][0], b[2][1] - b[0][1], b[2][2] - b[0][2]};
            double normal[3];
            cross(u, v, normal);
            mGrOpenSegment(GrText(""));
            host::gfx::setColor("faces = " + shadedColour(faceColour, light, normal));
            mDrawArea(n, x.data(), y.data());
            mGrCloseSegment();
        } else if (filled) {
            mDrawArea(n, x.data(), y.data());
        }
        x.push_back(x.front());
        y.push_back(y.front());
        mDrawConnectLine(n + 1, x.data(), y.data());
        g_drawn.quadDepths.push_back(f.depth);
    }
    mCloseDrawingSegment();
}

// The hold legend of a mixture surface, at the figure's upper right.
void drawHoldLegend(const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    mOpenDrawingSegment("Region/Legend Box/Hold Legend");
    mSetTextColorIndex(1);
    mSetPendingTextMode(-1, 0);
    double y = 0.86;
    for (const std::string& line : lines) {
        mDrawTextAt(0.76, y, line, static_cast<INT4>(line.size()));
        y -= 0.04;
    }
    mSetPendingTextMode(0, 0);
    mCloseDrawingSegment();
}

// The faces of the prism over the triangle, those behind its middle (front = false) or before
// it, each in its segment under "Object/Frame/Box": its outline when the box mode outlines it
// (VBOX; the prism's faces take the box faces' flags), else nothing shown.
void drawPrismFaces(const Scene& s, bool front, double zLow, double zHigh) {
    INT4 flags[6];
    mBoxFaceFlags(boxMode(), g_ThreeDView.position, flags);
    const double middle[3] = {std::sqrt(3.0) / 6, 0.5, (zLow + zHigh) / 2};
    double mx = 0, my = 0, middleDepth = 0;
    s.place(middle, mx, my, middleDepth);
    for (const PrismFace& face : mPrismFaces(zLow, zHigh)) {
        double centre[3] = {0, 0, 0};
        for (const auto& c : face.corners)
            for (int k = 0; k < 3; ++k)
                centre[k] += c[static_cast<std::size_t>(k)] / static_cast<double>(face.corners.size());
        double cx = 0, cy = 0, depth = 0;
        s.place(centre, cx, cy, depth);
        if ((depth > middleDepth + 1e-9) != front)
            continue;
        const bool outlined = flags[face.flag] != 0;
        std::vector<double> x, y;
        for (const auto& c : face.corners) {
            const double at[3] = {c[0], c[1], c[2]};
            double fx = 0, fy = 0, d = 0;
            s.place(at, fx, fy, d);
            x.push_back(fx);
            y.push_back(fy);
        }
        mOpenDrawingSegment("Object/Frame/Box/" + face.name);
        mDrawPolygonPoints(static_cast<INT4>(x.size()), x.data(), y.data());
        mGrSetVisibility(GrText(outlined ? "faces=off" : "everything=off"));
        mGrSetVisibility(GrText("lights=off"));
        mGrSetFacePattern(GrText("solid"));
        mSetGeometryColor("faces", 15);
        mSetGeometryColor("lines, edges, face contrast", 1);
        mCloseDrawingSegment();
        g_drawn.prismFaces.push_back({face.name, face.corners, outlined});
    }
}

} // namespace

void mDrawSimplexSurface(const SimplexSurfaceScene& in) {
    g_drawn = Drawn3D{};
    if (mGetErrorCount() > 0 || g_GraphSubcommandAbort != 0)
        return;
    if (g_OverlayMode == 0 && mIsGraphRequestActive() == 0)
        mSetOutputTitleText("Mixture Surface Plot for " + in.zLabel);
    g_GraphDimension = 3;
    mSetupGraphLayout();
    const double sin60 = std::sqrt(3.0) / 2;
    double zLow = in.zLow, zHigh = in.zHigh;
    if (!(zHigh > zLow)) {
        // a flat surface still gets a height axis around its value
        const double half = std::max(0.5, std::fabs(zLow) * 0.05);
        zLow -= half;
        zHigh += half;
    }
    Points corners;
    corners.x = {0.0, sin60};
    corners.y = {0.0, 1.0};
    corners.z = {zLow, zHigh};
    Scene s;
    if (mGetErrorCount() != 0 || !makeScene(corners, s)) {
        mCreateGraphSegments();
        return;
    }
    // the triangle keeps its shape on the floor; the height fills the box unless VASPECT says
    s.low[0] = 0;
    s.high[0] = sin60;
    s.low[1] = 0;
    s.high[1] = 1;
    const double shape[3] = {sin60, 1.0, 1.0};
    mFinishAspect(aspectGiven(), shape, s.aspect);
    std::copy(s.low, s.low + 3, g_drawn.low);
    std::copy(s.high, s.high + 3, g_drawn.high);
    std::copy(s.aspect, s.aspect + 3, g_drawn.aspect);
    g_drawn.meshX = in.nx;
    g_drawn.meshY = in.ny;
    // the facets: each mesh cell cut at the triangle's sides
    std::vector<std::vector<Corner>> facets;
    const std::size_t nx = static_cast<std::size_t>(std::max<INT4>(in.nx, 0));
    const std::size_t ny = static_cast<std::size_t>(std::max<INT4>(in.ny, 0));
    for (std::size_t j = 0; j + 1 < ny; ++j)
        for (std::size_t i = 0; i + 1 < nx; ++i) {
            const std::size_t k[4] = {i + j * nx, i + 1 + j * nx, i + 1 + (j + 1) * nx, i + (j + 1) * nx};
            std::vector<Corner> cell;
            bool complete = true;
            for (std::size_t c : k) {
                complete = complete && c < in.z.size() && in.z[c] != kMissingValue;
                if (complete)
                    cell.push_back({in.x[c], in.y[c], in.z[c]});
            }
            if (!complete)
                continue;
            std::vector<Corner> cut = clipToSimplex(cell);
            if (cut.empty())
                continue;
            for (Corner& c : cut)
                c = {c[1], c[0], std::clamp(c[2], zLow, zHigh)};
            facets.push_back(std::move(cut));
        }
    g_drawn.facets = facets;
    auto sc = std::make_shared<ThreeDScene>();
    sc->simplex = true;
    sc->view = sc->first = g_ThreeDView;
    sc->placement = s;
    sc->labels[2] = in.zLabel;
    sc->frame = g_GraphKeywordSettings.frameOff == 0;
    sc->lights = graphLights();
    sc->facets = std::move(facets);
    sc->floorLabels = in.labels;
    sc->outlineX = in.outlineX;
    sc->outlineY = in.outlineY;
    sc->zLow = zLow;
    sc->zHigh = zHigh;
    // the height axis's ticks, then its line and label, each with the default settings
    if (sc->frame) {
        mResetAxisState();
        mResetFillAndLineState();
        mResetTextAttrs();
        addFrameStep(*sc, FrameStep::Ticks, 2);
        mResetScaleLimits();
        mResetAxisState();
        mResetFillAndLineState();
        mResetTextAttrs();
        addFrameStep(*sc, FrameStep::AxisLine, 2);
    }
    const auto records = elementRecords({GREC_SURFACE_ELEMENT});
    if (records.empty()) {
        mResetDataDisplayState();
        DataStep d;
        d.code = GREC_SURFACE_ELEMENT;
        d.defaultLook = true;
        d.draw = keptState(*sc);
        sc->dataSteps.push_back(std::move(d));
    }
    for (const FoundRecord& f : records) {
        mLoadRecordAttributes(GREC_SURFACE_ELEMENT, f.record, g_CellStore);
        DataStep d;
        d.code = GREC_SURFACE_ELEMENT;
        d.draw = keptState(*sc);
        sc->dataSteps.push_back(std::move(d));
    }
    keepContext(*sc);
    const GraphDrawState loaded = g_GraphDraw;
    drawSimplexBody(*sc, s);
    g_GraphDraw = loaded;
    keepForWindow(sc);
    drawHoldLegend(in.legend);
    mDrawAnnotations();
    mCreateGraphSegments();
}

namespace {

// A text on the floor of a surface over a triangle as it goes on the page: its place (figure
// units) and its half sizes (page units).
struct FloorText {
    double x = 0, y = 0, halfW = 0, halfH = 0;
};

// The floor's texts where the scene puts them: each centred on its floor point.
std::vector<FloorText> floorTexts(const ThreeDScene& sc, const Scene& s, double pageW, double pageH) {
    std::vector<FloorText> out;
    for (const SimplexSurfaceScene::Label& l : sc.floorLabels) {
        const double at[3] = {l.y, l.x, sc.zLow};
        double x = 0, y = 0, d = 0, extent[3] = {0, 0, 0}, letter[3] = {0, 0, 0};
        s.place(at, x, y, d);
        mComputeTextExtent(l.text, static_cast<INT4>(l.text.size()), extent);
        // with the room a letter's side bearings and descent take beyond the measured box
        mComputeTextExtent("X", 1, letter);
        out.push_back(
            {x, y, (extent[0] + letter[0] / 2) * pageW / 2, (extent[1] + letter[1] / 3) * pageH / 2});
    }
    return out;
}

// Where the figure's drawing may reach, figure units: inside the picture with a little room, and
// below the title.
constexpr double kRoomLeft = 0.015, kRoomRight = 0.985, kRoomBottom = 0.015, kRoomTop = 0.9;

// The scene drawn smaller about its field's middle, when seen from its view the prism or the
// texts on its floor would reach beyond the room of the figure (a view from high above stretches
// the floor towards the viewer); the scene itself otherwise.
Scene fittedSimplexScene(const ThreeDScene& sc, const Scene& s) {
    double pageW = 1, pageH = 1;
    mGetAspectScale(pageW, pageH);
    const double cx = (s.left + s.right) / 2, cy = (s.bottom + s.top) / 2;
    double k = 1;
    // a point at (x, y) reaching `rx`, `ry` (figure units) either way stays inside at scale k
    const auto limit = [&](double x, double y, double rx, double ry) {
        const auto one = [&](double p, double c, double r, double low, double high) {
            if (p - c > 1e-12)
                k = std::min(k, (high - r - c) / (p - c));
            else if (c - p > 1e-12)
                k = std::min(k, (c - r - low) / (c - p));
        };
        one(x, cx, rx, kRoomLeft, kRoomRight);
        one(y, cy, ry, kRoomBottom, kRoomTop);
    };
    for (const FloorText& t : floorTexts(sc, s, pageW, pageH))
        limit(t.x, t.y, t.halfW / pageW, t.halfH / pageH);
    const double sin60 = std::sqrt(3.0) / 2;
    const double corners[3][2] = {{0, 0}, {0, 1}, {sin60, 0.5}};
    for (const auto& c : corners)
        for (const double z : {s.low[2], s.high[2]}) {
            const double at[3] = {c[0], c[1], z};
            double x = 0, y = 0, d = 0;
            s.place(at, x, y, d);
            limit(x, y, 0, 0);
        }
    Scene f = s;
    if (k < 1 && k > 0.05) {
        f.left = cx + k * (s.left - cx);
        f.right = cx + k * (s.right - cx);
        f.bottom = cy + k * (s.bottom - cy);
        f.top = cy + k * (s.top - cy);
    }
    return f;
}

// Whether the line from (ax, ay) to (bx, by) passes through the box centred on (x, y) with the
// half sizes (all page units).
bool lineThroughBox(double ax, double ay, double bx, double by, double x, double y, double halfW,
                    double halfH) {
    if (std::max(ax, bx) < x - halfW || std::min(ax, bx) > x + halfW || std::max(ay, by) < y - halfH ||
        std::min(ay, by) > y + halfH)
        return false;
    const double nx = -(by - ay), ny = bx - ax;
    return std::fabs(nx * (x - ax) + ny * (y - ay)) <= halfW * std::fabs(nx) + halfH * std::fabs(ny);
}

// The floor's texts, each moved away from the floor's middle (on the page) until it is clear of
// the texts placed before it (the floor's own and the height axis's tick labels) and of the
// height axis's line.
std::vector<FloorText> placedFloorTexts(const ThreeDScene& sc, const Scene& s) {
    double pageW = 1, pageH = 1;
    mGetAspectScale(pageW, pageH);
    std::vector<FloorText> texts = floorTexts(sc, s, pageW, pageH);
    const double middle[3] = {std::sqrt(3.0) / 6, 0.5, sc.zLow};
    double mx = 0, my = 0, d = 0;
    s.place(middle, mx, my, d);
    std::vector<LabelBox> placed = g_labelBoxes;
    const double gap = 0.004 * pageW;
    // the height axis stands at the floor's corner (0, 0)
    double axis[4] = {0, 0, 0, 0};
    const double foot[3] = {0, 0, s.low[2]}, head[3] = {0, 0, s.high[2]};
    s.place(foot, axis[0], axis[1], d);
    s.place(head, axis[2], axis[3], d);
    for (int k = 0; k < 4; ++k)
        axis[k] *= k % 2 == 0 ? pageW : pageH;
    for (FloorText& t : texts) {
        double ux = (t.x - mx) * pageW, uy = (t.y - my) * pageH;
        const double length = std::hypot(ux, uy);
        if (length < 1e-9)
            ux = 0, uy = -1;
        else
            ux /= length, uy /= length;
        for (int step = 0; step < 200; ++step) {
            const double px = t.x * pageW, py = t.y * pageH;
            const bool covers = std::any_of(placed.begin(), placed.end(),
                                            [&](const LabelBox& o) {
                                                return std::fabs(o.x - px) < o.halfW + t.halfW + gap &&
                                                       std::fabs(o.y - py) < o.halfH + t.halfH + gap;
                                            }) ||
                                (sc.frame && lineThroughBox(axis[0], axis[1], axis[2], axis[3], px, py,
                                                            t.halfW + gap, t.halfH + gap));
            if (!covers)
                break;
            t.x += ux * gap / pageW;
            t.y += uy * gap / pageH;
        }
        placed.push_back({t.x * pageW, t.y * pageH, t.halfW, t.halfH, -1});
    }
    return texts;
}

// The surface over a triangle as its scene keeps it: the prism's back faces, the height axis at
// the second component's vertex, the constrained region on the floor, the facets of each surface
// element, the prism's front faces and the texts on the floor.
void drawSimplexBody(const ThreeDScene& sc, const Scene& seen) {
    const Scene s = fittedSimplexScene(sc, seen);
    CellStore kept;
    kept.attach(reinterpret_cast<std::byte*>(const_cast<double*>(sc.cells.data())),
                static_cast<CellIndex>(sc.cells.size()));
    g_styleStore = &kept;
    const double zLow = sc.zLow;
    if (sc.frame && mGetErrorCount() == 0) {
        drawPrismFaces(s, false, s.low[2], s.high[2]);
        for (AxisMeasures& m : g_measures)
            m = AxisMeasures{};
        g_labelBoxes.clear();
        const AxisEdge zEdge{{0, 0}, 2, -1, 1};
        g_zEdge = &zEdge;
        for (const FrameStep& f : sc.frameSteps) {
            g_GraphDraw = f.draw;
            if (f.kind == FrameStep::Ticks)
                drawTicks(s, f.axis, &f);
            else if (f.kind == FrameStep::AxisLine)
                drawAxisLine(s, f.axis, sc.labels[f.axis]);
        }
        g_zEdge = nullptr;
        if (sc.outlineX.size() > 1) {
            mOpenDrawingSegment("Object/Frame/Xvert");
            mSetLineColorIndex(1);
            mSetLineStyle(3);
            std::vector<double> fx, fy;
            for (std::size_t k = 0; k < sc.outlineX.size(); ++k) {
                const double at[3] = {sc.outlineY[k], sc.outlineX[k], zLow};
                double x = 0, y = 0, d = 0;
                s.place(at, x, y, d);
                fx.push_back(x);
                fy.push_back(y);
            }
            mDrawConnectLine(static_cast<INT4>(fx.size()), fx.data(), fy.data());
            mSetLineStyle(1);
            mCloseDrawingSegment();
        }
    }
    for (const DataStep& d : sc.dataSteps) {
        g_GraphDraw = d.draw;
        drawFacets(s, sc.facets, d.defaultLook, sc.lights);
    }
    if (sc.frame && mGetErrorCount() == 0) {
        drawPrismFaces(s, true, s.low[2], s.high[2]);
        // the axis values and the components' names on the floor
        mOpenNumberedSegment("Object/Frame/Tick", "Set");
        mResetCachedTextAttrs();
        mSetTextColorIndex(1);
        const std::vector<FloorText> places = placedFloorTexts(sc, s);
        for (std::size_t k = 0; k < sc.floorLabels.size() && k < places.size(); ++k) {
            const SimplexSurfaceScene::Label& l = sc.floorLabels[k];
            mSetPendingTextMode(l.horizontal, l.vertical);
            mDrawTextAt(places[k].x, places[k].y, l.text, static_cast<INT4>(l.text.size()));
        }
        mSetPendingTextMode(0, 0);
        mCloseDrawingSegment();
    }
    g_styleStore = &g_CellStore;
}

} // namespace

const Drawn3D& mLast3DGraph() {
    return g_drawn;
}

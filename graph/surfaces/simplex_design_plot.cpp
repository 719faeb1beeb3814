#include "graph/surfaces/simplex_design_plot.h"

#include "graph/elements/symbols.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/annotation.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_command_steps.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/surfaces/design_model_plot.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/types/request_drawers.h"
#include "graph/types/sample_graphs.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

const char kSimplexKeywordWords[kSimplexKeywordCount][5] = {
    "SING", "ALLT", "PROP", "PSEU", "LABE", "NOHL", "CLOW", "CHIG", "TOTA", "LOWE", "UPPE",
    "LINE", "GRID", "PROC", "AMOU", "CHOL", "FHIG", "FLOW", "FHOL", "AHOL", "MINI"};
// SINGLE three columns; PROPORTION and PSEUDO an optional constant; LABEL an optional column;
// TOTAL one to five constants, or one column of them (the plot's positions do not depend on the
// total).
// LOWER and UPPER one value per component (or one column of them); LINEAR the lower limit, one
// coefficient per component and the upper limit ('*' for a limit not given); GRID an optional
// spacing.
// PROCESS 1 to 7 columns; AMOUNT one column; CHOLD and FHOLD one value per component or process
// variable (or one column of them); AHOLD one value; MINIMUM the axis and a value.
const INT4 kSimplexKeywordCodes[kSimplexKeywordCount] = {3320, 0,    111,  111,  10120, 0,    0,
                                                         0,    1551, 1951, 1951, 1958,  113,  11725,
                                                         1125, 1951, 0,    0,    1951,  1113, 2211};

namespace {

LegendColumnFrame g_lastHoldLegendFrame;

// A text's whole width and its height in figure units (the kit's extent leaves out half the
// width of an "X", which is given back).
void figureTextSize(const std::string& text, double& width, double& height) {
    double extents[3] = {0, 0, 0}, x[3] = {0, 0, 0};
    mComputeTextExtent(text, static_cast<INT4>(text.size()), extents);
    mComputeTextExtent("X", 1, x);
    const double across = g_FigureRegion[3] - g_FigureRegion[0], up = g_FigureRegion[4] - g_FigureRegion[1];
    width = (extents[0] + x[0]) / 2.0 / (across > 0 ? across : 1.0);
    height = extents[1] / 2.0 / (up > 0 ? up : 1.0);
}

} // namespace

LegendColumnFrame mLegendColumnFrame(double x, double lastY, double margin, double lineHeight,
                                     double widestRight, double top) {
    LegendColumnFrame f;
    f.left = x - 0.5 * margin;
    if (f.left < 0)
        f.left = x / 10;
    f.right = std::min(widestRight + margin, 0.995);
    f.top = top;
    f.bottom = lastY - 0.5 * lineHeight;
    f.drawn = f.left <= 1;
    return f;
}

LegendColumnFrame mDrawLegendColumnFrame(double x, double lastY, double margin, double lineHeight,
                                         double widestRight, double top) {
    mResetFillAndLineState();
    mSetLineColorIndex(1);
    mSetLineStyle(1);
    mSetFaceColorIndex(0);
    if (mGetErrorCount() != 0)
        return {};
    const LegendColumnFrame f = mLegendColumnFrame(x, lastY, margin, lineHeight, widestRight, top);
    if (!f.drawn)
        return f;
    const double fx[5] = {f.left, f.right, f.right, f.left, f.left},
                 fy[5] = {f.top, f.top, f.bottom, f.bottom, f.top};
    mDrawArea(5, fx, fy);
    return f;
}

LegendColumnFrame mDrawHoldLegendColumn(double x, double top, const std::vector<std::string>& lines) {
    g_lastHoldLegendFrame = {};
    if (lines.empty())
        return {};
    // the column keeps the text size the figure gives its texts unless it must be made smaller
    const double sentSize = g_KitState.sent.textSize;
    double widest = 0, textHeight = 0, margin = 0;
    const auto measure = [&] {
        widest = 0;
        double w = 0, h = 0;
        for (const std::string& line : lines) {
            figureTextSize(line, w, h);
            widest = std::max(widest, w);
        }
        figureTextSize("#()[]gy", w, textHeight);
        figureTextSize("W", w, h);
        margin = 1.25 * w;
    };
    measure();
    // a column that would end past the figure's right edge: smaller text (the size that the
    // figure's texts have found by measuring a known size), then further left
    if (x + widest + margin > 0.995 && widest > 0 && textHeight > 0) {
        const double fits = std::clamp((0.995 - x) / (widest + margin), 0.5, 1.0);
        const double known = g_GraphDraw.current.textHeight, before = textHeight;
        mSetTextSize(known);
        measure();
        mSetTextSize(known * before / textHeight * fits);
        measure();
        if (x + widest + margin > 0.995)
            x = std::max(0.5 * margin, 0.995 - widest - margin);
    }
    const double lineHeight = 1.25 * textHeight;
    const double lastY = top + 0.25 * lineHeight - static_cast<double>(lines.size()) * lineHeight;
    // the frame first: its face lies under the lines
    g_lastHoldLegendFrame = mDrawLegendColumnFrame(x, lastY, margin, lineHeight, x + widest, top);
    mSetTextColorIndex(1);
    mSetPendingTextMode(-1, 0);
    double y = top + 0.25 * lineHeight;
    for (const std::string& line : lines) {
        y -= lineHeight;
        mDrawTextAt(x, y, line, static_cast<INT4>(line.size()));
    }
    mSetPendingTextMode(0, 0);
    // the size set here belongs to the legend's segment, which the caller closes
    g_KitState.sent.textSize = sentSize;
    return g_lastHoldLegendFrame;
}

const LegendColumnFrame& mLastHoldLegendFrame() {
    return g_lastHoldLegendFrame;
}

namespace {

struct SimplexSettings {
    std::vector<INT4> components;
    INT4 single[3] = {0, 0, 0};
    bool allTriplets = false;
    INT4 units = 1;
    bool label = false;
    INT4 labelColumn = 0;
    bool high = false;
    bool holdLegend = true;
    double total = 1.0;
    std::vector<double> lower, upper;       // in amounts, empty when not given
    std::vector<std::vector<double>> lines; // lower, coefficients, upper
    double grid = 0;
    std::vector<INT4> process;         // PROCESS columns
    INT4 amount = 0;                   // AMOUNT column
    std::vector<double> chold;         // CHOLD values (amounts), empty when not given
    bool processHigh = false;          // FHIGH (FLOW: false)
    std::vector<double> fhold;         // FHOLD values (-1 low, 1 high), empty when not given
    double amountHold = kMissingValue; // AHOLD
    double minimum[3] = {kMissingValue, kMissingValue, kMissingValue}; // MINIMUM per plotted axis
};
SimplexSettings g_settings;
SimplexPlotPoints g_points;
// What the held components leave for the plotted triple (proportion of the whole).
double g_pointsRest = 1;

std::vector<double> simplexColumnValues(INT4 column) {
    std::vector<double> v;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows && offset > 0; ++r)
        v.push_back(g_CellStore.real(offset + r));
    return v;
}

std::string formatted(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Plane points to the figure: the triangle (x 0 to 1, y 0 to sqrt(3)/2) fills g_points.box,
// the equilateral part of the data area (figure units).
double figureX(double x) {
    const double* b = g_points.box;
    return b[0] + x * (b[2] - b[0]);
}
double figureY(double y) {
    const double* b = g_points.box;
    return b[1] + y / (std::sqrt(3.0) / 2) * (b[3] - b[1]);
}

// The box of the triangle in the current graph's data area: the figure's size on the page in
// units of equal length (a half-width figure of a layout is no longer square on the page).
void placeTriangle() {
    double pageW = 1, pageH = 1, figureW = 1, figureH = 1;
    mGetAspectScale(pageW, pageH);
    mGetFigureSize(figureW, figureH);
    mSimplexTriangleBox(g_DataArea, figureW * pageW, figureH * pageH, g_points.box);
}

bool toPlottedPart(const double lo[3], std::array<double, 3>& v);

// The width of a text in figure units (the kit measures it on the page).
double holdTextWidth(const std::string& t) {
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(t, static_cast<INT4>(t.size()), extents);
    const double figure = g_FigureRegion[3] - g_FigureRegion[0];
    return extents[0] / 2.0 / (figure > 0 ? figure : 1.0);
}

// The hold values right of the triangle keep their text size whatever the figure's width: in a
// narrow figure (a panel of a layout) the data area is made smaller, about its left edge and
// vertical middle, until the hold values end inside the figure.
void fitHoldLegend() {
    if (g_points.legend.empty())
        return;
    double texts = holdTextWidth("Hold values");
    for (const std::string& line : g_points.legend)
        texts = std::max(texts, holdTextWidth(line));
    const double right = 0.98;
    for (int pass = 0; pass < 3; ++pass) {
        const double width = g_DataArea[2] - g_DataArea[0];
        const double needed = 0.04 * width + texts;
        if (width <= 0 || g_DataArea[2] + needed <= right)
            return;
        const double f = std::max(0.3, (right - needed - g_DataArea[0]) / width);
        const double middle = 0.5 * (g_DataArea[1] + g_DataArea[3]), height = g_DataArea[3] - g_DataArea[1];
        g_DataArea[2] = g_DataArea[0] + f * width;
        g_DataArea[1] = middle - 0.5 * f * height;
        g_DataArea[3] = middle + 0.5 * f * height;
        if (f <= 0.3)
            return;
    }
}

// The triangle, its vertices' component names, the points and their labels.
void drawSimplexData(const GraphDimensionResult*) {
    // the data area as the layout gave it, back for whatever the graph draws after its data
    struct AreaKept {
        double area[4];
        AreaKept() { std::copy(g_DataArea, g_DataArea + 4, area); }
        ~AreaKept() { std::copy(area, area + 4, g_DataArea); }
    } kept;
    fitHoldLegend();
    placeTriangle();
    if (g_settings.label) {
        // the triangle gives up a little of its top for the raised name and value, which would
        // otherwise reach the graph's title
        double* box = g_points.box;
        const double cut = 0.05 * (box[3] - box[1]), side = 0.5 * cut * (box[2] - box[0]) / (box[3] - box[1]);
        box[3] -= cut;
        box[0] += side;
        box[2] -= side;
    }
    const SimplexPlotPoints& p = g_points;
    mOpenNumberedSegment("Object/Data/Simplex", "set");
    const double h = std::sqrt(3.0) / 2;
    const double vx[4] = {0.5, 0.0, 1.0, 0.5}, vy[4] = {h, 0.0, 0.0, h};
    double tx[4], ty[4];
    for (INT4 k = 0; k < 4; ++k) {
        tx[k] = figureX(vx[k]);
        ty[k] = figureY(vy[k]);
    }
    mDrawConnectLine(4, tx, ty);
    const double offset = 0.04;
    // With point labels the top component's name and value stand higher: a point at the top
    // vertex has its label just above it, where the name would be.
    const bool labelled = g_settings.label;
    const double topName = labelled ? 0.075 : offset, topValue = labelled ? 0.115 : 0.08;
    const double nx[3] = {0.5, -0.05, 1.05}, ny[3] = {h + topName, -offset, -offset};
    for (INT4 k = 0; k < 3; ++k) {
        const std::string name =
            mColumnNameText(g_settings.components[static_cast<std::size_t>(p.triple[k])]);
        mDrawTextAt(figureX(nx[k]), figureY(ny[k]), name, static_cast<INT4>(name.size()));
    }
    std::vector<double> px, py;
    for (std::size_t k = 0; k < p.x.size(); ++k) {
        px.push_back(figureX(p.x[k]));
        py.push_back(figureY(p.y[k]));
    }
    // the design points in the plots' default solid dots, not the kit's one-pixel marker
    if (!px.empty()) {
        mSelectMarkerSet(mDefaultMarkerSet());
        mDrawMarker(static_cast<INT4>(px.size()), px.data(), py.data());
    }
    for (std::size_t k = 0; k < p.labels.size() && k < p.x.size(); ++k)
        if (!p.labels[k].empty())
            mDrawTextAt(figureX(p.x[k] + 0.02), figureY(p.y[k] + 0.02), p.labels[k],
                        static_cast<INT4>(p.labels[k].size()));
    mCloseDrawingSegment();
    auto planeLine = [](const std::vector<std::array<double, 3>>& points) {
        std::vector<double> fx, fy;
        for (const auto& v : points) {
            double x = 0, y = 0;
            mSimplexCoordinates(v[0], v[1], v[2], x, y);
            fx.push_back(figureX(x));
            fy.push_back(figureY(y));
        }
        mDrawConnectLine(static_cast<INT4>(fx.size()), fx.data(), fy.data());
    };
    // grid lines every spacing of each plotted component's share, each family in a segment of
    // its own, within the plotted part of the triangle
    const double span = 1 - p.lo[0] - p.lo[1] - p.lo[2];
    if (g_settings.grid > 0)
        for (INT4 k = 0; k < 3; ++k) {
            mOpenNumberedSegment("Object/Frame/Simplex", "component");
            mSetLineColorIndex(14);
            mSetLineStyle(2);
            const std::size_t kk = static_cast<std::size_t>(k), next = (kk + 1) % 3, third = (kk + 2) % 3;
            for (INT4 n = 1; n <= 10000 && n * g_settings.grid < p.lo[k] + span - 1e-9; ++n) {
                const double v = n * g_settings.grid;
                if (!(v > p.lo[k] + 1e-9))
                    continue;
                std::array<double, 3> a{}, b{};
                a[kk] = b[kk] = v;
                a[next] = p.lo[next];
                a[third] = 1 - v - p.lo[next];
                b[third] = p.lo[third];
                b[next] = 1 - v - p.lo[third];
                toPlottedPart(p.lo, a);
                toPlottedPart(p.lo, b);
                planeLine({a, b});
            }
            mCloseDrawingSegment();
        }
    // the values at the vertices and sides of a part of the triangle: each component's highest
    // at its vertex, its lowest at the middle of the opposite side
    if (p.lo[0] + p.lo[1] + p.lo[2] > 0) {
        mOpenNumberedSegment("Object/Frame/Tick", "set");
        const double scale = g_pointsRest * g_settings.total;
        const double vertexX[3] = {0.5, 0.0, 1.0}, vertexY[3] = {h, 0.0, 0.0};
        for (INT4 k = 0; k < 3; ++k) {
            const std::string high = formatted((p.lo[k] + span) * scale);
            const std::string low = formatted(p.lo[k] * scale);
            const double side = k == 0 ? -0.06 : 0.0;
            mDrawTextAt(figureX(vertexX[k]), figureY(vertexY[k] + (k == 0 ? topValue : -0.08)), high,
                        static_cast<INT4>(high.size()));
            const double mx = (vertexX[(k + 1) % 3] + vertexX[(k + 2) % 3]) / 2,
                         my = (vertexY[(k + 1) % 3] + vertexY[(k + 2) % 3]) / 2;
            const double ox = k == 1 ? 0.06 : k == 2 ? -0.06 : 0.0, oy = k == 0 ? 0.0 : 0.04;
            mDrawTextAt(figureX(mx + ox), figureY(my + oy + side), low, static_cast<INT4>(low.size()));
        }
        mCloseDrawingSegment();
    }
    // the outline of the constrained region
    if (mRegionNeedsOutline(p.region, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}})) {
        mOpenNumberedSegment("Object/Frame/Xvert", "set");
        mSetLineColorIndex(1);
        mSetLineStyle(3);
        std::vector<std::array<double, 3>> closed = p.region;
        closed.push_back(p.region.front());
        planeLine(closed);
        mCloseDrawingSegment();
    }
    // the held settings beside the triangle, unless the graph's legend is off
    if (!p.legend.empty() && g_LegendBoxState != 1) {
        mOpenNumberedSegment("Region/Legend Box/Hold Legend", "set");
        std::vector<std::string> lines{"Hold values"};
        lines.insert(lines.end(), p.legend.begin(), p.legend.end());
        mDrawHoldLegendColumn(g_DataArea[2] + 0.04 * (g_DataArea[2] - g_DataArea[0]), g_DataArea[3], lines);
        mCloseDrawingSegment();
    }
}

// The region that the bounds and constraints leave for the plotted triple, in proportions of the
// triple: the others held at `held` (proportions of the whole). Empty when it is the triangle.
std::vector<std::array<double, 3>> constrainedRegion(const INT4 triple[3], const std::vector<double>& held) {
    const SimplexSettings& s = g_settings;
    const std::size_t q = s.components.size();
    if (s.lower.empty() && s.upper.empty() && s.lines.empty())
        return {};
    double rest = 1;
    for (std::size_t k = 0; k < q; ++k)
        if (static_cast<INT4>(k) != triple[0] && static_cast<INT4>(k) != triple[1] &&
            static_cast<INT4>(k) != triple[2])
            rest -= held[k];
    if (!(rest > 1e-12))
        return {};
    std::vector<std::array<double, 3>> region = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (INT4 a = 0; a < 3; ++a) {
        const std::size_t k = static_cast<std::size_t>(triple[a]);
        std::array<double, 3> up{}, down{};
        up[static_cast<std::size_t>(a)] = 1;
        down[static_cast<std::size_t>(a)] = -1;
        if (k < s.lower.size() && s.lower[k] != kMissingValue)
            region = mClipTernaryPolygon(region, up, s.lower[k] / s.total / rest);
        if (k < s.upper.size() && s.upper[k] != kMissingValue)
            region = mClipTernaryPolygon(region, down, -s.upper[k] / s.total / rest);
    }
    for (const std::vector<double>& line : s.lines) {
        double share = 0;
        for (std::size_t k = 0; k < q; ++k)
            if (static_cast<INT4>(k) != triple[0] && static_cast<INT4>(k) != triple[1] &&
                static_cast<INT4>(k) != triple[2])
                share += line[k + 1] * held[k];
        const std::array<double, 3> a = {line[static_cast<std::size_t>(triple[0] + 1)],
                                         line[static_cast<std::size_t>(triple[1] + 1)],
                                         line[static_cast<std::size_t>(triple[2] + 1)]};
        if (line.front() != kMissingValue)
            region = mClipTernaryPolygon(region, a, (line.front() / s.total - share) / rest);
        if (line.back() != kMissingValue)
            region =
                mClipTernaryPolygon(region, {-a[0], -a[1], -a[2]}, -(line.back() / s.total - share) / rest);
    }
    return region;
}

bool isTextColumn(INT4 column) {
    return column > 0 && mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
}

bool sameValue(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The design rows (from 0): every component, numeric process variable and the amount present.
std::vector<std::size_t> designRows(const std::vector<std::vector<double>>& components,
                                    const std::vector<std::vector<double>>& process,
                                    const std::vector<double>& amount) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < components[0].size(); ++r) {
        bool ok = true;
        for (const auto& c : components)
            ok = ok && r < c.size() && c[r] != kMissingValue;
        for (std::size_t j = 0; j < process.size(); ++j)
            ok = ok && (isTextColumn(g_settings.process[j]) ||
                        (r < process[j].size() && process[j][r] != kMissingValue));
        if (!amount.empty())
            ok = ok && r < amount.size() && amount[r] != kMissingValue;
        if (ok)
            rows.push_back(r);
    }
    return rows;
}

// The amount levels of the design rows, smallest first.
std::vector<double> amountLevels() {
    std::vector<double> levels;
    if (g_settings.amount <= 0)
        return levels;
    std::vector<std::vector<double>> components, process;
    for (INT4 c : g_settings.components)
        components.push_back(simplexColumnValues(c));
    for (INT4 c : g_settings.process)
        process.push_back(simplexColumnValues(c));
    const std::vector<double> amount = simplexColumnValues(g_settings.amount);
    // The levels kept so far by value: a new amount is looked for among those within reach of it
    // (every level sameValue takes lies within 1e-6 max(1, |x|) / (1 - 1e-6) of x), so that an
    // amount with a value per row costs n log n.
    std::set<double> kept;
    for (std::size_t r : designRows(components, process, amount)) {
        const double x = amount[r], reach = 2e-6 * std::max(1.0, std::fabs(x));
        bool found = false;
        for (auto it = kept.lower_bound(x - reach); !found && it != kept.end() && *it <= x + reach; ++it)
            found = sameValue(*it, x);
        if (!found)
            kept.insert(x);
    }
    levels.assign(kept.begin(), kept.end());
    return levels;
}

// A plotted point's share of the triple mapped into the plotted part of the triangle (each
// component k from lo[k] up): false when it lies outside that part.
bool toPlottedPart(const double lo[3], std::array<double, 3>& v) {
    const double rest = 1 - lo[0] - lo[1] - lo[2];
    for (std::size_t k = 0; k < 3; ++k) {
        if (v[k] < lo[k] - 1e-9)
            return false;
        v[k] = std::max(0.0, (v[k] - lo[k]) / rest);
    }
    return true;
}

// The points of graph g: the runs on the slice of the triple, at their barycentric points; the
// vertices go into the graph's range too.
bool buildPoints(INT4 g, INT4 offsets[2], INT4& count) {
    const SimplexSettings& s = g_settings;
    const INT4 q = static_cast<INT4>(s.components.size());
    SimplexPlotPoints p;
    p.graphs = g_points.graphs;
    if (s.allTriplets) {
        mSimplexTriple(q, g, p.triple);
    } else if (s.single[0] != 0) {
        for (INT4 k = 0; k < 3; ++k)
            p.triple[k] = static_cast<INT4>(std::find(s.components.begin(), s.components.end(), s.single[k]) -
                                            s.components.begin());
    }
    auto plotted = [&p](INT4 c) { return c == p.triple[0] || c == p.triple[1] || c == p.triple[2]; };
    std::vector<std::vector<double>> values, process;
    for (INT4 c : s.components)
        values.push_back(simplexColumnValues(c));
    for (INT4 c : s.process)
        process.push_back(simplexColumnValues(c));
    const std::vector<double> amount = s.amount > 0 ? simplexColumnValues(s.amount) : std::vector<double>{};
    const std::vector<std::size_t> rows = designRows(values, process, amount);
    // each run's components as proportions of its own total
    auto proportion = [&](std::size_t c, std::size_t r) {
        double sum = 0;
        for (const auto& column : values)
            sum += column[r];
        return sum > 0 ? values[c][r] / sum : 0.0;
    };
    // the held components' settings (proportions): CHOLD's, else their lowest (or highest)
    std::vector<double> held(static_cast<std::size_t>(q), kMissingValue);
    for (std::size_t c = 0; c < held.size(); ++c) {
        if (!s.chold.empty()) {
            held[c] = s.chold[c] / s.total;
            continue;
        }
        for (std::size_t r : rows) {
            const double v = proportion(c, r);
            double& h = held[c];
            h = h == kMissingValue ? v : s.high ? std::max(h, v) : std::min(h, v);
        }
    }
    // the process variables' settings: their lowest or highest values (FHOLD -1 or 1 each)
    std::vector<double> processHeld(s.process.size(), kMissingValue);
    std::vector<bool> processHigh(s.process.size(), s.processHigh);
    for (std::size_t j = 0; j < s.process.size(); ++j) {
        if (!s.fhold.empty())
            processHigh[j] = s.fhold[j] > 0;
        if (isTextColumn(s.process[j]))
            continue;
        for (std::size_t r : rows) {
            const double v = process[j][r];
            double& h = processHeld[j];
            h = h == kMissingValue ? v : processHigh[j] ? std::max(h, v) : std::min(h, v);
        }
    }
    double amountHeld = s.amountHold;
    if (s.amount > 0 && amountHeld == kMissingValue) {
        const std::vector<double> levels = amountLevels();
        amountHeld = levels.empty() ? kMissingValue : levels.front();
    }
    // the plotted part of the triangle: MINIMUM in the design's amounts, as shares of what the
    // held components leave
    double rest = 1;
    for (INT4 c = 0; c < q; ++c)
        if (!plotted(c))
            rest -= held[static_cast<std::size_t>(c)];
    if (!(rest > 1e-12)) {
        mQueueMessage(MSG_MIXPLOT_HOLD_VALUES, ERROR_MSG);
        return false;
    }
    for (INT4 a = 0; a < 3; ++a)
        if (s.minimum[a] != kMissingValue)
            p.lo[a] = s.minimum[a] / s.total / rest;
    for (INT4 a = 0; a < 3; ++a)
        if (p.lo[a] < 0 || p.lo[a] >= 1) {
            mQueueMessage(MSG_MIXPLOT_INVALID_MINIMUM, ERROR_MSG);
            return false;
        }
    if (!(p.lo[0] + p.lo[1] + p.lo[2] < 1 - 1e-9)) {
        mQueueMessage(MSG_MIXPLOT_AXIS_MINIMUMS, ERROR_MSG);
        return false;
    }
    for (std::size_t r : rows) {
        bool on = true;
        for (INT4 c = 0; c < q && on; ++c)
            on = plotted(c) ||
                 sameValue(proportion(static_cast<std::size_t>(c), r), held[static_cast<std::size_t>(c)]);
        for (std::size_t j = 0; j < process.size() && on; ++j)
            on = isTextColumn(s.process[j]) || sameValue(process[j][r], processHeld[j]);
        if (!amount.empty() && on)
            on = sameValue(amount[r], amountHeld);
        const double a = values[static_cast<std::size_t>(p.triple[0])][r],
                     b = values[static_cast<std::size_t>(p.triple[1])][r],
                     c = values[static_cast<std::size_t>(p.triple[2])][r];
        if (!on || !(a + b + c > 0))
            continue;
        std::array<double, 3> v = {a / (a + b + c), b / (a + b + c), c / (a + b + c)};
        if (!toPlottedPart(p.lo, v))
            continue;
        double x = 0, y = 0;
        mSimplexCoordinates(v[0], v[1], v[2], x, y);
        p.x.push_back(x);
        p.y.push_back(y);
        p.rows.push_back(static_cast<INT4>(r + 1));
    }
    p.units = s.units;
    // LABEL with a column: each point its row's value (none when missing) or text; LABEL alone:
    // one label at each position that several points share, their number.
    if (s.label) {
        p.labels.assign(p.x.size(), std::string());
        const bool text = isTextColumn(s.labelColumn);
        const std::vector<double> values =
            s.labelColumn > 0 && !text ? simplexColumnValues(s.labelColumn) : std::vector<double>{};
        std::vector<bool> counted(p.x.size(), false);
        for (std::size_t k = 0; k < p.x.size(); ++k) {
            if (s.labelColumn > 0) {
                const std::size_t row = static_cast<std::size_t>(p.rows[k]);
                if (text) {
                    char buffer[121];
                    const INT4 n = mGetAlphaCell(s.labelColumn, p.rows[k], 0, buffer, sizeof buffer);
                    p.labels[k].assign(buffer, static_cast<std::size_t>(std::clamp<INT4>(n, 0, 120)));
                } else if (row <= values.size() && values[row - 1] != kMissingValue) {
                    p.labels[k] = formatted(values[row - 1]);
                }
                continue;
            }
            if (counted[k])
                continue;
            INT4 together = 0;
            for (std::size_t j = k; j < p.x.size(); ++j)
                if (std::fabs(p.x[j] - p.x[k]) < 1e-9 && std::fabs(p.y[j] - p.y[k]) < 1e-9) {
                    counted[j] = true;
                    ++together;
                }
            if (together > 1)
                p.labels[k] = std::to_string(together);
        }
    }
    std::vector<double> heldProportion;
    for (double h : held)
        heldProportion.push_back(h == kMissingValue ? 0.0 : h);
    p.region = constrainedRegion(p.triple, heldProportion);
    if (p.lo[0] + p.lo[1] + p.lo[2] > 0) {
        // the region's part inside the plotted part, in its coordinates
        std::vector<std::array<double, 3>> cut =
            p.region.empty() ? std::vector<std::array<double, 3>>{} : p.region;
        for (INT4 a = 0; a < 3 && !cut.empty(); ++a) {
            std::array<double, 3> up{};
            up[static_cast<std::size_t>(a)] = 1;
            cut = mClipTernaryPolygon(cut, up, p.lo[a]);
        }
        for (auto& v : cut)
            toPlottedPart(p.lo, v);
        p.region = cut.size() >= 3 ? cut : std::vector<std::array<double, 3>>{};
    }
    if (s.holdLegend) {
        auto line = [&p](INT4 column, const std::string& value) {
            p.legend.push_back(mColumnNameText(column).substr(0, 8) + ": " + value);
        };
        if (q > 3)
            for (INT4 c = 0; c < q; ++c)
                if (!plotted(c))
                    line(s.components[static_cast<std::size_t>(c)],
                         formatted(held[static_cast<std::size_t>(c)] * s.total));
        for (std::size_t j = 0; j < s.process.size(); ++j)
            line(s.process[j],
                 isTextColumn(s.process[j]) ? (processHigh[j] ? "High" : "Low") : formatted(processHeld[j]));
        if (s.amount > 0)
            line(s.amount, formatted(amountHeld));
    }
    std::vector<double> xs = {0.0, 1.0, 0.5}, ys = {0.0, 0.0, std::sqrt(3.0) / 2};
    xs.insert(xs.end(), p.x.begin(), p.x.end());
    ys.insert(ys.end(), p.y.begin(), p.y.end());
    count = static_cast<INT4>(xs.size());
    for (INT4 k = 0; k < 2; ++k) {
        INT4 area = 0;
        mAllocWorkArea(count, WORK_REAL, area);
        if (area <= 0 || mGetErrorCount() > 0)
            return false;
        const std::vector<double>& v = k == 0 ? xs : ys;
        for (INT4 r = 0; r < count; ++r)
            g_CellStore.setReal(area + r, v[static_cast<std::size_t>(r)]);
        offsets[k] = area - 1;
    }
    g_points = std::move(p);
    g_pointsRest = rest;
    return true;
}

// The command's columns and subcommands; false when the command ends.
bool readSimplex() {
    g_settings = SimplexSettings{};
    // the command's arguments are the component columns (no graph list)
    const INT4 q = mGetNumberOfArgs();
    if (q < 3 || q > 20) {
        mQueueMessage(MSG_SIMPLEX_COMPONENT_COUNT, ERROR_MSG);
        return false;
    }
    for (INT4 n = 1; n <= q; ++n) {
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
        g_settings.components.push_back(mGetArgId(n));
    }
    for (INT4 c : g_settings.components)
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
    // the graph-level keywords of a mixture plot (GRID and LINEAR are the plot's own)
    g_Annotation.simplexDesign = 1;
    const bool read = mReadGraphSubcommandsStep(GRAPH_KEYWORDS_SIMPLEX);
    g_Annotation.simplexDesign = 0;
    if (!read || mGetErrorCount() != 0)
        return false;
    // every component column numeric, of one length, with at least q complete rows
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, g_settings.components[0]);
    INT4 complete = 0;
    for (INT4 c : g_settings.components) {
        if (mIsRCVarAlpha(COLUMN_VARIABLE, c) != 0) {
            mQueueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
            return false;
        }
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    std::vector<std::vector<double>> columns;
    for (INT4 c : g_settings.components)
        columns.push_back(simplexColumnValues(c));
    for (INT4 r = 1; r <= rows; ++r) {
        bool ok = true;
        for (const std::vector<double>& column : columns)
            ok = ok && column[static_cast<std::size_t>(r - 1)] != kMissingValue;
        complete += ok ? 1 : 0;
    }
    if (complete < q) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    const SimplexSettings& s = g_settings;
    if (s.amount > 0 && !s.process.empty()) {
        mQueueMessage(MSG_MIXTURE_TOTALS_WITH_PROCESS, ERROR_MSG);
        return false;
    }
    for (INT4 c : s.process)
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) != rows) {
            mQueueMessage(MSG_MIXPLOT_PROCESS_LENGTH, ERROR_MSG);
            return false;
        }
    if (s.amount > 0) {
        if (isTextColumn(s.amount)) {
            mQueueMessage(MSG_MIXPLOT_AMOUNT_TEXT, ERROR_MSG);
            return false;
        }
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, s.amount) != rows) {
            mQueueMessage(MSG_MIXPLOT_AMOUNT_LENGTH, ERROR_MSG);
            return false;
        }
    }
    if (!s.fhold.empty() && s.fhold.size() != s.process.size()) {
        mQueueMessage(s.process.empty() ? MSG_MIXPLOT_NO_PROCESS_VARIABLE : MSG_MIXPLOT_HOLD_ENTRIES,
                      ERROR_MSG);
        return false;
    }
    {
        std::vector<std::vector<double>> components, process;
        for (INT4 c : s.components)
            components.push_back(simplexColumnValues(c));
        for (INT4 c : s.process)
            process.push_back(simplexColumnValues(c));
        const std::vector<double> amount =
            s.amount > 0 ? simplexColumnValues(s.amount) : std::vector<double>{};
        if (static_cast<INT4>(designRows(components, process, amount).size()) < q) {
            mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            return false;
        }
    }
    if (s.amount > 0 && s.amountHold != kMissingValue) {
        const std::vector<double> levels = amountLevels();
        const double hold = s.amountHold;
        if (std::none_of(levels.begin(), levels.end(), [hold](double v) { return sameValue(v, hold); })) {
            mQueueMessage(MSG_MIXPLOT_AMOUNT_HOLD, ERROR_MSG);
            return false;
        }
    }
    if (g_settings.allTriplets && (q < 3 || q > 5)) {
        mQueueMessage(MSG_SIMPLEX_ALLTRIPLETS_COUNT, ERROR_MSG);
        return false;
    }
    if (g_settings.single[0] != 0)
        for (INT4 c : g_settings.single)
            if (std::find(g_settings.components.begin(), g_settings.components.end(), c) ==
                g_settings.components.end()) {
                mQueueMessage(MSG_RSPLOT_SINGLE_NOT_IN_MODEL, ERROR_MSG);
                return false;
            }
    if (g_settings.labelColumn > 0) {
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, g_settings.labelColumn);
        if (n <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (n != rows) {
            mQueueMessage(MSG_SIMPLEX_LABEL_LENGTH, ERROR_MSG);
            return false;
        }
        const std::vector<double> labels = isTextColumn(g_settings.labelColumn)
                                               ? std::vector<double>{}
                                               : simplexColumnValues(g_settings.labelColumn);
        if (!labels.empty() &&
            std::all_of(labels.begin(), labels.end(), [](double v) { return v == kMissingValue; })) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return false;
        }
    }
    return true;
}

} // namespace

void mSimplexCoordinates(double a, double b, double c, double& x, double& y) {
    const double sum = a + b + c;
    a /= sum;
    b /= sum;
    c /= sum;
    x = c + a / 2;
    y = a * std::sqrt(3.0) / 2;
}

void mSimplexTriangleBox(const double area[4], double width, double height, double box[4]) {
    const double sin60 = std::sin(60 / (180 / std::acos(-1.0)));
    const double areaW = (area[2] - area[0]) * width, areaH = (area[3] - area[1]) * height;
    if (!(areaW > 0) || !(areaH > 0) || !(width > 0) || !(height > 0)) {
        std::copy(area, area + 4, box);
        return;
    }
    // the longest side whose triangle fits, centred in the area
    const double side = std::min(areaW, areaH / sin60);
    const double boxW = side / width, boxH = side * sin60 / height;
    const double centre = (area[0] + area[2]) / 2;
    box[0] = centre - boxW / 2;
    box[2] = centre + boxW / 2;
    box[1] = area[1] + (area[3] - area[1] - boxH) / 2;
    box[3] = box[1] + boxH;
}

void mSimplexTriple(INT4 q, INT4 g, INT4 triple[3]) {
    INT4 n = 0;
    for (INT4 i = 0; i < q; ++i)
        for (INT4 j = i + 1; j < q; ++j)
            for (INT4 k = j + 1; k < q; ++k)
                if (++n == g) {
                    triple[0] = i;
                    triple[1] = j;
                    triple[2] = k;
                    return;
                }
    triple[0] = 0;
    triple[1] = 1;
    triple[2] = 2;
}

const SimplexPlotPoints& mLastSimplexPlotPoints() {
    return g_points;
}

void mApplySimplexKeyword(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    SimplexSettings& s = g_settings;
    switch (position) {
    case 1: // SINGLE
        if (mGetNumberOfArgs() != 3) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return;
        }
        s.allTriplets = false;
        for (INT4 k = 0; k < 3; ++k)
            s.single[k] = mGetArgId(k + 1);
        return;
    case 2:
        s.allTriplets = true;
        s.single[0] = 0;
        return;
    case 3: // PROPORTION and PSEUDO act with no argument or an argument of 1 (as for MIXCONTOUR)
    case 4:
        if (mGetNumberOfArgs() == 0 || mGetArgReal(1) == 1.0)
            s.units = position == 3 ? 2 : 3;
        return;
    case 5:
        s.label = true;
        s.labelColumn = mGetNumberOfArgs() >= 1 ? mGetArgId(1) : 0;
        return;
    case 7:
    case 8:
        s.high = position == 8;
        return;
    case 6: // NOHLEGEND
        s.holdLegend = false;
        return;
    case 9: // TOTAL: the first total turns the bounds into proportions
        if (mGetArgKind(1) == ARG_COLUMN) {
            const std::vector<double> totals = simplexColumnValues(mGetArgId(1));
            if (!totals.empty() && totals[0] != kMissingValue && totals[0] > 0)
                s.total = totals[0];
        } else if (mGetArgReal(1) > 0) {
            s.total = mGetArgReal(1);
        }
        return;
    case 10:
    case 11: { // LOWER, UPPER: one value per component, or one column of them
        std::vector<double> values;
        if (mGetArgKind(1) == ARG_COLUMN && mGetNumberOfArgs() == 1)
            values = simplexColumnValues(mGetArgId(1));
        else
            for (INT4 n = 1; n <= mGetNumberOfArgs(); ++n)
                values.push_back(mGetArgReal(n));
        if (values.size() != s.components.size()) {
            g_StatementState.iArgCount = static_cast<INT4>(values.size());
            mIgnoreSubcommand(position == 10 ? MSG_MIXTURE_LOWER_ENTRIES : MSG_MIXTURE_UPPER_ENTRIES, ignored,
                              abort);
            return;
        }
        (position == 10 ? s.lower : s.upper) = values;
        return;
    }
    case 12: { // LINEAR lower, coefficients, upper
        std::vector<double> values;
        if (mGetArgKind(1) == ARG_COLUMN && mGetNumberOfArgs() == 1)
            values = simplexColumnValues(mGetArgId(1));
        else
            for (INT4 n = 1; n <= mGetNumberOfArgs(); ++n)
                values.push_back(mGetArgReal(n));
        if (values.size() != s.components.size() + 2) {
            mIgnoreSubcommand(MSG_MIXTURE_LINEAR_ARGUMENTS, ignored, abort);
            return;
        }
        if (s.lines.size() >= 10) {
            mIgnoreSubcommand(MSG_MIXTURE_TOO_MANY_LINEAR, ignored, abort);
            return;
        }
        for (std::size_t k = 1; k + 1 < values.size(); ++k)
            if (values[k] == kMissingValue) {
                mIgnoreSubcommand(MSG_MIXTURE_LINEAR_MISSING, ignored, abort);
                return;
            }
        if (values.front() == kMissingValue && values.back() == kMissingValue) {
            mIgnoreSubcommand(MSG_MIXPLOT_LINEAR_BOTH_MISSING, ignored, abort);
            return;
        }
        if (values.front() != kMissingValue && values.back() != kMissingValue &&
            !(values.back() > values.front())) {
            mIgnoreSubcommand(MSG_MIXPLOT_LINEAR_ORDER, ignored, abort);
            return;
        }
        // a constraint whose coefficients are all 0 is accepted and not kept
        if (std::any_of(values.begin() + 1, values.end() - 1, [](double v) { return v != 0.0; }))
            s.lines.push_back(values);
        return;
    }
    case 14: // PROCESS columns
        s.process.clear();
        for (INT4 n = 1; n <= mGetNumberOfArgs(); ++n)
            s.process.push_back(mGetArgId(n));
        return;
    case 15: // AMOUNT column
        s.amount = mGetArgId(1);
        return;
    case 16:   // CHOLD: one value per component, or one column of them
    case 19: { // FHOLD: -1 or 1 per process variable, or one column of them
        std::vector<double> values;
        if (mGetArgKind(1) == ARG_COLUMN && mGetNumberOfArgs() == 1)
            values = simplexColumnValues(mGetArgId(1));
        else
            for (INT4 n = 1; n <= mGetNumberOfArgs(); ++n)
                values.push_back(mGetArgReal(n));
        if (std::any_of(values.begin(), values.end(), [](double v) { return v == kMissingValue; })) {
            mIgnoreSubcommand(MSG_MISSING_DATA, ignored, abort);
            return;
        }
        if (position == 16) {
            if (values.size() != s.components.size()) {
                mIgnoreSubcommand(MSG_MIXPLOT_HOLD_ENTRIES, ignored, abort);
                return;
            }
            if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) {
                mIgnoreSubcommand(MSG_MIXPLOT_NEGATIVE_VALUES, ignored, abort);
                return;
            }
            s.chold = values;
            return;
        }
        // a process variable is held at its lowest or highest setting: anything else ends the
        // command (the number of values is checked once PROCESS is known)
        for (double v : values)
            if (v != -1.0 && v != 1.0) {
                mQueueMessage(MSG_MIXPLOT_HOLD_PLUS_MINUS_ONE, ERROR_MSG);
                ignored = abort = 1;
                return;
            }
        s.fhold = values;
        return;
    }
    case 17:
    case 18: // FHIGH, FLOW
        s.processHigh = position == 17;
        s.fhold.clear();
        return;
    case 20: // AHOLD
        if (!(mGetArgReal(1) > 0)) {
            mIgnoreSubcommand(MSG_MIXPLOT_AMOUNT_HOLD, ignored, abort);
            return;
        }
        s.amountHold = mGetArgReal(1);
        return;
    case 21: { // MINIMUM axis value
        const double axis = mGetArgReal(1);
        if (!(axis == 1 || axis == 2 || axis == 3)) {
            mIgnoreSubcommand(MSG_INVALID_DATA, ignored, abort);
            return;
        }
        s.minimum[static_cast<INT4>(axis) - 1] = mGetArgReal(2);
        return;
    }
    case 13: // GRID [spacing]
        if (mGetNumberOfArgs() == 0) {
            s.grid = 0.1;
        } else if (mGetArgReal(1) > 0 && mGetArgReal(1) < 1) {
            s.grid = mGetArgReal(1);
        } else {
            mIgnoreSubcommand(MSG_MIXPLOT_GRID_SPACING, ignored, abort);
        }
        return;
    default:
        return;
    }
}

void mExecSimplexDesignPlotCommand(CellStore&) {
    const INT4 top = mBeginGraphCommandStep();
    g_GraphSubcommandAbort = 0;
    if (mGetErrorCount() == 0 && readSimplex()) {
        const INT4 q = static_cast<INT4>(g_settings.components.size());
        const INT4 graphs = g_settings.allTriplets ? q * (q - 1) * (q - 2) / 6 : 1;
        g_points.graphs = graphs;
        g_GraphCount = graphs;
        g_DesignPlotMode = 1;
        g_Annotation.simplexDesign = 1;
        g_Annotation.designUnits = g_settings.units;
        const INT4 frame = g_GraphKeywordSettings.frameOff;
        g_GraphKeywordSettings.frameOff = 1; // the triangle is the frame
        for (INT4 g = 1; g <= graphs && mGetErrorCount() == 0; ++g) {
            g_GraphNumber = g;
            INT4 offsets[2] = {0, 0}, count = 0;
            if (!buildPoints(g, offsets, count))
                break;
            GraphDimensionResult* d = g_GraphRequest.dimension;
            for (INT4 k = 0; k < 2; ++k)
                // (a variable marks the dimension as holding data; the frame is off, so it
                // labels nothing)
                d[k] = GraphDimensionResult{.variable = g_settings.components[0],
                                            .indexFlag = 0,
                                            .rows = count,
                                            .link = 0,
                                            .offset = offsets[k]};
            d[2] = GraphDimensionResult{};
            mDrawRequestGraph(DRAWER_PLOT, d, drawSimplexData);
        }
        g_GraphKeywordSettings.frameOff = frame;
        g_Annotation.simplexDesign = 0;
        g_Annotation.designUnits = 0;
        g_DesignPlotMode = 0;
    }
    g_GraphSubcommandAbort = 0;
    mEndGraphCommandStep(top);
}

// The AXIS element: the axis line on the low and/or high side of the data region, clamped to the
// data area, and the axis label beyond the tick labels; and the label text of an axis.
#include "graph/elements/axis_frame.h"
#include "graph/elements/control_chart_axes.h"
#include "graph/elements/matrix_panels.h"
#include "graph/elements/tick_labels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/axis_log.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/frame_geometry.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/chart_bars.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/chart_settings.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "graph/requests/ts_plot_checks.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr INT4 kFrameAxisLabelWidth = 80;

bool frameAxisGiven(double v) {
    return v != kMissingValue;
}

// An axis-line limit in placement units: log10 on a log axis, where a limit of 0 or less writes
// the error line and counts as missing.
double limitInUnits(double v, INT4 log) {
    if (!frameAxisGiven(v) || log == 0)
        return v;
    return mCheckedLog10(v);
}

// The axis line of one side: from s to e along the axis (missing: the data area's edges), at
// `across` on the other axis.
void drawFrameAxisLine(INT4 axis, double across) {
    const AxisElementState& a = g_GraphDraw.axis;
    const FrameAxisScale scale = mFrameAxisScale(axis);
    const double s = limitInUnits(a.start, scale.log);
    const double e = limitInUnits(a.end, scale.log);
    if (scale.log == 0 &&
        ((frameAxisGiven(s) && s >= scale.scaleMax) || (frameAxisGiven(e) && e <= scale.scaleMin)))
        return;
    double low = 0, high = 1;
    mAxisPlacementRange(axis, low, high);
    const FrameEdges r = mDataRegionEdges(), area = mDataAreaEdges();
    const double r1 = axis == 1 ? r.x1 : r.y1, r2 = axis == 1 ? r.x2 : r.y2;
    const double a1 = axis == 1 ? area.x1 : area.y1, a2 = axis == 1 ? area.x2 : area.y2;
    const double k = (r2 - r1) / (high - low);
    const double from = frameAxisGiven(s) ? std::max(a1, r1 + (s - low) * k) : a1;
    const double to = frameAxisGiven(e) ? std::min(a2, r1 + (e - low) * k) : a2;
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, g_CellStore);
    const double xs[2] = {axis == 1 ? from : across, axis == 1 ? to : across};
    const double ys[2] = {axis == 1 ? across : from, axis == 1 ? across : to};
    mDrawConnectLine(2, xs, ys);
}

// Selects the label's text attributes with the placement pair (h, v) when the element left it
// unset, scaled by the axis label factor; the element's own pair is kept for the next side.
// Returns the pair in force.
std::pair<INT4, INT4> selectLabelText(INT4 h, INT4 v) {
    GraphAttrState& attrs = g_GraphDraw.attrs;
    const INT4 saved[2] = {attrs.alignment[0], attrs.alignment[1]};
    mSetTextColor(1);
    mPlacementOrDefault(h, v);
    const std::pair<INT4, INT4> used{attrs.alignment[0], attrs.alignment[1]};
    INT4 changed = 0;
    mSelectTextAttrs(1, 1, changed, g_CellStore);
    mSetTextSize(g_GraphDraw.current.textHeight * g_AxisLabelScale);
    attrs.alignment[0] = saved[0];
    attrs.alignment[1] = saved[1];
    return used;
}

// Writes the current text smaller where the name of an axis is longer than `panelLength` along
// that axis.
void fitMatrixName(const std::string& text, INT4 length, INT4 axis, double panelLength) {
    const double scale =
        mMatrixNameScale(text.substr(0, static_cast<std::size_t>(std::max(0, length))), axis, panelLength);
    if (scale < 1.0)
        mSetTextSize(g_GraphDraw.current.textHeight * g_AxisLabelScale * scale);
}

// The name of the variable of dimension `dimension` (0 or 1) of graph `graph` of the open request.
std::string panelVariableName(INT4 graph, INT4 dimension) {
    GraphDimensionResult d[3];
    mGetRequestGraph(graph, d, g_CellStore);
    if (d[dimension].variable <= 0)
        return {};
    std::string name(kFrameAxisLabelWidth, ' ');
    INT4 used = 0;
    mGetVarNameField(COLUMN_VARIABLE, d[dimension].variable, name.data(), kFrameAxisLabelWidth, 1, 0, used);
    name.resize(static_cast<std::size_t>(std::clamp<INT4>(used, 0, kFrameAxisLabelWidth)));
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// Writes the current text, a matrix panel's name, at the size of every name of the matrix: the
// size the longest of them needs to fit its panel (the panels are all of one size), measured over
// the names of every panel, both axes, when the first name is drawn, so that no name reads as
// less than the others.
void fitMatrixPanelName(const std::string& text, INT4 length, const FrameEdges& r) {
    double& scale = g_MatrixPlot.nameScale;
    if (scale < 0) {
        const double width = r.x2 - r.x1, height = r.y2 - r.y1;
        const std::string current = text.substr(0, static_cast<std::size_t>(std::max(0, length)));
        scale = std::min({1.0, mMatrixNameScale(current, 1, width), mMatrixNameScale(current, 2, height)});
        // (a name given by the AXIS element is the current text of every panel)
        for (INT4 graph = 1; graph <= g_GraphCount && g_GraphDraw.attrs.source[0] == 0; ++graph)
            for (INT4 axis = 1; axis <= 2; ++axis)
                if (const std::string name = panelVariableName(graph, axis - 1); !name.empty())
                    scale = std::min(scale, mMatrixNameScale(name, axis, axis == 1 ? width : height));
    }
    if (scale < 1.0)
        mSetTextSize(g_GraphDraw.current.textHeight * g_AxisLabelScale * scale);
}

// The room between the first axis's tick labels and its name (figure units): a clear blank line's
// share, so that the name does not read as one more row of labels.
constexpr double kNameGap = 0.018;

// The room the second axis's name has beyond the gap of the first axis's name (figure height
// units, turned across the page): the two names stand alike clear of their labels.
constexpr double kSecondNameGap = 0.013;

// The room between a time scale's caption and the first label of the scale on its line (figure
// units): about two characters' width, so that "Visit" and "1/15/2024" read as a caption and a
// label rather than one text.
constexpr double kTimeCaptionGap = 0.03;

// The room an axis's name has: a quarter more than the axis is long, within the figure.
double matrixNameRoom(double axisLength) {
    return std::min(1.0, 1.25 * axisLength);
}

void writeLabel(double x, double y, const std::string& text, INT4 length) {
    mDrawTextAt(x, y, text, length);
}

void firstAxis(const FrameEdges& r) {
    const AxisElementState& a = g_GraphDraw.axis;
    const FrameGraphKind& kind = g_FrameGraph;
    const bool transposed = g_FrameSettings.transposed != 0;
    const double g = g_GraphDraw.tick.labelGap, G = a.labelGap;
    for (INT4 side = 1; side <= 2; ++side) {
        if (a.side != 0 && a.side != side)
            continue;
        const double across = side == 1 ? r.y1 : r.y2;
        if (a.noLine != 1)
            drawFrameAxisLine(1, across);
        if (a.noLabel != 1) {
            const INT4 vertical =
                selectLabelText(kind.timeSeries != 0 && side == 1 ? 1 : 0, side == 1 ? 2 : -2).second;
            std::string text;
            INT4 length = 0;
            mGetAxisLabelText(1, length, text);
            if (length > 0) {
                const double o = mTickOutward(1, side), e1 = mTickLabelExtent(1, side);
                double dx = 0, dy = 0;
                double x = r.x1 + (r.x2 - r.x1) / 2, y = across;
                if (mTextOffset(dx, dy)) {
                    x += dx, y += dy;
                } else if (side == 2) {
                    y += o + e1 + g + G;
                } else if (kind.timeSeries != 0 && transposed) {
                    y -= e1 + o + g + G;
                } else if (kind.timeSeries != 0) {
                    // the caption ends left of the frame, and, where the scale's first label
                    // reaches further (a date centred on the first tick), a word's blank and more
                    // left of that label, so that the two do not read as one text
                    x = std::min(r.x1 - (g + mTickOutward(2, 1)),
                                 g_TickResults[0][0].labelLeft - kTimeCaptionGap);
                    y = r.y1 - (g + o + kind.timeLabelOffset);
                } else if (g_MatrixPlotMode != 0) {
                    // the names under a matrix's bottom row stand on one line, clear of the
                    // widest labels a panel there can have; a name wider than its panel is
                    // written smaller, so that it keeps clear of its neighbours
                    y -= o + std::max(e1, mMatrixLabelReach()) + g + kMatrixNameGap;
                    fitMatrixPanelName(text, length, r);
                } else {
                    y -= o + e1 + g + kNameGap;
                }
                // a name much longer than its axis is written smaller, so that it ends inside
                // the picture and keeps clear of the other axis's name
                if (g_MatrixPlotMode == 0 && !mTextOffset(dx, dy))
                    fitMatrixName(text, length, 1, matrixNameRoom(r.x2 - r.x1));
                // A label centred on its place (or standing on it) reaches back towards the tick
                // labels by half (or all) of its height: it moves away from the axis by as much.
                if (!mTextOffset(dx, dy) && (side == 1 ? vertical <= 0 : vertical >= 0)) {
                    double extents[3] = {0, 0, 0};
                    mComputeTextExtent(text, length, extents);
                    const double height = extents[1] * (g_ClipFractions[3] - g_ClipFractions[2]) / 2;
                    const double share = vertical == 0 ? 0.5 : 1.0;
                    y += (side == 1 ? -share : share) * height;
                }
                writeLabel(x, y, text, length);
            }
        }
        g_FrameGraph.axisDrawn[0][side - 1] = 1;
    }
}

void secondAxis(const FrameEdges& r, double figureWidth) {
    AxisElementState& a = g_GraphDraw.axis;
    GraphAttrState& attrs = g_GraphDraw.attrs;
    const FrameGraphKind& kind = g_FrameGraph;
    const bool tsTransposed = kind.timeSeries != 0 && g_FrameSettings.transposed != 0;
    const double g = g_GraphDraw.tick.labelGap, G = a.labelGap;
    if (attrs.direction[0] == kMissingValue) {
        attrs.direction[0] = 0.0;
        attrs.direction[1] = 1.0;
    }
    for (INT4 side = 1; side <= 2; ++side) {
        if (a.side != 0 && a.side != side)
            continue;
        const double across = side == 1 ? r.x1 : r.x2;
        if (a.noLine != 1)
            drawFrameAxisLine(2, across);
        if (a.noLabel != 1) {
            const std::pair<INT4, INT4> pair = side == 2      ? selectLabelText(0, 2)
                                               : tsTransposed ? selectLabelText(1, -1)
                                                              : selectLabelText(0, -2);
            std::string text;
            INT4 length = 0;
            mGetAxisLabelText(2, length, text);
            if (length > 0) {
                const double o = mTickOutward(2, side), e1 = mTickLabelExtent(2, side);
                double dx = 0, dy = 0;
                const bool offset = mTextOffset(dx, dy);
                double x = across, y = r.y1 + (r.y2 - r.y1) / 2;
                if (offset) {
                    x += dx, y += dy;
                } else if (side == 1 && tsTransposed) {
                    x = r.x1 - (0.4 * g + o + kind.timeLabelOffset);
                    y = r.y1;
                } else {
                    // beyond the labels' gap, the room the first axis's name has beyond its own
                    // (a share of the figure's height), taken across the page, so that the name
                    // stands as clear of the labels as the first axis's does (a matrix panel's
                    // names keep the matrix's own gap)
                    double pageW = 1, pageH = 1;
                    mGetAspectScale(pageW, pageH);
                    const double figureHeight = g_FigureRegion[4] - g_FigureRegion[1];
                    const double clear = figureWidth > 0 && g_MatrixPlotMode == 0
                                             ? kSecondNameGap * figureHeight * pageH / (figureWidth * pageW)
                                             : 0.0;
                    x += side == 1 ? -(e1 + o + g + G + clear) : e1 + o + g + G + clear;
                }
                // the low side's label moves further left by the gap's share of the figure
                const bool plain = pair == std::pair<INT4, INT4>{0, -2};
                const bool centredAtOffset =
                    pair == std::pair<INT4, INT4>{0, 0} && offset && dx == 0.0 && dy == 0.0;
                if (side == 1 && !plain && !centredAtOffset)
                    x -= G * figureWidth;
                // a matrix panel's name longer than the panel is written smaller, so that it
                // keeps clear of the names of the panels above and below
                if (g_MatrixPlotMode != 0 && !offset)
                    fitMatrixPanelName(text, length, r);
                // any other name much longer than its axis is written smaller, so that it
                // ends inside the picture and keeps clear of the other axis's name
                else if (!offset)
                    fitMatrixName(text, length, 2, matrixNameRoom(r.y2 - r.y1));
                writeLabel(x, y, text, length);
            }
        }
        g_FrameGraph.axisDrawn[1][side - 1] = 1;
    }
}

std::string_view timeScaleText(INT4 kind) {
    static constexpr std::string_view kTexts[] = {"Index", "Second",  "Minute", "Hour",     "Day",
                                                  "Month", "Quarter", "Year",   "Date/Time"};
    return kind >= 1 && kind <= 9 ? kTexts[kind - 1] : kTexts[0];
}

std::string_view histogramText() {
    const INT4* h = g_GraphDraw.histogram; // frequency, percent, density, cumulative flags
    if (h[3] != 0)
        return h[1] != 0 ? "Cumulative Percent" : h[2] != 0 ? "Cumulative Density" : "Cumulative Frequency";
    return h[1] != 0 ? "Percent" : h[2] != 0 ? "Density" : "Frequency";
}

} // namespace

void mGetAxisLabelText(const INT4& axis, INT4& length, std::string& text) {
    text.assign(kFrameAxisLabelWidth, ' ');
    length = 0;
    const INT4 categoryAxis = g_FrameSettings.transposed != 0 ? 2 : 1;
    const INT4* source = g_GraphDraw.attrs.source;
    std::string_view fixed;
    std::string chart;
    INT4 chartLength = 0;
    if (g_FrameGraph.histogram == 0 && axis == 3 - categoryAxis && mGraphTypeIs("CHAR"))
        mGetChartAxisLabel(chart, chartLength);
    if (source[0] != 0) {
        INT4 trimmed = 0;
        mGetLabelText(source[0], 1, 0, text.data(), kFrameAxisLabelWidth, trimmed, g_CellStore);
    } else if (g_FrameGraph.timeSeries != 0 && axis == categoryAxis && g_TimeSeriesPlot.stampColumn > 0) {
        // a stamp column names the time axis, whose labels are its values
        INT4 used = 0;
        mGetVarNameField(COLUMN_VARIABLE, g_TimeSeriesPlot.stampColumn, text.data(), kFrameAxisLabelWidth, 1,
                         0, used);
    } else if (g_FrameGraph.timeSeries != 0 && axis == categoryAxis) {
        fixed = timeScaleText(g_FrameGraph.timeScaleKind);
    } else if (g_FrameGraph.histogram != 0 && axis == 3 - categoryAxis) {
        fixed = histogramText();
    } else if (chartLength > 0) {
        fixed = std::string_view(chart).substr(0, static_cast<std::size_t>(chartLength));
    } else if (g_ControlChartAxis.numbering != 0) {
        INT4 used = 0;
        mGetControlChartAxisLabel(axis, text, used);
    } else if (g_TracePlotMode != 0 && axis == 1) {
        // a response trace plot: the change in each component along its trace direction
        fixed = "Change in Proportion from the Reference Blend";
    } else if (g_TracePlotMode != 0 && axis == 2 && g_GraphRequest.dimension[1].variable > 0) {
        INT4 used = 0;
        std::string name(kFrameAxisLabelWidth, ' ');
        mGetVarNameField(COLUMN_VARIABLE, g_GraphRequest.dimension[1].variable, name.data(),
                         kFrameAxisLabelWidth, 1, 0, used);
        chart = "Fitted " +
                name.substr(0, static_cast<std::size_t>(std::clamp<INT4>(used, 0, kFrameAxisLabelWidth)));
        chart = chart.substr(0, chart.find_last_not_of(' ') + 1)
                    .substr(0, static_cast<std::size_t>(kFrameAxisLabelWidth));
        fixed = chart;
    } else if (axis >= 1 && axis <= 3) {
        INT4 variable = g_GraphRequest.dimension[axis - 1].variable;
        // a histogram's one column is its value axis's variable, whichever dimension holds it
        if (variable <= 0 && g_FrameGraph.histogram != 0 && axis == categoryAxis)
            variable = g_GraphRequest.dimension[1].variable;
        if (variable > 0) {
            INT4 used = 0;
            mGetVarNameField(COLUMN_VARIABLE, variable, text.data(), kFrameAxisLabelWidth, 1, 0, used);
        }
    }
    std::copy(fixed.begin(), fixed.end(), text.begin());
    const std::size_t last = text.find_last_not_of(' ');
    length = last == std::string::npos ? 0 : static_cast<INT4>(last + 1);
}

namespace {

// One side of an axis as a matrix panel draws it.
struct MatrixAxisSide {
    INT4 side = 1;
    bool line = true, label = true;
    bool centred = false; // the label in the middle of the panel (the diagonal's names)
};

// The sides of `axis` that the AXIS element draws in the current matrix panel; `marks` gets the
// sides that are marked drawn without drawing anything (excluded). Empty both: nothing at all.
std::vector<MatrixAxisSide> matrixAxisSides(INT4 axis, INT4 elementSide, std::vector<INT4>& marks) {
    const MatrixPlotState& m = g_MatrixPlot;
    const INT4 r = m.row, c = m.column, R = m.rows, C = m.columns;
    const bool full = m.half == 1, ll = m.half == 2, ur = m.half == 3, diag = m.diagonal == 1;
    const INT4 s = elementSide;
    std::vector<MatrixAxisSide> sides;
    auto exclude = [&] { marks.push_back(s == 2 ? 2 : 1); };
    if (diag && r == c) {
        if (axis == 1) {
            if (g_FrameGraph.axisDrawn[0][0] != 0)
                return sides;
            if ((s == 2 && r == 1 && (full || ll)) || (s == 1 && r == C && (full || ur))) {
                sides.push_back({s, true, true, true});
            } else {
                sides.push_back({1, false, true, true});
            }
            return sides;
        }
        if ((s == 1 && r == 1 && (full || ur)) || (s == 2 && r == C && (full || ll)))
            sides.push_back({s, true, false, false});
        else
            exclude();
        return sides;
    }
    if (diag && ((r == 1 && c == C && ll) || (r == R && c == 1 && ur))) {
        exclude();
        return sides;
    }
    auto onEdge = [&](INT4 side) {
        if (axis == 1)
            return side == 1 ? r == R : r == 1;
        return side == 1 ? c == 1 : c == C;
    };
    if (s == 0) {
        if (r > 1 && r < R && c > 1 && c < C)
            return sides;
        const INT4 n = axis == 1 ? R : C;
        if (n > 1) {
            INT4 side = 0;
            if (axis == 1)
                side = r == 1 ? 2 : r == R ? 1 : 0;
            else
                side = c == 1 ? 1 : c == C ? 2 : 0;
            if (side == 0)
                marks.push_back(1), marks.push_back(2);
            else
                sides.push_back({side});
            return sides;
        }
        for (INT4 side = 1; side <= 2; ++side)
            onEdge(side) ? sides.push_back({side}) : marks.push_back(side);
        return sides;
    }
    onEdge(s) ? sides.push_back({s}) : marks.push_back(s);
    return sides;
}

// One axis in its own numbered segment under "Object/Frame/Axis".
void axisSegment(INT4 axis, const FrameEdges& r) {
    mOpenNumberedSegment("Object/Frame/Axis", "Set");
    mApplyClipping(g_FigureClipRegion);
    mSetLineColorIndex(g_GraphDraw.defaults.lineColor);
    if (mGetErrorCount() == 0)
        axis == 1 ? firstAxis(r) : secondAxis(r, g_FigureRegion[3] - g_FigureRegion[0]);
    mCloseDrawingSegment();
}

// The AXIS element in a matrix panel: each side it keeps drawn on its own, the rest marked.
void drawMatrixAxis(INT4 axis, const FrameEdges& r) {
    AxisElementState& a = g_GraphDraw.axis;
    GraphAttrState& attrs = g_GraphDraw.attrs;
    std::vector<INT4> marks;
    const std::vector<MatrixAxisSide> sides = matrixAxisSides(axis, a.side, marks);
    for (const INT4 side : marks)
        g_FrameGraph.axisDrawn[axis - 1][side - 1] = 1;
    const AxisElementState saved = a;
    const double savedOffset[2] = {attrs.offset[0], attrs.offset[1]};
    const INT4 savedPair[2] = {attrs.alignment[0], attrs.alignment[1]};
    for (const MatrixAxisSide& m : sides) {
        if (mGetErrorCount() > 0)
            break;
        a.side = m.side;
        a.noLine = m.line ? saved.noLine : 1;
        a.noLabel = m.label ? saved.noLabel : 1;
        if (m.centred && attrs.offset[0] == kMissingValue) {
            // the name stands in the middle of the panel
            attrs.offset[0] = 0.0;
            attrs.offset[1] = (r.y2 - r.y1) / 2 * (m.side == 2 ? -1 : 1);
            if (attrs.alignment[0] == -9)
                attrs.alignment[0] = attrs.alignment[1] = 0;
        }
        axisSegment(axis, r);
        attrs.offset[0] = savedOffset[0];
        attrs.offset[1] = savedOffset[1];
        attrs.alignment[0] = savedPair[0];
        attrs.alignment[1] = savedPair[1];
    }
    // after the diagonal's name on the low side no label goes on the high side
    if (axis == 1 && !sides.empty() && sides.front().centred)
        g_FrameGraph.axisDrawn[0][0] = 1;
    a = saved;
}

} // namespace

void mDrawAxis() {
    const double savedScale = g_AxisLabelScale;
    g_AxisLabelScale = g_FrameGraph.timeSeries != 0 || g_MatrixPlotMode != 0 ? 1.0 : 1.25;
    const FrameAxes axes = mFrameAxesOf(g_GraphDraw.axis.axis);
    if (mGetErrorCount() > 0 || (!axes.first && !axes.second) || mOverlaidAfterFirst()) {
        g_AxisLabelScale = savedScale;
        return;
    }
    const FrameEdges r = mDataRegionEdges();
    for (INT4 axis = 1; axis <= 2; ++axis) {
        if ((axis == 1 && !axes.first) || (axis == 2 && !axes.second) || mGetErrorCount() > 0)
            continue;
        if (g_MatrixPlotMode != 0) {
            drawMatrixAxis(axis, r);
            continue;
        }
        axisSegment(axis, r);
    }
    g_AxisLabelScale = savedScale;
}

void mGetChartAxisLabel(std::string& text, INT4& length) {
    text.assign(80, ' ');
    length = 0;
    std::string label;
    const bool cumulative = g_GraphDraw.chartSettings[CHART_SET_CUMULATIVE] != 0;
    if (g_GraphDraw.chartSettings[CHART_SET_PERCENT] != 0) {
        label = cumulative ? "Cumulative Percent" : "Percent";
    } else {
        GraphDimensionResult d[3];
        mGetRequestGraph(std::max<INT4>(g_GraphNumber, 1), d, g_CellStore);
        const GraphDimensionResult& value = d[g_FrameSettings.transposed == 0 ? 1 : 0];
        std::string column;
        if (value.variable > 0) {
            char field[81];
            INT4 used = 0;
            mGetVarNameField(COLUMN_VARIABLE, value.variable, field, 80, 1, 0, used);
            column.assign(field, 80);
            column.erase(column.find_last_not_of(' ') + 1);
        }
        const std::string name = mChartFunctionName(value.link);
        if (value.link == CHART_COUNT)
            label = name;
        else if (!name.empty())
            label = column.empty() ? name : name + " of " + column;
        else if (cumulative)
            label = column; // a plain value column is labelled by its name
        if (cumulative && !label.empty())
            label = "Cumulative " + label;
    }
    label.resize(std::min<std::size_t>(label.size(), 80));
    std::copy(label.begin(), label.end(), text.begin());
    length = static_cast<INT4>(label.size());
}

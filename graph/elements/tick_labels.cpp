#include "graph/elements/tick_labels.h"

#include "base/missing_value.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/control_chart_axes.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/requests/ts_plot_checks.h"
#include "host/gfx/gfx.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr INT4 kLabelLength = 80;

// 1 while the side being labelled is the low one.
INT4 g_LabelLowSide = 1;
// The room left of the data region that category names may take (a share of the figure), the
// smallest size they are drawn at beyond it, and the gaps the axis label keeps.
constexpr double kMostNameRoom = 0.4, kSmallestNameScale = 0.6, kAxisNameGap = 0.02, kEdgeAir = 0.01;

// The month letters of a time series plot in month-letter mode, refreshed from the user's locale
// before the labels of each element are written.
char g_MonthLetters[13] = "JFMAMJJASOND";

void refreshMonthLetters() {
    for (INT4 m = 1; m <= 12; ++m) {
        char letter = ' ';
        mGetMonthNameByRef(m, &letter, 1);
        // a locale without a name for the month keeps the letter it had
        if (letter != ' ' && letter != '\0')
            g_MonthLetters[m - 1] = letter;
    }
}

// The month letter of a label value: the nearest whole number k gives letter k; none outside 1..12.
std::string monthLetterText(double value) {
    if (!(std::fabs(value) < 1e9))
        return "";
    const long k = std::lround(value);
    return k >= 1 && k <= 12 ? std::string(1, g_MonthLetters[k - 1]) : std::string();
}

bool given(double v) {
    return v != kMissingValue;
}

// Window units of the current clip region to figure units, across (x) and up (y).
double figureWidth(double w) {
    return w * (g_ClipFractions[1] - g_ClipFractions[0]) / 2;
}
double figureHeight(double h) {
    return h * (g_ClipFractions[3] - g_ClipFractions[2]) / 2;
}

// Width and height of a text in figure units.
void textSize(const std::string& text, double& width, double& height) {
    double ext[3] = {0, 0, 0};
    mComputeTextExtent(text, static_cast<INT4>(text.size()), ext);
    // the kit measures in the page's window: a figure that takes a part of the page has its
    // units that much smaller
    const double across = g_FigureRegion[3] - g_FigureRegion[0], up = g_FigureRegion[4] - g_FigureRegion[1];
    width = figureWidth(ext[0]) / (across > 0 && across <= 1 ? across : 1.0);
    height = figureHeight(ext[1]) / (up > 0 && up <= 1 ? up : 1.0);
}

// The whole box of a text in figure units: the kit's extent less half the width and a quarter of
// the height of an "X" (what labels are placed by), with those shares given back.
void boxSize(const std::string& text, double& width, double& height) {
    double xWidth = 0, xHeight = 0;
    textSize(text, width, height);
    textSize("X", xWidth, xHeight);
    width += xWidth;
    height += xHeight / 3;
}

// Pixels of the driver window in one figure unit across (x) and up (y), in the open segment.
void pixelsPerFigureUnit(double& across, double& up) {
    const std::vector<host::gfx::Point> corners =
        host::gfx::convertPosition("local window", {{-1, -1, 0}, {1, 1, 0}}, "outer pixels");
    across = up = 1.0;
    if (corners.size() != 2)
        return;
    const double x = std::fabs(corners[1].x - corners[0].x) / 2,
                 y = std::fabs(corners[1].y - corners[0].y) / 2;
    // A figure unit is 2 / (the clip region's fraction) window units (see figureWidth).
    const double fx = g_ClipFractions[1] - g_ClipFractions[0], fy = g_ClipFractions[3] - g_ClipFractions[2];
    if (x > 0 && y > 0 && fx > 0 && fy > 0) {
        across = x * 2 / fx;
        up = y * 2 / fy;
    }
}

// The direction of the labels' text, radians anticlockwise from the first axis.
double labelAngle() {
    return g_KitState.textAngle * std::numbers::pi / 180.0;
}

// Places, draws and measures the label of the k-th tick that counts. The extent recorded is how
// far the label reaches away from the axis: for a turned label, the height of its turned box on
// the first axis and its width on the second.
void drawLabel(INT4 axis, INT4 side, INT4 k, const std::string& text) {
    double x = 0, y = 0;
    mPlaceTickLabel(axis, side, k, x, y);
    if ((axis == 1 ? x : y) < 1e-12)
        return;
    mDrawTextAt(x, y, text, static_cast<INT4>(text.size()));
    double width = 0, height = 0;
    textSize(text, width, height);
    double reach = axis == 1 ? height : width;
    const double a = labelAngle();
    if (std::fabs(std::sin(a)) > 1e-6) {
        boxSize(text, width, height);
        double across = 1, up = 1;
        pixelsPerFigureUnit(across, up);
        const double w = width * across, h = height * up; // pixels along and across the text
        const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        reach = axis == 1 ? (w * s + h * c) / up : (w * c + h * s) / across;
    }
    double& extent = g_TickResults[axis - 1][side - 1].labelExtent;
    extent = std::max(extent, reach);
    // where an unturned label of the first axis begins: centred on its place, or ending there (1)
    // or starting there (-1)
    if (axis == 1 && std::fabs(std::sin(a)) <= 1e-6) {
        const INT4 h = g_KitState.textModeH;
        const double left = x - width * (h == 0 ? 0.5 : h == 1 ? 1.0 : 0.0);
        double& least = g_TickResults[0][side - 1].labelLeft;
        least = std::min(least, left);
    }
    // a control chart's "Subgroup" caption goes beside the first label of its subgroup row
    if (axis == 1)
        mLabelSubgroupRow(axis, side, y);
}

// The labels to draw of the ticks that count (texts[k - 1] labels tick k; an empty text is no
// label): every one, or where neighbours would run into each other along the axis, every m-th
// from the first, m the least step at which none of those drawn overlap. The ticks all stay.
std::vector<bool> labelsToDraw(INT4 axis, INT4 side, const std::vector<std::string>& texts) {
    std::vector<bool> draw(texts.size(), false);
    const TickSideResult& res = g_TickResults[axis - 1][side - 1];
    struct Label {
        std::size_t index;
        double at, along, across; // position (figure units); pixels along and across the text
    };
    std::vector<Label> labels;
    double pxAcross = 1, pxUp = 1;
    pixelsPerFigureUnit(pxAcross, pxUp);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].empty())
            continue;
        double width = 0, height = 0;
        boxSize(texts[k], width, height);
        const double at = k < res.majorPositions.size() ? res.majorPositions[k] : 0.0;
        labels.push_back({k, at, width * pxAcross, height * pxUp});
    }
    const double a = labelAngle(), c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const double pxAxis = axis == 1 ? pxAcross : pxUp;
    // The distance (pixels along the axis) two labels need to stand clear: their boxes, turned
    // with the text, apart across the text or along it with a blank between them.
    auto needed = [&](const Label& p, const Label& q) {
        const double along = (p.along + q.along) / 2 + 0.35 * std::max(p.across, q.across);
        const double across = std::max(p.across, q.across) * 0.9;
        const double alongAxis = axis == 1 ? c : s, acrossAxis = axis == 1 ? s : c;
        const double byAlong = alongAxis > 1e-6 ? along / alongAxis : 1e300;
        const double byAcross = acrossAxis > 1e-6 ? across / acrossAxis : 1e300;
        return std::min(byAlong, byAcross);
    };
    std::size_t step = 1;
    for (; step < labels.size(); ++step) {
        bool clear = true;
        for (std::size_t i = 0; i + step < labels.size() && clear; i += step)
            clear =
                std::fabs(labels[i + step].at - labels[i].at) * pxAxis >= needed(labels[i], labels[i + step]);
        if (clear)
            break;
    }
    for (std::size_t i = 0; i < labels.size(); i += step)
        draw[labels[i].index] = true;
    return draw;
}

// Whether each text reads back as its value (to 6 significant digits).
bool readsBack(const std::vector<std::string>& texts, const std::vector<double>& values) {
    for (std::size_t k = 0; k < texts.size() && k < values.size(); ++k) {
        const double read = std::strtod(texts[k].c_str(), nullptr);
        if (std::fabs(read - values[k]) > 5e-6 * std::fabs(values[k]))
            return false;
    }
    return true;
}

// The label values of the ticks that count when no label source is given.
std::vector<double> labelValues(INT4 axis, const std::vector<CountedTick>& ticks,
                                const std::vector<double>& values) {
    const AxisScaleState& s = g_AxisScaleState;
    const INT4 a = axis - 1;
    std::vector<double> out;
    const bool userPositions = g_GraphDraw.tick.positionCount > 0;
    for (const CountedTick& t : ticks) {
        const double v = values[static_cast<std::size_t>(t.place - 1)];
        if (s.index[a] != 0 && !s.categoryValues[a].empty()) {
            const std::vector<double>& c = s.categoryValues[a];
            const INT4 n = static_cast<INT4>(c.size());
            INT4 k = userPositions ? static_cast<INT4>(std::lround(v)) : t.place;
            out.push_back(k >= 1 && k <= n ? c[static_cast<std::size_t>(k - 1)] : k);
        } else {
            out.push_back(mIsLogAxis(axis) != 0 ? std::pow(10.0, v) : v);
        }
    }
    return out;
}

// The labels of the time axis of a time series plot on a stamp, calendar or clock scale: each
// tick's time index (a whole number) shows the stamp, the date/time value or the unit's value
// there. Empty for the index scale, whose labels are the tick values themselves.
std::vector<std::string> timeAxisTexts(const std::vector<CountedTick>& ticks,
                                       const std::vector<double>& values) {
    const TsTimeScale& scale = g_TsTimeScale;
    std::vector<std::string> texts;
    if (scale.kind == TS_SCALE_INDEX)
        return texts;
    const bool dates = scale.kind == TS_SCALE_STAMP && mIsDateTimeColumn(scale.stampColumn);
    const INT4 level = std::max<INT4>(mTimeScaleLevelDrawn(), 1);
    std::vector<double> shown;
    for (const CountedTick& t : ticks) {
        const INT4 index = static_cast<INT4>(std::trunc(values[static_cast<std::size_t>(t.place - 1)]));
        if (dates)
            texts.push_back(mFormatLikeColumn(scale.stampColumn, mTimeSeriesTickDate(scale, index)));
        else
            shown.push_back(mTimeSeriesLabelValue(scale, level, index));
    }
    if (dates)
        return texts;
    if (g_TimeSeriesPlot.monthLetters != 0) {
        for (const double v : shown)
            texts.push_back(monthLetterText(v));
        return texts;
    }
    return mFormatTickValues(shown);
}

// The column whose date/time values the labels of `axis` show: a date/time axis of a plot,
// histogram, chart or box plot, or the value axis of a time series plot over date/time data;
// 0 for labels that are not dates.
INT4 dateTimeLabelColumn(INT4 axis) {
    const INT4 slot = mDateTimeSlot(axis);
    if (slot >= 0 &&
        (mGraphTypeIs("PLOT") || mGraphTypeIs("HIST") || mGraphTypeIs("CHAR") || mGraphTypeIs("BOXP")))
        return g_ScaleGraphFields.timeVariable[slot];
    const INT4 time = mTimeSeriesTimeAxis();
    if (time != 0 && axis == 3 - time && mIsDateTimeColumn(g_GraphRequest.dimension[1].variable))
        return g_GraphRequest.dimension[1].variable;
    return 0;
}

} // namespace

std::vector<std::string> mFormatTickValues(const std::vector<double>& values) {
    std::vector<std::string> texts;
    if (values.empty())
        return texts;
    double largest = 0.0;
    for (const double v : values)
        largest = std::max(largest, std::fabs(v));
    INT4 width = 0, decimals = 0;
    const INT4 n = static_cast<INT4>(values.size());
    mArrayFormat(values.data(), n, largest, 6, 7, 8, width, decimals);
    width = std::clamp<INT4>(width, 1, kLabelLength);
    for (const double v : values) {
        std::string field(static_cast<std::size_t>(width), ' ');
        mLinePutFormatted(v, width, decimals, field.data());
        INT4 length = 0;
        std::string aligned;
        mAlignText(1, field, width, length, aligned);
        texts.push_back(length > 0 ? aligned.substr(0, static_cast<std::size_t>(length)) : " ");
    }
    return texts;
}

double mMeasureTextHeight() {
    double ext[3] = {0, 0, 0};
    mComputeTextExtent("#()[]gy", 7, ext);
    return figureHeight(ext[1] - ext[2]);
}

void mPlaceTickLabel(const INT4& axis, const INT4& side, const INT4& k, double& x, double& y) {
    const TickSideResult& res = g_TickResults[std::clamp<INT4>(axis, 1, 2) - 1][side == 2 ? 1 : 0];
    const double p = k >= 1 && k <= static_cast<INT4>(res.majorPositions.size())
                         ? res.majorPositions[static_cast<std::size_t>(k - 1)]
                         : 0.0;
    const double o = res.outward, g = g_GraphDraw.tick.labelGap;
    const double* offset = g_GraphDraw.attrs.offset;
    const double away = side == 2 ? g + o : -(g + o);
    // the rows of a time scale's levels move away from the axis
    const double row = axis == mTimeSeriesTimeAxis() ? g_TimeSeriesPlot.labelOffset : 0.0;
    const double rowAway = side == 2 ? row : -row;
    if (axis == 1) {
        x = p + (given(offset[0]) ? offset[0] : 0.0);
        y = (side == 2 ? g_DataRegion[4] : g_DataRegion[1]) + (given(offset[1]) ? offset[1] : away) + rowAway;
    } else {
        x = (side == 2 ? g_DataRegion[3] : g_DataRegion[0]) + (given(offset[0]) ? offset[0] : away) + rowAway;
        y = p + (given(offset[1]) ? offset[1] : 0.0);
    }
}

void mDrawTickLabels(const INT4& axis, const INT4& side, const std::vector<CountedTick>& ticks,
                     const std::vector<double>& values, const INT4& /*firstCounted*/) {
    if (axis < 1 || axis > 2)
        return;
    if (g_TimeSeriesPlot.monthLetters != 0)
        refreshMonthLetters();
    if (mGetErrorCount() > 0)
        return;
    g_LabelLowSide = side == 2 ? 0 : 1;
    // a matrix plot slants the first axis's labels by 30 degrees unless they have a direction
    if (g_MatrixPlotMode != 0 && axis == 1 && g_GraphDraw.attrs.direction[0] == kMissingValue)
        mSetTextAngle(-0.57735, 1.0);
    // the subgroup row of a control chart reaches as far as the longest marks of the element that
    // labels it; the caption that these labels write closes the row for the graph
    const TickElementState& tick = g_GraphDraw.tick;
    mRaiseSubgroupTickLength(axis, side, tick.majorLength, tick.minorLength);
    const GraphAttrState& attrs = g_GraphDraw.attrs;
    if (attrs.source[0] != 0) {
        const INT4 n = std::min<INT4>(attrs.source[1], static_cast<INT4>(ticks.size()));
        std::vector<std::string> given;
        for (INT4 k = 1; k <= n; ++k) {
            char field[kLabelLength];
            INT4 trimmed = 0;
            mGetLabelText(attrs.source[0], ticks[static_cast<std::size_t>(k - 1)].place, 0, field,
                          kLabelLength, trimmed, g_CellStore);
            if (mGetErrorCount() > 0)
                return;
            given.emplace_back(field, static_cast<std::size_t>(std::max<INT4>(trimmed, 0)));
        }
        const std::vector<bool> shown = labelsToDraw(axis, side, given);
        for (std::size_t k = 0; k < given.size(); ++k)
            if (shown[k])
                drawLabel(axis, side, static_cast<INT4>(k) + 1, given[k]);
        return;
    }
    const AxisScaleState& s = g_AxisScaleState;
    const INT4 a = axis - 1;
    std::vector<std::string> texts;
    double turnedFrom = kMissingValue, fittedFrom = kMissingValue;
    if (s.index[a] != 0 && !s.categoryTexts[a].empty()) {
        const std::vector<std::string>& c = s.categoryTexts[a];
        // names that the frame could not make room for are drawn smaller
        if (g_CategoryNameScale < 1.0)
            mSetTextSize(g_GraphDraw.current.textHeight * g_CategoryNameScale);
        // names too wide to stand side by side under the axis read upwards, each ending at its tick;
        // they turn in a segment of their own, and the texts drawn after them keep the direction
        // they had
        if (axis == 1 && g_CategoryNamesTurned) {
            turnedFrom = labelAngle();
            mOpenDrawingSegment("Names");
            mSetTextSize(g_GraphDraw.current.textHeight * g_CategoryNameScale);
            mSetTextAngle(-1.0, 0.0);
            mSetPendingTextMode(g_LabelLowSide == 1 ? 1 : -1, 0);
        }
        const bool userPositions = g_GraphDraw.tick.positionCount > 0;
        for (const CountedTick& t : ticks) {
            const double v = values[static_cast<std::size_t>(t.place - 1)];
            const INT4 k = userPositions ? static_cast<INT4>(std::lround(v)) : t.place;
            std::string text =
                k >= 1 && k <= static_cast<INT4>(c.size()) ? c[static_cast<std::size_t>(k - 1)] : "";
            text = text.substr(0, kLabelLength);
            if (text.find_first_not_of(' ') == std::string::npos)
                text = " ";
            texts.push_back(text);
        }
    } else if (axis == mTimeSeriesTimeAxis() && g_TsTimeScale.kind != TS_SCALE_INDEX) {
        texts = timeAxisTexts(ticks, values);
    } else if (axis == mTimeSeriesTimeAxis() && g_TimeSeriesPlot.monthLetters != 0) {
        for (const double v : labelValues(axis, ticks, values))
            texts.push_back(monthLetterText(v));
    } else if (const INT4 column = dateTimeLabelColumn(axis); column > 0) {
        // sized as the column's first value shows
        char sample[kLabelLength];
        const INT4 length =
            std::clamp<INT4>(mFormatColumnCellByRef(column, 1, sample, kLabelLength), 0, kLabelLength);
        double factor = 1, angle = 0, row = 0;
        // labels turned to fit turn in a segment of their own: the texts drawn after them keep the
        // direction they had
        fittedFrom = labelAngle();
        mOpenDrawingSegment("Dates");
        mFitTickLabelText(std::string(sample, static_cast<std::size_t>(length)), length,
                          static_cast<INT4>(ticks.size()), 0, factor, angle, row, axis == 1 ? 1 : 0);
        // the dates are the tick values, or the category values of a category axis of dates
        for (const double v : labelValues(axis, ticks, values))
            texts.push_back(mFormatLikeColumn(column, v));
    } else {
        const std::vector<double> shown = labelValues(axis, ticks, values);
        texts = mFormatTickValues(shown);
        // a log axis may span more decades than one format can show (0.001 beside 1000 would
        // read 0.00): then each label takes a format of its own
        if (mIsLogAxis(axis) != 0 && !readsBack(texts, shown)) {
            texts.clear();
            for (const double v : shown)
                texts.push_back(mFormatTickValues({v}).front());
        }
    }
    // a month letter outside 1..12 is no label
    const std::vector<bool> shown = labelsToDraw(axis, side, texts);
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (shown[k])
            drawLabel(axis, side, static_cast<INT4>(k) + 1, texts[k]);
    if (turnedFrom != kMissingValue) {
        mCloseDrawingSegment();
        mSetTextAngle(-std::sin(turnedFrom), std::cos(turnedFrom));
    }
    if (fittedFrom != kMissingValue) {
        mCloseDrawingSegment();
        mSetTextAngle(-std::sin(fittedFrom), std::cos(fittedFrom));
    }
    // the names under upright boxes or bars reach as far as their whole boxes, descenders and
    // all, so that the axis label under them keeps clear
    if (axis == 1 && (mGraphTypeIs("BOXP") || mGraphTypeIs("CHAR")) && s.index[a] != 0 &&
        !g_CategoryNamesTurned) {
        double& extent = g_TickResults[0][side - 1].labelExtent;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            double width = 0, height = 0;
            boxSize(texts[k], width, height);
            if (shown[k])
                extent = std::max(extent, height);
        }
    }
}

void mFitTickLabelText(const std::string& sample, const INT4& length, const INT4& n, const INT4& rowFlag,
                       double& sizeFactor, double& angle, double& rowPosition, const INT4& mode) {
    sizeFactor = 1.0;
    angle = 0.0;
    const std::string text = sample.substr(0, static_cast<std::size_t>(std::max<INT4>(length, 0)));
    double width = 0, height = 0;
    textSize(text, width, height);
    const double spacing = n > 0 ? (g_DataRegion[3] - g_DataRegion[0]) / n : 0.0;
    auto sizeRule = [&](INT4 limit) {
        if (length < 11 && n < limit) {
            if (length > 6 || n > 15) {
                mSetTextSize(0.025);
                sizeFactor = 0.7;
            }
        } else {
            mSetTextSize(0.017);
            sizeFactor = 0.5;
        }
    };
    if (mode == 1) {
        if (!(width > spacing))
            return;
        if (n < 26) {
            mSetTextAngle(-1.0, 1.0);
            angle = 45.0;
        } else {
            mSetTextAngle(-1.0, 0.0);
            angle = 90.0;
        }
        INT4* pair = g_GraphDraw.attrs.alignment;
        pair[0] = g_LabelLowSide == 1 ? 1 : -1;
        pair[1] = 0;
        mSetPendingTextMode(pair[0], pair[1]);
        if (rowFlag == 1) {
            // turned labels reach further from the axis: the subgroup row moves with them, by
            // 2 percent of the second axis's span, and its height comes back in figure units
            double low = 0, high = 1;
            mAxisPlacementRange(2, low, high);
            double& row = g_ControlChartAxis.rowPosition;
            row += (g_LabelLowSide == 1 ? 0.02 : -0.02) * (high - low);
            const double y1 = g_DataRegion[1], y2 = g_DataRegion[4];
            rowPosition = high != low ? y1 + (row - low) * (y2 - y1) / (high - low) : y1;
        }
        sizeRule(31);
        return;
    }
    sizeRule(21);
}

double g_CategoryNameScale = 1.0;
bool g_CategoryNamesTurned = false;

namespace {

// The widest of the names (trimmed, as the labels show them) at the labels' default size, and the
// height of a line of axis-label text beside them, both in figure units; the text size is set
// back afterwards.
double widestName(const std::vector<std::string>& names, double& axisLabelHeight, std::string* widestText) {
    mSetTextFont(g_KitState.text.font);
    mSetTextSize(g_GraphDraw.defaults.textHeight);
    double widest = 0.0, width = 0.0, height = 0.0;
    for (const std::string& name : names) {
        std::string text = name.substr(0, kLabelLength);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        textSize(text, width, height);
        if (width > widest && widestText != nullptr)
            *widestText = text;
        widest = std::max(widest, width);
    }
    textSize("Xg", width, height);
    axisLabelHeight = height * g_AxisLabelScale;
    return widest;
}

// Beside the names, away from the axis: the tick marks and the label gap, the axis label and a
// gap before it, and a little air at the edge.
double besideNames(double axisLabelHeight) {
    return 0.03 + g_GraphDraw.tick.labelGap + kAxisNameGap + axisLabelHeight + kEdgeAir;
}

// The share of their size names that reach `reach` (figure units, `beside` included) keep
// within the most room they may take (`g_CategoryNameScale`), and the room they take at that
// size: more than the most only where the smallest size still needs it.
double nameRoom(double reach, double beside) {
    g_CategoryNameScale = reach > kMostNameRoom && reach - beside > 0
                              ? std::max(kSmallestNameScale, (kMostNameRoom - beside) / (reach - beside))
                              : 1.0;
    return std::min(reach, std::max(kMostNameRoom, beside + g_CategoryNameScale * (reach - beside)));
}

} // namespace

double mDataRegionLeftForNames(const std::vector<std::string>& names) {
    g_CategoryNameScale = 1.0;
    if (names.empty())
        return 0.0;
    double labelHeight = 0;
    const double widest = widestName(names, labelHeight, nullptr);
    mSetTextSize(g_GraphDraw.current.textHeight);
    const double beside = besideNames(labelHeight);
    const double left = widest + beside;
    // the frame gives the names up to a share of the figure, beyond that they are drawn smaller
    return nameRoom(left, beside);
}

double mMatrixScaleLabelReach(double& nameHeight) {
    mSetTextFont(g_KitState.text.font);
    mSetTextSize(g_GraphDraw.defaults.textHeight);
    double width = 0, height = 0;
    boxSize("00000000", width, height);
    double nameWidth = 0;
    textSize("Xg", nameWidth, nameHeight);
    mSetTextSize(g_GraphDraw.current.textHeight);
    double across = 1, up = 1;
    pixelsPerFigureUnit(across, up);
    const double a = std::numbers::pi / 6;
    return (width * across * std::sin(a) + height * up * std::cos(a)) / up;
}

double mMatrixNameScale(const std::string& text, INT4 axis, double length) {
    double width = 0, height = 0;
    textSize(text, width, height);
    double across = 1, up = 1;
    pixelsPerFigureUnit(across, up);
    // the kit measures a text along its reading direction: the second axis's names read upwards,
    // so that their length stands against the panel's height
    const double reach = width * across, room = length * (axis == 1 ? across : up);
    // (a tenth of the room is left between neighbours, for what the measure leaves out)
    return reach > 0.9 * room && reach > 0 && room > 0 ? std::max(0.4, 0.9 * room / reach) : 1.0;
}

double mDataRegionBottomForNames(const std::vector<std::string>& names) {
    g_CategoryNameScale = 1.0;
    g_CategoryNamesTurned = false;
    if (names.empty())
        return 0.0;
    double labelHeight = 0;
    std::string text;
    widestName(names, labelHeight, &text);
    double width = 0, height = 0;
    boxSize(text, width, height);
    mSetTextSize(g_GraphDraw.current.textHeight);
    double across = 1, up = 1;
    pixelsPerFigureUnit(across, up);
    const double w = width * across, h = height * up; // pixels along and across the widest name
    // side by side when each name fits its share of the axis with a blank between neighbours
    const double share = (g_DataRegion[3] - g_DataRegion[0]) * across / static_cast<double>(names.size());
    const double beside = besideNames(labelHeight);
    double reach = height + beside;
    if (w + 0.35 * h > share) {
        // else turned to read upwards, reaching down by their length (a quarter turn keeps its
        // length in pixels, whatever the figure's shape)
        g_CategoryNamesTurned = true;
        reach = w / up + beside;
    }
    return nameRoom(reach, beside);
}

#include "graph/elements/tick_marks.h"

#include "base/missing_value.h"
#include "graph/elements/matrix_panels.h"
#include "graph/elements/tick_labels.h"
#include "graph/kit/axis_log.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/requests/ts_plot_checks.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kTickMarkInside = 1e-12;
constexpr INT4 kBeyondEnds = 1000;

// The level of the time scale whose ticks are being drawn (0: none).
INT4 g_TimeLevel = 0;

// The time axis of the time series plot being drawn: 1, or 2 when it is transposed; 0 outside one.
INT4 timeAxis() {
    if (g_TimeSeriesPlot.mode == 0)
        return 0;
    return g_FrameSettings.transposed != 0 ? 2 : 1;
}

// Whether the time axis steps by the units of a calendar or clock.
bool unitTimeScale() {
    return g_TsTimeScale.kind == TS_SCALE_CALENDAR || g_TsTimeScale.kind == TS_SCALE_CLOCK;
}

bool errorsPending() {
    return mGetErrorCount() > 0;
}

bool tickMarkGiven(double v) {
    return v != kMissingValue;
}

double roundAway(double x) {
    return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}

// Data area and data region edges of an axis: lower, upper.
double areaLow(INT4 axis) {
    return g_DataArea[axis == 1 ? 0 : 1];
}
double areaHigh(INT4 axis) {
    return g_DataArea[axis == 1 ? 2 : 3];
}
bool insideArea(INT4 axis, double p, double tolerance) {
    return p >= areaLow(axis) - tolerance && p <= areaHigh(axis) + tolerance;
}

// A 2-point mark at position p on one side of the data region, `in` inside and `out` outside.
void drawTickMark(INT4 axis, INT4 side, double p, double in, double out) {
    const double x1 = g_DataRegion[0], x2 = g_DataRegion[3], y1 = g_DataRegion[1], y2 = g_DataRegion[4];
    double xs[2], ys[2];
    if (axis == 1) {
        xs[0] = xs[1] = p;
        ys[0] = side == 2 ? y2 - in : y1 + in;
        ys[1] = side == 2 ? y2 + out : y1 - out;
    } else {
        ys[0] = ys[1] = p;
        xs[0] = side == 2 ? x2 - in : x1 + in;
        xs[1] = side == 2 ? x2 + out : x1 - out;
    }
    mDrawConnectLine(2, xs, ys);
}

// Inward and outward parts of a mark of `length` by its direction.
void markParts(INT4 direction, double length, double& in, double& out) {
    in = direction == 2 || direction == 3 ? length : 0.0;
    out = direction == 2 ? 0.0 : length;
}

// The explicit positions of the element.
std::vector<double> userPositions() {
    const TickElementState& t = g_GraphDraw.tick;
    std::vector<double> v;
    for (INT4 k = 1; k <= t.positionCount && t.positionList > 0; ++k)
        v.push_back(g_CellStore.real(t.positionList + k));
    return v;
}

double spreadIncrement(const std::vector<double>& v) {
    if (v.empty())
        return 0.0;
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return (*hi - *lo) / static_cast<double>(v.size());
}

// The categories 1..count, or the user positions among them: a leading run outside is dropped
// and the list ends at the first value outside after it.
std::vector<double> categoryValues(INT4 count, const std::vector<double>& user, bool hasUser) {
    std::vector<double> v;
    if (!hasUser) {
        for (INT4 c = 1; c <= count; ++c)
            v.push_back(c);
        return v;
    }
    bool started = false;
    for (const double x : user) {
        const bool inside = x >= 1 && x <= count;
        if (inside) {
            started = true;
            v.push_back(x);
        } else if (started) {
            break;
        }
    }
    return v;
}

// Whether `axis` is the time axis of a time series plot labelled by a stamp column.
bool stampTimeAxis(INT4 axis) {
    return axis == timeAxis() && g_TsTimeScale.kind == TS_SCALE_STAMP && g_TsTimeScale.stampColumn > 0;
}

// The ticks of a stamp axis stand on rows 1, 1 + step, ... up to the stamp column's last row: the
// first tick shows the first stamp (a tick at row 0 would show the last stamp, taken cyclically,
// or a date before the first), and none shows a stamp again. A step that leaves fewer than three
// ticks there gives way to the next smaller one of 1, 2, 5 times a power of ten.
void startAtFirstRow(ScaleResult& r) {
    const double rows = mGetRCRowCtByRef(COLUMN_VARIABLE, g_TsTimeScale.stampColumn);
    const double last = std::min(r.SMAX, rows);
    // a tick between two rows would show the stamp of the row before it
    double step = std::max(1.0, std::round(r.TINC));
    const auto ticks = [&](double inc, double& first) {
        first = 1.0 + std::max(0.0, std::ceil((r.SMIN - 1.0) / inc - 1e-9)) * inc;
        return first > last + 1e-9 ? 0 : static_cast<INT4>(std::floor((last - first) / inc + 1e-9)) + 1;
    };
    double first = 1.0;
    INT4 count = ticks(step, first);
    while (count < 3 && step > 1.0) {
        const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double mantissa = std::round(step / power);
        step = mantissa > 5 ? 5 * power : mantissa > 2 ? 2 * power : mantissa > 1 ? power : power / 2;
        step = std::max(1.0, step);
        count = ticks(step, first);
    }
    r.TINC = step;
    r.TMIN = first;
    r.NTIC = count;
}

// The automatic tick values of a numeric axis; the axis's scale ends are set from them.
std::vector<double> automaticValues(INT4 axis, double& increment) {
    const TickElementState& t = g_GraphDraw.tick;
    const INT4 a = axis - 1;
    double lo = 0, hi = 0;
    INT4 count = 0;
    mGetAxisDataRange(axis, lo, hi, count);
    const bool userMin = tickMarkGiven(g_AxisUserMin[a]), userMax = tickMarkGiven(g_AxisUserMax[a]);
    if (userMin || userMax)
        mApplyUserMinMax(axis, lo, hi);
    std::vector<double> values;
    const bool logAxis = mIsLogAxis(axis) != 0;
    // the ends of the log scale when its decades are too few to tick: the linear steps stand on it
    bool logEnds = false;
    double logMin = 0, logMax = 0;
    if (logAxis && t.majorCount <= 0 && lo > 0 && hi > 0 && std::log10(hi) - std::log10(lo) >= 0.5) {
        double smin = 0, smax = 0;
        INT4 decades = 0, first = 0, last = 0;
        mComputeLogAxisScale(userMin ? 1 : 0, userMax ? 1 : 0, lo, hi, smin, smax, decades, first, last);
        if (errorsPending())
            return values;
        for (INT4 d = first; d <= last; ++d)
            values.push_back(d);
        // a scale of less than two decades shows too few decades to read: 2 and 5 times each
        // decade are ticked too, where they lie on the scale
        const auto inside = [&](double v) { return v >= smin - 1e-12 && v <= smax + 1e-12; };
        const auto shown = [&](const std::vector<double>& v) {
            return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), inside));
        };
        if (shown(values) < 3) {
            std::vector<double> more;
            for (INT4 d = static_cast<INT4>(std::floor(smin)); d <= static_cast<INT4>(std::ceil(smax)); ++d)
                for (const double m : {1.0, 2.0, 5.0}) {
                    const double v = d + std::log10(m);
                    if (inside(v))
                        more.push_back(v);
                }
            if (more.size() > shown(values))
                values = more;
        }
        // ends held near the data (12 to 48) may still leave fewer than three: the steps of a
        // linear scale over them follow
        if (shown(values) >= 3) {
            g_AxisScaleMin[a] = smin;
            g_AxisScaleMax[a] = smax;
            increment = 1.0;
            return values;
        }
        values.clear();
        logEnds = true;
        logMin = smin;
        logMax = smax;
    }
    ScaleSettings s;
    s.NMIN = s.NMAX = t.majorCount;
    if (t.majorCount <= 0) {
        s.NMIN = 3;
        s.NMAX = 11;
    }
    s.MNLS = 0.15;
    s.MXLS = 0.03;
    s.MNUS = 0.03;
    s.MXUS = 0.15;
    if (mGraphTypeIs("CONT") || mGraphTypeIs("RSCO"))
        s.MNLS = s.MXLS = s.MNUS = s.MXUS = 0.01;
    if (userMin)
        s.MNLS = s.MNUS = 0.0;
    if (userMax)
        s.MXLS = s.MXUS = 0.0;
    ScaleResult r;
    const INT4 slot = mDateTimeSlot(axis);
    if (slot >= 0)
        mComputeTimeAxisScale(s.NMIN, s.NMAX, lo, hi, s.MNLS, s.MXLS, s.MNUS, s.MXUS, s.TOLL, s.TOLU,
                              s.closeness, r.NTIC, r.SMIN, r.SMAX, r.TMIN, r.TMAX, r.TINC, axis);
    else
        r = mComputeAxisScale(s, lo, hi);
    if (stampTimeAxis(axis) && r.TINC > 0)
        startAtFirstRow(r);
    for (INT4 k = 0; k < r.NTIC; ++k) {
        double v = r.TMIN + k * r.TINC;
        if (std::fabs(v) < 1e-12 * r.TINC)
            v = 0.0;
        if (slot >= 0) {
            // a count of time units from the axis's origin becomes that date/time value
            double at = 0.0;
            mAddTimeInterval(v, g_ScaleGraphFields.timeUnit[slot], g_ScaleGraphFields.timeOrigin[slot], at);
            v = at;
        }
        values.push_back(v);
    }
    double smin = r.SMIN, smax = r.SMAX;
    if (logAxis)
        mConvertTicksToLog(lo, hi, smin, smax, values);
    // a span of half a decade or more would snap the ends out to whole decades: the log scale's
    // own ends (held at given ends) stay, as the axis's scale set them
    if (logEnds) {
        smin = logMin;
        smax = logMax;
        std::erase_if(values, [&](double v) { return v < smin - 1e-12 || v > smax + 1e-12; });
    }
    g_AxisScaleMin[a] = smin;
    g_AxisScaleMax[a] = smax;
    increment = r.TINC;
    return values;
}

// The ticks of a matrix panel: the panel variable's scale with as many ticks as the element gives
// positions (at least 2) sets the axis's ends; without positions the ticks stand at a quarter and
// three quarters of the data range (one tick at the value of a single row).
std::vector<double> matrixPanelValues(INT4 axis, const std::vector<double>& user, double& increment) {
    const INT4 a = axis - 1;
    double lo = 0, hi = 0;
    INT4 count = 0;
    mGetAxisDataRange(axis, lo, hi, count);
    ScaleSettings s;
    s.NMIN = s.NMAX = std::max<INT4>(2, static_cast<INT4>(user.size()));
    s.MNLS = 0.15;
    s.MXLS = 0.03;
    s.MNUS = 0.03;
    s.MXUS = 0.15;
    const ScaleResult r = mComputeAxisScale(s, lo, hi);
    g_AxisScaleMin[a] = r.SMIN;
    g_AxisScaleMax[a] = r.SMAX;
    std::vector<double> values = user;
    if (values.empty()) {
        if (count <= 1)
            values = {lo};
        else
            values = {lo + (hi - lo) / 4, lo + 3 * (hi - lo) / 4};
    }
    increment = spreadIncrement(values);
    return values;
}

// The tick values of the element on `axis` and their increment.
std::vector<double> chooseValues(INT4 axis, INT4 side, double& increment) {
    const TickElementState& t = g_GraphDraw.tick;
    const AxisScaleState& s = g_AxisScaleState;
    const INT4 a = axis - 1;
    const std::vector<double> user = userPositions();
    const bool hasUser = !user.empty();
    const std::vector<double>& preset = g_TickResults[a][side - 1].presetValues;
    // a histogram's intervals tick the value axis: all that the command gave, and automatic ones
    // while they are few enough to read as a scale
    const bool presetShown = g_TickResults[a][side - 1].presetGiven || preset.size() <= 11;
    std::vector<double> values;
    if (g_MatrixPlotMode != 0 && g_TickResults[a][side - 1].ticksDrawn == 0)
        return matrixPanelValues(axis, user, increment);
    if (g_TimeLevel > 0 && !hasUser) {
        values = mGetTimeSeriesTicks(g_TsTimeScale, g_TimeLevel, g_AxisScaleMin[a], g_AxisScaleMax[a]);
    } else if (mGraphTypeIs("HIST") && t.majorCount <= 0 && !hasUser && !preset.empty() && presetShown &&
               mDateTimeSlot(axis) < 0) {
        values = preset;
    } else if (s.index[a] != 0) {
        values = categoryValues(s.categoryCount[a], user, hasUser);
    } else if (!hasUser) {
        return automaticValues(axis, increment);
    } else {
        values = user;
        if (mIsLogAxis(axis) != 0) {
            double lo = 0, hi = 0;
            INT4 count = 0;
            mGetAxisDataRange(axis, lo, hi, count);
            mConvertTicksToLog(lo, hi, g_AxisScaleMin[a], g_AxisScaleMax[a], values);
        }
    }
    increment = spreadIncrement(values);
    return values;
}

// Whether the element skips the axis: overlaid graphs after the first that share it, and a boxplot
// without a variable on its category axis (unless positions are given).
bool skipAxis(INT4 axis) {
    const INT4 shared = g_GraphKeywordSettings.sharedAxes;
    if (g_OverlayMode == 1 && g_GraphNumber > 1 && (shared == 3 || shared == axis))
        return true;
    if (mGraphTypeIs("BOXP") && g_OverlayMode == 0 && userPositions().empty()) {
        const INT4 categoryAxis = g_FrameSettings.transposed != 0 ? 2 : 1;
        GraphDimensionResult dims[3];
        mGetRequestGraph(g_GraphNumber, dims, g_CellStore);
        if (axis == categoryAxis && dims[categoryAxis - 1].variable == 0)
            return true;
    }
    return false;
}

// The default text placement of the labels when the element sets none.
void defaultPlacement(INT4 axis, INT4 side) {
    INT4* pair = g_GraphDraw.attrs.alignment;
    if (axis == 1) {
        // a matrix panel's labels are slanted (without a direction of their own): they hang from
        // their ticks by the end nearest the axis
        const bool slanted = g_MatrixPlotMode != 0 && g_GraphDraw.attrs.direction[0] == kMissingValue;
        pair[0] = slanted ? (side == 2 ? -1 : 1) : 0;
        pair[1] = side == 2 ? -2 : 2;
    } else {
        pair[0] = side == 2 ? -1 : 1;
        pair[1] = 0;
    }
}

void drawOnAxis(INT4 axis) {
    TickElementState& t = g_GraphDraw.tick;
    const INT4 side = t.side == 2 ? 2 : 1;
    const INT4 a = axis - 1;
    TickSideResult& res = g_TickResults[a][side - 1];
    mOpenNumberedSegment("Object/Frame/Tick", "Set");
    mApplyClipping(g_FigureClipRegion);
    mSetLineColorIndex(g_KitState.line.color);
    mOpenDrawingSegment("Major");
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, g_CellStore);
    double increment = 0.0;
    std::vector<double> values = chooseValues(axis, side, increment);
    if (errorsPending()) {
        mCloseDrawingSegment();
        mCloseDrawingSegment();
        return;
    }
    t.majorCount = static_cast<INT4>(values.size());
    // a matrix panel draws its marks and labels only on the matrix's edges
    const bool matrix = g_MatrixPlotMode != 0;
    const bool hidden = matrix && mMatrixTicksExcluded(axis, side);
    const double defaultLength = matrix ? std::max(0.01, 0.02 * g_MatrixPlot.panelScale) : 0.02;
    const double majorLength = tickMarkGiven(t.majorLength) ? t.majorLength : defaultLength;
    double in = 0, out = 0;
    markParts(t.majorDirection, majorLength, in, out);
    res.outward = out;
    // ascending, each value with its place in the list as chosen
    std::vector<INT4> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](INT4 i, INT4 j) { return values[i] < values[j]; });
    std::vector<CountedTick> counted;
    INT4 firstCounted = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double p = mTickPosition(axis, values[static_cast<std::size_t>(order[k])]);
        if (!insideArea(axis, p, kTickMarkInside))
            continue;
        if (counted.empty())
            firstCounted = static_cast<INT4>(k) + 1;
        counted.push_back({p, order[k] + 1});
        if (!hidden)
            drawTickMark(axis, side, p, in, out);
    }
    res.majorPositions.clear();
    for (const CountedTick& c : counted)
        res.majorPositions.push_back(c.position);
    res.increment = increment;
    mCloseDrawingSegment();
    // minor marks
    const bool category = g_AxisScaleState.index[a] != 0;
    if (!hidden && (t.minorCount > 0 || category)) {
        mOpenDrawingSegment("Minor");
        mSelectLineAttrs(2, 1, changed, g_CellStore);
        const double minorLength = tickMarkGiven(t.minorLength) ? t.minorLength : majorLength / 2;
        double minorIn = 0, minorOut = 0;
        markParts(t.minorDirection, minorLength, minorIn, minorOut);
        res.outward = std::max(res.outward, minorOut);
        res.minorPositions =
            category
                ? mDrawCategoryMinorTicks(axis, side, values, static_cast<INT4>(counted.size()), t.minorCount,
                                          kMissingValue, minorIn, minorOut)
                : mDrawNumericMinorTicks(axis, side, res.majorPositions, t.minorCount, minorIn, minorOut);
        mCloseDrawingSegment();
    }
    // labels
    if (hidden)
        t.noLabels = 1;
    if (t.noLabels != 1) {
        mSetTextColorIndex(g_KitState.text.color);
        mSetTextFont(g_KitState.text.font);
        if (g_GraphDraw.attrs.alignment[0] == -9 && g_GraphDraw.attrs.alignment[1] == -9)
            defaultPlacement(axis, side);
        mSelectTextAttrs(1, 1, changed, g_CellStore);
        mDrawTickLabels(axis, side, counted, values, firstCounted);
        g_TickTextHeight = mMeasureTextHeight();
    }
    mCloseDrawingSegment();
    // in a matrix plot a side once drawn keeps its marks
    if (matrix && res.ticksDrawn != 0)
        return;
    res.ticksDrawn = 1;
    res.labelsDrawn = t.noLabels == 0 ? 1 : 0;
}

} // namespace

TickMapping::TickMapping(INT4 axis) {
    const INT4 a = std::clamp<INT4>(axis, 1, 2) - 1;
    min_ = g_AxisScaleMin[a];
    span_ = g_AxisScaleMax[a] - g_AxisScaleMin[a];
    low_ = areaLow(a + 1);
    width_ = areaHigh(a + 1) - low_;
}

double mTickPosition(const INT4& axis, const double& value) {
    return TickMapping(axis)(value);
}

namespace {

// The ticks of the time axis on a calendar or clock scale: one row of ticks and labels for each
// level asked for (all levels for the axis's own ticks), each row of labels below the one before.
void drawTimeLevels(INT4 axis, INT4 onlyLevel) {
    TickElementState& t = g_GraphDraw.tick;
    const INT4 side = t.side == 2 ? 2 : 1;
    TickSideResult& res = g_TickResults[axis - 1][side - 1];
    const INT4 first = onlyLevel > 0 ? onlyLevel : 1;
    const INT4 last = onlyLevel > 0 ? onlyLevel : g_TsTimeScale.levels;
    INT4* pair = g_GraphDraw.attrs.alignment;
    const INT4 saved[2] = {pair[0], pair[1]};
    TickSideResult innermost;
    // each row of labels starts where the row before it ended: one text height (and a fifth) below
    // it on the first axis, its own widest label and a gap beside it on the second
    double offset = 0.0, reach = 0.0;
    for (INT4 level = first; level <= last; ++level) {
        pair[0] = saved[0];
        pair[1] = saved[1];
        g_TimeLevel = level;
        g_TimeSeriesPlot.labelOffset = offset;
        const double before = res.labelExtent;
        res.labelExtent = 0.0;
        drawOnAxis(axis);
        g_TimeLevel = 0;
        const double own = res.labelExtent;
        res.labelExtent = std::max(before, own);
        if (level == first)
            innermost = res;
        if (errorsPending())
            break;
        reach = std::max(reach, offset + own);
        offset += axis == 1 ? (g_TickTextHeight > 0 ? g_TickTextHeight : 0.03) * 1.2 : own + 0.01;
    }
    // grids and axis labels line up with the innermost level; the labels take all the rows
    res.majorPositions = innermost.majorPositions;
    res.minorPositions = innermost.minorPositions;
    res.increment = innermost.increment;
    res.labelExtent = reach;
    res.labelLeft = innermost.labelLeft;
    g_TimeSeriesPlot.labelOffset = 0.0;
    pair[0] = saved[0];
    pair[1] = saved[1];
}

} // namespace

INT4 mTimeScaleLevelDrawn() {
    return g_TimeLevel;
}

INT4 mTimeSeriesTimeAxis() {
    return timeAxis();
}

void mDrawTicks() {
    if (errorsPending())
        return;
    INT4 both = 0, axis = 0;
    const INT4 asked = g_GraphDraw.tick.axis;
    // the levels of a time scale: TICK 11, 12 and 13, or the time axis's own ticks
    if (timeAxis() != 0 && unitTimeScale()) {
        if (asked >= 11 && asked <= 13) {
            drawTimeLevels(timeAxis(), asked - 10);
            return;
        }
        if (asked == timeAxis()) {
            drawTimeLevels(timeAxis(), 0);
            return;
        }
    }
    mResolveRequestAxis(g_GraphDraw.tick.axis, both, axis);
    if (axis < 1 || axis > 2)
        return;
    INT4* pair = g_GraphDraw.attrs.alignment;
    const INT4 saved[2] = {pair[0], pair[1]};
    // the count the element asks for, for the second axis of "both" as for the first
    const INT4 askedCount = g_GraphDraw.tick.majorCount;
    for (;;) {
        if (!skipAxis(axis))
            drawOnAxis(axis);
        if (errorsPending() || both == 0 || axis == 2)
            break;
        pair[0] = saved[0];
        pair[1] = saved[1];
        g_GraphDraw.tick.majorCount = askedCount;
        axis = 2;
    }
    pair[0] = saved[0];
    pair[1] = saved[1];
}

std::vector<double> mDrawNumericMinorTicks(const INT4& axis, const INT4& side,
                                           const std::vector<double>& majors, const INT4& count,
                                           const double& inward, const double& outward) {
    std::vector<double> drawn;
    const std::size_t n = majors.size();
    if (count <= 0 || n < 2)
        return drawn;
    auto mark = [&](double p) {
        if (p < areaLow(axis) || p > areaHigh(axis))
            return;
        drawTickMark(axis, side, p, inward, outward);
        drawn.push_back(p);
    };
    if (mIsLogAxis(axis) != 0) {
        std::vector<double> multiples;
        if (count == 8)
            multiples = {2, 3, 4, 5, 6, 7, 8, 9};
        else if (count == 3)
            multiples = {2.5, 5, 7.5};
        else if (count == 1)
            multiples = {5};
        else
            for (INT4 k = 1; k <= count; ++k)
                multiples.push_back(10.0 * k / (count + 1));
        const double firstSpacing = majors[1] - majors[0];
        for (const double m : multiples)
            mark(majors[0] - (1 - std::log10(m)) * firstSpacing);
        for (std::size_t i = 0; i < n; ++i) {
            const double spacing = i + 1 < n ? majors[i + 1] - majors[i] : majors[n - 1] - majors[n - 2];
            for (const double m : multiples)
                mark(majors[i] + std::log10(m) * spacing);
        }
        return drawn;
    }
    // beyond the end majors the marks go on to the area's edge; user positions very close
    // together would make that step tiny, so the marks there stop after kBeyondEnds
    const double firstStep = (majors[1] - majors[0]) / (count + 1);
    for (INT4 k = 1; firstStep > 0 && k <= kBeyondEnds && majors[0] - k * firstStep >= areaLow(axis); ++k)
        mark(majors[0] - k * firstStep);
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (INT4 k = 1; k <= count; ++k)
            mark(majors[i] + k * (majors[i + 1] - majors[i]) / (count + 1));
    const double lastStep = (majors[n - 1] - majors[n - 2]) / (count + 1);
    for (INT4 k = 1; lastStep > 0 && k <= kBeyondEnds && majors[n - 1] + k * lastStep <= areaHigh(axis); ++k)
        mark(majors[n - 1] + k * lastStep);
    return drawn;
}

std::vector<double> mDrawCategoryMinorTicks(const INT4& axis, const INT4& side,
                                            const std::vector<double>& values, const INT4& n,
                                            const INT4& count, const double& spacing, const double& inward,
                                            const double& outward) {
    std::vector<double> drawn;
    const double s = tickMarkGiven(spacing) ? spacing : 1.0 / (count + 1);
    const double upper = axis == 1 ? g_DataRegion[3] : g_DataRegion[4];
    for (INT4 i = 0; i < n && i < static_cast<INT4>(values.size()); ++i)
        for (INT4 k = 1; k <= count; ++k) {
            const double p =
                mTickPosition(axis, values[static_cast<std::size_t>(i)] + (k - (count + 1) / 2.0) * s);
            if (p > upper)
                continue;
            drawTickMark(axis, side, p, inward, outward);
            drawn.push_back(p);
        }
    return drawn;
}

void mConvertTicksToLog(const double& dataMin, const double& dataMax, double& scaleMin, double& scaleMax,
                        std::vector<double>& values) {
    std::vector<double> kept;
    for (const double v : values)
        if (v > 0 && v != kMissingValue)
            kept.push_back(std::log10(v));
    values = kept;
    const double a = mCheckedLog10(dataMin), b = mCheckedLog10(dataMax);
    if (a == kMissingValue || b == kMissingValue)
        return;
    if (b - a < 0.5) {
        // without a kept value the data maximum stands in for the last one
        const double last = kept.empty() ? b : kept.back();
        scaleMin = scaleMin > 0 ? std::log10(scaleMin) : a;
        scaleMax = scaleMax > 0 ? std::max(std::log10(scaleMax), last) : last;
        return;
    }
    const double lo = roundAway(a - 0.5), hi = roundAway(b + 0.5);
    mSnapLogScaleEnds(static_cast<INT4>(hi - lo), a, b, scaleMin, scaleMax);
}

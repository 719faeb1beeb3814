#include "graph/regions/axis_scales_per_graph.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "graph/kit/axis_log.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/graph_regions.h"
#include "graph/regions/tick_results.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/chart_settings.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kClose = 1e-12;

bool perGraphGiven(double v) {
    return v != kMissingValue;
}

// Errors counted before the setup went on (the XYSAME line lets it go on).
INT4 g_ErrorBaseline = 0;

bool perGraphErrorsPending() {
    return mGetErrorCount() > g_ErrorBaseline;
}

INT4 transposed() {
    return g_FrameSettings.transposed;
}

// The histogram's count axis and the chart's value axis: 2, or 1 when the graph is transposed.
INT4 countAxis() {
    return transposed() != 0 ? 1 : 2;
}

// A dimension with data: a variable, or a generated index of its rows.
bool hasData(const GraphDimensionResult& d) {
    return d.variable != 0 || (d.indexFlag == 1 && d.rows > 0);
}

// Storage offset of a dimension's values; 0 for a generated index.
INT4 storageOf(const GraphDimensionResult& d) {
    return d.indexFlag != 0 ? 0 : d.offset;
}

void currentDimensions(GraphDimensionResult dims[3]) {
    // a design model plot's graphs are the meshes its selection made, not the request's graphs
    if (g_DesignPlotMode != 0) {
        std::copy(g_GraphRequest.dimension, g_GraphRequest.dimension + 3, dims);
        return;
    }
    mGetRequestGraph(g_GraphNumber, dims, g_CellStore);
}

// Lower and upper inner margin and data region edge of an axis, as the region state keeps them.
double& lowerMargin(INT4 axis) {
    return g_DataMargins[axis == 1 ? 0 : 1];
}
double& upperMargin(INT4 axis) {
    return g_DataMargins[axis == 1 ? 2 : 3];
}
double& regionLower(INT4 axis) {
    return g_DataRegion[axis - 1];
}
double& regionUpper(INT4 axis) {
    return g_DataRegion[axis + 2];
}

void minMaxOf(const GraphDimensionResult& d, double& lo, double& hi) {
    mMinMaxOverColumns({storageOf(d)}, {d.rows}, lo, hi);
}

// A chart's value axis: from 0 for counts (COUNT, N, NMISS) and percentages, up to 100 for
// percentages. The value's statistic is the link word of the value dimension.
void chartValueRule(INT4 axis, double& lo, double& hi) {
    if (axis > 2 || axis != countAxis() || !mGraphTypeIs("CHAR"))
        return;
    GraphDimensionResult dims[3];
    currentDimensions(dims);
    const INT4 code = dims[axis - 1].link;
    const bool percent = g_GraphDraw.chartSettings[0] != 0;
    if ((code >= 8 && code <= 10) || percent)
        lo = 0.0;
    if (percent)
        hi = 100.0;
}

// The data range of the current graph alone (steps 3 to 7).
// A date/time axis (axes 1 and 2 of plots and box plots over a date/time column) runs from 0 to
// the data's span in the time unit that steps through them; the unit, origin and column go into
// the axis's date/time slot. Any other axis clears its slot. False for an axis that is not one.
bool dateTimeRange(INT4 axis, const GraphDimensionResult& d, double& lo, double& hi) {
    ScaleGraphFields& f = g_ScaleGraphFields;
    const INT4 a = axis - 1;
    if (axis > 2)
        return false;
    bool qualifies = mGraphTypeIs("PLOT") || mGraphTypeIs("BOXP");
    if (mGraphTypeIs("CHAR")) {
        // a chart's statistic keeps the unit of its column only for the values themselves, sums,
        // means, medians and the extremes, and neither as a percent nor as a running sum
        const INT4 code = d.link;
        const bool plain = g_GraphDraw.chartSettings[CHART_SET_PERCENT] == 0 &&
                           g_GraphDraw.chartSettings[CHART_SET_CUMULATIVE] == 0;
        const bool keepsUnit = code == 2 || code == 4 || code == 5 || code == 6;
        if (axis != countAxis())
            qualifies = g_FrameSettings.transposed == 0 || (keepsUnit && plain);
        else
            qualifies = (keepsUnit || code == 0 || code == 1) && plain;
    }
    if (!qualifies || d.indexFlag != 0 || !mIsDateTimeColumn(d.variable) || d.rows <= 0) {
        f.timeUnit[a] = 0;
        f.timeVariable[a] = 0;
        return false;
    }
    std::vector<double> values(static_cast<std::size_t>(d.rows));
    for (INT4 r = 1; r <= d.rows; ++r)
        values[static_cast<std::size_t>(r - 1)] = g_CellStore.real(d.offset + r);
    UINT4 pattern[3] = {0, 0, 0};
    mGetVarTimePattern(COLUMN_VARIABLE, d.variable, pattern);
    double origin = 0, span = 0;
    f.timeUnit[a] = mFindTimeScaleUnit(values.data(), d.rows, pattern, origin, span);
    f.timeOrigin[a] = origin;
    f.timeVariable[a] = d.variable;
    lo = 0.0;
    hi = span;
    return true;
}

void currentGraphRange(INT4 axis, double& lo, double& hi, INT4& count) {
    GraphDimensionResult dims[3];
    currentDimensions(dims);
    if (axis == 3) {
        minMaxOf(dims[2], lo, hi);
        count = dims[2].rows;
        return;
    }
    if (mGraphTypeIs("HIST")) {
        const AxisScaleState& s = g_AxisScaleState;
        if (axis == countAxis()) {
            lo = 0.0;
            hi = s.histogramTallest;
        } else {
            lo = s.histogramLower;
            hi = s.histogramUpper;
        }
        count = dims[1].rows;
        return;
    }
    count = dims[axis - 1].rows;
    if (dateTimeRange(axis, dims[axis - 1], lo, hi))
        return;
    minMaxOf(dims[axis - 1], lo, hi);
    chartValueRule(axis, lo, hi);
}

// The range over every graph of the request (step 8).
void commonRange(INT4 axis, double& lo, double& hi, INT4& count) {
    std::vector<INT4> offsets, rows;
    const bool histogram = mGraphTypeIs("HIST");
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult dims[3];
        mGetRequestGraph(g, dims, g_CellStore);
        if (histogram) {
            if (axis == countAxis())
                ++count;
            continue;
        }
        const GraphDimensionResult& d = dims[std::clamp<INT4>(axis, 1, 3) - 1];
        offsets.push_back(storageOf(d));
        rows.push_back(d.rows);
        count += d.rows;
    }
    if (histogram) {
        const AxisScaleState& s = g_AxisScaleState;
        lo = axis == countAxis() ? 0.0 : s.histogramLower;
        hi = axis == countAxis() ? s.histogramTallest : s.histogramUpper;
    } else {
        mMinMaxOverColumns(offsets, rows, lo, hi);
    }
    const INT4 shared = g_GraphKeywordSettings.sharedAxes;
    if (g_GraphCount > 1 && shared == 0 && g_AxisScaleState.xySame != 0 && !histogram && axis <= 2) {
        GraphDimensionResult dims[3];
        currentDimensions(dims);
        double ownLo = 0, ownHi = 0;
        minMaxOf(dims[axis - 1], ownLo, ownHi);
        if (g_XYLimits.minimumSet == 0)
            lo = ownLo;
        if (g_XYLimits.maximumSet == 0)
            hi = ownHi;
    }
    chartValueRule(axis, lo, hi);
}

// Whether column `variable` holds date/time values.
bool dateTimeColumn(INT4 variable) {
    return variable > 0 && mGetVarFormatClass(COLUMN_VARIABLE, variable) == CLASS_DATETIME;
}

// The TICK records' settings for the tick counts of one axis and side (step 7); false when
// explicit positions were given for a date/time first axis (an error).
bool tickCounts(INT4 axis, INT4 side, INT4& nmin, INT4& nmax) {
    nmin = 3;
    nmax = 11;
    GraphDimensionResult dims[3];
    currentDimensions(dims);
    const INT4 variable = axis <= 3 ? dims[axis - 1].variable : 0;
    const bool dateTimeAxis = axis == 1 && dateTimeColumn(dims[0].variable);
    const INT4 code = GREC_TICKS;
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        mLoadRecordAttributes(code, f.record, g_CellStore);
        const TickElementState& t = g_GraphDraw.tick;
        // positions meant for the date/time axis itself (those of the second axis are numbers)
        const bool forFirstAxis =
            t.axis == 0 || t.axis == 1 || (dims[0].variable != 0 && t.axis == -dims[0].variable);
        if (dateTimeAxis && forFirstAxis && t.positionCount > 0) {
            mPutErrorLine("Cannot specify major tick");
            for (const char* line : {"        * positions for the date/time", "        * axis."}) {
                mLinePutString(static_cast<INT4>(std::strlen(line)), line);
                mLineEndAsError();
            }
            return false;
        }
        if (t.side != side || !(t.axis == axis || (variable != 0 && t.axis == -variable)))
            continue;
        if (t.majorCount > 0) {
            nmin = nmax = t.majorCount;
        } else {
            nmin = 3;
            nmax = 11;
        }
    }
    return true;
}

// Steps 4 to 11 for one axis and one side; false when an error ended the setup.
bool scaleOneSide(INT4 axis, INT4 side) {
    AxisScaleState& s = g_AxisScaleState;
    const INT4 a = axis - 1;
    const double userMin = g_AxisUserMin[a], userMax = g_AxisUserMax[a];
    // index axis
    if (s.index[a] != 0) {
        double lo = perGraphGiven(userMin) ? userMin : 0.5;
        double hi = perGraphGiven(userMax) ? userMax : s.categoryCount[a] + 0.5;
        if (std::fabs(hi - lo) < kClose) {
            lo -= 0.5;
            hi += 0.5;
        }
        mExtendRangeByAnnotations(axis, lo, hi);
        g_AxisScaleMin[a] = lo;
        g_AxisScaleMax[a] = hi;
        // the categories of a chart or box plot over a date/time column are dates: the first
        // slot names that column for the labels, as a category axis and not a time scale
        if (axis == 1 && (mGraphTypeIs("CHAR") || mGraphTypeIs("BOXP"))) {
            GraphDimensionResult dims[3];
            currentDimensions(dims);
            if (dims[0].indexFlag == 0 && mIsDateTimeColumn(dims[0].variable)) {
                ScaleGraphFields& f = g_ScaleGraphFields;
                f.timeCategory[0] = 1;
                f.timeVariable[0] = dims[0].variable;
                f.timeUnit[0] = 0;
            }
        }
        return !perGraphErrorsPending();
    }
    // axis without data
    GraphDimensionResult dims[3];
    currentDimensions(dims);
    if (axis <= 2 && !mGraphTypeIs("HIST") && !hasData(dims[a])) {
        const bool otherHasData = hasData(dims[axis == 1 ? 1 : 0]);
        if (!perGraphGiven(userMin)) {
            g_AxisScaleMin[a] = 0.0;
            lowerMargin(axis) = 0.0;
            regionLower(axis) = otherHasData ? 0.2 : 0.0;
        } else {
            g_AxisScaleMin[a] = userMin;
        }
        if (!perGraphGiven(userMax)) {
            g_AxisScaleMax[a] = 1.0;
            upperMargin(axis) = 0.0;
            regionUpper(axis) = otherHasData ? 0.8 : 1.0;
        } else {
            g_AxisScaleMax[a] = userMax;
        }
        return true;
    }
    // data range
    double lo = 0, hi = 0;
    INT4 count = 0;
    mGetAxisDataRange(axis, lo, hi, count);
    if (perGraphErrorsPending())
        return false;
    if (perGraphGiven(userMin) || perGraphGiven(userMax)) {
        mApplyUserMinMax(axis, lo, hi);
        if (axis <= 2 && s.log[a] != 0) {
            if (perGraphGiven(lo))
                mCheckedLog10(lo);
            if (perGraphGiven(hi))
                mCheckedLog10(hi);
        }
        if (perGraphErrorsPending())
            return false;
    }
    // settings
    ScaleSettings set;
    if (!tickCounts(axis, side, set.NMIN, set.NMAX))
        return false;
    set.MNLS = 0.15;
    set.MNUS = 0.03;
    set.MXLS = 0.03;
    set.MXUS = 0.15;
    if (mGraphTypeIs("CONT") || mGraphTypeIs("RSCO"))
        set.MNLS = set.MNUS = set.MXLS = set.MXUS = 0.01;
    if (perGraphGiven(userMin))
        set.MNLS = set.MNUS = 0.0;
    if (perGraphGiven(userMax))
        set.MXLS = set.MXUS = 0.0;
    const bool histogramValueAxis = mGraphTypeIs("HIST") && axis != countAxis() && axis <= 2;
    const bool logAxis = s.log[a] != 0;
    const bool wideLog = logAxis && lo > 0 && hi > 0 && std::log10(hi) - std::log10(lo) >= 0.5;
    ScaleResult r;
    if (histogramValueAxis) {
        r.SMIN = lo;
        r.SMAX = hi;
        // intervals counted in time units from the axis's origin: the ends become dates
        if (const INT4 slot = mDateTimeSlot(axis); slot >= 0) {
            const ScaleGraphFields& f = g_ScaleGraphFields;
            double at = 0.0;
            mAddTimeInterval(lo, f.timeUnit[slot], f.timeOrigin[slot], at);
            r.SMIN = at;
            mAddTimeInterval(hi, f.timeUnit[slot], f.timeOrigin[slot], at);
            r.SMAX = at;
        }
    } else if (wideLog) {
        INT4 decades = 0, first = 0, last = 0;
        const INT4 keepMin = perGraphGiven(userMin) ? 1 : 0, keepMax = perGraphGiven(userMax) ? 1 : 0;
        mComputeLogAxisScale(keepMin, keepMax, lo, hi, r.SMIN, r.SMAX, decades, first, last);
        if (perGraphErrorsPending())
            return false;
        // one tick a decade
        r.NTIC = decades;
        r.TINC = 1.0;
    } else if (mDateTimeSlot(axis) >= 0) {
        // counts of time units from the axis's origin: the scale ends become date/time values
        mComputeTimeAxisScale(set.NMIN, set.NMAX, lo, hi, set.MNLS, set.MXLS, set.MNUS, set.MXUS, set.TOLL,
                              set.TOLU, set.closeness, r.NTIC, r.SMIN, r.SMAX, r.TMIN, r.TMAX, r.TINC, axis);
    } else {
        r = mComputeAxisScale(set, lo, hi);
        if (g_GraphKeywordSettings.frameDefaultsOff != 0 && logAxis) {
            // no default ticks convert these ends later: they go to log units here
            const double logLo = lo > 0 ? std::log10(lo) : lo;
            const double logHi = hi > 0 ? std::log10(hi) : hi;
            r.SMIN = r.SMIN > 0 ? std::log10(r.SMIN) : logLo;
            r.SMAX = r.SMAX >= r.SMIN && r.SMAX > 0 ? std::max(std::log10(r.SMAX), logHi) : logHi;
        }
    }
    g_AxisScaleMin[a] = r.SMIN;
    g_AxisScaleMax[a] = r.SMAX;
    if (axis <= 2) {
        TickSideResult& t = g_TickResults[a][side - 1];
        t.increment = r.TINC;
        t.scaleTickCount = r.NTIC;
    }
    return true;
}

// Step 12: the data fractions, the scale covered by the inner margins and the edge values.
void stretchOverRegion(INT4 axis) {
    AxisScaleState& s = g_AxisScaleState;
    const INT4 a = axis - 1;
    const double lm = axis <= 2 ? lowerMargin(axis) : g_DataMargins[1];
    const double um = axis <= 2 ? upperMargin(axis) : g_DataMargins[3];
    const double rl = regionLower(axis), ru = regionUpper(axis);
    const double lf = rl + lm, uf = ru - um;
    s.dataFraction[a][0] = lf;
    s.dataFraction[a][1] = uf;
    if (g_GraphDimension != 3) {
        if (lf < 0 || lf > 1)
            mPutInternalError("GUTIL", "291400");
        if (uf < 0 || uf > 1)
            mPutInternalError("GUTIL", "291600");
        g_DataArea[a] = lf;
        g_DataArea[a + 2] = uf;
    }
    if (lm + um < 0)
        mPutInternalError("GUTIL", "294600");
    if (lm + um >= ru - rl)
        mPutInternalError("GUTIL", "295200");
    const double width = uf - lf;
    const double r = width != 0 ? (g_AxisScaleMax[a] - g_AxisScaleMin[a]) / width : 0.0;
    s.scalePerMargin[a][0] = r * lm;
    s.scalePerMargin[a][1] = r * um;
    g_AxisRegionMin[a] = g_AxisScaleMin[a] - s.scalePerMargin[a][0];
    g_AxisRegionMax[a] = g_AxisScaleMax[a] + s.scalePerMargin[a][1];
}

// Steps 3 to 12 over every axis; false when an error ended the setup.
bool scaleAllAxes() {
    const INT4 axes = g_GraphDimension == 3 ? 3 : 2;
    for (INT4 axis = 1; axis <= axes; ++axis) {
        for (INT4 side = 1; side <= 2; ++side)
            if (!scaleOneSide(axis, side) || perGraphErrorsPending())
                return false;
        stretchOverRegion(axis);
    }
    return true;
}

// The positions of a TICK record, when it lists any.
std::vector<double> perGraphTickPositions(INT4 record) {
    std::vector<double> v;
    const INT4 n = mRequestWord(record, 5, g_CellStore), list = mRequestWord(record, 6, g_CellStore);
    for (INT4 k = 1; k <= n && list > 0; ++k)
        v.push_back(g_CellStore.real(list + k));
    return v;
}

void findAnnotationFlags() {
    AxisScaleState& s = g_AxisScaleState;
    const INT4 mark = GREC_SYMBOLS, tick = GREC_TICKS;
    s.markFlag = mFindRecordsByCode(&mark, 1, g_CellStore).empty() ? 0 : 1;
    s.tickPositionsFlag = 0;
    for (const FoundRecord& f : mFindRecordsByCode(&tick, 1, g_CellStore))
        if (!perGraphTickPositions(f.record).empty())
            s.tickPositionsFlag = 1;
}

} // namespace

INT4 mIsLogAxis(const INT4& axis) {
    return axis >= 1 && axis <= 3 && g_AxisScaleState.log[axis - 1] != 0 ? 1 : 0;
}

namespace {
// The memo of ColumnRangeMemo: the scopes open, and the questions asked and their answers (the
// axes ask in turn).
struct ColumnRange {
    std::vector<INT4> offsets, rows;
    double minimum = 0, maximum = 0;
};
struct ColumnRanges {
    int scopes = 0;
    std::vector<ColumnRange> known;
} g_ColumnRanges;
} // namespace

ColumnRangeMemo::ColumnRangeMemo() {
    ++g_ColumnRanges.scopes;
}

ColumnRangeMemo::~ColumnRangeMemo() {
    if (--g_ColumnRanges.scopes == 0)
        g_ColumnRanges = ColumnRanges{};
}

void mMinMaxOverColumns(const std::vector<INT4>& offsets, const std::vector<INT4>& rows, double& minimum,
                        double& maximum) {
    ColumnRanges& memo = g_ColumnRanges;
    if (memo.scopes > 0)
        for (const ColumnRange& known : memo.known)
            if (known.offsets == offsets && known.rows == rows) {
                minimum = known.minimum;
                maximum = known.maximum;
                return;
            }
    // The extremes in four lanes at once. Equal numbers other than zeros have the same bits, so
    // the lanes' order matters only when an extreme is a zero, whose sign is the first one's met
    // in the rows' order: then the rows are gone through in order.
    const auto scan = [&](bool lanes) {
        minimum = kMissingValue;
        maximum = -kMissingValue;
        for (std::size_t c = 0; c < offsets.size() && c < rows.size(); ++c) {
            if (offsets[c] <= 0) {
                // the index 1, 2, ..., rows
                if (rows[c] >= 1) {
                    minimum = std::min(minimum, 1.0);
                    maximum = std::max(maximum, static_cast<double>(rows[c]));
                }
                continue;
            }
            const CellStore& store = g_CellStore;
            INT4 r = 1;
            if (lanes) {
                double lo[4] = {minimum, minimum, minimum, minimum};
                double hi[4] = {maximum, maximum, maximum, maximum};
                for (; r + 3 <= rows[c]; r += 4)
                    for (int j = 0; j < 4; ++j) {
                        const double v = store.real(offsets[c] + r + j);
                        if (v != kMissingValue) {
                            lo[j] = std::min(lo[j], v);
                            hi[j] = std::max(hi[j], v);
                        }
                    }
                for (int j = 0; j < 4; ++j) {
                    minimum = std::min(minimum, lo[j]);
                    maximum = std::max(maximum, hi[j]);
                }
            }
            for (; r <= rows[c]; ++r) {
                const double v = store.real(offsets[c] + r);
                if (v == kMissingValue)
                    continue;
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
            }
        }
    };
    scan(true);
    if (minimum == 0.0 || maximum == 0.0)
        scan(false);
    // (a few questions are kept: a graph's axes and its overlaid graphs')
    constexpr std::size_t kKept = 8;
    if (memo.scopes > 0 && memo.known.size() < kKept)
        memo.known.push_back({offsets, rows, minimum, maximum});
}

void mApplyUserMinMax(const INT4& axis, double& minimum, double& maximum) {
    if (axis < 1 || axis > 3)
        return;
    double lo = g_AxisUserMin[axis - 1], hi = g_AxisUserMax[axis - 1];
    // on a date/time axis the user's ends are dates and times: counted in the axis's time units
    // from its origin, as its data range is
    if (const INT4 slot = mDateTimeSlot(axis); slot >= 0) {
        const ScaleGraphFields& f = g_ScaleGraphFields;
        if (perGraphGiven(lo))
            lo = mTimeUnitsFromOrigin(lo, f.timeUnit[slot], f.timeOrigin[slot]);
        if (perGraphGiven(hi))
            hi = mTimeUnitsFromOrigin(hi, f.timeUnit[slot], f.timeOrigin[slot]);
    }
    if (perGraphGiven(lo)) {
        minimum = lo;
        if (lo > maximum)
            maximum = lo;
    }
    if (perGraphGiven(hi)) {
        maximum = hi;
        if (hi < minimum)
            minimum = hi;
    }
}

bool mMarkRecordRanges(double& xMin, double& xMax, double& yMin, double& yMax) {
    xMin = yMin = kMissingValue;
    xMax = yMax = -kMissingValue;
    bool any = false;
    const INT4 code = GREC_SYMBOLS;
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        const INT4 n = mRequestWord(f.record, 4, g_CellStore);
        const INT4 xl = mRequestWord(f.record, 5, g_CellStore), yl = mRequestWord(f.record, 6, g_CellStore);
        const RequestValues xs(xl, g_CellStore), ys(yl, g_CellStore);
        for (INT4 k = 1; k <= n && xl > 0 && yl > 0; ++k) {
            const double x = xs(k), y = ys(k);
            if (x == kMissingValue || y == kMissingValue)
                continue;
            any = true;
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
    }
    return any;
}

bool mTickRecordRanges(const INT4& axis, double& minimum, double& maximum) {
    minimum = kMissingValue;
    maximum = -kMissingValue;
    bool any = false;
    const INT4 code = GREC_TICKS;
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        INT4 both = 0, resolved = 0;
        mResolveRequestAxis(mRequestWord(f.record, 4, g_CellStore), both, resolved);
        if (!(resolved == axis || (both != 0 && axis <= 2)))
            continue;
        for (const double v : perGraphTickPositions(f.record)) {
            if (v == kMissingValue || (mIsLogAxis(axis) != 0 && !(v > 0)))
                continue;
            any = true;
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
    }
    return any;
}

void mExtendRangeByAnnotations(const INT4& axis, double& minimum, double& maximum) {
    // an axis whose both ends the user gave is not widened: its records need no reading
    if (axis < 1 || axis > 3 ||
        (perGraphGiven(g_AxisUserMin[axis - 1]) && perGraphGiven(g_AxisUserMax[axis - 1])))
        return;
    const AxisScaleState& s = g_AxisScaleState;
    auto widen = [&](double lo, double hi) {
        if (!perGraphGiven(g_AxisUserMin[axis - 1]))
            minimum = std::min(minimum, lo);
        if (!perGraphGiven(g_AxisUserMax[axis - 1]))
            maximum = std::max(maximum, hi);
    };
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (s.markFlag != 0 && axis <= 2 && mMarkRecordRanges(xMin, xMax, yMin, yMax)) {
        const bool xExtent = (axis == 1) != (transposed() != 0);
        if (xExtent)
            widen(xMin, xMax);
        else
            widen(yMin, yMax);
    }
    double lo = 0, hi = 0;
    if (s.tickPositionsFlag != 0 && mTickRecordRanges(axis, lo, hi))
        widen(lo, hi);
}

void mGetAxisDataRange(const INT4& axis, double& minimum, double& maximum, INT4& count) {
    count = 0;
    AxisScaleState& s = g_AxisScaleState;
    const INT4 saved = s.noIndexColumn;
    s.noIndexColumn = 1;
    const INT4 shared = g_GraphKeywordSettings.sharedAxes;
    const bool common =
        shared == 3 || shared == axis ||
        (s.xySame != 0 && (shared != 0 || g_XYLimits.minimumSet != 0 || g_XYLimits.maximumSet != 0));
    if (common)
        commonRange(axis, minimum, maximum, count);
    else
        currentGraphRange(axis, minimum, maximum, count);
    if (s.markFlag != 0 || s.tickPositionsFlag != 0)
        mExtendRangeByAnnotations(axis, minimum, maximum);
    s.noIndexColumn = saved;
}

void mSetupGraphScales() {
    g_ErrorBaseline = 0;
    // nothing to scale without the graph in the request
    if (perGraphErrorsPending() || (g_DesignPlotMode == 0 && g_GraphRequest.firstGraph <= 0) ||
        g_GraphNumber < 1 || g_GraphNumber > g_GraphCount ||
        (g_DesignPlotMode == 0 && mFindRequestGraph(g_GraphNumber, g_CellStore) <= 0))
        return;
    AxisScaleState& s = g_AxisScaleState;
    g_AxisUserMin[0] = g_GraphState.xMinimum;
    g_AxisUserMax[0] = g_GraphState.xMaximum;
    g_AxisUserMin[1] = g_GraphState.yMinimum;
    g_AxisUserMax[1] = g_GraphState.yMaximum;
    g_AxisUserMin[2] = g_FrameSettings.axisMinimum[2];
    g_AxisUserMax[2] = g_FrameSettings.axisMaximum[2];
    findAnnotationFlags();
    // the date/time form of the scale gives a histogram at least 5 ticks
    g_ScaleGraphFields.histogram = mGraphTypeIs("HIST");
    for (INT4 slot = 0; slot < 2; ++slot) {
        g_ScaleGraphFields.timeCategory[slot] = 0;
        // a histogram's intervals have set the slot of its value axis already
        if (!g_ScaleGraphFields.histogram)
            g_ScaleGraphFields.timeVariable[slot] = 0;
    }
    if (g_FrameSettings.xySame != 0) // the command's XYSAME subcommand
        s.xySame = 1;
    XYLimits& xy = g_XYLimits;
    if (s.xySame != 0) {
        if (g_GraphNumber <= 1) {
            bool userEnds = false;
            for (INT4 a = 0; a < 2; ++a)
                userEnds = userEnds || perGraphGiven(g_AxisUserMin[a]) || perGraphGiven(g_AxisUserMax[a]);
            if (userEnds) {
                mPutErrorLine(mStringText(MSG_MIN_MAX_NOT_ALLOWED_WITH_XYSAME_MIN_MAX));
                g_ErrorBaseline = mGetErrorCount(); // the setup goes on with the common ends
            }
        } else if (g_GraphKeywordSettings.sharedAxes == 0) {
            if (xy.minimumSet == 0)
                xy.minimum = kMissingValue;
            if (xy.maximumSet == 0)
                xy.maximum = kMissingValue;
        }
        for (INT4 a = 0; a < 2; ++a) {
            g_AxisUserMin[a] = xy.minimum;
            g_AxisUserMax[a] = xy.maximum;
        }
    }
    for (;;) {
        const bool done = scaleAllAxes();
        if (!done) {
            g_ErrorBaseline = 0;
            return;
        }
        if (s.xySame == 0 || (perGraphGiven(g_AxisUserMin[0]) && perGraphGiven(g_AxisUserMax[0]))) {
            g_ErrorBaseline = 0;
            return;
        }
        // one scale for both axes: the union of the two, fixed as their MIN and MAX
        if (!perGraphGiven(g_AxisUserMin[0])) {
            const double lo = std::min(g_AxisRegionMin[0], g_AxisRegionMin[1]);
            g_AxisUserMin[0] = g_AxisUserMin[1] = xy.minimum = lo;
        }
        if (!perGraphGiven(g_AxisUserMax[0])) {
            const double hi = std::max(g_AxisRegionMax[0], g_AxisRegionMax[1]);
            g_AxisUserMax[0] = g_AxisUserMax[1] = xy.maximum = hi;
        }
    }
}

void mResolveRequestAxis(const INT4& argument, INT4& bothAxes, INT4& axis) {
    std::vector<GraphAxisVariables> graphs;
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult dims[3];
        mGetRequestGraph(g, dims, g_CellStore);
        graphs.push_back({dims[0].variable, dims[1].variable});
    }
    const std::size_t current = g_GraphNumber > 0 ? static_cast<std::size_t>(g_GraphNumber - 1) : 0;
    mResolveAxisNumber(argument, bothAxes, axis, graphs, g_OverlayMode == 1, current);
}

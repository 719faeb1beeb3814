#include "graph/types/histogram.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/annotation.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/data_lines.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/plot_lowess.h"
#include "graph/elements/symbols.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "graph/types/request_drawers.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

HistogramSettings g_HistogramSettings;

const char kHistogramKeywordWords[kHistogramKeywordCount][5] = {
    "FREQ", "PERC", "DENS", "CUMU", "CUTP", "MIDP", "SYMB", "PROJ", "CONN", "AREA", "BAR ", "LOWE", "NINT"};
// No arguments for the switches and elements; up to nine numbers (or columns) for the cutpoints
// and midpoints; one or two integers for NINT.
const INT4 kHistogramKeywordCodes[kHistogramKeywordCount] = {0, 0, 0, 0, 961, 961, 0, 0, 0, 0, 0, 0, 1214};

namespace {

std::vector<HistogramGraphBars> g_lastBars;
// The scale ends (minimum, maximum) of axes 1 and 2 that the first of overlaid graphs drew.
double g_overlaidScales[2][2] = {};

void ignoreWithLine(std::string_view text, INT4& ignored, INT4& abort) {
    mPutErrorLine(text);
    mIgnoreSubcommand(0, ignored, abort);
}

std::vector<double> histogramListValues(INT4 count, INT4 list, const CellStore& store) {
    std::vector<double> v;
    for (INT4 k = 1; k <= count && list > 0; ++k)
        v.push_back(store.real(list + k));
    return v;
}

// CUTP or MIDP: the values (none: the automatic intervals with the ticks at the cutpoints or
// midpoints) as record 90 or 91 of count and list.
void readPositions(INT4 code, INT4& ignored, INT4& abort, CellStore& store) {
    double out[3] = {0, 0, 0};
    mReadSubcmdArgs(0, 1, SUBC_VALUES_REAL, -1.001e18, 1, -1, 3, out, ignored, abort, store);
    if (ignored != 0 || mGetErrorCount() > 0)
        return;
    // given values are at least two and increase; midpoints also lie at equal intervals (the
    // width of every interval is taken from the first two)
    const INT4 count = static_cast<INT4>(out[0]);
    if (count > 0) {
        const std::vector<double> v = histogramListValues(count, static_cast<INT4>(out[1]), store);
        if (v.size() < 2) {
            mIgnoreSubcommand(MSG_SPECIFY_MORE_THAN_ONE, ignored, abort);
            return;
        }
        for (std::size_t k = 1; k < v.size(); ++k)
            if (!(v[k] > v[k - 1])) {
                mIgnoreSubcommand(MSG_CUTPOINTS_INCREASING, ignored, abort);
                return;
            }
        const double first = v[1] - v[0];
        const double tolerance = 1e-12 * (std::fabs(v.back()) + std::fabs(first));
        for (std::size_t k = 2; code == GREC_INTERVALS && k < v.size(); ++k)
            if (std::fabs((v[k] - v[k - 1]) - first) > tolerance) {
                mIgnoreSubcommand(MSG_MIDPOINTS_EQUAL_INTERVALS, ignored, abort);
                return;
            }
    }
    HistogramSettings& s = g_HistogramSettings;
    s.cutpointFlag = code == GREC_CUTPOINTS ? 1 : 0;
    s.midpointFlag = 1 - s.cutpointFlag;
    s.nintMin = s.nintMax = 0;
    const double body[] = {out[0], out[1]};
    mOpenSubcmdRecord(code, body, 2, store);
    mCloseSubcmdRecord(store);
}

void histogramElementRecord(INT4 code, CellStore& store) {
    const double body[] = {0, 0};
    mOpenSubcmdRecord(code, body, 2, store);
    mCloseSubcmdRecord(store);
}

// A graph's values where they lie in the store: drawing a long column copies none of it.
std::span<const double> histogramColumnValues(const GraphDimensionResult& d) {
    if (d.offset <= 0 || d.rows <= 0)
        return {};
    return {reinterpret_cast<const double*>(g_CellStore.at(d.offset + 1)), static_cast<std::size_t>(d.rows)};
}

INT4 missingCount(std::span<const double> v) {
    return static_cast<INT4>(std::count_if(v.begin(), v.end(), [](double x) { return x >= kMissingValue; }));
}

// The automatic intervals of date/time data: each date/time column counts from 0 to its span in
// the time unit that steps through it, any other column by its own values; the last column
// decides whether the data are dates and gives the unit and origin. False for other data.
bool timeIntervals(const HistogramSettings& s, const std::vector<std::span<const double>>& columns,
                   const std::vector<INT4>& variables, HistogramGraphBars& b) {
    if (variables.size() != columns.size() || variables.empty() || !mIsDateTimeColumn(variables.back()))
        return false;
    double lo = kMissingValue, hi = -kMissingValue;
    INT4 count = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::vector<double> present;
        for (const double x : columns[c])
            if (x < kMissingValue)
                present.push_back(x);
        if (present.empty())
            continue;
        count += static_cast<INT4>(present.size());
        if (mIsDateTimeColumn(variables[c])) {
            UINT4 pattern[3] = {0, 0, 0};
            mGetVarTimePattern(COLUMN_VARIABLE, variables[c], pattern);
            double origin = 0, span = 0;
            const INT4 unit =
                mFindTimeScaleUnit(present.data(), static_cast<INT4>(present.size()), pattern, origin, span);
            if (mGetErrorCount() > 0)
                return false;
            b.timeVariable = variables[c];
            b.timeUnit = unit;
            b.timeOrigin = origin;
            lo = std::min(lo, 0.0);
            hi = std::max(hi, span);
        } else {
            lo = std::min(lo, *std::min_element(present.begin(), present.end()));
            hi = std::max(hi, *std::max_element(present.begin(), present.end()));
        }
    }
    if (count == 0 || b.timeVariable == 0)
        return false;
    // the time form of the scale over the counts of units: 5 to 40 whole units wide intervals
    const INT4 axis = g_FrameSettings.transposed != 0 ? 2 : 1;
    ScaleGraphFields& f = g_ScaleGraphFields;
    const ScaleGraphFields saved = f;
    f.timeUnit[axis - 1] = b.timeUnit;
    f.timeOrigin[axis - 1] = b.timeOrigin;
    f.histogram = true;
    INT4 nmin = 5, nmax = static_cast<INT4>(std::clamp(std::trunc(hi), 5.0, 40.0));
    ScaleResult r;
    mComputeTimeAxisScale(nmin, nmax, lo, hi, 0.15, 0.0, 0.0, 0.15, 0.5, 0.5, 1e-12, r.NTIC, r.SMIN, r.SMAX,
                          r.TMIN, r.TMAX, r.TINC, axis);
    f = saved;
    HistogramIntervals& v = b.intervals;
    v.firstMidpoint = r.TMIN;
    v.lastMidpoint = r.TMAX;
    v.width = r.TINC;
    v.n = std::max<INT4>(r.NTIC, 1);
    const double h = v.width / 2;
    if (s.nintMin < 2) {
        if (v.firstMidpoint + h <= lo && v.n > 0) {
            v.firstMidpoint += v.width;
            --v.n;
        }
        if (v.lastMidpoint - h > hi && v.n > 0) {
            v.lastMidpoint -= v.width;
            --v.n;
        }
        if (v.n <= 0) {
            v.n = 1;
            v.lastMidpoint += v.width;
        }
    }
    v.lower = v.firstMidpoint - h;
    v.upper = v.lastMidpoint + h;
    // the cutpoints and midpoints are dates: the origin and that many units
    auto date = [&](double units) {
        double at = 0.0;
        mAddTimeInterval(units, b.timeUnit, b.timeOrigin, at);
        return at;
    };
    v.cuts.clear();
    for (INT4 j = 0; j <= v.n; ++j)
        v.cuts.push_back(date(v.lower + j * v.width));
    b.widths = {v.width};
    b.ticks.clear();
    if (s.cutpointFlag != 0) {
        b.ticks = v.cuts;
    } else {
        for (INT4 j = 0; j < v.n; ++j)
            b.ticks.push_back(date(v.firstMidpoint + j * v.width));
    }
    b.automatic = true;
    return true;
}

// The intervals of a graph from the settings: explicit cutpoints, explicit midpoints, else the
// automatic choice over `columns` (`variables` their columns, when known).
HistogramGraphBars defineIntervals(const HistogramSettings& s,
                                   const std::vector<std::span<const double>>& columns,
                                   const std::vector<INT4>& variables = {}) {
    HistogramGraphBars b;
    if (s.cutpointFlag != 0 && !s.cutpoints.empty()) {
        b.intervals = mIntervalsFromCutpoints(s.cutpoints);
        b.intervals.cuts = s.cutpoints;
        for (INT4 i = 0; i < b.intervals.n; ++i)
            b.widths.push_back(s.cutpoints[static_cast<std::size_t>(i) + 1] -
                               s.cutpoints[static_cast<std::size_t>(i)]);
        b.ticks = s.cutpoints;
        return b;
    }
    if (s.cutpointFlag == 0 && s.midpointFlag != 0 && !s.midpoints.empty()) {
        b.intervals = mIntervalsFromMidpoints(s.midpoints);
        b.widths = {b.intervals.width};
        b.ticks = s.midpoints;
        return b;
    }
    if (timeIntervals(s, columns, variables, b))
        return b;
    b.automatic = true;
    b.intervals = mChooseHistogramIntervalsIn(columns, s.nintMin, s.nintMax);
    b.widths = {b.intervals.width};
    if (s.cutpointFlag != 0) {
        b.ticks = b.intervals.cuts;
    } else {
        for (INT4 j = 0; j < b.intervals.n; ++j)
            b.ticks.push_back(b.intervals.firstMidpoint + j * b.intervals.width);
    }
    return b;
}

HistogramScale scaleOf(const HistogramSettings& s) {
    if (s.percent != 0)
        return HistogramScale::Percent;
    if (s.density != 0)
        return HistogramScale::Density;
    return HistogramScale::Frequency;
}

// A linear map of an axis's scale ends [lo, hi] onto [a, b], the same map the frame's ticks use.
struct Axis {
    double lo = 0.0, hi = 1.0;
    explicit Axis(INT4 axis) : lo(g_AxisScaleMin[axis - 1]), hi(g_AxisScaleMax[axis - 1]) {}
    double map(double v, double a, double b) const {
        return hi != lo ? a + (v - lo) / (hi - lo) * (b - a) : a;
    }
};

// The points of one element in figure units: value-axis position u and count-axis height v,
// exchanged when the graph is transposed.
struct Plane {
    Axis value, count;
    bool transposed;
    void point(double u, double v, double& x, double& y) const {
        const double* a = g_DataArea; // x1, y1, x2, y2
        if (transposed) {
            x = count.map(v, a[0], a[2]);
            y = value.map(u, a[1], a[3]);
        } else {
            x = value.map(u, a[0], a[2]);
            y = count.map(v, a[1], a[3]);
        }
    }
};

void drawHistogramBars(const Plane& p, const HistogramGraphBars& b) {
    for (std::size_t i = 0; i < b.counts.size(); ++i) {
        if (b.counts[i] == 0)
            continue;
        const double lo = b.intervals.cuts[i], hi = b.intervals.cuts[i + 1], h = b.heights[i];
        const double u[5] = {lo, hi, hi, lo, lo}, v[5] = {0, 0, h, h, 0};
        double x[5], y[5];
        for (INT4 k = 0; k < 5; ++k)
            p.point(u[k], v[k], x[k], y[k]);
        mDrawArea(5, x, y);
    }
}

// The bars with values as (midpoint, height) pairs in figure units.
void barPoints(const Plane& p, const HistogramGraphBars& b, std::vector<double>& x, std::vector<double>& y,
               std::vector<double>& x0, std::vector<double>& y0) {
    for (std::size_t i = 0; i < b.counts.size(); ++i) {
        if (b.counts[i] == 0)
            continue;
        const double mid = b.intervals.cuts[i] + 0.5 * (b.intervals.cuts[i + 1] - b.intervals.cuts[i]);
        double px, py, qx, qy;
        p.point(mid, b.heights[i], px, py);
        p.point(mid, 0.0, qx, qy);
        x.push_back(px);
        y.push_back(py);
        x0.push_back(qx);
        y0.push_back(qy);
    }
}

void drawHistogramElement(INT4 code, INT4 record, const Plane& p, const HistogramGraphBars& b) {
    if (code == GREC_FRAME) {
        INT4 changed = 0;
        mSelectFillAttrs(1, 1, changed, g_CellStore);
        drawHistogramBars(p, b);
        return;
    }
    if (code == GREC_SYMBOL_ELEMENT) {
        // the symbols drawer maps data values itself: the bars' midpoints and heights
        SymbolPoints points;
        for (std::size_t i = 0; i < b.counts.size(); ++i) {
            if (b.counts[i] == 0)
                continue;
            const double mid = b.intervals.cuts[i] + 0.5 * (b.intervals.cuts[i + 1] - b.intervals.cuts[i]);
            points.x.push_back(p.transposed ? b.heights[i] : mid);
            points.y.push_back(p.transposed ? mid : b.heights[i]);
        }
        mDrawSymbolsOnTheScales(0, points);
        return;
    }
    LinePoints run, base;
    barPoints(p, b, run.x, run.y, base.x, base.y);
    if (code == kLowessRecord) {
        // the smooth of the bar tops; the fit keeps its meaning under the frame's linear map
        const LowessSettings s = mLowessSettingsOf(record, g_CellStore);
        LinePoints fit;
        if (p.transposed)
            mLowess(run.y, run.x, s.f, s.steps, -1.0, fit.y, fit.x);
        else
            mLowess(run.x, run.y, s.f, s.steps, -1.0, fit.x, fit.y);
        INT4 changed = 0;
        mSetLineColor(1);
        mSelectLineAttrs(1, 1, changed, g_CellStore);
        if (fit.x.size() >= 2)
            mDrawRunLine(fit);
        return;
    }
    mDrawRunElement(code, run, base);
}

} // namespace

void mResetHistogramSettings() {
    g_HistogramSettings = HistogramSettings{};
    g_lastBars.clear();
}

void mReadNintSubcommand(INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    HistogramSettings& s = g_HistogramSettings;
    const INT4 args = mGetNumberOfArgs();
    const INT4 k = mGetArgInteger(1);
    const INT4 m = args >= 2 ? mGetArgInteger(2) : k;
    if (k < 2 || k > 100 || m < 2 || m > 100) {
        s.nintMin = s.nintMax = 0;
        ignoreWithLine("Number of intervals must be >= 2 and <= 100.", ignored, abort);
        return;
    }
    if (m < k) {
        s.nintMin = s.nintMax = 0;
        ignoreWithLine("Maximum must be >= minimum.", ignored, abort);
        return;
    }
    s.nintMin = k;
    s.nintMax = m;
    s.cutpoints.clear();
    s.midpoints.clear();
    const double body[] = {static_cast<double>(k), static_cast<double>(m)};
    mOpenSubcmdRecord(GREC_NINT, body, 2, store);
    mCloseSubcmdRecord(store);
}

void mApplyHistogramKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    HistogramSettings& s = g_HistogramSettings;
    g_GraphDraw.elementSeen = 1;
    switch (position) {
    case HKEY_FREQUENCY:
    case HKEY_PERCENT:
    case HKEY_DENSITY:
        s.frequency = position == HKEY_FREQUENCY ? 1 : 0;
        s.percent = position == HKEY_PERCENT ? 1 : 0;
        s.density = position == HKEY_DENSITY ? 1 : 0;
        return;
    case HKEY_CUMULATIVE:
        s.cumulative = 1;
        return;
    case HKEY_CUTPOINT:
        readPositions(GREC_CUTPOINTS, ignored, abort, store);
        return;
    case HKEY_MIDPOINT:
        readPositions(GREC_INTERVALS, ignored, abort, store);
        return;
    case HKEY_NINT:
        mReadNintSubcommand(ignored, abort, store);
        return;
    case HKEY_SYMBOL: // the data elements with their attribute sub-subcommands
        mReadPlotSymbolElement(ignored, abort, store);
        return;
    case HKEY_PROJECT:
        mReadProjectElement(ignored, abort, store);
        return;
    case HKEY_CONNECT:
        mReadConnectElement(ignored, abort, store);
        return;
    case HKEY_AREA:
        mReadAreaElement(ignored, abort, store);
        return;
    case HKEY_BAR:
        histogramElementRecord(GREC_FRAME, store);
        return;
    case HKEY_LOWESS:
        mReadLowessElement(ignored, abort, store);
        return;
    default:
        return;
    }
}

void mLoadHistogramRecords(HistogramSettings& s, const CellStore& store) {
    const INT4 codes[] = {GREC_CUTPOINTS, GREC_INTERVALS, GREC_NINT};
    for (const FoundRecord& f : mFindRecordsByCode(codes, 3, store)) {
        const INT4 a = mRequestWord(f.record, 4, store), b = mRequestWord(f.record, 5, store);
        switch (f.which) {
        case 1:
            s.cutpointFlag = 1;
            s.midpointFlag = 0;
            s.cutpoints = histogramListValues(a, b, store);
            s.nintMin = s.nintMax = 0;
            break;
        case 2:
            s.cutpointFlag = 0;
            s.midpointFlag = 1;
            s.midpoints = histogramListValues(a, b, store);
            s.nintMin = s.nintMax = 0;
            break;
        default:
            s.nintMin = a;
            s.nintMax = b;
            s.cutpoints.clear();
            s.midpoints.clear();
            break;
        }
    }
}

std::vector<HistogramGraphBars> mComputeHistogramBars(const HistogramSettings& settings, const INT4& same,
                                                      const std::vector<std::span<const double>>& values,
                                                      const std::vector<INT4>& variables) {
    std::vector<HistogramGraphBars> out;
    const bool sharedIntervals = (same & 1) != 0, sharedCounts = (same & 2) != 0;
    const bool known = variables.size() == values.size();
    const HistogramGraphBars shared =
        defineIntervals(settings, values, known ? variables : std::vector<INT4>{});
    for (std::size_t g = 0; g < values.size(); ++g) {
        const std::span<const double> v = values[g];
        HistogramGraphBars b =
            sharedIntervals || !shared.automatic
                ? shared
                : defineIntervals(settings, {v},
                                  known ? std::vector<INT4>{variables[g]} : std::vector<INT4>{});
        b.counts = mCountHistogramValues(b.intervals.cuts, v, b.placed);
        b.missing = missingCount(v);
        b.heights =
            mHistogramBarHeights(b.intervals.cuts, b.counts, scaleOf(settings), settings.cumulative != 0);
        b.tallest = 0.0;
        for (std::size_t i = 0; i < b.counts.size(); ++i)
            if (b.counts[i] > 0)
                b.tallest = std::max(b.tallest, b.heights[i]);
        out.push_back(std::move(b));
    }
    if (sharedCounts) {
        double tallest = 0.0;
        for (const HistogramGraphBars& b : out)
            tallest = std::max(tallest, b.tallest);
        for (HistogramGraphBars& b : out)
            b.tallest = tallest;
    }
    return out;
}

const std::vector<HistogramGraphBars>& mLastHistogramBars() {
    return g_lastBars;
}

void mDrawHistogram(const INT4& quiet, const GraphDimensionResult dimensions[3]) {
    if (mGetErrorCount() > 0)
        return;
    const std::span<const double> own = histogramColumnValues(dimensions[1]);
    const INT4 missing = missingCount(own);
    if (missing > 0 && quiet == 0) {
        mLinePutText("* NOTE * " +
                     mFormatMessagePlaceholders(mStringText(MSG_NOTE_N_MISSING), {int64_t{missing}}));
        mLineEnd();
    }
    const bool transposed = g_FrameSettings.transposed != 0;
    if (g_GraphNumber <= 1 || g_lastBars.size() != static_cast<std::size_t>(g_GraphCount)) {
        mLoadHistogramRecords(g_HistogramSettings, g_CellStore);
        std::vector<std::span<const double>> all;
        std::vector<INT4> variables;
        for (INT4 g = 1; g <= g_GraphCount; ++g) {
            GraphDimensionResult d[3];
            mGetRequestGraph(g, d, g_CellStore);
            all.push_back(histogramColumnValues(d[1]));
            variables.push_back(d[1].indexFlag == 0 ? d[1].variable : 0);
        }
        // SAME names the drawn axes: under transposition the value axis is direction 2
        INT4 same = g_GraphKeywordSettings.sharedAxes;
        if (transposed)
            same = ((same & 1) << 1) | ((same & 2) >> 1);
        g_lastBars = mComputeHistogramBars(g_HistogramSettings, same, all, variables);
    }
    const std::size_t index = static_cast<std::size_t>(std::max(1, g_GraphNumber) - 1);
    if (index >= g_lastBars.size() || mGetErrorCount() > 0)
        return;
    const HistogramGraphBars& bars = g_lastBars[index];
    // the bar range and the tallest bar scale the axes; the interval ticks are the value axis's
    mResetTickResults();
    std::snprintf(g_AxisScaleState.graphType, sizeof g_AxisScaleState.graphType, "%s", "HIST");
    g_FrameGraph.histogram = 1;
    // the count axis is labelled by the scale the bars are drawn in
    INT4* flags = g_GraphDraw.histogram;
    flags[0] = g_HistogramSettings.frequency;
    flags[1] = g_HistogramSettings.percent;
    flags[2] = g_HistogramSettings.density;
    flags[3] = g_HistogramSettings.cumulative;
    g_AxisScaleState.histogramLower = bars.intervals.lower;
    g_AxisScaleState.histogramUpper = bars.intervals.upper;
    g_AxisScaleState.histogramTallest = bars.tallest;
    // the value axis of date/time data shows dates: its slot holds the unit and origin by which
    // the intervals were counted; the other axis has none
    ScaleGraphFields& fields = g_ScaleGraphFields;
    const INT4 slot = transposed ? 1 : 0;
    fields.timeVariable[0] = fields.timeVariable[1] = 0;
    fields.timeCategory[0] = fields.timeCategory[1] = 0;
    if (bars.timeVariable > 0) {
        fields.timeVariable[slot] = bars.timeVariable;
        fields.timeUnit[slot] = bars.timeUnit;
        fields.timeOrigin[slot] = bars.timeOrigin;
    }
    TickSideResult* valueAxis = g_TickResults[transposed ? 1 : 0];
    valueAxis[0].presetValues = valueAxis[1].presetValues = bars.ticks;
    valueAxis[0].presetGiven = valueAxis[1].presetGiven = !bars.automatic;
    // the command's own graph (not a generated request's, which names itself) is named after its
    // value column; overlaid graphs keep the request's name. The value column stays the graph's
    // second dimension under transposition, so it is passed in both places.
    if (quiet == 0 && g_OverlayMode == 0) {
        const INT4 value = dimensions[1].variable, flag = transposed ? 1 : 0;
        mPutHistogramTitle(value, value, flag);
    }
    mSetupGraphLayout();
    if (mGetErrorCount() > 0)
        return;
    mDrawGraphFrame();
    if (mGetErrorCount() > 0)
        return;
    // overlaid graphs lie in the first one's frame: its ticks set the scales (with room beyond
    // the bars), which the later graphs keep on the axes they share, where they draw no ticks
    if (g_OverlayMode == 1) {
        const INT4 shared = g_GraphKeywordSettings.sharedAxes;
        for (INT4 a = 0; a < 2; ++a) {
            if (g_GraphNumber <= 1) {
                g_overlaidScales[0][a] = g_AxisScaleMin[a];
                g_overlaidScales[1][a] = g_AxisScaleMax[a];
            } else if (shared == 3 || shared == a + 1) {
                g_AxisScaleMin[a] = g_overlaidScales[0][a];
                g_AxisScaleMax[a] = g_overlaidScales[1][a];
            }
        }
    }
    // the bars are placed on the axes' scales, so that a bar's top lies at its tick value
    const Plane plane{Axis(transposed ? 2 : 1), Axis(transposed ? 1 : 2), transposed};
    const INT4 codes[] = {GREC_FRAME,          GREC_AREA, GREC_PROJECT, GREC_CONNECT_ELEMENT, GREC_CONNECT,
                          GREC_SYMBOL_ELEMENT, 39};
    const std::vector<FoundRecord> elements = mFindRecordsByCode(codes, 7, g_CellStore);
    // the data segment first: its window is the data clip region, which symbol segments share
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    if (elements.empty())
        drawHistogramBars(plane, bars);
    mCloseDrawingSegment();
    for (const FoundRecord& f : elements) {
        const INT4 code = codes[f.which - 1];
        mLoadRecordAttributes(code, f.record, g_CellStore);
        if (code == GREC_SYMBOL_ELEMENT) {
            drawHistogramElement(code, f.record, plane, bars);
        } else {
            mOpenDrawingSegment("Object/Data");
            mSetClipRegion();
            drawHistogramElement(code, f.record, plane, bars);
            mCloseDrawingSegment();
        }
        if (mGetErrorCount() > 0)
            break;
    }
    // the request's marker, line, polygon and text records, in the same scales
    mDrawAnnotations();
    mCreateGraphSegments();
}

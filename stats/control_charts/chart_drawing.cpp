#include "stats/control_charts/chart_drawing.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "graph/elements/annotation.h"
#include "graph/elements/control_chart_axes.h"
#include "graph/elements/symbols.h"
#include "graph/kit/kit_state.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/request_words.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "stats/basic/basic_support.h"
#include "stats/control_charts/chart_graph_elements.h"
#include "stats/control_charts/chart_settings.h"
#include "stats/control_charts/special_causes.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>

namespace {

std::string requestText(std::string text, std::size_t length = 80) {
    if (text.size() > length - 1)
        text.resize(length - 1);
    return text + "<";
}

// The value as the labels show it: the formatter's decimals for 5 significant digits.
std::string labelValue(double value) {
    if (value == 0)
        return "0";
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(value, 5, digits, decimals);
    std::string field(20, ' ');
    if (decimals > 6 && std::fabs(value) < 1e-4) {
        // six decimals would leave it a digit or two (a limit of 1.4241E-05 read 0.000014)
        mExponentField(value, 20, 5, field.data());
    } else {
        INT4 status = 0;
        mFixedField(value, 20, std::clamp(decimals, 0, 6), field.data(), status);
    }
    return field.substr(field.find_first_not_of(' '));
}

std::string chartDrawingCentreSymbol(INT4 kind) {
    switch (kind) {
    case CHART_S:
        return "S";
    case CHART_R:
    case CHART_MR:
        return "R";
    case CHART_P:
        return "P";
    case CHART_NP:
        return "NP";
    case CHART_U:
        return "U";
    case CHART_C:
        return "C";
    default:
        return "Mean";
    }
}

// The leading characters of the centre's symbol that carry a bar: none for a mean.
INT4 centreSymbolBarred(INT4 kind) {
    const std::string symbol = chartDrawingCentreSymbol(kind);
    return symbol == "Mean" ? 0 : static_cast<INT4>(symbol.size());
}

// A line's attributes: the element's own where it gives them, else the defaults.
struct LineStyle {
    double colour = 1, type = 0, size = 0;
};

LineStyle lineStyle(const ChartLineAttrs& own, double colour) {
    LineStyle style;
    style.colour = own.given && !own.colour.empty() ? own.colour.front() : colour;
    style.type = own.given && !own.type.empty() ? own.type.front() : -1;
    style.size = own.given && !own.size.empty() ? own.size.front() : 0;
    return style;
}

// One series as connected runs of present values; a lone value as a segment of width 1. Answers
// the record when one record holds every present point from `from` to `to` (x the point's
// number), else 0. `y(k)` is the value of point k; with `Level` it is one value at every point
// (a limit line over one stage), so the runs and the kept points are known without a look at
// each. With `levelThinned`, a series whose present points are one run keeps them all in its
// record, which is then set there when its line is to be drawn to the ends of its level
// stretches only (the request's drawer leaves the others out). `flat`, when given, holds the
// values `y` reads one a point, which a record of every point then copies as one block.
template <bool Level, class Values>
INT4 addPolylineOf(const Values& y, INT4 from, INT4 to, const LineStyle& style, INT4* levelThinned,
                   const double* flat = nullptr) {
    INT4 whole = 0, runs = 0;
    INT4 i = from;
    while (i <= to) {
        if constexpr (Level) {
            // one run of every point, or none
            if (!mIsPresentValue(y(from)))
                break;
        } else {
            while (i <= to && !mIsPresentValue(y(i)))
                ++i;
            if (i > to)
                break;
        }
        INT4 j = Level ? to : i;
        if constexpr (!Level)
            while (j + 1 <= to && mIsPresentValue(y(j + 1)))
                ++j;
        mBreakPoint(int64_t{j - i + 1} * 4);
        ++runs;
        whole = 0;
        if (j == i) {
            const double xs[] = {i + 0.5, i + 1.5};
            const double ys[] = {y(i), y(i)};
            mAddArrayPairRecord(GREC_LINES, 2, xs, ys);
        } else {
            // a run as long as a plot's points that go into a marker list keeps only the ends of
            // its level stretches (a limit line is one): the points between lie on the line drawn
            const bool thin = j - i + 1 >= std::max<INT4>(g_MarkerListFrom, 1);
            auto kept = [&](INT4 k) {
                if constexpr (Level)
                    return !thin || k == i || k == j;
                else
                    return !thin || k == i || k == j || y(k) != y(k - 1) || y(k) != y(k + 1);
            };
            INT4 count = 0;
            if constexpr (Level)
                count = thin ? 2 : j - i + 1;
            else
                for (INT4 k = i; k <= j; ++k)
                    count += kept(k) ? 1 : 0;
            // every point kept in the record, the drawer leaving out the middles of the stretches
            auto presentAfter = [&](INT4 k) {
                while (++k <= to)
                    if (mIsPresentValue(y(k)))
                        return true;
                return false;
            };
            const bool keepAll =
                levelThinned != nullptr && count < j - i + 1 && runs == 1 && !presentAfter(j);
            // the chart's data line that holds every point of its one run holds the absent points
            // before the run too (a moving range chart's first), so that it holds a value for
            // each point: the graph's values read it (the line and its symbols leave them out)
            INT4 lead = 0;
            if (levelThinned != nullptr && runs == 1 && (keepAll || count == j - i + 1) && !presentAfter(j)) {
                lead = i - from;
                for (INT4 k = from; k < i && lead > 0; ++k)
                    if (y(k) != kMissingValue)
                        lead = 0;
            }
            // the kept points go into the record where it lies, walked in order
            const INT4 records = g_GraphRequest.recordCount;
            if (keepAll || count == j - i + 1) {
                // every point of the run (and the absent ones before it): their numbers are a
                // running list, which takes no room a point
                const INT4 first = i - lead;
                if (flat != nullptr)
                    // the values where they lie (the absent ones before the run are absent there)
                    mAddRunningPairRecordFrom(GREC_LINES, j - first + 1, first + 1.0, flat + first);
                else
                    mAddRunningPairRecordOf(GREC_LINES, j - first + 1, first + 1.0,
                                            [&](INT4 k) { return k < lead ? kMissingValue : y(first + k); });
            } else {
                INT4 next = i;
                mAddArrayPairRecordOf(GREC_LINES, count, [&](INT4, double& px, double& py) {
                    if constexpr (Level) {
                        if (!kept(next))
                            next = j;
                    } else {
                        while (!kept(next))
                            ++next;
                    }
                    px = next + 1, py = y(next);
                    ++next;
                });
            }
            if ((keepAll || count == j - i + 1) && g_GraphRequest.recordCount > records)
                whole = g_GraphRequest.lastRecord;
            if (keepAll)
                *levelThinned = whole;
        }
        mAddValueListItem(104, {style.colour});
        if (style.type >= 0)
            mAddValueListItem(103, {style.type});
        if (style.size > 0)
            mAddValueListItem(105, {style.size});
        i = j + 1;
    }
    return runs == 1 ? whole : 0;
}

// The line of a series over the points from `from` to `to`: a series level there (a limit line
// over one stage) is read as its one value, not looked up point by point.
INT4 addPolyline(const ChartSeries& y, INT4 from, INT4 to, const LineStyle& style,
                 INT4* levelThinned = nullptr) {
    double value = 0;
    if (y.oneRun(from, to, value))
        return addPolylineOf<true>([value](INT4) { return value; }, from, to, style, nullptr);
    if (!y.level()) {
        const double* values = y.data();
        return addPolylineOf<false>([values](INT4 k) { return values[static_cast<std::size_t>(k)]; }, from,
                                    to, style, levelThinned, values);
    }
    return addPolylineOf<false>([&y](INT4 k) { return y[static_cast<std::size_t>(k)]; }, from, to, style,
                                nullptr);
}

// The chart's data line drawn to the ends of its level stretches while its request runs.
class LevelThinnedLine {
public:
    explicit LevelThinnedLine(INT4 record) { g_LevelThinnedLineRecord = record; }
    ~LevelThinnedLine() { g_LevelThinnedLineRecord = 0; }
    LevelThinnedLine(const LevelThinnedLine&) = delete;
    LevelThinnedLine& operator=(const LevelThinnedLine&) = delete;
};

} // namespace

std::string mChartLineLabel(INT4 kind, double multiple, double value) {
    const ControlChartSettings& s = g_ControlChartSettings;
    std::string name;
    if (kind == 2) {
        name = chartDrawingCentreSymbol(s.kind);
    } else if (kind == 3 || kind == 4) {
        name = kind == 3 ? "UCL" : "LCL";
    } else {
        const double m = kind == 5 ? multiple : -multiple;
        INT4 digits = 1, decimals = 0;
        mFormatNumberEngine(m, 7, digits, decimals);
        decimals = std::clamp(decimals, 0, 4);
        std::string field(12, ' ');
        INT4 status = 0;
        mFixedField(m, 12, decimals, field.data(), status);
        name = field.substr(field.find_first_not_of(' '));
        if (name.find('.') != std::string::npos) {
            while (name.back() == '0')
                name.pop_back();
            if (name.back() == '.')
                name.pop_back();
        }
        name += "SL";
        if (kind == 5 && mIsPresentValue(s.upperBound) && s.upperBound <= value)
            name = "UB";
        if (kind == 6 && mIsPresentValue(s.lowerBound) && s.lowerBound >= value)
            name = "LB";
    }
    return name + "=" + labelValue(value);
}

namespace {

// A chart being drawn: its points, their failed tests, the stages and the scales' ends.
struct ChartDrawing {
    ChartResult& r;
    const std::vector<INT4>& flags;
    INT4 K = 0;
    // the statistic's values, read where they lie when it keeps one a point
    const double* statValues = nullptr;
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    // a failed point whose neighbour before it failed on the same side of the centre line may
    // need its mark further from its point (markY below): the value axis keeps more room there
    std::vector<char> further = {};
    // the stages' stretches of points, first and last
    std::vector<std::pair<INT4, INT4>> stages = {};

    double stat(std::size_t u) const { return statValues != nullptr ? statValues[u] : r.series[0][u]; }
    bool below(std::size_t u) const {
        const double centre = r.center[static_cast<std::size_t>(r.stageOfPoint[u] - 1)];
        return mIsPresentValue(centre) && stat(u) < centre;
    }
    bool marked(INT4 i) const {
        const auto u = static_cast<std::size_t>(i);
        return u < flags.size() && flags[u] != 0 && mIsPresentValue(stat(u));
    }
    bool failed(INT4 i) const {
        return static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] != 0;
    }
};

// Where the chart's frame stands in the figure and the first axis's ticks.
struct ChartLayout {
    bool ownTitle = false;
    double right = 0, bottom = 0, top = 0;
    bool stampsAbove = false;
    std::vector<double> xTicks;
};

// each stamp row raises the data region
constexpr double kStampRow = 0.04;

// The scales' ends: the values' range with a margin, room for the failed tests' numbers, and
// MINIMUM and MAXIMUM of the chart's own subcommands.
void chooseChartScales(ChartDrawing& c) {
    const INT4 K = c.K;
    double lo = kMissingValue, hi = -kMissingValue;
    for (const auto& series : c.r.series)
        series.forEachValue([&](double v) {
            if (mIsPresentValue(v))
                lo = std::min(lo, v), hi = std::max(hi, v);
        });
    if (!mIsPresentValue(lo))
        lo = hi = 0;
    // reference lines on the second axis widen the range
    double refLow = 0, refHigh = 0;
    if (mGetYReferenceRange(refLow, refHigh))
        lo = std::min(lo, refLow), hi = std::max(hi, refHigh);
    if (hi == lo)
        lo -= 1, hi += 1;
    const double margin = 0.05 * (hi - lo);
    c.yLow = lo - margin, c.yHigh = hi + margin;
    c.xLow = 1.0 - 0.02 * K, c.xHigh = K + 0.02 * K;
    // MINIMUM and MAXIMUM of the chart's own subcommands
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        mChartAxisLimits(x1, x2, y1, y2);
        if (mIsPresentValue(x1))
            c.xLow = x1;
        if (mIsPresentValue(x2))
            c.xHigh = x2;
        if (mIsPresentValue(y1))
            c.yLow = y1;
        if (mIsPresentValue(y2))
            c.yHigh = y2;
    }
    const std::vector<INT4>& flags = c.flags;
    c.further.assign(flags.size(), 0);
    for (std::size_t u = 1; u < flags.size(); ++u)
        c.further[u] = c.marked(static_cast<INT4>(u)) && c.marked(static_cast<INT4>(u) - 1) &&
                       c.below(u) == c.below(u - 1);
    // a failed test's number stands above its point (below it when the point lies under the
    // centre line): the value axis makes room for it inside the frame, unless MINIMUM or MAXIMUM
    // fixed that end
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    mChartAxisLimits(x1, x2, y1, y2);
    for (int pass = 0; pass < 2 && !flags.empty(); ++pass)
        for (INT4 i = 0; i < K; ++i) {
            mBreakPoint();
            const auto u = static_cast<std::size_t>(i);
            if (u >= flags.size() || flags[u] == 0 || !mIsPresentValue(c.stat(u)))
                continue;
            const double centre = c.r.center[static_cast<std::size_t>(c.r.stageOfPoint[u] - 1)];
            const double v = c.stat(u), room = (c.further[u] != 0 ? 0.22 : 0.13) * (c.yHigh - c.yLow);
            if (mIsPresentValue(centre) && v < centre) {
                if (!mIsPresentValue(y1))
                    c.yLow = std::min(c.yLow, v - room);
            } else if (!mIsPresentValue(y2)) {
                c.yHigh = std::max(c.yHigh, v + room);
            }
        }
}

// The stages' stretches of points, first and last (the runs of the points' stages; points past
// them are of the last run's stage).
std::vector<std::pair<INT4, INT4>> chartStages(const ChartResult& r, INT4 K) {
    std::vector<std::pair<INT4, INT4>> stages;
    INT4 begin = 0;
    for (const auto& run : r.stageOfPoint.runs()) {
        if (begin >= K)
            break;
        stages.push_back({begin, std::min(run.first, K) - 1});
        begin = run.first;
    }
    if (stages.empty())
        stages.push_back({0, K - 1});
    else
        stages.back().second = K - 1;
    return stages;
}

// The record area the chart needs: the frame's records, one line record per run of values of
// each series and stage, one label per failed point and per line, one per stamp value.
INT4 chartRecordArea(const ChartDrawing& c, std::size_t stampCount) {
    const ChartResult& r = c.r;
    const INT4 K = c.K;
    INT4 runs = 0;
    mBreakPoint(static_cast<int64_t>(K) * static_cast<int64_t>(r.series.size() + 1));
    for (const auto& series : r.series)
        for (const auto& stage : c.stages) {
            const INT4 from = stage.first, to = stage.second;
            // (a series level over the stretch is one run, or none)
            double value = 0;
            if (series.oneRun(from, to, value)) {
                runs += mIsPresentValue(value) ? 1 : 0;
                continue;
            }
            auto countRuns = [&](const auto& v) {
                for (INT4 i = from; i <= to; ++i)
                    if (mIsPresentValue(v(i)) && (i == from || !mIsPresentValue(v(i - 1))))
                        ++runs;
            };
            if (series.level()) {
                countRuns([&series](INT4 i) { return series[static_cast<std::size_t>(i)]; });
            } else {
                const double* values = series.data();
                countRuns([values](INT4 i) { return values[static_cast<std::size_t>(i)]; });
            }
        }
    INT4 marks = 0;
    for (INT4 f : c.flags)
        marks += f != 0 ? 1 : 0;
    // (many marks are one record, their points in lists of their own)
    if (marks >= std::max<INT4>(g_MarkerListFrom, 1))
        marks = 1;
    return 1000 + 16 * runs + 16 * marks + 40 * static_cast<INT4>(r.series.size()) +
           40 * static_cast<INT4>(r.center.size()) + 40 * static_cast<INT4>(stampCount) * (K + 1);
}

// The frame's records: the regions, the titles, the axes with their labels and the ticks.
ChartLayout addChartFrame(const ChartDrawing& c, const ChartTexts& texts,
                          const std::vector<ChartStamp>& stamps, bool ownTitle) {
    const ControlChartSettings& s = g_ControlChartSettings;
    ChartLayout layout;
    layout.ownTitle = ownTitle;
    mBeginRequestRecords();
    mAddRegionRecord(GREC_PAGE_REGION, 0, 1, 0, 1);
    layout.right = s.slimGiven ? 0.73 : 0.77;
    // (stamps above the chart when the first axis's ticks stand on its upper side: the rows then
    // take their room from the top of the data region, below the titles)
    layout.stampsAbove = !stamps.empty() && mChartStampSide() == 2;
    const bool stampsAbove = layout.stampsAbove;
    const double stampRows = stamps.empty() ? 0.0 : kStampRow * static_cast<double>(stamps.size());
    layout.bottom = 0.15 + (stampsAbove ? 0.0 : stampRows);
    // a second title line (the Box-Cox line) needs room above the frame too
    layout.top =
        (!ownTitle && texts.titles.size() > 1 ? 0.8 : 0.85) - (stampsAbove ? stampRows + 0.075 : 0.0);
    mAddRegionRecord(GREC_DATA_REGION, 0.13, layout.right, layout.bottom, layout.top);
    // titles: the chart's own, or its default title and the Box-Cox line
    if (!ownTitle)
        for (std::size_t t = 0; t < texts.titles.size(); ++t) {
            mAddTextRecord(requestText(texts.titles[t], 80));
            mAddValueListItem(1072, {t == 0 ? 1.3 : 1.0});
        }
    // the axes and their labels, unless the chart's AXIS subcommands draw them; a chart with
    // stamps has no label on the first axis (its stamps stand there)
    const std::string xLabel = stamps.empty() || stampsAbove ? texts.xLabel : std::string();
    mSetChartAxisTexts(xLabel, texts.yLabel);
    if (!mChartHasFrameRecord(GREC_AXIS, 1)) {
        mAddCode26Record(1, kMissingValue, kMissingValue);
        if (!xLabel.empty())
            mAddTextItem(requestText(xLabel, 40));
        mAddValueListItem(1072, {1.1});
        mAddCodedItem(1076, 0, -0.07);
    }
    if (!mChartHasFrameRecord(GREC_AXIS, 2)) {
        mAddCode26Record(2, kMissingValue, kMissingValue);
        mAddTextItem(requestText(texts.yLabel, 40));
        mAddValueListItem(1072, {1.1});
    }
    // the ticks: the stamps stand at the first axis's ticks, so a chart with stamps chooses
    // them itself unless its TICK subcommand gives them
    layout.xTicks = mChartXTickPositions();
    if (!stamps.empty() && layout.xTicks.empty()) {
        const ScaleResult scale = mComputeAxisScale(ScaleSettings{}, 1.0, static_cast<double>(c.K));
        for (INT4 t = 0; t < scale.NTIC && scale.TINC > 0; ++t) {
            const double tick = scale.TMIN + t * scale.TINC;
            if (tick >= c.xLow - 1e-9 && tick <= c.xHigh + 1e-9)
                layout.xTicks.push_back(tick);
        }
    }
    if (!mChartHasFrameRecord(GREC_TICKS, 1)) {
        mAddCode28Record(1, stamps.empty() ? std::vector<double>{} : layout.xTicks);
        mAddValueListItem(1072, {0.85});
        mAddCodedItem(1076, 0.0, -0.027);
    }
    if (!mChartHasFrameRecord(GREC_TICKS, 2)) {
        mAddCode28Record(2);
        mAddValueListItem(1072, {0.85});
        mAddCodedItem(281, 0.015, 0.0075);
        mAddCodedItem(1076, -0.02, 0.0);
    }
    return layout;
}

// The plotted statistic: connected, the points that passed every test as symbols of type 6 in
// colour 1 (or as SYMBOL gives them), those that failed as symbols of type 12 in colour 2; then
// the graph's values. Answers the data line's record when it is drawn to the ends of its level
// stretches only, else 0.
INT4 addPlottedStatistic(const ChartDrawing& c) {
    const INT4 K = c.K;
    const ChartResult& r = c.r;
    INT4 levelThinned = 0;
    const INT4 dataLine =
        addPolyline(r.series[0], 0, K - 1, lineStyle(mChartConnectAttrs(), 1), &levelThinned);
    // each pass's points go into its record where it lies
    INT4 counts[2] = {0, 0};
    mBreakPoint(K);
    if (c.flags.empty() && c.statValues != nullptr) {
        // (no point failed a test: the present values are counted where they lie)
        for (INT4 i = 0; i < K; ++i)
            counts[0] += mIsPresentValue(c.statValues[static_cast<std::size_t>(i)]) ? 1 : 0;
    } else {
        for (INT4 i = 0; i < K; ++i)
            if (mIsPresentValue(c.stat(static_cast<std::size_t>(i))))
                ++counts[c.failed(i) ? 1 : 0];
    }
    const ChartSymbolAttrs symbol = mChartSymbolAttrs();
    INT4 passedSymbols = 0; // the record of the points that passed
    for (int pass = 0; pass < 2; ++pass) {
        if (counts[pass] == 0)
            continue;
        const bool own = pass == 0 && symbol.given;
        if (pass == 0 && counts[1] == 0 && dataLine != 0) {
            // every point passed: the symbols stand on the points of the connect line
            mAddArrayPairRecordOver(GREC_SYMBOLS, dataLine);
        } else if (dataLine != 0 && mRequestWord(dataLine, 4, g_CellStore) == K &&
                   counts[pass] >= std::max<INT4>(g_MarkerListFrom, 1)) {
            // many points of the pass: the connect line's points, the others read as absent (a
            // bit a point rather than two lists of their own)
            const INT4 values = mStoreMaskedList(
                mRequestWord(dataLine, 6, g_CellStore), K, true,
                [&](INT4 i) {
                    return mIsPresentValue(c.stat(static_cast<std::size_t>(i))) && c.failed(i) == (pass == 1);
                },
                g_CellStore);
            if (values > 0) {
                const double body[] = {static_cast<double>(K), mRequestReal(dataLine, 5, g_CellStore),
                                       static_cast<double>(values)};
                mAddPointListsRecord(GREC_SYMBOLS, body);
            }
        } else {
            INT4 next = 0;
            const INT4 records = g_GraphRequest.recordCount;
            mAddArrayPairRecordOf(GREC_SYMBOLS, counts[pass], [&](INT4, double& px, double& py) {
                while (!mIsPresentValue(c.stat(static_cast<std::size_t>(next))) ||
                       c.failed(next) != (pass == 1))
                    ++next;
                px = next + 1, py = c.stat(static_cast<std::size_t>(next));
                ++next;
            });
            if (pass == 0 && g_GraphRequest.recordCount > records)
                passedSymbols = g_GraphRequest.lastRecord;
        }
        mAddValueListItem(100, {own && !symbol.type.empty() ? symbol.type.front() : pass == 0 ? 6.0 : 12.0});
        mAddValueListItem(101, {own && !symbol.colour.empty() ? symbol.colour.front()
                                : pass == 0                   ? 1.0
                                                              : 2.0});
        // the failed points keep the size the chart's symbols were given
        const double size = symbol.given && !symbol.size.empty() ? symbol.size.front() : 0.8;
        mAddValueListItem(102, {size});
    }
    // the graph's values: the y list of the connect line or of the symbols when one of them holds
    // every point, else a column of their own
    INT4 offset = 0;
    if (dataLine != 0 && mRequestWord(dataLine, 4, g_CellStore) == K) {
        offset = mRequestWord(dataLine, 6, g_CellStore);
    } else if (counts[0] == K && passedSymbols != 0) {
        offset = mRequestWord(passedSymbols, 6, g_CellStore);
    } else {
        const INT4 values = mStoreTempColumn(r.series[0].data(), K);
        mSetGraphDimVariable(1, 2, values, g_CellStore);
        offset = mGetVarOffsetByRef(COLUMN_VARIABLE, values);
    }
    mSetGraphDimOffset(1, 2, offset, g_CellStore);
    mSetGraphDimRows(1, 1, K, g_CellStore);
    mSetGraphDimRows(1, 2, K, g_CellStore);
    return levelThinned;
}

// The test marks: the lowest failed test above (or below) its point, and with TEST's STORE the
// point numbers and tests in two columns.
void addTestMarks(const ChartDrawing& c) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 K = c.K;
    const std::vector<INT4>& flags = c.flags;
    const double d = 0.05 * (c.yHigh - c.yLow);
    // each mark a little beyond its point; one that would stand beside its neighbour's mark at
    // the same height (the two digits would read as one number) goes on past that mark
    std::vector<double> markAt(flags.size(), kMissingValue);
    for (std::size_t u = 0; u < flags.size(); ++u) {
        if (!c.marked(static_cast<INT4>(u)))
            continue;
        const double side = c.below(u) ? -1.0 : 1.0;
        double y = c.stat(u) + side * d;
        if (c.further[u] != 0 && std::fabs(y - markAt[u - 1]) < 1.2 * d)
            y = markAt[u - 1] + side * 1.2 * d;
        markAt[u] = y;
    }
    auto markY = [&](std::size_t u) { return markAt[u]; };
    std::vector<double> storedPoints, storedTests;
    // as many marks as a plot's points that go into a marker list are one record of numbered
    // labels, written in place, rather than a record each
    INT4 markCount = 0;
    for (INT4 i = 0; i < K && !flags.empty(); ++i)
        markCount += c.marked(i) ? 1 : 0;
    if (markCount >= std::max<INT4>(g_MarkerListFrom, 1)) {
        INT4 next = 0;
        mAddNumberLabelsRecordOf(markCount, [&](INT4, double& px, double& py, double& number) {
            while (!c.marked(next))
                ++next;
            const auto u = static_cast<std::size_t>(next);
            px = next + 1, py = markY(u), number = mLowestFailedTest(flags[u]);
            ++next;
        });
        mAddValueListItem(101, {2});
        if (s.testStore[0] != 0) {
            storedPoints.reserve(static_cast<std::size_t>(markCount));
            storedTests.reserve(static_cast<std::size_t>(markCount));
            for (INT4 i = 0; i < K; ++i)
                if (c.marked(i)) {
                    storedPoints.push_back(i + 1);
                    storedTests.push_back(mLowestFailedTest(flags[static_cast<std::size_t>(i)]));
                }
        }
    }
    for (INT4 i = 0; i < K && !flags.empty() && markCount < std::max<INT4>(g_MarkerListFrom, 1); ++i) {
        mBreakPoint();
        const auto u = static_cast<std::size_t>(i);
        if (u >= flags.size() || flags[u] == 0 || !mIsPresentValue(c.stat(u)))
            continue;
        mBreakPoint(64);
        storedPoints.push_back(i + 1);
        storedTests.push_back(mLowestFailedTest(flags[u]));
        const std::string digit(1, static_cast<char>('0' + mLowestFailedTest(flags[u])));
        mAddLabelRecord(requestText(digit, 4), i + 1, markY(u));
        mAddValueListItem(101, {2});
    }
    if (s.testStore[0] != 0 && !storedPoints.empty()) {
        mStoreColumn(s.testStore[0], storedPoints.data(), static_cast<INT4>(storedPoints.size()));
        mStoreColumn(s.testStore[1], storedTests.data(), static_cast<INT4>(storedTests.size()));
    }
}

// The centre line and the limits, broken between stages, each labelled at the right edge.
void addCentreAndLimitLines(const ChartDrawing& c) {
    const ControlChartSettings& s = g_ControlChartSettings;
    struct Line {
        std::size_t series;
        INT4 kind;
        double multiple;
    };
    std::vector<Line> lines;
    const std::size_t H = s.hlines.size();
    if (H == 0 && !s.slimGiven) {
        lines = {{3, 2, 0}, {1, 3, 3}, {2, 4, 3}};
    } else if (s.slimGiven) {
        const std::size_t m = s.slim.size();
        lines.push_back({1 + H + 2 * m, 2, 0});
        for (std::size_t k = 0; k < m; ++k) {
            const bool plain = m == 1 && s.slim[0] == 3;
            lines.push_back({1 + H + k, plain ? 3 : 5, s.slim[k]});
            lines.push_back({1 + H + m + k, plain ? 4 : 6, s.slim[k]});
        }
    }
    const ChartLineAttrs limitLine = mChartLimitLineAttrs();
    for (const Line& line : lines) {
        const ChartSeries& y = c.r.series[line.series];
        const LineStyle style = line.kind == 2 ? lineStyle(ChartLineAttrs{}, 3) : lineStyle(limitLine, 2);
        for (const auto& [from, to] : c.stages)
            addPolyline(y, from, to, style);
        double last = kMissingValue;
        for (INT4 i = c.K - 1; i >= 0 && !mIsPresentValue(last); --i)
            last = y[static_cast<std::size_t>(i)];
        if (!mIsPresentValue(last) || last < c.yLow || last > c.yHigh)
            continue;
        mAddLabelRecord(requestText(mChartLineLabel(line.kind, line.multiple, last), 40),
                        g_GraphState.xMaximum, last);
        mAddPairItem(1, 0);
        // the centre's symbol of a chart of ranges, deviations or counts carries a bar (R-bar)
        if (line.kind == 2 && centreSymbolBarred(s.kind) > 0)
            mAddOneWordItem(g_GraphRequest.lastRecord, GITEM_BARRED, centreSymbolBarred(s.kind), g_CellStore);
        // clear of the frame's right edge, which lies beyond the scale's end
        mAddCodedItem(1076, 0.02, 0.0);
    }
}

// Stage boundaries with the HPROCESS value at the start of each stage.
void addStageBoundaries(const ChartDrawing& c) {
    const ControlChartSettings& s = g_ControlChartSettings;
    if (c.stages.size() <= 1 || s.hprocess == 0)
        return;
    for (std::size_t st = 0; st < c.stages.size(); ++st) {
        const INT4 first = c.stages[st].first;
        const double bx = st == 0 ? 1.1 : first + 0.5;
        if (st > 0) {
            const double xs[] = {bx, bx}, ys[] = {c.yLow, c.yHigh};
            mAddArrayPairRecord(GREC_LINES, 2, xs, ys);
            mAddValueListItem(104, {1});
            mAddValueListItem(103, {2});
        }
        const INT4 row = st < s.stageFirstRow.size() ? s.stageFirstRow[st] : first + 1;
        char buffer[81] = {};
        const INT4 n = mFormatColumnCell(s.hprocess, row, buffer, 81);
        std::string value(buffer, static_cast<std::size_t>(std::clamp(n, 0, 80)));
        // a value that begins with a blank shows what follows its last blank
        if (!value.empty() && value.front() == ' ')
            value = value.substr(value.find_last_of(' ') + 1);
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        mAddLabelRecord(requestText(value, 40), bx, c.yHigh);
        // centred over the boundary and standing on the frame's top edge (0.01 above the
        // scale's end), so that the frame line does not run through it
        mAddPairItem(0, 1);
        mAddCodedItem(1076, 0.0, 0.015);
    }
}

// The stamps: one row per STAMP under (or over) the first axis, its name left of the data region
// and the values of the rows at the ticks that stand on whole points. Answers whether a tick's
// value was left out (the tick stands on no subgroup).
bool addStamps(const ChartDrawing& c, const std::vector<ChartStamp>& stamps, const ChartLayout& layout) {
    bool omitted = false;
    const double top = layout.top, bottom = layout.bottom;
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        const ChartStamp& stamp = stamps[k];
        // the row's height in figure units, taken to the scale of the second axis (the data
        // area lies 0.01 inside the data region)
        const double figureY = layout.stampsAbove ? top + 0.09 + kStampRow * static_cast<double>(k)
                                                  : bottom - 0.085 - kStampRow * static_cast<double>(k);
        const double y =
            c.yLow + (figureY - (bottom + 0.01)) * (c.yHigh - c.yLow) / ((top - 0.01) - (bottom + 0.01));
        const double nameX = c.xLow + (0.13 - 0.03 - (0.13 + 0.01)) * (c.xHigh - c.xLow) /
                                          ((layout.right - 0.01) - (0.13 + 0.01));
        auto textAttrs = [&] {
            mAddValueListItem(1072, {stamp.size.empty() ? 0.85 : stamp.size.front()});
            if (!stamp.colour.empty())
                mAddValueListItem(1071, {stamp.colour.front()});
            if (!stamp.font.empty())
                mAddValueListItem(1070, {stamp.font.front()});
        };
        const std::string name = mStampName(stamp);
        if (!name.empty()) {
            mAddLabelRecord(requestText(name, 40), nameX, y);
            mAddPairItem(-1, 0);
            textAttrs();
        }
        for (const StampValue& v : mStampValues(stamp.column, layout.xTicks, c.K, omitted)) {
            mAddLabelRecord(requestText(v.text, 40), v.x, y);
            mAddPairItem(0, 0);
            textAttrs();
        }
    }
    return omitted;
}

} // namespace

void mDrawControlChart(ChartResult& r, const std::vector<INT4>& flags, const ChartTexts& texts) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 K = r.points;
    if (K < 1)
        return;
    ChartDrawing c{r, flags};
    c.K = K;
    c.statValues = r.series[0].level() ? nullptr : r.series[0].data();
    chooseChartScales(c);
    const std::vector<ChartStamp> stamps = mChartStamps();
    c.stages = chartStages(r, K);
    const INT4 area = chartRecordArea(c, stamps.size());
    if (mCheckWorkSpace(area + 12 * K + 500) < 0) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        return;
    }
    mOpenGraphRequestWithArea(-1, area);
    if (mCheckWorkSpace(12 * K + 500) < 0) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        mCloseGraphRequest();
        return;
    }
    const bool ownTitle = mChartHasOwnTitle();
    const std::string title = ownTitle               ? mChartOwnTitle()
                              : texts.titles.empty() ? std::string()
                                                     : texts.titles.front();
    mMarkRequestText(requestText(title, 50));
    // the graph's values are the statistic: they are read where the connect line's or the
    // symbols' record keeps them when that record holds every point, else from a column of their
    // own (addPlottedStatistic)
    const INT4 temp = mStoreTempColumn(nullptr, 0);
    mResetGraphRequest();
    mAddGraphToRequest(0, temp, K, 1);
    // the frame settings of the chart's subcommands; a new request starts a new graph's
    // settings: the chart's GSAVE stays
    mRestoreChartGraphSettings();
    if (s.saveGraph) {
        g_GraphSaveMode = 1;
        g_GsaveFileName = s.saveName;
    }
    g_GraphState.xMinimum = c.xLow;
    g_GraphState.xMaximum = c.xHigh;
    g_GraphState.yMinimum = c.yLow;
    g_GraphState.yMaximum = c.yHigh;
    const ChartLayout layout = addChartFrame(c, texts, stamps, ownTitle);
    const INT4 levelThinned = addPlottedStatistic(c);
    addTestMarks(c);
    addCentreAndLimitLines(c);
    addStageBoundaries(c);
    const bool omitted = addStamps(c, stamps, layout);
    // the chart's frame and annotation subcommands after its own records
    mLinkChartGraphElements();
    // the request holds every point now: the chart's series go before the graph is drawn from it
    std::vector<ChartSeries>().swap(r.series);
    r.stageOfPoint = PointStages{};
    g_ControlChartAxis.numbering = 1;
    {
        const LevelThinnedLine thinned(levelThinned);
        mRunPlotRequest();
    }
    g_ControlChartAxis.numbering = 0;
    mCloseGraphRequest();
    if (omitted) {
        mLinePutText("* NOTE  * Stamps omitted for ticks that");
        mLinePutText(" do not correspond to subgroups. ");
        mLineEndAsError();
    }
}

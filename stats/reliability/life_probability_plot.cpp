#include "stats/reliability/life_probability_plot.h"

#include "base/plain_text.h"
#include "command/output_section.h"
#include "graph/regions/axis_scale.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/reliability/life_utilities.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kColours[5] = {1, 2, 4, 9, 12};
constexpr double kSymbols[10] = {6, 12, 16, 20, 23, 7, 13, 17, 21, 24};
constexpr double kSymbolSizes[5] = {0.5, 0.7, 0.7, 0.7, 0.7};

bool lifeProbabilityPlotMissing(double v) {
    return !(std::fabs(v) < kMissingValue);
}

bool nonparametricKind(INT4 kind) {
    return kind == LIFE_PLOT_NP_SURVIVAL || kind == LIFE_PLOT_NP_HAZARD;
}

bool probabilityKind(INT4 kind) {
    return kind >= LIFE_PLOT_PROBABILITY && kind <= LIFE_PLOT_STANDARDIZED;
}

// The text of a graph request: trailing blanks off, the end marker on.
std::string requestText(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    if (text.size() > 80)
        text.resize(80);
    return text + "<";
}

std::string formatted(double v, INT4 width, INT4 decimals) {
    std::string field(static_cast<std::size_t>(width), ' ');
    mLinePutFormatted(v, width, decimals, field.data());
    return field;
}

// v in a field of `width` with the decimals mChooseDecimals gives (at most `most`), fewer when
// the integer part needs the room.
std::string tableValue(double v, INT4 width, INT4 most) {
    if (lifeProbabilityPlotMissing(v))
        return formatted(kMissingValue, width, 0);
    INT4 decimals = std::min(mChooseDecimals(v, 5), most);
    const INT4 integerDigits =
        std::fabs(v) < 1.0 ? 1 : static_cast<INT4>(std::floor(std::log10(std::fabs(v)))) + 1;
    const INT4 room = width - integerDigits - (v < 0.0 ? 1 : 0) - 1;
    decimals = std::max<INT4>(0, std::min(decimals, room));
    return formatted(v, width, decimals);
}

std::string responseName(INT4 column) {
    return mVariableName(COLUMN_VARIABLE, column).substr(0, 16);
}

std::string lifeProbabilityPlotPadded(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
}

} // namespace

bool mDataAxisIsLog(INT4 kind, INT4 distribution) {
    if (!probabilityKind(kind) && kind != LIFE_PLOT_RELATION)
        return false;
    // the residual plots show residuals on a linear axis
    if (kind == LIFE_PLOT_COX_SNELL || kind == LIFE_PLOT_STANDARDIZED)
        return false;
    return distribution == 2 || distribution == 3 || distribution == 5 || distribution == 6 ||
           (kind == LIFE_PLOT_RELATION && distribution == 8);
}

std::string mBuildPlotTitle(bool bayes, const std::string& base, const std::vector<INT4>& responses,
                            INT4 levelVariables) {
    std::string title = bayes ? "Bayes " + base : base;
    if (!responses.empty()) {
        title += responseName(responses.front());
        if (responses.size() > 1 && levelVariables == 0)
            title += "-" + responseName(responses.back());
    }
    return lifeProbabilityPlotPadded(title, 80);
}

std::string mDistributionLine(INT4 kind, bool historical, INT4 estimation, INT4 nonparametric,
                              INT4 distribution, bool confidenceShown, double confidence, INT4 side) {
    std::string line;
    if (nonparametricKind(kind)) {
        if (nonparametric == LIFE_NP_KAPLAN_MEIER)
            line = kind == LIFE_PLOT_NP_SURVIVAL ? "Kaplan-Meier Method" : "Empirical Hazard Function";
        else if (nonparametric == LIFE_NP_ACTUARIAL)
            line = "Actuarial Method";
        else if (nonparametric == LIFE_NP_TURNBULL)
            line = "Turnbull Method";
        else
            mPutInternalError("LIFEMPUT", "276500");
    } else {
        static const char* const kNames[] = {"Normal",        "Lognormal base e", "Lognormal base 10",
                                             "Logistic",      "Loglogistic",      "Weibull",
                                             "Extreme value", "Exponential",      "Extreme value (Scale=1)"};
        if (distribution >= 1 && distribution <= 9)
            line = std::string(kNames[distribution - 1]) + " Distribution";
        else
            mPutInternalError("LIFEMPUT", "268300");
        if (estimation < 0 || estimation > 2)
            mPutInternalError("LIFEMPUT", "271800");
        else if (historical)
            line += " - Historical Estimates";
        else if (estimation == 1)
            line += " - ML Estimates";
        else if (estimation == 2)
            line += " - LSXY Estimates";
    }
    if (confidenceShown) {
        line += " - " + formatted(confidence, 4, 1);
        if (side == 1)
            line += "% CI";
        else if (side == 2)
            line += "% Lower Bound";
        else if (side == 3)
            line += "% Upper Bound";
    }
    return lifeProbabilityPlotPadded(line, 80);
}

std::string mCensoringLine(const LifePlotSettings& s) {
    std::string line;
    if (s.probit) {
        line = "Probit Data";
    } else if (s.failureCensored) {
        line = "Type 2 (Failure) Censored at " + mTrimmed(formatted(s.censorFailures, 10, 0));
    } else if (s.timeCensored) {
        INT4 integerDigits = 1, decimals = 0;
        mFormatNumberEngine(s.censorTime, 7, integerDigits, decimals);
        line = "Type 1 (Time) Censored at " +
               mTrimmed(
                   formatted(s.censorTime, integerDigits + decimals + (decimals > 0 ? 1 : 0) + 1, decimals));
    } else if (!s.censorColumns.empty()) {
        line = "Censoring Column in " + responseName(s.censorColumns.front());
        if (s.censorColumns.size() > 1 && s.responses.size() > 1 && s.levelVariables == 0)
            line += "-" + responseName(s.censorColumns.back());
    } else if (s.arbitrary) {
        line = "Arbitrary Censoring";
    } else {
        line = "Complete Data";
    }
    return lifeProbabilityPlotPadded(line, 80);
}

void mStatisticsTable(const LifePlotSettings& s, LifePlotLayout& layout) {
    layout.rowLabels.clear();
    layout.rowValues.clear();
    layout.rowY.clear();
    const LifePlotStatistics& t = s.statistics;
    std::vector<std::pair<const char*, double>> rows;
    std::vector<bool> counts;
    const auto add = [&](const char* label, double v, bool count = false) {
        rows.emplace_back(label, v);
        counts.push_back(count);
    };
    const auto fitRows = [&]() {
        if (t.countsShown) {
            add("Failure", t.failures, true);
            add("Censor", t.censored, true);
        }
        if (t.andersonDarlingShown)
            add("AD*", t.andersonDarling);
        if (t.correlationShown)
            add("Correlation", t.correlation);
    };
    const INT4 kind = s.kind;
    if (kind == LIFE_PLOT_PROBABILITY || kind == LIFE_PLOT_SURVIVAL || kind == LIFE_PLOT_HAZARD) {
        if (s.distribution == LIFE_WEIBULL || s.distribution == LIFE_EXPONENTIAL) {
            add("Shape", s.distribution == LIFE_EXPONENTIAL    ? 1.0
                         : lifeProbabilityPlotMissing(t.scale) ? kMissingValue
                                                               : 1.0 / t.scale);
            add("Scale", mExpOrMissing(t.location));
        } else {
            add("Location", t.location);
            add("Scale", t.scale);
        }
        add("MTTF", t.mttf);
        add("StDev", t.stdev);
        add("Median", t.median);
        add("IQR", t.iqr);
        if (kind == LIFE_PLOT_PROBABILITY)
            fitRows();
    } else if (nonparametricKind(kind)) {
        if (s.nonparametric == LIFE_NP_KAPLAN_MEIER) {
            add("MTTF", t.mttf);
            add("Median", t.median);
            add("IQR", t.iqr);
        } else if (s.nonparametric == LIFE_NP_ACTUARIAL) {
            add("Median", t.median);
        } else if (s.nonparametric != LIFE_NP_TURNBULL) {
            mPutInternalError("LIFEMPUT", "103600");
        }
    } else if (kind == LIFE_PLOT_COX_SNELL || kind == LIFE_PLOT_STANDARDIZED) {
        fitRows();
    }
    double y = 0.78;
    for (std::size_t i = 0; i < rows.size() && i < 11; ++i) {
        layout.rowLabels.push_back(lifeProbabilityPlotPadded(rows[i].first, 11));
        layout.rowValues.push_back(counts[i] ? formatted(rows[i].second + 0.1, 8, 0)
                                             : tableValue(rows[i].second, 8, 5));
        if (i > 0) {
            y -= 0.03;
            // the rows stand in pairs; the nonparametric tables' first row alone
            const bool pairStart = nonparametricKind(kind) ? i % 2 == 1 : i % 2 == 0;
            if (pairStart)
                y -= 0.01;
        }
        layout.rowY.push_back(y);
    }
}

void mProblemTable(const LifePlotSettings& s, const std::vector<LifePlotCurve>& curves,
                   LifePlotLayout& layout) {
    layout.tableLines.clear();
    layout.failureColumnWidth = 0;
    const INT4 kind = s.kind;
    const bool parametric =
        kind == LIFE_PLOT_PROBABILITY || kind == LIFE_PLOT_SURVIVAL || kind == LIFE_PLOT_HAZARD;
    const bool fitColumn = (kind == LIFE_PLOT_PROBABILITY && !s.probit) || kind == LIFE_PLOT_COX_SNELL ||
                           kind == LIFE_PLOT_STANDARDIZED;
    const bool weibullForm = s.distribution == LIFE_WEIBULL || s.distribution == LIFE_EXPONENTIAL;
    std::string header;
    if (parametric)
        header = weibullForm ? "Shape<Scale<" : "Location<Scale<";
    if (fitColumn)
        header += s.correlationColumn ? "r<" : "AD*<";
    const bool countColumn = fitColumn && !s.arbitrary;
    if (countColumn)
        header += "F/C<";
    layout.tableLines.push_back(header);
    const auto digits = [](double n) {
        return n < 1.0 ? 1 : static_cast<INT4>(std::floor(std::log10(n) + 1e-12)) + 1;
    };
    for (const LifePlotCurve& c : curves) {
        std::string line;
        if (parametric) {
            const double first = weibullForm ? (s.distribution == LIFE_EXPONENTIAL    ? 1.0
                                                : lifeProbabilityPlotMissing(c.scale) ? kMissingValue
                                                                                      : 1.0 / c.scale)
                                             : c.location;
            const double second = weibullForm ? mExpOrMissing(c.location) : c.scale;
            line += mTrimmed(tableValue(first, 6, 5)) + "<" + mTrimmed(tableValue(second, 7, 5)) + "<";
        }
        if (fitColumn) {
            INT4 integerDigits = 1, decimals = 0;
            mFormatNumberEngine(c.fitStatistic, 3, integerDigits, decimals);
            line += mTrimmed(formatted(c.fitStatistic, 5, std::min<INT4>(decimals, 3))) + "<";
        }
        if (countColumn) {
            const double f = lifeProbabilityPlotMissing(c.failures) ? 0.0 : c.failures,
                         n = lifeProbabilityPlotMissing(c.censored) ? 0.0 : c.censored;
            const INT4 df = digits(f), dc = digits(n);
            line += mTrimmed(formatted(f + 0.1, df, 0)) + "/" + mTrimmed(formatted(n + 0.1, dc, 0)) + "<";
            layout.failureColumnWidth = std::max(layout.failureColumnWidth, df + dc);
        }
        layout.tableLines.push_back(line);
    }
}

void mAdjustAxisRange(bool log, double& minimum, double& maximum) {
    if (lifeProbabilityPlotMissing(minimum) || lifeProbabilityPlotMissing(maximum))
        return;
    if (log) {
        if (!(minimum > 0.0) || !(maximum > 0.0))
            return;
        double lo = std::log10(minimum), hi = std::log10(maximum);
        const double span = hi - lo;
        if (span < 0.5) {
            lo -= 0.02 * span;
            hi += 0.02 * span;
        }
        // The scale of the logarithms themselves, a linear one without margins (the log form of
        // the scale routine takes the data, not their logarithms: given these, it would take
        // their logarithms again).
        ScaleSettings logs;
        logs.MNLS = logs.MXLS = logs.MNUS = logs.MXUS = 0.0;
        const ScaleResult scale = mComputeAxisScale(logs, lo, hi);
        minimum = std::pow(10.0, scale.SMIN);
        maximum = std::pow(10.0, scale.SMAX);
        return;
    }
    double a = minimum, b = maximum;
    mComputeDefaultScale(minimum, maximum, 0, a, b);
    minimum = a;
    maximum = b;
}

namespace {

// Folds the values of `values` (those whose window value lies in [low, high] when a window is
// given, and only positive ones on a log axis) into the running range.
void foldRange(bool log, const std::vector<double>& values, double& minimum, double& maximum,
               const std::vector<double>* window = nullptr, double low = -kMissingValue,
               double high = kMissingValue) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double v = values[k];
        if (lifeProbabilityPlotMissing(v) || (log && !(v > 0.0)))
            continue;
        if (window != nullptr) {
            const double w = k < window->size() ? (*window)[k] : kMissingValue;
            if (lifeProbabilityPlotMissing(w) || w < low || w > high)
                continue;
        }
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
}

} // namespace

bool mProbabilityPlotRanges(const LifePlotSettings& s, const std::vector<LifePlotCurve>& curves, bool xLog,
                            LifePlotLayout& layout) {
    double xMin = kMissingValue, xMax = -kMissingValue, yMin = kMissingValue, yMax = -kMissingValue;
    bool started = false;
    layout.curvesEnd = false;
    const INT4 kind = s.kind;
    for (const LifePlotCurve& c : curves) {
        if (probabilityKind(kind)) {
            if (s.xminGiven && s.xmaxGiven)
                continue;
            foldRange(false, c.fitY, yMin, yMax);
            foldRange(false, c.dataY, yMin, yMax);
            if (s.confidenceLines) {
                foldRange(xLog, c.lower, xMin, xMax);
                foldRange(xLog, c.upper, xMin, xMax);
            }
            foldRange(xLog, c.fitX, xMin, xMax);
            foldRange(xLog, c.dataX, xMin, xMax);
        } else if (kind == LIFE_PLOT_SURVIVAL || kind == LIFE_PLOT_HAZARD) {
            foldRange(false, c.fitX, xMin, xMax);
            if (s.confidenceLines) {
                foldRange(false, c.lower, yMin, yMax);
                foldRange(false, c.upper, yMin, yMax);
            }
            foldRange(false, c.fitY, yMin, yMax);
            if (s.cumulative) {
                foldRange(false, c.dataX, xMin, xMax);
                foldRange(false, c.dataY, yMin, yMax);
            }
        } else if (nonparametricKind(kind)) {
            double own = -kMissingValue, ownMin = kMissingValue;
            foldRange(false, c.fitX, ownMin, own);
            foldRange(false, c.fitX, xMin, xMax);
            // the window starts at the last time below the user's minimum
            double w = s.xminGiven ? s.xmin : -kMissingValue;
            if (s.xminGiven) {
                double below = -kMissingValue;
                for (double t : c.fitX)
                    if (!lifeProbabilityPlotMissing(t) && t < s.xmin)
                        below = std::max(below, t);
                if (below > -kMissingValue)
                    w = below;
            }
            const double high = s.xmaxGiven ? s.xmax : kMissingValue;
            if (s.confidenceLines) {
                foldRange(false, c.lower, yMin, yMax, &c.fitX, w, high);
                foldRange(false, c.upper, yMin, yMax, &c.fitX, w, high);
            }
            foldRange(false, c.fitY, yMin, yMax, &c.fitX, w, high);
            if (s.xminGiven && own > s.xmin)
                started = true;
        }
    }
    if (kind == LIFE_PLOT_NP_SURVIVAL) {
        if (started)
            yMax = 1.0;
        if (s.xmaxGiven && !curves.empty())
            for (const LifePlotCurve& c : curves)
                if (!lifeProbabilityPlotMissing(c.endTime) && c.endTime <= s.xmax) {
                    yMin = 0.0;
                    layout.curvesEnd = true;
                }
    } else if (kind == LIFE_PLOT_NP_HAZARD && started) {
        yMin = 0.0;
    }
    if (s.xminGiven)
        xMin = s.xmin;
    if (s.xmaxGiven)
        xMax = s.xmax;
    if (!(xMin < xMax)) {
        mQueueMessage(MSG_LIFE_NO_PLOT_REGION, ERROR_MSG);
        return false;
    }
    if (probabilityKind(kind)) {
        if (s.xminGiven && !lifeProbabilityPlotMissing(s.yAtXmin))
            yMin = s.yAtXmin;
        if (s.xmaxGiven && !lifeProbabilityPlotMissing(s.yAtXmax))
            yMax = s.yAtXmax;
    }
    if (xLog || !s.xminGiven || !s.xmaxGiven) {
        mAdjustAxisRange(xLog, xMin, xMax);
        if (!xLog) {
            if (s.xminGiven)
                xMin = s.xmin;
            if (s.xmaxGiven)
                xMax = s.xmax;
        }
    }
    if (yMin > yMax) { // no value on the probability axis
        yMin = 0.0;
        yMax = 1.0;
    }
    mAdjustAxisRange(false, yMin, yMax);
    layout.xMin = std::max(xMin, -1.0e18);
    layout.yMin = std::max(yMin, -1.0e18);
    layout.xMax = std::min(xMax, 1.0e18);
    layout.yMax = std::min(yMax, 1.0e18);
    return true;
}

void mExtendStepCurvesToMin(const LifePlotSettings& s, std::vector<LifePlotCurve>& curves) {
    for (LifePlotCurve& c : curves) {
        const bool start = s.xminGiven && !c.fitX.empty() && !lifeProbabilityPlotMissing(c.fitX.front()) &&
                           c.fitX.front() > s.xmin;
        c.fitX.push_back(start ? s.xmin : kMissingValue);
        c.fitY.push_back(start ? (s.kind == LIFE_PLOT_NP_SURVIVAL ? 1.0 : 0.0) : kMissingValue);
        if (s.confidenceLines && s.kind == LIFE_PLOT_NP_SURVIVAL) {
            c.lower.resize(c.fitX.size() - 1, kMissingValue);
            c.upper.resize(c.fitX.size() - 1, kMissingValue);
            c.lower.push_back(start ? 1.0 : kMissingValue);
            c.upper.push_back(start ? 1.0 : kMissingValue);
        }
    }
}

void mExtendSurvivalCurvesToMax(const LifePlotSettings& s, bool curvesEnd,
                                std::vector<LifePlotCurve>& curves) {
    const bool limits = s.confidenceLines;
    for (LifePlotCurve& c : curves) {
        const std::size_t N = c.fitX.size(); // the point added last is N; the curve's last is N - 1
        if (N < 2)
            continue;
        const std::size_t last = N - 2;
        double carried = c.fitY[last];
        double carriedLower = limits && last < c.lower.size() ? c.lower[last] : kMissingValue;
        double carriedUpper = limits && last < c.upper.size() ? c.upper[last] : kMissingValue;
        if (curvesEnd && s.xmaxGiven && !lifeProbabilityPlotMissing(c.endTime) && c.endTime <= s.xmax) {
            c.fitX.push_back(c.endTime);
            c.fitY.push_back(0.0);
            carried = carriedLower = carriedUpper = 0.0;
            if (limits) {
                c.lower.push_back(0.0);
                c.upper.push_back(0.0);
            }
        } else {
            c.fitX.push_back(kMissingValue);
            c.fitY.push_back(kMissingValue);
            if (limits) {
                c.lower.push_back(kMissingValue);
                c.upper.push_back(kMissingValue);
            }
        }
        const bool run = s.xmaxGiven && !lifeProbabilityPlotMissing(c.fitX[last]) && c.fitX[last] < s.xmax;
        c.fitX.push_back(run ? s.xmax : kMissingValue);
        c.fitY.push_back(run ? carried : kMissingValue);
        if (limits) {
            c.lower.push_back(run ? carriedLower : kMissingValue);
            c.upper.push_back(run ? carriedUpper : kMissingValue);
        }
    }
}

void mFittedProbabilityLine(const LifeFittedModel& model, const std::vector<double>& grid, double z,
                            bool limits, LifePlotCurve& curve) {
    curve.fitX.clear();
    curve.fitY.clear();
    curve.lower.clear();
    curve.upper.clear();
    for (double p : grid) {
        const LifeEstimate e = mEvaluatePercentile(model, {1.0}, p, z);
        curve.fitX.push_back(e.estimate);
        curve.fitY.push_back(mProbabilityAxisValue(model.distribution, p));
        if (limits) {
            curve.lower.push_back(e.lower);
            curve.upper.push_back(e.upper);
        }
    }
}

namespace {

// ---- the request

// The text size of the statistics table's rows. Its rows stand 0.03 of the page apart (the rows of
// a pair, such as Median and IQR); at 0.7 the rows of a pair touched, at 0.6 a blank of a third of
// a row's height stands between them.
constexpr double kStatisticsTextSize = 0.6;

struct RequestColumns {
    INT4 groupList = 0; // integer area: the one grouping column
    INT4 fitX = 0, fitY = 0, fitGroup = 0, dataX = 0, dataY = 0, dataGroup = 0, lower = 0, upper = 0;
    INT4 tickLabels = 0;
    INT4 fitRows = 0, dataRows = 0;
};

INT4 groupList(INT4 column) {
    INT4 list = 0;
    mAllocWorkArea(1, WORK_INTEGER, list);
    if (list > 0)
        g_CellStore.setInteger(list + 1, column);
    return list;
}

// The values of every curve one after the other (a curve without values gives one missing row),
// with the curve's number in `groups`.
std::vector<double> joined(const std::vector<LifePlotCurve>& curves,
                           std::vector<double> LifePlotCurve::*member,
                           const std::vector<double>& (*rowsOf)(const LifePlotCurve&), bool log,
                           std::vector<double>* groups) {
    std::vector<double> out;
    for (std::size_t j = 0; j < curves.size(); ++j) {
        const std::vector<double>& values = curves[j].*member;
        const std::size_t rows = std::max<std::size_t>(rowsOf(curves[j]).size(), 1);
        for (std::size_t k = 0; k < rows; ++k) {
            const double v = k < values.size() ? values[k] : kMissingValue;
            out.push_back(log ? mPositiveOrMissing(true, v) : v);
            if (groups != nullptr)
                groups->push_back(static_cast<double>(j + 1));
        }
    }
    return out;
}

const std::vector<double>& fittedRows(const LifePlotCurve& c) {
    return c.fitX;
}

void lineItems(INT4 n, bool cycleTypes) {
    std::vector<double> types, colours;
    for (INT4 j = 0; j < std::max<INT4>(n, 1); ++j) {
        types.push_back(cycleTypes ? j % 4 + 1 : 1);
        colours.push_back(kColours[j % 5]);
    }
    mAddValueListItem(g_GraphRequest.lastRecord, 103, static_cast<INT4>(types.size()), types.data(),
                      g_CellStore);
    mAddValueListItem(g_GraphRequest.lastRecord, 104, static_cast<INT4>(colours.size()), colours.data(),
                      g_CellStore);
}

struct Builder {
    const LifePlotSettings& s;
    const std::vector<LifePlotCurve>& curves;
    const LifePlotLayout& layout;
    RequestColumns cols;
    bool anyData = false, someWithout = false;
    double dataRight = 0.8;

    // `overlay`: a graph drawn over the first one, without a frame of its own.
    void regions(bool overlay) {
        g_GraphKeywordSettings.frameOff = overlay ? 1 : 0;
        // the page of the first graph; an overlay's own page would cover it
        if (!overlay) {
            mAddRegionRecord(GREC_PAGE_REGION, 0.0, 1.0, 0.0, 1.0);
            mAddValueListItem(112, {0});
        }
        mAddRegionRecord(GREC_DATA_REGION, 0.15, dataRight, 0.15, 0.82);
        g_GraphState.xMinimum = layout.xMin;
        g_GraphState.xMaximum = layout.xMax;
        g_GraphState.yMinimum = layout.yMin;
        g_GraphState.yMaximum = layout.yMax;
        // the plot's own table replaces the graph engine's legend of the groups
        g_LegendBoxState = 1;
        g_AxisScaleState.log[0] = layout.xLog ? 1 : 0;
        g_AxisScaleState.log[1] = layout.yLog ? 1 : 0;
    }

    // Titles, the description lines and the legend: the annotation of the graph with the axes.
    void annotation() {
        // the title lines stack downwards from the top of the page
        mAddTextRecord(requestText(layout.longTitle));
        mAddValueListItem(1072, {1.1});
        mAddCodedItem(1076, 0.0, -0.015);
        mAddTextRecord(requestText(layout.distributionLine));
        mAddValueListItem(1072, {0.8});
        mAddTextRecord(requestText(layout.censoringLine));
        mAddValueListItem(1072, {0.8});
        if (s.kind == LIFE_PLOT_RELATION) {
            relationLegends();
            return;
        }
        if (s.legendKind == 1) {
            for (std::size_t i = 0; i < layout.rowLabels.size(); ++i) {
                label(mTrimmed(layout.rowLabels[i]), 0.815, layout.rowY[i]);
                mAddValueListItem(1072, {kStatisticsTextSize});
                mAddPairItem(1, 0);
                label(mTrimmed(layout.rowValues[i]), 0.91, layout.rowY[i]);
                mAddValueListItem(1072, {kStatisticsTextSize});
                mAddPairItem(1, 0);
            }
            if (layout.lowerNote)
                note(0.815, layout.rowY.empty() ? 0.78 : layout.rowY.back() - 0.1);
            return;
        }
        // the problem table: the curve's label, then its cells, in the curve's colour
        const double left = dataRight + 0.015;
        double y = 0.78;
        for (std::size_t j = 0; j < layout.tableLines.size(); ++j) {
            const bool header = j == 0;
            std::string text = header ? "" : curves[j - 1].label;
            if (text.size() > 10)
                text.resize(10);
            const INT4 colour = header ? 0 : kColours[(j - 1) % 5];
            if (!text.empty())
                cell(text, left, y, colour);
            tableLine(layout.tableLines[j], left + 0.085, y, colour);
            y -= header ? 0.04 : 0.035;
        }
        if (layout.lowerNote)
            note(left, y - 0.065);
    }

    // The data units of the figure position (x, y) on the scales that the axis limits give over
    // the data region.
    void toData(double x, double y, double& dx, double& dy) const {
        const double fx = (x - 0.15) / (dataRight - 0.15), fy = (y - 0.15) / (0.82 - 0.15);
        dx = layout.xMin + fx * (layout.xMax - layout.xMin);
        if (layout.xLog && layout.xMin > 0.0 && layout.xMax > 0.0) {
            const double a = std::log10(layout.xMin), b = std::log10(layout.xMax);
            dx = std::pow(10.0, a + fx * (b - a));
        }
        dy = layout.yMin + fy * (layout.yMax - layout.yMin);
        if (layout.yLog && layout.yMin > 0.0 && layout.yMax > 0.0) {
            const double a = std::log10(layout.yMin), b = std::log10(layout.yMax);
            dy = std::pow(10.0, a + fy * (b - a));
        }
    }

    // A text record's position is in data units.
    void label(const std::string& text, double x, double y) {
        double dx = 0.0, dy = 0.0;
        toData(x, y, dx, dy);
        mAddLabelRecord(requestText(text), dx, dy);
    }

    // A legend entry's line: a short piece of the line's type and colour from figure x to x2 at y.
    void lineSample(double x, double x2, double y, double type, double colour) {
        double xs[2], ys[2];
        toData(x, y, xs[0], ys[0]);
        toData(x2, y, xs[1], ys[1]);
        mAddArrayPairRecord(GREC_LINES, 2, xs, ys);
        mAddValueListItem(103, {type});
        mAddValueListItem(104, {colour});
    }

    // The relation plot's legends beside the data region. One group: each percent's line with its
    // label. Several groups: each group's line style (and its failures' symbol) with its label,
    // and below it "Percentiles" and the percents in two columns of five.
    void relationLegends() {
        const INT4 n = static_cast<INT4>(curves.size());
        const INT4 groups = std::max<INT4>(s.relationGroups, 1);
        const INT4 percents = std::max<INT4>(n / groups, 1);
        const auto styleOf = [this](INT4 line, double& type, double& colour) {
            type = static_cast<INT4>(s.lineTypes.size()) > line ? s.lineTypes[static_cast<std::size_t>(line)]
                                                                : 1.0;
            colour = static_cast<INT4>(s.lineColours.size()) > line
                         ? s.lineColours[static_cast<std::size_t>(line)]
                         : 1.0;
        };
        const double x1 = 0.82, x2 = 0.915;
        if (groups == 1) {
            if (n < 2)
                return;
            double y = 0.78;
            for (INT4 j = 0; j < n; ++j, y -= 0.035) {
                double type = 1.0, colour = 1.0;
                styleOf(j, type, colour);
                lineSample(x1, x1 + 0.045, y + 0.008, type, colour);
                const std::string text = j < static_cast<INT4>(s.relationPercentLabels.size())
                                             ? mTrimmed(s.relationPercentLabels[static_cast<std::size_t>(j)])
                                             : curves[static_cast<std::size_t>(j)].label;
                label(text, x1 + 0.055, y);
                mAddValueListItem(1072, {0.7});
                mAddPairItem(1, 0);
            }
            return;
        }
        // the groups, from the top down to the percent list
        double y = 0.78;
        for (INT4 g = 0; g < groups; ++g, y -= 0.035) {
            double type = 1.0, colour = 1.0;
            styleOf(g * percents, type, colour);
            lineSample(x1, x1 + 0.045, y + 0.008, type, colour);
            std::string text = g < static_cast<INT4>(s.relationGroupLabels.size())
                                   ? mTrimmed(s.relationGroupLabels[static_cast<std::size_t>(g)])
                                   : std::to_string(g + 1);
            if (text.size() > 12)
                text.resize(12);
            for (INT4 j = 0; j < percents; ++j) {
                // the group's failures are drawn with its symbol: the legend shows it on the line
                const std::size_t line = static_cast<std::size_t>(g * percents + j);
                if (line >= curves.size() || curves[line].dataX.empty())
                    continue;
                double px = 0.0, py = 0.0;
                toData(x1 + 0.0225, y + 0.008, px, py);
                mAddArrayPairRecord(GREC_SYMBOLS, 1, &px, &py);
                mAddValueListItem(100, {kSymbols[g % 10]});
                mAddValueListItem(101, {static_cast<double>(kColours[g % 5])});
                mAddValueListItem(102, {kSymbolSizes[g % 5]});
                break;
            }
            label(text, x1 + 0.055, y);
            mAddValueListItem(1072, {0.7});
            mAddPairItem(1, 0);
        }
        static const double kRows[6] = {0.34, 0.31, 0.28, 0.25, 0.22, 0.375};
        label("Percentiles", x1, kRows[5]);
        mAddValueListItem(1072, {0.7});
        mAddPairItem(1, 0);
        for (std::size_t j = 0; j < 10 && j < s.relationPercentLabels.size(); ++j) {
            const std::string text = mTrimmed(s.relationPercentLabels[j]);
            if (text.empty())
                continue;
            label(text, j < 5 ? x1 : x2, kRows[j % 5]);
            mAddValueListItem(1072, {0.7});
            mAddPairItem(1, 0);
        }
    }

    // The note of lower-bound-only intervals, in two lines so that it stays on the page beside
    // the table.
    void note(double x, double y) {
        const std::string text = mTrimmed(layout.lowerNoteText);
        const std::size_t cut = text.rfind(' ', text.size() / 2 + 1);
        const std::vector<std::string> lines =
            cut == std::string::npos ? std::vector<std::string>{text}
                                     : std::vector<std::string>{text.substr(0, cut), text.substr(cut + 1)};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            label(lines[i], x, y - 0.035 * static_cast<double>(i));
            mAddValueListItem(1072, {0.7});
            mAddPairItem(1, 0);
        }
    }

    void cell(const std::string& text, double x, double y, INT4 colour) {
        label(text, x, y);
        mAddValueListItem(1072, {0.65});
        mAddPairItem(1, 0);
        if (colour > 0)
            mAddValueListItem(1071, {static_cast<double>(colour)});
    }

    // One table line: every "<" ends a cell.
    void tableLine(const std::string& line, double x, double y, INT4 colour) {
        std::size_t from = 0;
        INT4 index = 0;
        for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', from)) {
            const std::string text = mTrimmed(line.substr(from, at - from));
            if (!text.empty())
                cell(text, x, y, colour);
            x += 0.075;
            ++index;
            from = at + 1;
        }
    }

    void axes() {
        mAddCode26Record(1, kMissingValue, kMissingValue);
        mAddTextItem(requestText(layout.xLabel));
        mAddValueListItem(1072, {1.0});
        mAddCode26Record(2, kMissingValue, kMissingValue);
        mAddTextItem(requestText(layout.yLabel));
        mAddValueListItem(1072, {1.0});
        if (s.kind == LIFE_PLOT_RELATION && !s.relationTicks.empty()) {
            mAddCode28Record(1, s.relationTicks);
            if (cols.tickLabels > 0)
                mAddTextColumnItem(g_GraphRequest.lastRecord, cols.tickLabels, g_CellStore);
        } else {
            mAddCode28Record(1);
        }
        mAddCode281Item(g_GraphRequest.lastRecord, 0.01, 0.005, g_CellStore);
        mAddValueListItem(1072, {0.7});
        if (probabilityKind(s.kind)) {
            mAddCode28Record(2, layout.ticks.positions);
            if (cols.tickLabels > 0)
                mAddTextColumnItem(g_GraphRequest.lastRecord, cols.tickLabels, g_CellStore);
        } else {
            mAddCode28Record(2);
        }
        mAddCodedItem(1076, -0.017, 0.0);
        mAddCode281Item(g_GraphRequest.lastRecord, 0.01, 0.005, g_CellStore);
        mAddValueListItem(1072, {0.7});
        for (INT4 axis = 1; axis <= 2; ++axis) {
            mAddCode30Record(g_GraphRequest.lastRecord, axis, g_CellStore);
            mAddValueListItem(103, {3});
            mAddValueListItem(104, {14});
        }
    }

    void lineGroup(bool confidence) {
        const INT4 n = static_cast<INT4>(curves.size());
        if (s.legendKind == 1 && n == 1) {
            mAddTwoWordRecord(GREC_CONNECT_ELEMENT, 0, 0);
            mAddValueListItem(103, {confidence ? 2.0 : 1.0});
            mAddValueListItem(104, {1});
        } else {
            mAddTwoWordRecord(GREC_CONNECT_ELEMENT, 1, cols.groupList);
            if (static_cast<INT4>(s.lineTypes.size()) >= n && static_cast<INT4>(s.lineColours.size()) >= n) {
                mAddValueListItem(g_GraphRequest.lastRecord, 103, n, s.lineTypes.data(), g_CellStore);
                mAddValueListItem(g_GraphRequest.lastRecord, 104, n, s.lineColours.data(), g_CellStore);
            } else {
                lineItems(n, !probabilityKind(s.kind) || someWithout);
            }
        }
        if (nonparametricKind(s.kind)) {
            mAddOneWordItem(g_GraphRequest.lastRecord, GITEM_ORDER, 1, g_CellStore);
            mAddOneWordItem(g_GraphRequest.lastRecord, GITEM_STEP, 1, g_CellStore);
        } else {
            mAddOneWordItem(g_GraphRequest.lastRecord, GITEM_ORDER, probabilityKind(s.kind) ? 2 : 1,
                            g_CellStore);
        }
    }

    void pointGroup() {
        const INT4 n = static_cast<INT4>(curves.size());
        if (n == 1) {
            mAddTwoWordRecord(GREC_SYMBOL_ELEMENT, 0, 0);
            mAddCode505ListItem({6});
            mAddValueListItem(507, {0.5});
            mAddValueListItem(506, {1});
            return;
        }
        mAddTwoWordRecord(GREC_SYMBOL_ELEMENT, 1, cols.groupList);
        std::vector<double> symbols, sizes, colours;
        for (INT4 j = 0; j < n; ++j) {
            symbols.push_back(kSymbols[j % 10]);
            sizes.push_back(kSymbolSizes[j % 5]);
            colours.push_back(kColours[j % 5]);
        }
        mAddCode505ListItem(g_GraphRequest.lastRecord, n, symbols.data(), g_CellStore);
        mAddValueListItem(g_GraphRequest.lastRecord, 507, n, sizes.data(), g_CellStore);
        mAddValueListItem(g_GraphRequest.lastRecord, 506, n, colours.data(), g_CellStore);
    }

    bool graph(INT4 x, INT4 y, INT4 rows) {
        mResetGraphRequest();
        g_GraphRequest.lastGraph = 0;
        mAddGraphToRequest(g_GraphRequest.lastGraph, x, y, mGetVarOffsetByRef(COLUMN_VARIABLE, x),
                           mGetVarOffsetByRef(COLUMN_VARIABLE, y), rows, 0, 0, g_CellStore);
        return mGetErrorCount() == 0;
    }
};

INT4 lifeProbabilityPlotStoreColumn(const std::vector<double>& values) {
    return mStoreTempColumn(values.data(), static_cast<INT4>(values.size()));
}

// Both lists in the order of `key`.
void orderBy(std::vector<double>& key, std::vector<double>& other) {
    std::vector<std::size_t> order(key.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    std::vector<double> a, b;
    for (std::size_t k : order) {
        a.push_back(key[k]);
        b.push_back(other[k]);
    }
    key = a;
    other = b;
}

// The run in time order as a step function: each value holds until the next time.
void stepAfter(std::vector<double>& xs, std::vector<double>& ys) {
    orderBy(xs, ys);
    std::vector<double> sx, sy;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (k > 0) {
            sx.push_back(xs[k]);
            sy.push_back(ys[k - 1]);
        }
        sx.push_back(xs[k]);
        sy.push_back(ys[k]);
    }
    xs = sx;
    ys = sy;
}

// The points of one curve's column pair that a graph can show (both values present, and a
// positive x on a logarithmic axis).
void presentPairs(const std::vector<double>& xs, const std::vector<double>& ys, bool xLog,
                  std::vector<double>& px, std::vector<double>& py) {
    px.clear();
    py.clear();
    for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k) {
        if (lifeProbabilityPlotMissing(xs[k]) || lifeProbabilityPlotMissing(ys[k]) ||
            (xLog && !(xs[k] > 0.0)))
            continue;
        px.push_back(xs[k]);
        py.push_back(ys[k]);
    }
}

void buildRequest(const LifePlotSettings& s, const std::vector<LifePlotCurve>& curves,
                  const LifePlotLayout& layout) {
    Builder b{s, curves, layout, {}, false, false, 0.8};
    const INT4 n = static_cast<INT4>(curves.size());
    if (n < 1) {
        mPutInternalError("LIFEMP", probabilityKind(s.kind) ? "021900" : "138100");
        return;
    }
    std::size_t fitted = 0, data = 0;
    for (const LifePlotCurve& c : curves) {
        fitted += std::max<std::size_t>(c.fitX.size(), 1);
        data += std::max<std::size_t>(c.dataX.size(), 1);
        b.anyData = b.anyData || !c.dataX.empty();
        b.someWithout = b.someWithout || c.dataX.empty();
    }
    if (!probabilityKind(s.kind) && s.kind != LIFE_PLOT_RELATION && !s.cumulative) {
        b.anyData = false;
        b.someWithout = false;
    }
    if (s.kind == LIFE_PLOT_RELATION)
        b.someWithout = false;
    // the record area holds the plot points and the confidence lines as records and a legend
    // line per curve: sized from them, never below the request's usual area
    std::size_t words = 600;
    for (const LifePlotCurve& curve : curves)
        words += 2 * (curve.dataX.size() + curve.lower.size() + curve.upper.size()) + 160;
    mOpenGraphRequestWithArea(-1, static_cast<INT4>(std::min<std::size_t>(words, 1000000)));
    if (mGetErrorCount() > 0) {
        mCloseGraphRequest();
        return;
    }
    if (mCheckWorkSpace(static_cast<INT4>(6 * fitted + 4 * data + 500)) != 1) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        mCloseGraphRequest();
        return;
    }
    if (s.kind == LIFE_PLOT_RELATION)
        b.dataRight = 0.8;
    else if (s.legendKind != 1)
        b.dataRight = nonparametricKind(s.kind) ? 0.75 : probabilityKind(s.kind) ? 0.6 : 0.67;
    else if (probabilityKind(s.kind))
        b.dataRight = 0.8 - 0.01 * layout.failureColumnWidth;
    // the graph's data are the fitted lines, grouped by curve
    RequestColumns& c = b.cols;
    std::vector<double> fitGroups;
    c.fitX = lifeProbabilityPlotStoreColumn(
        joined(curves, &LifePlotCurve::fitX, fittedRows, layout.xLog, &fitGroups));
    c.fitY = lifeProbabilityPlotStoreColumn(
        joined(curves, &LifePlotCurve::fitY, fittedRows, layout.yLog, nullptr));
    c.fitGroup = lifeProbabilityPlotStoreColumn(fitGroups);
    c.fitRows = static_cast<INT4>(fitGroups.size());
    const std::vector<std::string>& tickLabels =
        s.kind == LIFE_PLOT_RELATION ? s.relationTickLabels : layout.ticks.labels;
    if ((probabilityKind(s.kind) || s.kind == LIFE_PLOT_RELATION) && !tickLabels.empty()) {
        INT4 offset = 0;
        c.tickLabels = mAllocTempTextColumn(static_cast<INT4>(tickLabels.size()), 7, offset);
        for (std::size_t k = 0; k < tickLabels.size() && c.tickLabels > 0; ++k)
            mSetTextCell(static_cast<INT4>(k + 1), c.tickLabels, 7,
                         lifeProbabilityPlotPadded(mTrimmed(tickLabels[k]), 7).c_str(), g_CellStore);
    }
    if (mGetErrorCount() > 0 || c.fitX <= 0 || c.fitY <= 0 || c.fitGroup <= 0) {
        mCloseGraphRequest();
        return;
    }
    mMarkRequestText(requestText(layout.shortTitle));
    mClearGraphRequestState();
    if (b.graph(c.fitX, c.fitY, c.fitRows)) {
        c.groupList = groupList(c.fitGroup);
        mBeginRequestRecords();
        b.regions(false);
        b.annotation();
        b.axes();
        b.lineGroup(false);
        std::vector<double> px, py;
        for (INT4 j = 0; j < n; ++j) {
            const LifePlotCurve& curve = curves[static_cast<std::size_t>(j)];
            const double colour = static_cast<INT4>(s.lineColours.size()) > j
                                      ? s.lineColours[static_cast<std::size_t>(j)]
                                  : n == 1 ? 1.0
                                           : kColours[j % 5];
            const double limitType =
                static_cast<INT4>(s.limitTypes.size()) > j ? s.limitTypes[static_cast<std::size_t>(j)] : 2.0;
            // the plot points
            presentPairs(curve.dataX, curve.dataY, layout.xLog, px, py);
            if (s.kind == LIFE_PLOT_RELATION && !px.empty()) {
                // the failures: black dots with one group, else the group's symbol and colour
                const INT4 groups = std::max<INT4>(s.relationGroups, 1);
                const INT4 g = j / std::max<INT4>(n / groups, 1);
                mAddArrayPairRecord(GREC_SYMBOLS, static_cast<INT4>(px.size()), px.data(), py.data());
                mAddValueListItem(100, {groups == 1 ? 6.0 : kSymbols[g % 10]});
                mAddValueListItem(101, {groups == 1 ? 1.0 : static_cast<double>(kColours[g % 5])});
                mAddValueListItem(102, {groups == 1 ? 0.5 : kSymbolSizes[g % 5]});
            } else if (b.anyData && !px.empty()) {
                mAddArrayPairRecord(GREC_SYMBOLS, static_cast<INT4>(px.size()), px.data(), py.data());
                mAddValueListItem(100, {n == 1 || b.someWithout ? 6.0 : kSymbols[j % 10]});
                mAddValueListItem(101, {colour});
                mAddValueListItem(102, {n == 1 || b.someWithout ? 0.5 : kSymbolSizes[j % 5]});
            }
            // the confidence lines: times at the fitted positions, or probabilities at the fitted
            // times; the step curves step as the fitted curve does
            if (!s.confidenceLines)
                continue;
            for (const std::vector<double>* limit : {&curve.lower, &curve.upper}) {
                if (probabilityKind(s.kind))
                    presentPairs(*limit, curve.fitY, layout.xLog, px, py);
                else
                    presentPairs(curve.fitX, *limit, false, px, py);
                if (nonparametricKind(s.kind))
                    stepAfter(px, py);
                else if (probabilityKind(s.kind))
                    orderBy(py, px);
                else
                    orderBy(px, py);
                if (px.size() < 2)
                    continue;
                mAddArrayPairRecord(GREC_LINES, static_cast<INT4>(px.size()), px.data(), py.data());
                mAddValueListItem(103, {limitType});
                mAddValueListItem(104, {colour});
            }
        }
        mRunPlotElementsRequest();
    }
    mCloseGraphRequest();
}

// The ranges of a relation plot: the accelerating variable (with the reciprocal axis's first and
// last tick) and the times of the lines, their limits and the failures.
bool relationRanges(const LifePlotSettings& s, const std::vector<LifePlotCurve>& curves,
                    LifePlotLayout& layout) {
    double xMin = kMissingValue, xMax = -kMissingValue, yMin = kMissingValue, yMax = -kMissingValue;
    for (const LifePlotCurve& c : curves) {
        foldRange(layout.xLog, c.fitX, xMin, xMax);
        foldRange(layout.xLog, c.dataX, xMin, xMax);
        foldRange(layout.yLog, c.fitY, yMin, yMax);
        foldRange(layout.yLog, c.dataY, yMin, yMax);
        if (s.confidenceLines) {
            foldRange(layout.yLog, c.lower, yMin, yMax);
            foldRange(layout.yLog, c.upper, yMin, yMax);
        }
    }
    if (!s.relationTicks.empty()) {
        xMin = std::min(xMin, *std::min_element(s.relationTicks.begin(), s.relationTicks.end()));
        xMax = std::max(xMax, *std::max_element(s.relationTicks.begin(), s.relationTicks.end()));
    }
    if (!(xMin < xMax) || !(yMin <= yMax)) {
        mQueueMessage(MSG_LIFE_NO_PLOT_REGION, ERROR_MSG);
        return false;
    }
    if (s.relationTicks.empty()) {
        mAdjustAxisRange(layout.xLog, xMin, xMax);
    } else {
        const double d = 0.02 * (xMax - xMin);
        xMin -= d;
        xMax += d;
    }
    if (yMin == yMax) {
        yMin = layout.yLog ? yMin / 2.0 : yMin - 1.0;
        yMax = layout.yLog ? yMax * 2.0 : yMax + 1.0;
    }
    mAdjustAxisRange(layout.yLog, yMin, yMax);
    layout.xMin = std::max(xMin, -1.0e18);
    layout.xMax = std::min(xMax, 1.0e18);
    layout.yMin = std::max(yMin, -1.0e18);
    layout.yMax = std::min(yMax, 1.0e18);
    return true;
}

std::vector<LifePlotDrawn> g_drawnPlots;

} // namespace

const std::vector<LifePlotDrawn>& mDrawnLifePlots() {
    return g_drawnPlots;
}

void mClearDrawnLifePlots() {
    g_drawnPlots.clear();
}

void mPrintPlotColumns(const std::string& title, const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>* lower, const std::vector<double>* upper, bool withX) {
    mLinePutText(title);
    mLineEnd();
    mLineEnd();
    for (std::size_t k = 0; k < y.size(); ++k) {
        for (const std::vector<double>* column : {withX ? &x : nullptr, &y, lower, upper}) {
            if (column == nullptr)
                continue;
            mLinePutFixed(k < column->size() ? (*column)[k] : kMissingValue, 18, 12);
            mLineSkip(2);
        }
        mLineEnd();
    }
    mLineEnd();
}

void mDrawProbabilityPlot(const LifePlotSettings& s, std::vector<LifePlotCurve>& curves,
                          LifePlotLayout& layout) {
    layout = LifePlotLayout{};
    const INT4 kind = s.kind;
    if (kind < 0 || kind > 7)
        return;
    static const char* const kShort[] = {"ProbPlot for ",
                                         "ProbPlot for CSResids of ",
                                         "ProbPlot for SResids of ",
                                         "Parametric SurvPlot for ",
                                         "Nonparametric SurvPlot for ",
                                         "Parametric HazPlot for ",
                                         "Nonparametric HazPlot for "};
    static const char* const kLong[] = {"Probability Plot for ",
                                        "Probability Plot for CSResids of ",
                                        "Probability Plot for SResids of ",
                                        "Parametric Survival Plot for ",
                                        "Nonparametric Survival Plot for ",
                                        "Parametric Hazard Plot for ",
                                        "Nonparametric Hazard Plot for "};
    const bool bayesAllowed = kind == 0 || kind == 3 || kind == 5;
    if (kind == LIFE_PLOT_RELATION) {
        layout.shortTitle = mBuildPlotTitle(false, "RelPlot for ", s.responses, 1);
        std::string base = "Relation Plot ";
        if (!s.transforms.empty()) {
            static const char* const kNames[] = {"Linear", "Log 10", "Log e", "Arrhenius", "Inverse Temp"};
            base += "(Fitted ";
            for (std::size_t k = 0; k < s.transforms.size(); ++k) {
                if (k > 0)
                    base += ",";
                const INT4 t = s.transforms[k];
                if (t >= 0 && t <= 4)
                    base += kNames[t];
                else
                    mPutInternalError("LIFEMPUT", "124000");
            }
            base += ") ";
        }
        layout.longTitle = mBuildPlotTitle(false, base + "for ", s.responses, 1);
    } else if (kind == LIFE_PLOT_PROBABILITY && s.individualFits) {
        layout.shortTitle = mBuildPlotTitle(false, kShort[kind], s.responses, s.levelVariables);
        layout.longTitle =
            mBuildPlotTitle(false, "Probability Plot (Individual Fits) for ", s.responses, s.levelVariables);
    } else if (kind == LIFE_PLOT_PROBABILITY && !s.transforms.empty()) {
        // the fitted model at each level of the accelerating variables
        static const char* const kNames[] = {"Linear", "Log 10", "Log e", "Arrhenius", "Inverse Temp"};
        std::string base = "Probability Plot (Fitted ";
        for (std::size_t k = 0; k < s.transforms.size(); ++k)
            base += (k > 0 ? "," : "") +
                    std::string(s.transforms[k] >= 0 && s.transforms[k] <= 4 ? kNames[s.transforms[k]] : "");
        layout.shortTitle = mBuildPlotTitle(false, kShort[kind], s.responses, s.levelVariables);
        layout.longTitle = mBuildPlotTitle(false, base + ") for ", s.responses, s.levelVariables);
    } else if (kind == LIFE_PLOT_SURVIVAL && s.cumulative) {
        layout.shortTitle = mBuildPlotTitle(false, "CumFailPlot for ", s.responses, s.levelVariables);
        layout.longTitle =
            mBuildPlotTitle(false, "Cumulative Failure Plot for ", s.responses, s.levelVariables);
    } else {
        layout.shortTitle =
            mBuildPlotTitle(s.bayes && bayesAllowed, kShort[kind], s.responses, s.levelVariables);
        layout.longTitle =
            mBuildPlotTitle(s.bayes && bayesAllowed, kLong[kind], s.responses, s.levelVariables);
    }
    layout.distributionLine = mDistributionLine(kind, s.historical, s.estimation, s.nonparametric,
                                                s.distribution, s.confidenceText, s.confidence, s.side);
    layout.censoringLine = mCensoringLine(s);
    if (s.labelColumn > 0)
        layout.xLabel = mVariableName(COLUMN_VARIABLE, s.labelColumn).substr(0, 31);
    else if (kind == LIFE_PLOT_COX_SNELL)
        layout.xLabel = "Cox-Snell Residuals";
    else if (kind == LIFE_PLOT_STANDARDIZED)
        layout.xLabel = "Standardized Residuals";
    else
        layout.xLabel = s.xLabel.empty() ? "Time to Failure" : s.xLabel.substr(0, 80);
    layout.yLabel = probabilityKind(kind) ? "Percent" : (kind == 3 || kind == 4) ? "Probability" : "Rate";
    layout.xLog = mDataAxisIsLog(kind, s.distribution);
    if (kind == LIFE_PLOT_RELATION) {
        layout.yLabel = s.yLabel;
        layout.yLog = mDataAxisIsLog(kind, s.distribution);
        layout.xLog = s.relationAxis == 1;
    }
    if (probabilityKind(kind)) {
        layout.ticks = mProbabilityAxisTicks(s.axisDistribution > 0 ? s.axisDistribution : s.distribution,
                                             s.decades, s.top);
        if (mGetErrorCount() > 0)
            return;
    }
    if (kind == LIFE_PLOT_RELATION || (nonparametricKind(kind) && s.legendKind != 1)) {
        // the curves' labels alone
        if (curves.size() > 1)
            layout.tableLines.assign(curves.size() + 1, "");
    } else if (s.legendKind == 1) {
        mStatisticsTable(s, layout);
    } else if (!nonparametricKind(kind)) {
        mProblemTable(s, curves, layout);
    }
    if (s.side == 1 && s.lowerBoundCount > 0) {
        layout.lowerNote = true;
        layout.lowerNoteText = lifeProbabilityPlotPadded(
            "Lower CI for " + std::to_string(std::min<INT4>(s.lowerBoundCount, 10)) + " variables", 60);
    }
    if (kind == LIFE_PLOT_RELATION) {
        if (!relationRanges(s, curves, layout))
            return;
    } else if (!mProbabilityPlotRanges(s, curves, layout.xLog, layout)) {
        return;
    }
    if (nonparametricKind(kind)) {
        mExtendStepCurvesToMin(s, curves);
        if (kind == LIFE_PLOT_NP_SURVIVAL)
            mExtendSurvivalCurvesToMax(s, layout.curvesEnd, curves);
    }
    if (!(kind == 0 && !s.probit && !s.arbitrary && s.legendKind >= 2 && s.legendKind <= 5))
        layout.failureColumnWidth = 0;
    if (s.noRequest)
        return;
    // the record of the last few plots (a long macro draws many)
    if (g_drawnPlots.size() >= 50)
        g_drawnPlots.erase(g_drawnPlots.begin());
    g_drawnPlots.push_back({s, curves, layout});
    if (s.helpId > 0)
        mSetLucidoraGraphId(s.helpId);
    buildRequest(s, curves, layout);
}

#include "doe/factorial/ffactorial_plots.h"

#include "doe/factorial/ffactorial_fit.h"

#include "base/missing_value.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/session_control.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// The axis limits an effects graph set are its own: the graphs drawn after it (the residual
// graphs of the same analysis) scale their axes from their own data.
void clearAxisLimits() {
    g_GraphState.xMinimum = g_GraphState.xMaximum = kMissingValue;
    g_GraphState.yMinimum = g_GraphState.yMaximum = kMissingValue;
}

std::string requestText(std::string text, std::size_t length) {
    if (text.size() > length - 1)
        text.resize(length - 1);
    return text + "<";
}

std::string responseName(INT4 column) {
    std::string s = mFormatVarNameText(COLUMN_VARIABLE, column, 0).substr(0, 8);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// The key of factor letters beside the plot: "A:" and the factor's name, stacked downwards.
void factorKey(const EffectsPlotInput& in, bool horizontalBars, double uLow, double uHigh, double vLow,
               double vHigh) {
    static const char kLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghjklmnopqrstuvwxyz0123456789";
    const INT4 f = static_cast<INT4>(in.factors.size());
    const double d = uHigh - uLow;
    const double u1 = uHigh + 0.05 * d, u2 = uHigh + 0.10 * d;
    const double size = f < 20 ? 0.9 : f < 40 ? 0.8 : 0.6;
    const double r = (vHigh - vLow) * (horizontalBars ? 1.133 : 1.33);
    const double h = r / (f < 20 ? 25.0 : f < 30 ? 30.0 : f + 1.0);
    for (INT4 k = 0; k < f && k < 60; ++k) {
        const double v = vHigh - k * h;
        const std::string letter = std::string(1, kLetters[k]) + ":<";
        const std::string name = padded(responseName(in.factors[static_cast<std::size_t>(k)]), 8) + "<";
        mAddLabelRecord(letter, u1, v);
        mAddValueListItem(1072, {size});
        mAddPairItem(1, 0);
        mAddLabelRecord(name, u2, v);
        mAddValueListItem(1072, {size});
        mAddPairItem(1, 0);
    }
}

// The new graph's window is named after the plot, not after the command that drew it.
void nameNewWindow(std::size_t before, const std::string& title) {
    if (mGraphWindows().size() > before)
        mSetGraphWindowTitle(mGraphWindows().size() - 1, title);
}

} // namespace

std::vector<double> mEffectsNormalScores(const std::vector<double>& values) {
    const std::size_t n = values.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && values[order[j + 1]] == values[order[i]])
            ++j;
        const double r = 0.5 * static_cast<double>((i + 1) + (j + 1));
        for (std::size_t k = i; k <= j; ++k)
            rank[order[k]] = r;
        i = j + 1;
    }
    std::vector<double> z(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double p = (rank[i] - 0.375) / (static_cast<double>(n) + 0.25);
        z[i] = 4.91 * (std::pow(p, 0.14) - std::pow(1.0 - p, 0.14));
    }
    return z;
}

std::string mEffectsAlphaText(double alpha) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%5.3f", alpha);
    std::string s = buffer;
    if (!s.empty())
        s.erase(0, 1);
    if (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

double mEffectsReferenceValue(const EffectsPlotInput& in) {
    if (in.standardized)
        return mTQuantileFromCdf(1.0 - in.alpha / 2.0, in.dfError);
    const INT4 d = static_cast<INT4>(in.values.size()) / 3;
    const double t = mTQuantileFromCdf(1.0 - in.alpha / 2.0, d);
    return t == kMissingValue ? kMissingValue : t * mLenthPseudoStandardError(in.values);
}

void mPlotEffectsNormal(const EffectsPlotInput& in) {
    const INT4 n = static_cast<INT4>(in.values.size());
    if (n < 1) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        return;
    }
    const std::vector<double> z = mEffectsNormalScores(in.values);
    double ymin = *std::min_element(z.begin(), z.end()), ymax = *std::max_element(z.begin(), z.end());
    double xmin = *std::min_element(in.values.begin(), in.values.end());
    double xmax = *std::max_element(in.values.begin(), in.values.end());
    const double pse = in.standardized ? 1.0 : mLenthPseudoStandardError(in.values);
    const double me = mEffectsReferenceValue(in);
    if (in.standardized) {
        xmin = std::min(xmin, ymin);
        xmax = std::max(xmax, ymax);
    } else if (pse > 0.0) {
        xmin = std::min({xmin, pse * ymin, pse * ymax});
        xmax = std::max({xmax, pse * ymin, pse * ymax});
    }
    const double yLow = ymin - 0.05 * (ymax - ymin);
    const double yHigh = ymax + 0.05 * (ymax - yLow);
    double xLow = xmin - 0.05 * (xmax - xmin);
    double xHigh = xmax + 0.05 * (xmax - xLow);
    if (!(xHigh > xLow)) {
        xLow -= 1.0;
        xHigh += 1.0;
    }
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    if (in.standardized) {
        x1 = y1 = ymin;
        x2 = y2 = ymax;
    } else if (pse > 0.0) {
        x1 = std::max(pse * yLow, xLow);
        x2 = std::min(pse * yHigh, xHigh);
        y1 = x1 / pse;
        y2 = x2 / pse;
    }
    const std::string name = responseName(in.response);
    mOpenGraphRequestWithArea(-1, 3000 + 60 * n + 60 * static_cast<INT4>(in.factors.size()));
    if (mCheckWorkSpace(3 * n + 500) < 0) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        mCloseGraphRequest();
        return;
    }
    mMarkRequestText(requestText("Effects Plot for " + name, 80));
    std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i) {
        xs[static_cast<std::size_t>(i)] = in.values[static_cast<std::size_t>(n - 1 - i)];
        ys[static_cast<std::size_t>(i)] = z[static_cast<std::size_t>(n - 1 - i)];
    }
    const INT4 xColumn = mStoreTempColumn(xs.data(), n);
    const INT4 yColumn = mStoreTempColumn(ys.data(), n);
    INT4 labelOffset = 0;
    const INT4 labelColumn = mAllocTempTextColumn(n, 8, labelOffset);
    if (xColumn <= 0 || yColumn <= 0 || labelColumn <= 0 || mGetErrorCount() > 0) {
        mCloseGraphRequest();
        return;
    }
    for (INT4 i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(n - 1 - i);
        const bool significant = in.standardized ? in.pValues[k] < in.alpha
                                                 : (me != kMissingValue && std::fabs(in.values[k]) > me);
        std::string label(8, ' ');
        if (significant)
            label = padded(in.highestOrder == 1 && in.mainFactor[k] > 0 ? responseName(in.mainFactor[k])
                                                                        : in.labels[k],
                           8);
        mSetTextCell(i + 1, labelColumn, 8, label.c_str(), g_CellStore);
    }
    mResetGraphRequest();
    g_GraphRequest.lastGraph = 0;
    mAddGraphToRequest(g_GraphRequest.lastGraph, xColumn, yColumn,
                       mGetVarOffsetByRef(COLUMN_VARIABLE, xColumn),
                       mGetVarOffsetByRef(COLUMN_VARIABLE, yColumn), n, 0, 0, g_CellStore);
    mBeginRequestRecords();
    g_GraphState.regionSwitch1 = 1;
    mAddRegionRecord(GREC_PAGE_REGION, 0, 1, 0, 1);
    g_GraphState.regionSwitch2 = 1;
    mAddRegionRecord(GREC_DATA_REGION, 0.16, 0.8, 0.2, 0.82);
    mAddTextRecord(requestText(in.standardized ? "Normal Probability Plot of the Standardized Effects"
                                               : "Normal Probability Plot of the Effects",
                               80));
    mAddValueListItem(1072, {1.3});
    mAddTextRecord(
        requestText("(response is " + name + ", Alpha = " + mEffectsAlphaText(in.alpha) + ")", 80));
    mAddValueListItem(1072, {0.9});
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem(requestText(in.standardized ? "Standardized Effect" : "Effect", 22));
    mAddValueListItem(1072, {1.1});
    mAddCode26Record(2, kMissingValue, kMissingValue);
    mAddTextItem(requestText("Normal Score", 22));
    mAddValueListItem(1072, {1.1});
    mAddStatisticalTickRecords();
    g_GraphState.xMinimum = xLow;
    g_GraphState.xMaximum = xHigh;
    g_GraphState.yMinimum = yLow;
    g_GraphState.yMaximum = yHigh;
    mAddTwoWordRecord(GREC_SYMBOL_ELEMENT, 0, 0);
    mAddCode505ListItem({6});
    mAddValueListItem(506, {4});
    mAddValueListItem(507, {0.7});
    mAddTextColumnItem(g_GraphRequest.lastRecord, labelColumn, g_CellStore);
    mAddValueListItem(1072, {in.highestOrder == 1 ? 1.0 : 0.85});
    mAddCodedItem(1076, 0.012, 0);
    mAddPairItem(1, 0);
    if (in.standardized || pse > 0.0) {
        const double lx[2] = {x1, x2}, ly[2] = {y1, y2};
        mAddArrayPairRecord(GREC_LINES, 2, lx, ly);
    }
    if (in.highestOrder > 1)
        factorKey(in, false, xLow, xHigh, yLow, yHigh);
    const std::size_t windows = mGraphWindows().size();
    mRunPlotElementsRequest();
    clearAxisLimits();
    nameNewWindow(windows, "Effects Plot for " + name);
    mCloseGraphRequest();
}

void mPlotEffectsPareto(const EffectsPlotInput& in) {
    const INT4 n = static_cast<INT4>(in.values.size());
    if (n < 1) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        return;
    }
    std::vector<double> a;
    for (double v : in.values)
        a.push_back(std::fabs(v));
    const double largest = *std::max_element(a.begin(), a.end());
    const double valueLow = 0.0, valueHigh = largest > 0.0 ? 1.025 * largest : 1.0;
    const double barLow = std::max(n - 29.4, 0.5), barHigh = n + 0.5;
    const double reference = mEffectsReferenceValue(in);
    // bars by decreasing size from the top: the largest at position n
    std::vector<std::size_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return a[x] < a[y]; });
    const std::string name = responseName(in.response);
    mOpenGraphRequestWithArea(-1, 3000 + 60 * n + 60 * static_cast<INT4>(in.factors.size()));
    if (mCheckWorkSpace(3 * n + 500) < 0) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        mCloseGraphRequest();
        return;
    }
    mMarkRequestText(requestText("Effects Pareto for " + name, 32));
    std::vector<double> xs, ys;
    for (INT4 i = 0; i < n; ++i) {
        xs.push_back(a[order[static_cast<std::size_t>(i)]]);
        ys.push_back(i + 1);
    }
    // the bars are drawn as polygons: the graph's own points are left out (missing)
    const std::vector<double> hidden(static_cast<std::size_t>(n), kMissingValue);
    const INT4 xColumn = mStoreTempColumn(hidden.data(), n);
    const INT4 yColumn = mStoreTempColumn(ys.data(), n);
    if (xColumn <= 0 || yColumn <= 0 || mGetErrorCount() > 0) {
        mCloseGraphRequest();
        return;
    }
    mResetGraphRequest();
    g_GraphRequest.lastGraph = 0;
    mAddGraphToRequest(g_GraphRequest.lastGraph, xColumn, yColumn,
                       mGetVarOffsetByRef(COLUMN_VARIABLE, xColumn),
                       mGetVarOffsetByRef(COLUMN_VARIABLE, yColumn), n, 0, 0, g_CellStore);
    mBeginRequestRecords();
    g_GraphState.regionSwitch1 = 1;
    mAddRegionRecord(GREC_PAGE_REGION, 0, 1, 0, 1);
    g_GraphState.regionSwitch2 = 1;
    mAddRegionRecord(GREC_DATA_REGION, 0.18, 0.8, 0.1, 0.82);
    g_GraphState.xMinimum = valueLow;
    g_GraphState.xMaximum = valueHigh;
    g_GraphState.yMinimum = n > 30 ? n - 29.5 : barLow;
    g_GraphState.yMaximum = barHigh;
    mAddTextRecord(requestText(
        in.standardized ? "Pareto Chart of the Standardized Effects" : "Pareto Chart of the Effects", 42));
    mAddValueListItem(1072, {1.3});
    mAddTextRecord(requestText("(response is " + name + ", Alpha = " + mEffectsAlphaText(in.alpha) +
                                   (n > 30 ? ", only 30 largest effects shown" : "") + ")",
                               108));
    mAddValueListItem(1072, {0.9});
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem("<");
    mAddCode26Record(2, kMissingValue, kMissingValue);
    mAddTextItem("<");
    mAddCode28Record(1);
    mAddCode281Item(g_GraphRequest.lastRecord, 0.015, 0.0075, g_CellStore);
    mAddValueListItem(1072, {0.85});
    mAddCodedItem(1076, 0, -0.027);
    // the bar axis carries the bars' labels instead of numbers
    mAddCode28Record(2, std::vector<double>{barHigh + 1000.0});
    // the bars show the values: no marker at their ends
    mAddTwoWordRecord(GREC_SYMBOL_ELEMENT, 0, 0);
    mAddCode505ListItem({0});
    mAddValueListItem(507, {0.0});
    // bars as filled rectangles, labelled at the left of the bar axis
    const INT4 first = std::max<INT4>(0, n - 30);
    for (INT4 i = first; i < n; ++i) {
        const double y = i + 1;
        const double bx[4] = {0.0, xs[static_cast<std::size_t>(i)], xs[static_cast<std::size_t>(i)], 0.0};
        const double by[4] = {y - 0.4, y - 0.4, y + 0.4, y + 0.4};
        mAddArrayPairRecord(GREC_POLYGON, 4, bx, by);
        mAddValueListItem(110, {1});
        mAddValueListItem(111, {4});
        const std::size_t k = order[static_cast<std::size_t>(i)];
        const std::string label = in.highestOrder == 1 && in.mainFactor[k] > 0
                                      ? mFormatVarNameText(COLUMN_VARIABLE, in.mainFactor[k], 0)
                                      : in.labels[k];
        std::string trimmed = label;
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.pop_back();
        mAddLabelRecord(trimmed.substr(0, 31) + "<", valueLow - 0.02 * (valueHigh - valueLow), y);
        mAddValueListItem(1072, {0.85});
        mAddPairItem(-1, 0);
    }
    if (reference != kMissingValue && reference <= valueHigh) {
        const double lx[2] = {reference, reference}, ly[2] = {barLow, barHigh};
        mAddArrayPairRecord(GREC_LINES, 2, lx, ly);
        mAddValueListItem(103, {3});
        mAddValueListItem(104, {2});
        char text[40];
        std::snprintf(text, sizeof text, "%.3f<", reference);
        // the value stands above the data region's top edge, clear of the frame
        mAddLabelRecord(text, reference, barHigh + 0.05 * (barHigh - barLow));
        mAddValueListItem(1072, {0.8});
        mAddPairItem(1, 1);
    }
    if (in.highestOrder > 1)
        factorKey(in, true, valueLow, valueHigh, barLow, barHigh);
    const std::size_t windows = mGraphWindows().size();
    mRunPlotElementsRequest();
    clearAxisLimits();
    nameNewWindow(windows, "Effects Pareto for " + name);
    mCloseGraphRequest();
}

namespace {

double roundHalfAway(double x) {
    return x < 0.0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}

struct CharScale {
    double increment = 1.0, origin = 0.0;
    long first = 0, last = 0;
};

// The scale of one character-plot axis over [low, high] in `positions` grid positions.
CharScale chooseCharScale(double low, double high, long positions) {
    static const double kNice[] = {1.0, 1.2, 1.5, 1.6, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0};
    const double range = high - low;
    double trial = range > 0.0 ? std::max({range / (positions + 0.001), 1e-5 * std::fabs(high), 1e-8})
                               : std::max(0.1 * std::fabs(high), 1.0);
    CharScale s;
    for (int guard = 0; guard < 1000; ++guard) {
        double nice = 0.0;
        for (int k = -9; k <= 300 && nice == 0.0; ++k)
            for (double m : kNice)
                if (m * std::pow(10.0, k) >= trial) {
                    nice = m * std::pow(10.0, k);
                    break;
                }
        const double inc = nice;
        s.increment = inc;
        s.origin = 10.0 * inc * roundHalfAway((high - (positions + 10) * inc) / (10.0 * inc));
        s.first = static_cast<long>(roundHalfAway((low - s.origin) / inc));
        if (s.origin + s.first * inc - 0.1 * inc > low)
            --s.first;
        s.first = s.first / 2 * 2;
        s.last = static_cast<long>(roundHalfAway((high - s.origin) / inc));
        if (high > s.origin + s.last * inc + 0.1 * inc)
            ++s.last;
        if (s.last % 2 != 0)
            ++s.last;
        if (s.last - s.first + 1 <= positions)
            return s;
        trial = inc * 1.01;
    }
    return s;
}

INT4 incrementDecimals(double increment) {
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(increment, 1, digits, decimals);
    return std::max<INT4>(decimals, 0);
}

std::string fixed8(double v, INT4 d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%8.*f", static_cast<int>(d), v);
    std::string s = buffer;
    if (s.size() > 8)
        s = std::string(7, ' ') + "*";
    return s;
}

void putLine(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    mLinePutText(line);
    mLineEnd();
}

} // namespace

void mPrintEffectsCharPlot(const std::vector<double>& effects, const std::vector<std::string>& labels,
                           const std::vector<INT4>& factorColumns) {
    const std::size_t n = effects.size();
    if (n < 1) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        return;
    }
    const std::vector<double> z = mEffectsNormalScores(effects);
    const long h = std::max<INT4>(g_SessionControl.iGraphHeight, 5);
    const long w = std::max<INT4>(g_SessionControl.iGraphWidth, 30);
    const long W = w - 10;
    const auto [zLow, zHigh] = std::minmax_element(z.begin(), z.end());
    const auto [eLow, eHigh] = std::minmax_element(effects.begin(), effects.end());
    const CharScale v = chooseCharScale(*zLow, *zHigh, 2 * h - 1);
    CharScale x = chooseCharScale(*eLow, *eHigh, W);
    const long spare = W - (x.last - x.first) - 1;
    x.first -= 2 * static_cast<long>(roundHalfAway(spare / 4.0));
    if (*eLow >= 0.0)
        x.first = std::max(x.first, static_cast<long>(roundHalfAway((0.0 - x.origin) / x.increment)));
    x.last = x.first + W - 1;
    // grid positions
    std::vector<long> col(n), row(n);
    for (std::size_t i = 0; i < n; ++i) {
        col[i] = static_cast<long>(roundHalfAway((effects[i] - x.origin) / x.increment)) - x.first + 1;
        row[i] = 2 * static_cast<long>(roundHalfAway((z[i] - v.origin) / v.increment / 2.0));
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return row[a] != row[b] ? row[a] > row[b] : col[a] < col[b];
    });
    const INT4 dV = incrementDecimals(v.increment), dX = incrementDecimals(x.increment);
    auto tick = [](double value, double inc) { return std::fabs(value) < 0.01 * inc ? 0.0 : value; };
    mLineEnd();
    mLinePageControl(static_cast<INT4>(h) + 3);
    bool nscores = false;
    std::size_t at = 0;
    for (long g = v.last; g >= v.first; g -= 2) {
        std::string line(" ");
        const long m10 = ((g % 10) + 10) % 10;
        if (m10 == 0) {
            line += fixed8(tick(g * v.increment + v.origin, v.increment), dV) + "+";
        } else if (!nscores && g > 0 && m10 == 6) {
            nscores = true;
            line += "Nscores -";
        } else {
            line += "        -";
        }
        std::vector<std::size_t> here;
        while (at < n && row[order[at]] == g)
            here.push_back(order[at++]);
        while (at < n && row[order[at]] > g) // cannot happen with sorted rows
            ++at;
        std::vector<int> counts;
        for (std::size_t k : here) {
            const std::size_t c = static_cast<std::size_t>(10 + std::max<long>(col[k], 1));
            if (line.size() <= c)
                line.resize(c + 1, ' ');
            line[c] = line[c] == ' '   ? '*'
                      : line[c] == '*' ? '2'
                      : line[c] < '9'  ? static_cast<char>(line[c] + 1)
                                       : '9';
        }
        if (!here.empty()) {
            const long k1 = col[here.front()];
            const std::size_t start = static_cast<std::size_t>(k1 > W - 3 ? W + 12 : k1 + 15);
            if (line.size() < start)
                line.resize(start, ' ');
            line += labels[here.back()];
            for (std::size_t j = here.size() - 1; j-- > 0;) {
                line += ',';
                if (static_cast<long>(line.size()) >= W + 14) {
                    line += '.';
                    for (int dots = 0; dots < 2 && static_cast<long>(line.size()) <= W + 20; ++dots)
                        line += '.';
                    break;
                }
                line += labels[here[j]];
            }
        }
        putLine(line);
    }
    std::string axis(11, ' ');
    for (long g = x.first; g <= x.last; ++g)
        axis += (((g % 10) + 10) % 10 == 0) ? '+' : '-';
    axis += "Effects ";
    putLine(axis);
    long r = ((x.first % 10) + 10) % 10;
    if (r == 0)
        r = 10;
    std::string values(static_cast<std::size_t>(12 - r), ' ');
    for (long g = x.first; g <= x.last; ++g)
        if (((g % 10) + 10) % 10 == 0)
            values += "  " + fixed8(tick(g * x.increment + x.origin, x.increment), dX);
    putLine(values);
    // the key of factor letters
    static const char kLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghjklmnopqrstuvwxyz0123456789";
    mLineEnd();
    std::string key;
    for (std::size_t f = 0; f < factorColumns.size() && f < 60; ++f) {
        key += std::string(1, kLetters[f]) + " = " + padded(responseName(factorColumns[f]), 8) + "  ";
        if ((f + 1) % 5 == 0 || f + 1 == factorColumns.size()) {
            putLine(key);
            key.clear();
        }
    }
}

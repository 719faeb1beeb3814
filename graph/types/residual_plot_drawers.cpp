#include "graph/types/residual_plot_drawers.h"

#include "base/missing_value.h"
#include "graph/requests/graph_request.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace {

// The column's name whole (up to 31 characters), as the graph's texts show it.
std::string columnName(INT4 column) {
    if (column <= 0)
        return {};
    std::string text = mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Room on the work stack for the graph's columns and records; else the storage message.
bool haveRoom(std::size_t points) {
    if (mCheckWorkSpace(4 * static_cast<INT4>(points) + 500) > 0)
        return true;
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    return false;
}

// A request text: at most 80 characters before the closing "<".
std::string requestText(std::string text) {
    if (text.size() > 80)
        text.resize(80);
    return text + "<";
}

// The present (x, y) pairs in their order.
struct Points {
    std::vector<double> x, y;
};

Points presentPoints(const std::vector<double>& x, const std::vector<double>& y) {
    Points p;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i] == kMissingValue || y[i] == kMissingValue)
            continue;
        p.x.push_back(x[i]);
        p.y.push_back(y[i]);
    }
    return p;
}

// Page, data region, titles, axis labels and default ticks of a graph just added to the request.
void addFrameRecords(const std::string& title, const std::string& subtitle, const std::string& xLabel,
                     const std::string& yLabel) {
    mBeginRequestRecords();
    mAddRegionRecord(GREC_PAGE_REGION, 0, 1, 0, 1);
    mAddRegionRecord(GREC_DATA_REGION, 0.16, 0.9, 0.2, 0.8);
    mAddTextRecord(requestText(title));
    mAddValueListItem(1072, {1.3});
    if (!subtitle.empty()) {
        mAddTextRecord(requestText(subtitle));
        mAddValueListItem(1072, {0.9});
    }
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem(requestText(xLabel));
    mAddCode26Record(2, kMissingValue, kMissingValue);
    mAddTextItem(requestText(yLabel));
}

// A graph of y against x (the present pairs), its request open: the two columns are temporary
// columns of the request.
bool addScatterGraph(const Points& p) {
    const INT4 n = static_cast<INT4>(p.x.size());
    if (n == 0)
        return false;
    const INT4 xs = mStoreTempColumn(p.x.data(), n);
    const INT4 ys = xs > 0 ? mStoreTempColumn(p.y.data(), n) : 0;
    if (ys <= 0)
        return false;
    mResetGraphRequest();
    INT4 previous = 0;
    mAddGraphToRequest(previous, xs, ys, mGetVarOffsetByRef(COLUMN_VARIABLE, xs),
                       mGetVarOffsetByRef(COLUMN_VARIABLE, ys), n, 0, 0, g_CellStore);
    return true;
}

// The points joined in the order given, as one line in data units.
void addConnectingLine(const Points& p) {
    if (p.x.size() < 2)
        return;
    mAddArrayPairRecord(GREC_LINES, static_cast<INT4>(p.x.size()), p.x.data(), p.y.data());
}

const char* residualNoun(INT4 residualType) {
    switch (residualType) {
    case 2:
        return "Standardized Residual";
    case 3:
        return "Deleted Residual";
    default:
        return "Residual";
    }
}

void drawHistogram(const ResidualGraph& g, const ResidualGraphTexts& t) {
    std::vector<double> values;
    for (const double v : g.residuals)
        if (v != kMissingValue)
            values.push_back(v);
    const INT4 n = static_cast<INT4>(values.size());
    if (n == 0)
        return;
    const INT4 temp = mStoreTempColumn(values.data(), n);
    if (temp <= 0)
        return;
    mResetGraphRequest();
    mAddGraphToRequest(g.request.residuals, temp, n, 0);
    addFrameRecords(t.title, t.subtitle, t.xLabel, t.yLabel);
    mAddStatisticalTickRecords();
    mRunHistogramRequest();
}

// The x values, the y values and whether the points are joined in x order.
void drawResidualPlot(const ResidualGraph& g, const ResidualGraphTexts& t) {
    Points p;
    bool connect = false, zeroLine = true;
    switch (g.request.graph) {
    case RESIDUAL_NORMAL:
        p = presentPoints(g.residuals, mResidualNormalScores(g.residuals));
        zeroLine = false;
        break;
    case RESIDUAL_VS_ORDER: {
        std::vector<double> order = g.against;
        if (g.request.other <= 0) {
            order.resize(g.residuals.size());
            std::iota(order.begin(), order.end(), 1.0);
        }
        p = presentPoints(order, g.residuals);
        // joined in the order of the order values (row order for the rows themselves)
        std::vector<std::size_t> at(p.x.size());
        std::iota(at.begin(), at.end(), std::size_t{0});
        std::stable_sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) { return p.x[a] < p.x[b]; });
        Points sorted;
        for (const std::size_t i : at) {
            sorted.x.push_back(p.x[i]);
            sorted.y.push_back(p.y[i]);
        }
        p = std::move(sorted);
        connect = true;
        break;
    }
    default:
        p = presentPoints(g.against, g.residuals);
        break;
    }
    if (!addScatterGraph(p))
        return;
    addFrameRecords(t.title, t.subtitle, t.xLabel, t.yLabel);
    mAddStatisticalTickRecords();
    if (zeroLine)
        mAddValueListRecord(2, {0.0});
    if (connect)
        addConnectingLine(p);
    mRunPlotRequest();
}

} // namespace

ResidualGraphTexts mResidualGraphTexts(INT4 graph, INT4 residualType, const std::string& response,
                                       const std::string& other) {
    const std::string noun = residualNoun(residualType);
    const std::string plural = noun + "s";
    ResidualGraphTexts t;
    t.subtitle = response.empty() ? std::string() : "(response is " + response + ")";
    t.yLabel = noun;
    switch (graph) {
    case RESIDUAL_HISTOGRAM:
        t.title = "Histogram of the " + plural;
        t.xLabel = noun;
        t.yLabel = "Frequency";
        break;
    case RESIDUAL_NORMAL:
        t.title = "Normal Probability Plot of the " + plural;
        t.xLabel = noun;
        t.yLabel = "Normal Score";
        break;
    case RESIDUAL_VS_FITS:
        t.title = plural + " Versus the Fitted Values";
        t.xLabel = "Fitted Value";
        break;
    case RESIDUAL_VS_ORDER:
        t.title = plural + " Versus the Order of the Data";
        t.xLabel = other.empty() ? "Observation Order" : other;
        break;
    default:
        t.title = plural + " Versus " + other;
        t.xLabel = other;
        break;
    }
    return t;
}

std::vector<double> mResidualNormalScores(const std::vector<double>& values) {
    std::vector<std::size_t> present;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != kMissingValue)
            present.push_back(i);
    std::stable_sort(present.begin(), present.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    const double n = static_cast<double>(present.size());
    std::vector<double> scores(values.size(), kMissingValue);
    for (std::size_t lo = 0; lo < present.size();) {
        std::size_t hi = lo;
        while (hi + 1 < present.size() && values[present[hi + 1]] == values[present[lo]])
            ++hi;
        // ranks lo + 1 .. hi + 1 share their mean
        const double rank = (static_cast<double>(lo) + static_cast<double>(hi)) / 2.0 + 1.0;
        const double score = mNormalQuantileChecked((rank - 0.375) / (n + 0.25));
        for (std::size_t k = lo; k <= hi; ++k)
            scores[present[k]] = score;
        lo = hi + 1;
    }
    return scores;
}

void mDrawResidualGraph(const ResidualGraph& graph) {
    const ResidualGraphRequest& r = graph.request;
    const ResidualGraphTexts texts =
        mResidualGraphTexts(r.graph, r.residualType, columnName(r.response), columnName(r.other));
    mOpenGraphRequest(-1);
    if (haveRoom(graph.residuals.size())) {
        mMarkRequestText(requestText(texts.title));
        if (r.graph == RESIDUAL_HISTOGRAM)
            drawHistogram(graph, texts);
        else
            drawResidualPlot(graph, texts);
    }
    mCloseGraphRequest();
}

void mDrawMultivariateGraph(const MultivariateGraph& graph) {
    const Points p = presentPoints(graph.x, graph.y);
    mOpenGraphRequest(-1);
    if (haveRoom(p.x.size()) && addScatterGraph(p)) {
        mMarkRequestText(requestText(graph.title));
        addFrameRecords(graph.title, {}, graph.xLabel, graph.yLabel);
        // the scree plot numbers its eigenvalues on the axis and joins them
        std::vector<double> xTicks;
        if (graph.graph == MULTIVARIATE_SCREE && p.x.size() <= 20)
            xTicks = p.x;
        mAddStatisticalTickRecords(xTicks);
        if (graph.graph == MULTIVARIATE_SCREE) {
            addConnectingLine(p);
        } else if (graph.graph == MULTIVARIATE_LOADINGS) {
            mAddValueListRecord(1, {0.0});
            mAddValueListRecord(2, {0.0});
            // loadings lie within -1..1: both axes show that square with room above the highest
            // point for its name
            if (!graph.labels.empty()) {
                g_GraphState.xMinimum = g_GraphState.yMinimum = -1.2;
                g_GraphState.xMaximum = g_GraphState.yMaximum = 1.2;
            }
            // each variable named just above its point
            for (std::size_t i = 0; i < graph.labels.size() && i < graph.x.size() && i < graph.y.size();
                 ++i) {
                if (graph.x[i] == kMissingValue || graph.y[i] == kMissingValue || graph.labels[i].empty())
                    continue;
                mAddLabelRecord(graph.labels[i] + "<", graph.x[i], graph.y[i]);
                mAddValueListItem(1072, {0.8});
                mAddCodedItem(1076, 0.0, 0.01);
                mAddPairItem(0, 1);
            }
        }
        mRunPlotRequest();
    }
    mCloseGraphRequest();
}

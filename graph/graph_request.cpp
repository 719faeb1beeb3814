#include "graph/graph_request.h"

#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>

GraphState g_GraphState;

namespace {

constexpr INT4 kMaxIntervals = 100;

struct OpenRequest {
    bool open = false;
    std::string text;
    std::vector<GraphEntry> graphs;
    std::vector<GraphRecord> records;
    std::vector<INT4> tempColumns;
};

OpenRequest g_request;
std::vector<DrawnGraph> g_drawn;
bool g_interrupt = false;

GraphState defaultState() {
    GraphState s;
    s.xMinimum = s.xMaximum = s.yMinimum = s.yMaximum = kMissingValue;
    return s;
}

GraphRecord& lastRecord() {
    if (g_request.records.empty())
        g_request.records.push_back(GraphRecord{});
    return g_request.records.back();
}

void addRecord(INT4 code, std::vector<double> values, std::string text = {}) {
    g_request.records.push_back(GraphRecord{code, std::move(values), std::move(text), {}});
}

void run(INT4 drawer) {
    for (const GraphEntry& graph : g_request.graphs) {
        DrawnGraph d;
        d.drawer = drawer;
        d.requestText = g_request.text;
        d.graph = graph;
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, graph.tempColumn);
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, graph.tempColumn);
        for (INT4 r = 1; r <= rows && r <= graph.count; ++r)
            d.data.push_back(g_CellStore.real(offset + r));
        d.records = g_request.records;
        d.state = g_GraphState;
        g_drawn.push_back(std::move(d));
    }
}

// 1, 2 or 5 times a power of ten, the first not below x.
double niceWidth(double x) {
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= x * (1.0 - 1e-12))
            return m * p;
    return 10.0 * p;
}

} // namespace

const std::vector<DrawnGraph>& mDrawnGraphs() {
    return g_drawn;
}

void mResetGraphRequests() {
    g_request = OpenRequest{};
    g_drawn.clear();
    g_interrupt = false;
    g_GraphState = defaultState();
}

void mSetGraphInterrupt(bool on) {
    g_interrupt = on;
}

void mOpenGraphRequest(const INT4&) {
    g_request = OpenRequest{};
    g_request.open = true;
}

void mCloseGraphRequest() {
    for (const INT4 column : g_request.tempColumns)
        mFreeTempColumn(column);
    g_request = OpenRequest{};
}

void mResetGraphRequest() {
    g_request.graphs.clear();
    g_request.records.clear();
}

void mAddGraphToRequest(const INT4& column, const INT4& tempColumn, const INT4& count, const INT4& type) {
    g_request.graphs.push_back(GraphEntry{column, tempColumn, count, type});
}

void mMarkRequestText(std::string_view text) {
    g_request.text = std::string(text);
    if (g_request.text.empty() || g_request.text.back() != '<')
        g_request.text += '<';
}

void mBeginRequestRecords() {
    addRecord(GREC_HEADER, {});
}

void mAddRegionRecord(const INT4& code, double a, double b, double c, double d) {
    addRecord(code, {a, b, c, d});
}

void mAddTextRecord(std::string_view text) {
    addRecord(GREC_TEXT, {}, std::string(text));
}

void mAddLabelRecord(std::string_view text, const double& x, const double& y) {
    addRecord(GREC_LABEL, {x, y}, std::string(text));
}

void mAddCode26Record(const INT4& axis, const double& lo, const double& hi) {
    addRecord(GREC_AXIS, {static_cast<double>(axis), lo, hi});
}

void mAddCode28Record(const INT4& axis, const INT4& a, const INT4& b) {
    addRecord(GREC_TICKS, {static_cast<double>(axis), static_cast<double>(a), static_cast<double>(b)});
}

void mAddRecord(const INT4& code, std::initializer_list<double> values) {
    addRecord(code, std::vector<double>(values));
}

void mAddRecord(const INT4& code, const std::vector<double>& values) {
    addRecord(code, values);
}

void mAddCode91Record(const INT4& count, const double* values) {
    std::vector<double> v(values, values + std::max(0, count));
    v.insert(v.begin(), static_cast<double>(count));
    addRecord(GREC_INTERVALS, std::move(v));
}

void mAddArrayPairRecord(const INT4& code, const INT4& n, const double* xs, const double* ys) {
    std::vector<double> v(xs, xs + std::max(0, n));
    v.insert(v.end(), ys, ys + std::max(0, n));
    addRecord(code, std::move(v));
}

void mAddCodedItem(const INT4& code, const double& value) {
    lastRecord().items.push_back(GraphItem{code, {value}, {}});
}

void mAddValueListItem(const INT4& code, std::initializer_list<double> values) {
    lastRecord().items.push_back(GraphItem{code, values, {}});
}

void mAddPairItem(const INT4& a, const INT4& b) {
    lastRecord().items.push_back(GraphItem{GITEM_PAIR, {static_cast<double>(a), static_cast<double>(b)}, {}});
}

void mAddTextItem(std::string_view text) {
    lastRecord().items.push_back(GraphItem{GITEM_TEXT, {}, std::string(text)});
}

INT4 mCheckWorkSpace(const INT4& n) {
    return n >= 0 && n / 2 + 1 < mGetFreeCellCount() ? 1 : -1;
}

INT4 mStoreTempColumn(const double* values, const INT4& n) {
    INT4 column = 0;
    mAllocTempColumn(column);
    if (column <= 0)
        return 0;
    const INT4 severe = mGetSevereErrorCount();
    mAllocColumnStorage(n, column, 0, 0, g_CellStore);
    if (mGetSevereErrorCount() != severe) {
        mFreeTempColumn(column);
        return 0;
    }
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 i = 0; i < n; ++i)
        g_CellStore.setReal(offset + i + 1, values[i]);
    g_request.tempColumns.push_back(column);
    return column;
}

void mRunHistogramRequest() {
    run(DRAWER_HISTOGRAM);
}

void mRunPlotRequest() {
    run(DRAWER_PLOT);
}

INT4 mCheckGraphInterrupt() {
    return g_interrupt ? 1 : 0;
}

void mResetHistogramOptions() {
    const GraphState keep = g_GraphState;
    g_GraphState = defaultState();
    g_GraphState.column = keep.column;
    g_GraphState.dataOffset = keep.dataOffset;
    g_GraphState.rowCount = keep.rowCount;
}

void mGetHistogramIntervals(INT4& n, std::vector<double>& cuts) {
    double lo = 0.0, hi = 0.0;
    INT4 count = 0;
    for (INT4 r = 1; r <= g_GraphState.rowCount; ++r) {
        const double x = g_CellStore.real(g_GraphState.dataOffset + r);
        if (x == kMissingValue || mIsRowInMask(r) == 0)
            continue;
        lo = count == 0 ? x : std::min(lo, x);
        hi = count == 0 ? x : std::max(hi, x);
        ++count;
    }
    const INT4 wanted =
        std::clamp(static_cast<INT4>(std::ceil(std::sqrt(static_cast<double>(std::max(1, count))))), 5, 20);
    double w = hi > lo ? niceWidth((hi - lo) / wanted) : niceWidth(std::max(std::fabs(lo), 1.0) * 0.1);
    double first = (std::floor(lo / w + 0.5) - 0.5) * w;
    n = std::clamp(static_cast<INT4>(std::floor((hi - first) / w)) + 1, 1, kMaxIntervals);
    cuts.resize(static_cast<std::size_t>(n) + 1);
    for (INT4 i = 0; i <= n; ++i)
        cuts[static_cast<std::size_t>(i)] = first + i * w;
}

#include "graph/requests/graph_request.h"

#include "command/token_scanner.h"
#include "graph/kit/region_state.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/request_words.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

GraphRequestState g_GraphRequest;
GraphState g_GraphState;
RequestRunSteps g_RequestRunSteps;

namespace {

void runStep(void (*step)()) {
    if (step != nullptr)
        step();
}

constexpr INT4 kRecordArea = 600;
constexpr INT4 kRequestTextLength = 80;
constexpr INT4 kShortGraphRecord = 14;

std::vector<DrawnGraph> g_requestDrawn;
bool g_keepDrawn = true;
std::vector<GraphEntry> g_entries; // the simple form's description of each graph, by graph number
bool g_interrupt = false;

GraphState defaultState() {
    GraphState s;
    s.xMinimum = s.xMaximum = s.yMinimum = s.yMaximum = kMissingValue;
    return s;
}

void requestInternalError(std::string_view label) {
    mPutInternalError("CAUTL", label);
}

// The request's list of data columns is full: more graphs (or data of graphs) than one command
// draws. An error of the command, said once; the graphs drawn so far stay.
void requestFull() {
    mQueueMessageArgsUnique(g_MessageCollector, MSG_GRAPH_REQUEST_FULL, MSG_TO_SESSION, ERROR_MSG, {});
}

// The data of a graph's dimension: `rows` values from cell offset + 1.
std::vector<double> dimensionData(const GraphDimensionResult& d, INT4 count) {
    std::vector<double> out;
    if (d.offset <= 0)
        return out;
    const INT4 n = count > 0 ? std::min(count, d.rows) : d.rows;
    for (INT4 r = 1; r <= n; ++r)
        out.push_back(g_CellStore.real(d.offset + r));
    return out;
}

void requestRun(INT4 drawer, const char* type) {
    const INT4 header = g_GraphRequest.areaStart;
    const std::vector<GraphRecord> records =
        g_keepDrawn && header > 0 && g_GraphRequest.recordCount > 0
            ? mDecodeRequestRecords(header, g_GraphRequest.recordCount, g_CellStore)
            : std::vector<GraphRecord>{};
    if (g_GraphCount <= 0)
        return;
    // the graph type word of the drawers and the layout, for the run
    char saved[4];
    std::memcpy(saved, g_StatementState.szCommandWord, 4);
    std::memcpy(g_StatementState.szCommandWord, type, 4);
    g_GraphRequest.option = 1;
    g_GraphNumber = 1;
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult dims[3];
        mGetRequestGraph(g_GraphNumber, dims, g_CellStore);
        std::copy(dims, dims + 3, g_GraphRequest.dimension);
        if (g_keepDrawn) {
            DrawnGraph d;
            d.drawer = drawer;
            d.requestText = g_GraphRequest.text;
            if (static_cast<std::size_t>(g) <= g_entries.size())
                d.graph = g_entries[static_cast<std::size_t>(g - 1)];
            std::copy(dims, dims + 3, d.dimension);
            // the values that a dotplot or boxplot shows lie along its first axis
            const bool rows = drawer == DRAWER_DOTPLOT || drawer == DRAWER_BOXPLOT;
            d.data = dimensionData(dims[rows ? 0 : 1], d.graph.count);
            d.records = records;
            d.state = g_GraphState;
            g_requestDrawn.push_back(std::move(d));
        }
        if (g_RequestRunSteps.drawGraph != nullptr)
            g_RequestRunSteps.drawGraph(drawer, dims);
        ++g_GraphNumber;
    }
    std::memcpy(g_StatementState.szCommandWord, saved, 4);
}

// The cell after the highest cell that a column or matrix of the current worksheet holds: the
// work stack never goes back below it, so data placed while a request was open stays.
INT4 variableDataEnd() {
    INT4 end = 0;
    if (g_pCurrentWorksheet == nullptr)
        return end;
    for (const INT4 kind : {COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        const INT4 last = kind == COLUMN_VARIABLE ? kMaxColumns : kMaxMatrices;
        for (INT4 n = 1; n <= last; ++n) {
            const VarStorage s = mGetVarStorage(kind, n);
            if (s.offset > 0)
                end = std::max(end, s.offset + s.cells);
        }
    }
    return end;
}

void openRequest(INT4 n, INT4 areaWords, std::string_view label) {
    if (g_GraphRequest.open)
        mCloseGraphRequest();
    g_GraphRequest = GraphRequestState{};
    g_entries.clear();
    mGetCellStoreTop(g_GraphRequest.stackMark);
    const RequestStoragePause pause;
    const INT4 capacity = n <= 0 ? 250 : n + 50;
    INT4 list = 0;
    mAllocWorkArea(capacity, WORK_INTEGER, list);
    if (list <= 0) {
        requestInternalError(label);
        return;
    }
    for (INT4 k = 0; k <= capacity; ++k)
        g_CellStore.setInteger(list + k, 0);
    INT4 area = 0;
    mAllocWorkArea(areaWords, WORK_REAL, area);
    if (area <= 0)
        return;
    g_GraphRequest.open = true;
    g_GraphRequest.tempList = list;
    g_GraphRequest.tempCapacity = capacity;
    g_GraphRequest.areaStart = area;
    g_GraphRequest.areaEnd = area + areaWords;
    g_GraphRequest.recordCount = 0;
    g_GraphCount = 0;
    g_GraphNumber = 1;
    mInitGraphState();
    g_GraphDimension = 2;
}

} // namespace

const std::vector<DrawnGraph>& mDrawnGraphs() {
    return g_requestDrawn;
}

void mKeepDrawnGraphs(bool keep) {
    g_keepDrawn = keep;
    if (!keep)
        g_requestDrawn.clear();
}

void mResetGraphRequests() {
    g_GraphRequest = GraphRequestState{};
    g_entries.clear();
    g_GraphCount = 0;
    g_GraphNumber = 0;
    g_GraphDimension = 2;
    g_EngineWords.layoutMode = 0;
    g_EngineWords.graphRequestActive = 0;
    g_requestDrawn.clear();
    g_interrupt = false;
    g_GraphState = defaultState();
    mInitGraphState();
}

void mSetGraphInterrupt(bool on) {
    g_interrupt = on;
}

INT4 mCheckGraphInterrupt() {
    return g_interrupt ? 1 : 0;
}

INT4 mCheckWorkSpace(const INT4& n) {
    return n < mGetFreeCellCount() ? 1 : -1;
}

void mOpenGraphRequest(const INT4& n) {
    openRequest(n, kRecordArea, "073000");
}

void mOpenGraphRequestSized(const INT4& n, const INT4& graphs) {
    openRequest(n, std::min(1200 + 40 * std::max(0, graphs), 3200), "086200");
}

void mOpenGraphRequestWithArea(const INT4& n, const INT4& areaWords) {
    openRequest(n, std::max(areaWords, kRecordArea), "073000");
}

void mCloseGraphRequest() {
    if (g_GraphRequest.open && g_GraphRequest.tempList > 0) {
        const INT4 list = g_GraphRequest.tempList;
        const INT4 count = g_CellStore.integer(list);
        for (INT4 k = 1; k <= count && k <= g_GraphRequest.tempCapacity; ++k) {
            const INT4 column = g_CellStore.integer(list + k);
            if (column > 0)
                mFreeTempColumn(column);
            g_CellStore.setInteger(list + k, 0);
        }
        g_CellStore.setInteger(list, 0);
        mReleaseWorkStackTo(g_GraphRequest.stackMark);
    }
    const std::string text = g_GraphRequest.text;
    const bool flag = g_GraphRequest.textFlag;
    g_GraphRequest = GraphRequestState{};
    g_GraphRequest.text = text;
    g_GraphRequest.textFlag = flag;
    // the generated request has run: the commands' own graph titles count again
    g_EngineWords.graphRequestActive = 0;
    g_entries.clear();
    g_GraphCount = 0;
    // The axis limits a request set are its own: the graphs of later requests (the residual
    // graphs after a command's own graphs, the next command's graphs) scale from their own data.
    g_GraphState.xMinimum = g_GraphState.xMaximum = kMissingValue;
    g_GraphState.yMinimum = g_GraphState.yMaximum = kMissingValue;
}

void mAbandonGraphRequest() {
    if (g_GraphRequest.open)
        mCloseGraphRequest();
}

void mReleaseWorkStackTo(const INT4& mark) {
    INT4 top = 0;
    mGetCellStoreTop(top);
    const INT4 back = std::max({mark, g_CellStoreState.mark, variableDataEnd()});
    if (back < top)
        mSetCellStoreTop(back);
}

void mResetGraphRequest() {
    g_GraphNumber = 1;
    g_GraphCount = 0;
    g_GraphRequest.firstGraph = 0;
    g_GraphRequest.lastGraph = 0;
    g_entries.clear();
    mInitGraphState();
}

void mClearGraphRequestState() {
    g_GraphNumber = 0;
    mInitGraphState();
    for (GraphDimensionResult& d : g_GraphRequest.dimension)
        d = GraphDimensionResult{};
}

INT4 mRequestAreaRoom() {
    const INT4 last = g_GraphRequest.lastRecord;
    if (!g_GraphRequest.open || last <= 0)
        return 0;
    return g_GraphRequest.areaEnd - last - mRequestWord(last, 3, g_CellStore);
}

void mAddGraphToRequest(INT4& previous, const INT4& xVariable, const INT4& yVariable, const INT4& xOffset,
                        const INT4& yOffset, const INT4& rows, const INT4& xIndexFlag, const INT4& yIndexFlag,
                        CellStore& store) {
    INT4 g = 0;
    const RequestStoragePause pause;
    mAllocWorkArea(kShortGraphRecord - 1, WORK_REAL, g);
    if (g <= 0)
        return;
    ++g_GraphCount;
    store.setReal(g, g_GraphCount);
    const double words[] = {kShortGraphRecord,
                            0,
                            2,
                            static_cast<double>(xVariable),
                            static_cast<double>(xIndexFlag),
                            0,
                            static_cast<double>(rows),
                            static_cast<double>(xOffset),
                            static_cast<double>(yVariable),
                            static_cast<double>(yIndexFlag),
                            0,
                            static_cast<double>(rows),
                            static_cast<double>(yOffset)};
    for (INT4 k = 0; k < 13; ++k)
        mSetRequestWord(g, k, words[k], store);
    if (previous > 0 && g_GraphCount > 1)
        mSetRequestWord(previous, 1, g, store);
    else
        g_GraphRequest.firstGraph = g;
    previous = g;
    g_GraphRequest.lastGraph = g;
}

void mAddGraphToRequest(const INT4& column, const INT4& tempColumn, const INT4& count, const INT4& type) {
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, tempColumn);
    const INT4 rows = std::min(count, mGetRCRowCtByRef(COLUMN_VARIABLE, tempColumn));
    const INT4 before = g_GraphCount;
    mAddGraphToRequest(g_GraphRequest.lastGraph, 0, tempColumn, 0, offset, rows, 1, 0, g_CellStore);
    if (g_GraphCount > before)
        g_entries.push_back(GraphEntry{column, tempColumn, count, type});
}

INT4 mExtractRequestText(std::string& text, std::string& out) {
    std::size_t trimmed = text.find_last_not_of(' ');
    trimmed = trimmed == std::string::npos ? 0 : trimmed + 1;
    if (trimmed > static_cast<std::size_t>(kRequestTextLength))
        text[kRequestTextLength] = '<';
    const std::size_t scan = std::min<std::size_t>(kRequestTextLength + 1, trimmed);
    const std::size_t end = text.substr(0, scan).rfind('<');
    if (end == std::string::npos) {
        requestInternalError("454100");
        out = text.substr(0, std::min<std::size_t>(scan, kRequestTextLength));
    } else {
        out = text.substr(0, end);
    }
    return static_cast<INT4>(out.size());
}

void mMarkRequestText(std::string_view text) {
    std::string copy(text);
    mExtractRequestText(copy, g_GraphRequest.text);
    g_GraphRequest.textFlag = true;
    // a generated request names its graphs: the drivers' own titles stay out until it closes
    g_EngineWords.graphRequestActive = 1;
}

void mScanRequestText(std::string_view text) {
    mMarkRequestText(text);
    g_GraphRequest.textFlag = false;
    g_EngineWords.graphRequestActive = 0;
}

void mStoreRequestText(std::string_view text, INT4& index, INT4& length) {
    std::string copy(text), out;
    length = mExtractRequestText(copy, out);
    index = 0;
    const RequestStoragePause pause;
    mStoreTextAsWords(out, true, '"', index);
    if (index > 0)
        length = static_cast<INT4>(g_CellStore.real(index));
}

INT4 mStoreRequestValues(const INT4& n, const double* values) {
    return mStoreValueList(std::max(0, n), values, g_CellStore);
}

namespace {

// A temporary column of n rows listed in the request, its storage offset in `offset`; 0 when
// refused.
INT4 listedTempColumn(INT4 n, INT4& offset) {
    const INT4 list = g_GraphRequest.tempList;
    if (!g_GraphRequest.open || list <= 0)
        return 0;
    const INT4 listed = g_CellStore.integer(list);
    if (listed >= g_GraphRequest.tempCapacity) {
        requestFull();
        return 0;
    }
    INT4 column = 0;
    mAllocTempColumn(column);
    if (column <= 0) {
        // The storage makes no column while a severe error of the command stands (a sample without
        // data): the graph is not drawn, and that error says why. Otherwise it is a fault.
        if (mGetSevereErrorCount() == 0)
            requestInternalError("114000");
        return 0;
    }
    const INT4 severe = mGetSevereErrorCount();
    mAllocColumnStorage(n, column, 0, 0, g_CellStore);
    if (mGetSevereErrorCount() != severe) {
        mFreeTempColumn(column);
        return 0;
    }
    offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    g_CellStore.setInteger(list + listed + 1, column);
    g_CellStore.setInteger(list, listed + 1);
    return column;
}

} // namespace

INT4 mStoreTempColumn(const double* values, const INT4& n) {
    INT4 offset = 0;
    const INT4 column = listedTempColumn(n, offset);
    for (INT4 i = 0; i < n && column > 0; ++i)
        g_CellStore.setReal(offset + i + 1, values[i]);
    return column;
}

INT4 mStoreTempColumn(const INT4& n, const std::function<double(INT4)>& value) {
    INT4 offset = 0;
    const INT4 column = listedTempColumn(n, offset);
    for (INT4 i = 0; i < n && column > 0; ++i)
        g_CellStore.setReal(offset + i + 1, value(i));
    return column;
}

INT4 mAllocTempTextColumn(const INT4& rows, const INT4& width, INT4& offset) {
    offset = 0;
    const INT4 list = g_GraphRequest.tempList;
    if (!g_GraphRequest.open || list <= 0)
        return 0;
    const INT4 listed = g_CellStore.integer(list);
    if (listed >= g_GraphRequest.tempCapacity) {
        requestFull();
        return 0;
    }
    INT4 column = 0;
    mCreateTempTextColumn(rows, width, column, offset);
    if (column <= 0) {
        requestInternalError("128000");
        return 0;
    }
    g_CellStore.setInteger(list + listed + 1, column);
    g_CellStore.setInteger(list, listed + 1);
    return column;
}

// The layout's steps read the command word: LAYOUT's and ENDLAYOUT's while they run here.
class CommandWordAs {
public:
    explicit CommandWordAs(const char* word) {
        std::memcpy(saved_, g_StatementState.szCommandWord, 4);
        std::memcpy(g_StatementState.szCommandWord, word, 4);
    }
    ~CommandWordAs() { std::memcpy(g_StatementState.szCommandWord, saved_, 4); }
    CommandWordAs(const CommandWordAs&) = delete;
    CommandWordAs& operator=(const CommandWordAs&) = delete;

private:
    char saved_[4];
};

void mBeginRequestLayout() {
    const CommandWordAs word("LAYO");
    g_GraphRequest.option = 1;
    runStep(g_RequestRunSteps.setupLayout);
    if (mGetErrorCount() == 0) {
        runStep(g_RequestRunSteps.drawAnnotations);
        g_EngineWords.layoutMode = 1;
        g_FiguresShown = g_FigureCount;
    }
    runStep(g_RequestRunSteps.createSegments);
}

void mEndRequestLayout() {
    if (g_EngineWords.layoutMode == 0)
        return;
    const CommandWordAs word("ENDL");
    if (mGetErrorCount() > 0) {
        mCancelCurrentGraph();
        return;
    }
    g_EngineWords.layoutMode = 0;
    g_LayoutSaveRequested = 0;
    if (g_FigureCount > 0)
        mClearLayoutReopen();
    runStep(g_RequestRunSteps.createSegments);
}

void mRunHistogramRequest() {
    requestRun(DRAWER_HISTOGRAM, "HIST");
}

void mRunPlotRequest() {
    requestRun(DRAWER_PLOT, "PLOT");
}

void mRunPlotElementsRequest() {
    requestRun(DRAWER_PLOT_ELEMENTS, "PLOT");
}

void mRunBoxplotRequest() {
    requestRun(DRAWER_BOXPLOT, "BOXP");
}

void mRunDotplotRequest() {
    requestRun(DRAWER_DOTPLOT, "DOTP");
}

void mRunChartRequest() {
    requestRun(DRAWER_CHART, "CHAR");
}

void mSetRequestOption(const INT4& option) {
    g_GraphRequest.option = option;
}

void mResetHistogramOptions() {
    const GraphState keep = g_GraphState;
    g_GraphState = defaultState();
    g_GraphState.column = keep.column;
    g_GraphState.dataOffset = keep.dataOffset;
    g_GraphState.rowCount = keep.rowCount;
}

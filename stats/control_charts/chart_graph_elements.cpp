#include "stats/control_charts/chart_graph_elements.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/plot_elements.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "stats/control_charts/chart_line_code.h"
#include "stats/control_charts/chart_settings.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>

namespace {

// The element records that the chart draws itself: SYMBOL, CONNECT, the SLIMITS line, STAMP.
constexpr INT4 kElementCodes[] = {GREC_SYMBOL_ELEMENT, GREC_CONNECT_ELEMENT, GREC_CONNECT, GREC_STAMP};
constexpr INT4 kAnyCount = -1, kListKind = 3;

struct ElementsState {
    bool active = false;
    INT4 stackTop = 0;                   // the work stack's top before the area: released back to it
    INT4 header = 0;                     // the area's header record
    INT4 first = 0, last = 0, count = 0; // the chain to link (elements taken out)
    std::vector<GraphRecord> records;
    FrameSettings frame;
    GraphKeywordSettings keywords;
    bool settingsSaved = false;
};
ElementsState g_elements;
std::string g_xText, g_yText;

bool isElement(INT4 code) {
    return std::find(std::begin(kElementCodes), std::end(kElementCodes), code) != std::end(kElementCodes);
}

const GraphItem* findItem(const GraphRecord& r, INT4 code) {
    for (const GraphItem& item : r.items)
        if (item.code == code)
            return &item;
    return nullptr;
}

std::vector<double> itemValues(const GraphRecord& r, INT4 code) {
    const GraphItem* item = findItem(r, code);
    return item != nullptr ? item->values : std::vector<double>{};
}

// The last record of `code`, or null.
const GraphRecord* lastRecord(INT4 code) {
    const GraphRecord* found = nullptr;
    for (const GraphRecord& r : g_elements.records)
        if (r.code == code)
            found = &r;
    return found;
}

ChartLineAttrs lineAttrs(INT4 code) {
    ChartLineAttrs a;
    const GraphRecord* r = lastRecord(code);
    if (r == nullptr)
        return a;
    a.given = true;
    a.type = itemValues(*r, 103);
    a.colour = itemValues(*r, 104);
    a.size = itemValues(*r, 105);
    return a;
}

// The rows of the chart's first data column (the U chart's is a real list entry, the same
// column number).
INT4 firstDataRows() {
    const ControlChartSettings& s = g_ControlChartSettings;
    if (s.rsub)
        return s.N;
    if (s.columns.empty())
        return 0;
    return mGetRCRowCtByRef(COLUMN_VARIABLE, s.columns.front());
}

// LABEL text, COLOR, SIZE and FONT of a stamp: the label through the label reader, the others as
// the symbol attribute items 506 to 508.
LevelTable stampTable() {
    LevelTable symbol = mSymbolAttrTable(kAnyCount);
    LevelTable t;
    t.words = "LABE" + symbol.words.substr(4);
    t.codes = symbol.codes;
    t.codes[0] = 11119;
    auto read = symbol.read;
    t.read = [read](INT4 position, INT4& ignored, INT4& abort) {
        if (position != 1) {
            read(position, ignored, abort);
            return;
        }
        double out[3] = {0, 0, 0};
        mReadLabelArgs(0, 1, kAnyCount, 3, out, ignored, abort, g_CellStore);
        if (ignored != 0 || mGetErrorCount() > 0)
            return;
        const double words[4] = {107, out[0], out[1], out[2]};
        mAddSubcmdValue(words, 4, g_CellStore);
    };
    return t;
}

// UPPER k and LOWER k of the SLIMITS line: bounds of the control limits.
LevelTable boundTable() {
    LevelTable t;
    t.words = "UPPELOWE";
    t.codes = {1118, 1118};
    t.read = [](INT4 position, INT4& ignored, INT4& abort) {
        const double v = mGetArgReal(1);
        if (mGetErrorCount() > 0 || v == kMissingValue) {
            mIgnoreSubcommand(MSG_MISSING_DATA, ignored, abort);
            return;
        }
        ControlChartSettings& s = g_ControlChartSettings;
        (position == 1 ? s.upperBound : s.lowerBound) = v;
    };
    return t;
}

} // namespace

// ---- reading

void mBeginChartGraphElements() {
    mReleaseChartGraphElements();
    mGetCellStoreTop(g_elements.stackTop);
    g_GraphNumber = 0;
    g_GraphDimension = 2;
    mInitGraphState();
    g_NoVariableDirections = 1;
    mBeginSubcmdRecords(g_CellStore);
    g_elements.header = g_GraphRequest.areaStart;
    g_elements.active = g_elements.header > 0;
}

bool mChartGraphElementsActive() {
    return g_elements.active;
}

void mFinishChartGraphElements() {
    ElementsState& e = g_elements;
    if (!e.active)
        return;
    const INT4 count = g_GraphRequest.recordCount;
    e.records = mDecodeRequestRecords(e.header, count, g_CellStore);
    if (!e.records.empty() && e.records.front().code == GREC_HEADER)
        e.records.erase(e.records.begin());
    // the chain without the elements
    INT4 previous = e.header, r = mRequestWord(e.header, 1, g_CellStore), kept = 0;
    for (INT4 i = 0; i < count && r > 0; ++i) {
        const INT4 next = mRequestWord(r, 1, g_CellStore);
        if (isElement(mRequestWord(r, 0, g_CellStore))) {
            mSetRequestWord(previous, 1, next, g_CellStore);
        } else {
            previous = r;
            ++kept;
        }
        r = next;
    }
    e.first = kept > 0 ? mRequestWord(e.header, 1, g_CellStore) : 0;
    e.last = kept > 0 ? previous : 0;
    e.count = kept;
    e.frame = g_FrameSettings;
    e.keywords = g_GraphKeywordSettings;
    e.settingsSaved = true;
    // the area stays on the work stack; the request state is the chart's to open
    g_GraphRequest = GraphRequestState{};
}

void mReleaseChartGraphElements() {
    ElementsState& e = g_elements;
    const bool wasActive = e.active;
    const INT4 top = e.stackTop;
    e = ElementsState{};
    g_NoVariableDirections = 0;
    g_ChartConnectReading = 0;
    if (wasActive) {
        if (!g_GraphRequest.open)
            g_GraphRequest = GraphRequestState{};
        mReleaseWorkStackTo(top);
    }
}

void mReadChartConnectElement(INT4& ignored, INT4& abort) {
    g_ChartConnectReading = 1;
    mReadConnectElement(ignored, abort, g_CellStore);
    g_ChartConnectReading = 0;
}

void mReadChartSymbolElement(INT4& ignored, INT4& abort) {
    mReadPlotSymbolElement(ignored, abort, g_CellStore);
}

void mReadStampElement(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    const INT4 column = mGetArgId(1);
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) != firstDataRows()) {
        mIgnoreSubcommand(MSG_UNEQUAL_LENGTHS, ignored, abort);
        return;
    }
    const double body[] = {static_cast<double>(column), 0};
    mOpenSubcmdRecord(GREC_STAMP, body, 2, g_CellStore);
    mReadKeywordLevel({stampTable()});
    mCloseSubcmdRecord(g_CellStore);
}

void mReadLimitLineElement(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    mResetSubcmdFlags();
    const double body[] = {0, 0};
    mOpenSubcmdRecord(mGetChartLineRecordCode(), body, 2, g_CellStore);
    mReadKeywordLevel({mLineAttrTable(kListKind, kAnyCount), boundTable()});
    mCloseSubcmdRecord(g_CellStore);
}

// ---- what was read

const std::vector<GraphRecord>& mChartGraphRecords() {
    return g_elements.records;
}

bool mChartHasOwnTitle() {
    return lastRecord(GREC_TEXT) != nullptr;
}

std::string mChartOwnTitle() {
    for (const GraphRecord& r : g_elements.records)
        if (r.code == GREC_TEXT)
            return r.text;
    return {};
}

bool mChartHasFrameRecord(INT4 code, INT4 axis) {
    for (const GraphRecord& r : g_elements.records)
        if (r.code == code && !r.values.empty()) {
            const INT4 a = static_cast<INT4>(r.values[0]);
            if (a == axis || a == 0)
                return true;
        }
    return false;
}

std::vector<double> mChartXTickPositions() {
    std::vector<double> out;
    for (const GraphRecord& r : g_elements.records)
        if (r.code == GREC_TICKS && r.values.size() > 2 && (r.values[0] == 1 || r.values[0] == 0))
            out.assign(r.values.begin() + 2, r.values.end());
    return out;
}

INT4 mChartStampSide() {
    INT4 side = 0;
    for (const GraphRecord& r : g_elements.records) {
        if (r.code != GREC_TICKS || r.values.empty() || (r.values[0] != 1 && r.values[0] != 0))
            continue;
        const std::vector<double> given = itemValues(r, 260);
        const double value = given.empty() ? 1.0 : given.front();
        if (value == 0 || value == 1)
            side = 1;
        else if (value == 2 && side != 1)
            side = 2;
    }
    return side == 0 ? 1 : side;
}

bool mGetYReferenceRange(double& lowest, double& highest) {
    bool found = false;
    for (const GraphRecord& r : g_elements.records) {
        if (r.code != GREC_REFERENCE || r.values.empty() || (r.values[0] != 0 && r.values[0] != 2))
            continue;
        for (std::size_t k = 1; k < r.values.size(); ++k) {
            const double v = r.values[k];
            if (v == kMissingValue)
                continue;
            lowest = found ? std::min(lowest, v) : v;
            highest = found ? std::max(highest, v) : v;
            found = true;
        }
    }
    return found;
}

ChartLineAttrs mChartConnectAttrs() {
    return lineAttrs(GREC_CONNECT_ELEMENT);
}

ChartLineAttrs mChartLimitLineAttrs() {
    return lineAttrs(GREC_CONNECT);
}

ChartSymbolAttrs mChartSymbolAttrs() {
    ChartSymbolAttrs a;
    const GraphRecord* r = lastRecord(GREC_SYMBOL_ELEMENT);
    if (r == nullptr)
        return a;
    a.given = true;
    a.type = itemValues(*r, 505);
    a.colour = itemValues(*r, 506);
    a.size = itemValues(*r, 507);
    return a;
}

std::vector<ChartStamp> mChartStamps() {
    std::vector<ChartStamp> out;
    for (const GraphRecord& r : g_elements.records) {
        if (r.code != GREC_STAMP || r.values.empty())
            continue;
        ChartStamp s;
        s.column = static_cast<INT4>(r.values[0]);
        if (const GraphItem* label = findItem(r, 107))
            s.label = label->text;
        s.colour = itemValues(r, 506);
        s.size = itemValues(r, 507);
        s.font = itemValues(r, 508);
        out.push_back(s);
    }
    return out;
}

void mChartAxisLimits(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum) {
    const bool saved = g_elements.settingsSaved;
    xMinimum = saved ? g_elements.frame.axisMinimum[0] : kMissingValue;
    xMaximum = saved ? g_elements.frame.axisMaximum[0] : kMissingValue;
    yMinimum = saved ? g_elements.frame.axisMinimum[1] : kMissingValue;
    yMaximum = saved ? g_elements.frame.axisMaximum[1] : kMissingValue;
}

// ---- drawing

void mLinkChartGraphElements() {
    const ElementsState& e = g_elements;
    GraphRequestState& r = g_GraphRequest;
    if (!e.active || e.count == 0 || !r.open || r.lastRecord <= 0)
        return;
    mSetRequestWord(r.lastRecord, 1, e.first, g_CellStore);
    mSetRequestWord(e.last, 1, 0, g_CellStore);
    r.recordCount += e.count;
    r.lastRecord = e.last;
}

void mRestoreChartGraphSettings() {
    if (!g_elements.settingsSaved)
        return;
    g_FrameSettings = g_elements.frame;
    g_GraphKeywordSettings = g_elements.keywords;
}

void mSetChartAxisTexts(const std::string& xLabel, const std::string& yLabel) {
    g_xText = xLabel;
    g_yText = yLabel;
}

void mGetChartAxisText(INT4 axis, std::string& text, INT4& length) {
    const std::string& source = axis == 1 ? g_xText : axis == 2 ? g_yText : std::string();
    text.assign(80, ' ');
    const std::size_t n = std::min<std::size_t>(source.size(), 80);
    std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n), text.begin());
    length = static_cast<INT4>(n);
}

INT4 mStampRowOfPoint(INT4 k) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const bool subgrouped = s.kind == CHART_XBAR || s.kind == CHART_S || s.kind == CHART_R ||
                            s.kind == CHART_MA || s.kind == CHART_EWMA;
    if (!subgrouped || s.rsub || k < 1 || k > static_cast<INT4>(s.subStart.size()))
        return k;
    return s.subStart[static_cast<std::size_t>(k - 1)] + 1;
}

std::vector<StampValue> mStampValues(INT4 column, const std::vector<double>& ticks, INT4 points,
                                     bool& omitted) {
    std::vector<StampValue> out;
    for (double tick : ticks) {
        const double k = std::nearbyint(tick);
        if (std::fabs(tick - k) > 0.01) {
            omitted = true;
            continue;
        }
        if (k < 1 || k > points)
            continue;
        char buffer[81] = {};
        const INT4 n = mFormatColumnCell(column, mStampRowOfPoint(static_cast<INT4>(k)), buffer, 81);
        const std::string text =
            mTrimmed(std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, 80))));
        if (!text.empty())
            out.push_back({k, text});
    }
    return out;
}

std::string mStampName(const ChartStamp& stamp) {
    if (!stamp.label.empty())
        return mTrimmed(stamp.label);
    char field[10] = {};
    INT4 used = 0;
    mGetVarNameField(COLUMN_VARIABLE, stamp.column, field, 9, 1, 0, used);
    return mTrimmed(std::string(field, 9));
}

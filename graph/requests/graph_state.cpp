#include "graph/requests/graph_state.h"

#include "base/missing_value.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/region_state.h"
#include "graph/requests/axis_scale_state.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/request_records.h"
#include "graph/requests/request_words.h"
#include "graph/requests/three_d_state.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

GraphDrawState g_GraphDraw;

namespace {

void stateInternalError(std::string_view label) {
    mPutInternalError("GINIT", label);
}

GraphAttrList readList(INT4 record, INT4 position, const CellStore& store) {
    return GraphAttrList{mRequestWord(record, position + 1, store),
                         mRequestWord(record, position + 2, store)};
}

// The value of list entry c (from 1).
double entry(const GraphAttrList& list, INT4 c, const CellStore& store) {
    return store.real(list.index + c);
}

} // namespace

double mChooseListValue(const GraphAttrList& list, const INT4& group, const INT4& flag, bool& found,
                        const CellStore& store) {
    found = false;
    if (list.count <= 0 || list.index <= 0 || flag == 0)
        return 0.0;
    INT4 c = group;
    if (group > list.count) {
        if (flag != 1)
            return 0.0;
        c = group % list.count;
        if (c == 0)
            c = list.count;
    }
    // A list whose entries lie past the store's top belongs to records already freed (a graph
    // request that ended); above the top the store's pages may be given back, so it is not read.
    if (c < 1 || list.index > g_CellStoreState.top - c)
        return 0.0;
    found = true;
    return entry(list, c, store);
}

// ---- resets

void mResetGraphDrawState() {
    g_GraphDraw = GraphDrawState{};
}

void mResetScaleLimits() {
    g_GraphDraw.axis = AxisElementState{};
    g_GraphDraw.axis.start = g_GraphDraw.axis.end = kMissingValue;
}

void mResetAxisState() {
    if (g_OverlayMode == 1 && g_GraphNumber > 1)
        return;
    g_GraphDraw.tick = TickElementState{};
    g_GraphDraw.tick.majorLength = g_GraphDraw.tick.minorLength = kMissingValue;
}

void mResetGridState() {
    g_GraphDraw.grid = GridElementState{};
}

void mResetReferenceState() {
    g_GraphDraw.reference = ReferenceElementState{};
}

void mResetTitleState() {
    g_GraphDraw.title = TitleElementState{};
    g_GraphDraw.titlePlacement = 0;
    g_GraphDraw.footnotePlacement = -1;
}

void mResetFootnoteState() {
    g_GraphDraw.footnote = TitleElementState{};
    g_GraphDraw.titlePlacement = 0;
    g_GraphDraw.footnotePlacement = -1;
}

void mResetTextPlacement() {
    g_GraphDraw.text = TextElementState{};
}

void mResetDataDisplayState() {
    g_GraphDraw.symbol = SymbolElementState{};
    g_GraphDraw.symbol.labelSize = kMissingValue;
}

void mResetPlotElementState() {
    g_GraphDraw.connect = PlotElementState{};
    g_GraphDraw.connect.style = kMissingValue;
}

void mResetProjectState() {
    g_GraphDraw.project = PlotElementState{};
}

void mResetAreaState() {
    g_GraphDraw.area = PlotElementState{};
    g_GraphDraw.area.style = kMissingValue;
}

void mResetBarState() {
    g_GraphDraw.bar = WordBlockState{};
}

void mResetBoxState() {
    WordBlockState& b = g_GraphDraw.box;
    b = WordBlockState{};
    b.words[6] = 1;              // flag 1 after five words and a real
    b.words[10] = kMissingValue; // real missing
    b.words[11] = -9;
}

void mResetLowessState() {
    WordBlockState& b = g_GraphDraw.lowess;
    b = WordBlockState{};
    b.words[4] = b.words[5] = b.words[6] = -99;
    b.words[7] = 0.5;
    b.words[8] = 2;
    b.words[9] = 0.0;
    b.words[10] = -9;
}

void mResetSymbolLists() {
    GraphAttrState& a = g_GraphDraw.attrs;
    a.markerType = a.markerColor = a.markerSize = GraphAttrList{};
    g_GraphDraw.current.markerType = g_GraphDraw.defaults.markerType;
}

void mResetLineLists() {
    GraphAttrState& a = g_GraphDraw.attrs;
    a.lineType = a.lineColor = a.lineSize = GraphAttrList{};
    g_GraphDraw.current.lineType = g_GraphDraw.defaults.lineType;
}

void mResetFillAndLineState() {
    GraphAttrState& a = g_GraphDraw.attrs;
    a.fillType = a.fillColor = a.edgeType = a.edgeColor = a.edgeSize = GraphAttrList{};
    mResetLineLists();
    g_GraphDraw.current.fillPattern = g_GraphDraw.defaults.fillPattern;
}

void mResetTextAttrs() {
    GraphAttrState& a = g_GraphDraw.attrs;
    a.direction[0] = a.direction[1] = kMissingValue;
    a.offset[0] = a.offset[1] = kMissingValue;
    a.source[0] = a.source[1] = a.source[2] = 0;
    a.textFont = a.textColor = a.textSize = GraphAttrList{};
    a.font = g_GraphDraw.defaults.textFont;
    a.precision = 2;
    a.alignment[0] = a.alignment[1] = -9;
    a.barred = 0;
}

void mResetHistogramState() {
    INT4* h = g_GraphDraw.histogram;
    for (INT4 k = 0; k < 15; ++k)
        h[k] = 0;
    h[0] = 1;
    h[7] = 1;
}

void mResetBoxplotGraphState() {
    for (INT4& w : g_GraphDraw.boxplotGraph)
        w = 0;
}

void mResetBoxOptions() {
    g_GraphDraw.boxOptions[0] = -1;
    g_GraphDraw.boxOptions[1] = 0;
}

void mResetChartSettings() {
    for (INT4& w : g_GraphDraw.chartSettings)
        w = 0;
}

void mResetSubcmdFlags() {
    g_GraphDraw.stepSetting = g_GraphDraw.orderSetting = -99;
}

void mInitGraphState() {
    GraphDrawState& s = g_GraphDraw;
    const bool first = g_GraphNumber <= 1;
    if (g_EngineWords.layoutMode == 0 && (first || g_OverlayMode == 0))
        g_FigureCount = g_FiguresShown = 0;
    s.defaults = GraphDefaultAttrs{};
    s.current = GraphCurrentAttrs{};
    if (first) {
        // the regions, margins and legend of the first graph; later graphs keep them
        mResetGraphRegions();
        mResetFrameSettings();
        mResetAxisScaleState();
        g_GraphKeywordSettings = GraphKeywordSettings{}; // FRAME, NOFRAME, SAME, SCAN of the last command
        s.legendGiven = false;
        g_OverlayMode = 0;
        // A graph file is saved only when this command asks for it (or LAYOUT did).
        if (g_LayoutSaveRequested == 0)
            g_GraphSaveMode = 0;
    }
    mResetLineLists();
    mResetTextAttrs();
    mResetSymbolLists();
    mResetFillAndLineState();
    mResetSurfaceState();
    mResetThreeDViewState();
}

// ---- item readers

void mReadSymbolAttrItems(const INT4& record, INT4& position, const CellStore& store) {
    const INT4 code = mRequestWord(record, position, store);
    GraphAttrState& a = g_GraphDraw.attrs;
    if (code == 100)
        a.markerType = readList(record, position, store);
    else if (code == 101)
        a.markerColor = readList(record, position, store);
    else if (code == 102)
        a.markerSize = readList(record, position, store);
    position += 3;
}

void mReadLineAttrItems(const INT4& record, INT4& position, const CellStore& store) {
    const INT4 code = mRequestWord(record, position, store);
    GraphAttrState& a = g_GraphDraw.attrs;
    if (code == 103)
        a.lineType = readList(record, position, store);
    else if (code == 104)
        a.lineColor = readList(record, position, store);
    else if (code == 105)
        a.lineSize = readList(record, position, store);
    position += 3;
}

void mReadFillAttrItems(const INT4& record, INT4& position, const CellStore& store) {
    const INT4 code = mRequestWord(record, position, store);
    GraphAttrState& a = g_GraphDraw.attrs;
    GraphAttrList* lists[] = {&a.fillType, &a.fillColor, &a.edgeType, &a.edgeColor, &a.edgeSize};
    if (code >= 110 && code <= 114)
        *lists[code - 110] = readList(record, position, store);
    position += 3;
}

void mReadTextAttrItems(const INT4& record, INT4& position, const CellStore& store) {
    const INT4 code = mRequestWord(record, position, store);
    GraphAttrState& a = g_GraphDraw.attrs;
    auto real = [&](INT4 k) { return mRequestReal(record, position + k, store); };
    auto word = [&](INT4 k) { return mRequestWord(record, position + k, store); };
    switch (code) {
    case 1070:
        a.textFont = readList(record, position, store);
        position += 3;
        return;
    case 1071:
        a.textColor = readList(record, position, store);
        position += 3;
        return;
    case 1072:
        a.textSize = readList(record, position, store);
        position += 3;
        return;
    case 1073:
        a.direction[0] = real(1);
        a.direction[1] = real(2);
        position += 3;
        return;
    case 1074:
        a.precision = word(1);
        position += 2;
        return;
    case 1075:
        a.alignment[0] = word(1);
        a.alignment[1] = word(2);
        position += 3;
        return;
    case 1076:
        a.offset[0] = real(1);
        a.offset[1] = real(2);
        position += 3;
        return;
    case GITEM_BARRED:
        a.barred = word(1);
        position += 2;
        return;
    default:
        position += 2;
    }
}

// ---- selection

void mSelectLineAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store) {
    GraphDrawState& s = g_GraphDraw;
    const GraphAttrLimits& lim = s.limits;
    changed = 0;
    bool found = false;
    if (s.attrs.lineType.count > 0) {
        double v = mChooseListValue(s.attrs.lineType, group, flag, found, store);
        if (!found)
            v = s.defaults.lineType;
        if (v == 0.0) {
            s.current.lineType = 0;
            return;
        }
        INT4 type = static_cast<INT4>(v);
        if (type < 1 || type > lim.lineType)
            type = s.defaults.lineType;
        s.current.lineType = type;
        mSetLineStyle(type);
        changed = ATTR_LINE_TYPE;
    }
    if (s.attrs.lineColor.count > 0) {
        const double v = mChooseListValue(s.attrs.lineColor, group, flag, found, store);
        const INT4 color = static_cast<INT4>(v);
        s.current.lineColor = !found || v < 0 || color > lim.color ? s.defaults.lineColor : color;
        mSetLineColorIndex(s.current.lineColor);
        changed += ATTR_LINE_COLOR;
    }
    if (s.attrs.lineSize.count > 0) {
        const double v = mChooseListValue(s.attrs.lineSize, group, flag, found, store);
        s.current.lineWidth = !found || v <= 0 ? s.defaults.lineWidth : v;
        mSetLineWidth(s.current.lineWidth);
        changed += ATTR_LINE_WIDTH;
    }
}

namespace {
constexpr INT4 kGroupSymbolTypes[] = {6, 12, 20, 16, 1, 11, 19};
constexpr INT4 kGroupSymbolColors[] = {1, 2, 4, 9, 6, 8, 10, 12, 11, 13};
constexpr INT4 kMarkerMap[] = {0, 4, 2, 5, 3, 1};

template <std::size_t N> INT4 cycled(const INT4 (&values)[N], INT4 group) {
    const INT4 n = static_cast<INT4>(N);
    return values[static_cast<std::size_t>(((std::max<INT4>(group, 1) - 1) % n + n) % n)];
}
} // namespace

INT4 mGroupSymbolType(INT4 group) {
    return cycled(kGroupSymbolTypes, group);
}

INT4 mGroupSymbolColor(INT4 group) {
    return cycled(kGroupSymbolColors, group);
}

GroupSequencesInForce::GroupSequencesInForce(bool wanted) : was_(g_GraphDraw.groupSequences) {
    g_GraphDraw.groupSequences = wanted;
}

GroupSequencesInForce::~GroupSequencesInForce() {
    g_GraphDraw.groupSequences = was_;
}

bool mSymbolsTakeGroupSequences() {
    const SymbolElementState& symbol = g_GraphDraw.symbol;
    return symbol.typeKind == 0 && symbol.type.count <= 0 && symbol.color.count <= 0;
}

void mSelectSymbolAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store) {
    GraphDrawState& s = g_GraphDraw;
    const GraphAttrLimits& lim = s.limits;
    changed = 0;
    bool found = false;
    if (s.groupSequences && s.attrs.markerType.count <= 0 && s.attrs.markerColor.count <= 0) {
        const INT4 type = mGroupSymbolType(group);
        s.current.markerType = type <= 5 ? kMarkerMap[type] : type;
        mSetMarkerSymbol(s.current.markerType);
        s.current.markerColor = mGroupSymbolColor(group);
        mSetMarkerColorIndex(s.current.markerColor);
        changed = ATTR_MARKER_TYPE + ATTR_MARKER_COLOR;
    }
    if (s.attrs.markerType.count > 0) {
        const double v = mChooseListValue(s.attrs.markerType, group, flag, found, store);
        if (found && v == 0.0) {
            s.current.markerType = 0;
            return;
        }
        INT4 type = static_cast<INT4>(v);
        if (found && type >= 1 && type <= lim.markerType)
            type = type <= 5 ? kMarkerMap[type] : type;
        else
            type = s.defaults.markerType;
        s.current.markerType = type;
        mSetMarkerSymbol(type);
        changed = ATTR_MARKER_TYPE;
    }
    if (s.attrs.markerColor.count > 0) {
        const double v = mChooseListValue(s.attrs.markerColor, group, flag, found, store);
        const INT4 color = static_cast<INT4>(v);
        s.current.markerColor = !found || v < 0 || color > lim.color ? s.defaults.markerColor : color;
        mSetMarkerColorIndex(s.current.markerColor);
        changed += ATTR_MARKER_COLOR;
    }
    if (s.attrs.markerSize.count > 0) {
        const double v = mChooseListValue(s.attrs.markerSize, group, flag, found, store);
        s.current.markerSize = !found || v <= 0 ? s.defaults.markerSize : v;
        mSetMarkerSize(s.current.markerSize);
        changed += ATTR_MARKER_SIZE;
    }
}

void mSelectFillAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store) {
    static constexpr INT4 kPatternMap[] = {0, 4, 5, 6, 1, 2, 3};
    GraphDrawState& s = g_GraphDraw;
    const GraphAttrLimits& lim = s.limits;
    changed = 0;
    // the edges of a fill take their attributes from the edge lists
    s.attrs.lineType = s.attrs.edgeType;
    s.attrs.lineColor = s.attrs.edgeColor;
    s.attrs.lineSize = s.attrs.edgeSize;
    s.current.lineType = s.defaults.lineType;
    bool found = false;
    if (s.attrs.fillType.count > 0) {
        const double v = mChooseListValue(s.attrs.fillType, group, flag, found, store);
        const INT4 type = static_cast<INT4>(v);
        if (!found || type == 1) {
            s.current.fillStyle = 1, s.current.fillPattern = 0;
        } else if (v == 0.0) {
            s.current.fillStyle = 4, s.current.fillPattern = 0;
        } else if (type >= 2 && type <= lim.fillPattern) {
            const INT4 p = type - 1;
            s.current.fillStyle = 3;
            s.current.fillPattern = p <= 6 ? kPatternMap[p] : p;
        } else {
            s.current.fillStyle = s.defaults.fillStyle, s.current.fillPattern = s.defaults.fillPattern;
        }
        mSetFillStyle(s.current.fillStyle, s.current.fillPattern);
        changed += ATTR_FILL_STYLE;
    }
    if (s.attrs.fillColor.count > 0) {
        const double v = mChooseListValue(s.attrs.fillColor, group, flag, found, store);
        const INT4 color = static_cast<INT4>(v);
        s.current.fillColor = !found || v < 0 || color > lim.color ? s.defaults.fillColor : color;
        mSetFaceColorIndex(s.current.fillColor);
        changed += ATTR_FILL_COLOR;
    }
    INT4 edges = 0;
    mSelectLineAttrs(group, flag, edges, store);
    changed += edges;
    s.attrs.lineType = s.attrs.lineColor = s.attrs.lineSize = GraphAttrList{};
}

void mSelectTextAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store) {
    GraphDrawState& s = g_GraphDraw;
    const GraphAttrLimits& lim = s.limits;
    changed = 0;
    bool found = false;
    INT4 font = s.defaults.textFont;
    if (s.attrs.textFont.count > 0) {
        const double v = mChooseListValue(s.attrs.textFont, group, flag, found, store);
        if (found && v == 0.0) {
            s.current.textFont = 0;
            return;
        }
        const INT4 f = static_cast<INT4>(v);
        font = !found || v < 0 || f > lim.font ? s.defaults.textFont : f;
    }
    s.current.textFont = font;
    s.current.textPrecision = s.attrs.precision;
    mSetTextFont(font);
    if (font != s.defaults.textFont)
        changed = ATTR_TEXT_FONT;
    if (s.attrs.precision != s.defaults.textPrecision)
        changed += ATTR_TEXT_PRECISION;
    if (s.attrs.textColor.count > 0) {
        const double v = mChooseListValue(s.attrs.textColor, group, flag, found, store);
        const INT4 color = static_cast<INT4>(v);
        s.current.textColor = !found || v < 0 || color > lim.color ? s.defaults.textColor : color;
        mSetTextColorIndex(s.current.textColor);
        changed += ATTR_TEXT_COLOR;
    }
    double size = 1.0;
    if (s.attrs.textSize.count > 0) {
        const double v = mChooseListValue(s.attrs.textSize, group, flag, found, store);
        size = !found || v <= 0 ? s.defaults.textSize : v;
    }
    s.current.textHeight = size * s.defaults.textHeight;
    mSetTextSize(s.current.textHeight);
    if (s.attrs.direction[0] != kMissingValue) {
        s.current.textAngle = std::atan2(s.attrs.direction[1], s.attrs.direction[0]);
        // the kit takes the up vector (-y, x) of a direction (x, y)
        mSetTextAngle(-s.attrs.direction[1], s.attrs.direction[0]);
    }
    if (s.attrs.alignment[0] == -9) {
        s.current.textAlignment[0] = -1;
        s.current.textAlignment[1] = 0;
    } else {
        s.current.textAlignment[0] = s.attrs.alignment[0];
        s.current.textAlignment[1] = s.attrs.alignment[1];
    }
    mSetPendingTextMode(s.current.textAlignment[0], s.current.textAlignment[1]);
}

// ---- record lookup

std::vector<FoundRecord> mFindRecordsByCode(const INT4* codes, const INT4& k, const CellStore& store) {
    std::vector<FoundRecord> out;
    const INT4 header = g_GraphRequest.areaStart;
    if (header <= 0 || mGetErrorCount() > 0)
        return out;
    INT4 r = mRequestWord(header, 1, store);
    for (INT4 i = 0; i < g_GraphRequest.recordCount; ++i) {
        if (r < 1) {
            stateInternalError("490200");
            break;
        }
        const INT4 code = mRequestWord(r, 0, store);
        if (code < 10)
            stateInternalError("490600");
        else if (code > 100)
            stateInternalError("490800");
        for (INT4 j = 0; j < k; ++j)
            if (code == codes[j])
                out.push_back(FoundRecord{j + 1, r});
        r = mRequestWord(r, 1, store);
    }
    return out;
}

INT4 mFindRequestGraph(const INT4& graph, const CellStore& store) {
    INT4 g = g_GraphRequest.firstGraph;
    for (INT4 i = 0; i < g_GraphCount; ++i) {
        if (g < 1) {
            // a design model plot draws more graphs (pairs of factors) than its list has
            if (g_DesignPlotMode == 0)
                stateInternalError("513400");
            return 0;
        }
        if (static_cast<INT4>(store.real(g)) == graph)
            return g;
        g = mRequestWord(g, 1, store);
    }
    return 0;
}

void mGetRequestGraph(const INT4& graph, GraphDimensionResult dimensions[3], CellStore& store) {
    for (INT4 k = 0; k < 3; ++k)
        dimensions[k] = GraphDimensionResult{};
    const INT4 g = mFindRequestGraph(graph, store);
    if (g <= 0)
        return;
    const INT4 count = mRequestWord(g, 0, store) == 19 ? 3 : 2;
    for (INT4 k = 0; k < count; ++k) {
        const INT4 w = 3 + 5 * k;
        dimensions[k].variable = mRequestWord(g, w, store);
        dimensions[k].indexFlag = mRequestWord(g, w + 1, store);
        dimensions[k].link = mRequestWord(g, w + 2, store);
        dimensions[k].rows = mRequestWord(g, w + 3, store);
        dimensions[k].offset = mRequestWord(g, w + 4, store);
    }
}

namespace {
// Word `field` (0 variable, 1 index flag, 2 link, 3 rows, 4 offset) of a dimension of graph g.
void setDimensionWord(INT4 graph, INT4 dimension, INT4 field, INT4 value, CellStore& store) {
    if (dimension < 1 || dimension > 3)
        return;
    const INT4 g = mFindRequestGraph(graph, store);
    if (g <= 0 || (dimension == 3 && mRequestWord(g, 0, store) != 19))
        return;
    mSetRequestWord(g, 3 + 5 * (dimension - 1) + field, value, store);
}
} // namespace

void mSetGraphDimOffset(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store) {
    setDimensionWord(graph, dimension, 4, value, store);
}

void mSetGraphDimRows(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store) {
    setDimensionWord(graph, dimension, 3, value, store);
}

void mSetGraphDimIndexFlag(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store) {
    setDimensionWord(graph, dimension, 1, value, store);
}

void mSetGraphDimVariable(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store) {
    setDimensionWord(graph, dimension, 0, value, store);
}

void mSetGraphDimLink(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store) {
    setDimensionWord(graph, dimension, 2, value, store);
}

void mNextLayoutFigure(INT4& number) {
    number = g_FigureCount + 1;
}

void mClearLayoutReopen() {
    g_GraphDraw.layoutReopen = 0;
}

double mClampValue(const double& x, const double& low, const double& high) {
    if (x <= low)
        return low;
    if (x >= high)
        return high;
    return x;
}

double mLinearInterpolate(const double& x, const double& x0, const double& x1, const double& y0,
                          const double& y1) {
    return y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}

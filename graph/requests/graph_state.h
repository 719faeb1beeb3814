// The per-graph drawing state: reset before each graph and, block by block, before each record
// is loaded; the lookup of a request's records by code and of its graph records; and the choice
// of the line, marker, fill and text attributes of group n of an element from the per-group
// lists that the record's items supply.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

class CellStore;

// An attribute list of the record being drawn: count and index of a value list (count 0: none).
struct GraphAttrList {
    INT4 count = 0;
    INT4 index = 0;
};

// The default drawing attributes of a graph and the bits that report a changed attribute.
struct GraphDefaultAttrs {
    INT4 lineType = 1, lineColor = 1;
    double lineWidth = 1.0;
    INT4 markerType = 6, markerColor = 1;
    double markerSize = 1.0;
    INT4 fillStyle = 1, fillPattern = 4, fillColor = 0;
    INT4 edgeType = 1, edgeColor = 1;
    double edgeWidth = 1.0;
    INT4 textFont = 2, textColor = 1;
    double textSize = 1.0;
    INT4 textPrecision = 3;
    double textHeight = 0.041175;
};
enum : INT4 {
    ATTR_LINE_TYPE = 1,
    ATTR_LINE_WIDTH = 2,
    ATTR_LINE_COLOR = 4,
    ATTR_MARKER_TYPE = 8,
    ATTR_MARKER_SIZE = 16,
    ATTR_MARKER_COLOR = 32,
    ATTR_TEXT_FONT = 64,
    ATTR_TEXT_PRECISION = 128,
    ATTR_FILL_STYLE = 2048 + 4096,
    ATTR_FILL_COLOR = 8192,
    ATTR_TEXT_COLOR = 1024,
    ATTR_ALL = 16383
};
// The largest valid attribute numbers (the kit tools' ranges).
struct GraphAttrLimits {
    INT4 markerType = 30, lineType = 7, fillPattern = 9, color = 15, font = 100000;
};

// The attribute lists and text settings of the element being drawn.
struct GraphAttrState {
    GraphAttrList markerType, markerColor, markerSize;
    GraphAttrList lineType, lineColor, lineSize;
    GraphAttrList fillType, fillColor, edgeType, edgeColor, edgeSize;
    GraphAttrList textFont, textColor, textSize;
    double direction[2] = {0, 0};
    double offset[2] = {0, 0};
    INT4 source[3] = {0, 0, 0}; // text reference, count, width (item 107)
    INT4 font = 2;
    INT4 precision = 2;
    INT4 alignment[2] = {-9, -9};
    INT4 barred = 0; // a text's first characters that carry a bar (item 1077)
};

// What the selection routines chose last: the attributes handed to the kit tools.
struct GraphCurrentAttrs {
    INT4 lineType = 1, lineColor = 1;
    double lineWidth = 1.0;
    INT4 markerType = 6, markerColor = 1;
    double markerSize = 1.0;
    INT4 fillStyle = 1, fillPattern = 4, fillColor = 0;
    INT4 textFont = 2, textColor = 1, textPrecision = 3;
    double textHeight = 0.041175;
    double textAngle = 0.0;
    INT4 textAlignment[2] = {-1, 0};
};

// Element blocks, one per element kind.
struct AxisElementState { // AXIS (26)
    INT4 axis = 0;
    double start = 0, end = 0;
    INT4 side = 1, noLine = 0, noLabel = 0;
    double labelGap = 0.015;
};
struct TickElementState { // TICK (28)
    double majorLength = 0, minorLength = 0;
    double labelGap = 0.015;
    INT4 majorCount = 0, minorCount = 0;
    INT4 axis = 0, positionCount = 0, positionList = 0;
    INT4 side = 1, noLabels = 0;
    INT4 majorDirection = 1, minorDirection = 1;
};
struct GridElementState { // GRID (30)
    INT4 axis = 1, side = 1;
};
struct ReferenceElementState { // REFERENCE (32)
    INT4 axis = 0, positionCount = 0, positionList = 0;
    INT4 labelSide = 2, noLine = 0, noLabel = 0;
};
struct TitleElementState { // TITLE (34), FOOTNOTE (36)
    INT4 reference = 0, count = 0, length = 0;
    double offset = 0.01;
};
struct TextElementState { // TEXT (45), LEGEND (19)
    double x = 0, y = 0;
    INT4 reference = 0, count = 0, length = 0;
};
struct PointListState { // MARKER, LINE, POLYGON (42 to 44)
    INT4 count = 0, xList = 0, yList = 0;
};
// SYMBOL (50): the data words, the grouping, the statistic shown, the symbol lists and the
// symbols' label text settings.
struct SymbolElementState {
    INT4 rows = 0, dimension[3] = {0, 0, 0};
    INT4 group[2] = {0, 0};
    INT4 individual = 1, mean = 0, median = 0, outliers = 0, other = 0;
    INT4 typeKind = 0;              // 0 numbers, 1 texts
    GraphAttrList type;             // numbers
    INT4 typeSource[3] = {0, 0, 0}; // texts: label source, count, width
    GraphAttrList color, size, font;
    INT4 labelFlag = 0;
    double direction[2] = {1.0, 0.0}, offset[2] = {0.0, 0.0125};
    double labelSize = 0;
    INT4 labelSource[3] = {0, 0, 0};
    INT4 labelFont = 2, labelColor = 1, labelPrecision = 3;
    INT4 labelAlignment[2] = {-9, -9};
};
// CONNECT (52, 53), PROJECT (55), AREA (57).
struct PlotElementState {
    double style = 0; // real connection style, missing when not given
    INT4 rows = 0, dimension[3] = {0, 0, 0};
    INT4 group[2] = {0, 0};
    INT4 step = -9, order = -9; // STEP and ORDE, -9 when not given
    INT4 mean = 0, median = 0;
    INT4 direction = 0;
    GraphAttrList base;
};
struct WordBlockState { // BAR, BOX, LOWESS, control-chart, time-scale and other element blocks
    double words[24] = {};
};

// The per-graph state.
struct GraphDrawState {
    GraphDefaultAttrs defaults;
    GraphAttrLimits limits;
    GraphAttrState attrs;
    GraphCurrentAttrs current;
    AxisElementState axis;
    TickElementState tick;
    GridElementState grid;
    ReferenceElementState reference;
    TitleElementState title, footnote;
    INT4 titlePlacement = 0, footnotePlacement = -1;
    TextElementState text;
    PointListState points;
    SymbolElementState symbol;
    PlotElementState connect, project, area;
    WordBlockState bar, box, lowess, chart, timeScale, intervals, setting75, dendrogram, surface, light;
    bool legendGiven = false;
    // While the groups of a symbol element with neither a TYPE nor a COLOR list are drawn, each
    // group takes its symbol and colour from the group sequences (`mGroupSymbolType`,
    // `mGroupSymbolColor`), so that groups and their legend keys tell apart.
    bool groupSequences = false;
    INT4 elementSeen = 0; // a subcommand other than TITLE, FOOTNOTE, TRANSPOSE and WTIT was read
    INT4 stepSetting = -99, orderSetting = -99; // STEP and ORDE of connect lines while read
    INT4 histogram[15] = {};
    INT4 boxplotGraph[3] = {};
    INT4 boxOptions[2] = {-1, 0};
    INT4 chartSettings[11] = {};
    INT4 layoutReopen = 0;
};
extern GraphDrawState g_GraphDraw;

// ---- resets
// The whole per-graph state as a fresh process has it: no element, list or setting of an earlier
// graph remains.
void mResetGraphDrawState();
void mInitGraphState();
void mResetScaleLimits();
void mResetAxisState();
void mResetGridState();
void mResetReferenceState();
void mResetTitleState();
void mResetFootnoteState();
void mResetTextPlacement();
void mResetDataDisplayState();
void mResetPlotElementState();
void mResetProjectState();
void mResetAreaState();
void mResetBarState();
void mResetBoxState();
void mResetLowessState();
void mResetSymbolLists();
void mResetLineLists();
void mResetFillAndLineState();
void mResetTextAttrs();
void mResetHistogramState();
void mResetBoxplotGraphState();
void mResetBoxOptions();
void mResetChartSettings();
void mResetSubcmdFlags();

// ---- item readers: read the item whose code word is at `position` of the record at `record`
// and advance the position past it.
void mReadSymbolAttrItems(const INT4& record, INT4& position, const CellStore& store);
void mReadLineAttrItems(const INT4& record, INT4& position, const CellStore& store);
void mReadFillAttrItems(const INT4& record, INT4& position, const CellStore& store);
void mReadTextAttrItems(const INT4& record, INT4& position, const CellStore& store);

// ---- attribute selection of group n; `flag` 1 cycles a list shorter than n, 0 takes defaults
void mSelectLineAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store);
// The symbol type and colour index of group `group` (1-based) of a symbol element without TYPE
// and COLOR lists: filled circle, square, triangle and diamond, then their open forms and the
// line symbols; black, red, blue, dark green, magenta, dark red, dark blue, purple, dark cyan,
// olive. Both repeat after their last entry, the two out of step so that no two of the first 70
// groups share both.
INT4 mGroupSymbolType(INT4 group);
INT4 mGroupSymbolColor(INT4 group);
// Whether a symbol element's groups take the group sequences: it gives neither a numeric TYPE
// list nor a COLOR list and draws markers, not text symbols.
bool mSymbolsTakeGroupSequences();
// The group sequences in force while a symbol element's groups are drawn (and what was in force
// before, once it goes).
class GroupSequencesInForce {
public:
    explicit GroupSequencesInForce(bool wanted);
    ~GroupSequencesInForce();
    GroupSequencesInForce(const GroupSequencesInForce&) = delete;
    GroupSequencesInForce& operator=(const GroupSequencesInForce&) = delete;

private:
    bool was_;
};
void mSelectSymbolAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store);
void mSelectFillAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store);
void mSelectTextAttrs(const INT4& group, const INT4& flag, INT4& changed, const CellStore& store);
// The list entry for group n (the same choice the selection routines make); `found` false when
// the list gives none.
double mChooseListValue(const GraphAttrList& list, const INT4& group, const INT4& flag, bool& found,
                        const CellStore& store);

// ---- record lookup
// The (wanted code number j, record index) pairs of the request's records whose code is one of
// codes(0..k-1), in chain order.
struct FoundRecord {
    INT4 which = 0;
    INT4 record = 0;
    bool operator==(const FoundRecord&) const = default;
};
std::vector<FoundRecord> mFindRecordsByCode(const INT4* codes, const INT4& k, const CellStore& store);
// The dimensions of graph g: variable, index flag, rows, link and storage offset of each (all 0
// when g is not in the list).
void mGetRequestGraph(const INT4& graph, GraphDimensionResult dimensions[3], CellStore& store);
// The index of graph g's record, 0 when it is not in the list.
INT4 mFindRequestGraph(const INT4& graph, const CellStore& store);
void mSetGraphDimOffset(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store);
void mSetGraphDimRows(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store);
void mSetGraphDimIndexFlag(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store);
void mSetGraphDimVariable(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store);
void mSetGraphDimLink(const INT4& graph, const INT4& dimension, const INT4& value, CellStore& store);

// ---- layout words and small helpers
void mNextLayoutFigure(INT4& number);
void mClearLayoutReopen();
double mClampValue(const double& x, const double& low, const double& high);
double mLinearInterpolate(const double& x, const double& x0, const double& x1, const double& y0,
                          const double& y1);

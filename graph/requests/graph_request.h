// Graph requests: the in-memory description of what one command draws, kept in work areas of the
// cell store. A request holds one graph record per graph (which variables feed each axis
// dimension) and a chain of subcommand records (frame elements, annotation, regions and data
// display elements), each followed by its items. Statistical commands build a request with the
// builders below and draw it with a run routine; a graph command's subcommand readers write the
// same records. Closing the request erases its temporary columns and gives the work stack back
// to the mark taken at opening, which frees every record, list and text at once.
//
// Layout in the cell store (an index x names the cell before the thing; word k is cell x + 1 + k):
//   record:  code, next record (0 for the last), item count, length in words, body, items
//   item:    code, then one to three value words
//   header:  a record of code 0: first record, next block, words used
//   graph:   cell g the graph number; words: length (14 or 19), next graph, dimensions, and five
//            words per dimension (variable, index flag, link, rows, storage offset)
//   list:    cell x the count n, values in cells x + 1 .. x + n
//   text:    cell x the length, the characters 8 a cell after it
//
// Runs are kept as finished graphs in run order, decoded back from the cell store, so that
// callers and tests can read what was drawn.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CellStore;

// An item after a record as a run decodes it: its code with its values (a list item's list),
// or a text item's text.
struct GraphItem {
    INT4 code = 0;
    std::vector<double> values;
    std::string text;
    bool operator==(const GraphItem&) const = default;
};

// A record of a request as a run decodes it: its code, its body words (lists that the body
// names are expanded in their place; the two lists of a marker or line record one after the
// other), its text, and its items.
struct GraphRecord {
    INT4 code = 0;
    std::vector<double> values;
    std::string text;
    std::vector<GraphItem> items;
    bool operator==(const GraphRecord&) const = default;
};

// Record codes.
enum : INT4 {
    GREC_HEADER = 0,
    GREC_PAGE_REGION = 17, // FIGURE
    GREC_DATA_REGION = 18, // DATA
    GREC_LEGEND_REGION = 19,
    GREC_MARGIN = 20,
    GREC_AXIS = 26,
    GREC_TICKS = 28,
    GREC_GRID = 30,
    GREC_REFERENCE = 32,
    GREC_TEXT = 34, // TITLE
    GREC_FOOTNOTE = 36,
    GREC_SYMBOLS = 42, // MARKER
    GREC_LINES = 43,   // LINE
    GREC_POLYGON = 44,
    GREC_LABEL = 45,   // TEXT at a position
    GREC_NUMBERS = 46, // many labels of one look, each a whole number at its point
    GREC_SYMBOL_ELEMENT = 50,
    GREC_CONNECT_ELEMENT = 52,
    GREC_CONNECT = 53,
    GREC_STAMP = 54, // STAMP of a control chart: its column
    GREC_PROJECT = 55,
    GREC_AREA = 57,
    GREC_SURFACE_ELEMENT = 58,
    GREC_LIGHT = 59,
    GREC_FRAME = 70, // BAR
    GREC_BOX = 72,
    GREC_CUTPOINTS = 90,
    GREC_INTERVALS = 91, // MIDPOINT
    GREC_NINT = 92
};
// Item codes that the builders write themselves.
enum : INT4 {
    GITEM_TEXT = 107,
    GITEM_TICK_LENGTH = 281,
    GITEM_SYMBOL_TYPE = 505,
    GITEM_TEXT_DIRECTION = 1073,
    GITEM_PAIR = 1075,   // text alignment
    GITEM_BARRED = 1077, // a label's first characters carry a bar (a control chart's centre symbol)
    GITEM_STEP = 521,
    GITEM_ORDER = 522,
    GITEM_INDIVIDUAL = 500,
    GITEM_OUTLIERS = 504
};

// A graph of a request as the builder of the simple form describes it: the column the graph
// shows, the column that holds its data, the value count and the drawer's kind word.
struct GraphEntry {
    INT4 column = 0;
    INT4 tempColumn = 0;
    INT4 count = 0;
    INT4 type = 0;
};

// Settings that statistical commands hand to the drawers besides the records: the histogram's
// column and options and the axis limits they fix.
struct GraphState {
    INT4 column = 0;
    INT4 dataOffset = 0;
    INT4 rowCount = 0;
    INT4 valueCount = 0;
    INT4 regionSwitch1 = 0;
    INT4 regionSwitch2 = 0;
    // axis limits; the missing value when not set (also before the first graph of a session: a
    // limit of 0 squeezed the first one-sample graph's axis to nothing)
    double xMinimum = kMissingValue, xMaximum = kMissingValue, yMinimum = kMissingValue,
           yMaximum = kMissingValue;
    // histogram options: 1 frequency scale, 1 cut points at midpoints, user intervals given
    INT4 histogramScale = 1;
    INT4 histogramMidpoints = 1;
    bool userIntervals = false;
};

// The results of one dimension of the current graph (mGetRequestGraph).
struct GraphDimensionResult {
    INT4 variable = 0;
    INT4 indexFlag = 0;
    INT4 rows = 0;
    INT4 link = 0;
    INT4 offset = 0;
};

// The shared state of the one request that is open.
struct GraphRequestState {
    bool open = false;
    INT4 stackMark = 0;    // cell-store top at opening
    INT4 tempList = 0;     // integer slot of the temporary-column list (count in the slot)
    INT4 tempCapacity = 0; // its entries
    INT4 areaStart = 0;    // index of the first block's header record
    INT4 areaEnd = 0;      // start + size of the area
    INT4 recordCount = 0;  // records added since the area was begun
    INT4 lastRecord = 0;   // index of the record added last (the header before any)
    INT4 openLength = -1;  // parse path: running length of the open record, -1 for none
    INT4 openItems = 0;    // parse path: item count of the open record
    INT4 currentArea = 0;  // parse path: header of the block being filled
    INT4 nextFree = 0;     // parse path: the next word goes to cell nextFree + 1
    INT4 openRecord = 0;   // parse path: index of the open record
    INT4 firstGraph = 0;   // index of the first graph record
    INT4 lastGraph = 0;    // index of the graph record added last
    GraphDimensionResult dimension[3];
    INT4 option = 0;       // read by the kit tools when they open the graph window
    std::string text;      // request text (at most 80 characters)
    bool textFlag = false; // the request's title replaces the commands' own titles
};

extern GraphRequestState g_GraphRequest;
extern GraphState g_GraphState;

// The kinds of drawer a run routine hands a graph to.
enum : INT4 {
    DRAWER_HISTOGRAM = 1,
    DRAWER_PLOT = 2,
    DRAWER_BOXPLOT = 3,
    DRAWER_CHART = 4,
    DRAWER_DOTPLOT = 5,
    DRAWER_PLOT_ELEMENTS = 6 // a plot whose symbol and line elements are records of the request
};

// A graph as a drawer ran it.
struct DrawnGraph {
    INT4 drawer = 0;
    std::string requestText;
    GraphEntry graph;
    GraphDimensionResult dimension[3];
    std::vector<double> data; // the values of the graph's variable (dimension 2; 1 for dotplots and boxplots)
    std::vector<GraphRecord> records;
    GraphState state;
};

// Every graph run since the last reset, in order (while they are kept).
const std::vector<DrawnGraph>& mDrawnGraphs();
// Whether each graph run is kept with its data and decoded records for mDrawnGraphs (the default,
// which tests read); the program turns it off, so that a session does not hold a copy of every
// graph's data.
void mKeepDrawnGraphs(bool keep);
// No open request, no drawn graphs, the state at its defaults, no interrupt (program start; tests).
void mResetGraphRequests();
// Makes the next mCheckGraphInterrupt report a user interrupt (tests).
void mSetGraphInterrupt(bool on);
// 1 when the user interrupted, else 0.
INT4 mCheckGraphInterrupt();

// ---- opening, sizing and closing
// 1 when n is less than the free cells of the store, else -1.
INT4 mCheckWorkSpace(const INT4& n);
// Opens a request: a temporary-column list of n + 50 entries (250 when n <= 0) and a record area
// of 600 words (the sized form: min(1200 + 40 m, 3200) words for m graphs).
void mOpenGraphRequest(const INT4& n);
void mOpenGraphRequestSized(const INT4& n, const INT4& graphs);
// The same with a record area of `areaWords` words (at least the 600 of the plain form), for a
// graph whose records grow with its data (the labels and marks of a control chart).
void mOpenGraphRequestWithArea(const INT4& n, const INT4& areaWords);
// Erases the listed temporary columns, gives the work stack back to the mark of opening and
// clears the axis limits the request set.
void mCloseGraphRequest();
// Closes the request being built, when one is open, and frees its temporary columns (a command
// that stopped while it built a graph).
void mAbandonGraphRequest();
// The work stack back to `mark` (the top taken earlier), never below the store's settled blocks
// nor below the data of a column or matrix placed meanwhile.
void mReleaseWorkStackTo(const INT4& mark);
// Graph number 1, no graphs (the graphs' records stay on the work stack until the close).
void mResetGraphRequest();
void mClearGraphRequestState();
// The words of the record area that the builders may still write.
INT4 mRequestAreaRoom();

// ---- graph records
// Adds a two-dimensional graph after the graph record at `previous` (0: the first) and returns
// its index there.
void mAddGraphToRequest(INT4& previous, const INT4& xVariable, const INT4& yVariable, const INT4& xOffset,
                        const INT4& yOffset, const INT4& rows, const INT4& xIndexFlag, const INT4& yIndexFlag,
                        CellStore& store);
// The simple form: a graph of the values in `tempColumn` (its first `count` rows) against the row
// index; `column` is the column the graph shows and `type` the drawer's kind word.
void mAddGraphToRequest(const INT4& column, const INT4& tempColumn, const INT4& count, const INT4& type);

// ---- records (each links after the record at `last`, which then names the new record)
void mBeginRequestRecords(INT4& index, CellStore& store);
void mBeginRequestRecords();
void mAddRegionRecord(INT4& last, const INT4& code, const double& xLow, const double& xHigh,
                      const double& yLow, const double& yHigh, CellStore& store);
void mAddCode26Record(INT4& last, const INT4& axis, const double& low, const double& high, CellStore& store);
void mAddCode28Record(INT4& last, const INT4& axis, const INT4& count, const INT4& list, CellStore& store);
void mAddCode30Record(INT4& last, const INT4& axis, CellStore& store);
void mAddValueListRecord(INT4& last, const INT4& word, const INT4& n, const double* values, CellStore& store);
void mAddTextRecord(INT4& last, std::string_view text, CellStore& store);
void mAddLabelRecord(INT4& last, const double& x, const double& y, std::string_view text, CellStore& store);
void mAddArrayPairRecord(INT4& last, const INT4& code, const INT4& n, const double* xs, const double* ys,
                         CellStore& store);
// Codes 50, 52, 55, 70 and 72: two integers.
void mAddTwoWordRecord(INT4& last, const INT4& code, const INT4& a, const INT4& b, CellStore& store);
void mAddCode91Record(INT4& last, const INT4& a, const INT4& b, CellStore& store);
// A record of `code` whose body is the count and index of a copy of the n values (histogram
// interval positions of codes 90 and 91).
void mAddPositionListRecord(INT4& last, const INT4& code, const INT4& n, const double* values,
                            CellStore& store);

// ---- items (each extends the record at `record`)
void mAddCode281Item(const INT4& record, const double& major, const double& minor, CellStore& store);
void mAddCodedItem(const INT4& record, const INT4& code, const double& a, const double& b, CellStore& store);
void mAddValueListItem(const INT4& record, const INT4& code, const INT4& n, const double* values,
                       CellStore& store);
void mAddCode505ListItem(const INT4& record, const INT4& n, const double* values, CellStore& store);
void mAddTextItem(const INT4& record, std::string_view text, CellStore& store);
void mAddTextColumnItem(const INT4& record, const INT4& column, CellStore& store);
// Alignment pair (h, v) as a placement: h 1 left, -1 right; v 1 above, -1 below.
void mAddPairItem(const INT4& record, const INT4& h, const INT4& v, CellStore& store);
void mAddTextAngleItem(const INT4& record, const double& degrees, CellStore& store);
// Codes 521 and 522: one integer.
void mAddOneWordItem(const INT4& record, const INT4& code, const INT4& value, CellStore& store);
// Codes 500 and 504: the code alone.
void mAddFlagItem(const INT4& record, const INT4& code, CellStore& store);

// The same builders on the open request's last record, for callers that build one chain.
void mAddRegionRecord(const INT4& code, double xLow, double xHigh, double yLow, double yHigh);
void mAddCode26Record(const INT4& axis, const double& low, const double& high);
// Tick record of an axis with the given positions (none: let the scale choose).
void mAddCode28Record(const INT4& axis, std::initializer_list<double> positions = {});
void mAddCode28Record(const INT4& axis, const std::vector<double>& positions);
// The tick records of a statistical command's graph: both axes with labels at 0.85 of the text
// size, the first axis's labels 0.027 lower, the second axis's ticks 0.015 (minor 0.0075) long
// and its labels 0.02 to the left; `xTicks` are the first axis's positions (none: the scale's).
void mAddStatisticalTickRecords(const std::vector<double>& xTicks = {});
void mAddValueListRecord(const INT4& word, std::initializer_list<double> values);
void mAddTextRecord(std::string_view text);
void mAddLabelRecord(std::string_view text, const double& x, const double& y);
void mAddArrayPairRecord(const INT4& code, const INT4& n, const double* xs, const double* ys);
// The same record with its points written in place: `point(k, x, y)` gives point k of n, called
// once for each k in order (so a source may walk its data with a cursor).
void mAddArrayPairRecord(const INT4& code, const INT4& n,
                         const std::function<void(INT4, double&, double&)>& point);
// A record of many labels that look alike, each a whole number at its point (a control chart's
// test marks): `label(k, x, y, number)` gives label k of n, written in place. The items that
// follow (colour, size, ...) are the labels' text attributes, as a label record's are. Drawn as
// the label records of the same points and texts one after another would draw.
void mAddNumberLabelsRecord(const INT4& n, const std::function<void(INT4, double&, double&, double&)>& label);
// The lists of a record of n points written in place (`lists` of them: x, y and, for the labels
// record, the numbers), reserved in the open request's store: false (and no lists) when there
// is no room.
bool mReserveRecordLists(const INT4& n, INT4 lists, INT4 list[3]);
// The lists of mReserveRecordLists for a record of n points whose x values run from firstX in
// steps of one: a running x list and a y list to write in place.
bool mReserveRunningRecordLists(const INT4& n, const double& firstX, INT4 list[3]);
// The record of `code` over lists reserved so and written: MARKER, LINE or POLYGON over two
// lists, the labels record over three.
void mFinishListsRecord(const INT4& code, const INT4& n, INT4 lists, const INT4 list[3]);
// The records of mAddArrayPairRecord and mAddNumberLabelsRecord with the source called inline
// (`point` and `label` any callables of those forms): the same records and lists.
template <class Point> void mAddArrayPairRecordOf(const INT4& code, const INT4& n, const Point& point) {
    INT4 list[3] = {0, 0, 0};
    if (!mReserveRecordLists(n, 2, list))
        return;
    CellStore& store = g_CellStore;
    for (INT4 k = 0; k < n; ++k) {
        double x = 0, y = 0;
        point(k, x, y);
        store.setReal(list[0] + 1 + k, x);
        store.setReal(list[1] + 1 + k, y);
    }
    mFinishListsRecord(code, n, 2, list);
}
// The record of mAddArrayPairRecordOf whose x values are firstX, firstX + 1, ... (a chart's point
// numbers): kept as a running list, which takes no room a point; `y(k)` gives point k's y value.
template <class Y>
void mAddRunningPairRecordOf(const INT4& code, const INT4& n, const double& firstX, const Y& y) {
    INT4 list[3] = {0, 0, 0};
    if (!mReserveRunningRecordLists(n, firstX, list))
        return;
    CellStore& store = g_CellStore;
    for (INT4 k = 0; k < n; ++k)
        store.setReal(list[1] + 1 + k, y(k));
    mFinishListsRecord(code, n, 2, list);
}
// The same with the y values y[0..n) copied as one block.
void mAddRunningPairRecordFrom(const INT4& code, const INT4& n, const double& firstX, const double* y);
template <class Label> void mAddNumberLabelsRecordOf(const INT4& n, const Label& label) {
    INT4 list[3] = {0, 0, 0};
    if (!mReserveRecordLists(n, 3, list))
        return;
    CellStore& store = g_CellStore;
    for (INT4 k = 0; k < n; ++k) {
        double x = 0, y = 0, number = 0;
        label(k, x, y, number);
        store.setReal(list[0] + 1 + k, x);
        store.setReal(list[1] + 1 + k, y);
        store.setReal(list[2] + 1 + k, number);
    }
    mFinishListsRecord(GREC_NUMBERS, n, 3, list);
}
// A record of `code` over the point lists of the MARKER, LINE or POLYGON record at `record`: the
// same points without a copy of them (the lists live as long as the request). No record when
// `record` is no such record.
void mAddArrayPairRecordOver(const INT4& code, const INT4& record);
// A MARKER, LINE or POLYGON record of `code` over value lists made already: body = its count of
// points, its x list and its y list (a running or masked list among them).
void mAddPointListsRecord(const INT4& code, const double body[3]);
void mAddTwoWordRecord(const INT4& code, const INT4& a, const INT4& b);
void mAddPositionListRecord(const INT4& code, const INT4& n, const double* values);
void mAddCodedItem(const INT4& code, const double& a, const double& b);
void mAddValueListItem(const INT4& code, std::initializer_list<double> values);
void mAddCode505ListItem(std::initializer_list<double> values);
void mAddTextItem(std::string_view text);
void mAddPairItem(const INT4& h, const INT4& v);

// ---- request texts (texts end with "<")
// Copies the text before its last "<" within the first 81 characters into `out` (at most 80
// characters); a text longer than 80 without one is cut at 80. Returns the length; no "<" at all
// is an internal error.
INT4 mExtractRequestText(std::string& text, std::string& out);
// The request's title: the graph drivers and output use it instead of their own titles.
void mMarkRequestText(std::string_view text);
void mScanRequestText(std::string_view text);
// Stores the text (before its "<") as words; returns the index of the stored text and its length.
void mStoreRequestText(std::string_view text, INT4& index, INT4& length);
// A copy of the n values as a value list of the request; 0 when the store refuses.
INT4 mStoreRequestValues(const INT4& n, const double* values);

// ---- temporary columns and matrices
// A temporary column (C2000 up) holding values(0..n-1), listed in the request to be erased at
// its close; 0 when refused.
INT4 mStoreTempColumn(const double* values, const INT4& n);
// The same with the column's values written in place: `value(i)` gives row i + 1 of n.
INT4 mStoreTempColumn(const INT4& n, const std::function<double(INT4)>& value);

// A temporary text column of `rows` rows of `width` characters listed in the request (searched
// down from the last column in use); 0 when refused. `offset` is the storage offset of its cells.
INT4 mAllocTempTextColumn(const INT4& rows, const INT4& width, INT4& offset);

// ---- running
// The steps a run takes through the layout and the drawers above the requests, installed at
// start-up (mInstallRequestRunSteps, graph/types/request_drawers.h); while they are not, a run
// lays nothing out and draws nothing.
struct RequestRunSteps {
    // Draws the current graph of the run with the drawer given (DRAWER_...).
    void (*drawGraph)(const INT4& drawer, const GraphDimensionResult dimensions[3]) = nullptr;
    void (*setupLayout)() = nullptr;     // the page's layout, as LAYOUT sets it up
    void (*drawAnnotations)() = nullptr; // the page's annotation
    void (*createSegments)() = nullptr;  // the picture's segments of the figures drawn
};
extern RequestRunSteps g_RequestRunSteps;
void mRunPlotRequest();
// The same through the plot command's drawer: the request's SYMBOL, CONNECT, PROJECT and AREA
// element records draw the graph's data (grouped, ordered and stepped as they say).
void mRunPlotElementsRequest();
void mRunBoxplotRequest();
void mRunDotplotRequest();
void mRunChartRequest();
void mRunHistogramRequest();
void mSetRequestOption(const INT4& option);
// Several runs between these two share one page, as between LAYOUT and ENDLAYOUT.
void mBeginRequestLayout();
void mEndRequestLayout();

// ---- histogram helpers of the statistical commands
void mResetHistogramOptions();

// Decodes the record chain that follows the header at `header` (at most `count` records).
std::vector<GraphRecord> mDecodeRequestRecords(const INT4& header, const INT4& count, const CellStore& store);

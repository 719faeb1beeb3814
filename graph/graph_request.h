// Graph requests: the record sequence that a command builds for one or more professional
// graphs (regions, titles, axes, ticks, lines, symbols, labels and their attribute items),
// the graphs' data as temporary columns, and the drawers that run them. Runs are kept as
// finished graphs in run order, so that callers and tests can read what was drawn.
#pragma once
#include "base/types.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// An attribute item after a record: a code with values, or a text.
struct GraphItem {
    INT4 code = 0;
    std::vector<double> values;
    std::string text;
    bool operator==(const GraphItem&) const = default;
};

// One record of a request with the items that follow it.
struct GraphRecord {
    INT4 code = 0;
    std::vector<double> values; // the record's numbers (for array pairs: x values, then y values)
    std::string text;
    std::vector<GraphItem> items;
    bool operator==(const GraphRecord&) const = default;
};

// Record codes.
enum : INT4 {
    GREC_HEADER = 1,
    GREC_PAGE_REGION = 17,
    GREC_DATA_REGION = 18,
    GREC_AXIS = 26,
    GREC_TICKS = 28,
    GREC_TEXT = 34,
    GREC_SYMBOLS = 42,
    GREC_LINES = 43,
    GREC_LABEL = 45,
    GREC_FRAME = 70,
    GREC_INTERVALS = 91
};
// Item codes of texts and pairs.
enum : INT4 { GITEM_TEXT = 0, GITEM_PAIR = -1 };

// One graph of a request: its column, the temporary column with its data, value count, type.
struct GraphEntry {
    INT4 column = 0;
    INT4 tempColumn = 0;
    INT4 count = 0;
    INT4 type = 0;
};

// The graph state that drawers and request builders share.
struct GraphState {
    INT4 column = 0;
    INT4 dataOffset = 0;
    INT4 rowCount = 0;
    INT4 valueCount = 0;
    INT4 regionSwitch1 = 0;
    INT4 regionSwitch2 = 0;
    // axis limits; the missing value when not set
    double xMinimum = 0.0, xMaximum = 0.0, yMinimum = 0.0, yMaximum = 0.0;
    // histogram options: 1 frequency scale, 1 cut points at midpoints, user intervals given
    INT4 histogramScale = 1;
    INT4 histogramMidpoints = 1;
    bool userIntervals = false;
};

// A graph as a drawer ran it.
struct DrawnGraph {
    INT4 drawer = 0; // 1 histogram, 2 plot
    std::string requestText;
    GraphEntry graph;
    std::vector<double> data;
    std::vector<GraphRecord> records;
    GraphState state;
};
enum : INT4 { DRAWER_HISTOGRAM = 1, DRAWER_PLOT = 2 };

extern GraphState g_GraphState;
// Every graph run since the last reset, in order.
const std::vector<DrawnGraph>& mDrawnGraphs();
// No open request, no drawn graphs, the state at its defaults, no interrupt (program start; tests).
void mResetGraphRequests();
// Makes the next mCheckGraphInterrupt report a user interrupt (tests).
void mSetGraphInterrupt(bool on);

void mOpenGraphRequest(const INT4& size);
void mCloseGraphRequest();
void mResetGraphRequest();
void mAddGraphToRequest(const INT4& column, const INT4& tempColumn, const INT4& count, const INT4& type);
void mMarkRequestText(std::string_view text);
void mBeginRequestRecords();
void mAddRegionRecord(const INT4& code, double a, double b, double c, double d);
void mAddTextRecord(std::string_view text);
void mAddLabelRecord(std::string_view text, const double& x, const double& y);
// Axis 1 or 2 with its two limits (the missing value: not given).
void mAddCode26Record(const INT4& axis, const double& lo, const double& hi);
void mAddCode28Record(const INT4& axis, const INT4& a, const INT4& b);
// A record of any code with its numbers.
void mAddRecord(const INT4& code, std::initializer_list<double> values);
void mAddRecord(const INT4& code, const std::vector<double>& values);
void mAddCode91Record(const INT4& count, const double* values);
// Code 42 or 43 with n points.
void mAddArrayPairRecord(const INT4& code, const INT4& n, const double* xs, const double* ys);
void mAddCodedItem(const INT4& code, const double& value);
void mAddValueListItem(const INT4& code, std::initializer_list<double> values);
void mAddPairItem(const INT4& a, const INT4& b);
void mAddTextItem(std::string_view text);
// 1 when n words of work space fit, else -1.
INT4 mCheckWorkSpace(const INT4& n);
// The values(0..n-1) as a new temporary column of the request (C2000 on); 0 when refused.
INT4 mStoreTempColumn(const double* values, const INT4& n);
void mRunHistogramRequest();
void mRunPlotRequest();
// 1 when the user interrupted, else 0.
INT4 mCheckGraphInterrupt();
void mResetHistogramOptions();
// The intervals of a histogram of the values at the graph state's column (its rows that the row
// mask admits): n and the n + 1 cut points, equal widths of 1, 2 or 5 times a power of ten, centred on
// multiples of the width.
void mGetHistogramIntervals(INT4& n, std::vector<double>& cuts);

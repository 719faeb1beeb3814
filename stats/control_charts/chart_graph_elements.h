// The graph subcommands of a control chart drawn as a graph. The graph engine's frame, annotation
// and region subcommands (TITLE, FOOTNOTE, AXIS, TICK, GRID, REFERENCE, TEXT, MARKER, LINE, ...)
// and the chart's own elements (CONNECT, SYMBOL, STAMP and the line of SLIMITS) are read as
// records into a subcommand area of their own, the way the graph commands read theirs. Before a
// chart is run its request gets the frame and annotation records linked after its own; the
// elements are not linked (the plot drawer would draw them on the chart's data a second time):
// the chart takes their attributes for its own symbols and lines. The area goes with the chart
// command (or with a reading that failed).
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

#include <string>
#include <vector>

// The attributes of a line element (CONNECT, the SLIMITS line): line type, colour and size
// lists, each empty when not given.
struct ChartLineAttrs {
    bool given = false;
    std::vector<double> type, colour, size;
};

// The SYMBOL element's attributes: type, colour and size lists, each empty when not given.
struct ChartSymbolAttrs {
    bool given = false;
    std::vector<double> type, colour, size;
};

// A STAMP element: the stamp column and its text attributes.
struct ChartStamp {
    INT4 column = 0;
    std::string label; // LABEL's text, empty when not given
    std::vector<double> colour, size, font;
};

// ---- reading
// Opens the subcommand area of a chart command's graph subcommands and puts the graph engine's
// subcommand readers into the control chart context (no FRAME, OVERLAY, LEGEND, MARGIN or
// TRANSPOSE; symbol attributes one number each).
void mBeginChartGraphElements();
// True between mBeginChartGraphElements and the release.
bool mChartGraphElementsActive();
// After the last subcommand line: the records read are kept, the elements taken out of the
// chain that will be linked, and the frame settings of MINIMUM and MAXIMUM saved.
void mFinishChartGraphElements();
// The subcommand area and its records go; the graph readers' context back to plain graphs.
void mReleaseChartGraphElements();

// The chart's element readers (the subcommand line just read).
void mReadChartConnectElement(INT4& ignored, INT4& abort);
void mReadChartSymbolElement(INT4& ignored, INT4& abort);
// STAMP C: a column as long as the chart's first data column; LABEL, COLOR, SIZE and FONT.
void mReadStampElement(INT4& ignored, INT4& abort);
// The line element of SLIMITS: line TYPE, COLOR and SIZE, and UPPER and LOWER bounds of the
// control limits.
void mReadLimitLineElement(INT4& ignored, INT4& abort);

// ---- what was read
// Every record read, elements included, in order (empty without graph subcommands).
const std::vector<GraphRecord>& mChartGraphRecords();
bool mChartHasOwnTitle();
// The text of the first TITLE, empty when none.
std::string mChartOwnTitle();
// Whether an AXIS (code 26) or TICK (code 28) record names `axis` (1 or 2; 0 names both).
bool mChartHasFrameRecord(INT4 code, INT4 axis);
// The positions a TICK record gives the first axis (the last such record); empty when none.
std::vector<double> mChartXTickPositions();
// The side of the first axis the stamps stand on: 2 (above the chart) when the TICK subcommands of
// that axis put its ticks on the upper side only, else 1 (under it).
INT4 mChartStampSide();
// The lowest and highest value of the reference lines on the second axis (axis 2 or 0);
// false when there are none.
bool mGetYReferenceRange(double& lowest, double& highest);
ChartLineAttrs mChartConnectAttrs();
ChartLineAttrs mChartLimitLineAttrs();
ChartSymbolAttrs mChartSymbolAttrs();
std::vector<ChartStamp> mChartStamps();
// MINIMUM and MAXIMUM of the first and second axis (the missing value when not given).
void mChartAxisLimits(double& xMinimum, double& xMaximum, double& yMinimum, double& yMaximum);

// ---- drawing
// The frame and annotation records read, linked after the open request's last record (nothing
// is added to the request afterwards).
void mLinkChartGraphElements();
// The frame settings the graph subcommands gave (regions, keyword switches), back after the
// chart's request was opened.
void mRestoreChartGraphSettings();
// The texts the axes take when no AXIS label is given: set before a chart is run.
void mSetChartAxisTexts(const std::string& xLabel, const std::string& yLabel);
// The axis text hook of the graph engine (80 characters, blank-padded, and its length).
void mGetChartAxisText(INT4 axis, std::string& text, INT4& length);

// The stamp values of one stamp column at the ticks of the first axis: for each tick that falls
// on a whole point number k in 1..points (within 0.01), the displayed value of the row that
// point k stands for, leading and trailing blanks removed (empty values are left out).
// `omitted` is set when a tick lies off a whole number.
struct StampValue {
    double x = 0;
    std::string text;
};
std::vector<StampValue> mStampValues(INT4 column, const std::vector<double>& ticks, INT4 points,
                                     bool& omitted);
// The row of the data that point k (1-based) stands for in the stamp column.
INT4 mStampRowOfPoint(INT4 k);
// The name of a stamp row: its LABEL or the column's name (at most 9 characters), trimmed.
std::string mStampName(const ChartStamp& stamp);

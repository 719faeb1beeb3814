// The data elements of the scatter plot and their subcommands: SYMBOL, CONNECT, PROJECT and AREA
// (each with up to three grouping columns as its arguments and its attribute sub-subcommands),
// and JITTER and NOJITTER. Each element becomes one record of the command's record area whose
// body is the grouping reference (the count of grouping columns and the index of their list).
#pragma once
#include "base/types.h"
#include "graph/requests/keyword_levels.h"

class CellStore;

// The scatter plot's own keywords, after the graph-level ones.
inline constexpr INT4 kPlotKeywordCount = 7;
enum : INT4 {
    PKEY_SYMBOL = 1,
    PKEY_CONNECT,
    PKEY_PROJECT,
    PKEY_AREA,
    PKEY_JITTER,
    PKEY_NOJITTER,
    PKEY_LOWESS
};
extern const char kPlotKeywordWords[kPlotKeywordCount][5];
extern const INT4 kPlotKeywordCodes[kPlotKeywordCount];

// The record code of a CONNECT element: what the control charts answer while one of them reads
// its line element (52), else 53. Nothing installed: 53.
extern INT4 (*g_ChartLineRecordCode)();

// Reads the scatter plot keyword at `position` (PKEY_...).
void mApplyPlotKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store);
// SYMBOL (record 50): symbol TYPE COLOR SIZE FONT.
void mReadPlotSymbolElement(INT4& ignored, INT4& abort, CellStore& store);
// The data-label level of a SYMBOL element: LABEL [column or texts] and ROWNUMBER (item 107).
LevelTable mPlotLabelTable();
// CONNECT (record 52 or 53): line TYPE COLOR SIZE, STEP STRAIGHT ORDER, MEAN and MEDIAN (the line
// joins the mean or median y of the points at each x).
void mReadConnectElement(INT4& ignored, INT4& abort, CellStore& store);
// PROJECT (record 55): line TYPE COLOR SIZE, DIRECTION BASE.
void mReadProjectElement(INT4& ignored, INT4& abort, CellStore& store);
// AREA (record 57): fill TYPE COLOR ETYPE ECOLOR ESIZE, DIRECTION BASE, STEP STRAIGHT ORDER.
void mReadAreaElement(INT4& ignored, INT4& abort, CellStore& store);
// LOWESS (record 39): DEGREE f, STEPS k, line TYPE COLOR SIZE.
void mReadLowessElement(INT4& ignored, INT4& abort, CellStore& store);

// The jitter fractions of the x, y and z data ranges; missing when no jitter is wanted.
extern double g_PlotJitter[3];
void mResetPlotJitter();
// JITTER with no value (0.025 of each range) or with the x and y fractions, each 0 to 1.
void mReadPlotJitter(INT4& ignored, INT4& abort);

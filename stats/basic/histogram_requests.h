// Histograms of columns as professional graphs: one graph per column, or per column and group of
// a BY column, with an optional fitted normal curve, or with the bar of a Z or t confidence
// interval of the mean, a mark at the mean and, for tests, a mark at the hypothesized mean.
// The intervals of the bars are the graph engine's own; this code reads them back where it needs
// the bin width, the intervals shared by BY groups, the highest bar or the range of the curve.
#pragma once
#include "base/types.h"

#include <string>

class CellStore;

// Kinds of histogram.
enum : INT4 {
    HISTOGRAM_PLAIN = 0,
    HISTOGRAM_Z_TEST = 1,
    HISTOGRAM_T_TEST = 2,
    HISTOGRAM_Z_INTERVAL = 3,
    HISTOGRAM_T_INTERVAL = 4
};

// Draws one histogram per column of columns(1..columnCount), or per column and level of
// byColumn (0 = none). normalCurve 1 adds the fitted normal curve (plain kind). For kinds 1 to 4
// `confidence` is the level in percent (0 < c <= 100), `ho` the hypothesized mean (kinds 1, 2),
// `sigma` the known standard deviation (kinds 1, 3) and `alternative` -1, 0 or +1. Messages go to
// the collector; the graphs are run through the graph engine's histogram drawer.
void mRequestHistograms(const INT4& columnCount, const INT4* columns, const INT4& byColumn,
                        const INT4& normalCurve, const INT4& kind, const double& confidence, const double& ho,
                        const double& sigma, const INT4& alternative, CellStore& store);

// The values of one histogram's records beyond its data.
struct HistogramRecordValues {
    std::string title1;      // title line 1
    std::string title2;      // title line 2; empty for none
    std::string xLabel;      // the column's name
    std::string yLabel;      // "Frequency"
    INT4 normalCurve = 0;    // 1: the fitted curve is added
    INT4 highestBar = 0;     // largest interval count
    double mean = 0.0;       // of the curve
    double stdDev = 0.0;     // of the curve
    INT4 byColumn = 0;       // 0 = none
    INT4 kind = HISTOGRAM_PLAIN;
    INT4 intervalCount = 0;
    const double* midpoints = nullptr; // midpoints(0..intervalCount-1)
    double width = 0.0;      // interval width
    INT4 count = 0;          // non-missing values
    double intervalMean = 0.0;
    double ho = 0.0;
    double upper = 0.0;
    double lower = 0.0;
    INT4 alternative = 0;
};

// Appends the records of one histogram after its graph record in the open request: regions,
// titles, axes, ticks, bars, and the normal curve, common intervals or interval elements.
void mAddHistogramRecords(const HistogramRecordValues& v, CellStore& store);

// Histograms: the histogram's own subcommands (scale, cumulative, cutpoints, midpoints, number of
// intervals and the data display elements), the intervals each graph of a request gets (explicit
// cutpoints or midpoints, else the automatic choice, shared across graphs under SAME), the bars
// the values of each graph make under the frequency, percent or density scale, and the drawer
// that lays out a histogram graph and draws its bars and elements. The interval arithmetic is in
// histogram_bins.h.
#pragma once
#include "base/types.h"
#include "graph/regions/histogram_bins.h"
#include "graph/requests/graph_request.h"

#include <span>
#include <vector>

class CellStore;

// The histogram settings of a graph command or request.
struct HistogramSettings {
    INT4 frequency = 1, percent = 0, density = 0;
    INT4 cumulative = 0;
    INT4 cutpointFlag = 0, midpointFlag = 1; // which of the two gives the value-axis ticks
    std::vector<double> cutpoints, midpoints;
    INT4 nintMin = 0, nintMax = 0; // 0: no number of intervals requested
};
extern HistogramSettings g_HistogramSettings;
// The defaults of a new command; the bars drawn last are forgotten.
void mResetHistogramSettings();

// The histogram's keywords, offered after the graph-level ones.
inline constexpr INT4 kHistogramKeywordCount = 13;
extern const char kHistogramKeywordWords[kHistogramKeywordCount][5];
extern const INT4 kHistogramKeywordCodes[kHistogramKeywordCount];
enum : INT4 {
    HKEY_FREQUENCY = 1,
    HKEY_PERCENT,
    HKEY_DENSITY,
    HKEY_CUMULATIVE,
    HKEY_CUTPOINT,
    HKEY_MIDPOINT,
    HKEY_SYMBOL,
    HKEY_PROJECT,
    HKEY_CONNECT,
    HKEY_AREA,
    HKEY_BAR,
    HKEY_LOWESS,
    HKEY_NINT
};
// Runs the histogram keyword at `position` (1..13) of the subcommand line just read: the scale
// switches, the CUTP (record 90) and MIDP (record 91) values, NINT (record 92) and the element
// records of the data display (bar 70, area 57, project 55, connect 52, symbols 50, LOWESS 39).
void mApplyHistogramKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store);
// NINT k [m]: 2 <= k <= m <= 100. A refusal leaves NINT unset and the subcommand ignored.
void mReadNintSubcommand(INT4& ignored, INT4& abort, CellStore& store);
// The request's CUTP, MIDP and NINT records into the settings (the last of each counts).
void mLoadHistogramRecords(HistogramSettings& settings, const CellStore& store);

// The intervals and bars of one graph.
struct HistogramGraphBars {
    HistogramIntervals intervals;
    std::vector<double> widths;  // one per interval for explicit cutpoints, else the one shared
    std::vector<double> ticks;   // value-axis tick positions: the cutpoints or the midpoints
    std::vector<INT4> counts;    // values per interval
    std::vector<double> heights; // bar height per interval under the scale (0 for an empty one)
    INT4 placed = 0;             // values that fell in an interval
    INT4 missing = 0;            // missing values of the column
    double tallest = 0.0;        // the tallest bar (across the graphs under a shared count axis)
    bool automatic = false;      // the intervals came from the automatic choice
    // Date/time data: the column whose dates the value axis shows (0: none), and the time unit
    // and origin by which the automatic intervals were counted. The cutpoints and ticks are then
    // date/time values; the bar range (`intervals.lower`, `upper`) stays in time units.
    INT4 timeVariable = 0;
    INT4 timeUnit = 0;
    double timeOrigin = 0.0;
};
// The bars of every graph of a request from the values of each graph (read where they lie).
// `same` is the SAME setting of the drawn axes (bit 1 the value axis: one set of automatic
// intervals over all graphs; bit 2 the count axis: one tallest bar). With the column of each
// graph's values: when the last column of an automatic choice holds date/time values, the
// intervals are whole time units (5 to 40 of them) and the cutpoints and ticks are dates.
std::vector<HistogramGraphBars> mComputeHistogramBars(const HistogramSettings& settings, const INT4& same,
                                                      const std::vector<std::span<const double>>& values,
                                                      const std::vector<INT4>& variables);

// The bars of the graphs drawn last (tests).
const std::vector<HistogramGraphBars>& mLastHistogramBars();
// Draws graph g_GraphNumber of the open request or graph command as a histogram. Graph 1 bins
// every graph of the request. `quiet` 0 writes the note of missing values.
void mDrawHistogram(const INT4& quiet, const GraphDimensionResult dimensions[3]);

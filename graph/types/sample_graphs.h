// Graphs of samples that statistics commands request: dotplots and boxplots of columns (one row
// per sample or level, drawn by the drawers of box_dot_drawers.h), those of the one-sample
// commands with their interval, and the mean with its confidence bounds that interval histograms
// and these graphs show.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

enum : INT4 { SAMPLE_DOTPLOT = 1, SAMPLE_BOXPLOT = 2 };
enum : INT4 { MEAN_INTERVAL_T = 1, MEAN_INTERVAL_Z = 5 };

// One request of dotplots or boxplots (kind 1 or 2): without a BY column (0) one graph with a
// row for each of columns(0..count-1); with one, a graph per column with a row for each level of
// the BY column. The rows hold the values of the rows that the row mask admits.
void mPlotSampleDotBox(const INT4& count, const INT4* columns, const INT4& byColumn, const INT4& kind,
                       CellStore& store);
// The same with the mean of each row marked.
void mPlotSampleDotBoxWithMeans(const INT4& count, const INT4* columns, const INT4& byColumn,
                                const INT4& kind, CellStore& store);

// The interval (or bound) of a one-sample graph, drawn under its single row as the histograms
// of the one-sample commands draw it: a bar between the bounds, "[" and "]" at the bounds that
// the alternative keeps, the mean marked X-bar and, for a test, the hypothesised mean marked Ho.
struct SampleIntervalMarks {
    bool z = false;         // the normal interval with sigma, else the t interval
    bool test = false;      // mark the hypothesised mean
    double percent = 95.0;  // confidence, 0 < percent <= 100
    double testValue = 0.0; // hypothesised mean
    double sigma = 0.0;
    INT4 alternative = 0; // -1, 0, +1
};
// One request of a dotplot or boxplot (kind 1 or 2) of each column, each its own graph with the
// interval marks of its values; a second title line names the interval.
void mPlotOneSampleDotBox(const INT4& count, const INT4* columns, const INT4& kind,
                          const SampleIntervalMarks& marks, CellStore& store);
// That second title line: "(with Ho and 95% t-confidence interval for the mean)" and the like.
std::string mSampleIntervalTitle(const SampleIntervalMarks& marks);

// The column's name without trailing blanks ("" when it has none).
std::string mColumnNameText(INT4 column);

// Mean and two-sided bounds of the non-missing values of the column in the rows that the row
// mask admits (the rows of the histogram bars and of the command's table) for the upper-tail
// probability alpha on each side: the normal quantile with sigma (distribution 5) or the t
// quantile with n - 1 degrees of freedom and the sample standard deviation (1). Fewer than two
// values: the mean is missing and the bounds too.
void mMeanInterval(const INT4& distribution, const INT4& column, const double& alpha, const double& sigma,
                   double& mean, double& lower, double& upper, CellStore& store);

// The samples of one column: without a BY column (0) a single sample named after the column;
// with one, a sample for each level of the BY column, named by its level. Rows outside the row
// mask and missing values are left out. False when the levels could not be found. Without
// `withRows` the groups' lists of rows stay empty.
struct SampleGroups {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
    std::vector<std::vector<INT4>> rows; // the worksheet row of each value
};
bool mSampleGroups(INT4 column, INT4 byColumn, SampleGroups& groups, CellStore& store, bool withRows = true);

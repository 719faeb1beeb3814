// Graphs of samples that statistics commands request: dotplots and boxplots of columns, and
// the mean with its confidence bounds that interval histograms show.
#pragma once
#include "base/types.h"

#include <string>

class CellStore;

enum : INT4 { SAMPLE_DOTPLOT = 1, SAMPLE_BOXPLOT = 2 };
enum : INT4 { MEAN_INTERVAL_T = 1, MEAN_INTERVAL_Z = 5 };

// One request of dotplots or boxplots of columns(0..count-1), by the levels of byColumn (0 =
// none): one graph per column with the column's values as data.
void mPlotSampleDotBox(const INT4& count, const INT4* columns, const INT4& byColumn, const INT4& kind,
                       CellStore& store);

// The column's name without trailing blanks ("" when it has none).
std::string mColumnNameText(INT4 column);

// Mean and two-sided bounds of the non-missing values of the column in the rows that the row
// mask admits (the rows of the histogram bars and of the command's table) for the upper-tail
// probability alpha on each side: the normal quantile with sigma (distribution 5) or the t
// quantile with n - 1 degrees of freedom and the sample standard deviation (1). Fewer than two
// values: the mean is missing and the bounds too.
void mMeanInterval(const INT4& distribution, const INT4& column, const double& alpha, const double& sigma,
                   double& mean, double& lower, double& upper, CellStore& store);

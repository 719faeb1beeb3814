// Character interval charts of level means: the scale chooser shared by every chart of the
// analysis-of-variance output, the axis and interval drawing, and the one-way table of levels
// (N, mean, standard deviation) with the individual 95% confidence interval of each level mean
// based on the pooled standard deviation.
#pragma once
#include "base/types.h"

#include <string>

namespace aovtext {
class LevelLabels;
}

// The scale of a chart W characters wide: `step` per column, the first labelled tick F, and o
// columns before it. Ticks lie every 10 columns.
void mChooseChartScale(const double& lo, const double& hi, const INT4& W, double& step, double& F, INT4& o);

// The value of tick i (from 0) of a chart whose first tick is F and whose ticks lie `major`
// apart: F + i x major, with a value that is zero but for the rounding of the sum (a few units
// in the last place of `major`) made exactly 0, so that it is labelled 0 and never -0.
double mChartTickValue(double F, double major, INT4 i);

// A chart of `width` columns with its scale.
struct ChartScale {
    INT4 width = 0;
    double step = 1.0;
    double first = 0.0;
    INT4 offset = 0;

    static ChartScale choose(double lo, double hi, INT4 width);
    // Chart position (from 1) of v: trunc((v - origin)/step + 1), origin = F - (o + 0.5) step.
    INT4 position(double v) const;
    // o dashes, then "+---------" per whole block, then "+" and dashes for a partial block.
    std::string axis() const;
    // Tick labels: one per "+" of the axis.
    INT4 labelCount() const;
};

// Draws the interval of chart positions pL..pU with its centre pM into `line`, position p in
// column p + shift: "(" and ")" at the ends with dashes between and "*" at the centre, or a
// single "*" when both ends fall into one column. Positions left of the chart are drawn at its
// first column.
void mDrawChartInterval(std::string& line, INT4 shift, INT4 pL, INT4 pM, INT4 pU);

// Appends the tick labels of the chart to `line`: the first, fixed width 8 with `decimals`
// decimals, starting in column `firstColumn`, each further one after 2 blanks.
void mPutChartLabels(std::string& line, const ChartScale& scale, INT4 firstColumn, INT4 decimals);

// The table of levels with their intervals (mode 1 stacked, mode 0 unstacked):
// - x: mode 1 the sums of squares of the centred responses per level, mode 0 the standard
//   deviations; means: mode 1 the centred means (replaced by the level means), mode 0 the level
//   means with grandMean 0;
// - ids: mode 1 the level codes (entries of the level table), mode 0 the column numbers;
// - lower and upper receive the limits. Nothing is printed when mse is missing.
// - labels: the factor's level labels when the caller has them already (they read the whole
//   factor column once), else made here.
void mPrintLevelIntervals(const double* x, double* means, const INT4* counts, const INT4* ids, const INT4& k,
                          const double& grandMean, const double& mse, const INT4& N, double* lower,
                          double* upper, const INT4& mode, const INT4& levelTable, const INT4& factorColumn,
                          const aovtext::LevelLabels* labels = nullptr);

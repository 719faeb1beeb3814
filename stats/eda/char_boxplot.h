// The character boxplot BOXP (character graphs): one box line per subscript level of a column,
// with whiskers to the adjacent values, outliers, an optional notch and a numbered axis; and the
// box summary and the median notch that the other exploratory displays share.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

INT4 mReadCharBoxplot(CellStore& store);
INT4 mExecCharBoxplot(CellStore& store);

// Sorts x (n >= 1 values, no missing values) in place and gives its box summary.
void mBoxplotSummary(double* x, const INT4& n, double& median, double& lowerHinge, double& upperHinge,
                     double& lowerAdjacent, double& upperAdjacent, INT4& lowerRank, INT4& upperRank,
                     double& step);
// The notch of the median of the n sorted values: a distribution-free interval of confidence
// 1 - alpha. Fewer than 2 values queue message 24 and leave low and high alone.
void mMedianNotchLimits(const double* x, const INT4& n, const double& alpha, const double& median,
                        double& low, double& high);

// The lines of one box (without the axis) of `values` on the axis of columns 11.., where the
// value y stands in column 10 + round((y - reference) / increment - first + 1).
struct CharBoxAxis {
    double increment = 1.0, reference = 0.0;
    INT4 first = 0, last = 0;
};
std::vector<std::string> mCharBoxLines(std::vector<double> values, const CharBoxAxis& axis, INT4 lines,
                                       bool notch, double alpha, const std::string& label);
// The axis line and its label line.
std::vector<std::string> mCharBoxAxisLines(const CharBoxAxis& axis, const std::string& name);

// The multiple comparisons of the one-way analysis of variance: Dunnett's comparisons with a
// control, Hsu's comparisons with the best (MCB), and Tukey's and Fisher's pairwise comparisons,
// each printed as a table of intervals. Arguments: the error rate, the error mean square, the
// k levels with their counts, level codes (entries of the factor's level table) and absolute
// means, and N (error degrees of freedom N - k). Each routine prints nothing more once an error
// is pending (a critical value that could not be found among them).
#pragma once
#include "base/types.h"
#include "stats/anova/anova_text.h"

// Common data of the four comparisons.
struct OneWayLevels {
    INT4 k = 0;
    const INT4* counts = nullptr;
    const INT4* codes = nullptr;
    const double* means = nullptr;
    INT4 N = 0;
    double mse = 0.0;
    INT4 levelTable = 0; // 0: labels are the codes themselves
    INT4 factorColumn = 0;
    const aovtext::LevelLabels* labels = nullptr; // the labels of the level table
};

// True when the critical value cannot be computed for this rate, number of levels and error
// degrees of freedom.
bool mComparisonOutOfDomain(double familyRate, INT4 k, INT4 dfE);

// control: the position (from 1) of the control among the k levels.
void mPrintDunnettComparisons(const double& familyRate, const INT4& control, const OneWayLevels& levels,
                              double* lower, double* upper);
// best: 1 the largest mean is best, -1 the smallest.
void mPrintMcbComparisons(const double& familyRate, const INT4& best, const OneWayLevels& levels,
                          double* lower, double* upper);
void mPrintTukeyComparisons(const double& familyRate, const OneWayLevels& levels);
void mPrintFisherComparisons(const double& individualRate, const OneWayLevels& levels);

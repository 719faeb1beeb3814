// Multiple correspondence analysis: the indicator table of several categorical columns (or of
// given 0/1 indicator columns) is analysed as a correspondence table; its categories get
// principal coordinates and contributions, supplementary categories are projected on them.
#pragma once
#include "base/types.h"
#include "stats/correspondence/ca_computation.h"

#include <vector>

void mParseMCA();
void mExecMCA();

// The N by K indicator table of the columns (each column one category with `indicator`, else
// each distinct value of each column one category). `N` is set by the first column when it is 0
// on entry, else every column must have N rows. False after the error line.
bool mBuildIndicatorTable(bool indicator, const std::vector<INT4>& columns, INT4& K, INT4& N, CAArray& Z);

struct MCADecomposition {
    INT4 ncomp = 0;
    double totalInertia = 0.0;
    CAArray lambda;          // K eigenvalues, the largest first
    CAArray inertiaShares;   // K
    CAArray rowStandard;     // N by ncomp
    CAArray columnPrincipal; // K by ncomp
};
bool mMCADecompose(INT4 N, INT4 K, double n, const CAArray& Z, const CAArray& r, const CAArray& c,
                   MCADecomposition& out);

// ROOTOGRAM: bins a column (or takes a column of frequencies), fits a Gaussian curve (given, or
// from the hinges of the binned data) and shows the double-root residuals as a suspended
// rootogram.
#pragma once
#include "base/types.h"

#include <string>

class CellStore;

INT4 mReadRootogram(CellStore& store);
INT4 mExecRootogram(CellStore& store);

// The bar of a double-root residual in the suspended rootogram (26 characters at most).
std::string mRootogramBar(double residual);

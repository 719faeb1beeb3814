// STEM: character stem-and-leaf displays of up to 100 columns, with TRIM (values beyond the
// adjacent values on LO and HI lines), BY groups sharing one scale per column, and INCREMENT.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

INT4 mReadStemAndLeaf(CellStore& store);
INT4 mExecStemAndLeaf(CellStore& store);

// The lines of one display (without its header) of `values` (missing values left out) on the
// scale of leaf unit `unit` and `multiplier` leaf units per line.
std::vector<std::string> mStemAndLeafLines(std::vector<double> values, double unit, double multiplier,
                                           bool trim, bool incrementGiven, INT4 outputWidth);

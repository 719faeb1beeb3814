// The character histogram HIST (character graphs): for each column, or each BY group of it, a
// table of intervals with their midpoints, counts and a bar of "*".
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

INT4 mReadCharHistogram(CellStore& store);
INT4 mExecCharHistogram(CellStore& store);

// The width chosen for values between lo and hi of a column of n rows (all whole numbers or not).
double mChooseHistogramWidth(double lo, double hi, INT4 n, bool whole);
// The first midpoint chosen for the smallest value lo and the width.
double mChooseFirstMidpoint(double lo, double width);

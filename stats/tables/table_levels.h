// The value checks of the levels of a cross-tabulation's classification variable. The levels
// are whole numbers between -10000 and 10000; the table command codes each classification
// column by the positions (from 1) of its sorted distinct values, so the range check limits a
// variable to 10000 distinct values.
#pragma once
#include "base/types.h"

#include <vector>

struct TableLevelCheck {
    std::vector<double> levels; // the values rounded to whole numbers, repeats dropped
    bool outOfRange = false;    // a value below -10000.09 or above 10000.09
    bool notWhole = false;      // a value more than 0.09 from the nearest whole number
};

// Checks distinct values in ascending order.
TableLevelCheck mCheckTableLevels(const std::vector<double>& values);

// Writes the error lines of the failed checks of classification column `column`, the
// `dimension`-th variable of the command; true when there were none.
bool mReportTableLevelCheck(const TableLevelCheck& check, INT4 column, INT4 dimension);

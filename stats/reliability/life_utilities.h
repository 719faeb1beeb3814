// Small utilities of the life-data routines that the logistic commands share: the decimals of
// a value in a life table, and the ordering of the usable rows by the columns that enter the
// cases so that equal rows are adjacent.
#pragma once
#include "base/types.h"

#include <functional>
#include <vector>

// Decimals for x shown with `digits` significant digits: at most 4 when |x| > 1; for |x| <= 1
// at most 6, and 4 more than the leading zeros ask, unless these are more than 5.
INT4 mChooseDecimals(double x, INT4 digits);

// Orders `rows` by every column of the lists, the first column of the first list most
// significant: one stable pass per column, from the last column of the last list to the first
// of the first. `levelCode` gives the value or level code of a column in a row, so that rows
// with equal codes in every column end up adjacent in their original order.
void mVisitLifeColumns(const std::vector<std::vector<INT4>>& lists,
                       const std::function<double(INT4 column, INT4 row)>& levelCode,
                       std::vector<INT4>& rows);

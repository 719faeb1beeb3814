// The ordering of the usable rows by the columns that enter the cases, so that rows with equal
// values in every column are adjacent (the patterns of the logistic models).
#pragma once
#include "base/types.h"

#include <functional>
#include <vector>

// Orders `rows` by every column of the lists, the first column of the first list most
// significant: one stable pass per column, from the last column of the last list to the first
// of the first. `levelCode` gives the value or level code of a column in a row, so that rows
// with equal codes in every column end up adjacent in their original order.
void mVisitLifeColumns(const std::vector<std::vector<INT4>>& lists,
                       const std::function<double(INT4 column, INT4 row)>& levelCode,
                       std::vector<INT4>& rows);

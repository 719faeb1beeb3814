// Groups of rows by the distinct combinations of the values of some columns, in the by-group
// service's order (the first column varies slowest; numbers ascending, texts in the service's
// order, the missing value last), each with its rows in row order and its values as shown.
#pragma once
#include "base/types.h"
#include "data/manip/column_values.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CmVariable;

struct RowGroups {
    std::map<uint64_t, std::vector<INT4>> rows;          // group key -> its rows (from 1)
    std::map<uint64_t, std::vector<std::string>> values; // group key -> each column's value shown
    bool tooMany = false;                                // more groups than the limit
};

// Groups `rows` of the columns (their variables and values); `limit` > 0 stops at more groups.
RowGroups mGroupRows(const std::vector<CmVariable*>& columns, const std::vector<ColumnValues>& values,
                     const std::vector<INT4>& rows, INT4 limit);
// The rows 1 to n in order, without (unless `withMissing`) those where any column's value is
// missing: a blank text, the missing number, or a row past the column's end.
std::vector<INT4> mRowsOfGroupValues(const std::vector<ColumnValues>& values, INT4 n, bool withMissing);
// The groups of the rows 1 to n of the columns, n the first column's rows, without (unless
// `withMissing`) the rows where a value is missing: mGroupRows of those rows of the columns'
// values. One numeric column of whole numbers over a short range (subscripts, codes) is read
// where it lies, its values not copied and no list of the rows made.
RowGroups mGroupColumnRows(const std::vector<CmVariable*>& columns, bool withMissing, INT4 limit);

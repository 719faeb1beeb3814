// The column statistics (sum, mean, standard deviation, maximum, minimum, counts, range, sum of
// squares, data type) and the median of a column, printed or stored in a constant or column.
#pragma once
#include "base/types.h"

class CellStore;

// Operation numbers of the column statistics.
enum : INT4 {
    COLSTAT_SUM = 1,
    COLSTAT_MEAN = 2,
    COLSTAT_STDEV = 3,
    COLSTAT_MAXIMUM = 4,
    COLSTAT_MINIMUM = 5,
    COLSTAT_ROWS = 6,
    COLSTAT_RANGE = 7,
    COLSTAT_MISSING = 8,
    COLSTAT_SUM_SQUARES = 9,
    COLSTAT_NONMISSING = 10,
    COLSTAT_DATA_TYPE = 11
};

// The statistic `operation` of the first argument, printed or stored in the second. Returns 0.
INT4 mExecColumnStatistic(INT4 operation, CellStore& store);
// The data-type code of a variable or literal: 0 text, 1 numbers with fractions, 2 whole
// numbers, 3 date/time, 4 no format, 5 the third numeric style, 10 no data or an unset constant.
INT4 mGetDataTypeCode(INT4 kind, INT4 number, CellStore& store);
// MEDI: the median of the column's admitted values, printed or stored. Returns 0.
INT4 mExecMedian(CellStore& store);

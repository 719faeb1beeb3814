// CHISQUARE: the chi-square test of association of a two-way table of counts, each argument
// column one column of the table; YATES asks for the continuity correction of a 2 by 2 table.
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

INT4 mParseChiSquareTable(CellStore& store);
INT4 mExecChiSquareTable(CellStore& store);

// The totals of r x c counts stored column after column. `skip` is set when some row or column
// total is zero; false (after the error line) when fewer than two rows or columns are nonzero.
bool mChiSquareMargins(const std::vector<INT4>& counts, INT4 r, INT4 c, std::vector<double>& rowTotals,
                       std::vector<double>& columnTotals, double& total, bool& skip);

// The statistic, its degrees of freedom and the tallies of small expected counts of a table
// whose totals are known (zero rows and columns left out).
struct ChiSquareResult {
    double statistic = 0.0;
    INT4 df = 0;
    INT4 belowOne = 0;  // cells with an expected count of at most 0.99
    INT4 belowFive = 0; // cells with an expected count of at most 4.99 (including those below 1)
};
ChiSquareResult mChiSquareStatistic(const std::vector<INT4>& counts, INT4 r, INT4 c,
                                    const std::vector<double>& rowTotals,
                                    const std::vector<double>& columnTotals, double total, bool yates);

// TABL: cross tabulation. The rows of the worksheet are classified by one to ten columns; every
// combination of their values (a cell) shows counts, percents, the expected counts and residuals
// of a chi-square analysis, and statistics of associated columns, with margins "All".
#pragma once
#include "base/types.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One cell content: the column it summarises (0: the classification alone), its code (1 Count,
// 2 % of Row, 3 % of Col, 4 % of Tbl, 5 Exp Freq, 6 St Resid, 7 Nmiss, 8 N, 9 sorted data,
// 10 data, 11 Mean, 12 Median, 13 Minimum, 14 Maximum, 15 Sum, 16 Sum Sq, 17 StDev, 18 Variance;
// -(2k-1) the proportion of values in range k) and its decimals (-1: from the data).
struct CmTableItem {
    INT4 i4Column = 0;
    INT4 i4Code = 0;
    INT4 i4Decimals = 0;
};

struct CmTableClassVar {
    INT4 i4Column = 0;
    INT4 bShowMissing = 0;
    INT4 bAllFlag = 0;
    // per row (from 0): the index of its value (from 0), -1 missing; made when first wanted for a
    // column of whole numbers within a short range (codesPending), from its cells: the code of a
    // number x is slot[x - lowest]
    mutable std::vector<INT4> codes;
    std::vector<std::string> labels; // the sorted distinct values as the column shows them
    // the width the level labels print in: 8, or the shortest width beyond it at which no two of
    // them print alike ("Treatment A" and "Treatment B" both read "Treatmen" at 8)
    INT4 labelWidth = 8;
    INT4 i4MissingRows = 0;
    mutable bool codesPending = false;
    INT4 i4Offset = 0;         // the column's cells (row r is cell i4Offset + r) while codesPending
    double dLowest = 0.0;      // the lowest number
    std::vector<INT4> slot;    // by number - lowest: its code, -1 for a number not in the column
    INT4 i4PendingMissing = 0; // the rows whose cell is missing, while codesPending
};

struct CmTableCommand {
    bool failed = false;
    std::vector<CmTableClassVar> ClassVars;
    std::vector<CmTableItem> Items;
    std::vector<std::pair<double, double>> PropRanges; // the ranges counted
    std::vector<std::pair<double, double>> PropGiven;  // the numbers as given
    INT4 bMargins = 1;
    INT4 bFreq = 0, i4FreqColumn = 0;
    double dLayoutRows = 1.0, dLayoutColumns = 0.0;
    INT4 bChiSquare = 0;
    INT4 i4RowCount = 0;
    // Two classification columns of whole numbers each within a narrow window: the rows counted
    // by the pair of places of their values (the missing value at the window's end), each
    // column's place 0 being the number pairBase; empty otherwise.
    std::vector<uint32_t> pairCounts;
    double pairBase[2] = {0.0, 0.0};
};
extern CmTableCommand g_TableCommand;

void mReadTableCommand();
void mRunTableCommand();

// The chi-square test of independence of a table of counts (rows by columns, no margins): the
// statistic (-1 when fewer than two rows or columns have a positive total), the degrees of
// freedom and the numbers of expected counts below 1 and below 5.
struct TableChiSquare {
    double statistic = -1.0;
    INT4 df = 0, below1 = 0, below5 = 0;
};
TableChiSquare mChiSquareTable(const std::vector<std::vector<double>>& counts);
// The median of values with weights, as the table cells compute it.
double mTableMedian(double fraction, std::vector<double> values, std::vector<double> weights);
// The automatic decimals of a column's values.
INT4 mDecimalsForValues(const std::vector<double>& values);

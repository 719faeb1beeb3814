// CTABLE: a two-way table of one-character codes that tell where each cell's value lies against
// the hinges and fences of all the values; and CPLOT, the condensed plot, whose lines cover one
// step of y each and whose digits tell where within the step a point lies.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

INT4 mReadCodedTable(CellStore& store);
INT4 mExecCodedTable(CellStore& store);

// The rows of codes of the table of R rows and C columns (levels from 1); rule 1 keeps the value
// of larger magnitude in a cell, 2 the larger, 3 the smaller.
std::vector<std::string> mCodedTableRows(const std::vector<double>& values, const std::vector<INT4>& rows,
                                         const std::vector<INT4>& columns, INT4 R, INT4 C, INT4 rule);

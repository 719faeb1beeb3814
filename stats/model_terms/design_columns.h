// Design columns of the general linear model for the current model of the model storage.
//
// The constant column comes first. A covariate term gives the covariate's values; a term of
// factors gives, for every combination of the levels of its factors, the product of the crossed
// factors' effect codes (level j < k: 1 at j, -1 at the last level k) and the nesting factors'
// indicators: (k-1) columns per crossed factor and k per nesting factor, multiplied.
#pragma once
#include "base/types.h"

class CellStore;

// Finds the levels of every factor of the model over rows 1..rows (level tables and counts of
// the model storage). False when a factor column is shorter than `rows` or has no levels.
bool mFindModelLevels(const INT4& rows, CellStore& store);
// Design-column count of term `term` (from 1), from the level counts of the model storage.
INT4 mCountTermColumns(INT4 term);
// Writes the rows x ncolumns design into the real work area `design`, column by column;
// ncolumns receives 1 plus the columns of every term.
void mBuildDesignColumns(const INT4& design, const INT4& rows, INT4& ncolumns, CellStore& store);
// Prints the factor table: each factor's name, level count and level values.
void mPutFactorTable(CellStore& store);

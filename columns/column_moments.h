// The mean and standard deviation of a worksheet column, over the rows in use: the summary that
// the describing, correlation and analysis-of-variance commands take of a single column. Engine
// routine: arguments by reference.
#pragma once
#include "base/types.h"

class CellStore;

// Mean and standard deviation of column `column` over its non-missing values; with useMask != 0
// only the rows inside the current worksheet's row mask count. Both stay missing when the command
// already has an error, or with message 3 when no value counts; sd stays missing with message 18
// for a single value; zero spread gives sd 0 with note 19.
void mColumnMeanStdDev(const INT4& column, const INT4& useMask, double& mean, double& sd, CellStore& store);

// The kinds of worksheet variable as the engine numbers them. The output line names variables
// of every kind, so the numbering lives below the worksheet.
#pragma once
#include "base/types.h"

enum : INT4 { CONSTANT_VARIABLE = 2, COLUMN_VARIABLE = 3, MATRIX_VARIABLE = 4 };

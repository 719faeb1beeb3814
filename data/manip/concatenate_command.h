// The text concatenation command: joins text columns row by row into one wider text column.
#pragma once
#include "base/types.h"

// Reads the arguments (input text columns, then the output column), checks them and joins.
void mConcatenateCommand(INT4& result);

// The CODE command: recodes values and ranges of values of columns by a table typed on the
// command line, e.g. CODE (1:3) 10 (4 5) 20 C1 C2.
#pragma once
#include "base/types.h"

// Reads the statement text after the command word itself, checks it and codes.
void mCodeCommand(INT4& result);

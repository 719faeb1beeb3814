// Checked values of the scanned arguments for command readers and executors.
#pragma once
#include "base/types.h"

// Argument n as a real number; 0 with a queued message when it is missing or not a constant.
double mGetArgReal(const INT4 &n);
// Argument n as an integer (within 0.01 of one); 0 with a queued message otherwise.
INT4 mGetArgInteger(const INT4 &n);

// The argument list scanner: turns the text after the command word into the numbered arguments
// of the argument store. This form reads numbers, the missing value "*", variable references
// (Kn, Cn, Mn) and a file name (quoted, or a plain word).
#pragma once
#include "base/types.h"

// Scans the current line from the reader's scan position and stores the arguments.
void mScanArgumentList();

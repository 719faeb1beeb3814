// Comparison of fixed-length engine texts (Windows-1252 bytes, blank-padded).
#pragma once
#include "base/types.h"

// Compares the texts without their trailing blanks: 0 when equal; 1 or -1 when they are equal
// apart from letter case (the sign of the case-sensitive comparison); 2 or -2 when they differ
// also when case is ignored (the sign of that comparison). The sign says which comes first.
INT4 mCompareTexts(const char* a, const INT4& lengthA, const char* b, const INT4& lengthB);

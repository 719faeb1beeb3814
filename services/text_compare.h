// Comparison of texts in the order of the user's locale.
#pragma once
#include "base/types.h"

// Compares text a (length a) with text b (length b), both without their trailing blanks:
// 0 when equal; 1 or -1 when equal apart from letter case (the sign of the case-sensitive
// comparison, a lower-case letter coming before its upper-case form); 2 or -2 when they differ
// also when case is ignored (the sign says which comes first).
INT4 mCompareTexts(const char* a, const INT4& lengthA, const char* b, const INT4& lengthB);

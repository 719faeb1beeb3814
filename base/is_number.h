// The one number reader of the system: worksheet cells typed by the user, data files, dialog
// fields and command arguments all go through mIsNumber. "*" is where a missing value comes from.
#pragma once
#include "base/missing_value.h"

// True when `text`, without leading blanks and tabs and trailing white space, is a number; the
// value goes to `result` (untouched on false). The input decimal point (mGetInputDecimal) and the
// full stop both mark the decimal point; "E", "e", "D" and "d" start an exponent. With
// `matchMissingText`, the untrimmed text equal to `missingText` reads as the missing value; with
// `starIsMissing`, "*" (alone or followed by digits) reads as the missing value.
bool mIsNumber(const char* text, double* result, const char* missingText, bool matchMissingText,
               bool starIsMissing);

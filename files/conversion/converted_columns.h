// Before and after the loading pass: the column descriptors prepared from the preview cells
// (kind, name and an inferred display format per column; rows the options exclude marked), and
// the loaded columns tidied (blank rows removed, the number of data rows enforced, final row
// counts and missing counts).
#pragma once
#include "base/types.h"

bool mPrepareConvertedColumns();
// The kind of a column by the preview's data rows, as R's read.csv decides it: texts that stand
// for missing values (mIsMissingText) are passed over; any other text, or numbers beside dates,
// make a text column (5); dates alone a date/time column (9); numbers alone a numeric one (4);
// nothing but missing values 0.
INT4 mColumnKindOfPreview(UINT4 column);
bool mMarkBlankPreviewRows();
bool mLimitPreviewRows();
bool mInferDisplayFormat(UINT4 index);
INT2 mFindDecimalPlaces(UINT4 index, double largest);
void mSignificantDigits(double value, INT4 wanted, INT4& digits, INT4& decimals);
bool mNearlyEqual(double a, double b, double relative, double tolerance);
bool mFinishConvertedColumns();
void mRemoveBlankRows();
void mLimitDataRows();

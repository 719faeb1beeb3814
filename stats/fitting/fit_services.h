// Services that the fitting commands (logistic regression, probit analysis, the reliability
// commands) share: the lines on the cases used and the frequency column, a statistic with its
// degrees of freedom and P value, the clamp of cell probabilities, the check of the running
// number of observations, and the storage of a result in a stored constant.
#pragma once
#include "base/types.h"

// When not every row was used: the used count (width 5) and " cases were used", the other
// count (width 5) and " cases contained missing values", with frequencies
// "      or was a case with zero frequency.", then a blank line.
void mPrintCasesUsed(INT4 used, INT4 rows, bool frequency);
// "Frequency:", 2 blanks and the frequency column's name, when there is one.
void mPrintFrequencyLine(bool frequency, INT4 column);
// The statistic (width 11, 3 decimals), a blank, df (width 5) and P (width 7, 3 decimals); ends
// the line.
void mPrintLabelledCount(double statistic, INT4 df, double p);
// p clamped to [1e-12, 1 - 1e-12].
void mClampProbability(double& p);
// False, with "Total number of observations must be < = 2147483647." as an error, when the
// running total of observations exceeds 2147483647.
bool mCheckObservationTotal(double total);
// Stores a result in the stored constant the user named.
void mStoreResultConstant(INT4 constant, double value);

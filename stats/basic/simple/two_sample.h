// Two-sample t: TWOSAMPLE takes the two samples as two columns, TWOT one response column and a
// subscript column whose two values split the rows. They print the sample statistics, the
// difference of the means with its confidence interval or bound and the t test of a
// hypothesised difference, with separate variances (Welch degrees of freedom, cut to an integer)
// or a pooled variance. Engine commands: a reader and an executor of the dispatcher.
#pragma once
#include "base/types.h"

#include <vector>

// The settings that the reader leaves for the executor.
struct TwoSampleSettings {
    INT4 form = 0; // 3 TWOS, 4 TWOT
    INT4 leadingConstants = 0;
    double constant1 = 0.0, constant2 = 0.0;
    double confidence = 95.0; // percent or fraction
    INT4 alternative = 0;
    double testDifference = 0.0;
    bool pooled = false;
    bool dotplot = false, boxplot = false, histogram = false;
    std::vector<INT4> columns; // variable numbers in command order
    bool failed = false;
};
extern TwoSampleSettings g_TwoSampleSettings;

enum : INT4 { TWO_SAMPLE_FORM_TWOS = 3, TWO_SAMPLE_FORM_TWOT = 4 };

void mParseTwoSample(INT4& result);
void mExecTwoSample(INT4& result);
// Computes and prints each pair of columns.
void mComputeTwoSampleT();
// Characters of the text up to its last non-blank.
INT4 mTrimmedTextLength(const char* text, INT4 length);
void mResetTwoSampleSettings();

// Small operations on a design record that the design subsystem shares: factor letters and the
// factor index of a letter, run counts, resolutions and level counts of designs, coding of
// process-variable values, names that need quotes in command text, and the number test of the
// design dialogs.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <string>

// The factor index (from 1) of a factor name of one or two letters ("A" 1, "J" 9, "AA" 26, "JJ"
// 34); 0 for any other text.
INT4 mLetterToFactorIndex(const std::string& text);
// "X%d": the generic name of a factor or component axis.
std::string mFormatXName(INT4 index);
// True when a variable name must be quoted in command text.
bool mNeedsQuotes(const std::string& name);

// The fewest runs of a two-level (or, with `plackettBurman`, Plackett-Burman) design of the
// factors; 0 when none exists.
INT4 mGetMinimumRuns(INT4 factors, bool plackettBurman);
// The resolution of the catalogued two-level design: 999 for a full factorial, 0 for none.
INT4 mGetResolution(INT4 factors, INT4 runs);
// Distinct levels of each factor column: 3 or 2 for two-level and Box-Behnken designs (with or
// without centre points), 5 for a central composite design, 0 otherwise.
INT4 mGetLevelCount(const CmDesignBlock& design);
// Total runs of a design (not the mixtures, whose run count the mixture commands give).
INT4 mGetDesignRunCount(const CmDesignBlock& design);

// Process variable i (from 0) coded to -1..+1 and back.
double mCodeFactorValue(const CmDesignBlock& design, double x, INT4 i);
double mUncodeFactorValue(const CmDesignBlock& design, double c, INT4 i);
double mFactorial(UINT4 n);
// |a - b| <= 1e-5 |a|.
bool mIsNearlyEqual(double a, double b);

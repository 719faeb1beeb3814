// Small operations on a design record that the design subsystem shares: factor letters and the
// factor index of a letter, run counts, resolutions and level counts of designs, coding of
// process-variable values, names that need quotes in command text, and the number test of the
// design dialogs.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <functional>
#include <string>

// The factor index (from 1) of a factor name of one or two letters ("A" 1, "J" 9, "AA" 26, "JJ"
// 34); 0 for any other text.
INT4 mLetterToFactorIndex(const std::string& text);
// "X%d": the generic name of a factor or component axis.
std::string mFormatXName(INT4 index);
// True when a variable name must be quoted in command text.
bool mNeedsQuotes(const std::string& name);
// The smallest n from 1 for which the names prefix+n to prefix+(n+count-1) are all free (`used`
// tells which name a variable holds); the search moves past each used name and gives up at
// 10,000, which it then returns.
INT4 mFindFreeNameSuffix(const std::string& prefix, INT4 count,
                         const std::function<bool(const std::string&)>& used);
// The variable after which a block of `count` unused ones of 1 to `limit` starts, `inUse` telling
// which are used: the last one in use, unless the block would come within one of `limit` from
// there and a run of at least `count` unused ones lies between used ones: then the used one just
// before the first such run. The walk starts at the first one in use, or at 1 with
// `fromOne` (a run ending at the first one in use then counts, after 0). 0 when none is in use.
INT4 mFindFreeGap(INT4 count, INT4 limit, bool fromOne, const std::function<bool(INT4)>& inUse);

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

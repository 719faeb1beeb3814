// The comparison requests of the general linear model: the term lists of PAIR and CONT, the
// confidence level of their comparisons and the control levels of CONT.
#pragma once
#include "base/types.h"

#include <string>

// Reads the term list of PAIR (control false) or CONT into its request; false after an error.
bool mReadComparisonTerms(bool control);
// CONF: 1 or more is a percentage; the family error rate becomes 1 - level.
void mReadConfidenceLevel(double& alpha);

// A value given for a factor level: a number or a quoted text.
struct LevelArgument {
    bool text = false;
    double number = 0.0;
    std::string value;
};
// The level code (from 1, in the order of the factor's sorted levels) of a value of a factor
// column; 0 when the value is not a level.
INT4 mFindLevelCode(INT4 column, const LevelArgument& a);
// LEVE: one control level per recorded factor of the CONT terms.
void mReadControlLevels();

// The small output and value helpers that the regression commands share: the missing-value test,
// whole lines of text in the output or as errors, and the decimals a value prints with.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace regline {

inline bool isMissing(double v) {
    return v >= kMissingValue;
}

// An error line of the text (the error state is left to the caller).
void errorLine(std::string_view text);
// The text as a line ended as an error line.
void forcedLine(std::string_view text);
// The text as one output line.
void line(std::string_view text);
// The decimals of x shown with `digits` significant digits; 0 for a missing or infinite value.
INT4 decimalsFor(double x, INT4 digits);
// Crosses the labels of a term's design columns so far with the labels of its next column: each
// label joined by "*" with each of `next`, an empty label joining nothing (a covariate brings one
// empty label, a factor one label a level).
void crossLabels(std::vector<std::string>& labels, const std::vector<std::string>& next);

} // namespace regline

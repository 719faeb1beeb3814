// The small output and value helpers that the fitting commands share (regression, logistic
// regression, probit analysis, the reliability commands, GLM, factor analysis, the model reader's
// response equation): the missing-value test, whole lines of text in the output or as errors, a
// text padded to a width, the decimals a value prints with, the text of a level value, and the
// labels of a term's design columns.
#pragma once
#include "base/missing_checks.h"
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace regline {

inline bool isMissing(double v) {
    return mIsMissingValue(v);
}

// An error line of the text (the error state is left to the caller).
void errorLine(std::string_view text);
// The text as a line ended as an error line.
void forcedLine(std::string_view text);
// The text as one output line.
void line(std::string_view text);
// The text filled with blanks to `width` characters, on the right (or, with `right`, on the left).
std::string padded(const std::string& text, std::size_t width, bool right = false);
// The text at the line's position, and the position moved on to `width` characters (blanks that
// are not written: a line's end does not carry them, where padded() text does).
void putPadded(const std::string& text, std::size_t width);
// The decimals of x shown with `digits` significant digits; 0 for a missing or infinite value.
INT4 decimalsFor(double x, INT4 digits);
// v in at most 12 characters with up to 7 significant digits, without leading blanks (a
// numeric level in a table).
std::string fittedText(double v);
// Crosses the labels of a term's design columns so far with the labels of its next column: each
// label joined by "*" with each of `next`, an empty label joining nothing (a covariate brings one
// empty label, a factor one label a level).
void crossLabels(std::vector<std::string>& labels, const std::vector<std::string>& next);

} // namespace regline

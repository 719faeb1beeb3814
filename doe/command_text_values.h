// The small text pieces the design plots' command texts share: a text without its outer blanks,
// a value written in the format common to its group of values, a column's name.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// `text` without its leading and trailing blanks.
std::string mTextWithoutBlanks(const std::string& text);
// Removes `text`'s trailing blanks.
void mDropTrailingBlanks(std::string& text);
// `value` in the common display format of `group` (the values written side by side), no blanks.
std::string mValueInGroupFormat(double value, const std::vector<double>& group);
// "C" and the column number.
std::string mColumnText(INT4 column);

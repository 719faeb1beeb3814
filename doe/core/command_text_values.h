// The small text pieces the design commands' texts share: a text without its outer blanks, a value
// written in the format common to its group of values, a column's name, the factors' levels line.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct CmDesignBlock;

// `text` without its leading and trailing blanks.
std::string mTextWithoutBlanks(const std::string& text);
// Removes `text`'s trailing blanks.
void mDropTrailingBlanks(std::string& text);
// `value` in the common display format of `group` (the values written side by side), no blanks.
std::string mValueInGroupFormat(double value, const std::vector<double>& group);
// "C" and the column number.
std::string mColumnText(INT4 column);
// Appends `head` ("  Levels " or "    FLevels ") and the low and high levels of the factors
// `selected` marks, text levels quoted, each line broken with " &" before it passes 80 characters,
// then ";" and the line end.
void mAppendFactorLevels(std::string& text, const CmDesignBlock& d, const std::vector<bool>& selected,
                         const std::string& head);

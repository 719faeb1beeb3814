// The common fixed format of a set of numbers: as many decimals as the values need when each is
// printed with 15 decimals, read rounded to its first 17 characters (sign, then the digits a
// double holds), and its trailing zeros are dropped. The design commands print the levels of a
// factor with it; the argument checks print a refused value with it.
#pragma once
#include "base/types.h"

#include <string>

// The printf format ("%.Nf") that prints every value of `values` to its last nonzero decimal,
// each read rounded to the first 17 characters of its print with 15 decimals (at most 15).
void mGetCommonFormatString(const double* values, INT4 count, std::string& format);
// One value printed with the common format of itself alone.
std::string mFormatWithCommonFormat(double value);

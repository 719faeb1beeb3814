// Argument readers of the life-data subcommands, shared by the reliability commands and probit
// analysis: the confidence level, percents, one column or constants, a constant list, a censoring
// value that is text or a number, and lists of columns with their lengths and text widths. They
// read the arguments of the subcommand being read (the argument store) and write the error of a
// bad argument.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The level in percent (a value below 1 is a probability) and the two-sided normal quantile.
bool mReadConfidenceLevel(double& level, double& z);
// Percents 0 < v < 100 from one column or constants, as fractions.
bool mReadPercents(std::vector<double>& fractions);
// One column (its values) or numbers and stored constants.
bool mReadColumnOrConstants(std::vector<double>& values);
// All the arguments as numbers.
std::vector<double> mReadConstantList();
// The censoring value: text (blank padded as typed) or a number.
struct LifeTextOrNumber {
    bool given = false;
    bool text = false;
    std::string value;
    double number = 0.0;
};
LifeTextOrNumber mReadTextOrNumber();
// The column numbers of the arguments; a column named twice is refused (message 23).
bool mReadColumnIds(std::vector<INT4>& columns);
// Row counts and text widths of the columns; with sameLength every column must have the first
// one's rows (message 14).
bool mColumnListInfo(const std::vector<INT4>& columns, bool sameLength, std::vector<INT4>& rows,
                     std::vector<INT4>& widths);

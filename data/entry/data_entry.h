// The data entry commands READ, SET and INSERT: one reader for the three, a row executor (one
// row of values per data line) and a single-column executor (free-format value lists).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Reads the arguments of READ, SET and INSERT into the command's state.
void mReadDataEntryCommand(INT4& result);
// Runs the executor the reader chose.
void mExecuteDataEntryCommand(INT4& result);

// Scans the values of one free-format SET line (numbers, "*", thru constructs a:b/c and
// repeated groups k(...)m) and appends them to `values`; false with `message` when the line is
// in error.
bool mScanSetLine(const std::string& line, std::vector<double>& values, std::string& message);

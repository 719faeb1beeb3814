// The data entry commands READ, SET and INSERT: one reader for the three (arguments and the
// subcommands FORMAT, NOBS, FILE, SKIP, TAB, NONAMES, ALPHA and DECI), a row executor (one row
// of values per data line, tab-delimited lines or formatted records, also into a matrix) and a
// single-column executor (free-format value lists or formatted records). Lines come from the
// terminal at the "DATA> " prompt, from the exec file that holds the command, or from a data
// file, which is only read, never run as commands.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Reads the arguments and subcommands of READ, SET and INSERT into the command's state.
void mReadDataEntryCommand(INT4& result);
// Runs the executor the reader chose; after data read from a file the columns are echoed in
// brief form.
void mExecuteDataEntryCommand(INT4& result);

// A parenthesised group of SET data that is still open at the end of a line.
struct SetGroupState {
    bool open = false;
    double factor = 1; // the repeat factor written before "("
    std::vector<double> values;
};

// Scans the values of one free-format SET line (numbers, "*", thru constructs a:b/c and
// repeated groups k(...)m) and appends them to `values`. False with `message` when the line is
// in error; `errorAt` (from 1) is then the place of the faulty token and the values before it
// stay appended. With `group`, a group may stay open at the end of the line and go on in the
// next; without it an open group is an error.
bool mScanSetLine(const std::string& line, std::vector<double>& values, std::string& message, INT4& errorAt,
                  SetGroupState* group = nullptr);

// The data entry commands READ, SET and INSERT: one reader for the three (arguments and the
// subcommands FORMAT, NOBS, FILE, SKIP, TAB, NONAMES, ALPHA and DECI), a row executor (one row
// of values per data line, tab-delimited lines or formatted records, also into a matrix) and a
// single-column executor (free-format value lists or formatted records). Lines come from the
// terminal at the "DATA> " prompt, from the exec file that holds the command, or from a data
// file, which is only read, never run as commands.
#pragma once
#include "base/types.h"
#include "data/entry/set_scanner.h"

#include <string>
#include <vector>

// Reads the arguments and subcommands of READ, SET and INSERT into the command's state.
void mReadDataEntryCommand(INT4& result);
// Runs the executor the reader chose; after data read from a file the columns are echoed in
// brief form.
void mExecuteDataEntryCommand(INT4& result);

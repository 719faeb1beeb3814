// The COPY command (columns, stored constants and matrices, with USE and OMIT row selections)
// and the row deletion command, which runs COPY's executor with an OMIT row list.
#pragma once
#include "base/types.h"

#include <string>
#include <utility>
#include <vector>

// One (low, high) pair of a row or value list; a single value v is (v, v).
using ValueRange = std::pair<double, double>;

// A USE or OMIT list: rows, or a condition on a column (its values or texts).
struct RowSelection {
    bool present = false;
    INT4 column = 0; // the condition column; 0 for a row list
    bool text = false;
    std::vector<ValueRange> ranges;
    std::vector<std::string> texts;
};

// An argument of the main command line, kept before subcommand lines reuse the argument store.
struct CopyArgument {
    INT4 kind = 0;
    INT4 id = 0;
    double number = 0.0;
    bool text = false;
    std::string textValue;
};

struct CopyState {
    INT4 form = 1;
    bool skip = false;
    std::vector<CopyArgument> args;
    INT4 longest = 0;      // rows of the longest input
    INT4 shortest = 10000; // rows of the shortest input
    INT4 widestText = 0;   // form 7
    bool deletion = false; // the row deletion command
    RowSelection useRows, useCondition, omitRows, omitCondition;
    bool selection = false;
    INT4 scratchCells = 0; // cells of the 200-cell list scratch taken
};

extern CopyState g_CopyState;

// Statuses of a row-selection line.
enum : INT4 {
    SELECTION_OK = 0,
    SELECTION_ERROR = 1,
    SELECTION_UNEQUAL = 2,
    SELECTION_REPORTED = 3,
    SELECTION_EMPTY_COLUMN = 4,
    SELECTION_NO_VALUES = 5,
};

void mCopyReadCommand(INT4& result);
void mCopyExecute(INT4& result);
// Reads the rest of a USE or OMIT line into the state's lists. `use` picks USE; `last` is set
// when the line ends the subcommands.
INT4 mReadRowSelection(bool use, bool& last);
// One flag per row of the longest input (1: the row is copied); the count of flagged rows and
// the last flagged row (0 when none).
std::vector<char> mCopySelectRows(INT4& count, INT4& lastRow);
// Takes cells of the list scratch; false after "List is too long.".
bool mCopyTakeListSpace(INT4 cells);

// The row deletion command: DELETE rows C...C.
void mDeleteRows(INT4& result);

void mResetCopyState();

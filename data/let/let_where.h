// Conditions evaluated through the LET statement language: the condition column that receives
// a condition's value, and the WHERE condition of the subset command.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The condition column: the column that a condition statement (IF, ELSEIF, WHILE, WHERE)
// assigns its value to. Whoever issues a condition sets it first.
extern INT4 g_iConditionColumn;

// Evaluates `text` (`length` characters) as a WHERE condition on the current worksheet. On
// entry `count` is the capacity of `flags`; on return it is the number of flags written (the
// smaller of the capacity and the condition's row count), each the condition's value of a row
// rounded to the nearest integer (a missing value gives 0), or -1 when the statement failed
// (the error was reported). The temporary column that held the values is gone afterwards and
// the cell store is compacted.
void mEvaluateWhereCondition(const char* text, INT4 length, INT4* flags, INT4& count);

// Evaluates a condition statement of a macro ("IF ...", "ELSEIF ...", "WHILE ..." with its
// continuation lines read as the calculation reads them) into a temporary column and gives its
// values; false when the statement failed (the error was reported).
bool mEvaluateMacroCondition(const std::string& statement, std::vector<double>& values);

// What the multivariate commands share: their subcommand reading, the checks of their input
// columns and the pieces of their tables.
#pragma once
#include "base/types.h"

#include <string_view>
#include <vector>

// Writes "* ERROR * " and the text as a forced line and counts an error.
void mErrorLine(std::string_view text);

// What a command reader made of one keyword line.
enum class KeywordResult {
    Accepted,
    Refused, // the user may type the line again at an interactive terminal
    Fatal,   // the command fails wherever the input comes from
};

// Reads the subcommand lines of a command whose line ended in ";". `apply` takes each keyword
// line (entry + 3) and says what it made of it, after writing why it refused it. A refused line
// at an interactive terminal is dropped with its messages and the user may type it again;
// elsewhere, and after a fatal line, the command fails (`onFailure` reports it; without one
// message 24 is queued) and the remaining
// subcommand lines are passed over. Returns false when the command is not to run at all (ABORT,
// the end of the input, more than `maxLines` lines: message 24).
bool mReadMultivariateSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                                  KeywordResult (*apply)(INT4 keyword), void (*onFailure)() = nullptr);

// The checks of the input columns: each has data (message 3), the first at least 2 rows
// (message 18), all as long as the first (message 14), numeric (message 213), none repeated
// (message 23). `rows` receives the first column's row count; false after queuing the message.
bool mCheckAnalysisColumns(const std::vector<INT4>& columns, INT4& rows);

// Decimals that show the largest eigenvalue with 5 significant digits (never below 0).
INT4 mEigenvalueDecimals(double largest);
// A 10-character field ending in the prefix and the number (PC1, Factor1, ...).
void mPutComponentHeader(std::string_view prefix, INT4 number);
// The column's name left-justified in 8 characters, or in `width` (the long name cut to it).
void mPutVariableNameField(INT4 column, INT4 width = 8);
// The width of the variables' names in a table: 8, wider when names cut to 8 would print alike.
INT4 mVariableNameWidth(const std::vector<INT4>& columns);
// The line "<used> cases used <missing> cases contain missing values".
void mPutCasesUsedLine(INT4 used, INT4 missing);

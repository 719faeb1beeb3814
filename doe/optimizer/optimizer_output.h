// The output stream of an optimizer run: the section title and the session lines, the number
// formats of its tables, and the end of the run (the dialog's temporary coefficient columns
// erased).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Starts the run's output: title "Response Optimization", marked important, output readied.
void mStartOptimizerOutput();
// Puts the text on the current line and ends the line (an empty text gives an empty line).
void mPutOptimizerLine(const std::string& text);
// Puts the text right-aligned in `width` characters.
void mPutOptimizerRight(const std::string& text, INT4 width);
// The common decimals of a set of values: 6 significant digits, at most 5 decimals, at most 8
// characters.
INT4 mOptimizerDecimals(const std::vector<double>& values);
// Ends the run: erases the temporary coefficient columns of a dialog-built command.
void mEndOptimizerOutput(INT4 responses);

// The temporary coefficient columns of the dialog's re-fits (counted down from C4000), and
// whether queued command text will fill them.
extern std::vector<INT4> g_pi4TempCoefColumns;
extern bool g_bTempCoefColumns;
// Erases the first `count` temporary columns when the flag is set; clears the flag and the list.
void mEraseTempCoefColumns(INT4 count);

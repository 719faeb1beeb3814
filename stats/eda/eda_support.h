// What the exploratory commands share: the start of a character display, fixed-point fields,
// the values of a column and the checks of their arguments.
#pragma once
#include "base/types.h"
#include "command/subcommand_loop.h"

#include <functional>
#include <string>
#include <vector>

// Prepares a character display that starts at column n and may use m columns: m is clamped to
// 130 and written back; inconsistent bounds are reported as internal errors.
void mBeginCharDisplay(INT4& n, INT4& m);
// The right limit of the display last begun (m + 1).
INT4 mCharDisplayRightLimit();

namespace eda {

// x in a w-character fixed-point field with d decimals (the exponent form when it does not
// fit; the missing value as "*").
std::string fixed(double x, INT4 w, INT4 d);
// As fixed, except that a nonzero x that the d decimals would show as 0 keeps 3 significant
// digits (the exponent form when they do not fit): data of tiny values.
std::string nonzero(double x, INT4 w, INT4 d);
// n right-justified in w characters.
std::string integer(INT4 n, INT4 w);
// Writes one output line, without its trailing blanks.
void line(const std::string& text);
// Writes a line in the error style (shown even when output is brief; no error counted).
void warningLine(const std::string& text);
// The rows of a column as values (the missing value kept).
std::vector<double> columnValues(INT4 column);
// True when the column holds text (the command is then refused with its message).
bool refuseTextColumn(INT4 column);
// Arguments first..last must all be columns; otherwise message 11 is queued and false returned.
bool argumentsAreColumns(INT4 first, INT4 last);
// A level column: whole numbers from 1 up to `most` (missing values passed over), the smallest
// level 1; its largest level into `largest`.
bool levelsValid(const std::vector<double>& levels, double most, INT4& largest);
// Reads an exploratory command's subcommand lines (the first `count` words of the table) by the
// rules these commands share: a refused line may be typed again at an interactive terminal (it
// stops the reading elsewhere, or with `unlessLastOrStop` when it was the last line or STOP),
// and running out of the `maxLines` lines queues "computation impossible".
SubcommandEnd readSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                              std::function<SubcommandStep(SubcommandLine&)> onKeyword,
                              bool unlessLastOrStop = false);

} // namespace eda

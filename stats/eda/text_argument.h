// The quoted text argument of a subcommand line (titles, footnotes and labels of the character
// graphs and control charts), taken as written between the first and the last quote of the line,
// a doubled quote standing for one.
#pragma once
#include "base/types.h"

#include <string>

// Reads the text of the current subcommand line into `text` (at most `capacity` characters).
// `length` is 0 on every failure and for ''. `error` 1: the command must stop. `end` 1: the line
// ended the subcommands ("."), 0: more follow (";"). Faults are reported as the session's
// interactivity asks: at the keyboard a warning and the subcommand ignored, elsewhere an error.
void mReadTextArgument(INT4 mode, INT4 capacity, std::string& text, INT4& length, INT4& error, INT4& end);

// The compiler's debug listing of a routine's records: while the macro debug level is above 7,
// the statement records read from a routine and the code records compiled from them are listed
// on the session output, one line per record with its position (in words from the routine's
// start), kind, length, link word and the length and position of its main line's text, and for
// a record that holds text a second line with the first 60 characters of that line.
#pragma once
#include "command/macro/macro_program.h"

#include <vector>

void mMacroDumpStatements(const std::vector<MacroStatement>& statements);
void mMacroDumpCode(const std::vector<MacroRecord>& code);

// The level above which the listing is written.
inline constexpr INT4 kMacroDumpLevel = 7;

// The argument list scanner: turns the tokens after a command or subcommand word into the
// numbered arguments of the argument store: literal numbers, stored constants, columns,
// matrices, quoted texts and missing values, with dash ranges (C1-C5) and start:end/increment
// sequences expanded into one argument per element and parenthesised groups marked. It also
// reads quoted names and file names inside commands.
#pragma once
#include "base/types.h"
#include "worksheet/text_cells.h" // mIsTextArgument

#include <string>

// The most arguments a statement may have.
inline constexpr INT4 kArgumentLimit = 65535;
// The value that marks a literal argument as a quoted text (its id is the text's work area).
inline constexpr double kTextArgumentMarker = kQuotedTextValue;

// Scans the arguments of the current statement from after its word (algorithm of the reader's
// modes: the same line in mode 3, the whole line in the continuation and data modes).
void mScanArgumentList();
// After a variable argument: expands first-last; `consumed` is 1 when a range was read.
void mScanDashRange(INT4& consumed);
// After a number or constant argument: expands start:end and start:end/increment.
void mScanStartEnd();

// Reads the quoted item that starts at or after `position` (moved past it). Result: 0 an error,
// 1 an existing variable name (tokenKind and tokenValue give it), 3 a new name (kept as the
// command's file-name text), 1000 a quoted "*".
void mReadQuotedName(INT4& position, INT4& result);
// Reads the text between the quotes at `start` and `end` (positions of the line); the text goes
// to `text`. See the scanner's rules for names and file names.
void mReadQuotedItem(const INT4& start, const INT4& end, bool nameExpected, std::string& text);
// Takes a file name from a stored text (work-area index; 0 for none). Returns 1 when the file
// routine should go on (no text, or the name was taken), 0 after an error line.
INT4 mOpenFileFromText(const INT4& textIndex);

// The group number of argument n: 0 outside parentheses, n for the n-th group, -1 when the
// statement's grouping is void.
INT4 mGetArgGroup(const INT4& n);

// The Calc > Calculator dialog ("LETCALCDLG"): the result variable, an expression composed with
// the keypad, the worksheet's columns and stored constants and the function table, turned into
// a LET command (after a NAME command when the result goes to a new named column) that is
// queued for the session to run.
#pragma once
#include "base/types.h"

#include <string>

// What the dialog remembers from one opening to the next for the life of the program.
struct LetCalculatorMemory {
    std::string variable;
    std::string expression;
    int category = 0;
};
LetCalculatorMemory& mLetCalculatorMemory();

// Left-justifies and trims the text in place; its new length.
int mTrimBlanks(std::string& text);
// Replaces every line feed (and carriage return) by a blank; the count of line feeds.
int mNewlinesToBlanks(std::string& text);

// The command text for storing `expression` in `variable`, as the dialog's OK builds it; ""
// after the message box of an empty variable (`failed` = 6069), an empty expression (6004) or
// a name the name check refuses (6069). No part of either text can end the generated line or
// close the quotes around a name. `newColumn`, when given, gets the column a NAME command names
// for the result and that name (column 0 when the result goes to an existing variable).
struct LetCalculatorNewColumn {
    INT4 column = 0;
    std::string name;
};
std::string mLetCalculatorText(std::string variable, std::string expression, UINT4& failed,
                               LetCalculatorNewColumn* newColumn = nullptr);

// The handler of Calc > Calculator: runs the dialog over the main window and queues the
// command when it is accepted. The dialog's result (IDOK, 0, or -1 when it could not run).
int mRunLetCalculator();

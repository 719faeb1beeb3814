// The argument store: for each argument of the statement being run (numbered from 1) its
// variable number, its kind, an auxiliary word of the reader and its numeric value. The arrays
// grow when an element past their end is set; missing elements read as 0.
#pragma once
#include "base/types.h"
#include "services/variable_kind.h"

#include <vector>

// Argument kinds: a number typed in the statement, or the kind of the variable named.
enum : INT4 {
    ARG_NUMBER = 1,
    ARG_CONSTANT = CONSTANT_VARIABLE,
    ARG_COLUMN = COLUMN_VARIABLE,
    ARG_MATRIX = MATRIX_VARIABLE
};

class CmCommandArgs {
public:
    std::vector<INT4> ids;
    std::vector<INT4> kinds;
    std::vector<INT4> aux;
    std::vector<double> numbers;
};

extern CmCommandArgs g_CommandArgs;

void mSetArgId(const INT4& n, const INT4& value);
void mSetArgKind(const INT4& n, const INT4& value);
void mSetArgAux(const INT4& n, const INT4& value);
void mSetArgNumber(const INT4& n, const double& value);
INT4 mGetArgId(const INT4& n);
INT4 mGetArgKind(const INT4& n);
INT4 mGetArgAux(const INT4& n);
double mGetArgNumber(const INT4& n);
void mClearArgs();

// The current command as add-in libraries see it.
struct FSTRING;
// 1 when the character at the reader's position is ';', or the scanner has passed the line's
// last character and that is ';' (subcommand lines follow); else 0.
INT4 mAreSubcommands();
// Copies the command word into `name` up to and including its first blank, at most 4
// characters; returns the count copied. `name` must hold at least 4 characters.
INT4 mGetCommandName(FSTRING name);
INT4 mGetNumberOfArgs();
INT4 mGetArgumentKind(const INT4* n);
INT4 mGetArgumentIndex(const INT4* n);

// The model language of FFactorial: the model statement (responses, "=", terms) and the term
// lists of its MEANS and CUBE subcommands, read from the statement's own text (continuation
// lines joined). Terms are columns, crossings joined by "*", all crossings of columns joined by
// "|" or "!", every crossing up to order k of a parenthesised list "(A B C)k", ranges of columns
// "C2-C5", and "-" before a term removes that term written elsewhere. The factors are the columns
// written as terms of their own, in order of first appearance; terms come back sorted by order
// and, within one order, by their factors. A fault is shown by echoing the statement with a
// marker letter under the offending item, then its message.
#pragma once
#include "base/types.h"

#include <vector>

struct FactorialModel {
    std::vector<INT4> responses;
    std::vector<INT4> factors;
    std::vector<std::vector<INT4>> terms; // factor numbers (from 0) of each term, sorted
    bool subcommands = false;             // the statement ended in ";"
};

// Reads the model statement from the reader's current line (after the command word); false on
// failure (reported).
bool mReadFactorialModelStatement(FactorialModel& model);

// Reads the term list of a MEANS (cube false) or CUBE (cube true) subcommand line against the
// model: each term's number in the model (from 0), or for MEANS -(2^order) for a term that is
// not in the model; false on failure (reported).
bool mReadFactorialTermList(const FactorialModel& model, bool cube, std::vector<INT4>& out);

// Decodes the term code of a terms column row (the factor numbers written as decimal digits,
// factors 10 to 15 as two digits) for k factors; false for a wrong code.
bool mDecodeTermCode(double value, INT4 k, std::vector<INT4>& factors);
// A model of one factor may name a terms column (row 1 the factor count, row 2 the blocks column,
// then the factor columns, then one term code per row): when the column is one, the model's
// factors and terms and the blocks column are replaced. A column as long as the first response is
// ambiguous: its faults leave the one-factor model as it is, and its use as a terms column is
// noted. False when the column was refused (reported).
bool mReadTermsColumn(FactorialModel& model, INT4& blockColumn);

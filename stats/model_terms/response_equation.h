// The model statement of the likelihood-model commands (binary, ordinal and nominal logistic
// regression, probit, regression with life data): "R1 R2 = A B A*B", responses before "=" and
// terms after it, a term one column or columns joined by "*", terms apart by blanks or "+".
#pragma once
#include "base/types.h"

#include <vector>

struct ResponseEquation {
    std::vector<INT4> responses;
    std::vector<std::vector<INT4>> terms; // the columns of each term; several for an interaction
    std::vector<INT4> predictors;         // the distinct columns of the terms, in order
};

// Reads the statement after the command word into `out` (which it adds to). With `columnRanges`
// a range C2-C6 stands for each column from the first to the last, among the responses or as
// terms of one column each. False after a refused statement: the scanner's error, or
// "Illegal term in model." as an error line (g_ModelTerms.parseError, model_storage.h, tells which); the
// error state is left to the caller.
bool mReadResponseEquation(ResponseEquation& out, bool columnRanges);

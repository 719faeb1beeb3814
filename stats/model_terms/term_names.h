// Term coding and term names of the analysis of variance for the terms of the model storage.
#pragma once
#include "base/types.h"

class CellStore;

// Codes the terms of the model storage; code 3 fills the design table with each term's number
// of design columns. Other codes are not used and change nothing.
void mCodeAnovaTerms(const INT4& code, CellStore& store);
// Writes the name of term `term` (from 1) into the output line: crossed factors joined with "*",
// nesting factors in parentheses separated by blanks; a covariate term is the covariate's name.
void mPutAnovaTermName(const INT4& term, CellStore& store);

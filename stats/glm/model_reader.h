// The model reader of the general linear model: the term scanner, the response reader and the
// term builder that fill the term tables of the model storage (numeric/model_storage.h).
//
// Term language: terms are separated by blanks or "+"; a term is a column, or columns joined
// with "*" (crossed), optionally followed by columns in "(" ... ")" (the factors it is nested
// in). Columns listed in the model storage's covariate table are covariates and stand alone;
// every other column is a factor, numbered in order of first appearance.
#pragma once
#include "base/types.h"

class CellStore;

// Starts the model text at the reader's current scan position (mode 5 and above: the position
// after the command word) and scans in model context.
void mReadModelTerms(const INT4& mode, CellStore& store);
// Reads the next token of the model text into the scanner state of the model storage. A
// reference that is not a column or a character that is not an operator is an error.
void mScanModelToken(CellStore& store);
// Reads the response columns up to "=" or the end of the text into the integer work area
// `list` (room for `count`); nresp receives their number. A column named twice sets the
// repeated-column flag and is listed once.
void mReadModelResponses(const INT4& count, const INT4& list, INT4& nresp, CellStore& store);
// Reads the terms that follow "=" into the term, factor and covariate tables of the model
// storage.
void mBuildModelTerms(CellStore& store);

// Matching a list of columns against the current model (g_ModelTerms). Mode 2 is the check of
// the covariates of the analysis of covariance: no column of the list may be a column of the
// model, a factor or a response ("Columns must not be in model."). Lists of terms that must name
// model terms, and the terms on the two sides of "/", are matched by the term-list readers.
#pragma once
#include "base/types.h"

#include <vector>

// True when the list passes; after the error line false, with the model text's failure word set.
bool mMatchTermsToModel(const std::vector<INT4>& columns, INT4 mode);

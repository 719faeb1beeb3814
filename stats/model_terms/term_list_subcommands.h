// The subcommands that name model terms: MEAN and INTE lists, TEST and MANO requests with their
// error parts (terms with coefficients, or the word ERROR for the model's error mean square).
#pragma once
#include "base/types.h"

#include <vector>

// A list of model terms as model term numbers; with noCovariates a term with a covariate is
// refused. False after an error.
bool mReadModelTermList(std::vector<INT4>& terms, bool noCovariates);
// MEAN: the terms whose least-squares means are wanted.
void mReadMeansTerms();
// INTE: the factors of the interaction whose cell means SMEA and SSTD store.
void mReadInteractTerms();
// TEST (manova false) and MANO: the tested terms, then after "/" the error part.
void mReadTestTerms(bool manova);

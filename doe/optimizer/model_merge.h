// The model-merge commands QMER, FMER and MMER: each takes coefficient columns of one layout
// (quadratic, factorial, mixture) and writes, for each, a column with the same model re-expressed
// over the union of all the input models' factors (components, covariates, process variables)
// and terms, coefficient 0 where a model lacks a term. Also the mixture-term translation that the
// mixture optimizer shares.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;
class CmVariable;

bool mExecQMerge(CDLCommandBase* command);
bool mExecFMerge(CDLCommandBase* command);
bool mExecMMerge(CDLCommandBase* command);

// The five codes of term j (from 0) of a mixture model column, with its component and
// process-variable numbers translated to positions in the union lists.
std::vector<INT4> mTranslateMixtureTerm(const CmVariable* model, INT4 j, const std::vector<INT4>& components,
                                        const std::vector<INT4>& processVariables);
// The distinct terms of the models in order of first appearance, appended to `terms`.
void mCollectMixtureTerms(const std::vector<const CmVariable*>& models, const std::vector<INT4>& components,
                          const std::vector<INT4>& processVariables, std::vector<std::vector<INT4>>& terms);

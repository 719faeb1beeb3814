// Questions about the mixture models a worksheet keeps for its design (doe/core/stored_models): which
// process variables a response's model uses, whether it has an inverse term or uses the amount
// column, and how many models use numeric process variables. The columns of the process
// variables and of the amount are the design's own (they follow its components).
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"
#include "doe/core/stored_models.h"

#include <vector>

// True when the response's stored model uses any process variable: `indices` receives the index
// (from 0) of each process variable whose column some term uses or is nested in, `count` their
// number. A response without a stored model uses none.
bool mGetModelProcessVars(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response,
                          INT4& count, std::vector<INT4>& indices);
// A term of the response's model is an inverse term (pseudocomponents are then refused).
bool mModelHasInverseTerm(const CmDOEModelList& models, INT4 response);
// With more than one mixture total: a term of the model uses the amount column. False with one.
bool mModelUsesAmount(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response);
// The number of numeric process variables the response's model uses.
INT4 mCountNumericModelProcessVars(const CmDesignBlock& design, const CmDOEModelList& models, INT4 response);
// The number of stored models that use more than one numeric process variable.
INT4 mCountModelsWithNumericProcessVars(const CmDesignBlock& design, const CmDOEModelList& models);
// The design's amount column (the column after its components).
INT4 mMixtureAmountColumn(const CmDesignBlock& design);

// What Select Optimal Design keeps with the worksheet's design state, so that the choice of
// its Terms page is there again in a later run of the program: the chosen terms as the analysis
// settings' term flags, blocks in the model, a mixture's type of model, orders, inverse terms and
// units, and the model object of the chosen terms. The other settings of the dialog live for
// the program run.
#pragma once
#include "doe/dialogs/optimal_design_dialog.h"
#include "worksheet/doe_obj.h"

#include <functional>

class CmVariable;

// Writes the settings' model into the worksheet's analysis settings (made when missing); with
// distance-based optimality the model object is removed. `column` gives a worksheet column.
void mKeepOptimalTerms(const OptimalDesignSettings& s, const OptimalDesignColumns& c, CmDOEAnalysis& analysis,
                       const std::function<CmVariable*(INT4)>& column);
// Takes the model the worksheet keeps into the settings: true when it holds the model object of
// an accepted run whose terms fit the design.
bool mRestoreOptimalTerms(const CmDOEAnalysis& analysis, const OptimalDesignColumns& c,
                          OptimalDesignSettings& s);

// Per-row results of a general linear model fit for one response: fits, residuals, standardized
// and deleted residuals, leverages, Cook's distances and DFITS, stored where asked for, and the
// table of unusual observations (large standardized residual R, large leverage X).
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

// Storage columns of one response (0: not stored).
struct GlmRowStorage {
    INT4 fits = 0, residuals = 0, standardized = 0, deleted = 0, leverages = 0, cook = 0, dfits = 0;
    bool any() const { return fits || residuals || standardized || deleted || leverages || cook || dfits; }
    bool diagnostics() const { return standardized || deleted || leverages || cook || dfits; }
};

// Response r (from 1). `letters` (in and out) holds 1 when an R was printed, 2 for an X, 3 for
// both; the legend follows when `legend` is set.
void mComputeRowDiagnostics(const GlmModel& model, const GlmFit& fit, INT4 r, const GlmRowStorage& storage,
                            INT4& letters, bool legend);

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
    // The columns above in the order of their slots: fits, residuals, standardized, deleted,
    // leverages, Cook, DFITS.
    enum Slot : INT4 { FITS, RESIDUALS, STANDARDIZED, DELETED, LEVERAGES, COOK, DFITS, SLOTS };
    INT4 column(INT4 slot) const {
        const INT4 columns[SLOTS] = {fits, residuals, standardized, deleted, leverages, cook, dfits};
        return columns[slot];
    }
    // The values of each slot's column, row r at [r - 1] (empty for a column not stored): the
    // diagnostics are computed first and stored when the command stores its results
    // (mStoreGlmRows), so that a command the user stops stores none of them.
    std::vector<double> rows[SLOTS];
    // Makes room for the n rows of every column stored.
    void prepare(INT4 n) {
        for (INT4 s = 0; s < SLOTS; ++s)
            rows[s].assign(column(s) != 0 ? static_cast<std::size_t>(n) : 0, 0.0);
    }
    void keep(INT4 slot, INT4 row, double v) {
        if (!rows[slot].empty())
            rows[slot][static_cast<std::size_t>(row - 1)] = v;
    }
};

// Stores the kept rows into their columns; false when the worksheet refused the storage.
bool mStoreGlmRows(const GlmRowStorage& storage);

// Response r (from 1). `letters` (in and out) holds 1 when an R was printed, 2 for an X, 3 for
// both; the legend follows when `legend` is set.
void mComputeRowDiagnostics(const GlmModel& model, const GlmFit& fit, INT4 r, GlmRowStorage& storage,
                            INT4& letters, bool legend);

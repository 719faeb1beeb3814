// The balanced analysis of variance command ANOV: responses against a model of crossed and
// nested factor terms in which every level combination holds the same number of rows; random
// factors with expected mean squares and synthesized tests, user tests, tables of means, fits and
// residuals.
#pragma once
#include "base/types.h"

// The request state of the command that the reader leaves for the executor.
struct AnovaState {
    INT4 bCommandAbort = 0;
    INT4 i4ResidOrder = 0, i4FitsOrder = 0; // 0 not kept; the kind asked for last is 2
    INT4 bRestricted = 0;
    INT4 bAncova = 0; // ANCO: covariates, adjusted sums of squares
    // The residual (fits) columns are temporary ones made for the residual graphs, erased when
    // the command ends.
    INT4 bResidTemporary = 0, bFitsTemporary = 0;
};

// Erases the temporary residual and fits columns of the command (also after a failure).
void mFreeAnovaTemporaryColumns();

extern AnovaState g_AnovaState;

void mReadAnovaCommand(INT4& result);
void mRunAnova(INT4& result);
// ANCO, the analysis of covariance of a balanced design: the same reader with COVA.
void mReadAncovaCommand(INT4& result);
void mRunAncova(INT4& result);

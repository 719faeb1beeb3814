// PCA: principal components analysis of two or more columns. The reader fills the settings
// from the command line and its subcommands (NCOMPONENTS, COVARIANCE, COEFFICIENTS, SCORES,
// GSCREE, GSCORES); the executor computes the eigen-analysis of the correlation or covariance
// matrix of the complete rows, prints it, stores coefficients and scores and asks for the plots.
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

struct PCASettings {
    std::vector<INT4> variables; // the column numbers, in command-line order
    INT4 matrixChoice = 1;       // 1 correlation, 2 covariance
    INT4 components = 0;         // k, the components of the coefficient table
    std::vector<INT4> coefficients;
    std::vector<INT4> scores;
    INT4 lastStorage = 0; // 0 none, 1 COEF was the later of the two, 2 SCOR was
    bool scree = false, scorePlot = false;
    bool temporaryScores = false;
    bool aborted = false;
    INT4 rows = 0;
    INT4 incomplete = 0;
    std::vector<INT4> offsets; // each variable's cell-store offset plus 1
};
extern PCASettings g_PCASettings;

INT4 mReadPCA(CellStore& store);
INT4 mRunPCA(CellStore& store);

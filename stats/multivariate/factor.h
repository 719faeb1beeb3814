// FACT: factor analysis of columns, of a stored correlation or covariance matrix, or of
// supplied loadings. Extraction by principal components or maximum likelihood, orthomax
// rotations (varimax, quartimax, equamax, orthomax with gamma), score coefficients, the sorted
// table, scores, stored loadings, coefficients, residual and rotation matrices, eigen-analysis,
// and the scree, score and loading plot requests.
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

enum : INT4 { FACTOR_PC = 1, FACTOR_ML = 4 };
enum : INT4 {
    ROTATE_NONE = 0,
    ROTATE_VARIMAX = 1,
    ROTATE_QUARTIMAX = 2,
    ROTATE_EQUAMAX = 3,
    ROTATE_ORTHOMAX = 4
};

struct FactorSettings {
    std::vector<INT4> variables;
    INT4 matrixChoice = 1;
    INT4 factors = 0;
    INT4 method = FACTOR_PC;
    INT4 rotation = ROTATE_NONE;
    INT4 missingRows = 0;
    INT4 level = 2;
    INT4 inputMatrix = 0;
    std::vector<INT4> coefficients, scores, loadings, inputLoadings;
    INT4 rotationStore = 0, residualStore = 0;
    INT4 iterations = 25;
    INT4 eigenvalueStore = 0, eigenvectorStore = 0;
    INT4 priorColumn = 0;
    bool scree = false, scorePlot = false, loadingPlot = false;
    double gamma = -1.0;
    double sortThreshold = -1.0;
    double tolerances[4] = {1e-18, 1e-16, 2e-21, 2e-20};
    double bound = 0.005;
    double switchLimit = 0.2;
    double diagonalFloor = 0.01;
    bool aborted = false;
    bool title = true; // the command writes its title (false for a silent fit)
};
extern FactorSettings g_FactorSettings;

// The results of one analysis (0-based, matrices column by column).
struct FactorResults {
    INT4 p = 0, m = 0, n = 0;
    std::vector<INT4> offsets; // the variables' cell-store offsets (of row 0)
    std::vector<double> R, means, scales;
    std::vector<double> eigenvalues, eigenvectors; // descending, principal components only
    std::vector<double> L, h, d;                   // p by m loadings, communalities, variances
    double total = 0.0;
    std::vector<double> Lr, T, v; // rotation
    std::vector<double> B;        // p by m score coefficients
    std::vector<INT4> order;      // sorted table
    bool haveR = false, haveB = false, rotated = false;
};
extern FactorResults g_FactorResults;

void mResetFactorSettings(FactorSettings& s);
INT4 mReadFactor(CellStore& store);
INT4 mRunFactor(CellStore& store);
// The whole analysis for the settings; the general linear model calls it for a silent
// one-factor maximum-likelihood fit (detail level 0, title false).
void mFactorEngine(FactorSettings& s, FactorResults& r);

// Extraction; false after an error line.
bool mCheckFactorMatrix(const FactorSettings& s, FactorResults& r);
bool mExtractPCFactors(FactorResults& r);
bool mReadSuppliedLoadings(const FactorSettings& s, FactorResults& r);
bool mFitMLFactors(const FactorSettings& s, FactorResults& r);
// Exchanges factors so that the variances d come in descending order.
void mOrderFactors(std::vector<double>& d, std::vector<double>& L, std::vector<double>* T, INT4 p, INT4 m);

// Rotation, coefficients, sorting and scores.
bool mRotateFactors(const FactorSettings& s, FactorResults& r);
void mComputeFactorCoefficients(const FactorSettings& s, FactorResults& r);
bool mComputeFactorScores(const FactorSettings& s, FactorResults& r);

// Output.
void mPrintFactorLoadings(const FactorSettings& s, const FactorResults& r, INT4 kind);
void mPrintFactorCoefficients(const FactorSettings& s, const FactorResults& r);
// Row i's variable name in `width` characters (Var i without variables).
void mPutFactorRowName(const FactorSettings& s, INT4 i, INT4 width = 8);

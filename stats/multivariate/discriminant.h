// DISC: discriminant analysis. The first column holds the groups (numbers or texts), the others
// are numeric predictors. The linear rule (pooled covariance) or with QUADRATIC the quadratic
// rule (one covariance per group) classifies the complete rows, optionally also with each row
// left out (XVAL); the tables are printed at the command's BRIEF level (0 to 4), fits and linear
// discriminant functions can be stored, and PREDICT classifies sets of test observations.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

enum : INT4 { DISC_LINEAR = 1, DISC_QUADRATIC = 2 };

// One PREDICT set: per predictor a constant, or a column of test values (its cell-store offset).
struct PredictionSet {
    std::vector<double> values;
    std::vector<INT4> offsets; // 0: the value list holds a constant for this predictor
    INT4 rows = 1;
};

struct DiscriminantSettings {
    INT4 response = 0;
    std::vector<INT4> predictors;
    INT4 method = DISC_LINEAR;
    std::vector<double> priors; // as given; empty = none given
    std::vector<INT4> ldf;
    INT4 fits = 0, xvalFits = 0;
    INT4 level = 4;
    bool xval = false;
    std::vector<PredictionSet> sets;
    bool aborted = false;
};
extern DiscriminantSettings g_DiscriminantSettings;

// What the computation gives; groups are numbered from 1 in ascending order of their values,
// vectors are 0-based, matrices column by column.
struct DiscriminantFit {
    INT4 n = 0, N = 0, m = 0, g = 0, p = 0;
    INT4 levels = 0;                         // the levels record of the response (index of its first level)
    std::vector<std::string> labels;         // g: each group's label, formatted once (mGroupLabel)
    std::vector<INT4> offsets;               // predictor cell-store offsets (of row 0)
    std::vector<INT4> group;                 // n: 0 for a row not used
    std::vector<INT4> counts;                // g
    std::vector<double> priors;              // g, normalised
    std::vector<double> mean;                // p
    std::vector<double> means;               // p by g
    std::vector<double> F;                   // pooled factor, p by p upper, F'F = S
    std::vector<double> S;                   // pooled covariance, p by p
    std::vector<double> Fk, Sk;              // p by p by g: group factors and covariances
    std::vector<double> D, P;                // g by n
    std::vector<double> Dx, Px;              // g by n (cross-validation)
    std::vector<INT4> predicted, xpredicted; // n
    std::vector<double> distances;           // g by g
    std::vector<double> functions;           // (p + 1) by g: coefficients, then the constant
    std::vector<INT4> T, Tx;                 // g by g: T[a + b g] rows of true group a put into group b
    double x(INT4 i, INT4 j) const;          // predictor j (0-based) of row i (1-based)
};
extern DiscriminantFit g_DiscriminantFit;

INT4 mReadDiscriminant(CellStore& store);
INT4 mRunDiscriminant(CellStore& store);

// The method (false when an error stopped it).
bool mComputeGroupStatistics(DiscriminantFit& f, const DiscriminantSettings& s);
bool mClassifyLinear(DiscriminantFit& f, const DiscriminantSettings& s);
bool mClassifyQuadratic(DiscriminantFit& f, const DiscriminantSettings& s);
void mCountClassifications(DiscriminantFit& f, const DiscriminantSettings& s);
// Classifies and prints the test observations.
bool mPredictTestObservations(DiscriminantFit& f, const DiscriminantSettings& s);

// The output.
void mPrintDiscriminant(const DiscriminantFit& f, const DiscriminantSettings& s);
// Group k's label (k from 1) in 8 characters, left-justified: formatted from the response's levels
// as the column shows them; mMakeGroupLabels keeps them in the fit, so that the output's tables and
// its list of observations (several labels a row) do not work the column's display format out again
// for each label.
std::string mGroupLabel(const DiscriminantFit& f, INT4 k);
void mMakeGroupLabels(DiscriminantFit& f);
// Probabilities and predicted group of one row from its g distances.
INT4 mPosteriorProbabilities(const double* D, double* P, INT4 g);

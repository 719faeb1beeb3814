// The numerical core of mixture regression: Scheffe-type polynomial models in the components
// (in proportions or pseudocomponents), crossed with two-level process variables or a centred
// mixture amount, with effect-coded blocks. The fit has no intercept (the linear terms span it);
// terms that the data cannot estimate are removed (a dependent block or linear component term is
// refused). Per response: coefficients with standard errors, t and p values and variance
// inflation factors; sequential and adjusted sums of squares by source with lack of fit and pure
// error; S, PRESS and the R-squared values; the coefficients converted to proportions and to
// component amounts; and per-observation fits, residuals, leverages and influence statistics.
#pragma once
#include "base/types.h"

#include <array>
#include <string>
#include <vector>

// One model term: first, second, third component (1..q; first negative for 1/x), fourth entry
// (a component, -1 for (x_i - x_j), -2 for (x_i - x_j)^2) and the process mask or amount power.
using MixTerm = std::array<INT4, 5>;

// The kind of a term (0 no component, 2 linear ... 9 inverse); -1 for a malformed term.
INT4 mMixTermKind(const MixTerm& term);
// The code of a term's design column: 10 x fifth entry + kind.
INT4 mMixTermCode(const MixTerm& term);

struct MixRegData {
    // Values as given, one vector per column, n rows each; the missing value where missing.
    std::vector<std::vector<double>> components;
    std::vector<std::vector<double>> processCoded; // -1 / +1 per row, missing where missing
    std::vector<double> amount;                    // empty: no amount variable
    std::vector<INT4> blockLevel;                  // empty: no blocks; level 1..b, 0 missing
    INT4 blockCount = 0;
    std::vector<std::vector<double>> responses;
    std::vector<MixTerm> terms; // the linear terms of components 1..q first, in order
    bool pseudo = false;
    // Model selection: 0 none, 1 stepwise, 2 forward, 3 backward (first response only).
    INT4 method = 0;
    double alphaEnter = 0.15, alphaRemove = 0.15;
    std::vector<bool> forced, enter; // per term; empty: the linear terms forced, none to start
    INT4 best = 0;                   // best alternative terms shown at each step that enters one
    // TOLERANCE: a column whose squared residual share (its residual sum of squares after the
    // columns before it, over its own sum of squares) is at or below `dependence` cannot be
    // estimated; a term column whose squared share left by the constant is at or below `constant`
    // counts as constant. Not given: -1 (the defaults kMixDependence and kMixConstant).
    double dependence = -1.0, constant = -1.0;
};

// The defaults of the TOLERANCE values.
inline constexpr double kMixDependence = 1e-14, kMixConstant = 1e-14;

// One step of the model selection: the model after a change.
struct MixSelectionStep {
    std::vector<bool> in;        // per term
    std::vector<double> coef, t; // per term (missing when out)
    INT4 size = 0;               // columns of the model, blocks included
    double mse = 0.0, rsq = 0.0, press = 0.0;
    // A step that entered a term: the next best terms to enter instead (term, its T value in the
    // model before the step with it added), best first.
    std::vector<std::pair<std::size_t, double>> alternatives;
};

struct MixSelection {
    bool ran = false;
    std::vector<INT4> status; // per term: 11 forced, -2 constant, else 0 (candidate)
    std::vector<MixSelectionStep> steps;
    double sst = 0.0, fullMse = 0.0;
    INT4 rows = 0;
};

// The statistics of one response.
struct MixRegResponse {
    double offset = 0.0, scale = 1.0;
    std::vector<double> coef, se, converted; // kept columns (blocks first), response units
    std::vector<double> seqSS, adjSS, adjMS; // K + 5 entries
    double s = 0.0, press = 0.0, rsq = 0.0, rsqAdj = 0.0, rsqPred = 0.0;
    // Per worksheet row (missing where not computed).
    std::vector<double> fit, residual, sresid, tresid, cook, dfits, leverage, seFit;
};

struct MixRegFit {
    INT4 n = 0;       // rows of the first response
    INT4 leftOut = 0; // rows not in the fit
    bool missingPattern = false;
    std::vector<bool> inFit;
    double total = 1.0; // common total; the missing value when each row has its own
    std::vector<double> lower;
    double sumLower = 0.0, meanAmount = 0.0;
    bool pseudo = false;
    std::vector<MixTerm> keptTerms, removedTerms;
    std::vector<INT4> codes;   // kept columns: b - 1 block columns (code 1), then the terms
    std::vector<double> vif;   // kept columns
    std::vector<INT4> sources; // distinct codes, ascending
    std::vector<INT4> df;      // K + 5 entries
    INT4 groups = 0;           // groups of equal settings
    bool hierarchical = true;
    std::vector<MixRegResponse> responses;
    MixSelection selection;
};

// Selects the terms of the first response's model by the method of `data` from the design
// columns over the rows in the fit (`blockColumns` block columns first, then one per term) and
// the response `y`: `keep` receives one flag per term.
void mMixSelectTerms(const MixRegData& data, INT4 blockColumns,
                     const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
                     MixSelection& selection, std::vector<bool>& keep);

// The mixture total over the rows in the fit (1.0 when it is 1 within 1e-5 relative; the missing
// value when each row's total is its amount), each component's smallest proportion and the sum of
// those; false after "Sum of components does not equal TOTAL." or a negative component was
// reported.
bool mMixTotalsAndLowerBounds(const std::vector<std::vector<double>>& components,
                              const std::vector<double>& amount, const std::vector<bool>& inFit,
                              double& total, std::vector<double>& lower, double& sumLower);

// Fits the model; false after the error was reported (numbered message or error line).
bool mFitMixtureRegression(const MixRegData& data, MixRegFit& fit, std::vector<std::string>* componentNames);

// The design columns of one row in the given units (0 as given, 1 proportions, 2 pseudocomponents):
// the b - 1 effect-coded block columns then one value per term; false when an inverse term meets
// a zero component.
bool mMixDesignRow(const MixRegData& data, const MixRegFit& fit, INT4 row, INT4 units,
                   const std::vector<MixTerm>& terms, std::vector<double>& out);

// The value of each term at one point, for plots of a fitted model: the components `z` in the
// model's fitting scale, the coded process variables (-1 to 1), and with `hasAmount` the amount
// minus its centring value. False when an inverse term meets a component not above 1e-12.
bool mMixPointTermValues(const std::vector<MixTerm>& terms, const std::vector<double>& z,
                         const std::vector<double>& processCoded, double centredAmount, bool hasAmount,
                         std::vector<double>& out);
// The same with pointer arguments: the form the graph layer finds by the name
// "mMixPointTermValues".
bool mMixPointTermValuesExport(const std::vector<MixTerm>* terms, const std::vector<double>* z,
                               const std::vector<double>* processCoded, double centredAmount, INT4 hasAmount,
                               std::vector<double>* out);

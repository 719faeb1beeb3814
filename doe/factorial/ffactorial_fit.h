// The numbers of the factorial analysis (FFactorial): the model matrix of a two-level factorial
// model (constant, covariates, block contrasts, terms, centre-point indicator), the search for
// terms that are confounded with the constant, with blocks or with an earlier term, the terms
// that cannot be estimated in a design that is not orthogonal, the least-squares fit of every
// response with its analysis of variance (sequential and adjusted sums of squares, curvature,
// lack of fit and pure error), coefficients and standard errors in coded and uncoded units, and
// the diagnostics of each row. Everything works on plain vectors, so that the command and the
// tests share one routine; the command reads the worksheet and prints.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The data of one analysis: the rows in the fit only (rows with missing values already left out).
struct FactorialData {
    INT4 rows = 0;
    std::vector<std::vector<double>> responses;   // [response][row]
    std::vector<std::vector<double>> coded;       // [factor][row], -1 and +1 (0 at a centre point)
    std::vector<std::pair<double, double>> units; // per factor the (low, high) of the data's units
    bool uncoded = false;                         // the data are in uncoded units (units apply)
    std::vector<std::vector<double>> covariates;  // [covariate][row]
    std::vector<INT4> block;                      // level 1..blocks of each row; empty: no blocks
    INT4 blocks = 0;                              // number of blocks (0 or 1: no block columns)
    std::vector<char> centre;                     // 1 for a centre-point row
    std::vector<std::vector<INT4>> terms;         // the factors (from 0) of each term, sorted
    // 1 the centre points are fitted (curvature term); -1 present but not fitted; 0 none.
    INT4 fitc = 0;
    // The estimability checks' tolerances (TOLERANCE replaces them): a column whose residual sum
    // of squares after the columns before it is at or below `dependence` times its own sum of
    // squares is dependent; one whose sum of squares about its mean is at or below `constant`
    // times its own sum of squares is constant (and so dependent on the constant).
    double dependence = 1e-18, constant = 2e-21;
};

enum class FactorialColumnKind { Constant, Covariate, Block, Term, Centre };

struct FactorialColumn {
    FactorialColumnKind kind = FactorialColumnKind::Constant;
    INT4 index = 0; // covariate, block contrast or term number (from 0)
};

// One source row of the analysis of variance.
struct FactorialSource {
    enum Kind { Covariates, Blocks, Order, Curvature } kind = Order;
    INT4 order = 0; // for Order rows
    INT4 df = 0;
    std::vector<INT4> columns; // model columns (positions in FactorialFit::columns)
};

struct FactorialResponseFit {
    std::vector<double> coef;                // coded coefficients by kept model column
    std::vector<double> se;                  // their standard errors (0 without error degrees of freedom)
    std::vector<double> coefUncoded;         // the same model in uncoded units (equal to coef for coded data)
    std::vector<double> seqSS, adjSS, adjMS; // by source row, then Residual Error, Curvature, Lack of
                                             // Fit, Pure Error, Total (S + 5 entries)
    std::vector<double> fits, residuals, leverage; // by row in the fit
    double mean = 0.0;
};

struct FactorialFit {
    std::vector<FactorialColumn> columns; // every model column, in model order
    std::vector<INT4> kept;               // positions of the kept columns, in model order
    std::vector<char> termRemoved;        // by term
    // What the confounding search found (orthogonal designs).
    std::vector<INT4> aliasConstant;               // terms confounded with the constant
    std::vector<INT4> aliasBlocks;                 // terms confounded with blocks
    std::vector<std::pair<INT4, INT4>> aliasPairs; // (kept term, removed term aliased with it)
    bool nonOrthogonal = false;                    // the design is not orthogonal
    std::vector<INT4> notEstimable;                // terms removed as not estimable
    // A failure that ends the command: the error lines (without "* ERROR * ").
    std::vector<std::string> error;
    std::vector<FactorialSource> sources;
    std::vector<INT4> df; // S + 5 entries, as the sums of squares
    INT4 dfError = 0;
    std::vector<FactorialResponseFit> response;
    std::vector<std::vector<double>> design;      // kept model columns [column][row] (data units)
    std::vector<std::vector<double>> codedDesign; // the same in coded units
    std::vector<std::vector<double>> inverse;     // (X'X)^-1 of the kept coded columns
};

// Fits the model. `factorNames` name the factors in the error lines ("Factor A ...").
FactorialFit mFitFactorialModel(const FactorialData& data, const std::vector<std::string>& factorNames,
                                const std::vector<std::string>& covariateNames, double tolerance = 1e-4);

// Lenth's pseudo standard error of effects: 1.5 times the median of the absolute effects below
// 2.5 times s0 = 1.5 times the median of all absolute effects (0 when there are none).
double mLenthPseudoStandardError(const std::vector<double>& effects);

// A combination of factors (from 0) aliased with a position of the alias structure.
struct AliasEntry {
    std::vector<INT4> factors;
    bool negative = false;
};
// The alias structure up to order r: one list per position (constant, blocks, then each kept
// term in model order); `partial` is set when some combination is partially confounded (nothing
// else is then meaningful). Rows are the factorial (not centre-point) rows of the fit.
struct AliasStructure {
    bool partial = false;
    std::vector<AliasEntry> constant;
    std::vector<AliasEntry> blocks;
    std::vector<std::vector<AliasEntry>> terms; // by kept term, in model order
    std::vector<INT4> termIds;                  // the term number of each entry of `terms`
};
AliasStructure mFactorialAliasStructure(const FactorialData& data, const FactorialFit& fit, INT4 order);

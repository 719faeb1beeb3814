// FFactorial: the session command that analyses a two-level factorial design. The model
// statement names the responses, then "=" and the terms (columns, crossings A*B, all crossings
// A|B|C, every term up to an order (A B C)2, "-" before a term leaves it out); subcommands add
// blocks, covariates, centre points, the alias structure, storage of fits, residuals,
// diagnostics, coefficients, effects and the factorial model column, and the effects plots.
// The numbers come from doe/factorial/ffactorial_fit; this file reads the command, checks the
// data, prints the tables and stores the results.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The settings of the current FFactorial command, reset by its reader.
struct FFactorialRequest {
    bool abort = false;
    std::vector<INT4> responses;
    std::vector<INT4> factors;
    std::vector<std::vector<INT4>> terms; // factor numbers (from 0), sorted by order, then by factors
    INT4 block = 0;
    std::vector<INT4> covariates;
    INT4 alias = 0; // 0 not asked, -1 asked without an order, else the order
    INT4 brief = 2;
    std::vector<INT4> effects, coefficients, fits, residuals, sresiduals, tresiduals, cook, dfits, factorial;
    INT4 hi = 0;
    INT4 xmatrix = 0;
    bool effectsPlot = false; // EPLOT: the character normal plot of the effects
    bool geffects = false, gpareto = false;
    double geffectsAlpha = 0.1, gparetoAlpha = 0.1;
    bool ghistogram = false, gnormal = false, gfits = false, gorder = false, gvar = false;
    INT4 orderColumn = 0;
    std::vector<INT4> variables;
    INT4 residualType = 1;
    INT4 inUnit = -1;
    std::vector<double> levels;          // low, high per factor (the missing value for a text)
    std::vector<std::string> levelTexts; // the texts of text levels (empty for a number)
    INT4 centreColumn = 0;
    bool fitCentre = false;
    std::vector<INT4> means, cube; // MEANS and CUBE terms (from 0); -(2^order) for a term not in the model
    bool meansGiven = false;
    std::vector<INT4> storeMeans, storeMeanErrors; // SMEANS and SSTD columns
    std::vector<INT4> temporary;                   // columns made for the residual plots, erased at the end
    // TOLERANCE a [b]: the dependence tolerance, and the constant-column one (-1: not given).
    double dependence = -1.0, constant = -1.0;
};

extern FFactorialRequest g_FFactorialRequest;

void mParseFFactorial(INT4& result);
void mExecFFactorial(INT4& result);

// The warning that the responses do not share one pattern of missing values: the general linear
// model's, installed at start-up (nothing is written while none is installed).
using FFactorialMissingPatternWarning = void (*)();
void mSetFFactorialMissingPatternWarning(FFactorialMissingPatternWarning warning);

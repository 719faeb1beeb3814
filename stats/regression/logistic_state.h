// The state of the current logistic command: the settings the reader fills and the prepared
// model (response order, terms with their design columns, patterns) that the fit and the report
// read.
#pragma once
#include "base/types.h"
#include "stats/fitting/reference_levels.h"
#include "stats/regression/logistic_fit.h"
#include "stats/regression/logistic_multinomial.h"

#include <string>
#include <vector>

enum : INT4 { FORM_NONE = 0, FORM_ST = 1, FORM_SF = 2, FORM_FT = 3 };
enum : INT4 {
    LOGISTIC_SELECT_NONE = 0,
    LOGISTIC_SELECT_LR_TESTS,
    LOGISTIC_SELECT_FORWARD,
    LOGISTIC_SELECT_BACKWARD,
    LOGISTIC_SELECT_STEPWISE
};

struct LogisticSettings {
    INT4 kind = 1; // 1 binary, 2 ordinal, 3 nominal
    std::vector<INT4> responses;
    std::vector<std::vector<INT4>> terms; // the columns of each term; several for an interaction
    std::vector<INT4> predictors;         // the distinct columns of the terms, in order
    std::vector<INT4> factors;            // FACTORS
    INT4 form = FORM_NONE;
    INT4 frequency = 0;
    std::vector<ReferencePair> references; // REFERENCE pairs (column, value)
    bool history = false;
    INT4 maxIterations = 20;
    INT4 start = 0;
    double llTolerance = 1e-4, thetaTolerance = 1e-4;
    double rankTolerance = 1e-16; // the design's dependency check; TOLE's first value when given
    INT4 brief = 2;
    INT4 link = LINK_LOGIT;
    INT4 groups = 10;
    INT4 storeCoef = 0, storeSeco = 0, storeLogl = 0;
    std::vector<INT4> storeProbabilities, storeOccurrences, storeCumulative; // EPRO, NOCC, CUMP
    INT4 storeTrials = 0;                                                    // NTRI
    INT4 storeInverse = 0;                                                   // XPWX matrix
    // PRES, SPRE, DRES, HI, DCHI, DDEV, DBET, DSBE
    INT4 storeDiagnostics[8] = {};
    bool plots = false;
    // GPDC, GPDD, GPDS, GPDB, GHDC, GHDD, GHDS, GHDB
    bool plot[8] = {};
    INT4 selection = LOGISTIC_SELECT_NONE;
    double alphaEnter = 0.1, alphaRemove = 0.1;
    std::vector<double> order;           // ORDER values of an ordinal response
    std::vector<std::string> orderTexts; // or its text values; empty for a blank one
    INT4 orderColumn = 0;                // or the column that holds them
    bool abort = false;
    // PROBIT: the fit is followed by the tolerance distribution and the percentiles
    bool probit = false;
    INT4 stressTransform = 0; // 0 none, 1 log base 10, 2 ln
    std::vector<double> percents;
    bool normalLimits = false;
    double confidence = 95.0, z = 1.959963984540054;
    bool probabilityPlot = false, survivalPlot = false, plotLimits = false; // PPLO, SPLO, CI
    bool cumulativePlot = false, printPlotValues = false;                   // CPLO, PRTG
    INT4 distribution = 1;  // the life distribution of the link and the stress scale
    bool rateGiven = false; // SETC: the natural response rate (fixed, or the start)
    double rate = 0.0;
    bool estimateRate = false;    // OPTC
    std::vector<double> stresses; // STRE: survival probabilities at these stresses
    // PERC, SEPE, CLPE (one or two columns per group), PPER; SURV, CLSU, SSTR; NATR, SENA
    std::vector<INT4> storePercentiles, storePercentileSe, storePercentileLimits;
    std::vector<INT4> storeSurvival, storeSurvivalLimits;
    INT4 storePercents = 0, storeStresses = 0, storeRate = 0, storeRateSe = 0;
    bool pearsonPlot = false, deviancePlot = false; // PPEA, PDEV
};

// One coefficient row of the report: its term and its label (the level text of a factor term).
struct LogisticCoefficient {
    INT4 term = 0; // from 1; 0 for the constant
    std::string label;
};

struct LogisticModel {
    std::vector<double> values; // response values in the response order; the first is the event
    std::vector<double> counts;
    INT4 valueWidth = 1;                      // display width of the response values
    std::vector<std::string> valueTexts;      // the values as displayed
    std::vector<std::string> termNames;       // per term
    std::vector<bool> termHasFactor;          // per term
    std::vector<INT4> termDf;                 // design columns of each term
    std::vector<LogisticCoefficient> columns; // per design column, the constant first
    // The factors with their levels, the reference level first.
    std::vector<std::pair<INT4, std::vector<double>>> factorLevels;
    std::vector<std::vector<std::string>> factorLevelTexts; // the same levels as shown
    std::vector<LogisticPattern> patterns;
    std::vector<LogisticCellPattern> cellPatterns; // the same patterns with a count per value
    INT4 rows = 0;                                 // rows of the response
    INT4 usedRows = 0;                             // usable rows
    double observations = 0.0;
};

// Distribution analysis of life data: the right-censored (LTES) and arbitrarily censored (LTAB)
// commands. The readers leave every choice in g_DistAnalysisSettings; the driver checks the
// settings against each other and the data, then for each problem (a variable, a start/end pair
// or a BY group) fits the parametric distribution through the life-data engine, prints its
// tables, adds the nonparametric estimates and stores what was asked for; after the last problem
// it compares the survival curves and tests the distribution parameters.
#pragma once

#include "base/types.h"

#include <string>
#include <vector>

struct DistAnalysisSettings {
    bool abort = false;
    bool refused = false;  // a subcommand's value was refused: the command does not run
    bool startEnd = false; // LTAB
    std::vector<INT4> variables;
    std::vector<INT4> frequencies;
    bool step = false;
    INT4 maxIterations = 20;
    bool iterGiven = false;
    std::vector<INT4> starts;
    double tolerance1 = 1e-4, tolerance2 = 1e-4;
    INT4 detail = 2;
    std::vector<INT4> para, sepa, clpa, vcpa, logl;
    INT4 distribution = 6;
    std::vector<double> times;
    std::vector<INT4> timeSurv, timeClsu;
    INT4 timeStim = 0;
    std::vector<double> percents; // PTIL values as fractions (the default ones are added)
    std::vector<INT4> perc, sepe, clpe;
    double confidence = 95.0, z = 1.959963984540054;
    bool ci = false, noParametric = false;
    INT4 pper = 0;
    bool survivalPlot = false, hazardPlot = false;
    INT4 by = 0;
    bool setParameter = false;
    std::vector<double> setValues;
    INT4 method = 1; // 1 maximum likelihood, 2 least squares
    bool methodGiven = false;
    INT4 plotPositions = 0;
    INT4 tiedPoints = 1;
    bool probabilityPlot = false;
    std::vector<INT4> pcoo, spco, hpco, snco, hnco;
    bool noPlots = false, printFit = false;
    std::vector<INT4> mttf, good;
    INT4 side = 1;
    bool tvssGiven = false, tvslGiven = false, tess = false, tesl = false;
    double tvss = 0.0, tvsl = 0.0;
    bool common = false;
    bool xminGiven = false, xmaxGiven = false;
    double xmin = 0.0, xmax = 0.0;
    std::string xLabel; // XLAB: the plots' data-axis label
    INT4 smin = 1, smax = 1;
    // right-censored only
    std::vector<INT4> censors;
    bool censorValueGiven = false, censorValueText = false;
    std::string censorText;
    double censorNumber = 0.0;
    INT4 scva = 1;
    bool timeCensored = false, failureCensored = false;
    double censorTime = 0.0, censorFailures = 0.0;
    bool kaplanMeier = false, actuarial = false;
    std::vector<double> endpoints;
    // arbitrarily censored only
    bool turnbull = false;
    // nonparametric storage
    std::vector<INT4> surv, stim, sesu, clsu, haza, htim;
    // derived by the settings check
    bool historical = false;
};
extern DistAnalysisSettings g_DistAnalysisSettings;

void mSetDistAnalysisDefaults();
void mReadRightCensoredAnalysis(INT4& result);
void mReadArbitraryCensoredAnalysis(INT4& result);
void mRunDistributionAnalysis(INT4& result);
// False, with the first failed check's error written, when the settings cannot be run.
bool mCheckDistAnalysisSettings(INT4& problems);

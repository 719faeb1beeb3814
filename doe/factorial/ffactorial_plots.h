// The effects plots of the factorial analysis, drawn as graphs: the normal probability plot of the
// effects (or standardized effects) with its reference line and the labels of the significant
// ones, and the Pareto chart of their absolute values with the reference value as a line; both
// carry the key of factor letters when the model has interactions. Without an error term the
// effects are judged against Lenth's margin of error.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct EffectsPlotInput {
    INT4 response = 0;
    std::vector<INT4> factors; // factor columns
    INT4 highestOrder = 1;
    INT4 dfError = 0;
    std::vector<double> values;      // effects, or standardized effects
    std::vector<double> pValues;     // by effect when standardized, else empty
    std::vector<std::string> labels; // the factor letters of each effect's term
    std::vector<INT4> mainFactor;    // the factor column of a main effect, else 0
    bool standardized = false;
    double alpha = 0.1;
};

// Normal scores of effects: average ranks r, p = (r - 0.375) / (n + 0.25),
// z = 4.91 (p^0.14 - (1 - p)^0.14).
std::vector<double> mEffectsNormalScores(const std::vector<double>& values);
// The alpha written as the plots' subtitles show it: 0.05 gives ".05", 0.1 ".10".
std::string mEffectsAlphaText(double alpha);
// The reference value of the plots: t(1 - alpha/2; df) times Lenth's pseudo standard error with
// df = n / 3 without standardized effects, else the t quantile with the error degrees of freedom.
double mEffectsReferenceValue(const EffectsPlotInput& in);

void mPlotEffectsNormal(const EffectsPlotInput& in);
void mPlotEffectsPareto(const EffectsPlotInput& in);

// The character form of the normal plot of the effects, written into the session output, with
// the key of the factor letters below it. `labels` are the terms' factor letters.
void mPrintEffectsCharPlot(const std::vector<double>& effects, const std::vector<std::string>& labels,
                           const std::vector<INT4>& factorColumns);

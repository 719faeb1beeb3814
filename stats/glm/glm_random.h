// Random effects of a general linear model by synthesis: the indicator columns of every random
// term's cells are rotated by the same orthogonal triangularisation as the data, and the sum of
// squares each term takes from them gives the coefficient of that random term's variance in the
// term's expected mean square. From the expected mean squares follow each term's error term
// (a combination of mean squares), its Satterthwaite degrees of freedom, the F ratios and the
// variance components; and their printed tables.
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <vector>

struct GlmRandomEffects {
    INT4 T = 0;
    std::vector<double> ems;       // T x T, (t, c) at t*T + c: coefficient of component c in EMS(t)
    std::vector<INT4> components;  // the random terms (from 0), then T for the error
    std::vector<double> synthesis; // per term: coefficients of the mean squares 0..T (T: error)
    // per response r (from 0): error MS and df of each term at r*T + t; variance components of
    // the random terms and the error at r*(T+1) + k (k = term, T: error).
    std::vector<double> errorMS, errorDf, variance;
};

// Expected mean squares, error terms, F ratios (written into the fit's F table of the SS type,
// negative when the error term combines several mean squares) and variance components. The
// denominator degrees of freedom go to the fit's test table.
bool mSynthesizeRandomEffects(const GlmModel& model, GlmFit& fit, INT4 ssType, GlmRandomEffects& out);
// The three tables of response r (from 1): expected mean squares, error terms, variance
// components, with the Source width w and the decimals d of the analysis of variance.
void mPutGlmRandomTables(const GlmModel& model, const GlmFit& fit, const GlmRandomEffects& re, INT4 r,
                         INT4 ssType, INT4 w, INT4 d);

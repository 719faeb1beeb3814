// Least squares means of a fitted general linear model: for every cell of a term (a level
// combination of its factors) the fitted value with the other factors averaged out and the
// covariates at their means, and its standard error; and their printed table with the covariate
// means.
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <vector>

struct GlmMeans {
    std::vector<INT4> terms;                           // the terms (from 0) that got cells
    std::vector<std::vector<std::vector<INT4>>> cells; // per term, per cell: the level code of each factor
    std::vector<double> means, se;                     // per cell over all terms, the responses adjacent
    std::vector<std::vector<double>> vectors;          // per cell over all terms: its coefficient vector
};

// The cells of term `term` (from 0): all level combinations of its factors, the last factor
// fastest; a nested factor runs over its levels within the current cell of its nesting factors.
std::vector<std::vector<INT4>> mTermCells(const GlmModel& model, INT4 term);
// The least squares means of the terms listed (from 0; terms with covariates get no cells).
// errorMS, when not empty, holds the error mean square of each term and response (response-major)
// to use in place of the model's.
void mGetLeastSquaresMeans(const GlmModel& model, const GlmFit& fit, const std::vector<INT4>& terms,
                           const std::vector<double>& errorMS, GlmMeans& out);
// "Means for Covariates" (with covariates) and the least squares means; withSe false prints
// the means alone (models with random factors).
void mPutGlmMeans(const GlmModel& model, const GlmMeans& means, bool withSe);

// The printed tables of a general linear model fit: term names and the Source column, the factor
// table, the analysis of variance of one response and its coefficient table.
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <string>
#include <vector>

// The name of a factor or covariate of the model as its tables show it: cut to 8 characters, or
// to as many more as tell the model's factors and covariates apart (two names that agree in their
// first 8 characters no longer print alike).
std::string mGlmColumnName(const GlmModel& model, INT4 column);
// The name of term `term` (from 0): own factors, then covariates repeated by their power, joined
// by "*", then the nesting factors in "( )" separated by blanks.
std::string mGlmTermName(const GlmModel& model, INT4 term);
// The width of the Source column over the terms listed (all terms when the list is empty).
INT4 mGetTermNameWidth(const GlmModel& model, const std::vector<INT4>& terms);
// Writes the term's name into the current line, wrapping past `width` with indent `indent`,
// and pads it to the width.
void mPutTermName(const GlmModel& model, INT4 term, INT4 width, INT4 indent);
// The value of level `code` (over all cells) of factor f, trimmed.
std::string mGlmLevelText(const GlmModel& model, INT4 f, INT4 code);

// The factor table; `typeColumn` adds the Type column (fixed or random).
void mPutFactorTable(const GlmModel& model, bool typeColumn);
// The analysis-of-variance table of response r (from 1). Returns the decimals of its SS and MS
// columns; may clear the comparison requests when an F-test has a zero denominator.
INT4 mPutGlmAnovaTable(const GlmModel& model, const GlmFit& fit, INT4 r, INT4 ssType, INT4& width);
// The coefficient table of response r at output level `brief`.
void mPutGlmCoefficients(const GlmModel& model, const GlmFit& fit, INT4 r, INT4 brief);

// Whether values (missing values passed over) are so small that 3 significant digits of the
// largest need more than the 6 decimals the GLM tables show: they then print in the exponent
// form, not as 0.000000 (the means and differences of a response of tiny values).
bool mGlmTinyValues(const std::vector<double>& values);

// The level combination (one code per factor, 0 when the factor is not in it) of each design
// column of term `term` (from 0), in the order of its columns.
std::vector<std::vector<INT4>> mTermColumnLevels(const GlmModel& model, INT4 term);

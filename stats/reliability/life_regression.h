// LREG: regression with life data. The reader takes the model equation (responses = terms, an
// interaction written A*B) and the subcommands; the executor reads each problem's cases through
// the life-data reading steps, builds the design rows (covariates, optionally transformed as
// accelerating variables, and indicators of the factors' non-reference levels), fits the
// location-scale model with the life-data engine and prints the regression table.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_regression_plots.h"

#include <string>
#include <vector>

void mReadLifeRegression(INT4& result);
void mLifeRegression(INT4& result);

// The design values of a relation plot's or fitted-model plot's list (DVAL, MDVA) against the
// model: `values` holds the value of predictor positions 1 and 2 (missing where none was given),
// `count` how many were given, `factorAt` whether each predictor of the model is a factor and
// `transforms` the transformation code of the first and second covariate. There must be one value
// for each covariate; a covariate on a log scale takes only values > 0; a factor takes none. A
// single value of a model whose only factor comes first is the covariate's and moves to position
// 2. Returns false, with the message queued or the error line written, when they do not fit.
bool mCheckLifeRegDesignValues(double (&values)[2], INT4 count, const std::vector<bool>& factorAt,
                               const INT4 (&transforms)[2]);

// One row of the regression table: estimate (10 columns), standard error, Z and P for every row
// but the last, and the limits (the last parameter's on the log scale). `showSe` is false for a
// parameter that was not estimated.
void mPutLifeRegRow(double se, double estimate, bool last, bool showSe, double z);
// The residuals of a response value y (on the model scale) at location mu: raw y - mu,
// standardized (y - mu) / sigma, adjusted (for a right-censored case the standardized quantile at
// 1 - S / 2, S the survival probability of the standardized residual clamped to
// [1e-12, 1 - 1e-12]), Cox-Snell -ln S and deviance sqrt(-2 (d ln c + d - c)) with d = 0 for a
// right-censored case (1 otherwise) and c the Cox-Snell residual, negative when d < c. All
// missing for a missing y.
void mLifeResiduals(double y, double mu, INT4 distribution, bool hasScale, INT4 kind, double sigma,
                    double& raw, double& standardized, double& adjusted, double& coxSnell, double& deviance);
// The limits of one coefficient: estimate -/+ z se, for the scale or shape (lastOnLogScale) the
// estimate divided and multiplied by exp(z se / estimate).
void mCoefficientInterval(bool lastOnLogScale, double se, double z, double estimate, double& lower,
                          double& upper);

// "Anderson-Darling (adjusted) Goodness-of-Fit" of one problem: the statistic of each level of the
// probability plots at each accelerating level (individual fits, fitted model), and of the
// standardized and Cox-Snell residual plots, for the plots that were asked for.
void mPutAndersonDarlingTable(bool individual, const std::vector<LifeFitStatistic>& individualValues,
                              bool fitted, const std::vector<LifeFitStatistic>& fittedValues, bool coxSnell,
                              double coxSnellValue, bool standardized, double standardizedValue);

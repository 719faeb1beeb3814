// The link functions of the binary, ordinal and nominal logistic models and of probit analysis
// with a natural response: the event probability F(eta) under the logit, normit or gompit link,
// its density, and the linear predictor F^-1(p) of a probability (the starting constants).
#pragma once
#include "base/types.h"

enum : INT4 { LINK_LOGIT = 1, LINK_NORMIT = 2, LINK_GOMPIT = 3 };

// The event probability of linear predictor eta, clamped to [1e-12, 1 - 1e-12], and the density.
double mLogisticProbability(INT4 link, double eta);
double mLogisticDensity(INT4 link, double eta);
// F^-1(p) of the link: ln(p / (1 - p)), the normal quantile, or ln(-ln(1 - p)), the logarithms
// guarded against 0.
double mLinkQuantile(INT4 link, double p);

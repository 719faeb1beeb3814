// Characteristics of a fitted life distribution: the mean (MTTF), standard deviation, median,
// quartiles and interquartile range with standard errors (the delta method, on the logarithm of
// the quantity for the log-location-scale distributions) and confidence limits, and their table.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_percentiles.h"

#include <array>

enum : INT4 { LIFE_MEAN = 0, LIFE_STDDEV, LIFE_MEDIAN, LIFE_Q1, LIFE_Q3, LIFE_IQR };

struct LifeCharacteristics {
    std::array<LifeEstimate, 6> values; // in the order above
};

// From theta = (mu, sigma) (mu alone for the distributions with the scale fixed at 1), the packed
// covariance of (mu, sigma) (V11 alone when the scale is fixed), and z. With `fiducial` the
// quartiles get fiducial limits (probit analysis); with `diagnostic` every evaluation of the
// digamma function or the derivative of the gamma function is printed.
LifeCharacteristics mLifeCharacteristics(const LifeFittedModel& model, bool scaleFixed, double z,
                                         const LifeFiducialTerms* fiducial = nullptr,
                                         bool diagnostic = false);

// "Characteristics of Distribution" with its heading and the six rows for the interval side;
// with fiducial quartiles these follow under a heading of their own.
void mPrintCharacteristics(const LifeCharacteristics& c, INT4 side, double confidence,
                           bool toleranceDistribution, bool fiducialQuartiles = false);

// The life-data problem set: what the reliability commands, probit analysis and logistic
// regression hand to the life-data routines. One or more problems, each a response of failure
// times or of start and end times with censoring and frequencies; how they are analysed
// (distribution, estimation method, intervals, percents and times); and what the fit found.
// The codes are shared by every life-data routine.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

#include <string>
#include <vector>

// Life distributions. Codes 2, 3, 5, 6 and 8 are fitted to the logarithm of the times (base 10
// for code 3); codes 8 and 9 have the scale fixed at 1.
enum LifeDistribution : INT4 {
    LIFE_NORMAL = 1,
    LIFE_LOGNORMAL = 2,
    LIFE_LOGNORMAL10 = 3,
    LIFE_LOGISTIC = 4,
    LIFE_LOGLOGISTIC = 5,
    LIFE_WEIBULL = 6,
    LIFE_EXTREME_VALUE = 7,
    LIFE_EXPONENTIAL = 8,
    LIFE_EXTREME_VALUE1 = 9,
};

// Kind of one observation.
enum LifeCensorKind : INT4 {
    LIFE_EXACT = 1,    // failed at the start time
    LIFE_LEFT = 2,     // failed before the end time
    LIFE_RIGHT = 3,    // still running at the start time
    LIFE_INTERVAL = 4, // failed between the start and the end time
};

enum LifeIntervalSide : INT4 { LIFE_TWO_SIDED = 1, LIFE_LOWER_BOUND = 2, LIFE_UPPER_BOUND = 3 };

enum LifeEstimationMethod : INT4 { LIFE_MAXIMUM_LIKELIHOOD = 1, LIFE_LEAST_SQUARES = 2 };

// Transform of an accelerating variable.
enum LifeAccelRelation : INT4 {
    ACCEL_LINEAR = 0,
    ACCEL_LOG10 = 1,
    ACCEL_LN = 2,
    ACCEL_ARRHENIUS = 3,
    ACCEL_INVERSE_TEMPERATURE = 4,
};

enum : INT4 { LIFE_INTERVAL_FIDUCIAL = 0, LIFE_INTERVAL_NORMAL = 1 };

// A value at or above the missing value (or not a number) is missing.
inline bool mIsLifeMissing(double x) {
    return !(x < kMissingValue);
}

// True for the distributions fitted to the logarithm of the times.
inline bool mIsLogLocationScale(INT4 distribution) {
    return distribution == LIFE_LOGNORMAL || distribution == LIFE_LOGNORMAL10 ||
           distribution == LIFE_LOGLOGISTIC || distribution == LIFE_WEIBULL ||
           distribution == LIFE_EXPONENTIAL;
}

// One case: usable rows with equal responses, censoring and predictors merged, with their count.
struct LifeCase {
    INT4 kind = LIFE_EXACT;
    INT4 count = 1;       // sum of the rounded frequencies of its rows
    INT4 row = 0;         // smallest worksheet row among its rows (from 1)
    double start = 0.0;   // time on the model scale (the failure time for failure-time data)
    double end = 0.0;     // end time on the model scale (start/end data; = start otherwise)
    INT4 censorLevel = 0; // level of the censoring column (1 = the censoring value), 0 without
};

// Counts of one problem after classification.
struct LifeCensorCounts {
    INT4 uncensoredCases = 0;
    double uncensored = 0.0; // frequency sums by kind
    double left = 0.0;
    double right = 0.0;
    double interval = 0.0;
    double total = 0.0;
    double fractionCensored = 0.0;
    double meanUncensoredWeight = 0.0; // failure-time data only
};

struct CmLifeProblemSet {
    // Settings.
    INT4 i4Distribution = LIFE_WEIBULL;
    INT4 i4EstimationMethod = LIFE_MAXIMUM_LIKELIHOOD;
    bool bHistorical = false;
    bool bFixedShapeOrScale = false;
    std::vector<double> fixedValues; // one for all problems or one per problem
    bool bCommonShapeOrScale = false;
    double dConfidence = 95.0;
    double dZ = 1.959963984540054;
    INT4 i4IntervalSide = LIFE_TWO_SIDED;
    INT4 i4IntervalMethod = LIFE_INTERVAL_NORMAL;
    std::vector<double> percents; // fractions
    std::vector<double> times;
    std::vector<std::vector<double>> startingValues; // per problem (or one for all)
    INT4 maxIterations = 20;
    double llTolerance = 1e-4;
    double parameterTolerance = 1e-4;

    // Data description.
    bool bStartEnd = false;
    std::vector<INT4> variables; // start variables first, then end variables
    INT4 byVariable = 0;
    INT4 i4ProblemCount = 1;
    std::vector<INT4> frequencyColumns;
    std::vector<INT4> censorColumns;
    bool censorValueGiven = false;
    bool censorValueText = false;
    double censorValue = 0.0;
    std::string censorText;
    std::vector<double> timeCensor;    // Type 1: one censoring time per problem
    std::vector<double> failureCensor; // Type 2: one failure count per problem

    // Fit results of the current problem.
    std::vector<double> theta;      // location coefficients, then the scale
    std::vector<double> covariance; // packed upper triangle, (i, j) at i + j(j-1)/2 (from 1)
    bool bLowerBoundOnly = false;
    double logLikelihood = kMissingValue;
};

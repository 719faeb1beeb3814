// State of the distribution commands (cumulative probability, density, inverse cumulative
// probability, random data): written by the command reader, read by the executor and by the
// per-distribution evaluation routines, which take the command code and the distribution
// number from it.
#pragma once
#include "base/types.h"

#include <vector>

// Command codes.
enum : INT4 { DIST_CUMULATIVE = 1, DIST_DENSITY = 2, DIST_INVERSE = 3, DIST_RANDOM = 4 };

// Distribution numbers: the place of the distribution's word in the subcommand table. 1 to 16
// are continuous, 17 to 23 discrete.
enum : INT4 {
    DIST_BETA = 1,
    DIST_CAUCHY = 2,
    DIST_CHI_SQUARE = 3,
    DIST_LAPLACE = 4,
    DIST_EXPONENTIAL = 5,
    DIST_EXTREME_VALUE = 6,
    DIST_F = 7,
    DIST_GAMMA = 8,
    DIST_LAMBDA = 9,
    DIST_LOGISTIC = 10,
    DIST_LOGNORMAL = 11,
    DIST_NORMAL = 12,
    DIST_STUDENT = 13,
    DIST_T = 14,
    DIST_UNIFORM = 15,
    DIST_WEIBULL = 16,
    DIST_BINOMIAL = 17,
    DIST_DISCRETE = 18,
    DIST_INTEGER = 19,
    DIST_POISSON = 20,
    DIST_BERNOULLI_TRIALS = 21,
    DIST_BERNOULLI = 22,
    DIST_HYPERGEOMETRIC = 23,
};

struct DistCommandState {
    INT4 commandCode = DIST_CUMULATIVE;
    INT4 distribution = DIST_NORMAL;
    // -1 table mode, 0 print one argument, n > 0 value pairs; for random data the number of
    // main-line arguments
    INT4 valuePairCount = -1;
    INT4 subcommandsGiven = 0;
    INT4 stopFlag = 0;
    INT4 argumentIds = 0;    // integer work area: variable number of each argument
    INT4 argumentValues = 0; // real work area: number written on the line
    INT4 argumentKinds = 0;  // integer work area: kind of each argument
    INT4 argumentCount = 0;  // main-line arguments
    // The arguments of the last accepted distribution subcommand, kept so that the executor
    // reads its parameters from them after the reader has read further lines.
    INT4 subcommandArgCount = 0;
    std::vector<INT4> subcommandKinds;
    std::vector<INT4> subcommandIds;
    std::vector<double> subcommandNumbers;
};

// The parameters of the distribution, read and checked by the executor before any evaluation.
struct DistParameters {
    double A = 0.0;           // first shape or degrees-of-freedom parameter
    double B = 0.0;           // second parameter
    double C = 0.0;           // location (lower end of the continuous uniform)
    double D = 1.0;           // scale (width of the continuous uniform, mean of the exponential)
    double E = 0.0;           // noncentrality
    INT4 N = 0, M = 0, n = 0; // hypergeometric population, successes in it, sample size
    INT4 once = 0;            // 1 once the first value of the command was evaluated
    // The discrete distributions' own numbers.
    INT4 trials = 0;        // binomial n
    double p = 0.0;         // binomial and Bernoulli p
    double mu = 0.0;        // Poisson mean
    INT4 low = 0, high = 0; // discrete uniform ends
    INT4 valuesColumn = 0;  // two-column distribution
    INT4 probsColumn = 0;
};

extern DistCommandState g_DistCommandState;
extern DistParameters g_DistParameters;

// Values the evaluation routines compute at the first value of a command (while the caller's
// once flag is 0) and reuse for the rest of it.
struct DistOnceValues {
    double betaDensity = 0.0; // ln Gamma(a + b) - ln Gamma(a) - ln Gamma(b)
    double fDensity = 0.0;    // ln Gamma(m + n) - ln Gamma(m) - ln Gamma(n) + m (ln m - ln n)
    double betaLnB = 0.0;     // ln B(a, b) of the cumulative probability
    double quantileA = 0.0;   // a, b and ln B(a, b) of the beta quantile
    double quantileB = 0.0;
    double quantileLnB = 0.0;
};

extern DistOnceValues g_DistOnceValues;

// Puts the command state and the values the evaluation routines keep once per command back to
// their start (engine reset; tests).
void mResetDistCommandState();

// The Turnbull estimate of a failure distribution from arbitrarily censored data: probability
// only on the innermost intervals formed by the observations' left and right endpoints, found
// by the self-consistency (EM) iteration, with the covariance of the probabilities from the
// observed information.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_problem_set.h"

#include <string>
#include <vector>

struct TurnbullInput {
    // kind, count, start and end (times, not transformed) of each case; the end of an exact or
    // right-censored case is not used
    std::vector<LifeCase> cases;
    double leftCount = 0.0;  // left-censored observations (for the first interval's start)
    double rightCount = 0.0; // right-censored observations (for the last interval's start)
    INT4 plotContext = 0;    // title context of a probability plot (0 none)
    std::string problemLabel;
    bool manyProblems = false;
};

struct TurnbullResult {
    std::vector<double> left, right; // interval ends; -/+ the missing value stand for -/+ infinity
    std::vector<double> p, se;       // probabilities; the last standard error is missing
    std::vector<double> survival, survivalSe;
    bool noCovariance = false;
    bool converged = false;
    INT4 iterations = 0;
};

inline constexpr INT4 kTurnbullIterationLimit = 15000;

// The estimate; notes (no convergence, no covariance) are written as error lines and do not
// stop the command.
TurnbullResult mTurnbullEstimate(const TurnbullInput& input);

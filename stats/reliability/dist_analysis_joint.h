// The fit of several life-data problems with a common shape (Weibull) or scale (other
// distributions): each problem keeps its own location, and one scale is shared. The joint model
// has k + 1 parameters: the location of problem 1, the shifts of problems 2..k from it, and the
// common scale; each problem's rows carry the constant 1 and k - 1 indicator columns.
#pragma once

#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_plot_positions.h"

#include <vector>

struct JointFitInput {
    INT4 distribution = LIFE_WEIBULL;
    INT4 method = LIFE_MAXIMUM_LIKELIHOOD;
    LifeFitOptions options;
    // per problem: its cases on the model scale and its probability plot points (raw times)
    std::vector<const LifeFitData*> problems;
    std::vector<const LifePlotPoints*> points;
    // per problem the (mu, sigma) of the user's starting values; empty: least squares
    std::vector<std::vector<double>> starts;
};

struct JointFit {
    std::vector<double> theta;      // b1, b2 .. bk, sigma
    std::vector<double> covariance; // packed upper triangle of k + 1
    double L = 0.0;
};

// Fits the joint model. False, with the message written, when a problem has no plot point, when
// least squares has no problem with two plot points, or when the fit fails.
bool mFitCommonScale(const JointFitInput& input, LifeDamping& damping, JointFit& fit);

// Problem p's (from 1) location and scale with their packed covariance (var mu, cov, var sigma).
void mProblemFromJointFit(const JointFit& fit, INT4 p, std::vector<double>& theta,
                          std::vector<double>& covariance);

// Element (i, j) (from 1) of the joint covariance.
double mJointCovariance(const JointFit& fit, INT4 i, INT4 j);

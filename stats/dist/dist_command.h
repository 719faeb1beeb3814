// The distribution commands CDF, PDF, INVCDF and RANDOM: one reader of the main line and the
// distribution subcommand, one parameter check and one executor. The command state and the
// parameters live in numeric/dist_command_state.h. Engine routines: arguments by reference.
#pragma once
#include "base/types.h"

#include <vector>

// Reader and executor of the command entry (registered with the dispatcher).
void mReadDistributionCommand(INT4& result);
void mExecuteDistributionCommand(INT4& result);

// Reader of SAMPLE: the row count in the command code, the number of column pairs in the
// distribution, replacement (1) in the value-pair count, the weights column (0: none) in the
// subcommands-given field and the integer work area of the argument ids in the stop flag.
void mReadSampleRowsCommand(INT4& result);

// Reads the main line: command code, value-pair count, subcommands-given flag and the three
// argument work areas; the distribution is the normal until a subcommand names another.
void mReadDistributionArguments();
// Reads and checks the numbers of the last distribution subcommand into g_DistParameters; sets
// the stop flag when one is refused.
void mReadDistributionParameters();
// Marks (skip[i] = 1) the input arguments that hold no usable value, reports them and reserves
// the cells of the output columns; sets the stop flag when nothing is left.
void mCheckDistributionInputs(std::vector<INT4>& skip);
// The evaluation loop of the cumulative, density and inverse commands.
void mEvaluateDistribution(const std::vector<INT4>& skip);

// Cumulative probability, mass or bracketing inverse of the binomial, discrete uniform and
// Poisson at x: result, and for the inverse the upper probability, the lower value (the empty
// marker when there is none) and its probability.
void mDiscreteValue(const double& x, double& result, double& upperProb, double& lowerValue,
                    double& lowerProb);
void mIntegerUniformValue(const double& x, double& result, double& upperProb, double& lowerValue,
                          double& lowerProb);
// Cumulative probability or mass of the distribution given by two columns.
void mGivenDiscreteValue(const double& x, double& result);
// Bracketing inverse of the distribution given by two columns; sets the stop flag when its
// values repeat.
void mGivenDiscreteQuantile(const double& p, double& result, double& upperProb, double& lowerValue,
                            double& lowerProb);

// Printed layout.
void mPutDistributionTitle();
void mPutDistributionHeading();
// Prints the whole table of a discrete distribution (no main-line arguments).
void mPutDistributionTable();

// Random data: fills the output columns of the RANDOM command.
void mGenerateRandomData();

// Most attempts a rejection sampler makes for one value before the command gives up.
inline constexpr INT4 kMaxRejectionAttempts = 1000000;

// Tolerance of the distribution commands.
inline constexpr double kDistEps = 1.0E-12;

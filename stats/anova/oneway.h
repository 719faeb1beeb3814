// One-way analysis of variance: AOVONEWAY (one column per level) and ONEWAY (a response column
// and a factor column), with the analysis-of-variance table, the individual intervals of the
// level means, the Tukey, Fisher, Dunnett and MCB comparisons, stored fits and residuals and the
// group and residual graphs.
#pragma once
#include "base/types.h"
#include "stats/anova/residual_options.h"

#include <cstdint>
#include <vector>

// What the ONEWAY reader leaves for its executor. Nothing survives from one command to the next.
struct OneWayState : ResidualOptions {
    INT4 i4Response = 0;
    INT4 i4Factor = 0;
    INT4 i4RowCt = 0;
    INT4 bTukey = 0, bFisher = 0, bDunnett = 0, bMcb = 0;
    double dTukeyRate = 0.05, dFisherRate = 0.05, dDunnettRate = 0.05, dMcbRate = 0.05;
    INT4 i4Best = 1;
    double dControlValue = 0.0; // Dunnett control of a numeric or date/time factor
    INT4 i4ControlTextRef = 0;  // Dunnett control of a text factor
    std::vector<char> controlText;
    INT4 bGraphDot = 0, bGraphBox = 0;
    INT4 bCommandAbort = 0;
};

extern OneWayState g_OneWayState;
void mResetOneWayState();

// The commands.
void mRunOneWayUnstacked(INT4& result);
void mReadOneWayCommand(INT4& result);
void mRunOneWayAnova(INT4& result);

// Sums of the rows 1..rows that the row mask admits with response and code non-missing: the
// code's position j in levels(0..k-1) gets d = y - grandMean in S, d*d in Q and 1 in n.
void mOneWayAccumulate(const double* response, const double* codes, INT4 rows, double grandMean,
                       const INT4* levels, INT4 k, double* S, double* Q, INT4* n);
// The same sums with a byte code per row: 255 for a row not used, else the code whose level's
// position is at[code] (at has 256 entries; -1 where no level has the code).
void mOneWayAccumulateCodes(const double* response, const uint8_t* codes, INT4 rows, double grandMean,
                            const INT4* at, INT4 k, double* S, double* Q, INT4* n);
// SST = sum Q - (sum S)^2 / N, SSE = sum Q - sum S^2 / n, SSB = SST - SSE; negatives become 0.
void mOneWaySumsOfSquares(const double* S, const double* Q, const INT4* n, INT4 k, double& SSE, double& SSB,
                          double& SST);
// The same from level means, standard deviations and counts.
void mOneWaySsFromSummaries(const double* means, const double* sds, const INT4* n, INT4 k, double& SSE,
                            double& SSB, double& SST);
// Prints the table (response 0: the unstacked form) and returns the error mean square and N;
// sums of squares below the tolerance are set to 0.
void mPrintOneWayTable(double& SSE, double& SSB, double& SST, double grandMean, const INT4* counts, INT4 k,
                       INT4 response, INT4 factor, double& MSE, INT4& N);

// RREG, rank regression: a linear model fitted by minimising the rank dispersion of the
// residuals (Wilcoxon, Winsorized Wilcoxon or normal scores), with the scale tau by the
// Hodges-Lehmann or the window estimate, reported beside the least-squares fit of the same data.
#pragma once
#include "base/types.h"

#include <vector>

void mRankRegressReadCommand(INT4& result);
void mRankRegressExecute(INT4& result);

// Score tables for N usable rows: the two-sample scores a(i), their slopes d(i) and the
// signed-rank scores a+(i), i = 1..N (index i - 1).
struct RankScores {
    std::vector<double> a, d, aplus;
};
// Score type 1 (Winsorized Wilcoxon with proportion gamma) or 2 (normal scores).
RankScores mRankScores(INT4 n, INT4 scoreType, double gamma);

// Jaeckel's dispersion sum a(R(e_i)) e_i of the residuals (ties take consecutive ranks in the
// order of a stable sort); `rank` receives each residual's rank from 1.
double mRankDispersion(const std::vector<double>& residuals, const RankScores& scores,
                       std::vector<INT4>& rank);

// S+(theta): the signed-rank scores a+(i) summed with the signs of e - theta, i ranking |e - theta|.
double mRankSignedScoreStatistic(const std::vector<double>& e, const std::vector<double>& aplus,
                                 double theta);
// The theta with S+(theta) = target sqrt(N), by false position with halving.
double mRankSolveLocation(const std::vector<double>& e, const std::vector<double>& aplus, double target);

// The window estimate of tau from the residuals and their ranks, the intercept shift (the
// median) and the intercept variance term v.
struct RankWindowScale {
    double tau = 0.0, v = 0.0, theta0 = 0.0;
};
RankWindowScale mRankWindowScale(const std::vector<double>& e, const std::vector<INT4>& rank,
                                 const RankScores& scores, double shape);

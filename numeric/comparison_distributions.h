// The distributions of the multiple comparisons: the studentized range (Tukey) and the maximum of
// correlated Student t statistics against one control (Dunnett two-sided, one-sided for the
// comparisons with the best), to about 1E-12 relative in either tail and at any degrees of
// freedom.
//
// Each probability is a double integral: over s = sqrt(V/df), V chi-square on df degrees of
// freedom (taken in log s, with the density in its saddle-point form so that no digits cancel at
// large df; s = 1 when df is infinite), of a probability over a standard normal z, by 16-point
// Gauss-Legendre rules: over s (and over z for the many-to-one comparisons, whose integrands turn
// sharply when a correlation is near 1) adaptive, on pieces split where the integrand turns and
// halved until a piece and its halves agree; over z for the range on fixed pieces around where
// its integrand lives. Upper tails are integrated as such (1 - a product formed by expm1 and
// log1p), so a small P value keeps its digits. Quantiles are Brent's root of the log of the upper
// tail between the single-comparison and the Bonferroni points.
#pragma once
#include "base/types.h"

// P(Q > q) (upper) or P(Q <= q) of the studentized range Q of k >= 2 means with df > 0 degrees of
// freedom (df may be infinite). Arguments out of range give the missing value.
double mStudentizedRangeTail(double q, double k, double df, bool upper);
// The q with P(Q > q) = alpha, 0 < alpha < 1; the missing value for arguments out of range.
double mStudentizedRangeQuantile(double alpha, double k, double df);

// Many-to-one comparisons T_i = X_i / s, X_i = lambda_i Z + sqrt(1 - lambda_i^2) E_i with Z and
// E_i independent standard normals, so that comparisons i and j have correlation
// lambda_i lambda_j. The comparisons come as `groups` distinct values lambda (|lambda| < 1), each
// with its multiplicity in counts.
//
// P(max |T_i| > d) (twoSided) or P(max T_i > d), or their complements when !upper.
double mManyToOneTail(double d, const double* lambda, const INT4* counts, INT4 groups, double df,
                      bool twoSided, bool upper);
// The d with mManyToOneTail(d, ..., upper) = alpha, 0 < alpha < 1; the missing value for
// arguments out of range.
double mManyToOneQuantile(double alpha, const double* lambda, const INT4* counts, INT4 groups, double df,
                          bool twoSided);

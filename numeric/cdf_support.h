// Helper functions of the incomplete beta and gamma ratio algorithms (ACM TOMS 708 and 654):
// elementary functions evaluated to full relative accuracy where the plain library forms lose
// digits (ln(1 + a), e^x - 1, x - 1 - ln x), the error functions, and the pieces of ln Gamma and
// ln Beta those algorithms combine. Only the distribution kernels use them.
#pragma once

namespace cdf {

// Largest argument w of exp with exp(w) finite (l == 0), or the most negative one with exp(w)
// not zero (l != 0), from the machine parameters.
double expArg(int l);
// ln(1 + a).
double lnOnePlus(double a);
// e^x - 1.
double expMinusOne(double x);
// x - 1 - ln x.
double xMinusOneMinusLn(double x);
// x - ln(1 + x).
double xMinusLnOnePlus(double x);
// e^(mu + x) without overflow of the intermediate.
double expSum(int mu, double x);
// The error function.
double errorFunction(double x);
// erfc(x) when scaled == 0, else e^(x*x) erfc(x).
double erfcScaled(int scaled, double x);
// 1/Gamma(a + 1) - 1 for -0.5 <= a <= 1.5.
double gam1(double a);
// ln Gamma(1 + a) for -0.2 <= a <= 1.25.
double lnGammaOnePlus(double a);
// ln Gamma(a) for a > 0.
double lnGamma(double a);
// ln(Gamma(b) / Gamma(a + b)) for b >= 8.
double lnGammaRatio(double a, double b);
// ln Gamma(a + b) for 1 <= a, b <= 2.
double lnGammaSum(double a, double b);
// del(a) + del(b) - del(a + b) for a, b >= 8, del being the remainder of Stirling's formula.
double stirlingCorrection(double a, double b);
// ln Beta(a, b).
double lnBeta(double a, double b);

// The incomplete gamma ratios P(a, x) and Q(a, x) for 0 < x < 1.1 and a < 1 (a != 0.5), from the
// Taylor series of P(a, x) / x^a summed until a term is at most `tol`; false when the series
// reaches its term limit first.
bool gammaRatioTaylorSmallX(double a, double x, double tol, double& p, double& q);
// Q(a, x) = r times Legendre's continued fraction, r = e^-x x^a / Gamma(a), and P = 1 - Q; the
// fraction ends when two successive convergents agree within `tol` relative. False when it
// reaches the term limit first.
bool gammaRatioContinuedFraction(double a, double x, double r, double tol, double& p, double& q);

} // namespace cdf

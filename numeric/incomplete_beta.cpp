// The incomplete beta function ratio I_x(a, b): the published algorithm ACM TOMS 708
// (DiDinato and Morris, 1992) with its power series, continued fraction, asymptotic expansions
// and reductions. The digamma function of the small-a series is mDigamma. Every series has a term
// limit; reaching it is reported as BETA_RATIO_NO_CONVERGENCE instead of looping on.
#include "numeric/cdf_support.h"
#include "numeric/dist_kernels.h"
#include "numeric/special_functions.h"

#include <algorithm>
#include <cmath>

using namespace cdf;

namespace {

// Far more terms than any convergent case needs.
constexpr int kBetaMaxTerms = 100000;

// exp(mu) * x^a y^b / Beta(a, b).
double scaledBetaTerm(int mu, double a, double b, double x, double y) {
    constexpr double rootTwoPiInv = .398942280401433e0;
    double a0 = std::min(a, b);
    if (a0 >= 8.0) {
        double h, x0, y0, lambda;
        if (a > b) {
            h = b / a;
            x0 = 1.0 / (1.0 + h);
            y0 = h / (1.0 + h);
            lambda = (a + b) * y - b;
        } else {
            h = a / b;
            x0 = h / (1.0 + h);
            y0 = 1.0 / (1.0 + h);
            lambda = a - (a + b) * x;
        }
        double e = -(lambda / a);
        const double u = std::fabs(e) > 0.6 ? e - std::log(x / x0) : xMinusLnOnePlus(e);
        e = lambda / b;
        const double v = std::fabs(e) > 0.6 ? e - std::log(y / y0) : xMinusLnOnePlus(e);
        const double z = expSum(mu, -(a * u + b * v));
        return rootTwoPiInv * std::sqrt(b * x0) * z * std::exp(-stirlingCorrection(a, b));
    }
    double lnx, lny;
    if (x <= 0.375) {
        lnx = std::log(x);
        lny = lnOnePlus(-x);
    } else if (y <= 0.375) {
        lnx = lnOnePlus(-y);
        lny = std::log(y);
    } else {
        lnx = std::log(x);
        lny = std::log(y);
    }
    double z = a * lnx + b * lny;
    if (a0 >= 1.0) {
        z -= lnBeta(a, b);
        return expSum(mu, z);
    }
    double b0 = std::max(a, b);
    if (b0 >= 8.0) {
        const double u = lnGammaOnePlus(a0) + lnGammaRatio(a0, b0);
        return a0 * expSum(mu, z - u);
    }
    if (b0 > 1.0) {
        double u = lnGammaOnePlus(a0);
        const int n = static_cast<int>(b0 - 1.0);
        if (n >= 1) {
            double c = 1.0;
            for (int i = 1; i <= n; ++i) {
                b0 -= 1.0;
                c *= b0 / (a0 + b0);
            }
            u = std::log(c) + u;
        }
        z -= u;
        b0 -= 1.0;
        const double apb = a0 + b0;
        const double t = apb > 1.0 ? (1.0 + gam1(a0 + b0 - 1.0)) / apb : 1.0 + gam1(apb);
        return a0 * expSum(mu, z) * (1.0 + gam1(b0)) / t;
    }
    const double r = expSum(mu, z);
    if (r == 0.0)
        return 0.0;
    const double apb = a + b;
    z = apb > 1.0 ? (1.0 + gam1(a + b - 1.0)) / apb : 1.0 + gam1(apb);
    const double c = (1.0 + gam1(a)) * (1.0 + gam1(b)) / z;
    return r * (a0 * c) / (1.0 + a0 / b0);
}

// x^a y^b / Beta(a, b).
double betaTerm(double a, double b, double x, double y) {
    if (x == 0.0 || y == 0.0)
        return 0.0;
    return scaledBetaTerm(0, a, b, x, y);
}

// I_x(a, b) for b < min(eps, eps a) and x <= 0.5.
double seriesSmallB(double a, double b, double x, double eps, bool& failed) {
    double result = 1.0;
    if (a > 1.e-3 * eps) {
        const double t = a * std::log(x);
        if (t < expArg(1))
            return 0.0;
        result = std::exp(t);
    }
    result = b / a * result; // 1/Beta(a, b) = b here
    const double tol = eps / a;
    double an = a + 1.0;
    double t = x;
    double s = t / an;
    double c;
    int terms = 0;
    do {
        an += 1.0;
        t = x * t;
        c = t / an;
        s += c;
        if (++terms > kBetaMaxTerms) {
            failed = true;
            return 0.0;
        }
    } while (std::fabs(c) > tol);
    return result * (1.0 + a * s);
}

// I_(1-x)(b, a) for a <= min(eps, eps b), b x <= 1 and x <= 0.5.
double seriesSmallA(double a, double b, double x, double eps, bool& failed) {
    constexpr double euler = .577215664901533e0;
    const double bx = b * x;
    double t = x - bx;
    double c;
    if (b * eps > 2.e-2) {
        c = std::log(bx) + euler + t;
    } else {
        const double psi = mDigamma(b);
        c = std::log(x) + psi + euler + t;
    }
    const double tol = 5.0 * eps * std::fabs(c);
    double j = 1.0;
    double s = 0.0;
    double aj;
    int terms = 0;
    do {
        j += 1.0;
        t *= x - bx / j;
        aj = t / j;
        s += aj;
        if (++terms > kBetaMaxTerms) {
            failed = true;
            return 0.0;
        }
    } while (std::fabs(aj) > tol);
    return -(a * (c + s));
}

// Power series for I_x(a, b) when b <= 1 or b x <= 0.7.
double powerSeries(double a, double b, double x, double eps, bool& failed) {
    if (x == 0.0)
        return 0.0;
    double result;
    const double a0 = std::min(a, b);
    if (a0 >= 1.0) {
        const double z = a * std::log(x) - lnBeta(a, b);
        result = std::exp(z) / a;
    } else {
        double b0 = std::max(a, b);
        if (b0 >= 8.0) {
            const double u = lnGammaOnePlus(a0) + lnGammaRatio(a0, b0);
            const double z = a * std::log(x) - u;
            result = a0 / a * std::exp(z);
        } else if (b0 > 1.0) {
            double u = lnGammaOnePlus(a0);
            const int m = static_cast<int>(b0 - 1.0);
            if (m >= 1) {
                double c = 1.0;
                for (int i = 1; i <= m; ++i) {
                    b0 -= 1.0;
                    c *= b0 / (a0 + b0);
                }
                u = std::log(c) + u;
            }
            const double z = a * std::log(x) - u;
            b0 -= 1.0;
            const double apb = a0 + b0;
            const double t = apb > 1.0 ? (1.0 + gam1(a0 + b0 - 1.0)) / apb : 1.0 + gam1(apb);
            result = std::exp(z) * (a0 / a) * (1.0 + gam1(b0)) / t;
        } else {
            result = std::pow(x, a);
            if (result == 0.0)
                return 0.0;
            const double apb = a + b;
            const double z = apb > 1.0 ? (1.0 + gam1(a + b - 1.0)) / apb : 1.0 + gam1(apb);
            const double c = (1.0 + gam1(a)) * (1.0 + gam1(b)) / z;
            result *= c * (b / apb);
        }
    }
    if (result == 0.0 || a <= 0.1 * eps)
        return result;
    double sum = 0.0;
    double n = 0.0;
    double c = 1.0;
    const double tol = eps / a;
    double w;
    int terms = 0;
    do {
        n += 1.0;
        c *= (0.5 + (0.5 - b / n)) * x;
        w = c / (a + n);
        sum += w;
        if (++terms > kBetaMaxTerms) {
            failed = true;
            return 0.0;
        }
    } while (std::fabs(w) > tol);
    return result * (1.0 + a * sum);
}

// I_x(a, b) - I_x(a + n, b) for a positive integer n.
double upwardDifference(double a, double b, double x, double y, int n, double eps) {
    const double apb = a + b;
    const double ap1 = a + 1.0;
    int mu = 0;
    double d = 1.0;
    if (n != 1 && a >= 1.0 && apb >= 1.1 * ap1) {
        mu = static_cast<int>(std::fabs(expArg(1)));
        const int k = static_cast<int>(expArg(0));
        if (k < mu)
            mu = k;
        d = std::exp(-static_cast<double>(mu));
    }
    double result = scaledBetaTerm(mu, a, b, x, y) / a;
    if (n == 1 || result == 0.0)
        return result;
    const int nm1 = n - 1;
    double w = d;
    // k: index of the largest term of the series
    int k = 0;
    bool increasing = false;
    if (b > 1.0) {
        if (y <= 1.e-4) {
            k = nm1;
            increasing = true;
        } else {
            const double r = (b - 1.0) * x / y - a;
            if (r >= 1.0) {
                k = nm1;
                if (r < static_cast<double>(nm1))
                    k = static_cast<int>(r);
                increasing = true;
            }
        }
    }
    if (increasing) {
        for (int i = 1; i <= k; ++i) {
            const double l = i - 1;
            d = (apb + l) / (ap1 + l) * x * d;
            w += d;
        }
    }
    if (!increasing || k != nm1) {
        for (int i = k + 1; i <= nm1; ++i) {
            const double l = i - 1;
            d = (apb + l) / (ap1 + l) * x * d;
            w += d;
            if (d <= eps * w)
                break;
        }
    }
    return result * w;
}

// Continued fraction for I_x(a, b) when a, b > 1; lambda = (a + b) y - b.
double continuedFraction(double a, double b, double x, double y, double lambda, double eps, bool& failed) {
    double result = betaTerm(a, b, x, y);
    if (result == 0.0)
        return 0.0;
    const double c = 1.0 + lambda;
    const double c0 = b / a;
    const double c1 = 1.0 + 1.0 / a;
    const double yp1 = y + 1.0;
    double n = 0.0, p = 1.0, s = a + 1.0;
    double an = 0.0, bn = 1.0, anp1 = 1.0, bnp1 = c / c1;
    double r = c1 / c;
    for (int terms = 1;; ++terms) {
        if (terms > kBetaMaxTerms) {
            failed = true;
            return 0.0;
        }
        n += 1.0;
        double t = n / a;
        const double w = n * (b - n) * x;
        double e = a / s;
        const double alpha = p * (p + c0) * e * e * (w * x);
        e = (1.0 + t) / (c1 + t + t);
        const double beta = n + w / s + e * (c + n * yp1);
        p = 1.0 + t;
        s += 2.0;
        t = alpha * an + beta * anp1;
        an = anp1;
        anp1 = t;
        t = alpha * bn + beta * bnp1;
        bn = bnp1;
        bnp1 = t;
        const double r0 = r;
        r = anp1 / bnp1;
        if (std::fabs(r - r0) <= eps * r)
            break;
        an /= bnp1;
        bn /= bnp1;
        anp1 = r;
        bnp1 = 1.0;
    }
    return result * r;
}

// P(a, x) and Q(a, x) for a <= 1, r = e^-x x^a / Gamma(a).
void gammaRatioSmallA(double a, double x, double r, double& p, double& q, double eps, bool& failed) {
    if (a * x == 0.0) {
        if (x <= a) {
            p = 0.0;
            q = 1.0;
        } else {
            p = 1.0;
            q = 0.0;
        }
        return;
    }
    if (a == 0.5) {
        if (x < 0.25) {
            p = errorFunction(std::sqrt(x));
            q = 0.5 + (0.5 - p);
        } else {
            q = erfcScaled(0, std::sqrt(x));
            p = 0.5 + (0.5 - q);
        }
        return;
    }
    const bool done = x < 1.1 ? gammaRatioTaylorSmallX(a, x, 0.1 * eps / (a + 1.0), p, q)
                              : gammaRatioContinuedFraction(a, x, r, eps, p, q);
    failed = !done;
}

// Asymptotic expansion for I_x(a, b) when a is larger than b (a >= 15, b <= 1); the result is
// added to w. ierr 1 when the expansion cannot be computed.
void expansionLargeA(double a, double b, double x, double y, double& w, double eps, int& ierr, bool& failed) {
    const double bm1 = b - 0.5 - 0.5;
    const double nu = a + 0.5 * bm1;
    const double lnx = y > 0.375 ? std::log(x) : lnOnePlus(-y);
    const double z = -(nu * lnx);
    ierr = 1;
    if (b * z == 0.0)
        return;
    // r = e^-z z^b / Gamma(b)
    double r = b * (1.0 + gam1(b)) * std::exp(b * std::log(z));
    r *= std::exp(a * lnx) * std::exp(0.5 * bm1 * lnx);
    double u = lnGammaRatio(b, a) + b * std::log(nu);
    u = r * std::exp(-u);
    if (u == 0.0)
        return;
    double p, q;
    gammaRatioSmallA(b, z, r, p, q, eps, failed);
    if (failed)
        return;
    const double v = 0.25 * ((1.0 / nu) * (1.0 / nu));
    const double t2 = 0.25 * lnx * lnx;
    const double l = w / u;
    double j = q / r;
    double sum = j;
    double t = 1.0, cn = 1.0, n2 = 0.0;
    double c[30], d[30];
    for (int n = 1; n <= 30; ++n) {
        const double bp2n = b + n2;
        j = (bp2n * (bp2n + 1.0) * j + (z + bp2n + 1.0) * t) * v;
        n2 += 2.0;
        t *= t2;
        cn /= n2 * (n2 + 1.0);
        c[n - 1] = cn;
        double s = 0.0;
        if (n != 1) {
            double coef = b - n;
            for (int i = 1; i <= n - 1; ++i) {
                s += coef * c[i - 1] * d[n - i - 1];
                coef += b;
            }
        }
        d[n - 1] = bm1 * cn + s / n;
        const double dj = d[n - 1] * j;
        sum += dj;
        if (sum <= 0.0)
            return;
        if (std::fabs(dj) <= eps * (sum + l))
            break;
    }
    ierr = 0;
    w += u * sum;
}

// Asymptotic expansion for I_x(a, b) for large a and b (both >= 15); lambda = (a + b) y - b >= 0.
double expansionLargeAB(double a, double b, double lambda, double eps) {
    constexpr double e0 = 1.12837916709551e0; // 2/sqrt(pi)
    constexpr double e1 = .353553390593274e0; // 2^(-3/2)
    constexpr int num = 20;
    double h, r0, r1, w0;
    if (a >= b) {
        h = b / a;
        r0 = 1.0 / (1.0 + h);
        r1 = (b - a) / a;
        w0 = 1.0 / std::sqrt(b * (1.0 + h));
    } else {
        h = a / b;
        r0 = 1.0 / (1.0 + h);
        r1 = (b - a) / b;
        w0 = 1.0 / std::sqrt(a * (1.0 + h));
    }
    const double f = a * xMinusLnOnePlus(-(lambda / a)) + b * xMinusLnOnePlus(lambda / b);
    const double t = std::exp(-f);
    if (t == 0.0)
        return 0.0;
    const double z0 = std::sqrt(f);
    const double z = 0.5 * (z0 / e1);
    const double z2 = f + f;
    double a0[num + 1], b0[num + 1], c[num + 1], d[num + 1];
    a0[0] = 2.0 / 3.0 * r1;
    c[0] = -(0.5 * a0[0]);
    d[0] = -c[0];
    double j0 = 0.5 / e0 * erfcScaled(1, z0);
    double j1 = e1;
    double sum = j0 + d[0] * w0 * j1;
    double s = 1.0, h2 = h * h, hn = 1.0, w = w0, znm1 = z, zn = z2;
    for (int n = 2; n <= num; n += 2) {
        hn = h2 * hn;
        a0[n - 1] = 2.0 * r0 * (1.0 + h * hn) / (n + 2.0);
        const int np1 = n + 1;
        s += hn;
        a0[np1 - 1] = 2.0 * r1 * s / (n + 3.0);
        for (int i = n; i <= np1; ++i) {
            const double r = -(0.5 * (i + 1.0));
            b0[0] = r * a0[0];
            for (int m = 2; m <= i; ++m) {
                double bsum = 0.0;
                for (int jj = 1; jj <= m - 1; ++jj) {
                    const int mmj = m - jj;
                    bsum += (jj * r - mmj) * a0[jj - 1] * b0[mmj - 1];
                }
                b0[m - 1] = r * a0[m - 1] + bsum / m;
            }
            c[i - 1] = b0[i - 1] / (i + 1.0);
            double dsum = 0.0;
            for (int jj = 1; jj <= i - 1; ++jj)
                dsum += d[i - jj - 1] * c[jj - 1];
            d[i - 1] = -(dsum + c[i - 1]);
        }
        j0 = e1 * znm1 + (n - 1.0) * j0;
        j1 = e1 * zn + n * j1;
        znm1 = z2 * znm1;
        zn = z2 * zn;
        w = w0 * w;
        const double t0 = d[n - 1] * w * j0;
        w = w0 * w;
        const double t1 = d[np1 - 1] * w * j1;
        sum += t0 + t1;
        if (std::fabs(t0) + std::fabs(t1) <= eps * sum)
            break;
    }
    const double u = std::exp(-stirlingCorrection(a, b));
    return e0 * t * u * sum;
}

} // namespace

void mIncompleteBetaRatio(const double& a, const double& b, const double& x, const double& y, double& w,
                          double& w1, INT4& ierr) {
    double eps = mRealMachineParam(1);
    w = w1 = 0.0;
    if (!(a >= 0.0 && b >= 0.0) || std::isinf(a) || std::isinf(b)) {
        ierr = BETA_RATIO_NEGATIVE_SHAPE;
        return;
    }
    if (a == 0.0 && b == 0.0) {
        ierr = BETA_RATIO_BOTH_ZERO;
        return;
    }
    if (!(x >= 0.0 && x <= 1.0)) {
        ierr = BETA_RATIO_X_RANGE;
        return;
    }
    if (!(y >= 0.0 && y <= 1.0)) {
        ierr = BETA_RATIO_Y_RANGE;
        return;
    }
    const double z = x + y - 0.5 - 0.5;
    if (std::fabs(z) > 3.0 * eps) {
        ierr = BETA_RATIO_X_PLUS_Y;
        return;
    }
    ierr = 0;
    if (x == 0.0) {
        if (a == 0.0) {
            ierr = BETA_RATIO_X_AND_A_ZERO;
            return;
        }
        w = 0.0;
        w1 = 1.0;
        return;
    }
    if (y == 0.0) {
        if (b == 0.0) {
            ierr = BETA_RATIO_Y_AND_B_ZERO;
            return;
        }
        w = 1.0;
        w1 = 0.0;
        return;
    }
    if (a == 0.0) {
        w = 1.0;
        w1 = 0.0;
        return;
    }
    if (b == 0.0) {
        w = 0.0;
        w1 = 1.0;
        return;
    }
    eps = std::max(eps, 1.e-15);
    if (std::max(a, b) < 1.e-3 * eps) {
        w = b / (a + b);
        w1 = a / (a + b);
        return;
    }

    // The methods of the algorithm, chosen below.
    enum Method { FPSER, APSER, BPSER, BPSER_Y, BFRAC, BUP_BGRAT, BGRAT, BUP_BPSER, BASYM };
    bool swapped = false;
    double a0 = a, b0 = b, x0 = x, y0 = y, lambda = 0.0;
    int n = 0;
    Method method;
    if (std::min(a0, b0) <= 1.0) {
        if (x > 0.5) {
            swapped = true;
            a0 = b;
            b0 = a;
            x0 = y;
            y0 = x;
        }
        if (b0 < std::min(eps, eps * a0))
            method = FPSER;
        else if (a0 < std::min(eps, eps * b0) && b0 * x0 <= 1.0)
            method = APSER;
        else if (std::max(a0, b0) <= 1.0) {
            if (a0 >= std::min(0.2, b0) || std::pow(x0, a0) <= 0.9)
                method = BPSER;
            else if (x0 >= 0.3)
                method = BPSER_Y;
            else {
                n = 20;
                method = BUP_BGRAT;
            }
        } else if (b0 <= 1.0)
            method = BPSER;
        else if (x0 >= 0.3)
            method = BPSER_Y;
        else if (x0 < 0.1 && std::pow(x0 * b0, a0) <= 0.7)
            method = BPSER;
        else if (b0 > 15.0)
            method = BGRAT;
        else {
            n = 20;
            method = BUP_BGRAT;
        }
    } else {
        lambda = a > b ? (a + b) * y - b : a - (a + b) * x;
        if (lambda < 0.0) {
            swapped = true;
            a0 = b;
            b0 = a;
            x0 = y;
            y0 = x;
            lambda = std::fabs(lambda);
        }
        if (b0 < 40.0 && b0 * x0 <= 0.7)
            method = BPSER;
        else if (b0 < 40.0)
            method = BUP_BPSER;
        else if (a0 > b0)
            method = (b0 <= 100.0 || lambda > 0.03 * b0) ? BFRAC : BASYM;
        else
            method = (a0 <= 100.0 || lambda > 0.03 * a0) ? BFRAC : BASYM;
    }

    bool failed = false;
    int ierr1 = 0;
    switch (method) {
    case FPSER:
        w = seriesSmallB(a0, b0, x0, eps, failed);
        w1 = 0.5 + (0.5 - w);
        break;
    case APSER:
        w1 = seriesSmallA(a0, b0, x0, eps, failed);
        w = 0.5 + (0.5 - w1);
        break;
    case BPSER:
        w = powerSeries(a0, b0, x0, eps, failed);
        w1 = 0.5 + (0.5 - w);
        break;
    case BPSER_Y:
        w1 = powerSeries(b0, a0, y0, eps, failed);
        w = 0.5 + (0.5 - w1);
        break;
    case BFRAC:
        w = continuedFraction(a0, b0, x0, y0, lambda, 15.0 * eps, failed);
        w1 = 0.5 + (0.5 - w);
        break;
    case BUP_BGRAT:
        w1 = upwardDifference(b0, a0, y0, x0, n, eps);
        b0 += n;
        [[fallthrough]];
    case BGRAT:
        expansionLargeA(b0, a0, y0, x0, w1, 15.0 * eps, ierr1, failed);
        w = 0.5 + (0.5 - w1);
        break;
    case BUP_BPSER: {
        n = static_cast<int>(b0);
        b0 -= n;
        if (b0 == 0.0) {
            n -= 1;
            b0 = 1.0;
        }
        w = upwardDifference(b0, a0, y0, x0, n, eps);
        if (x0 <= 0.7) {
            w += powerSeries(a0, b0, x0, eps, failed);
            w1 = 0.5 + (0.5 - w);
            break;
        }
        if (a0 <= 15.0) {
            n = 20;
            w += upwardDifference(a0, b0, x0, y0, n, eps);
            a0 += n;
        }
        expansionLargeA(a0, b0, x0, y0, w, 15.0 * eps, ierr1, failed);
        w1 = 0.5 + (0.5 - w);
        break;
    }
    case BASYM:
        w = expansionLargeAB(a0, b0, lambda, 100.0 * eps);
        w1 = 0.5 + (0.5 - w);
        break;
    }
    if (failed) {
        w = w1 = 0.0;
        ierr = BETA_RATIO_NO_CONVERGENCE;
        return;
    }
    if (swapped)
        std::swap(w, w1);
}

double mBetaPowerTerm(const double& a, const double& b, const double& x, const double& y) {
    return betaTerm(a, b, x, y);
}

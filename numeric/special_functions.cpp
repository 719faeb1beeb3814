// Special functions. ln Gamma is the Lanczos form with g = 7; the digamma function comes from the
// polygamma routine of ACM TOMS algorithm 610 (Amos, 1983) with IEEE double machine constants.
#include "numeric/special_functions.h"

#include "base/missing_value.h"
#include "numeric/guarded.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr double kLanczos[9] = {0.9999999999995183,  676.5203681218835,     -1259.139216722289,
                                771.3234287757674,   -176.6150291498386,    12.50734324009056,
                                -0.1385710331296526, 9.934937113930748E-06, 1.659470187408462E-07};
constexpr double kLnSqrtTwoPi = 0.9189385332046727;

// Machine constants the polygamma routine reads: integer table (14 mantissa digits, 15 smallest
// exponent, 16 largest exponent) and real table (4 largest relative spacing, 5 log10 2).
INT4 polygammaIntConstant(int i) {
    switch (i) {
    case 14:
        return 53;
    case 15:
        return -1021;
    case 16:
        return 1024;
    default:
        return 0;
    }
}
double polygammaRealConstant(int i) {
    switch (i) {
    case 4:
        return 2.220446049250313E-16;
    case 5:
        return 0.3010299956639812;
    default:
        return 0.0;
    }
}

// Bernoulli numbers of the asymptotic expansion.
constexpr double kBernoulli[22] = {
    1.00000000000000000E+00, -5.00000000000000000E-01, 1.66666666666666667E-01, -3.33333333333333333E-02,
    2.38095238095238095E-02, -3.33333333333333333E-02, 7.57575757575757576E-02, -2.53113553113553114E-01,
    1.16666666666666667E+00, -7.09215686274509804E+00, 5.49711779448621554E+01, -5.29124242424242424E+02,
    6.19212318840579710E+03, -8.65802531135531136E+04, 1.42551716666666667E+06, -2.72982310678160920E+07,
    6.01580873900642368E+08, -1.51163157670921569E+10, 4.29614643061166667E+11, -1.37116552050883328E+13,
    4.88332318973593167E+14, -1.92965793419400681E+16};

} // namespace

double mLogGamma(const double& x) {
    if (x == 1.0 || x == 2.0)
        return 0.0;
    double t = x + 7.0;
    if (!(t > 7.0))
        mPutInternalError("MATHUTIL", "086300");
    double s = 0.0;
    for (int j = 9; j >= 2; --j) {
        s = s + kLanczos[j - 1] / t;
        t = t - 1.0;
    }
    return std::log(kLanczos[0] + s) + kLnSqrtTwoPi - (x + 6.5) + (x - 0.5) * std::log(x + 6.5);
}

double mGamma(const double& x) {
    if (!(x > 0.0))
        mPutInternalError("MATHUTIL", "088133");
    return mSafeExp(mLogGamma(x));
}

double mLogAbsGamma(const double& x, double& sign) {
    sign = 1.0;
    if (x > 1.0E-12)
        return mLogGamma(x);
    if (std::fabs(x - std::round(x)) <= 1.0E-12 || std::isnan(x))
        return kMissingValue;
    double s = std::sin(std::numbers::pi * (1.0 - x));
    if (s == 0.0)
        mPutInternalError("MATHUTIL", "576400");
    if (s < 0.0) {
        s = -s;
        sign = -1.0;
    }
    return std::log(std::numbers::pi) - mLogGamma(1.0 - x) - std::log(s);
}

double mGammaDerivative(const double& x) {
    const double psi = mDigamma(x);
    return psi * mGamma(x);
}

double mDigamma(const double& x) {
    double ans[1] = {0.0};
    INT4 nz = 0, ierr = 0;
    mPolygammaSeries(x, 0, 1, 1, ans, nz, ierr);
    if (ierr != 0)
        mPutInternalError("CDFLIB  ", "062250");
    return -ans[0];
}

namespace {

constexpr int kPolygammaRecursionMax = 100;

// What every step of the polygamma routine reads: the argument, the order, the kind of the
// result, ln x, the tolerance and the exponential limit, and the results' array.
struct PolygammaArgs {
    double x = 0;
    INT4 n = 0, kode = 0;
    double xln = 0, wdtol = 0, elim = 0;
    double* ans = nullptr;
};

// The series sum of (x + k)^-(n+1), k = 0, 1, 2, ..., over `nterms` terms (at most 15), for the
// mm members.
void polygammaDirectSeries(const PolygammaArgs& p, int nterms, int mm) {
    const double x = p.x, xln = p.xln;
    const INT4 n = p.n;
    double* ans = p.ans;
    double trm[22 + 1];
    const int np = n + 1;
    const double t1 = (n + 1) * xln;
    double tt = std::exp(-t1);
    double s = tt;
    double den = x;
    for (int i = 1; i <= nterms; ++i) {
        den = den + 1.0;
        trm[i] = std::pow(den, static_cast<double>(-np));
        s = s + trm[i];
    }
    ans[0] = s;
    if (n == 0 && p.kode == 2)
        ans[0] = s + xln;
    const double tol = p.wdtol / 5.0;
    for (int j = 2; j <= mm; ++j) {
        tt = tt / x;
        s = tt;
        const double tols = tt * tol;
        den = x;
        for (int i = 1; i <= nterms; ++i) {
            den = den + 1.0;
            trm[i] = trm[i] / den;
            s = s + trm[i];
            if (trm[i] < tols)
                break;
        }
        ans[j - 1] = s;
    }
}

// w(n + mm - 1, x) by the asymptotic expansion at x moved up to xmin, taken back to x by the
// recursion, and then the lower members. Answers false when the last member underflows (the
// caller sets it to 0 and goes on with one fewer), else true with the members in ans (or ierr 3
// when the recursion would be too long).
bool polygammaAsymptotic(const PolygammaArgs& p, int nn, double fn, double xmin, int mm, INT4& nz,
                         INT4& ierr) {
    const double x = p.x, xln = p.xln, wdtol = p.wdtol;
    const INT4 kode = p.kode;
    double* ans = p.ans;
    double trm[22 + 1];
    double trmr[kPolygammaRecursionMax + 1];
    int nx = 0;
    double xm = 0;
    double xdmy = x;
    double xdmln = xln;
    double xinc = 0.0;
    if (x < xmin) {
        nx = static_cast<int>(x);
        xinc = xmin - nx;
        xdmy = x + xinc;
        xdmln = std::log(xdmy);
    }
    double t = fn * xdmln;
    double t1 = xdmln + xdmln;
    double t2 = t + xdmln;
    const double tk0 = std::max({std::fabs(t), std::fabs(t1), std::fabs(t2)});
    if (tk0 > p.elim)
        return false;
    double tss = std::exp(-t);
    const double tt = 0.5 / xdmy;
    t1 = tt;
    const double tst = wdtol * tt;
    if (nn != 0)
        t1 = tt + 1.0 / fn;
    const double rxsq = 1.0 / (xdmy * xdmy);
    const double ta = 0.5 * rxsq;
    t = (fn + 1) * ta;
    double s = t * kBernoulli[2];
    if (std::fabs(s) >= tst) {
        double tk = 2.0;
        for (int k = 4; k <= 22; ++k) {
            t = t * ((tk + fn + 1) / (tk + 1.0)) * ((tk + fn) / (tk + 2.0)) * rxsq;
            trm[k] = t * kBernoulli[k - 1];
            if (std::fabs(trm[k]) < tst)
                break;
            s = s + trm[k];
            tk = tk + 2.0;
        }
    }
    s = (s + t1) * tss;
    int np = 0;
    if (xinc != 0.0) {
        // backward recursion from xdmy to x
        nx = static_cast<int>(xinc);
        np = nn + 1;
        if (nx > kPolygammaRecursionMax) {
            nz = 0;
            ierr = 3;
            return true;
        }
        if (nn == 0) {
            for (int i = 1; i <= nx; ++i)
                s = s + 1.0 / (x + (nx - i));
            ans[0] = kode == 2 ? (xdmy == x ? ans[0] : s - std::log(xdmy / x)) : s - xdmln;
            return true;
        }
        xm = xinc - 1.0;
        double fx = x + xm;
        for (int i = 1; i <= nx; ++i) {
            trmr[i] = std::pow(fx, static_cast<double>(-np));
            s = s + trmr[i];
            xm = xm - 1.0;
            fx = x + xm;
        }
    }
    ans[mm - 1] = s;
    if (fn == 0) {
        ans[0] = kode == 2 ? (xdmy == x ? ans[0] : s - std::log(xdmy / x)) : s - xdmln;
        return true;
    }
    // lower derivatives, j < n + mm - 1
    for (int j = 2; j <= mm; ++j) {
        fn = fn - 1;
        tss = tss * xdmy;
        t1 = tt;
        if (fn != 0)
            t1 = tt + 1.0 / fn;
        t = (fn + 1) * ta;
        s = t * kBernoulli[2];
        if (std::fabs(s) >= tst) {
            double tk = 4 + fn;
            for (int k = 4; k <= 22; ++k) {
                trm[k] = trm[k] * (fn + 1) / tk;
                if (std::fabs(trm[k]) < tst)
                    break;
                s = s + trm[k];
                tk = tk + 2.0;
            }
        }
        s = (s + t1) * tss;
        if (xinc != 0.0) {
            if (fn == 0) {
                for (int i = 1; i <= nx; ++i)
                    s = s + 1.0 / (x + (nx - i));
                ans[0] = kode == 2 ? (xdmy == x ? ans[0] : s - std::log(xdmy / x)) : s - xdmln;
                return true;
            }
            xm = xinc - 1.0;
            double fx = x + xm;
            for (int i = 1; i <= nx; ++i) {
                trmr[i] = trmr[i] * fx;
                s = s + trmr[i];
                xm = xm - 1.0;
                fx = x + xm;
            }
        }
        ans[mm - j] = s;
        if (fn == 0) {
            ans[0] = kode == 2 ? (xdmy == x ? ans[0] : s - std::log(xdmy / x)) : s - xdmln;
            return true;
        }
    }
    return true;
}

} // namespace

void mPolygammaSeries(const double& x, const INT4& n, const INT4& kode, const INT4& m, double* ans, INT4& nz,
                      INT4& ierr) {
    ierr = 0;
    nz = 0;
    if (!(x > 0.0) || n < 0 || kode < 1 || kode > 2 || m < 1) {
        ierr = 1;
        return;
    }
    if (std::isinf(x)) {
        // psi(x) grows like ln x: beyond every exponent limit, as for the largest finite x.
        ierr = 2;
        return;
    }
    int mm = m;
    const int nx = std::min(-polygammaIntConstant(15), polygammaIntConstant(16));
    const double r1m5 = polygammaRealConstant(5);
    const double r1m4 = polygammaRealConstant(4) * 0.5;
    PolygammaArgs p;
    p.x = x, p.n = n, p.kode = kode, p.ans = ans;
    p.wdtol = std::max(r1m4, 0.5e-18);
    p.elim = 2.302 * (nx * r1m5 - 3.0); // exponential over- and underflow limit
    p.xln = std::log(x);
    const double xln = p.xln;
    for (;;) {
        const int nn = n + mm - 1;
        const double fn = nn;
        const double t = (fn + 1) * xln;
        if (std::fabs(t) > p.elim) {
            if (t <= 0.0) {
                nz = 0;
                ierr = 2;
                return;
            }
            // underflow of the last member: set it to 0 and go on with one fewer
            ++nz;
            ans[mm - 1] = 0.0;
            if (--mm == 0)
                return;
            continue;
        }
        if (x < p.wdtol) {
            // x below the unit roundoff
            ans[0] = std::pow(x, static_cast<double>(-n - 1));
            for (int k = 1; k < mm; ++k)
                ans[k] = ans[k - 1] / x;
            if (n == 0 && kode == 2)
                ans[0] = ans[0] + xln;
            return;
        }
        // xmin and the number of terms of the series, fln + 1
        double rln = r1m5 * polygammaIntConstant(14);
        rln = std::min(rln, 18.06);
        double fln = std::max(rln, 3.0) - 3.0;
        const double yint = 3.50 + 0.40 * fln;
        const double slope = 0.21 + fln * (0.0006038 * fln + 0.008677);
        double xm = yint + slope * fn;
        const int mx = static_cast<int>(xm) + 1;
        const double xmin = mx;
        if (n != 0) {
            xm = -2.302 * rln - std::min(0.0, xln);
            double arg = xm / n;
            arg = std::min(0.0, arg);
            const double eps = std::exp(arg);
            xm = 1.0 - eps;
            if (std::fabs(arg) < 1.0E-3)
                xm = -arg;
            fln = x * xm / eps;
            xm = xmin - x;
            if (xm > 7.0 && fln < 15.0) {
                polygammaDirectSeries(p, static_cast<int>(fln) + 1, mm);
                return;
            }
        }
        if (polygammaAsymptotic(p, nn, fn, xmin, mm, nz, ierr))
            return;
        // the last member underflows: set it to 0 and go on with one fewer
        ++nz;
        ans[mm - 1] = 0.0;
        if (--mm == 0)
            return;
    }
}

double mDoubledHalfBinomial(const INT4& n, const INT4& k) {
    INT4 m = k;
    if (k > n / 2.0)
        m = n - k;
    double r = 1.0;
    for (INT4 j = 1; j <= m; ++j)
        r = r * (n - j + 1) / (4.0 * j);
    const int64_t e = static_cast<int64_t>(n) - 2 * static_cast<int64_t>(m) - 1;
    if (e > 0) {
        for (int64_t i = 0; i < e && r != 0.0; ++i)
            r = r / 2.0;
    } else if (e == -1) {
        r = r * 2.0;
    }
    return r;
}

namespace {

// The Stirling error at 0, 0.5, 1, ..., 15.
constexpr double kStirlingErrorHalves[31] = {
    0.0,
    0.1534264097200273452913839,
    0.08106146679532725821967026,
    0.0548141210519176538961387,
    0.04134069595540929409382208,
    0.03316287351993628748511051,
    0.02767792568499833914878929,
    0.02374616365629749597133028,
    0.02079067210376509311152277,
    0.01848845053267318523077936,
    0.01664469118982119216319487,
    0.01513497322191737887351384,
    0.01387612882307074799874573,
    0.01281046524292022692425066,
    0.01189670994589177009505572,
    0.01110455975820691732663076,
    0.01041126526197209649747857,
    0.009799416126158803298390373,
    0.009255462182712732917728637,
    0.008768700134139385462955047,
    0.008330563433362871256469319,
    0.007934114564314020547249562,
    0.007573675487951840794972024,
    0.007244554301320383179546197,
    0.006942840107209529865664153,
    0.006665247032707682442356181,
    0.006408994188004207068439631,
    0.006171712263039457647534605,
    0.005951370112758847735624416,
    0.005746216513010115682026102,
    0.00555473355196280137103869,
};

constexpr double kLnTwoPi = 1.837877066409345483560659;

} // namespace

double mStirlingError(double x) {
    if (x <= 15.0) {
        const double twice = x + x;
        if (twice == std::trunc(twice))
            return kStirlingErrorHalves[static_cast<int>(twice)];
        return std::lgamma(x + 1.0) - (x + 0.5) * std::log(x) + x - kLnSqrtTwoPi;
    }
    // the asymptotic series, to as many terms as double precision needs at x
    constexpr double s0 = 1.0 / 12.0, s1 = 1.0 / 360.0, s2 = 1.0 / 1260.0, s3 = 1.0 / 1680.0,
                     s4 = 1.0 / 1188.0;
    const double xx = x * x;
    if (x > 500.0)
        return (s0 - s1 / xx) / x;
    if (x > 80.0)
        return (s0 - (s1 - s2 / xx) / xx) / x;
    if (x > 35.0)
        return (s0 - (s1 - (s2 - s3 / xx) / xx) / xx) / x;
    return (s0 - (s1 - (s2 - (s3 - s4 / xx) / xx) / xx) / xx) / x;
}

double mDeviancePart(double x, double m) {
    if (std::fabs(x - m) < 0.1 * (x + m)) {
        // the series in v = (x - m)/(x + m), which keeps the digits that the closed form cancels
        double v = (x - m) / (x + m);
        double s = (x - m) * v;
        double ej = 2.0 * x * v;
        v *= v;
        for (int j = 1; j < 1000; ++j) {
            ej *= v;
            const double next = s + ej / (2 * j + 1);
            if (next == s)
                return next;
            s = next;
        }
        return s;
    }
    return x * std::log(x / m) + m - x;
}

double mPoissonMassRaw(double x, double lambda) {
    if (lambda == 0.0)
        return x == 0.0 ? 1.0 : 0.0;
    if (x == 0.0)
        return std::exp(-lambda);
    if (x < 1.0)
        return std::exp(x * std::log(lambda) - lambda - std::lgamma(x + 1.0));
    return std::exp(-mStirlingError(x) - mDeviancePart(x, lambda)) / std::sqrt(2.0 * std::numbers::pi * x);
}

double mLogBinomialMassRaw(double x, double n, double p, double q) {
    constexpr double none = -std::numeric_limits<double>::infinity();
    if (p == 0.0)
        return x == 0.0 ? 0.0 : none;
    if (q == 0.0)
        return x == n ? 0.0 : none;
    if (x == 0.0) {
        if (n == 0.0)
            return 0.0;
        return p < 0.1 ? -mDeviancePart(n, n * q) - n * p : n * std::log(q);
    }
    if (x == n)
        return q < 0.1 ? -mDeviancePart(n, n * p) - n * q : n * std::log(p);
    if (x < 0.0 || x > n)
        return none;
    const double lc = mStirlingError(n) - mStirlingError(x) - mStirlingError(n - x) -
                      mDeviancePart(x, n * p) - mDeviancePart(n - x, n * q);
    const double lf = kLnTwoPi + std::log(x) + std::log1p(-x / n);
    return lc - 0.5 * lf;
}

double mBinomialMassRaw(double x, double n, double p, double q) {
    return std::exp(mLogBinomialMassRaw(x, n, p, q));
}

// Helper functions of the incomplete beta and gamma ratio algorithms. The rational
// approximations and their coefficients are those of the published algorithms, so that the
// kernels keep the accuracy those algorithms state.
#include "numeric/cdf_support.h"

#include "numeric/dist_kernels.h"

#include <algorithm>
#include <cmath>

namespace {

// Integer machine parameters of IEEE double precision in the order of the published table:
// integer base, digits, largest integer; floating base; single precision digits, smallest and
// largest exponent; double precision digits, smallest and largest exponent.
constexpr INT4 kIntMachineParams[10] = {2, 31, 2147483647, 2, 24, -125, 128, 53, -1021, 1024};

// Coefficients of del(x), the remainder of Stirling's formula for ln Gamma(x).
constexpr double kDel0 = .833333333333333e-01;
constexpr double kDel1 = -.277777777760991e-02;
constexpr double kDel2 = .793650666825390e-03;
constexpr double kDel3 = -.595202931351870e-03;
constexpr double kDel4 = .837308034031215e-03;
constexpr double kDel5 = -.165322962780713e-02;

// del(b) - del(a + b) for b >= a, with h = a/b folded in as the published routines do.
double stirlingDifference(double b, double c, double x) {
    const double x2 = x * x;
    // s_n = (1 - x^n) / (1 - x)
    const double s3 = 1.0 + (x + x2);
    const double s5 = 1.0 + (x + x2 * s3);
    const double s7 = 1.0 + (x + x2 * s5);
    const double s9 = 1.0 + (x + x2 * s7);
    const double s11 = 1.0 + (x + x2 * s9);
    const double t = (1.0 / b) * (1.0 / b);
    double w =
        ((((kDel5 * s11 * t + kDel4 * s9) * t + kDel3 * s7) * t + kDel2 * s5) * t + kDel1 * s3) * t + kDel0;
    return w * (c / b);
}

} // namespace

INT4 mIntMachineParam(INT4 i) {
    if (i < 1 || i > 10)
        return 0;
    return kIntMachineParams[i - 1];
}

double mRealMachineParam(INT4 i) {
    const double base = mIntMachineParam(4);
    const INT4 digits = mIntMachineParam(8);
    if (i <= 1)
        return std::pow(base, static_cast<double>(1 - digits));
    if (i == 2) {
        const INT4 emin = mIntMachineParam(9);
        const double binv = 1.0 / base;
        const double w = std::pow(base, static_cast<double>(emin + 2));
        return w * binv * binv * binv;
    }
    const INT4 emax = mIntMachineParam(10);
    double z = std::pow(base, static_cast<double>(digits - 1));
    const double w = ((z - 1.0) * base + (base - 1.0)) / (base * z);
    z = std::pow(base, static_cast<double>(emax - 2));
    return w * z * base * base;
}

namespace cdf {

double expArg(int l) {
    const double lnb = .69314718055995; // the floating base is 2
    const int m = (l == 0) ? mIntMachineParam(10) - 1 : mIntMachineParam(9) - 1;
    return 0.99999 * (static_cast<double>(m) * lnb);
}

double lnOnePlus(double a) {
    if (std::fabs(a) > 0.375)
        return std::log(1.0 + a);
    constexpr double p1 = -.129418923021993e+01, p2 = .405303492862024e+00, p3 = -.178874546012214e-01;
    constexpr double q1 = -.162752256355323e+01, q2 = .747811014037616e+00, q3 = -.845104217945565e-01;
    const double t = a / (a + 2.0);
    const double t2 = t * t;
    const double w = (((p3 * t2 + p2) * t2 + p1) * t2 + 1.0) / (((q3 * t2 + q2) * t2 + q1) * t2 + 1.0);
    return 2.0 * t * w;
}

double expMinusOne(double x) {
    constexpr double p1 = .914041914819518e-09, p2 = .238082361044469e-01;
    constexpr double q1 = -.499999999085958e+00, q2 = .107141568980644e+00, q3 = -.119041179760821e-01,
                     q4 = .595130811860248e-03;
    if (std::fabs(x) <= 0.15)
        return x * (((p2 * x + p1) * x + 1.0) / ((((q4 * x + q3) * x + q2) * x + q1) * x + 1.0));
    const double w = std::exp(x);
    if (x <= 0.0)
        return w - 0.5 - 0.5;
    return w * (0.5 + (0.5 - 1.0 / w));
}

namespace {
// The common series of x - 1 - ln x and x - ln(1 + x) after argument reduction to u.
double lnRemainderSeries(double u, double w1) {
    constexpr double p0 = .333333333333333e+00, p1 = -.224696413112536e+00, p2 = .620886815375787e-02;
    constexpr double q1 = -.127408923933623e+01, q2 = .354508718369557e+00;
    const double r = u / (u + 2.0);
    const double t = r * r;
    const double w = ((p2 * t + p1) * t + p0) / ((q2 * t + q1) * t + 1.0);
    return 2.0 * t * (1.0 / (1.0 - r) - r * w) + w1;
}
constexpr double kLnRemA = .566749439387324e-01;
constexpr double kLnRemB = .456512608815524e-01;
} // namespace

double xMinusOneMinusLn(double x) {
    if (x < 0.61 || x > 1.57)
        return (x - 0.5 - 0.5) - std::log(x);
    if (x < 0.82) {
        const double u = (x - 0.7) / 0.7;
        return lnRemainderSeries(u, kLnRemA - u * 0.3);
    }
    if (x > 1.18) {
        const double u = 0.75 * x - 1.0;
        return lnRemainderSeries(u, kLnRemB + u / 3.0);
    }
    return lnRemainderSeries(x - 0.5 - 0.5, 0.0);
}

double xMinusLnOnePlus(double x) {
    if (x < -0.39 || x > 0.57)
        return x - std::log(x + 0.5 + 0.5);
    if (x < -0.18) {
        const double h = (x + 0.3) / 0.7;
        return lnRemainderSeries(h, kLnRemA - h * 0.3);
    }
    if (x > 0.18) {
        const double h = 0.75 * x - 0.25;
        return lnRemainderSeries(h, kLnRemB + h / 3.0);
    }
    return lnRemainderSeries(x, 0.0);
}

double expSum(int mu, double x) {
    if (x > 0.0) {
        if (mu <= 0) {
            const double w = mu + x;
            if (w >= 0.0)
                return std::exp(w);
        }
    } else if (mu >= 0) {
        const double w = mu + x;
        if (w <= 0.0)
            return std::exp(w);
    }
    return std::exp(static_cast<double>(mu)) * std::exp(x);
}

namespace {
constexpr double kErfC = .564189583547756e0; // 1/sqrt(pi)
constexpr double kErfA[5] = {.771058495001320e-04, -.133733772997339e-02, .323076579225834e-01,
                             .479137145607681e-01, .128379167095513e+00};
constexpr double kErfB[3] = {.301048631703895e-02, .538971687740286e-01, .375795757275549e+00};
constexpr double kErfP[8] = {-1.36864857382717e-07, 5.64195517478974e-01, 7.21175825088309e+00,
                             4.31622272220567e+01,  1.52989285046940e+02, 3.39320816734344e+02,
                             4.51918953711873e+02,  3.00459261020162e+02};
constexpr double kErfQ[8] = {1.00000000000000e+00, 1.27827273196294e+01, 7.70001529352295e+01,
                             2.77585444743988e+02, 6.38980264465631e+02, 9.31354094850610e+02,
                             7.90950925327898e+02, 3.00459260956983e+02};
constexpr double kErfR[5] = {2.10144126479064e+00, 2.62370141675169e+01, 2.13688200555087e+01,
                             4.65807828718470e+00, 2.82094791773523e-01};
constexpr double kErfS[4] = {9.41537750555460e+01, 1.87114811799590e+02, 9.90191814623914e+01,
                             1.80124575948747e+01};

double erfSmallRatio(double t) {
    const double top = (((kErfA[0] * t + kErfA[1]) * t + kErfA[2]) * t + kErfA[3]) * t + kErfA[4] + 1.0;
    const double bot = ((kErfB[0] * t + kErfB[1]) * t + kErfB[2]) * t + 1.0;
    return top / bot;
}
void erfMiddleParts(double ax, double& top, double& bot) {
    top = kErfP[0];
    bot = kErfQ[0];
    for (int i = 1; i < 8; ++i) {
        top = top * ax + kErfP[i];
        bot = bot * ax + kErfQ[i];
    }
}
void erfLargeParts(double t, double& top, double& bot) {
    top = (((kErfR[0] * t + kErfR[1]) * t + kErfR[2]) * t + kErfR[3]) * t + kErfR[4];
    bot = (((kErfS[0] * t + kErfS[1]) * t + kErfS[2]) * t + kErfS[3]) * t + 1.0;
}
} // namespace

double errorFunction(double x) {
    const double ax = std::fabs(x);
    if (ax <= 0.5)
        return x * erfSmallRatio(x * x);
    double top, bot;
    if (ax <= 4.0) {
        erfMiddleParts(ax, top, bot);
        const double v = 0.5 + (0.5 - std::exp(-(x * x)) * top / bot);
        return x < 0.0 ? -v : v;
    }
    if (ax < 5.8) {
        const double x2 = x * x;
        const double t = 1.0 / x2;
        erfLargeParts(t, top, bot);
        const double v = 0.5 + (0.5 - std::exp(-x2) * ((kErfC - top / (x2 * bot)) / ax));
        return x < 0.0 ? -v : v;
    }
    return x < 0.0 ? -1.0 : 1.0;
}

double erfcScaled(int scaled, double x) {
    const double ax = std::fabs(x);
    double v;
    if (ax <= 0.5) {
        const double t = x * x;
        v = 0.5 + (0.5 - x * erfSmallRatio(t));
        if (scaled != 0)
            v = std::exp(t) * v;
        return v;
    }
    double top, bot;
    if (ax <= 4.0) {
        erfMiddleParts(ax, top, bot);
        v = top / bot;
    } else {
        if (x <= -5.6)
            return scaled != 0 ? 2.0 * std::exp(x * x) : 2.0;
        if (scaled == 0 && (x > 100.0 || x * x > -expArg(1)))
            return 0.0;
        const double t = (1.0 / x) * (1.0 / x);
        erfLargeParts(t, top, bot);
        v = (kErfC - t * top / bot) / ax;
    }
    if (scaled != 0) {
        if (x < 0.0)
            v = 2.0 * std::exp(x * x) - v;
        return v;
    }
    v = std::exp(-(x * x)) * v;
    if (x < 0.0)
        v = 2.0 - v;
    return v;
}

double gam1(double a) {
    constexpr double s1 = .273076135303957e+00, s2 = .559398236957378e-01;
    constexpr double p[7] = {.577215664901533e+00, -.409078193005776e+00, -.230975380857675e+00,
                             .597275330452234e-01, .766968181649490e-02,  -.514889771323592e-02,
                             .589597428611429e-03};
    constexpr double q[5] = {.100000000000000e+01, .427569613095214e+00, .158451672430138e+00,
                             .261132021441447e-01, .423244297896961e-02};
    constexpr double r[9] = {-.422784335098468e+00, -.771330383816272e+00, -.244757765222226e+00,
                             .118378989872749e+00,  .930357293360349e-03,  -.118290993445146e-01,
                             .223047661158249e-02,  .266505979058923e-03,  -.132674909766242e-03};
    double t = a;
    const double d = a - 0.5;
    if (d > 0.0)
        t = d - 0.5;
    if (t == 0.0)
        return 0.0;
    if (t > 0.0) {
        const double top = (((((p[6] * t + p[5]) * t + p[4]) * t + p[3]) * t + p[2]) * t + p[1]) * t + p[0];
        const double bot = (((q[4] * t + q[3]) * t + q[2]) * t + q[1]) * t + 1.0;
        const double w = top / bot;
        if (d > 0.0)
            return t / a * (w - 0.5 - 0.5);
        return a * w;
    }
    const double top =
        (((((((r[8] * t + r[7]) * t + r[6]) * t + r[5]) * t + r[4]) * t + r[3]) * t + r[2]) * t + r[1]) * t +
        r[0];
    const double bot = (s2 * t + s1) * t + 1.0;
    const double w = top / bot;
    if (d > 0.0)
        return t * w / a;
    return a * (w + 0.5 + 0.5);
}

double lnGammaOnePlus(double a) {
    if (a < 0.6) {
        constexpr double p0 = .577215664901533e+00, p1 = .844203922187225e+00, p2 = -.168860593646662e+00,
                         p3 = -.780427615533591e+00, p4 = -.402055799310489e+00, p5 = -.673562214325671e-01,
                         p6 = -.271935708322958e-02;
        constexpr double q1 = .288743195473681e+01, q2 = .312755088914843e+01, q3 = .156875193295039e+01,
                         q4 = .361951990101499e+00, q5 = .325038868253937e-01, q6 = .667465618796164e-03;
        const double w = ((((((p6 * a + p5) * a + p4) * a + p3) * a + p2) * a + p1) * a + p0) /
                         ((((((q6 * a + q5) * a + q4) * a + q3) * a + q2) * a + q1) * a + 1.0);
        return -(a * w);
    }
    constexpr double r0 = .422784335098467e+00, r1 = .848044614534529e+00, r2 = .565221050691933e+00,
                     r3 = .156513060486551e+00, r4 = .170502484022650e-01, r5 = .497958207639485e-03;
    constexpr double s1 = .124313399877507e+01, s2 = .548042109832463e+00, s3 = .101552187439830e+00,
                     s4 = .713309612391000e-02, s5 = .116165475989616e-03;
    const double x = a - 0.5 - 0.5;
    const double w = (((((r5 * x + r4) * x + r3) * x + r2) * x + r1) * x + r0) /
                     (((((s5 * x + s4) * x + s3) * x + s2) * x + s1) * x + 1.0);
    return x * w;
}

double lnGamma(double a) {
    constexpr double d = .418938533204673e0; // 0.5 (ln(2 pi) - 1)
    if (a <= 0.8)
        return lnGammaOnePlus(a) - std::log(a);
    if (a <= 2.25)
        return lnGammaOnePlus(a - 0.5 - 0.5);
    if (a < 10.0) {
        const int n = static_cast<int>(a - 1.25);
        double t = a;
        double w = 1.0;
        for (int i = 1; i <= n; ++i) {
            t -= 1.0;
            w = t * w;
        }
        return lnGammaOnePlus(t - 1.0) + std::log(w);
    }
    const double t = (1.0 / a) * (1.0 / a);
    const double w = (((((kDel5 * t + kDel4) * t + kDel3) * t + kDel2) * t + kDel1) * t + kDel0) / a;
    return d + w + (a - 0.5) * (std::log(a) - 1.0);
}

double lnGammaRatio(double a, double b) {
    double h, c, x, d;
    if (a > b) {
        h = b / a;
        c = 1.0 / (1.0 + h);
        x = h / (1.0 + h);
        d = a + (b - 0.5);
    } else {
        h = a / b;
        c = h / (1.0 + h);
        x = 1.0 / (1.0 + h);
        d = b + (a - 0.5);
    }
    const double w = stirlingDifference(b, c, x);
    const double u = d * lnOnePlus(a / b);
    const double v = a * (std::log(b) - 1.0);
    if (u > v)
        return (w - v) - u;
    return (w - u) - v;
}

double lnGammaSum(double a, double b) {
    const double x = a + b - 2.0;
    if (x <= 0.25)
        return lnGammaOnePlus(1.0 + x);
    if (x <= 1.25)
        return lnGammaOnePlus(x) + lnOnePlus(x);
    return lnGammaOnePlus(x - 1.0) + std::log(x * (1.0 + x));
}

double stirlingCorrection(double a0, double b0) {
    const double a = std::min(a0, b0);
    const double b = std::max(a0, b0);
    const double h = a / b;
    const double c = h / (1.0 + h);
    const double x = 1.0 / (1.0 + h);
    const double w = stirlingDifference(b, c, x);
    const double t = (1.0 / a) * (1.0 / a);
    return (((((kDel5 * t + kDel4) * t + kDel3) * t + kDel2) * t + kDel1) * t + kDel0) / a + w;
}

double lnBeta(double a0, double b0) {
    constexpr double e = .918938533204673e0; // 0.5 ln(2 pi)
    double a = std::min(a0, b0);
    double b = std::max(a0, b0);
    if (a >= 8.0) {
        const double w = stirlingCorrection(a, b);
        const double h = a / b;
        const double c = h / (1.0 + h);
        const double u = -((a - 0.5) * std::log(c));
        const double v = b * lnOnePlus(h);
        if (u > v)
            return (((-(0.5 * std::log(b)) + e) + w) - v) - u;
        return (((-(0.5 * std::log(b)) + e) + w) - u) - v;
    }
    if (a < 1.0) {
        if (b < 8.0)
            return lnGamma(a) + (lnGamma(b) - lnGamma(a + b));
        return lnGamma(a) + lnGammaRatio(a, b);
    }
    // 1 <= a < 8
    double w;
    if (a <= 2.0) {
        if (b <= 2.0)
            return lnGamma(a) + lnGamma(b) - lnGammaSum(a, b);
        w = 0.0;
        if (b >= 8.0)
            return lnGamma(a) + lnGammaRatio(a, b);
    } else if (b > 1000.0) {
        // reduction of a when b > 1000
        const int n = static_cast<int>(a - 1.0);
        w = 1.0;
        for (int i = 1; i <= n; ++i) {
            a -= 1.0;
            w *= a / (1.0 + a / b);
        }
        return (std::log(w) - n * std::log(b)) + (lnGamma(a) + lnGammaRatio(a, b));
    } else {
        // reduction of a when b <= 1000
        const int n = static_cast<int>(a - 1.0);
        w = 1.0;
        for (int i = 1; i <= n; ++i) {
            a -= 1.0;
            const double h = a / b;
            w *= h / (1.0 + h);
        }
        w = std::log(w);
        if (b >= 8.0)
            return w + lnGamma(a) + lnGammaRatio(a, b);
    }
    // reduction of b when b < 8
    const int n = static_cast<int>(b - 1.0);
    double z = 1.0;
    for (int i = 1; i <= n; ++i) {
        b -= 1.0;
        z *= b / (a + b);
    }
    return w + std::log(z) + (lnGamma(a) + (lnGamma(b) - lnGammaSum(a, b)));
}

// Far more terms than any convergent case needs.
constexpr int kMaxRatioTerms = 100000;

bool gammaRatioTaylorSmallX(double a, double x, double tol, double& p, double& q) {
    double an = 3.0;
    double c = x;
    double sum = x / (a + 3.0);
    double t;
    int terms = 0;
    do {
        an += 1.0;
        c = -(c * (x / an));
        t = c / (a + an);
        sum += t;
        if (++terms > kMaxRatioTerms)
            return false;
    } while (std::fabs(t) > tol);
    const double j = a * x * ((sum / 6.0 - 0.5 / (a + 2.0)) * x + 1.0 / (a + 1.0));
    const double z = a * std::log(x);
    const double h = gam1(a);
    const double g = 1.0 + h;
    const bool direct = x < 0.25 ? z <= -.13394e0 : a >= x / 2.59;
    if (direct) {
        const double w = std::exp(z);
        p = w * g * (0.5 + (0.5 - j));
        q = 0.5 + (0.5 - p);
        return true;
    }
    const double l = expMinusOne(z);
    const double w = 0.5 + (0.5 + l);
    q = (w * j - l) * g - h;
    if (q < 0.0) {
        p = 1.0;
        q = 0.0;
        return true;
    }
    p = 0.5 + (0.5 - q);
    return true;
}

bool gammaRatioContinuedFraction(double a, double x, double r, double tol, double& p, double& q) {
    double a2nm1 = 1.0, a2n = 1.0;
    double b2nm1 = x, b2n = x + (1.0 - a);
    double c = 1.0;
    double an0;
    for (int terms = 1;; ++terms) {
        if (terms > kMaxRatioTerms)
            return false;
        a2nm1 = x * a2n + c * a2nm1;
        b2nm1 = x * b2n + c * b2nm1;
        const double am0 = a2nm1 / b2nm1;
        c += 1.0;
        const double cma = c - a;
        a2n = a2nm1 + cma * a2n;
        b2n = b2nm1 + cma * b2n;
        an0 = a2n / b2n;
        if (!(std::fabs(an0 - am0) >= tol * an0))
            break;
    }
    q = r * an0;
    p = 0.5 + (0.5 - q);
    return true;
}

} // namespace cdf

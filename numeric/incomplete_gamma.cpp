// The incomplete gamma function ratios P(a, x) and Q(a, x): the published algorithm ACM TOMS 654
// (DiDinato and Morris, 1986), with Gamma(a) for the series taken from mGamma. Every series has a
// term limit; reaching it gives the error result 2.
#include "numeric/cdf_support.h"
#include "numeric/dist_kernels.h"
#include "numeric/special_functions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGammaMaxTerms = 100000;

constexpr double kAcc0[3] = {5.e-15, 5.e-7, 5.e-4};
constexpr double kBig[3] = {20.0, 14.0, 10.0};
constexpr double kE00[3] = {.25e-3, .25e-1, .14e0};
constexpr double kX00[3] = {31.0, 17.0, 9.7};

constexpr double kD10 = -.185185185185185e-02, kD20 = .413359788359788e-02, kD30 = .649434156378601e-03,
                 kD40 = -.861888290916712e-03, kD50 = -.336798553366358e-03, kD60 = .531307936463992e-03,
                 kD70 = .344367606892378e-03;
constexpr double kD0[13] = {.833333333333333e-01,  -.148148148148148e-01, .115740740740741e-02,
                            .352733686067019e-03,  -.178755144032922e-03, .391926317852244e-04,
                            -.218544851067999e-05, -.185406221071516e-05, .829671134095309e-06,
                            -.176659527368261e-06, .670785354340150e-08,  .102618097842403e-07,
                            -.438203601845335e-08};
constexpr double kD1[12] = {-.347222222222222e-02, .264550264550265e-02,  -.990226337448560e-03,
                            .205761316872428e-03,  -.401877572016461e-06, -.180985503344900e-04,
                            .764916091608111e-05,  -.161209008945634e-05, .464712780280743e-08,
                            .137863344691572e-06,  -.575254560351770e-07, .119516285997781e-07};
constexpr double kD2[10] = {-.268132716049383e-02, .771604938271605e-03, .200938786008230e-05,
                            -.107366532263652e-03, .529234488291201e-04, -.127606351886187e-04,
                            .342357873409614e-07,  .137219573090629e-05, -.629899213838006e-06,
                            .142806142060642e-06};
constexpr double kD3[8] = {.229472093621399e-03,  -.469189494395256e-03, .267720632062839e-03,
                           -.756180167188398e-04, -.239650511386730e-06, .110826541153473e-04,
                           -.567495282699160e-05, .142309007324359e-05};
constexpr double kD4[6] = {.784039221720067e-03, -.299072480303190e-03, -.146384525788434e-05,
                           .664149821546512e-04, -.396836504717943e-04, .113757269706784e-04};
constexpr double kD5[4] = {-.697281375836586e-04, .277275324495939e-03, -.199325705161888e-03,
                           .679778047793721e-04};
constexpr double kD6[2] = {-.592166437353694e-03, .270878209671804e-03};

constexpr double kRootTwoPiInv = .398942280401433e0;
constexpr double kRootPi = 1.77245385090552e0;
constexpr double kThird = .333333333333333e0;

// Horner form of the polynomial with coefficients c[0..k-1] (c[0] constant) in z, times z.
double hornerTimesZ(const double* c, int k, double z) {
    double v = c[k - 1];
    for (int i = k - 2; i >= 0; --i)
        v = v * z + c[i];
    return v * z;
}

// The sum of the Temme expansion at its shortest full-accuracy length: the l = 1 expansion, which
// also serves the general one when l is within 1e-3 of 1.
double temmeNearOne(double zz, double u) {
    const double c0 = hornerTimesZ(kD0, 7, zz) - kThird;
    const double c1 = hornerTimesZ(kD1, 6, zz) + kD10;
    const double c2 = hornerTimesZ(kD2, 5, zz) + kD20;
    const double c3 = hornerTimesZ(kD3, 4, zz) + kD30;
    const double c4 = hornerTimesZ(kD4, 2, zz) + kD40;
    const double c5 = hornerTimesZ(kD5, 2, zz) + kD50;
    const double c6 = kD6[0] * zz + kD60;
    return ((((((kD70 * u + c6) * u + c5) * u + c4) * u + c3) * u + c2) * u + c1) * u + c0;
}

// The pair from a Temme expansion's sum t: the smaller of P and Q is computed, the other is its
// complement.
void temmePair(double l, double c, double w, double t, double rta, double& ans, double& qans) {
    if (l >= 1.0) {
        qans = c * (w + kRootTwoPiInv * t / rta);
        ans = 0.5 + (0.5 - qans);
    } else {
        ans = c * (w - kRootTwoPiInv * t / rta);
        qans = 0.5 + (0.5 - ans);
    }
}

void setError(double& ans, double& qans) {
    ans = 2.0;
    qans = 2.0;
}

// How the ratio is computed: chosen from a and x, or DONE when the choice gave the pair itself.
enum GammaMethod {
    DONE,
    TAYLOR_P,
    ASYMPTOTIC_Q,
    TAYLOR_SMALL_X,
    FINITE_SUM,
    CONTINUED_FRACTION,
    TEMME,
    TEMME_L1
};

// The chosen method and the values it starts from.
struct GammaStart {
    GammaMethod method = DONE;
    double r = 0.0; // e^-x x^a / Gamma(a), the common factor
    double l = 0.0, s = 0.0, z = 0.0, y = 0.0, rta = 0.0;
    int halfSteps = 0; // finite sums: 2a = halfSteps * ... (i of the published routine)
    bool integerA = false;
};

// The method for a and x (both positive and finite) at the accuracy `iop`, with the values it
// starts from; where the choice finds the pair (an error, 0 or 1, a = 0.5) it sets ans and qans
// and answers DONE.
GammaStart chooseGammaMethod(double a, double x, int iop, double e, double& ans, double& qans) {
    const double e0 = kE00[iop - 1];
    const double x0 = kX00[iop - 1];
    GammaStart g;
    auto zeroOrOne = [&]() {
        if (x <= a) {
            ans = 0.0;
            qans = 1.0;
        } else {
            ans = 1.0;
            qans = 0.0;
        }
    };

    if (a < 1.0) {
        if (a == 0.5) {
            if (x < 0.25) {
                ans = cdf::errorFunction(std::sqrt(x));
                qans = 0.5 + (0.5 - ans);
            } else {
                qans = cdf::erfcScaled(0, std::sqrt(x));
                ans = 0.5 + (0.5 - qans);
            }
            return g;
        }
        if (x < 1.1) {
            g.method = TAYLOR_SMALL_X;
        } else {
            const double t1 = a * std::log(x) - x;
            const double u = a * std::exp(t1);
            if (u == 0.0) {
                ans = 1.0;
                qans = 0.0;
                return g;
            }
            g.r = u * (1.0 + cdf::gam1(a));
            g.method = CONTINUED_FRACTION;
        }
    } else if (a < kBig[iop - 1]) {
        const double twoa = a + a;
        const int m = static_cast<int>(twoa);
        if (a <= x && x < x0 && twoa == static_cast<double>(m)) {
            g.halfSteps = m / 2;
            g.integerA = a == static_cast<double>(g.halfSteps);
            g.method = FINITE_SUM;
        } else {
            const double t1 = a * std::log(x) - x;
            g.r = std::exp(t1) / mGamma(a);
            if (g.r == 0.0) {
                zeroOrOne();
                return g;
            }
            g.method = x <= std::max(a, 2.30258509299405e0) ? TAYLOR_P
                                                            : (x < x0 ? CONTINUED_FRACTION : ASYMPTOTIC_Q);
        }
    } else {
        g.l = x / a;
        if (g.l == 0.0) {
            ans = 0.0;
            qans = 1.0;
            return g;
        }
        g.s = 0.5 + (0.5 - g.l);
        g.z = cdf::xMinusOneMinusLn(g.l);
        if (g.z >= 700.0 / a) {
            if (std::fabs(g.s) <= 2.0 * e) {
                setError(ans, qans);
                return g;
            }
            zeroOrOne();
            return g;
        }
        g.y = a * g.z;
        g.rta = std::sqrt(a);
        if (std::fabs(g.s) <= e0 / g.rta) {
            g.method = TEMME_L1;
        } else if (std::fabs(g.s) <= 0.4) {
            g.method = TEMME;
        } else {
            const double t = (1.0 / a) * (1.0 / a);
            double t1 = (((0.75 * t - 1.0) * t + 3.5) * t - 105.0) / (a * 1260.0);
            t1 -= g.y;
            g.r = kRootTwoPiInv * g.rta * std::exp(t1);
            if (g.r == 0.0) {
                zeroOrOne();
                return g;
            }
            g.method = x <= std::max(a, 2.30258509299405e0) ? TAYLOR_P
                                                            : (x < x0 ? CONTINUED_FRACTION : ASYMPTOTIC_Q);
        }
    }
    return g;
}

// The Taylor series for P(a, x), with the common factor r.
void taylorSeriesP(double a, double x, double r, double acc, double& ans, double& qans) {
    double wk[20];
    double apn = a + 1.0;
    double t = x / apn;
    wk[0] = t;
    int n = 2;
    for (; n <= 20; ++n) {
        apn += 1.0;
        t *= x / apn;
        if (t <= 1.e-3)
            break;
        wk[n - 1] = t;
    }
    if (n > 20)
        n = 20;
    double sum = t;
    const double tol = 0.5 * acc;
    int terms = 0;
    do {
        apn += 1.0;
        t *= x / apn;
        sum += t;
        if (++terms > kGammaMaxTerms) {
            setError(ans, qans);
            return;
        }
    } while (t > tol);
    for (int m = n - 1; m >= 1; --m)
        sum += wk[m - 1];
    ans = r / a * (1.0 + sum);
    qans = 0.5 + (0.5 - ans);
}

// The asymptotic expansion for Q(a, x), with the common factor r.
void asymptoticSeriesQ(double a, double x, double r, double acc, double& ans, double& qans) {
    double wk[20];
    double amn = a - 1.0;
    double t = amn / x;
    wk[0] = t;
    int n = 2;
    for (; n <= 20; ++n) {
        amn -= 1.0;
        t *= amn / x;
        if (std::fabs(t) <= 1.e-3)
            break;
        wk[n - 1] = t;
    }
    if (n > 20)
        n = 20;
    double sum = t;
    int terms = 0;
    while (std::fabs(t) > acc) {
        amn -= 1.0;
        t *= amn / x;
        sum += t;
        if (++terms > kGammaMaxTerms) {
            setError(ans, qans);
            return;
        }
    }
    for (int m = n - 1; m >= 1; --m)
        sum += wk[m - 1];
    qans = r / x * (1.0 + sum);
    ans = 0.5 + (0.5 - qans);
}

// The finite sums for Q when a >= 1 and 2a is an integer.
void finiteSumQ(double x, const GammaStart& g, double& ans, double& qans) {
    double sum, t, c;
    int n;
    if (g.integerA) {
        sum = std::exp(-x);
        t = sum;
        n = 1;
        c = 0.0;
    } else {
        const double rtx = std::sqrt(x);
        sum = cdf::erfcScaled(0, rtx);
        t = std::exp(-x) / (kRootPi * rtx);
        n = 0;
        c = -0.5;
    }
    while (n != g.halfSteps) {
        ++n;
        c += 1.0;
        t = x * t / c;
        sum += t;
    }
    qans = sum;
    ans = 0.5 + (0.5 - qans);
}

// The general Temme expansion for large a.
void temmeGeneral(double a, const GammaStart& g, int iop, double e, double& ans, double& qans) {
    if (std::fabs(g.s) <= 2.0 * e && a * e * e > 3.28e-3) {
        setError(ans, qans);
        return;
    }
    const double c = std::exp(-g.y);
    const double w = 0.5 * cdf::erfcScaled(1, std::sqrt(g.y));
    const double u = 1.0 / a;
    double zz = std::sqrt(g.z + g.z);
    if (g.l < 1.0)
        zz = -zz;
    double t;
    if (iop == 1 && std::fabs(g.s) <= 1.e-3) {
        // the series of the l = 1 case serves here
        t = temmeNearOne(zz, u);
    } else if (iop == 1) {
        const double c0 = hornerTimesZ(kD0, 13, zz) - kThird;
        const double c1 = hornerTimesZ(kD1, 12, zz) + kD10;
        const double c2 = hornerTimesZ(kD2, 10, zz) + kD20;
        const double c3 = hornerTimesZ(kD3, 8, zz) + kD30;
        const double c4 = hornerTimesZ(kD4, 6, zz) + kD40;
        const double c5 = hornerTimesZ(kD5, 4, zz) + kD50;
        const double c6 = hornerTimesZ(kD6, 2, zz) + kD60;
        t = ((((((kD70 * u + c6) * u + c5) * u + c4) * u + c3) * u + c2) * u + c1) * u + c0;
    } else if (iop == 2) {
        const double c0 = hornerTimesZ(kD0, 6, zz) - kThird;
        const double c1 = hornerTimesZ(kD1, 4, zz) + kD10;
        const double c2 = kD2[0] * zz + kD20;
        t = (c2 * u + c1) * u + c0;
    } else {
        t = hornerTimesZ(kD0, 3, zz) - kThird;
    }
    temmePair(g.l, c, w, t, g.rta, ans, qans);
}

// The Temme expansion for large a and l = x / a near 1.
void temmeAtOne(double a, const GammaStart& g, int iop, double e, double& ans, double& qans) {
    if (a * e * e > 3.28e-3) {
        setError(ans, qans);
        return;
    }
    const double c = 0.5 + (0.5 - g.y);
    const double w = (0.5 - std::sqrt(g.y) * (0.5 + (0.5 - g.y / 3.0)) / kRootPi) / c;
    const double u = 1.0 / a;
    double zz = std::sqrt(g.z + g.z);
    if (g.l < 1.0)
        zz = -zz;
    double t;
    if (iop == 1) {
        t = temmeNearOne(zz, u);
    } else if (iop == 2) {
        const double c0 = hornerTimesZ(kD0, 2, zz) - kThird;
        const double c1 = kD1[0] * zz + kD10;
        t = (kD20 * u + c1) * u + c0;
    } else {
        t = kD0[0] * zz - kThird;
    }
    temmePair(g.l, c, w, t, g.rta, ans, qans);
}

} // namespace

void mIncompleteGammaPair(const double& a, const double& x, double& ans, double& qans, const INT4& ind) {
    const double e = mRealMachineParam(1);
    if (!(a >= 0.0 && x >= 0.0) || (a == 0.0 && x == 0.0) || std::isinf(a)) {
        setError(ans, qans);
        return;
    }
    if (std::isinf(x)) {
        ans = 1.0;
        qans = 0.0;
        return;
    }
    if (a * x == 0.0) {
        if (x <= a) {
            ans = 0.0;
            qans = 1.0;
        } else {
            ans = 1.0;
            qans = 0.0;
        }
        return;
    }
    int iop = ind + 1;
    if (iop != 1 && iop != 2)
        iop = 3;
    const double acc = std::max(kAcc0[iop - 1], e);
    const GammaStart g = chooseGammaMethod(a, x, iop, e, ans, qans);
    switch (g.method) {
    case DONE:
        return;
    case TAYLOR_P:
        taylorSeriesP(a, x, g.r, acc, ans, qans);
        return;
    case ASYMPTOTIC_Q:
        asymptoticSeriesQ(a, x, g.r, acc, ans, qans);
        return;
    case TAYLOR_SMALL_X:
        if (!cdf::gammaRatioTaylorSmallX(a, x, 3.0 * acc / (a + 1.0), ans, qans))
            setError(ans, qans);
        return;
    case FINITE_SUM:
        finiteSumQ(x, g, ans, qans);
        return;
    case CONTINUED_FRACTION:
        if (!cdf::gammaRatioContinuedFraction(a, x, g.r, std::max(5.0 * e, acc), ans, qans))
            setError(ans, qans);
        return;
    case TEMME:
        temmeGeneral(a, g, iop, e, ans, qans);
        return;
    case TEMME_L1:
        temmeAtOne(a, g, iop, e, ans, qans);
        return;
    }
}

// Distribution functions and quantiles built on the incomplete beta and gamma ratios: the normal
// distribution (AS 66), central and noncentral F, gamma and noncentral chi-square (Poisson
// mixtures), the noncentral t (AS 243), and the normal (AS 70), chi-square (AS 91) and Student t
// (ACM 396) quantiles.
#include "numeric/dist_kernels.h"

#include "base/missing_value.h"
#include "numeric/cdf_support.h"
#include "numeric/special_functions.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Terms of each sum of the noncentral F beyond which it counts as not converging: far more than
// the largest noncentrality accepted (4.294E9) needs, and a bound for larger ones, whose Poisson
// indices no longer change when stepped by 1.
constexpr double kMaxFTerms = 1.0E7;
// Terms of each sum of the noncentral chi-square.
constexpr int kMaxChiSquareTerms = 1000;
// A Poisson mixture sum ends when its terms have fallen below this part of the sum.
constexpr double kSeriesRelativeEnd = 1.0E-17;
// Iterations of the chi-square quantile's Newton start and Taylor steps.
constexpr int kMaxChiSquareSteps = 1000;

} // namespace

double mNormalTail(const double& x, const INT4& upper) {
    constexpr double ltone = 7.0, utzero = 18.66, con = 1.28;
    constexpr double p = 0.398942280444, q = 0.39990348504, r = 0.398942280385;
    constexpr double a1 = 5.75885480458, a2 = 2.62433121679, a3 = 5.92885724438;
    constexpr double b1 = -29.8213557807, b2 = 48.6959930692;
    constexpr double c1 = -3.8052E-8, c2 = 3.98064794E-4, c3 = -0.151679116635, c4 = 4.8385912808,
                     c5 = 0.742380924027, c6 = 3.99019417011;
    constexpr double d1 = 1.00000615302, d2 = 1.98615381364, d3 = 5.29330324926, d4 = -15.1508972451,
                     d5 = 30.789933034;
    bool up = upper != 0;
    double z = x;
    if (z < 0.0) {
        up = !up;
        z = -z;
    }
    double tail;
    if (z <= ltone || (up && z <= utzero)) {
        const double y = 0.5 * z * z;
        if (z > con)
            tail = r * std::exp(-y) /
                   (z + c1 + d1 / (z + c2 + d2 / (z + c3 + d3 / (z + c4 + d4 / (z + c5 + d5 / (z + c6))))));
        else
            tail = 0.5 - z * (p - q * y / (y + a1 + b1 / (y + a2 + b2 / (y + a3))));
    } else {
        tail = 0.0;
    }
    return up ? tail : 1.0 - tail;
}

double mNormalTailExact(const double& x, const INT4& upper) {
    if (std::isnan(x))
        return x;
    // z: the point whose upper tail is asked for
    const double z = upper != 0 ? x : -x;
    if (z < 0.0)
        return 1.0 - mNormalTailExact(-z, 1);
    if (z <= 5.0)
        return 0.5 * std::erfc(z * std::numbers::sqrt2 / 2.0);
    if (z > 40.0)
        return 0.0;
    // e^(-z*z/2) as e^(-h*h/2) e^(-(z - h)(z + h)/2), h = z to 1/16: both factors exact to rounding
    const double h = std::floor(z * 16.0) / 16.0;
    const double e = std::exp(-h * h / 2.0) * std::exp(-(z - h) * (z + h) / 2.0);
    return 0.5 * e * cdf::erfcScaled(1, z * std::numbers::sqrt2 / 2.0);
}

double mIncompleteBetaLower(const double& x, const double& a, const double& b, const double&, INT4&) {
    double w, w1;
    INT4 ierr;
    mIncompleteBetaRatio(a, b, x, 1.0 - x, w, w1, ierr);
    return w;
}

double mCentralFCdf(const double& f, const double& dfn, const double& dfd, bool upper) {
    if (f <= 0.0)
        return upper ? 1.0 : 0.0;
    const double prod = dfn * f;
    const double dsum = dfd + prod;
    double xx = dfd / dsum;
    double yy;
    if (xx > 0.5) {
        yy = prod / dsum;
        xx = 1.0 - yy;
    } else {
        yy = 1.0 - xx;
    }
    double w, w1;
    INT4 ierr;
    mIncompleteBetaRatio(dfd / 2.0, dfn / 2.0, xx, yy, w, w1, ierr);
    if (ierr != 0)
        return kMissingValue;
    return upper ? w : w1;
}

double mNoncentralFCdf(const double& f, const double& dfn, const double& dfd, const double& pnonc) {
    return mNoncentralFTail(f, dfn, dfd, pnonc, false);
}

double mNoncentralFTail(const double& f, const double& dfn, const double& dfd, const double& pnonc,
                        bool upper) {
    if (std::isnan(f) || std::isnan(dfn) || std::isnan(dfd) || std::isnan(pnonc))
        return kMissingValue;
    if (pnonc < 0.0)
        mPutInternalError("CDFLIB  ", "010750");
    if (f <= 0.0)
        return upper ? 1.0 : 0.0;
    if (pnonc < 1.0E-10) {
        if (!upper)
            return mCentralFCdf(f, dfn, dfd);
        return mCentralFCdf(f, dfn, dfd, true);
    }
    const double xnonc = pnonc / 2.0;
    if (xnonc > 2147000000.0)
        mPutInternalError("CDFLIB  ", "012450");
    // Poisson indices are kept as whole doubles: a noncentrality above the 32-bit range goes on
    // without overflow.
    double icent = std::trunc(xnonc);
    if (icent == 0.0)
        icent = 1.0;
    const double centwt = mPoissonMassRaw(icent, xnonc);

    const double prod = dfn * f;
    const double dsum = dfd + prod;
    double yy = dfd / dsum;
    double xx;
    if (yy > 0.5) {
        xx = prod / dsum;
        yy = 1.0 - xx;
    } else {
        xx = 1.0 - yy;
    }
    // The Poisson mixture sum over i of w(i) I_xx(dfn/2 + i, dfd/2) (or of the complements), from
    // the Poisson mode both ways, each until its terms fall and no longer change the result
    // relative to it (as the noncentral chi-square).
    double adn = dfn / 2.0 + icent;
    double aup = adn;
    const double b = dfd / 2.0;
    double betcent, betcent1;
    INT4 ierr;
    mIncompleteBetaRatio(adn, b, xx, yy, betcent, betcent1, ierr);
    if (ierr != 0)
        return kMissingValue;
    // I_x(a - 1, b) = I_x(a, b) + T(a - 1) and I_x(a + 1, b) = I_x(a, b) - T(a), with
    // T(a) = x^a y^b / (a B(a, b)); the complements move the other way
    const double sign = upper ? -1.0 : 1.0;
    double betdn = upper ? betcent1 : betcent;
    double betup = betdn;
    double sum = centwt * betdn;

    // backward from the central term
    double xmult = centwt;
    double i = icent;
    double dnterm = mBetaPowerTerm(adn, b, xx, yy) / adn;
    double terms = 0.0, last = sum;
    while (i > 0.0) {
        if (++terms > kMaxFTerms)
            return kMissingValue;
        xmult = xmult * i / xnonc;
        i = i - 1.0;
        adn = adn - 1.0;
        dnterm = (adn + 1.0) / ((adn + b) * xx) * dnterm;
        betdn = betdn + sign * dnterm;
        // a complement that has cancelled to nothing: the terms are below the rounding of the sum
        if (!(betdn > 0.0))
            break;
        const double term = xmult * betdn;
        sum = sum + term;
        if (term <= last && term <= kSeriesRelativeEnd * sum)
            break;
        last = term;
    }

    // forward from the central term
    i = icent + 1.0;
    xmult = centwt;
    last = centwt * betup;
    double upterm = mBetaPowerTerm(aup - 1.0, b, xx, yy) / (aup - 1.0); // aup > 1: icent >= 1
    terms = 0.0;
    for (;;) {
        if (++terms > kMaxFTerms)
            return kMissingValue;
        xmult = xmult * xnonc / i;
        i = i + 1.0;
        aup = aup + 1.0;
        upterm = (aup + b - 2.0) * xx / (aup - 1.0) * upterm;
        betup = betup - sign * upterm;
        if (!(betup > 0.0))
            break;
        const double term = xmult * betup;
        sum = sum + term;
        if (term <= last && term <= kSeriesRelativeEnd * sum)
            break;
        last = term;
    }
    return std::min(sum, 1.0);
}

double mGammaCdf(const double& x, const double& a) {
    if (x <= 0.0)
        return 0.0;
    double ans, qans;
    mIncompleteGammaPair(a, x, ans, qans, 0);
    return ans;
}

double mNoncentralChiSqCdf(const double& x, const double& df, const double& pnonc) {
    return mNoncentralChiSqTail(x, df, pnonc, false);
}

double mNoncentralChiSqTail(const double& x, const double& df, const double& pnonc, bool upper) {
    if (std::isnan(x) || std::isnan(df) || std::isnan(pnonc))
        return kMissingValue;
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    if (pnonc <= 1.0E-10) {
        double P = 0.0, Q = 0.0;
        mIncompleteGammaPair(df / 2.0, x / 2.0, P, Q, 0);
        return upper && P != 2.0 ? Q : P;
    }
    // The Poisson mixture sum over i of w(i) P(x/2, df/2 + i) (or of the complements Q), from the
    // Poisson mode both ways. Each sum goes on until its terms fall and no longer change the
    // result relative to it: in a far lower tail the terms of the lower indices are the whole
    // result, however small the central one, and in a far upper tail those of the higher ones.
    const double xnonc = pnonc / 2.0;
    double icent = std::trunc(xnonc);
    if (icent == 0.0)
        icent = 1.0;
    const double chid2 = x / 2.0;
    const double centwt = mPoissonMassRaw(icent, xnonc);
    double pcent = 0.0, qcent = 0.0;
    mIncompleteGammaPair((df + 2.0 * icent) / 2.0, chid2, pcent, qcent, 0);
    if (pcent == 2.0)
        return kMissingValue;
    double dfd2 = (df + 2.0 * icent) / 2.0;
    // adj = chid2^dfd2 e^-chid2 / Gamma(dfd2 + 1) = P(chid2, dfd2) - P(chid2, dfd2 + 1), which
    // Q(chid2, dfd2 + 1) - Q(chid2, dfd2) is as well
    const double centaj = mPoissonMassRaw(dfd2, chid2);
    const double sign = upper ? -1.0 : 1.0;
    const double cent = upper ? qcent : pcent;
    double sum = centwt * cent;

    // backward
    double sumadj = 0.0, adj = centaj, wt = centwt, i = icent, last = sum;
    int terms = 0;
    while (i > 0.0) {
        dfd2 = (df + 2.0 * i) / 2.0;
        adj = adj * dfd2 / chid2;
        sumadj = sumadj + adj;
        wt = wt * i / xnonc;
        // a complement that has cancelled to nothing: the terms are below the rounding of the sum
        const double rest = cent + sign * sumadj;
        if (!(rest > 0.0))
            break;
        const double term = wt * rest;
        sum = sum + term;
        i = i - 1.0;
        if (term <= last && term <= kSeriesRelativeEnd * sum)
            break;
        last = term;
        if (++terms > kMaxChiSquareTerms)
            return kMissingValue;
    }

    // forward
    sumadj = centaj;
    adj = centaj;
    wt = centwt;
    i = icent;
    last = centwt * cent;
    terms = 0;
    for (;;) {
        wt = wt * xnonc / (i + 1.0);
        const double rest = cent - sign * sumadj;
        if (!(rest > 0.0))
            break;
        const double term = wt * rest;
        sum = sum + term;
        i = i + 1.0;
        dfd2 = (df + 2.0 * i) / 2.0;
        adj = adj * chid2 / dfd2;
        sumadj = sumadj + adj;
        if (term <= last && term <= kSeriesRelativeEnd * sum)
            break;
        last = term;
        if (++terms > kMaxChiSquareTerms)
            return kMissingValue;
    }
    return std::min(sum, 1.0);
}

namespace {

// Gauss-Kronrod 15-point nodes on [-1, 1] (the positive half and 0) with their weights, and the
// weights of the embedded 7-point Gauss rule at the odd-numbered nodes.
constexpr double kKronrodNodes[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                     0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                     0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                     0.207784955007898467600689403773245, 0.0};
constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kGaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                     0.381830050505118944950369775488975,
                                     0.417959183673469387755102040816327};

// P(T' > s) for s > 0 and a negative noncentrality d, where the Poisson-mixture terms alternate in
// sign and cancel: T' > s needs Z + d > 0, so with w = Z + d the tail is the integral over w > 0
// of phi(w - d) P(df/2, df w^2 / (2 s^2)), every part of it positive. Adaptive Gauss-Kronrod
// panels until each panel's error estimate is below 1E-16 of the whole; M when they run out.
double negativeNoncentralityUpperTail(double s, double df, double d) {
    constexpr double rootTwoPiInv = 0.398942280401432677939946059934;
    constexpr int kMaxPanels = 4000;
    // phi(w - d) is below the smallest double beyond w - d = 38.6
    const double top = 38.6 + d;
    if (!(top > 0.0))
        return 0.0;
    const double shape = df / 2.0, scale = df / (2.0 * s * s);
    bool failed = false;
    auto f = [&](double w) {
        double P = 0.0, Q = 0.0;
        mIncompleteGammaPair(shape, scale * w * w, P, Q, 0);
        if (P == 2.0)
            failed = true;
        const double z = w - d;
        return rootTwoPiInv * std::exp(-0.5 * z * z) * P;
    };
    struct Panel {
        double a, b, value, error;
    };
    auto integrate = [&](double a, double b) {
        const double half = (b - a) / 2.0, mid = (a + b) / 2.0;
        double kronrod = kKronrodWeights[7] * f(mid), gauss = kGaussWeights[3] * f(mid);
        for (int i = 0; i < 7; ++i) {
            const double pair = f(mid - half * kKronrodNodes[i]) + f(mid + half * kKronrodNodes[i]);
            kronrod += kKronrodWeights[i] * pair;
            if (i % 2 == 1)
                gauss += kGaussWeights[i / 2] * pair;
        }
        return Panel{a, b, kronrod * half, std::fabs(kronrod - gauss) * half};
    };
    std::vector<Panel> panels;
    constexpr int kStartPanels = 16;
    for (int i = 0; i < kStartPanels; ++i)
        panels.push_back(integrate(top * i / kStartPanels, top * (i + 1) / kStartPanels));
    for (int round = 0; round < kMaxPanels; ++round) {
        double total = 0.0;
        std::size_t worst = 0;
        for (std::size_t i = 0; i < panels.size(); ++i) {
            total += panels[i].value;
            if (panels[i].error > panels[worst].error)
                worst = i;
        }
        if (failed)
            return kMissingValue;
        if (panels[worst].error <= 1.0E-16 * total || total == 0.0)
            return total;
        const Panel p = panels[worst];
        const double mid = (p.a + p.b) / 2.0;
        panels[worst] = integrate(p.a, mid);
        panels.push_back(integrate(mid, p.b));
    }
    return kMissingValue;
}

} // namespace

double mNoncentralTCdf(const double& t, const double& df, const double& delta, INT4& ifault) {
    const double missing = kMissingValue;
    if (!(df > 0.0) || std::isnan(t) || std::isnan(delta)) {
        ifault = 2;
        return missing;
    }
    ifault = 0;
    if (std::isinf(t))
        return t > 0.0 ? 1.0 : 0.0;
    constexpr double rootTwoOverPi = 0.79788456080286535588; // sqrt(2/pi)
    constexpr double lnRootPi = 0.57236494292470008707;      // ln sqrt(pi)
    constexpr double errmax = 1.0E-15;
    constexpr double itrmax = 2000.1;

    double del = delta;
    const bool negdel = t < 0.0;
    if (negdel)
        del = -del;
    // x = t^2 / (t^2 + df) and y = 1 - x, both from r = df / t^2: for a large |t| x rounds to 1
    // and 1 - x keeps none of y's digits (a t of -1E8 with half a degree of freedom gave 0
    // instead of 3.2E-5), and t^2 itself overflows beyond 1E154.
    double x = 0.0, y = 1.0;
    if (t != 0.0) {
        const double r = df / std::fabs(t) / std::fabs(t);
        if (std::isfinite(r)) {
            x = 1.0 / (1.0 + r);
            y = r / (1.0 + r);
        }
    }
    double sum = 0.0, en = 1.0, errbd = 0.0;
    if (x > 0.0) {
        const double lambda = del * del;
        const double e = -std::log(2.0) - lambda / 2.0;
        double p, s;
        if (e >= -709.0) {
            p = std::exp(-lambda / 2.0) / 2.0;
            s = 1.0;
        } else if (e >= -1418.0) {
            // the first Poisson weight underflows: run the series with weights scaled up by s
            p = std::exp(-709.0);
            s = std::exp(-709.0 - e);
        } else {
            const double r = del > 0.0 ? mNoncentralFCdf(t * t, 1.0, df, lambda) : 1.0;
            if (r == missing) {
                ifault = 2;
                return missing;
            }
            return negdel ? 1.0 - r : r;
        }
        double q = rootTwoOverPi * p * del;
        double sp = s / 2.0 - p;
        double a = 0.5;
        const double b = df / 2.0;
        const double rxb = std::pow(y, b);
        const double albeta = lnRootPi + mLogGamma(b) - mLogGamma(a + b);
        double xodd = 0.0, xoddComplement = 0.0;
        INT4 betaFault = 0;
        mIncompleteBetaRatio(a, b, x, y, xodd, xoddComplement, betaFault);
        if (lambda == 0.0 && betaFault == 0) {
            // The central t: the lower tail is half the complement of I_x(1/2, df/2), which the
            // ratio gives with its own digits; as 1 less the sum it had none below about 1E-16
            // (pt(-30, 200) is 2.9E-76, pt(-1E4, 3) 1.1E-12 to all digits).
            const double tail = 0.5 * xoddComplement;
            return negdel ? tail : 1.0 - tail;
        }
        if (negdel && del < 0.0) {
            const double r = negativeNoncentralityUpperTail(std::fabs(t), df, del);
            if (r == missing) {
                ifault = 2;
                return missing;
            }
            return std::min(r, 1.0);
        }
        if (negdel && betaFault == 0) {
            // P(T' > |t|) for del >= 0 (the lower tail at t < 0 of -del): the same mixture over the
            // complements 1 - I_x(j + 1/2, b) and 1 - I_x(j + 1, b), which grow with j by
            // additions only from I_y(b, 1/2) and y^b; the normal part cancels exactly, since the
            // q weights add up to erf(del / sqrt 2). Its rounding is that of terms as small as the
            // complements, so a far tail keeps its digits, where 1 less the lower sum kept none
            // below 1E-16.
            double codd = xoddComplement, ceven = rxb;
            double gOdd = 2.0 * mBetaPowerTerm(a, b, x, y), gEven = b * x * rxb;
            double tail = p * codd + q * ceven, last = std::fabs(tail);
            for (double j = 1.0; j <= itrmax; j += 1.0) {
                a = a + 1.0;
                codd = codd + gOdd;
                ceven = ceven + gEven;
                gOdd = gOdd * x * (a + b - 1.0) / a;
                gEven = gEven * x * (a + b - 0.5) / (a + 0.5);
                p = p * lambda / (2.0 * j);
                q = q * lambda / (2.0 * j + 1.0);
                const double term = p * codd + q * ceven;
                tail = tail + term;
                // past the Poisson mode the weights fall geometrically and the complements are
                // at most 1
                const double size = std::fabs(term);
                if ((size <= last && size <= 1.0E-17 * std::fabs(tail) && j > lambda / 2.0) ||
                    (p == 0.0 && q == 0.0))
                    return std::clamp(tail / s, 0.0, 1.0);
                last = size;
            }
            ifault = 1;
            return missing;
        }
        double godd = 2.0 * rxb * std::exp(a * std::log(x) - albeta);
        double xeven = 1.0 - rxb;
        double geven = b * x * rxb;
        sum = p * xodd + q * xeven;
        do {
            a = a + 1.0;
            xodd = xodd - godd;
            xeven = xeven - geven;
            godd = godd * x * (a + b - 1.0) / a;
            geven = geven * x * (a + b - 0.5) / (a + 0.5);
            p = p * lambda / (2.0 * en);
            q = q * lambda / (2.0 * en + 1.0);
            sp = sp - p;
            en = en + 1.0;
            sum = sum + p * xodd + q * xeven;
            errbd = 2.0 * sp * (xodd - godd);
        } while (errbd > errmax && en <= itrmax && !(p == 0.0 && q == 0.0));
        sum = sum / s;
    }
    // For a negative t the result is 1 less this sum, and the few parts in 1E9 that AS 66 is off
    // by were the whole of a far lower tail (5.9946E-9 for 5.9965E-9 at t = -30 with 5 degrees
    // of freedom and delta 1.5; 6.7E-9 for 1.3E-13 at t = -1E4 with 3 and delta 1): there the
    // normal tail comes from the complementary error function, correct to the last digits.
    if (negdel)
        sum = 1.0 - (sum + 0.5 * std::erfc(del / std::numbers::sqrt2));
    else
        sum = sum + mNormalTailExact(del, 1);
    if (en > itrmax)
        ifault = 1;
    else if (!(errbd <= 1.0E-13))
        ifault = 2;
    return ifault != 0 ? missing : sum;
}

double mIncompleteGammaLower(const double& x, const double& a, INT4& status) {
    status = 0;
    if (!(a > 0.0)) {
        status = 1;
        return 0.0;
    }
    if (!(x >= 0.0)) {
        status = 2;
        return 0.0;
    }
    double ans, qans;
    mIncompleteGammaPair(a, x, ans, qans, 0);
    if (ans == 2.0) {
        status = 3;
        return 0.0;
    }
    return ans;
}

double mQuickNormalQuantile(const double& p, INT4& ifault) {
    constexpr double lim = 1.0E-20;
    constexpr double p0 = -0.322232431088, p1 = -1.0, p2 = -0.342242088547, p3 = -0.0204231210245,
                     p4 = -0.453642210148E-4;
    constexpr double q0 = 0.0993484626060, q1 = 0.588581570495, q2 = 0.531103462366, q3 = 0.103537752850,
                     q4 = 0.38560700634E-2;
    ifault = 0;
    double ps = p;
    if (ps > 0.5)
        ps = 1.0 - ps;
    if (!(ps >= lim)) {
        ifault = 1;
        return p > 0.5 ? 1.0E35 : -1.0E35;
    }
    if (ps == 0.5)
        return 0.0;
    const double yi = std::sqrt(std::log(1.0 / (ps * ps)));
    const double z = yi + ((((yi * p4 + p3) * yi + p2) * yi + p1) * yi + p0) /
                              ((((yi * q4 + q3) * yi + q2) * yi + q1) * yi + q0);
    return p < 0.5 ? -z : z;
}

double mChiSquareQuantile(const double& p, const double& v, INT4& ifault) {
    constexpr double aa = 0.6931471805; // ln 2
    constexpr double e = 0.5E-6;
    constexpr double pmin = 0.000002, pmax = 0.999998;
    const double fail = -1.0;
    if (!(p >= pmin && p <= pmax)) {
        ifault = 1;
        return fail;
    }
    if (!(v > 0.0)) {
        ifault = 2;
        return fail;
    }
    ifault = 0;
    const double xx = 0.5 * v;
    const double c = xx - 1.0;
    const double g = mLogGamma(v / 2.0);
    double ch;
    if (v < -1.24 * std::log(p)) {
        // starting value for small chi-square
        ch = std::pow(p * xx * std::exp(g + xx * aa), 1.0 / xx);
        if (ch - e < 0.0)
            return ch;
    } else if (v <= 0.32) {
        // Newton steps for small v
        ch = 0.4;
        const double a = std::log(1.0 - p);
        double q;
        int steps = 0;
        do {
            if (++steps > kMaxChiSquareSteps) {
                ifault = 4;
                return fail;
            }
            q = ch;
            const double p1 = 1.0 + ch * (4.67 + ch);
            const double p2 = ch * (6.73 + ch * (6.66 + ch));
            const double t = -0.5 + (4.67 + 2.0 * ch) / p1 - (6.73 + ch * (13.32 + 3.0 * ch)) / p2;
            ch = ch - (1.0 - std::exp(a + g + 0.5 * ch + c * aa) * p2 / p1) / t;
        } while (!(std::fabs(q / ch - 1.0) <= 0.01));
    } else {
        // Wilson and Hilferty
        INT4 normalFault;
        const double x = mQuickNormalQuantile(p, normalFault);
        const double p1 = 0.222222 / v;
        ch = v * std::pow(x * std::sqrt(p1) + 1.0 - p1, 3.0);
        if (ch > 2.2 * v + 6.0)
            ch = -2.0 * (std::log(1.0 - p) - c * std::log(0.5 * ch) + g);
    }
    // seven-term Taylor steps
    double q;
    int steps = 0;
    do {
        if (++steps > kMaxChiSquareSteps) {
            ifault = 4;
            return fail;
        }
        q = ch;
        const double p1 = 0.5 * ch;
        INT4 status;
        const double p2 = p - mIncompleteGammaLower(p1, xx, status);
        if (status != 0) {
            ifault = 3;
            return fail;
        }
        const double t = p2 * std::exp(xx * aa + g + p1 - c * std::log(ch));
        const double b = t / ch;
        const double a = 0.5 * t - b * c;
        const double s1 = (210.0 + a * (140.0 + a * (105.0 + a * (84.0 + a * (70.0 + 60.0 * a))))) / 420.0;
        const double s2 = (420.0 + a * (735.0 + a * (966.0 + a * (1141.0 + 1278.0 * a)))) / 2520.0;
        const double s3 = (210.0 + a * (462.0 + a * (707.0 + 932.0 * a))) / 2520.0;
        const double s4 =
            (252.0 + a * (672.0 + 1182.0 * a) + c * (294.0 + a * (889.0 + 1740.0 * a))) / 5040.0;
        const double s5 = (84.0 + 264.0 * a + c * (175.0 + 606.0 * a)) / 2520.0;
        const double s6 = (120.0 + c * (346.0 + 127.0 * c)) / 5040.0;
        ch =
            ch + t * (1.0 + 0.5 * t * s1 - b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
    } while (!(std::fabs(q / ch - 1.0) <= e));
    return ch;
}

namespace {
// Newton steps on the exact two-sided tail P(|T| > t) = I_x(n/2, 1/2), x = n / (n + t^2), from
// Hill's approximation: his value is good to 1E-6 to 1E-8 relative only (7E-6 at 3 degrees of
// freedom), which shows in the last digits of intervals printed to six or more figures. A step
// that fails or leaves the positive axis keeps the value reached.
double polishTQuantile(double q, INT4 n, double t) {
    const double half = n / 2.0;
    const double logScale = mLogGamma(half + 0.5) - mLogGamma(half) - 0.5 * std::log(n * std::numbers::pi);
    for (int step = 0; step < 4; ++step) {
        const double t2 = t * t;
        double tail = 0.0, rest = 0.0;
        INT4 fault = 0;
        mIncompleteBetaRatio(half, 0.5, n / (n + t2), t2 / (n + t2), tail, rest, fault);
        if (fault != 0)
            break;
        const double density = std::exp(logScale - (half + 0.5) * std::log1p(t2 / n));
        if (!(density > 0.0))
            break;
        const double next = t + (tail - q) / (2.0 * density);
        if (!std::isfinite(next) || !(next > 0.0))
            break;
        const bool settled = std::fabs(next - t) <= 1e-15 * t;
        t = next;
        if (settled)
            break;
    }
    return t;
}
} // namespace

double mTQuantileHill(const double& q, const INT4& n) {
    if (n == 2)
        return std::sqrt(2.0 / (q * (2.0 - q)) - 2.0);
    if (n == 1) {
        const double h = q * std::numbers::pi / 2.0;
        return std::cos(h) / std::sin(h);
    }
    const double a = 1.0 / (n - 0.5);
    const double b = 48.0 / (a * a);
    double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
    const double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * std::numbers::pi / 2.0) * n;
    double y = std::pow(d * q, 2.0 / n);
    if (y > a + 0.05) {
        // expansion about the normal deviate
        INT4 fault;
        const double x = mQuickNormalQuantile(q / 2.0, fault);
        y = x * x;
        if (n < 5)
            c = c + 0.3 * (n - 4.5) * (x + 0.6);
        c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
        y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
        y = a * y * y;
        y = y > 0.002 ? std::exp(y) - 1.0 : y + y * y / 2.0;
    } else {
        y = ((1.0 / (((n + 6.0) / (n * y) - 0.089 * d - 0.822) * (n + 2.0) * 3.0) + 0.5 / (n + 4.0)) * y -
             1.0) *
                (n + 1.0) / (n + 2.0) +
            1.0 / y;
    }
    const double t = std::sqrt(n * y);
    return q > 0.0 && q < 1.0 && t > 0.0 && std::isfinite(t) ? polishTQuantile(q, n, t) : t;
}

#include "numeric/critical_value_integrals.h"

#include "numeric/dist_kernels.h"
#include "numeric/special_functions.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kNodes = 48;
constexpr double kDfLimit = 240.0; // above it s is taken as known
constexpr double kProbabilityTolerance = 1E-4;
constexpr double kBracketTolerance = 5E-4;
constexpr INT4 kMaxSteps = 9;
constexpr int kNormalTableSize = 141;

struct Tables {
    double sqrt2 = std::numbers::sqrt2;
    double legendreX[kNodes]; // Gauss-Legendre nodes on (-1, 1)
    double legendreW[kNodes]; // their weights, summing to 2
    double hermiteZ[kNodes];  // Gauss-Hermite nodes for the standard normal weight
    double hermiteW[kNodes];  // their weights, summing to 1
    double phi[kNormalTableSize];

    Tables() {
        buildLegendre();
        buildHermite();
        // Phi at j/40 (j = 0..100) and 2.5 + (j - 100)/20 (j = 101..140), to six decimals
        for (int j = 0; j < kNormalTableSize; ++j) {
            const double x = j <= 100 ? j / 40.0 : 2.5 + (j - 100) / 20.0;
            phi[j] = std::round(0.5 * std::erfc(-x / std::numbers::sqrt2) * 1E6) / 1E6;
        }
    }

    // Newton's method on the Legendre polynomial from the usual cosine starts.
    void buildLegendre() {
        for (int i = 0; i < kNodes / 2; ++i) {
            double z = std::cos(std::numbers::pi * (i + 0.75) / (kNodes + 0.5));
            double derivative = 1.0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p1 = 1.0, p2 = 0.0;
                for (int j = 1; j <= kNodes; ++j) {
                    const double p3 = p2;
                    p2 = p1;
                    p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
                }
                derivative = kNodes * (z * p1 - p2) / (z * z - 1.0);
                const double previous = z;
                z = previous - p1 / derivative;
                if (std::fabs(z - previous) <= 1E-15)
                    break;
            }
            legendreX[i] = z;
            legendreX[kNodes - 1 - i] = -z;
            legendreW[i] = legendreW[kNodes - 1 - i] = 2.0 / ((1.0 - z * z) * derivative * derivative);
        }
    }

    // Newton's method on the orthonormal Hermite functions (weight exp(-x^2)), then scaled to the
    // standard normal weight.
    void buildHermite() {
        const double piToMinusQuarter = 0.7511255444649425;
        double x[kNodes], w[kNodes];
        double z = 0.0;
        for (int i = 0; i < kNodes / 2; ++i) {
            if (i == 0)
                z = std::sqrt(2.0 * kNodes + 1.0) - 1.85575 * std::pow(2.0 * kNodes + 1.0, -0.16667);
            else if (i == 1)
                z -= 1.14 * std::pow(static_cast<double>(kNodes), 0.426) / z;
            else if (i == 2)
                z = 1.86 * z - 0.86 * x[0];
            else if (i == 3)
                z = 1.91 * z - 0.91 * x[1];
            else
                z = 2.0 * z - x[i - 2];
            double derivative = 1.0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p1 = piToMinusQuarter, p2 = 0.0;
                for (int j = 1; j <= kNodes; ++j) {
                    const double p3 = p2;
                    p2 = p1;
                    p1 = z * std::sqrt(2.0 / j) * p2 - std::sqrt((j - 1.0) / j) * p3;
                }
                derivative = std::sqrt(2.0 * kNodes) * p2;
                const double previous = z;
                z = previous - p1 / derivative;
                if (std::fabs(z - previous) <= 1E-14)
                    break;
            }
            x[i] = z;
            w[i] = 2.0 / (derivative * derivative);
        }
        for (int i = 0; i < kNodes / 2; ++i) {
            hermiteZ[i] = std::numbers::sqrt2 * x[i];
            hermiteZ[kNodes - 1 - i] = -hermiteZ[i];
            hermiteW[i] = hermiteW[kNodes - 1 - i] = w[i] / std::sqrt(std::numbers::pi);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

double upperTail(const Tables& t, double x) {
    const double a = std::fabs(x);
    const double pos = a <= 2.5 ? 40.0 * a : 20.0 * (a - 2.5) + 100.0;
    double phi = 1.0;
    if (pos < kNormalTableSize - 1) {
        const int j = static_cast<int>(pos);
        phi = t.phi[j] + (t.phi[j + 1] - t.phi[j]) * (pos - j);
    }
    if (x < 0.0)
        phi = 1.0 - phi;
    return 1.0 - phi;
}

double integerPower(double x, INT4 n) {
    double result = 1.0;
    for (; n > 0; n >>= 1) {
        if (n & 1)
            result *= x;
        x *= x;
    }
    return result;
}

// Shared loop of the many-to-one integrands; `twoSided` selects the factor per group.
double manyToOne(bool twoSided, double cs, const double* lambda, const double* mu, const INT4* counts,
                 INT4 groups) {
    const Tables& t = tables();
    double sum = 0.0;
    for (int i = 0; i < kNodes; ++i) {
        double product = 1.0;
        for (INT4 g = 0; g < groups; ++g) {
            const double lz = lambda[g] * t.hermiteZ[i];
            double factor = upperTail(t, -(lz + cs) * mu[g]);
            if (twoSided)
                factor -= upperTail(t, -(lz - cs) * mu[g]);
            product *= integerPower(factor, counts[g]);
        }
        sum += t.hermiteW[i] * product;
    }
    return sum;
}

double sign(double f) {
    return f < 0.0 ? -1.0 : 1.0;
}

// exp(ln p / m): the confidence of each of m independent comparisons.
double sidak(double p, INT4 m) {
    return std::exp(std::log(p) / m);
}

double normalQuantile(double p) {
    INT4 fault = 0;
    return mQuickNormalQuantile(p, fault);
}

} // namespace

void mInitCriticalValueConstants() {
    tables();
}

void mTukeyCriticalBracket(const INT4& k, const double& p, const INT4& df, const double& dfReal, double& out1,
                           double& out2) {
    const double pm = sidak(p, k * (k - 1) / 2);
    if (dfReal <= kDfLimit) {
        out2 = mTQuantileHill(1.0 - p, df);
        out1 = mTQuantileHill(1.0 - pm, df);
    } else {
        out2 = normalQuantile((1.0 + p) / 2.0);
        out1 = normalQuantile((1.0 + pm) / 2.0);
    }
}

void mOneSidedCriticalBracket(const INT4& k, const double& p, const INT4& df, const double& dfReal,
                              double& out1, double& out2) {
    const double pm = sidak(p, k - 1);
    if (dfReal <= kDfLimit) {
        out2 = mTQuantileHill(2.0 * (1.0 - p), df);
        out1 = mTQuantileHill(2.0 * (1.0 - pm), df);
    } else {
        out2 = normalQuantile(p);
        out1 = normalQuantile(pm);
    }
}

void mDunnettCriticalBracket(const INT4& k, const double& p, const INT4& df, const double& dfReal,
                             double& out1, double& out2) {
    const double pm = sidak(p, k - 1);
    if (dfReal <= kDfLimit) {
        out2 = mTQuantileHill(1.0 - p, df);
        out1 = mTQuantileHill(1.0 - pm, df);
    } else {
        out2 = normalQuantile((1.0 + p) / 2.0);
        out1 = normalQuantile((1.0 + pm) / 2.0);
    }
}

void mSolveCriticalValue(ComparisonIntegrand integrand, const INT4& a2, const double* a3, const double* a4,
                         const INT4* a5, const INT4& a6, const double& dfReal, const double& upperLimit,
                         const double& target, double& x1, double& x2, double& root, INT4& status,
                         INT4& iterations) {
    auto f = [&](double x) {
        return mStudentizedProbability(integrand, a2, a3, a4, a5, a6, x, dfReal, upperLimit) - target;
    };
    auto bracketNarrow = [&] { return std::fabs(x2 - x1) / 2.0 <= kBracketTolerance; };
    status = 0;
    iterations = 0;
    double f1 = f(x1);
    if (std::fabs(f1) <= kProbabilityTolerance && bracketNarrow()) {
        root = x1;
        status = CRITICAL_FIRST_START;
        return;
    }
    const double s1 = sign(f1);
    double f2 = f(x2);
    if (std::fabs(f2) <= kProbabilityTolerance && bracketNarrow()) {
        root = x2;
        status = CRITICAL_SECOND_START;
        return;
    }
    if (a2 != 2 && f2 * s1 > 0.0) {
        status = CRITICAL_NO_BRACKET;
        return;
    }
    root = x1;
    double fr = f1;
    for (INT4 step = 1; step <= kMaxSteps; ++step) {
        if ((std::fabs(fr) <= kProbabilityTolerance && bracketNarrow()) || f1 == f2) {
            status = CRITICAL_CONVERGED;
            return;
        }
        root = (f1 * x2 - f2 * x1) / (f1 - f2);
        const double previousSign = sign(fr);
        fr = f(root);
        iterations = step;
        if (fr * s1 < 0.0) {
            x2 = root;
            f2 = fr;
            if (fr * previousSign > 0.0)
                f1 /= 2.0;
        } else {
            x1 = root;
            f1 = fr;
            if (fr * previousSign > 0.0)
                f2 /= 2.0;
        }
    }
    status = CRITICAL_FIRST_START;
}

double mStudentizedProbability(ComparisonIntegrand integrand, const INT4& a2, const double* a3,
                               const double* a4, const INT4* a5, const INT4& a6, const double& c,
                               const double& dfReal, const double& upperLimit) {
    if (dfReal > kDfLimit)
        return integrand(a2, c, 1.0, a3, a4, a5, a6);
    const Tables& t = tables();
    const double r = std::sqrt(dfReal);
    const double logGamma = mLogGamma(dfReal / 2.0);
    INT4 fault = 0;
    const double lowQuantile = mChiSquareQuantile(5E-6, dfReal, fault);
    const double lo = fault == 0 ? std::sqrt(0.5 * lowQuantile) : 0.0;
    double hi = upperLimit;
    if (hi < 0.0) {
        const double highQuantile = mChiSquareQuantile(0.999995, dfReal, fault);
        hi = std::sqrt(0.5 * (fault == 0 ? highQuantile : dfReal + 20.0 * std::sqrt(2.0 * dfReal) + 50.0));
    }
    const double width = hi - lo;
    double sum = 0.0;
    for (int i = 0; i < kNodes; ++i) {
        const double u = (t.legendreX[i] + 1.0) * width / 2.0 + lo;
        const double s = u * t.sqrt2 / r;
        sum += t.legendreW[i] * width * integrand(a2, c, s, a3, a4, a5, a6) *
               std::exp((dfReal - 1.0) * std::log(u) - u * u - logGamma);
    }
    return sum;
}

double mRangeIntegrand(const INT4& k, const double& c, const double& s, const double* a3, const double* a4,
                       const INT4*, const INT4&) {
    const Tables& t = tables();
    double sum = 0.0;
    for (int i = 0; i < kNodes; ++i) {
        const double az = a3[0] * t.hermiteZ[i];
        const double inner = upperTail(t, -az * a4[0]) - upperTail(t, -(az - c * s) * a4[0]);
        sum += t.hermiteW[i] * integerPower(inner, k - 1);
    }
    return k * sum;
}

double mOneSidedIntegrand(const INT4&, const double& c, const double& s, const double* lambda,
                          const double* mu, const INT4* counts, const INT4& groups) {
    return manyToOne(false, c * s, lambda, mu, counts, groups);
}

double mDunnettIntegrand(const INT4&, const double& c, const double& s, const double* lambda,
                         const double* mu, const INT4* counts, const INT4& groups) {
    return manyToOne(true, c * s, lambda, mu, counts, groups);
}

void mNormalUpperTails(const INT4& n, const double* x, double* q) {
    const Tables& t = tables();
    for (INT4 i = 0; i < n; ++i)
        q[i] = upperTail(t, x[i]);
}

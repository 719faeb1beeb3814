#include "stats/reliability/life_characteristics.h"

#include "base/missing_value.h"
#include "numeric/guarded.h"
#include "numeric/special_functions.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_utilities.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kEuler = 0.5772; // four decimals, as the published formulas use it
const double kLn10 = std::log(10.0);

bool missing(double x) {
    return mIsLifeMissing(std::fabs(x));
}

double G(double x) {
    return mGamma(x);
}

// The digamma function and the derivative of the gamma function, each evaluation printed when
// the diagnostic lines are asked for.
class Derivatives {
public:
    explicit Derivatives(bool print) : print_(print) {}
    double digamma(double x) const { return shown("Derivative of log gamma function", x, mDigamma(x)); }
    double dG(double x) const { return shown("Derivative of gamma function", x, mGammaDerivative(x)); }

private:
    double shown(const char* what, double x, double value) const {
        if (print_) {
            mLinePutText(what);
            mLineEnd();
            mLinePutText("X = ");
            mLinePutFixed(x, 20, 10);
            mLineSkip(2);
            mLinePutText("Function = ");
            mLinePutFixed(value, 20, 10);
            mLineEnd();
        }
        return value;
    }
    bool print_;
};

// sqrt(V11 + 2 d V12 + d^2 V22), or sqrt(V11) with a fixed scale.
double seFromDerivative(double d, const std::vector<double>& V, bool scaleFixed) {
    if (scaleFixed || V.size() < 3)
        return V.empty() ? kMissingValue : std::sqrt(std::max(V[0], 0.0));
    if (missing(d))
        return kMissingValue;
    return std::sqrt(std::max(V[0] + 2.0 * d * V[1] + d * d * V[2], 0.0));
}

// A quantity c with the standard error s of ln c.
LifeEstimate logScaleLimits(double c, double s, double z) {
    LifeEstimate e;
    e.estimate = missing(c) ? kMissingValue : c;
    if (missing(c) || c == 0.0 || !std::isfinite(c) || missing(s))
        return e;
    e.se = s * c;
    e.lower = std::exp(std::log(c) - z * s);
    e.upper = std::exp(std::log(c) + z * s);
    return e;
}

// sqrt(V22)/sigma: the standard error of ln sigma (quantities proportional to sigma).
double scaleOnly(const std::vector<double>& V, double sigma, bool scaleFixed) {
    if (scaleFixed || V.size() < 3)
        return kMissingValue;
    return std::sqrt(std::max(V[2], 0.0)) / sigma;
}

void putRow(const char* label, const LifeEstimate& e, INT4 side) {
    std::string text = label;
    text.resize(26, ' ');
    mLinePutText(text);
    const auto put = [](double v) {
        mLinePutFixed(v, 10, mChooseDecimals(v, 7));
        mLineSkip(2);
    };
    put(e.estimate);
    put(e.se);
    if (side == LIFE_TWO_SIDED) {
        put(e.lower);
        put(e.upper);
    } else {
        mLineSkip(6);
        put(side == LIFE_LOWER_BOUND ? e.lower : e.upper);
    }
    mLineEnd();
}

} // namespace

LifeCharacteristics mLifeCharacteristics(const LifeFittedModel& model, bool scaleFixed, double z,
                                         const LifeFiducialTerms* fiducial, bool diagnostic) {
    LifeCharacteristics out;
    const Derivatives D(diagnostic);
    const auto dG = [&D](double x) { return D.dG(x); };
    const INT4 code = model.distribution;
    const double mu = model.theta[0];
    const double s = model.theta.size() > 1 ? model.theta[1] : 1.0;
    // the covariance of (mu, sigma); with a fixed scale only var(mu)
    const std::vector<double>& V = model.covariance;
    LifeFittedModel point = model;
    point.lowerBoundOnly = false;

    double mean = kMissingValue, sd = kMissingValue, dMean = kMissingValue, dSd = kMissingValue;
    const double em = mExpOrMissing(mu);
    switch (code) {
    case LIFE_NORMAL:
        mean = mu;
        sd = s;
        dMean = 0.0;
        break;
    case LIFE_LOGNORMAL:
    case LIFE_LOGNORMAL10: {
        const double m = code == LIFE_LOGNORMAL ? mu : mu * kLn10;
        const double k = code == LIFE_LOGNORMAL ? s : s * kLn10;
        const double base = mExpOrMissing(m + k * k / 2.0);
        const double e = std::exp(k * k);
        mean = base;
        sd = missing(base) ? kMissingValue : base * std::sqrt(std::fabs(e - 1.0));
        dMean = k;
        dSd = e == 1.0 ? kMissingValue : k + k * e / (e - 1.0);
        break;
    }
    case LIFE_LOGISTIC:
        mean = mu;
        sd = std::sqrt(std::fabs(s * s * std::numbers::pi * std::numbers::pi / 3.0));
        dMean = 0.0;
        break;
    case LIFE_LOGLOGISTIC:
        if (s < 1.0 && !missing(em)) {
            mean = em * G(1.0 + s) * G(1.0 - s);
            dMean = D.digamma(1.0 + s) - D.digamma(1.0 - s);
        }
        if (s < 0.5 && !missing(em)) {
            const double A = G(1 + 2 * s) * G(1 - 2 * s) - std::pow(G(1 + s), 2) * std::pow(G(1 - s), 2);
            sd = std::sqrt(std::fabs(std::exp(2 * mu) * A));
            if (A != 0.0)
                dSd = (dG(1 + 2 * s) * G(1 - 2 * s) - G(1 + 2 * s) * dG(1 - 2 * s) -
                       G(1 + s) * dG(1 + s) * std::pow(G(1 - s), 2) +
                       std::pow(G(1 + s), 2) * G(1 - s) * dG(1 - s)) /
                      A;
        }
        break;
    case LIFE_WEIBULL:
        if (!missing(em)) {
            mean = em * G(1.0 + s);
            const double A = G(1 + 2 * s) - std::pow(G(1 + s), 2);
            sd = std::sqrt(std::fabs(std::exp(2 * mu) * A));
            dMean = D.digamma(1.0 + s);
            if (A != 0.0)
                dSd = (dG(1 + 2 * s) - G(1 + s) * dG(1 + s)) / A;
        }
        break;
    case LIFE_EXTREME_VALUE:
        mean = mu - kEuler * s;
        sd = std::sqrt(std::fabs(s * s * std::numbers::pi * std::numbers::pi / 6.0));
        dMean = -kEuler;
        break;
    case LIFE_EXPONENTIAL:
        mean = sd = em;
        dMean = dSd = 0.0;
        break;
    default:
        mPutInternalError("LUTILITY", "588850");
        return out;
    }

    const bool logCode = mIsLogLocationScale(code);
    const double ln10 = code == LIFE_LOGNORMAL10 ? kLn10 : 1.0;
    // mean
    const double sMean = seFromDerivative(dMean, V, scaleFixed);
    if (logCode) {
        out.values[LIFE_MEAN] = logScaleLimits(mean, missing(sMean) ? kMissingValue : sMean * ln10, z);
    } else {
        LifeEstimate& e = out.values[LIFE_MEAN];
        e.estimate = mean;
        if (!missing(sMean) && !missing(mean)) {
            e.se = sMean;
            e.lower = mean - z * sMean;
            e.upper = mean + z * sMean;
        }
    }
    // standard deviation
    double sSd = logCode ? seFromDerivative(dSd, V, scaleFixed) : scaleOnly(V, s, scaleFixed);
    if (logCode && !missing(sSd))
        sSd *= ln10;
    out.values[LIFE_STDDEV] = logScaleLimits(sd, sSd, z);
    // quartiles
    out.values[LIFE_MEDIAN] = mEvaluatePercentileLimits(point, 0.5, z, fiducial);
    out.values[LIFE_Q1] = mEvaluatePercentileLimits(point, 0.25, z, fiducial);
    out.values[LIFE_Q3] = mEvaluatePercentileLimits(point, 0.75, z, fiducial);
    const double q1 = out.values[LIFE_Q1].estimate, q3 = out.values[LIFE_Q3].estimate;
    const double iqr = missing(q1) || missing(q3) ? kMissingValue : q3 - q1;
    double sIqr = kMissingValue;
    if (code == LIFE_EXPONENTIAL) {
        sIqr = seFromDerivative(0.0, V, true);
    } else if (logCode) {
        if (!missing(iqr) && q3 != q1) {
            const double a = mStdQuantileByCode(code, 0.75), b = mStdQuantileByCode(code, 0.25);
            sIqr = seFromDerivative((a * q3 - b * q1) / (q3 - q1), V, scaleFixed);
            if (!missing(sIqr))
                sIqr *= ln10;
        }
    } else {
        sIqr = scaleOnly(V, s, scaleFixed);
    }
    out.values[LIFE_IQR] = logScaleLimits(iqr, sIqr, z);

    if (model.lowerBoundOnly)
        for (LifeEstimate& e : out.values)
            e = LifeEstimate{kMissingValue, kMissingValue, e.estimate, kMissingValue};
    return out;
}

namespace {

void printHeading(INT4 side, double confidence, bool fiducial) {
    mLineSkip(40);
    mLinePutText("Standard");
    mLineSkip(6);
    if (fiducial) {
        mLineSkip(1);
        mLinePutFixed(confidence, 4, 1);
        mLinePutText("% Fiducial CI");
    } else {
        if (side == LIFE_TWO_SIDED)
            mLineSkip(2);
        mLinePutFixed(confidence, 4, 1);
        mLinePutText(side == LIFE_TWO_SIDED ? "% Normal CI" : "% Normal Bound");
    }
    mLineEnd();
    mLineSkip(28);
    mLinePutText("Estimate");
    mLineSkip(7);
    mLinePutText("Error");
    mLineSkip(7);
    if (side == LIFE_TWO_SIDED) {
        mLinePutText("Lower");
        mLineSkip(7);
        mLinePutText("Upper");
    } else {
        mLineSkip(6);
        mLinePutText(side == LIFE_LOWER_BOUND ? "Lower" : "Upper");
    }
    mLineEnd();
}

} // namespace

void mPrintCharacteristics(const LifeCharacteristics& c, INT4 side, double confidence,
                           bool toleranceDistribution, bool fiducialQuartiles) {
    mLinePutText("Characteristics of Distribution");
    if (toleranceDistribution)
        mLinePutText(" (Based on Tolerance Distribution)");
    mLineEnd();
    printHeading(side, confidence, false);
    const char* labels[6] = {"Mean(MTTF)",         "Standard Deviation", "Median",
                             "First Quartile(Q1)", "Third Quartile(Q3)", "Interquartile Range(IQR)"};
    if (!fiducialQuartiles) {
        for (INT4 k = 0; k < 6; ++k)
            putRow(labels[k], c.values[k], side);
        mLineEnd();
        return;
    }
    for (INT4 k : {LIFE_MEAN, LIFE_STDDEV, LIFE_IQR})
        putRow(labels[k], c.values[k], side);
    mLineEnd();
    printHeading(side, confidence, true);
    for (INT4 k : {LIFE_MEDIAN, LIFE_Q1, LIFE_Q3})
        putRow(labels[k], c.values[k], side);
    mLineEnd();
}

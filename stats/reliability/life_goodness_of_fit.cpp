#include "stats/reliability/life_goodness_of_fit.h"

#include "stats/reliability/life_utilities.h"

#include <cmath>

namespace {

constexpr double kEdge = 1e-12;

// The probability of a plotting position.
double positionProbability(INT4 distribution, double position) {
    const double z = distribution == LIFE_EXPONENTIAL ? std::log(position) : position;
    return 1.0 - mStdSurvivalByCode(distribution, z);
}

// a^2 (ln v - ln u) + (2a - a^2)(ln(1 - v) - ln(1 - u)): one piece [u, v] with empirical a,
// without its -(v - u), which sums to a constant over the pieces.
double segment(double a, double u, double v) {
    return a * a * (std::log(v) - std::log(u)) + (2.0 * a - a * a) * (std::log(1.0 - v) - std::log(1.0 - u));
}

} // namespace

double mAndersonDarling(const LifeFittedModel& model, const LifePlotPoints& points, double N) {
    const std::size_t n = points.times.size();
    if (n == 0)
        return kMissingValue;
    std::vector<double> F(n), p(n);
    for (std::size_t i = 0; i < n; ++i) {
        F[i] = mLifeCdfAtTime(model, {1.0}, points.times[i]);
        p[i] = positionProbability(model.distribution, points.positions[i]);
    }
    // from 0 to F_1 with a = 0, and the -(v - u) of every piece together: -F_1 - ln(1 - F_1)
    // + the pieces' logarithmic terms - (1 - e - F_1)
    double S = (kEdge - 1.0) - std::log(kEdge);
    for (std::size_t i = 0; i + 1 < n; ++i)
        S += segment(p[i], F[i], F[i + 1]);
    const double a = p[n - 1];
    S += a * a * (mGuardedLog(1.0 - kEdge) - mGuardedLog(F[n - 1])) +
         (2.0 * a - a * a) * (mGuardedLog(kEdge) - mGuardedLog(1.0 - F[n - 1]));
    return N * S;
}

double mPlotCorrelation(INT4 distribution, const LifePlotPoints& points) {
    double W = 0, Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
    for (std::size_t i = 0; i < points.times.size(); ++i) {
        const double c = points.counts.empty() ? 1.0 : points.counts[i];
        const double x = mTimeToModelScale(distribution, points.times[i]);
        const double y = points.positions[i];
        W += c;
        Sx += c * x;
        Sy += c * y;
        Sxx += c * x * x;
        Syy += c * y * y;
        Sxy += c * x * y;
    }
    if (W <= 0.0)
        return kMissingValue;
    const double Qx = Sxx - Sx * Sx / W, Qy = Syy - Sy * Sy / W;
    if (!(Qx > 0.0 && Qy > 0.0))
        return kMissingValue;
    return (Sxy - Sx * Sy / W) / (std::sqrt(Qy) * std::sqrt(Qx));
}

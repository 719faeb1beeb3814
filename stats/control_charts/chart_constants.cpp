#include "stats/control_charts/chart_constants.h"

#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "numeric/special_functions.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <cmath>
#include <numbers>

namespace {

// d2, d3 and d4 for n = 2 to 25, and d2 for n = 26 to 50 (index n - 2).
constexpr double kD2[49] = {1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.970, 3.078, 3.173,
                            3.258, 3.336, 3.407, 3.472, 3.532, 3.588, 3.640, 3.689, 3.735, 3.778,
                            3.819, 3.858, 3.895, 3.931, 3.964, 3.997, 4.027, 4.057, 4.086, 4.113,
                            4.139, 4.165, 4.189, 4.213, 4.236, 4.259, 4.280, 4.301, 4.322, 4.341,
                            4.361, 4.379, 4.398, 4.415, 4.433, 4.450, 4.466, 4.482, 4.498};
constexpr double kD3[24] = {0.8525, 0.8884, 0.8798, 0.8641, 0.8480, 0.8332, 0.8198, 0.8078,
                            0.7971, 0.7873, 0.7785, 0.7704, 0.7630, 0.7562, 0.7499, 0.7441,
                            0.7386, 0.7335, 0.7287, 0.7242, 0.7199, 0.7159, 0.7121, 0.7084};
constexpr double kD4[24] = {0.954, 1.588, 1.978, 2.257, 2.472, 2.645, 2.791, 2.915,
                            3.024, 3.121, 3.207, 3.285, 3.356, 3.422, 3.482, 3.538,
                            3.591, 3.640, 3.686, 3.729, 3.771, 3.810, 3.847, 3.882};

double phi(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}
double density(double x) {
    return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

// Composite Simpson rule over [a, b] with m (even) intervals.
template <typename F> double simpson(F f, double a, double b, int m) {
    const double h = (b - a) / m;
    double s = f(a) + f(b);
    for (int i = 1; i < m; ++i)
        s += f(a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    return s * h / 3.0;
}

// P(range <= w) for n observations.
double rangeCdf(double w, int n) {
    return simpson([&](double x) { return n * density(x) * std::pow(phi(x + w) - phi(x), n - 1); }, -8.5, 8.5,
                   340);
}

} // namespace

void mGetC4Constants(const INT4& n, double& c4, double& c5) {
    if (n < 2) {
        mPutInternalError("QCHARTDR", "202757");
        return;
    }
    c4 = std::sqrt(2.0 / (n - 1)) * std::exp(mLogGamma(n / 2.0) - mLogGamma((n - 1) / 2.0));
    c5 = mSafeSqrt(1.0 - c4 * c4);
}

void mGetRangeConstants(const INT4& n, double& d2, double& d3, double& d4) {
    if (n < 2) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (n > 100) {
        mQueueMessage(MSG_RBAR_SUBGROUP_TOO_LARGE, ERROR_MSG);
        return;
    }
    const double x = n;
    d2 = n <= 50 ? kD2[n - 2] : 3.4873 + 0.0250141 * x - 9.823E-05 * x * x;
    if (n <= 25) {
        d3 = kD3[n - 2];
        d4 = kD4[n - 2];
    } else {
        d3 = 0.80818 - 0.0051871 * x + 5.098E-05 * x * x - 1.9E-07 * x * x * x;
        d4 = 2.88606 + 0.051313 * x - 0.00049243 * x * x + 1.88E-06 * x * x * x;
    }
}

RangeConstants mExactRangeConstants(INT4 n) {
    RangeConstants r;
    // E(W) = integral of 1 - Phi^n - (1 - Phi)^n.
    r.d2 = simpson([&](double x) { return 1.0 - std::pow(phi(x), n) - std::pow(1.0 - phi(x), n); }, -12.0,
                   12.0, 4800);
    // E(W^2) = 2 * integral of w (1 - F(w)).
    const double ew2 = simpson([&](double w) { return 2.0 * w * (1.0 - rangeCdf(w, n)); }, 0.0, 13.0, 260);
    r.d3 = std::sqrt(ew2 - r.d2 * r.d2);
    // the median: bisection of F(w) = 1/2
    double lo = 0.0, hi = 12.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (rangeCdf(mid, n) < 0.5 ? lo : hi) = mid;
    }
    r.d4 = 0.5 * (lo + hi);
    return r;
}

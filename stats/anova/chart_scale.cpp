#include "stats/anova/chart_scale.h"

#include <cmath>

void mChooseChartScale(const double& lo, const double& hi, const INT4& W, double& step, double& F, INT4& o) {
    static constexpr double kSteps[] = {1.0, 1.2, 1.5, 1.6, 2.0, 2.5, 3.0,
                                        3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0};
    const double raw = (hi - lo) / (W + 0.001);
    double s = std::max(std::fabs(hi) * 1e-5, 1e-6);
    if (s < raw)
        s = raw;
    INT4 e = 0;
    while (s < 1.0) {
        s *= 10.0;
        ++e;
    }
    while (s >= 10.0) {
        s /= 10.0;
        --e;
    }
    double v = 10.0;
    for (double candidate : kSteps) {
        if (s <= candidate) {
            v = candidate;
            break;
        }
    }
    step = v / std::pow(10.0, e);
    const double major = 10.0 * step;
    double q = std::trunc(lo / major);
    if (lo <= 0.0)
        q -= 1.0;
    const double t0 = major * q;
    o = 10 - static_cast<INT4>(std::trunc((lo - t0) / step));
    F = t0 + major;
}

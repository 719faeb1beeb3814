#include "services/random.h"

#include <cmath>

RandomState g_RandomState;

namespace {

constexpr double kX = 32362.0, kY = 31726.0, kZ = 31656.0; // stream periods

} // namespace

double mRandomUniform(INT4& /*unused*/) {
    RandomState& s = g_RandomState;
    s.x = 157 * s.x % 32363;
    s.y = 146 * s.y % 31727;
    s.z = 142 * s.z % 31657;
    const double sum = s.x / 32363.0 + s.y / 31727.0 + s.z / 31657.0;
    return sum - std::floor(sum);
}

void mSetRandomBase(const double& base) {
    // A base that is not a finite number seeds like 0 rather than producing no state at all.
    const double s = std::isfinite(base) ? std::fmod(std::fabs(base), kX * kY * kZ) : 0.0;
    const double x1 = std::floor(s / (kZ * kY));
    const double r = s - x1 * kZ * kY;
    const double y1 = std::floor(r / kZ);
    const double z1 = std::floor(r - y1 * kZ);
    g_RandomState.x = static_cast<INT4>(x1) + 1;
    g_RandomState.y = static_cast<INT4>(y1) + 1;
    g_RandomState.z = static_cast<INT4>(z1) + 1;
}

void mGetRandomBase(double& base) {
    const RandomState& s = g_RandomState;
    base = ((s.x - 1.0) * kY + (s.y - 1.0)) * kZ + (s.z - 1.0);
}

#include "stats/eda/hinges.h"

#include <algorithm>
#include <cmath>
#include <vector>

void mHingesAndAdjacentValues(const double* values, const INT4& n, double& median, double& lowerHinge,
                              double& upperHinge, double& lowerAdjacent, double& upperAdjacent,
                              INT4& lowerRank, INT4& upperRank, double& step) {
    median = lowerHinge = upperHinge = lowerAdjacent = upperAdjacent = step = 0.0;
    lowerRank = upperRank = 0;
    if (n < 1)
        return;
    std::vector<double> x(values, values + n);
    std::sort(x.begin(), x.end());
    // the value at depth d from the bottom (from 1), halfway between neighbours for a half depth
    auto atDepth = [&](double d) {
        const auto below = static_cast<std::size_t>(std::floor(d)) - 1,
                   above = static_cast<std::size_t>(std::ceil(d)) - 1;
        return (x[below] + x[above]) / 2;
    };
    const double medianDepth = (n + 1) / 2.0;
    const double hingeDepth = (std::floor(medianDepth) + 1) / 2.0;
    median = atDepth(medianDepth);
    lowerHinge = atDepth(hingeDepth);
    upperHinge = atDepth(n + 1 - hingeDepth);
    step = 1.5 * (upperHinge - lowerHinge);
    INT4 lo = 0;
    while (x[static_cast<std::size_t>(lo)] < lowerHinge - step)
        ++lo;
    INT4 hi = n - 1;
    while (x[static_cast<std::size_t>(hi)] > upperHinge + step)
        --hi;
    lowerAdjacent = x[static_cast<std::size_t>(lo)];
    upperAdjacent = x[static_cast<std::size_t>(hi)];
    lowerRank = lo + 1;
    upperRank = hi + 1;
}

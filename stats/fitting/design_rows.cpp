#include "stats/fitting/design_rows.h"

void mFactorIndicators(double v, const std::vector<double>& levels, std::vector<double>& part) {
    for (std::size_t l = 1; l < levels.size(); ++l)
        part.push_back(v == levels[l] ? 1.0 : 0.0);
}

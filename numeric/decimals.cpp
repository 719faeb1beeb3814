#include "numeric/decimals.h"

#include "worksheet/cell_store.h"

#include <cmath>

void mDecimalsForValue(const double *values, const INT4 &stride, const INT4 &count, INT4 &exponent,
                       const double &largest) {
    exponent = 0;
    const double g = std::fabs(largest);
    if (values == nullptr || count <= 0 || g == 0.0 || !std::isfinite(g))
        return;
    const INT4 lead = static_cast<INT4>(std::floor(std::log10(g)));
    const double tolerance = 5E-14 * g;
    for (INT4 q = lead; q >= lead - 9; --q) {
        exponent = q;
        const double unit = std::pow(10.0, q);
        bool whole = true;
        for (INT4 i = 0; i < count && whole; ++i) {
            const double v = values[static_cast<size_t>(i) * static_cast<size_t>(stride > 0 ? stride : 1)];
            if (v == kMissingValue)
                continue;
            whole = std::fabs(v - std::round(v / unit) * unit) <= tolerance;
        }
        if (whole)
            return;
    }
}

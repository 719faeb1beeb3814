#include "doe/dialogs/custom_mixture_checks.h"

#include "base/missing_value.h"
#include "doe/core/design_utilities.h"
#include "messages/message_ids.h"
#include "worksheet/engine_constants.h"

#include <algorithm>
#include <cmath>

namespace {

bool customMixturePresent(double x) {
    return x != kMissingValue && std::isfinite(x);
}

// The row sums; a row with a missing component has a missing sum.
std::vector<double> rowSums(const std::vector<std::vector<double>>& components) {
    const std::size_t rows = components.empty() ? 0 : components.front().size();
    std::vector<double> sums(rows, 0.0);
    for (std::size_t r = 0; r < rows; ++r)
        for (const std::vector<double>& column : components) {
            const double x = r < column.size() ? column[r] : kMissingValue;
            if (!customMixturePresent(x) || !customMixturePresent(sums[r]))
                sums[r] = kMissingValue;
            else
                sums[r] += x;
        }
    return sums;
}

// Two sums agree within the machine epsilon scaled to their size: exact decimal data summed in
// binary (0.1 + 0.2 + 0.7) differ from their amount by a few units in the last place.
bool sumsAgree(double sum, double amount, std::size_t terms) {
    const double scale = std::max({1.0, std::fabs(sum), std::fabs(amount)});
    return std::fabs(sum - amount) < mGetConstsXEpsC() * scale * static_cast<double>(terms + 1);
}

} // namespace

CmMixtureDataCheck mCheckMixtureComponentData(const std::vector<std::vector<double>>& components,
                                              const std::vector<double>* amount) {
    CmMixtureDataCheck out;
    const std::vector<double> sums = rowSums(components);
    if (amount != nullptr) {
        out.proportions = std::all_of(sums.begin(), sums.end(), [](double s) {
            return !customMixturePresent(s) || mIsNearlyEqual(1.0, s);
        });
        for (std::size_t r = 0; !out.proportions && r < sums.size(); ++r) {
            const double a = r < amount->size() ? (*amount)[r] : kMissingValue;
            if (customMixturePresent(sums[r]) &&
                (!customMixturePresent(a) || !sumsAgree(sums[r], a, components.size()))) {
                out.message = MSG_CMX_ROW_NOT_AMOUNT;
                out.row = static_cast<INT4>(r) + 1;
                return out;
            }
        }
        for (double a : *amount)
            if (customMixturePresent(a) &&
                std::none_of(out.totals.begin(), out.totals.end(), [a](double t) { return t == a; }))
                out.totals.push_back(a);
        std::sort(out.totals.begin(), out.totals.end());
        out.total = out.proportions ? 1.0 : out.totals.empty() ? 0.0 : out.totals.front();
        return out;
    }
    const auto first = std::find_if(sums.begin(), sums.end(), customMixturePresent);
    if (first == sums.end()) {
        out.message = MSG_NOT_ENOUGH_DATA;
        return out;
    }
    out.total = *first;
    out.totals = {out.total};
    for (auto s = first + 1; s != sums.end(); ++s)
        if (customMixturePresent(*s) && !mIsNearlyEqual(out.total, *s)) {
            out.message = MSG_CMX_SUMS_DIFFER;
            out.row = static_cast<INT4>(s - sums.begin()) + 1;
            return out;
        }
    out.proportions = mIsNearlyEqual(1.0, out.total);
    return out;
}

CmMixtureBoundsCheck mCheckMixtureDataBounds(const std::vector<std::vector<double>>& components,
                                             const std::vector<double>* amount,
                                             const CmMixtureDataCheck& data, double total,
                                             const std::vector<double>& lower,
                                             const std::vector<double>& upper) {
    CmMixtureBoundsCheck out;
    const bool scaled = amount != nullptr && data.totals.size() > 1 && !data.proportions;
    if (scaled && std::none_of(data.totals.begin(), data.totals.end(),
                               [total](double t) { return mIsNearlyEqual(t, total); })) {
        out.message = MSG_CMX_TOTAL_NOT_AMOUNT;
        return out;
    }
    const std::size_t n = components.size();
    if (n > 10) {
        for (std::size_t i = 1; i < n && i < lower.size() && i < upper.size(); ++i) {
            if (lower[i] != lower[0] || upper[i] != upper[0]) {
                out.message = MSG_CMX_NOT_LSIMPLEX;
                out.component = static_cast<INT4>(i);
                out.lower = lower[i] != lower[0];
                return out;
            }
        }
        return out;
    }
    const double eps = mGetConstsXEpsC();
    for (std::size_t i = 0; i < n && i < lower.size() && i < upper.size(); ++i) {
        bool any = false;
        double low = 0, high = 0;
        for (std::size_t r = 0; r < components[i].size(); ++r) {
            double x = components[i][r];
            if (!customMixturePresent(x))
                continue;
            if (scaled) {
                const double a = r < amount->size() ? (*amount)[r] : kMissingValue;
                if (!customMixturePresent(a) || a == 0.0)
                    continue;
                x /= a;
            }
            low = any ? std::min(low, x) : x;
            high = any ? std::max(high, x) : x;
            any = true;
        }
        if (!any)
            continue;
        const double lo = scaled ? lower[i] / total : lower[i];
        const double hi = scaled ? upper[i] / total : upper[i];
        if (lo - low > eps) {
            out.message = MSG_CMX_LOWER_ABOVE_DATA;
            out.component = static_cast<INT4>(i);
            return out;
        }
        if (high - hi > eps) {
            out.message = MSG_CMX_UPPER_BELOW_DATA;
            out.component = static_cast<INT4>(i);
            out.lower = false;
            return out;
        }
    }
    return out;
}

bool mPointTypeValuesValid(const std::vector<double>& values, INT4 components) {
    return std::all_of(values.begin(), values.end(), [components](double x) {
        return customMixturePresent(x) && x == std::floor(x) && x >= -1.0 &&
               x <= static_cast<double>(components);
    });
}

#include "graph/elements/element_placement.h"

#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cstring>
#include <numeric>

AxisScaleLimits g_AxisScaleLimits;
INT4 g_GraphKindCode = 0;

namespace {

bool typeIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

} // namespace

INT4 mCycleGroupIndex(const INT4& group, const INT4& length) {
    if (length <= 0)
        return 0;
    const INT4 k = group % length;
    return k == 0 ? length : k;
}

INT4 mCycleSymbolType(const INT4& group, const INT4& length) {
    static constexpr INT4 kOrder[] = {0, 4, 2, 5, 3, 1};
    const INT4 k = mCycleGroupIndex(group, length);
    return k >= 1 && k <= 5 ? kOrder[k] : k;
}

void mCycleFillPattern(const INT4& group, const INT4& length, INT4& kind, INT4& pattern) {
    static constexpr INT4 kPatterns[] = {0, 4, 5, 6, 1, 2, 3};
    const INT4 k = mCycleGroupIndex(group, length);
    if (k == 1) {
        kind = 1;
        pattern = 0;
        return;
    }
    kind = 3;
    const INT4 p = k - 1;
    pattern = p >= 1 && p <= 6 ? kPatterns[p] : p;
}

double mGetAreaBase(const INT4& axis) {
    if (axis < 1 || axis > 3)
        return 0.0;
    const double low = g_AxisScaleLimits.low[axis - 1], high = g_AxisScaleLimits.high[axis - 1];
    const INT4 valueAxis = g_FrameSettings.transposed != 0 ? 1 : 2;
    if (axis != valueAxis)
        return low;
    if (typeIs("HIST") || g_AxisScaleLimits.baseAtZero[axis - 1] == 1 ||
        (g_GraphKindCode >= 8 && g_GraphKindCode <= 10))
        return std::max(low, 0.0);
    if (typeIs("CHAR")) {
        if (low > 0.0)
            return low;
        if (high < 0.0)
            return high;
        return 0.0;
    }
    return low;
}

void mScaleDataPoints(const double* x, const double* y, const INT4& n, const INT4& transposed, double* u,
                      double* v) {
    const AxisScaleLimits& s = g_AxisScaleLimits;
    for (INT4 i = 0; i < n; ++i) {
        const double a = transposed != 0 ? y[i] : x[i];
        const double b = transposed != 0 ? x[i] : y[i];
        u[i] = mLinearInterpolate(a, s.low[0], s.high[0], g_DataArea[0], g_DataArea[2]);
        v[i] = mLinearInterpolate(b, s.low[1], s.high[1], g_DataArea[1], g_DataArea[3]);
    }
}

void mSortElementPoints(std::vector<double>& x, std::vector<double>& y, std::vector<INT4>& groups,
                        const INT4& mode) {
    if (mode != 1 && mode != 2)
        return;
    const std::vector<double>& key = mode == 1 ? x : y;
    std::vector<std::size_t> index(key.size());
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(),
                     [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    std::vector<double> nx, ny;
    std::vector<INT4> ng;
    for (const std::size_t i : index) {
        nx.push_back(x[i]);
        ny.push_back(y[i]);
        if (i < groups.size())
            ng.push_back(groups[i]);
    }
    x = std::move(nx);
    y = std::move(ny);
    if (groups.size() == index.size())
        groups = std::move(ng);
}

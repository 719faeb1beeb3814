#include "stats/cluster/dendrogram_layout.h"

#include <algorithm>

namespace {

// First position (from 0) and length of the block of cluster c.
void block(const std::vector<INT4>& order, const std::vector<INT4>& owner, INT4 c, std::size_t& first,
           std::size_t& length) {
    first = order.size();
    length = 0;
    for (std::size_t r = 0; r < order.size(); ++r)
        if (owner[static_cast<std::size_t>(order[r] - 1)] == c) {
            first = std::min(first, r);
            ++length;
        }
}

} // namespace

std::vector<INT4> mOrderDendrogramLeaves(INT4 n, const Agglomeration& a) {
    std::vector<INT4> order(static_cast<std::size_t>(std::max(0, n)));
    std::vector<INT4> owner(order.size());
    for (INT4 i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = owner[static_cast<std::size_t>(i)] = i + 1;
    for (std::size_t s = 0; s < a.survivor.size(); ++s) {
        const INT4 J = a.survivor[s], I = a.absorbed[s];
        if (J < 1 || I < 1 || J > n || I > n)
            continue;
        std::size_t pJ = 0, nJ = 0, pI = 0, nI = 0;
        block(order, owner, J, pJ, nJ);
        block(order, owner, I, pI, nI);
        if (nJ == 0 || nI == 0)
            continue;
        // the smaller block moves next to the larger; equal sizes: the right one moves left
        const bool moveI = (nI <= nJ && pJ < pI) || (nI < nJ && pI < pJ);
        const std::size_t from = moveI ? pI : pJ, count = moveI ? nI : nJ;
        const std::vector<INT4> moved(order.begin() + static_cast<std::ptrdiff_t>(from),
                                      order.begin() + static_cast<std::ptrdiff_t>(from + count));
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(from),
                    order.begin() + static_cast<std::ptrdiff_t>(from + count));
        std::size_t stay = 0, stayLength = 0;
        block(order, owner, moveI ? J : I, stay, stayLength);
        const bool after = moveI ? pJ < pI : pI < pJ;
        const std::size_t at = after ? stay + stayLength : stay;
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
        for (INT4& o : owner)
            if (o == I)
                o = J;
    }
    return order;
}

std::vector<DendrogramLine> mDendrogramLines(INT4 n, const Agglomeration& a, const std::vector<INT4>& order) {
    const std::size_t m = static_cast<std::size_t>(std::max(0, n));
    std::vector<double> x(m), previous(m, 0.0);
    for (std::size_t r = 0; r < order.size() && r < m; ++r)
        if (order[r] >= 1 && static_cast<std::size_t>(order[r]) <= m)
            x[static_cast<std::size_t>(order[r] - 1)] = static_cast<double>(r + 1);
    std::vector<DendrogramLine> lines;
    for (std::size_t s = 0; s < a.survivor.size(); ++s) {
        const INT4 J = a.survivor[s], I = a.absorbed[s];
        if (J < 1 || I < 1 || static_cast<std::size_t>(J) > m || static_cast<std::size_t>(I) > m)
            continue;
        const std::size_t j = static_cast<std::size_t>(J - 1), i = static_cast<std::size_t>(I - 1);
        const double y = a.level[s];
        lines.push_back({x[j], y, x[i], y});
        lines.push_back({x[j], y, x[j], previous[j]});
        lines.push_back({x[i], y, x[i], previous[i]});
        x[j] = (x[j] + x[i]) / 2.0;
        previous[j] = y;
    }
    return lines;
}

double mDendrogramHeight(INT4 linkage, const Agglomeration& a) {
    if (a.level.empty())
        return 0.0;
    if (linkage == LINK_AVERAGE || linkage == LINK_CENTROID || linkage == LINK_MEDIAN || linkage == LINK_WARD)
        return *std::max_element(a.level.begin(), a.level.end());
    return a.level.back();
}

#include "stats/cluster/dendrogram_layout.h"

#include "graph/graph_request.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "stats/cluster/dendrogram_subcommands.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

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

void mRequestDendrogram(INT4 kind, INT4 n, INT4 linkage, const Agglomeration& a) {
    if (n < 2)
        return;
    const std::vector<INT4> order = mOrderDendrogramLeaves(n, a);
    const std::vector<DendrogramLine> lines = mDendrogramLines(n, a, order);
    const double h = mDendrogramHeight(linkage, a);
    mOpenGraphRequest(-1);
    std::vector<double> xs, ys(static_cast<std::size_t>(n), 0.0);
    for (INT4 r = 1; r <= n; ++r)
        xs.push_back(r);
    const INT4 x = mStoreTempColumn(xs.data(), n), y = mStoreTempColumn(ys.data(), n);
    if (x > 0 && y > 0 && mGetErrorCount() == 0) {
        mResetGraphRequest();
        g_GraphRequest.lastGraph = 0;
        mAddGraphToRequest(g_GraphRequest.lastGraph, x, y, mGetVarOffsetByRef(COLUMN_VARIABLE, x),
                           mGetVarOffsetByRef(COLUMN_VARIABLE, y), n, 0, 0, g_CellStore);
        mMarkRequestText("Dendrogram<");
        mBeginRequestRecords();
        mAddRegionRecord(GREC_DATA_REGION, 0.125, 0.95, 0.2, 0.8);
        mAddCode26Record(1, 0.5, n + 0.5);
        mAddTextItem(kind == 1 ? "Observations<" : "Variables<");
        std::vector<double> leaves;
        if (n <= 80)
            for (INT4 r = 1; r <= n; ++r)
                leaves.push_back(r);
        mAddCode28Record(1, leaves);
        mAddCode26Record(2, 0.0, h + 0.05 * h);
        mAddTextItem(g_DendrogramSettings.axisMode == 2 ? "Distance<" : "Similarity<");
        mAddCode28Record(2, std::vector<double>{0.0, 0.33 * h, 0.67 * h, h});
        for (const DendrogramLine& l : lines) {
            const double lx[2] = {l.x1, l.x2}, ly[2] = {l.y1, l.y2};
            mAddArrayPairRecord(GREC_LINES, 2, lx, ly);
        }
        if (mGetErrorCount() == 0)
            mRunPlotRequest();
    }
    mCloseGraphRequest();
}

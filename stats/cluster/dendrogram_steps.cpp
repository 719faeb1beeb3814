#include "stats/cluster/dendrogram_steps.h"

#include "services/output_line.h"

#include <cstdlib>
#include <numeric>

namespace {

// The rows with an entry in `column` among first..last (at most two: the clusters of its step).
std::vector<INT4> rowsOfStep(const DendrogramWork& work, INT4 column, INT4 first, INT4 last) {
    std::vector<INT4> rows;
    for (INT4 r = first; r <= last && rows.size() < 2; ++r)
        if (work.at(r, column) != 0)
            rows.push_back(r);
    return rows;
}

// The latest column before `column` with an entry in `row`; 0 when there is none.
INT4 latestColumn(const DendrogramWork& work, INT4 row, INT4 column) {
    for (INT4 c = column - 1; c >= 2; --c)
        if (work.at(row, c) != 0)
            return c;
    return 0;
}

INT4 groupOf(const DendrogramWork& work, INT4 position) {
    const INT4 object = work.at(position, 1);
    if (object < 1 || static_cast<std::size_t>(object) > work.membership.size())
        return 1;
    return work.membership[static_cast<std::size_t>(object - 1)];
}

// The next final cluster not yet drawn: the first row with an entry above 0 from the column of
// the first step after the cut on. False when there is none.
bool nextPart(DendrogramWork& work, INT4 k, DendrogramPart& part) {
    const INT4 n = work.n;
    for (INT4 c = n - k + 2; c <= n; ++c)
        for (INT4 r = 1; r <= n; ++r)
            if (work.at(r, c) > 0) {
                part.first = mFirstLeafOfCluster(work, r, c);
                part.last = part.first + work.at(r, c) - 1;
                part.top = c;
                part.group = groupOf(work, part.first);
                part.lines = mDendrogramBranchLines(work, 2, c, part.first, part.last, part.group);
                return true;
            }
    return false;
}

} // namespace

bool mAlignStepRows(DendrogramWork& work) {
    const INT4 n = work.n;
    DendrogramWork aligned = work;
    for (INT4 r = 1; r <= n; ++r) {
        const INT4 object = work.at(r, 1);
        if (object < 1 || object > n) {
            mPutInternalError("CLUO", "288900");
            return false;
        }
        for (INT4 c = 2; c <= n; ++c)
            aligned.at(r, c) = work.at(object, c);
    }
    work.w = std::move(aligned.w);
    return true;
}

bool mInitDendrogramWork(INT4 n, const Agglomeration& a, DendrogramWork& work) {
    work = DendrogramWork{};
    work.n = n;
    if (n < 1)
        return true;
    const std::size_t m = static_cast<std::size_t>(n);
    work.w.assign(m * m, 0);
    work.midpoint.assign(m, 0.0);
    work.level = a.level;
    work.membership = a.membership;
    const std::vector<INT4> order = mOrderDendrogramLeaves(n, a);
    for (INT4 r = 1; r <= n; ++r)
        work.at(r, 1) = order[static_cast<std::size_t>(r - 1)];
    std::vector<INT4> size(m, 1);
    for (std::size_t s = 0; s < a.survivor.size() && s + 2 <= m; ++s) {
        const INT4 J = a.survivor[s], I = a.absorbed[s];
        if (J < 1 || I < 1 || J > n || I > n)
            continue;
        const INT4 column = static_cast<INT4>(s) + 2;
        work.at(J, column) = size[static_cast<std::size_t>(J - 1)];
        work.at(I, column) = size[static_cast<std::size_t>(I - 1)];
        size[static_cast<std::size_t>(J - 1)] += size[static_cast<std::size_t>(I - 1)];
        size[static_cast<std::size_t>(I - 1)] = 0;
    }
    return mAlignStepRows(work);
}

INT4 mFirstLeafOfCluster(const DendrogramWork& work, INT4 row, INT4 column) {
    // join the rows of every earlier step; the cluster's leaves are the rows joined to `row`
    std::vector<INT4> parent(static_cast<std::size_t>(work.n) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](INT4 x) {
        while (parent[static_cast<std::size_t>(x)] != x)
            x = parent[static_cast<std::size_t>(x)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    for (INT4 c = 2; c < column; ++c) {
        const std::vector<INT4> rows = rowsOfStep(work, c, 1, work.n);
        if (rows.size() == 2)
            parent[static_cast<std::size_t>(find(rows[1]))] = find(rows[0]);
    }
    const INT4 root = find(row);
    for (INT4 r = 1; r <= work.n; ++r)
        if (find(r) == root)
            return r;
    return row;
}

double mClusterX(const DendrogramWork& work, INT4 row, INT4 column) {
    const INT4 c = latestColumn(work, row, column);
    return c == 0 ? static_cast<double>(row) : work.midpoint[static_cast<std::size_t>(c - 1)];
}

double mChildLevel(const DendrogramWork& work, INT4 row, INT4 column) {
    const INT4 c = latestColumn(work, row, column);
    if (c == 0 || static_cast<std::size_t>(c - 2) >= work.level.size())
        return 0.0;
    return work.level[static_cast<std::size_t>(c - 2)];
}

void mRetireLeafRange(DendrogramWork& work, INT4 first, INT4 last, INT4 top) {
    for (INT4 r = first; r <= last; ++r)
        for (INT4 c = top; c <= work.n; ++c)
            work.at(r, c) = -work.at(r, c);
}

std::vector<DendrogramLine> mDendrogramBranchLines(DendrogramWork& work, INT4 firstColumn, INT4 lastColumn,
                                                   INT4 firstRow, INT4 lastRow, INT4 group) {
    std::vector<DendrogramLine> lines;
    for (INT4 c = firstColumn; c <= lastColumn; ++c) {
        const std::vector<INT4> rows = rowsOfStep(work, c, firstRow, lastRow);
        if (rows.empty() || static_cast<std::size_t>(c - 2) >= work.level.size())
            continue;
        const double y = work.level[static_cast<std::size_t>(c - 2)];
        const double x1 = mClusterX(work, rows[0], c);
        const double x2 = rows.size() == 2 ? mClusterX(work, rows[1], c) : x1;
        if (rows.size() == 2)
            work.midpoint[static_cast<std::size_t>(c - 1)] = (x1 + x2) / 2.0;
        lines.push_back({x1, y, x2, y});
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double below = mChildLevel(work, rows[i], c);
            if (group > 0 || below > 0.0) {
                const double x = i == 0 ? x1 : x2;
                lines.push_back({x, y, x, below});
            }
        }
    }
    return lines;
}

std::vector<DendrogramGraph> mPlanDendrogramGraphs(DendrogramWork& work, INT4 k, INT4 pageMode) {
    const INT4 n = work.n;
    std::vector<DendrogramGraph> graphs;
    if (n < 2)
        return graphs;
    if (k <= 1) {
        // a tree that is not cut is drawn whole, also when one graph per final cluster was asked
        DendrogramGraph g;
        g.xLow = 0.5;
        g.xHigh = n + 0.5;
        DendrogramPart p;
        p.first = 1;
        p.last = n;
        p.top = n;
        p.whole = true;
        p.group = groupOf(work, 1);
        p.lines = mDendrogramBranchLines(work, 2, n, 1, n, p.group);
        g.parts.push_back(std::move(p));
        graphs.push_back(std::move(g));
        return graphs;
    }
    if (pageMode != 2) {
        DendrogramGraph g;
        g.xLow = 0.5;
        g.xHigh = n + 0.5;
        for (INT4 part = 1; part <= k; ++part) {
            DendrogramPart p;
            if (!nextPart(work, k, p))
                break;
            mRetireLeafRange(work, p.first, p.last, p.top);
            g.parts.push_back(std::move(p));
        }
        for (INT4 r = 1; r <= n; ++r)
            for (INT4 c = n - k + 2; c <= n; ++c)
                work.at(r, c) = std::abs(work.at(r, c));
        g.above = mDendrogramBranchLines(work, n - k + 2, n, 1, n, 0);
        graphs.push_back(std::move(g));
        return graphs;
    }
    for (INT4 part = 1; part <= k; ++part) {
        DendrogramGraph g;
        DendrogramPart p;
        if (!nextPart(work, k, p))
            break;
        mRetireLeafRange(work, p.first, p.last, p.top);
        g.xLow = p.first - 0.5;
        g.xHigh = p.last + 0.5;
        g.parts.push_back(std::move(p));
        graphs.push_back(std::move(g));
    }
    return graphs;
}

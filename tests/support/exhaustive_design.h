// The largest log-determinant over all multisets of `size` candidate rows (over the subsets only
// with `distinct`): the optimum that the D-optimal searches are checked against on small candidate
// sets.
#pragma once
#include "doe/optimal/optdes_engine.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

inline double exhaustiveBest(const DOptCandidates& c, INT4 size, bool distinct = false) {
    double best = -std::numeric_limits<double>::infinity();
    std::vector<INT4> list;
    std::function<void(INT4)> walk = [&](INT4 from) {
        if (static_cast<INT4>(list.size()) == size) {
            best = std::max(best, mDesignLogDeterminant(c, list));
            return;
        }
        for (INT4 r = from; r < c.rows; ++r) {
            list.push_back(r);
            walk(distinct ? r + 1 : r);
            list.pop_back();
        }
    };
    walk(0);
    return best;
}

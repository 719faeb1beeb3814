// The goals of a response optimization from one list per setting, one entry per response.
#pragma once
#include "doe/optimizer/mr_optimizer.h"

#include <utility>
#include <vector>

inline CmMROptimizer::Goals goalsOf(std::vector<INT4> goal, std::vector<double> lower,
                                    std::vector<double> target, std::vector<double> upper,
                                    std::vector<double> weight = {}, std::vector<double> importance = {}) {
    CmMROptimizer::Goals g;
    g.goal = std::move(goal);
    g.lower = std::move(lower);
    g.target = std::move(target);
    g.upper = std::move(upper);
    g.weight = std::move(weight);
    g.importance = std::move(importance);
    return g;
}

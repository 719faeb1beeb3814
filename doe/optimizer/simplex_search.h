// A Nelder-Mead simplex search that maximizes a function of a few variables without its
// derivatives: it climbs where the function has kinks (the composite desirability where a
// response sits at its target) that gradient steps cannot cross. Points outside the region are
// given -infinity by the function and are never kept.
#pragma once
#include "base/types.h"

#include <functional>
#include <vector>

// Moves `t` to the best point found from a simplex of steps `size` along each variable (scaled
// by `scales`); at most `iterations` steps; returns the best value.
double mSimplexMaximize(const std::function<double(const std::vector<double>&)>& f, std::vector<double>& t,
                        const std::vector<double>& scales, double size, INT4 iterations);

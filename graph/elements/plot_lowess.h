// The LOWESS element of the scatter plot and the histogram: a smooth curve through the points of
// each group, fitted by robust locally weighted linear regression. Each x is fitted by a weighted
// straight line through the nearest fraction F of the points (tricube weights of the distance),
// then the fit is repeated STEPS times with every point weighted down by its residual (bisquare
// weights of six median absolute residuals). Points closer than delta to the last fitted x are
// interpolated instead of fitted.
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

// The element's settings: DEGREE (item 391) is F, the fraction of the points that each local fit
// uses, STEPS (item 392) the number of robustness iterations.
struct LowessSettings {
    double f = 0.5;
    INT4 steps = 2;
};
inline constexpr INT4 kLowessRecord = 39, kLowessFItem = 391, kLowessStepsItem = 392;
inline constexpr INT4 kMaxLowessSteps = 10;

// The fitted curve of the points (x, y): `xs` the x values in ascending order (ties keep their
// order) and `ys` the fitted value at each. `delta` < 0 takes 1/100 of the x range. Points with a
// missing coordinate must be left out by the caller. One point is its own fit.
void mLowess(const std::vector<double>& x, const std::vector<double>& y, const double& f, const INT4& steps,
             const double& delta, std::vector<double>& xs, std::vector<double>& ys);

// The settings written into a LOWESS record (record index in the store); defaults where absent.
LowessSettings mLowessSettingsOf(const INT4& record, const CellStore& store);

// The level of a LOWESS element's own sub-subcommands DEGREE and STEPS; each adds its item to the
// open record (mode 2) or only checks the line (mode 3).
struct LevelTable;
LevelTable mLowessTable(INT4 mode = 2);

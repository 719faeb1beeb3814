// Plotting positions of censored life data and the probability axis of each life distribution:
// the product-limit positions in four variants with three ways of showing ties, the mapping of
// probabilities to the axis, nonparametric estimates as plot points, the grid of percents at
// which fitted lines are drawn (extended so that the lines cover the points) and the ticks of the
// probability axis with their percent labels.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_goodness_of_fit.h"
#include "stats/reliability/life_problem_set.h"

#include <string>
#include <vector>

struct TurnbullResult;

// Plotting-position methods.
enum : INT4 {
    PLOT_MODIFIED_KAPLAN_MEIER = 1,
    PLOT_KAPLAN_MEIER = 2,
    PLOT_HERD_JOHNSON = 3,
    PLOT_BLOM = 4, // the product-limit form of Blom's scores
};
// Tie modes: every unit a point, one point per case at the average or at the largest position.
enum : INT4 { PLOT_TIES_EACH = 1, PLOT_TIES_AVERAGE = 2, PLOT_TIES_LARGEST = 3 };

// The axis value of probability p: missing unless 0 < p < 1; -ln(1 - p) for the exponential, the
// standardized quantile of the family otherwise.
double mProbabilityAxisValue(INT4 distribution, double p);
std::vector<double> mProbabilityAxisValues(INT4 distribution, const std::vector<double>& p);

// The positions of the failures of `cases` (in the order given: failures before censored units
// at equal times), N the total count of the units.
struct ProductLimitPositions {
    std::vector<double> fractions; // fraction failed of each point
    std::vector<double> positions; // the same on the probability axis
    std::vector<INT4> multiplicities;
    double first = 0.01, last = 0.99;
};
ProductLimitPositions mProductLimitPositions(INT4 distribution, INT4 method, INT4 tieMode,
                                             const std::vector<LifeCase>& cases, double N);
// The failure times of the cases (each unit once in tie mode 1); on the distributions with a
// logarithmic data axis a time below 1e-12 becomes 1e-12.
std::vector<double> mCollectFailureTimes(INT4 distribution, INT4 tieMode, const std::vector<LifeCase>& cases);
// Both: the plot points with the first and last probability.
LifePlotPoints mPlottingPositions(INT4 distribution, INT4 method, INT4 tieMode,
                                  const std::vector<LifeCase>& cases, double N, double* first = nullptr,
                                  double* last = nullptr);

// The number of failure cases and the total of their counts.
void mCountFailures(const std::vector<LifeCase>& cases, INT4& rows, double& total);

// A nonparametric estimate as plot points: survival S_k at time t_k becomes the point
// (t_k, axis value of 1 - S_k); a leading survival of 1 or more is left out. First and last
// probability: 1 - S of the first and last point (0.01 and 0.99 without points).
LifePlotPoints mNonparametricPlotPoints(INT4 distribution, const std::vector<double>& times,
                                        const std::vector<double>& survival, double& first, double& last);

// A Turnbull estimate as plot points: the survival after each interval but the open last one, at
// the interval's upper end; a probability outside (0, 1) or a missing end is left out. First and
// last probability as above.
LifePlotPoints mTurnbullPlotPoints(INT4 distribution, const TurnbullResult& t, double& first, double& last);

// The grid of probabilities at which a fitted line is drawn, extended to cover [first, last]:
// decades 10^-(d+2) .. 10^-3 in front when first < 0.01 (never for the exponential), and
// max(last, 0.999) at the end when last > 0.99. first and last come back widened by the grid.
struct PercentGrid {
    std::vector<double> grid;
    INT4 decades = 0;
    INT4 top = 0;
};
PercentGrid mExtendPercentGrid(INT4 distribution, const std::vector<double>& grid, double& first,
                               double& last);

// The ticks of the probability axis: probabilities, axis positions and 7-character labels in
// percent. `decades` and `top` come from the grid extension.
struct ProbabilityTicks {
    std::vector<double> probabilities;
    std::vector<double> positions;
    std::vector<std::string> labels;
};
ProbabilityTicks mProbabilityAxisTicks(INT4 distribution, INT4 decades, INT4 top);

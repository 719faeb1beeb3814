// Probability, survival and hazard plots of life data. The callers (distribution analysis, life
// regression and probit analysis) compute the curves: plot points, fitted lines and confidence
// lines, one curve per problem or level. `mDrawProbabilityPlot` builds the texts (titles, the
// distribution and censoring lines, axis labels), the legend table, the axis ranges with the
// extension of step curves and the ticks of the probability axis, and hands them to the request
// builder, which draws one graph as a layout of overlaid graphs: the plot points, the fitted
// lines and the lower and upper confidence lines.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_plot_positions.h"

#include <string>
#include <vector>

// Plot kinds.
enum : INT4 {
    LIFE_PLOT_PROBABILITY = 0,
    LIFE_PLOT_COX_SNELL = 1,
    LIFE_PLOT_STANDARDIZED = 2,
    LIFE_PLOT_SURVIVAL = 3,
    LIFE_PLOT_NP_SURVIVAL = 4,
    LIFE_PLOT_HAZARD = 5,
    LIFE_PLOT_NP_HAZARD = 6,
    LIFE_PLOT_RELATION = 7,
};
// Nonparametric methods.
enum : INT4 { LIFE_NP_KAPLAN_MEIER = 1, LIFE_NP_ACTUARIAL = 2, LIFE_NP_TURNBULL = 3 };

// One curve. Kinds 0-2: the plot points (time, position on the probability axis), the fitted line
// (time, position) and the confidence lines as times at the fitted line's positions. Kinds 3-6:
// the fitted curve (time, probability or rate) and the confidence lines as probabilities at the
// fitted curve's times. The legend values belong to the problem table of several curves.
struct LifePlotCurve {
    std::string label;
    std::vector<double> dataX, dataY;
    std::vector<double> fitX, fitY;
    std::vector<double> lower, upper;
    double endTime = kMissingValue; // kind 4: the curve's last time
    double location = kMissingValue, scale = kMissingValue;
    double fitStatistic = kMissingValue; // Anderson-Darling, or the correlation
    double failures = kMissingValue, censored = kMissingValue;
};

// The statistics table of a plot of one curve.
struct LifePlotStatistics {
    double location = kMissingValue, scale = kMissingValue; // mu and sigma
    double mttf = kMissingValue, stdev = kMissingValue, median = kMissingValue, iqr = kMissingValue;
    bool andersonDarlingShown = false, correlationShown = false, countsShown = false;
    double andersonDarling = kMissingValue, correlation = kMissingValue;
    double failures = 0.0, censored = 0.0;
};

struct LifePlotSettings {
    INT4 kind = LIFE_PLOT_PROBABILITY;
    INT4 distribution = 6;
    INT4 axisDistribution = 0; // the probability axis of another distribution (residual plots); 0: the same
    INT4 estimation = 1;       // 0 none, 1 maximum likelihood, 2 least squares
    bool historical = false;
    INT4 nonparametric = LIFE_NP_KAPLAN_MEIER;
    bool bayes = false;
    INT4 side = 1;
    double confidence = 95.0;
    bool confidenceText = false;  // the interval in the distribution line
    bool confidenceLines = false; // lower and upper lines drawn
    // the lower-bound note: the number of problems whose interval is a lower bound only
    INT4 lowerBoundCount = 0;
    // titles and the censoring line
    std::vector<INT4> responses; // response columns (the curves' variables)
    INT4 levelVariables = 0;     // a by variable or accelerating variables define the curves
    bool probit = false;
    // kind 3 drawn as the cumulative failure curve (probit analysis): the fitted probability of
    // response over the stress, with the observed response proportions as plot points
    bool cumulative = false;
    std::vector<INT4> censorColumns;
    bool timeCensored = false, failureCensored = false;
    double censorTime = 0.0, censorFailures = 0.0;
    bool arbitrary = false; // start/end data
    // legend: 1 the statistics table, 2-5 the problem table
    INT4 legendKind = 1;
    LifePlotStatistics statistics;
    bool correlationColumn = false; // the problem table shows r instead of AD*
    // axes
    bool xminGiven = false, xmaxGiven = false;
    double xmin = 0.0, xmax = 0.0;
    double yAtXmin = kMissingValue, yAtXmax = kMissingValue; // probability-axis values of the limits
    std::string xLabel;                                      // given by the user; empty: the default
    INT4 labelColumn = 0;                                    // the data axis is named after this column
    INT4 decades = 0, top = 0;                               // the extension of the percent grid (kinds 0-2)
    INT4 helpId = 0;
    bool noRequest = false; // everything but the graph
    // the relation plot (kind 7): x the accelerating variable, y the time
    std::vector<INT4> transforms; // the accelerating variables' LifeAccelRelation codes, for the title
    INT4 relationAxis = 0;        // the x axis: 0 linear, 1 logarithmic, 2 reciprocal (its ticks below)
    std::vector<double> relationTicks;
    std::vector<std::string> relationTickLabels;
    std::string yLabel;          // the time axis's label
    bool individualFits = false; // the probability plot of a distribution fitted at each level
    // the line type and colour of each curve's line and confidence lines, when the plot sets
    // them itself (the relation plot); empty: the plots' own cycle
    std::vector<double> lineTypes, lineColours, limitTypes;
    // the relation plot's legends: the curves are its lines, group after group with one line per
    // percent; one group: a legend of the percents' lines; several: a legend of the groups (their
    // lines' style, and the symbol of their failures) and the list of the percents
    INT4 relationGroups = 0;
    std::vector<std::string> relationGroupLabels, relationPercentLabels;
};

// What the driver computed: the texts, the axis ranges, the ticks and the legend.
struct LifePlotLayout {
    std::string shortTitle, longTitle, distributionLine, censoringLine, xLabel, yLabel;
    bool xLog = false, yLog = false;
    double xMin = kMissingValue, xMax = kMissingValue, yMin = kMissingValue, yMax = kMissingValue;
    ProbabilityTicks ticks;
    // statistics table rows: 11-character label, 8-character value, y position
    std::vector<std::string> rowLabels, rowValues;
    std::vector<double> rowY;
    // problem table: header then one line per curve, cells ended by "<"
    std::vector<std::string> tableLines;
    INT4 failureColumnWidth = 0;
    bool lowerNote = false;
    std::string lowerNoteText;
    bool curvesEnd = false; // kind 4: some curve ends before the user's maximum
};

// The plotted values of one curve listed in the session under a title: an empty line, then one line
// per point of x (unless `withX` is false), y and, when given, the lower and upper limits.
void mPrintPlotColumns(const std::string& title, const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>* lower, const std::vector<double>* upper, bool withX = true);

// Draws one plot of at most 10 curves (kinds 0-6; the relation plot, kind 7, of as many as its
// groups and percents make); the step curves of kinds 4 and 6 come back extended to
// the user's limits. Failures raise the error count.
void mDrawProbabilityPlot(const LifePlotSettings& settings, std::vector<LifePlotCurve>& curves,
                          LifePlotLayout& layout);

// The plots drawn since the last clear, as the driver handed them to the request builder (the
// curves after their extension), so that callers and tests can read what was drawn.
struct LifePlotDrawn {
    LifePlotSettings settings;
    std::vector<LifePlotCurve> curves;
    LifePlotLayout layout;
};
const std::vector<LifePlotDrawn>& mDrawnLifePlots();
void mClearDrawnLifePlots();

// ---- the parts, for their callers and tests
// The data axis is logarithmic for the probability-type kinds (0-2, and the relation plot 7)
// of the lognormal, loglogistic and Weibull (and the relation plot's exponential).
bool mDataAxisIsLog(INT4 kind, INT4 distribution);
// The short and long title bases of a kind, and the title: the base, the first response name
// (16 characters at most) and with several responses and no level variables "-" and the last.
std::string mBuildPlotTitle(bool bayes, const std::string& base, const std::vector<INT4>& responses,
                            INT4 levelVariables);
std::string mDistributionLine(INT4 kind, bool historical, INT4 estimation, INT4 nonparametric,
                              INT4 distribution, bool confidenceShown, double confidence, INT4 side);
std::string mCensoringLine(const LifePlotSettings& s);
// Rows of the statistics table of a kind; fills the layout's rows.
void mStatisticsTable(const LifePlotSettings& s, LifePlotLayout& layout);
// The problem table of the curves (header line first); its F/C column width.
void mProblemTable(const LifePlotSettings& s, const std::vector<LifePlotCurve>& curves,
                   LifePlotLayout& layout);

// Axis ranges of the curves (Part of the driver): x is the data axis, y the probability axis.
// False with message 891 queued when the user's limits leave no data region.
bool mProbabilityPlotRanges(const LifePlotSettings& s, const std::vector<LifePlotCurve>& curves, bool xLog,
                            LifePlotLayout& layout);
// The axis ends that the graph engine's scale gives for a range, a logarithmic range of less
// than half a decade widened by 2% of its span first.
void mAdjustAxisRange(bool log, double& minimum, double& maximum);
// Kinds 4 and 6: a start point at the user's minimum; kind 4 also the drop to 0 at the curve's
// end and the run to the user's maximum.
void mExtendStepCurvesToMin(const LifePlotSettings& s, std::vector<LifePlotCurve>& curves);
void mExtendSurvivalCurvesToMax(const LifePlotSettings& s, bool curvesEnd,
                                std::vector<LifePlotCurve>& curves);

// The fitted line of a probability plot at the probabilities of `grid`: x the percentiles, y
// their axis positions, and with limits the lower and upper percentiles.
void mFittedProbabilityLine(const LifeFittedModel& model, const std::vector<double>& grid, double z,
                            bool limits, LifePlotCurve& curve);

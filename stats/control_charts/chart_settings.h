// The settings of one control chart command, written by its argument and subcommand readers and
// read by the driver, the computations, the tests for special causes and the drawing.
#pragma once
#include "base/types.h"

#include <string>
#include <utility>
#include <vector>

// Chart kind codes.
enum : INT4 {
    CHART_XBAR = 1,
    CHART_S = 2,
    CHART_R = 3,
    CHART_P = 4,
    CHART_NP = 5,
    CHART_U = 6,
    CHART_C = 7,
    CHART_MA = 8,
    CHART_I = 9,
    CHART_MR = 10,
    CHART_EWMA = 11
};

struct ControlChartSettings {
    INT4 kind = 0;
    bool graphics = false; // drawn as a graph (else printed as a character chart)
    bool abort = false;
    // the charted columns; for the U, P and NP charts the sample sizes follow them: a constant
    // (sizeKind 1) or a column (sizeKind 3)
    std::vector<INT4> columns;
    INT4 sizeKind = 0;
    double sizeValue = 0; // the constant, or the column number
    // subgroups: N, the size of each and the rows before it; the constant size (0: a column)
    INT4 N = 0;
    std::vector<INT4> subSize, subStart;
    INT4 subgroupSize = 0;
    // RSUB: the rows of the columns laid end to end
    bool rsub = false;
    std::vector<INT4> rsubColumns;
    std::vector<double> rsubValues;
    // historical parameters, one per stage (or one for all)
    std::vector<double> mu, sigma, p, boxcox;
    bool muGiven = false, sigmaGiven = false;
    // ESTIMATE and OMIT: ranges of subgroups (first, last; a negative last: to the end)
    bool estimateGiven = false;
    std::vector<std::pair<INT4, INT4>> ranges;
    // HLIN (character charts): each a value (kind 1) or a column number (kind 3)
    std::vector<std::pair<INT4, double>> hlines;
    // SLIMITS multiples, ascending; UPPER and LOWER bounds (missing when absent)
    bool slimGiven = false;
    std::vector<double> slim;
    double upperBound = 0, lowerBound = 0;
    // SUBG: kind 1 constant, 3 column
    bool subgGiven = false;
    INT4 subgKind = 0;
    double subgValue = 0;
    INT4 rspan = 2, span = 3;
    INT4 rspanState = 0; // 0 not given, 1 given, -1 ignored (pooled SD used)
    double weight = 0.2;
    bool rbar = false, sbar = false, mmr = false;
    double K[8] = {3, 9, 6, 14, 2, 4, 15, 8};
    std::vector<INT4> tests;
    INT4 testStore[2] = {0, 0};
    INT4 paraColumn = 0;
    bool noChart = false;
    // GSAVE: the graph is saved as a file (the graph engine's save settings hold the rest)
    bool saveGraph = false;
    std::string saveName;
    INT4 hprocess = 0;
    // VALUES: a column (valuesColumn) or a list of numbers or texts
    INT4 valuesColumn = 0;
    std::vector<double> valueNumbers;
    std::vector<std::string> valueTexts;
    bool valuesGiven = false;
    // texts
    std::vector<std::string> titles, footnotes;
    std::string xLabel, yLabel;
    bool titlesGiven = false;
    // the character chart
    INT4 width = 54, height = 17;
    bool xRangeGiven = false, yRangeGiven = false;
    INT4 xStart = 1, xEnd = 0;
    double yStart = 1e30, yEnd = -1e30, yIncrement = 0;
    // stages: the stage of every subgroup (point) and the first row of each stage
    INT4 stages = 1;
    std::vector<INT4> stageOf, stageFirstRow;
    double lambda = 0; // the last BOXCOX value (missing without BOXCOX)
};

extern ControlChartSettings g_ControlChartSettings;

// Defaults of every field for a new command of the given kind and mode.
void mResetControlChartSettings(INT4 kind, bool graphics);

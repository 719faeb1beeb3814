// The computations of the control charts: for one charted column, the plotted statistic of
// every subgroup or point, the estimates of the process parameters per historical stage (or the
// given ones), and the series of the chart: the plotted values, the reference lines, the
// control or sigma limits and the centre line.
#pragma once
#include "base/types.h"

#include <vector>

struct ChartResult {
    INT4 points = 0; // plotted points
    // Without HLIN and SLIMITS: statistic, upper limit, lower limit, centre line. Otherwise the
    // statistic, the HLIN lines, with SLIMITS one upper series per multiple, one lower series
    // per multiple and the centre line.
    std::vector<std::vector<double>> series;
    // subgroup counts or sample sizes (-1: none); empty for the individuals and moving-range
    // charts, whose every point is one value
    std::vector<double> n;
    // per stage: centre and standard deviation of the plotted statistic for the tests, and
    // whether the limits of the stage vary with the subgroup size
    std::vector<double> center, sigma;
    std::vector<INT4> unequal;
    std::vector<INT4> stageOfPoint; // from 1
    double para[2] = {0, 0};        // the PARA values (XBAR: two; P and U: one)
    INT4 paraCount = 0;
};

// Computes the chart of the kind in g_ControlChartSettings. `values` are the column's rows (or
// the RSUB block), `sizes` the sample sizes or numbers of units of the P, NP and U charts (one
// per row; -1 where absent). False after an error line or message (the chart is not drawn).
bool mComputeControlChart(const std::vector<double>& values, const std::vector<double>& sizes,
                          ChartResult& r);

// Number of series of the chart with the current settings (without the character chart's label row).
INT4 mChartSeriesCount();

// The relation plot of regression with life data (LREG's RPLO): time to failure against the
// accelerating variable, with the line of each requested percentile of every problem across the
// range of the variable, optionally its confidence lines (on the median line, ONEC, or on every
// line, ALLC) and the observed failure times (PFAI). An Arrhenius or inverse-temperature variable
// is drawn on its reciprocal scale (the negated transformed value, so that the axis grows with
// the temperature) with ticks labelled in its own units.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_percentiles.h"

#include <string>
#include <vector>

struct RelationGroup {
    std::string label;
    LifeFittedModel model;            // theta: the constant, the variable's coefficient, the scale
    std::vector<double> failX, failY; // failures: the variable in its own units and the time
    bool designValue = false;         // the group of a design value: a line without failures
};

struct RelationPlotInput {
    INT4 distribution = 6;
    INT4 transform = 0; // LifeAccelRelation of the variable
    // the transforms of every accelerating variable of the model, for the title; empty: `transform`
    std::vector<INT4> transforms;
    std::vector<double> percents;
    bool failures = false;
    INT4 limits = 0; // 0 none, 1 on the median percent's line, 2 on every line
    double z = 1.959963984540054, confidence = 95.0;
    INT4 response = 0, predictor = 0;
    std::vector<INT4> censorColumns;
    double low = 0.0, high = 0.0; // the variable's range in its own units
    std::vector<RelationGroup> groups;
    // PRTG: the plotted values listed in the session ("Failure times", "Fitted lines" and "X from
    // Fitted lines-Confidence lines")
    bool print = false;
};

// x rounded toward zero to n significant digits.
double mRoundSignificant(double x, INT4 n);
// The ticks of a reciprocal axis over lo..hi (own units): positions (negated transformed values)
// and 7-character labels.
void mReciprocalAxisTicks(double lo, double hi, INT4 transform, std::vector<double>& positions,
                          std::vector<std::string>& labels);

void mDrawLifeRelationPlot(const RelationPlotInput& in);

// The actuarial (life-table) estimate of one sample of life data: the failures and censorings
// grouped into intervals, the conditional probability of failure in each, the survival at the
// interval ends with Greenwood standard errors, the density and hazard of each interval and the
// median residual lifetime from each interval start. Right-censored data take their interval
// endpoints from the user (INTB, INTE); arbitrarily censored data take them from their own
// intervals.
#pragma once

#include "stats/reliability/life_problem_set.h"

#include <vector>

struct ActuarialTable {
    // endpoints t[0..m-1] ascending, the last one the missing value for an open last interval
    std::vector<double> t;
    bool openEnd = false; // the last interval holds censored units and ends at a finite endpoint
    // per interval j = 0..m-2
    std::vector<double> entering, failed, censored;
    std::vector<double> q, qSe, density, densitySe, hazard, hazardSe;
    // per endpoint k = 0..m-1
    std::vector<double> survival, survivalSe, residual, residualSe;

    std::size_t endpoints() const { return t.size(); }
    // The endpoints (from 1) whose survival is reported: 2 .. m + f - 1.
    std::size_t lastReported() const { return t.size() + (openEnd ? 1 : 0) - 1; }
};

// The table of the cases of one sample (raw times, ascending start; left-censored cases last).
// `endpoints` are the user's endpoints of right-censored data (ignored for arbitrary censoring).
// False, with the error line written, when the intervals cannot be formed.
bool mActuarialEstimates(bool arbitrary, const std::vector<double>& endpoints,
                         const std::vector<LifeCase>& cases, double units, ActuarialTable& table);

// The printed tables by output level: 1 the median and the residual-lifetime table, 2 adds the
// actuarial table and the survival table, 3 the hazard and density table.
void mPutActuarialTables(const ActuarialTable& table, INT4 side, INT4 detail, double confidence, double z);

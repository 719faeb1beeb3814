// Probit analysis (PROBIT): its subcommands, read with the logistic model equation, and, once the
// logistic executor has prepared the data and the patterns, the checks of the probit settings,
// the fit of the dose-response model with its natural response rate (fixed at 0, set by SETC, or
// estimated with OPTC) by the life-data engine, and the report: distribution, response
// information, regression table, test for equal slopes, goodness of fit, and for each group the
// tolerance distribution, percentiles and survival probabilities; the relative potency of the
// factor's levels; the storage and the plots.
#pragma once
#include "base/types.h"
#include "stats/regression/logistic_state.h"

// PROBIT's reader: the logistic model equation with PROBIT's subcommands. Its executor: the
// logistic executor's data checks and patterns, then the probit analysis below.
void mReadProbitCommand(INT4& result);
void mExecProbit(INT4& result);

// The checks that need the data and the model, before any output: the natural response rate's
// storage, the stresses of STRE, the storage column counts per group and the starting values.
// False, with the error raised, on the first failure.
bool mCheckProbitSettings(const LogisticSettings& settings, const LogisticModel& model);

// Fits, prints, stores and plots. The title has been written.
void mRunProbit(const LogisticSettings& settings, const LogisticModel& model);

// The design columns of the model as probit sees them: the constant (0), the level indicators
// of the factor (effects e_2 .. e_L), the stress column, and any further columns.
struct ProbitColumns {
    std::vector<INT4> levels;
    INT4 stress = -1;
    INT4 groups() const { return static_cast<INT4>(levels.size()) + 1; }
};
ProbitColumns mProbitColumns(const LogisticSettings& settings, const LogisticModel& model);

// The data checks of Define Custom Mixture Design, on column values alone (missing cells hold
// kMissingValue): whether the component rows share one total (or match an amount column), which
// bounds the Lower/Upper page may accept for the data, and which values a point-type column may
// hold. Each check returns the message to show (0 when it passed) with the row or cell it names.
#pragma once
#include "base/types.h"

#include <vector>

// The component data: the total of the rows, whether they are proportions (total 1), and the
// design's totals (the amount column's distinct values ascending, or the one total).
struct CmMixtureDataCheck {
    UINT4 message = 0; // 0, MSG_NOT_ENOUGH_DATA, MSG_CMX_SUMS_DIFFER, MSG_CMX_ROW_NOT_AMOUNT
    INT4 row = 0;      // from 1, for MSG_CMX_ROW_NOT_AMOUNT
    double total = 0;
    bool proportions = false;
    std::vector<double> totals;
};

// `components`: one vector per component column, the first column's length giving the rows;
// `amount`: the amount column, or null.
CmMixtureDataCheck mCheckMixtureComponentData(const std::vector<std::vector<double>>& components,
                                              const std::vector<double>* amount);

// A cell of the Lower/Upper page's table that a bounds check refused.
struct CmMixtureBoundsCheck {
    UINT4 message = 0;   // 0, MSG_CMX_TOTAL_NOT_AMOUNT, MSG_CMX_LOWER_ABOVE_DATA,
                         // MSG_CMX_UPPER_BELOW_DATA, MSG_CMX_NOT_LSIMPLEX
    INT4 component = -1; // from 0; -1 for the total
    bool lower = true;   // the lower bound's cell, else the upper bound's
};

// The bounds against the data: with several totals and amount data the total must be one of the
// totals, and the rows and bounds are compared as proportions of their amount and of the total.
// With at most 10 components no lower bound may exceed its column's smallest value and no upper
// bound fall below its largest (by more than the machine epsilon); with more, the design is an
// L-simplex: every bound equals the first component's.
CmMixtureBoundsCheck mCheckMixtureDataBounds(const std::vector<std::vector<double>>& components,
                                             const std::vector<double>* amount,
                                             const CmMixtureDataCheck& data, double total,
                                             const std::vector<double>& lower,
                                             const std::vector<double>& upper);

// A mixture point-type column holds whole numbers from -1 to the number of components.
bool mPointTypeValuesValid(const std::vector<double>& values, INT4 components);

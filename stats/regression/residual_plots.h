// The residual graphs that a regression command asks for, kept as request records in the order
// made: which graph, its help topic, the residual column of the chosen kind, the response, the
// residual kind and the second column (fits, order column or a GVAR column; 0 for none).
#pragma once
#include "base/types.h"

#include <vector>

enum : INT4 {
    RESIDUAL_HISTOGRAM = 1,
    RESIDUAL_NORMAL = 2,
    RESIDUAL_VS_FITS = 3,
    RESIDUAL_VS_ORDER = 4,
    RESIDUAL_VS_VARIABLE = 5
};

struct ResidualGraphRequest {
    INT4 graph = 0;
    INT4 topic = 0;
    INT4 residuals = 0;
    INT4 response = 0;
    INT4 residualType = 1;
    INT4 other = 0;
    bool operator==(const ResidualGraphRequest&) const = default;
};

// The requests made since the last clear.
std::vector<ResidualGraphRequest>& mResidualGraphRequests();
void mClearResidualGraphRequests();

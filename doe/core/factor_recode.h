// The values of a stored design's factor column after the factor was given new levels (Modify
// Design's "Modify factors"), when the worksheet holds the factors in uncoded units: numeric
// levels map linearly from the old low and high levels onto the new ones; a general full
// factorial's numeric levels and every text level are replaced place by place.
#pragma once
#include "doe/core/design_block.h"
#include "doe/core/unit_conversions.h"

// `column` holds numbers for a numeric factor and words for a text factor (the result has the
// same kind). A missing value, and in a general full factorial or text column a cell that is none
// of the old levels, stays as it is. Text levels compare ignoring case and surrounding blanks.
FactorColumn mRecodeFactorColumn(const CmDesignFactor& before, const CmDesignFactor& after, bool generalFull,
                                 const FactorColumn& column);

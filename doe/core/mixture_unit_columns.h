// The component and process-variable columns of a mixture design converted in the worksheet, as
// Display Design changes the units the design is shown in: components between amounts,
// proportions and pseudocomponents, process variables between coded (-1 and +1) and uncoded
// units (their own values or texts).
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

class CmWorksheet;

// Converts the worksheet's component columns of `design` from its units (amounts 2, proportions 3,
// pseudocomponents 4) to `units`, and its process-variable columns from its process units to
// `processUnits` (1 coded, 0 uncoded). Each row's total is the design's total, or the row's
// amount when the design has several totals. True when every column was written; a failed write
// stops the conversion (the columns already converted stay converted). The caller records the new
// units in the design.
bool mConvertMixtureDesignColumns(const CmWorksheet& worksheet, const CmDesignBlock& design, INT4 units,
                                  INT4 processUnits);

struct MixtureParameterColumns;

// Whether the parameter columns in the worksheet (those present) still hold the design's totals,
// bounds and linear constraints in `units` (bounds and constraint bounds converted from amounts).
bool mMixtureParameterColumnsMatch(const CmWorksheet& worksheet, const CmDesignBlock& design,
                                   const MixtureParameterColumns& columns, INT4 units);
// Writes the present parameter columns anew in `units`; false when a column cannot be written.
bool mWriteMixtureParameterColumns(const CmWorksheet& worksheet, const CmDesignBlock& design,
                                   const MixtureParameterColumns& columns, INT4 units);

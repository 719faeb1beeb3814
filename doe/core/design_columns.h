// Where a worksheet's design keeps its columns: a custom design (defined over columns the user
// already had) where its custom record names them, a design made here at the fixed places of
// design_command_text. The plots, Display Design and Select Optimal Design read the columns
// through these, so that a custom design is worked on in its own columns.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"
#include "worksheet/doe_obj.h"

#include <vector>

// Copies the column numbers of the worksheet's custom design (factors, standard order, run
// order, point type, blocks) into `design`; nothing when the worksheet's design is not custom.
void mUseCustomDesignColumns(const CmDOEObj& doe, CmDesignBlock& design);

// Whether `design` carries the columns of a custom design.
bool mHasCustomColumns(const CmDesignBlock& design);

INT4 mStdOrderColumn(const CmDesignBlock& design);
INT4 mRunOrderColumn(const CmDesignBlock& design);
// The centre-point or point-type column; 0 when the design has none (response-surface and
// general full factorial designs made here, custom designs that name none).
INT4 mPointTypeColumn(const CmDesignBlock& design);
// The blocks column; 0 for a custom design that has none.
INT4 mBlocksColumn(const CmDesignBlock& design);
// The column of factor (or mixture component) i, from 0.
INT4 mFactorColumn(const CmDesignBlock& design, INT4 i);

// The parameter columns of a mixture design (0: none): its totals, the components' lower and
// upper bounds and one column per linear constraint; a custom design's from its record, else
// after the components (and the process variables or the amounts).
struct MixtureParameterColumns {
    INT4 totals = 0, lower = 0, upper = 0;
    std::vector<INT4> linear;
};
MixtureParameterColumns mMixtureParameterColumns(const CmDOEObj& doe, const CmDesignBlock& design);

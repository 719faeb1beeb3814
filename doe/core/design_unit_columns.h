// The factor columns of a stored design converted in the worksheet between coded units (-1 to +1,
// text factors as -1 and +1, a general full factorial's levels as their numbers) and uncoded units
// (natural values, words), as Display Design changes the units the design is shown in. Mixture
// components and process variables are not converted here.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

// Converts the current worksheet's factor columns of `design` from its units to `target` (0
// uncoded, 1 coded); true when they are in the target units. A central composite design still
// marked inscribed has its factor levels replaced by the cube's levels first, and the mark is
// cleared. A failed write stops the conversion (the columns already converted stay converted)
// and, unless `quiet`, "Error modifying DOE design." is shown. The caller records the new units.
bool mConvertDesignUnits(CmDesignBlock& design, INT4 target, bool quiet);

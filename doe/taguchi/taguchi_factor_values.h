// A factor column of a Taguchi design as the analysis and the predictions read it: a numeric
// column's values as they are; a text column's texts as their level numbers 1, 2, ... in the
// column's value order (the order the design wrote its levels in), the texts kept as the levels'
// names. A blank text reads as a missing value.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CmWorksheet;

namespace taguchi {

struct FactorValues {
    std::vector<double> values;     // one per row
    bool text = false;              // the column holds text
    std::vector<std::string> names; // a text column's levels: level k is names[k - 1]
};

// False when the column is not in use.
bool mReadFactorValues(CmWorksheet& worksheet, INT4 column, FactorValues& out);

// The level number of a text factor's level text; 0 when it is none of its levels.
INT4 mTextLevelNumber(const FactorValues& factor, const std::string& text);

} // namespace taguchi

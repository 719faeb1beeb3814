// A worksheet's columns as the design dialogs see them, and the run count of its design.
#pragma once

#include "base/types.h"

#include <string>

class CmWorksheet;
class CmVariable;
struct CmDesignBlock;

struct CmDialogColumns {
    CmWorksheet& worksheet;

    // The column C<n> when it is in use, else null.
    CmVariable* column(INT4 n) const;
    // The highest column number in use, 0 when none is.
    INT4 lastColumn() const;
    // The number of the column a typed name (quoted or not) names, 0 when it names none.
    INT4 numberOfName(const std::string& typed) const;
    // The column's name, or "C<n>" when it has none.
    std::string displayName(INT4 n) const;
};

// The design's run count: the rows of the standard order column when the design's columns are
// stored there (a modified design has more rows than its record computes), else the record's.
INT4 mStoredRunCount(const CmWorksheet& worksheet, const CmDesignBlock& design);

#include "doe/optimizer/model_cells.h"

#include "base/missing_value.h"
#include "worksheet/variable.h"

#include <cmath>

double mModelCell(const CmVariable* column, INT4 row) {
    return column && row >= 1 && row <= column->cmVarData.mGetRowCt() ? column->cmVarData.mGetNumeric(row, 1)
                                                                      : kMissingValue;
}

INT4 mModelCellWhole(const CmVariable* column, INT4 row) {
    const double x = mModelCell(column, row);
    return x == kMissingValue ? 0 : static_cast<INT4>(std::trunc(x));
}

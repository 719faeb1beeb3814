// The check of the Predict Taguchi Results Levels page's cells (variables method): each cell names
// a column or a stored constant (by name, or as C1 to C4000 or K1 to K1000), all of one kind and
// of the first column's length; a column must hold numbers (level numbers in coded units, or the
// values of a numeric factor) or texts (a text factor's levels in uncoded units), not all
// missing; a constant likewise and not missing; every value must be a level of its factor.
#pragma once
#include "base/types.h"
#include "doe/taguchi/taguchi_objects.h"

#include <string>
#include <vector>

class CmWorksheet;

// Why a cell was refused: the message, the column or constant number it names (when it names
// one) and the row of the cell. A message of 0 accepts every cell.
struct TaguchiLevelRefusal {
    UINT4 message = 0;
    INT4 number = 0;
    INT4 row = 0;
};

TaguchiLevelRefusal mCheckTaguchiLevelCells(CmWorksheet& worksheet,
                                            const std::vector<CmTaguchiFactorRec>& factors,
                                            const std::vector<std::string>& cells, bool coded);

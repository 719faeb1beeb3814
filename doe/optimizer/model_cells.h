// The cells the optimizers and the model-merge commands read from coefficient and factor columns.
#pragma once
#include "base/types.h"

class CmVariable;

// Row `row` (from 1) of a numeric column; the missing value for no column or a row outside it.
double mModelCell(const CmVariable* column, INT4 row);
// The cell's whole part; 0 when the cell is missing.
INT4 mModelCellWhole(const CmVariable* column, INT4 row);

// The order of a row list by the size of the groups that the values of some columns form.
#pragma once
#include "base/types.h"

// Reorders rows[0..rowCount-1] group by group, the groups being the combinations of values of the
// current worksheet's columns columns[0..columnCount-1]: smaller groups first, groups of equal
// size in the by-group service's order, each group's rows in their given order. The list stays as
// it was when the rows cannot be grouped.
void mOrderRowsByGroupSize(const INT4* columns, const INT4& columnCount, INT4* rows, const INT4& rowCount);

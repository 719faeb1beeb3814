// The temporary column that a design plot keeps while it is drawn (the evaluated model of a
// mixture or design plot): remembered when the plot makes it, erased when the plot command ends.
#pragma once
#include "base/types.h"

// Remembers `column` as the design plot's temporary column and sets its flag.
void mSetDesignTempColumn(const INT4& column);
// The remembered column, 0 when none.
INT4 mDesignTempColumn();
// Erases the remembered temporary column, if any, and clears its flag; returns 1.
INT4 mEraseDesignTempColumn();

// Whether the running design command was issued from a design dialog, and undoing the
// worksheet's preparation for a new design when such a command fails.
#pragma once
#include "base/types.h"

void mSetDialogDesignCommand(INT4 flag);
INT4 mIsDialogDesignCommand();
// When the design command came from a design dialog: frees the worksheet's previous design.
void mDropDesignForNewDesign();

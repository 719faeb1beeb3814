// The rows of a worksheet that brushing on its graphs has picked.
#pragma once
#include "base/types.h"
#include "worksheet/owner_id.h"

// One byte per row from `start` to `end` (from 1) into `flags`: 1 where the row is in the
// worksheet's brushed set, else 0.
void mGetBrushedRowFlags(INT4 start, INT4 end, char* flags, OwnerId worksheet);

// The Move Columns dialog of the data window: where the selected columns go (before C1, after
// the last column in use, or before a column chosen from the worksheet's columns).
#pragma once
#include "base/types.h"

// Asks where columns first to last of the current worksheet go; the column they are to come
// before (as numbered now; kColumnLimit + 1 after the last in use), or 0 when cancelled.
INT4 mAskMoveColumnsTarget(INT4 first, INT4 last);

// Where a new graph window opens: the initial placement of graph windows that the graph library's
// frames keep (the cascade of a run of new windows starts there), as the window layout
// preferences save it and the graph size and location command sets it.
#pragma once
#include "base/types.h"

struct GraphWindowPlacement {
    INT4 x = 0, y = 0, width = 682, height = 468;
    bool operator==(const GraphWindowPlacement&) const = default;
};

GraphWindowPlacement mGetInitialGraphWindowPlacement();
// Sets the initial placement and the next window's to it.
void mSetInitialGraphWindowPlacement(const GraphWindowPlacement& placement);

// Where a new graph window opens: the rectangle last set for graph windows (by the graph size and
// location command). The graph document library will keep it with its windows; until then it is
// this one record, which the window layout preferences save.
#pragma once
#include "base/types.h"

struct GraphWindowPlacement {
    INT4 x = 0, y = 0, width = 480, height = 360;
    bool operator==(const GraphWindowPlacement&) const = default;
};

GraphWindowPlacement mGetInitialGraphWindowPlacement();
void mSetInitialGraphWindowPlacement(const GraphWindowPlacement& placement);

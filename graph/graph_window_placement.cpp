#include "graph/graph_window_placement.h"

namespace {
GraphWindowPlacement s_placement;
}

GraphWindowPlacement mGetInitialGraphWindowPlacement() {
    return s_placement;
}

void mSetInitialGraphWindowPlacement(const GraphWindowPlacement& placement) {
    s_placement = placement;
}

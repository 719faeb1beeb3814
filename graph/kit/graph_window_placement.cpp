#include "graph/kit/graph_window_placement.h"

#include "graphdoc/graph_window_frame.h"

GraphWindowPlacement mGetInitialGraphWindowPlacement() {
    return {CmGraphFrame::m_InitialPosX, CmGraphFrame::m_InitialPosY, CmGraphFrame::m_InitialSizeX,
            CmGraphFrame::m_InitialSizeY};
}

void mSetInitialGraphWindowPlacement(const GraphWindowPlacement& placement) {
    CmGraphFrame::mSetGraphWindowPlacement(placement.x, placement.y, placement.width, placement.height,
                                           false);
}

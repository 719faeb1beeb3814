#include "graph/frame_inputs.h"

FrameAxisScale g_FrameAxisScales[3];
FrameTickSide g_FrameTicks[2][2];
FrameSteps g_FrameSteps;

void mAxisPlacementRange(const INT4& axis, double& low, double& high) {
    const FrameAxisScale& s = g_FrameAxisScales[axis >= 1 && axis <= 3 ? axis - 1 : 0];
    low = s.log != 0 ? s.scaleMin : s.regionMin;
    high = s.log != 0 ? s.scaleMax : s.regionMax;
}

void mClearTickMarks() {
    for (auto& axis : g_FrameTicks)
        for (FrameTickSide& side : axis)
            side.ticksDrawn = side.labelsDrawn = 0;
}

void mResetFrameInputs() {
    for (FrameAxisScale& s : g_FrameAxisScales)
        s = FrameAxisScale{};
    for (auto& axis : g_FrameTicks)
        for (FrameTickSide& side : axis)
            side = FrameTickSide{};
}

#include "graph/regions/frame_inputs.h"
#include "graph/regions/tick_results.h"

#include "graph/regions/axis_scales_per_graph.h"

FrameSteps g_FrameSteps;

FrameAxisScale mFrameAxisScale(const INT4& axis) {
    const INT4 a = axis >= 1 && axis <= 3 ? axis - 1 : 0;
    return FrameAxisScale{g_AxisRegionMin[a], g_AxisRegionMax[a], g_AxisScaleMin[a], g_AxisScaleMax[a],
                          g_AxisScaleState.log[a] != 0 ? 1 : 0};
}

void mSetFrameAxisScale(const INT4& axis, const FrameAxisScale& scale) {
    const INT4 a = axis >= 1 && axis <= 3 ? axis - 1 : 0;
    g_AxisRegionMin[a] = scale.regionMin;
    g_AxisRegionMax[a] = scale.regionMax;
    g_AxisScaleMin[a] = scale.scaleMin;
    g_AxisScaleMax[a] = scale.scaleMax;
    g_AxisScaleState.log[a] = scale.log;
}

void mAxisPlacementRange(const INT4& axis, double& low, double& high) {
    const FrameAxisScale s = mFrameAxisScale(axis);
    low = s.log != 0 ? s.scaleMin : s.regionMin;
    high = s.log != 0 ? s.scaleMax : s.regionMax;
}

void mClearTickMarks() {
    for (auto& axis : g_TickResults)
        for (TickSideResult& side : axis)
            side.ticksDrawn = side.labelsDrawn = 0;
}

void mResetFrameInputs() {
    mResetAxisScaleState();
    mResetTickResults();
}

#include "graph/requests/three_d_state.h"

MixturePlotSettings g_MixturePlotSettings;

ContourSettings g_ContourSettings;
ThreeDView g_ThreeDView;
ThreeDSteps g_ThreeDSteps;

void mResetSurfaceState() {
    g_ContourSettings = ContourSettings{};
}

void mResetThreeDViewState() {
    g_ThreeDView = ThreeDView{};
}

namespace {
void run(void (*step)()) {
    if (step != nullptr)
        step();
}
} // namespace

void mBuildLightsSegment() {
    run(g_ThreeDSteps.lightsSegment);
}
void mSetCameraChecked() {
    run(g_ThreeDSteps.camera);
}
void mSetHiddenSurfaceOptions() {
    run(g_ThreeDSteps.hiddenSurfaces);
}
void mSetLightingInterpolation() {
    run(g_ThreeDSteps.lightingInterpolation);
}
void mSetBoxFaceFlags() {
    run(g_ThreeDSteps.boxFaceFlags);
}
void mFinishViewAspect() {
    run(g_ThreeDSteps.viewAspect);
}
void mDrawSimplexDataRegion() {
    run(g_ThreeDSteps.simplexDataRegion);
}
void mDrawVertexValueLabels() {
    run(g_ThreeDSteps.vertexValueLabels);
}
void mDrawComponentNames() {
    run(g_ThreeDSteps.componentNames);
}
void mDrawSimplexGridLines() {
    run(g_ThreeDSteps.simplexGridLines);
}

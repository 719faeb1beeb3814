#include "graph/three_d_state.h"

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

void mSetupPictureLights() {
    run(g_ThreeDSteps.pictureLights);
}
void mSet3DView() {
    run(g_ThreeDSteps.view);
}
void mSetHiddenSurfaces() {
    run(g_ThreeDSteps.hiddenSurfaces);
}
void mSetLightingInterpolation() {
    run(g_ThreeDSteps.lightingInterpolation);
}
void mSetup3DBox() {
    run(g_ThreeDSteps.box);
}
void mSetup3DViewStep() {
    run(g_ThreeDSteps.viewStep);
}
void mDrawSimplexDataRegion() {
    run(g_ThreeDSteps.simplexDataRegion);
}
void mDrawSimplexTicks() {
    run(g_ThreeDSteps.simplexTicks);
}
void mDrawComponentNames() {
    run(g_ThreeDSteps.componentNames);
}
void mDrawSimplexAxes() {
    run(g_ThreeDSteps.simplexAxes);
}

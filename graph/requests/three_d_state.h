// The settings that the 3-D, contour and surface graph types read and that the graph engine puts
// back to their defaults before every graph: the contour and surface settings (levels, meshes,
// the regular-grid switch) and the three-dimensional view block. Also the steps of the 3-D and
// simplex graph types that the region set-up calls while a graph is prepared; until those graph
// types are built they leave the picture as it is.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

// The contour and surface settings of the level and mesh subcommands.
struct ContourSettings {
    INT4 regular = 1;                      // take the data as a regular grid when they form one
    INT4 levelCount = 0;                   // NLEV, or the number of explicit levels
    INT4 levelRecord = 0;                  // record of the explicit levels
    INT4 meshCountX = 0, meshCountY = 0;   // mesh values per axis (0: the drawer's default)
    INT4 meshRecordX = 0, meshRecordY = 0; // records of explicit mesh values
    double fillValue = kMissingValue;      // IRRE value for nodes that cannot be interpolated
};
extern ContourSettings g_ContourSettings;

// The three-dimensional view block, in its order.
struct ThreeDView {
    INT4 flags[6] = {0, 0, 0, 0, 0, 0};
    INT4 projection = 2; // the box mode (VBOX)
    INT4 shown[6] = {1, 1, 1, 1, 1, 1};
    double boxLow[3] = {-1.0, -1.0, -1.0};
    double boxHigh[3] = {1.0, 1.0, 1.0};
    double viewPoint[3] = {3.0, 3.0, 2.0};  // the aspect (VASP)
    double position[3] = {-3.5, 1.75, 1.0}; // the view position (VPOS)
    double target[3] = {0.0, 0.0, 0.0};
    double up[3] = {0.0, 0.0, 1.0};
    double size[2] = {4.0, 4.0}; // the view field (VFIE)
    INT4 word = 0;               // the projection (VPRO): 0 orthographic, 1 perspective
    double shift[2] = {0.0, 0.0};
    INT4 modes[4] = {2, 0, 1, 0}; // hidden surfaces, face displacement, face and edge lighting
    double scale = 1.0;           // the light brightness (LBRI)
};
extern ThreeDView g_ThreeDView;

// A flag 1, six words 0 and the fill value missing.
void mResetSurfaceState();
// The view block's defaults above.
void mResetThreeDViewState();

// Steps of the 3-D and simplex graph types called by the region set-up. Each is a hook that the
// graph type installs; without one the step does nothing.
struct ThreeDSteps {
    void (*lightsSegment)() = nullptr;         // lights of the picture from the graph's records
    void (*camera)() = nullptr;                // camera of the open segment
    void (*hiddenSurfaces)() = nullptr;        // hidden-surface mode of the open segment
    void (*lightingInterpolation)() = nullptr; // lighting interpolation of the open segment
    void (*boxFaceFlags)() = nullptr;          // box mode and face flags before drawing
    void (*viewAspect)() = nullptr;            // the box's aspect before drawing
    void (*simplexDataRegion)() = nullptr;     // data region of mixture and overlaid contour plots
    void (*vertexValueLabels)() = nullptr;     // values at the triangle's vertices and sides
    void (*componentNames)() = nullptr;        // the component names at its vertices
    void (*simplexGridLines)() = nullptr;      // its grid lines
};
extern ThreeDSteps g_ThreeDSteps;

// The lights segment "?Picture/Include/Lights" from the graph's LIGHT records.
void mBuildLightsSegment();
// Camera, hidden surfaces and lighting interpolation of the open segment from the 3-D settings.
void mSetCameraChecked();
void mSetHiddenSurfaceOptions();
void mSetLightingInterpolation();
// Before the frame is drawn: which box faces show, and the box's aspect.
void mSetBoxFaceFlags();
void mFinishViewAspect();
void mDrawSimplexDataRegion();
// The frame steps of the triangle of mixture contour and overlaid contour plots.
void mDrawVertexValueLabels();
void mDrawComponentNames();
void mDrawSimplexGridLines();

// The shared settings of the mixture readers, their selection of what each graph shows and the
// drawers: the plot kind (1 component contour, 2 process-variable contour, 3 component surface,
// 4 process-variable surface, 5 simplex design plot), how many graphs are drawn, the display
// units of the components (1 amounts, 2 proportions, 3 pseudocomponents) and the figure aspect by
// which annotation texts are scaled on mixture contour and simplex design plots.
struct MixturePlotSettings {
    INT4 plotKind = 1;
    INT4 graphMode = 1;
    INT4 graphCount = 1;
    INT4 units = 1;
    INT4 levelsGiven = 0, explicitLevels = 0;
    INT4 meshCountX = 21, meshCountY = 21;
    INT4 abortFlag = 0;
    double figureAspect = 0.75;
};
extern MixturePlotSettings g_MixturePlotSettings;

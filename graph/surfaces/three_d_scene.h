// The kept scene of a drawn 3-D graph, as the 3-D graph types share it: what a graph needs to be
// drawn again from another view without its request (its points or mesh, its box, the steps of
// its frame and data elements with the state they were drawn with, and its figure's drawing
// context), and the scene's text form, which the graph's figure segment carries so that a graph
// saved to a file or project and opened again can still be turned.
#pragma once
#include "base/types.h"
#include "graph/elements/legends.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/three_d_plots.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace three_d {

// The points of a graph without the rows that miss a value.
struct Points {
    std::vector<double> x, y, z;
    std::vector<INT4> rows; // the worksheet row of each point (from 1)
};

// The scene of one graph: data limits, aspect, camera and where the field lies in the figure.
struct Scene {
    double low[3] = {0, 0, 0}, high[3] = {1, 1, 1}, aspect[3] = {1, 1, 1};
    ViewProjection camera;
    double left = 0, right = 1, bottom = 0, top = 1; // the field's square in figure units
    INT4 octant = 1;
    double fieldSize = 4; // the smaller of the field's width and height

    double toBox(INT4 axis, double v) const { return mMapToBox(v, low[axis], high[axis], aspect[axis]); }
    // A data point's place in the figure and its depth.
    void place(const double data[3], double& fx, double& fy, double& depth) const {
        const double box[3] = {toBox(0, data[0]), toBox(1, data[1]), toBox(2, data[2])};
        placeBox(box, fx, fy, depth);
    }
    void placeBox(const double box[3], double& fx, double& fy, double& depth) const {
        double sx = 0, sy = 0;
        mProjectBoxPoint(camera, box, sx, sy, depth);
        fx = left + (sx + 1) / 2 * (right - left);
        fy = bottom + (sy + 1) / 2 * (top - bottom);
    }
};

// A step of a kept scene's frame: the ticks, the line and label, the grid lines or the reference
// lines of one axis, with the element's state as loaded from its record (its attribute lists
// copied into the scene's own store), its own tick positions or reference values and the texts of
// its label source, so that the frame can be drawn again without the graph's request.
struct FrameStep {
    enum Kind { Ticks, AxisLine, Grid, Reference } kind = Ticks;
    INT4 axis = 0;
    GraphDrawState draw;
    bool ownPositions = false;
    std::vector<double> values;
    std::vector<std::string> labels;
};

// A data element of a kept scene: the surface, the projection lines or the symbols, with the
// element's state as loaded (its lists in the scene's store) and the group of each point.
struct DataStep {
    INT4 code = 0;
    bool defaultLook = false;
    GraphDrawState draw;
    std::vector<INT4> group;
    INT4 groups = 0;
    std::vector<LegendColumn> values; // each group's values of the grouping columns (legend only)
};

// A visible LIGHT of the graph: the direction towards it and its colour.
struct LightSource {
    std::array<double, 3> direction{}, colour{};
};

using Corner = std::array<double, 3>;

// The attribute lists of a drawing state that a kept scene holds in its own store.
inline std::array<GraphAttrList*, 19> keptLists(GraphDrawState& d) {
    GraphAttrState& a = d.attrs;
    return {&a.markerType,   &a.markerColor, &a.markerSize,  &a.lineType,    &a.lineColor,
            &a.lineSize,     &a.fillType,    &a.fillColor,   &a.edgeType,    &a.edgeColor,
            &a.edgeSize,     &a.textFont,    &a.textColor,   &a.textSize,    &d.symbol.type,
            &d.symbol.color, &d.symbol.size, &d.symbol.font, &d.project.base};
}

} // namespace three_d

// What a 3-D graph needs to be drawn again from another view: its view (and the one it was drawn
// with), its points and mesh in data units, the limits and aspect of its box and where the field
// lies in the figure, the steps of its frame and its data elements with the state they were drawn
// with, and the drawing context of its figure. A surface over a mixture's triangle keeps its
// facets, its floor texts and outline instead of a mesh.
struct ThreeDScene {
    bool surface = false;
    bool simplex = false;
    ThreeDView view, first;
    three_d::Scene placement;
    three_d::Points points;
    std::vector<double> mx, my, mz;
    std::string labels[3];
    bool frame = true, brushable = false;
    std::vector<three_d::LightSource> lights;
    std::vector<three_d::FrameStep> frameSteps;
    std::vector<three_d::DataStep> dataSteps;
    // a surface over a triangle: its facets (data coordinates), floor texts and outline
    std::vector<std::vector<three_d::Corner>> facets;
    std::vector<SimplexSurfaceScene::Label> floorLabels;
    std::vector<double> outlineX, outlineY;
    double zLow = 0, zHigh = 1; // the floor and roof of its prism
    // the attribute lists of the steps (a store of their own, cells from 1)
    std::vector<double> cells;
    std::map<INT4, INT4> copied; // cell-store list index -> index in `cells`
    // the figure's segment path (the picture's first) and the state its drawing routines read
    std::vector<std::string> segments;
    KitState kit;
    ClipRegions clip;
    double clipFractions[4] = {0, 1, 0, 1}, clipAspect[2] = {1, 1}, pageAspect[2] = {0, 0};
    double textScale = 1;
    // the picture's size in pixels when the scene was drawn: texts are measured at it whenever the
    // scene is drawn again, so that labels keep their places whatever size the window has now
    INT4 pixels[2] = {0, 0};
};

// The name of the user option of a figure segment that holds its scene's text.
inline constexpr std::string_view kSceneOption = "kestrix 3d scene";

// The scene's text form: letters and digits only (it sits in a user option), with its segments
// relative to the picture (the first of them). Empty when the scene has no segments.
std::string mEncode3DScene(const ThreeDScene& scene);
// The scene of a text made by mEncode3DScene, its segments placed under `picture`; null when the
// text is damaged, of another form, or names lists outside the scene's own store.
std::shared_ptr<ThreeDScene> mDecode3DScene(std::string_view text, const std::string& picture);

// Gives the graph windows' turning tools (g_GraphWindowSceneSteps, graph/kit/graph_windows.h) the
// scenes' steps and brushing's take-up of points drawn anew.
void mInstallGraphWindowSceneSteps();

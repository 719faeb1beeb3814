// The 3-D scatter plot and the surface and wireframe plot: the view (camera, box, aspect), the
// mapping of data into the box from (-1, -1, -1) to (1, 1, 1), the projection of the box onto the
// data region, the box faces, the 3-D axes with ticks and labels, and the data drawn back to front
// (the farthest quadrilaterals and points first, so that nearer ones hide them).
//
// The graphics kit of this system draws in two dimensions: the 3-D graph types project their
// geometry themselves with the camera of the view settings and give the kit flat pictures.
#pragma once
#include "base/types.h"
#include "graph/requests/three_d_state.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CellStore;

// The camera of a view: its unit vectors to the right, up and towards the viewer, the target,
// the distance from position to target, the half field and the projection.
struct ViewProjection {
    double right[3] = {0, 0, 0}, up[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    double distance = 1.0;
    double halfWidth = 2.0, halfHeight = 2.0;
    bool perspective = false;
};
// The camera of position p, target t, up u, field (width, height): "" when it can be set, else
// the error text ("View position and view target are equal.", "View up direction is equal to
// (0, 0, 0).", "View normal and view up are parallel.").
std::string mMakeViewProjection(const double p[3], const double t[3], const double u[3],
                                const double field[2], const INT4& perspective, ViewProjection& out);
// A box point's place in the field: sx, sy from -1 to 1 across the field's width and height, and
// its depth (larger is nearer the viewer). Under the perspective projection the field is that
// of the plane through the target.
void mProjectBoxPoint(const ViewProjection& v, const double box[3], double& sx, double& sy, double& depth);

// A view position turned about the target t: `azimuth` degrees about the up direction u (positive
// counter-clockwise seen from above) and `elevation` degrees towards u (negative away from it),
// at the same distance. The elevation is held within 89 degrees of the plane across u, so that
// the view normal never becomes parallel to the up direction. A position on the up axis (no
// azimuth to turn) or a zero up direction leaves the position as it is.
void mOrbitViewPosition(const double p[3], const double t[3], const double u[3], const double& azimuth,
                        const double& elevation, double out[3]);
// The view settings of the current graph (kept in the view block, g_ThreeDView).
const double* mViewPosition();
// The finished aspect: the given one, or the data ranges when VASP gave none; divided by its
// largest value.
void mFinishAspect(const double given[3], const double ranges[3], double out[3]);
// The box coordinate of data value v on an axis with data low a and high b: the linear map onto
// (-1, 1), scaled by the aspect s about the centre; the centre when a equals b.
double mMapToBox(const double& v, const double& a, const double& b, const double& s);
// The octant (1..8) of a view position, from the signs of x, y and z.
INT4 mGetViewOctant(const double& x, const double& y, const double& z);
// The edge of axis k (1..3) for the octant: the fixed coordinates of its other two axes (0 low,
// 1 high, in the order of those axes), the axis along which its marks leave (1..3), the outward
// sign and the horizontal text alignment mode.
struct AxisEdge {
    INT4 fixed[2] = {0, 0};
    INT4 leaves = 2;
    INT4 sign = 1;
    INT4 align = 1;
};
AxisEdge mGet3DAxisEdge(const INT4& axis, const INT4& octant);
// The box faces outlined for a box mode (0 none, 1 those facing away from the viewer, 2 all), in
// the order XMin, YMin, ZMin, XMax, YMax, ZMax.
void mBoxFaceFlags(const INT4& mode, const double position[3], INT4 flags[6]);

// Readers and drawers of the two commands.
void mRead3DPlot(const INT4& graph, CellStore& store);
void mDraw3DPlot(CellStore& store);
void mReadSurfacePlot(const INT4& graph, CellStore& store);
void mDrawSurfacePlot(const INT4& mode, CellStore& store);
// Applies one of the 3-D keywords (the position in the table of the reader; `surface` for the
// surface plot's table).
void mApply3DKeyword(const INT4& position, const bool& surface, INT4& ignored, INT4& abort);
// The keyword tables: 4-letter words and their pattern codes.
const std::vector<std::string>& m3DPlotKeywords(bool surface);
const std::vector<INT4>& m3DPlotKeywordCodes(bool surface);

// A surface over the triangle of a mixture's three components, in plane coordinates: the triangle
// (0, 0), (1, 0), (0.5, sin 60) stands on the box floor with the plane's y along box axis 1 and
// its x along box axis 2; the mesh (nx by ny points, x running fastest, heights missing where the
// model has no value) is cut at the triangle's sides. The texts stand on the floor at plane
// points, aligned by their pending text modes; the outline (when it has points) is the
// constrained region; the legend lines are written at the figure's right.
struct SimplexSurfaceScene {
    INT4 nx = 0, ny = 0;
    std::vector<double> x, y, z;
    double zLow = 0, zHigh = 1;
    struct Label {
        double x = 0, y = 0;
        std::string text;
        INT4 horizontal = 0, vertical = 0;
    };
    std::vector<Label> labels;
    std::vector<double> outlineX, outlineY;
    std::vector<std::string> legend;
    std::string zLabel;
};
void mDrawSimplexSurface(const SimplexSurfaceScene& scene);

// What the last 3-D graph drew (tests): the mesh's quadrilaterals in drawing order with their
// depths, the points in drawing order, and the data limits of the three axes.
struct Drawn3D {
    std::vector<double> quadDepths;
    std::vector<double> pointDepths;
    std::vector<INT4> pointGroups; // each drawn point's symbol group (0 without grouping)
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    double aspect[3] = {1, 1, 1};
    INT4 meshX = 0, meshY = 0;
    // the facets of a surface over a triangle as drawn: their corners in data coordinates
    std::vector<std::vector<std::array<double, 3>>> facets;
    // the faces of the prism under it as drawn, in drawing order: their segment's name, corners in
    // data coordinates, and whether the outline shows
    struct Face {
        std::string name;
        std::vector<std::array<double, 3>> corners;
        bool outlined = false;
    };
    std::vector<Face> prismFaces;
};
const Drawn3D& mLast3DGraph();

// Turning a drawn graph. Each 3-D graph drawn alone in its figure (a 3-D scatter, surface or
// wireframe plot, a mixture surface, a figure of a layout) keeps its scene (graph/surfaces/three_d_scene.h:
// its points and mesh, its box, the steps of its frame and data elements with the attributes they
// were drawn with, and its figure's drawing context), which its graph window holds and its figure
// carries into graph files; the window's turning tools change the scene's view and draw its frame
// and data again in the figure, the farthest faces and points first and the faces lit as before.
struct ThreeDScene;
// The scene of the 3-D graph drawn last (null when it was not kept).
std::shared_ptr<ThreeDScene> mLast3DScene();
const ThreeDView& m3DSceneView(const ThreeDScene& scene);
// The turning steps: the view position moves about the target by kTurnStep degrees (left turns
// the graph's front to the left, up shows it more from above), the field shrinks (zoom in) or
// grows by kZoomStep, or the view goes back to the one the graph was drawn with.
enum : INT4 {
    TURN3D_LEFT = 1,
    TURN3D_RIGHT = 2,
    TURN3D_UP = 3,
    TURN3D_DOWN = 4,
    TURN3D_ZOOM_IN = 5,
    TURN3D_ZOOM_OUT = 6,
    TURN3D_RESET = 7
};
inline constexpr double kTurnStep = 15.0;
inline constexpr double kZoomStep = 0.8;
// Changes the scene's view by one step and draws it again; false when the view cannot be set or
// the figure is gone.
bool mTurn3DScene(ThreeDScene& scene, const INT4& turn);
// Draws the scene's frame and data again in its figure from its view.
bool mRedraw3DScene(ThreeDScene& scene);
// The scenes that the figures of the picture at `picture` carry (a graph read from a file): those
// whose text is sound and whose figure is where the text says.
std::vector<std::shared_ptr<ThreeDScene>> mSaved3DScenes(const std::string& picture);
// Whether what the scene's figure draws (its box, frame and data) comes within `proximity` of the
// window point (fx, fy) (-1 to 1 across the graph's window).
bool m3DSceneUnder(const ThreeDScene& scene, const float& fx, const float& fy, const float& proximity);

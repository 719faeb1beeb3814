// The graph windows as the engine sees them while a graph command runs: starting the kit, the
// window of a new graph (its picture segment under "/driver/msw/kestrix<n>" with the aliases
// "?Picture" and "?Current"), finishing, showing and cancelling it, numbered segments, and the
// nearest windowed segment. The graph document library will carry these with its windows,
// documents and views; until then they keep the least state a graph command needs.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The WTITLE of the graph command being drawn (80 characters, blank-padded, when given): the title
// of the window that its graph opens.
struct GraphWindowTitle {
    std::string text;
    INT4 given = 0;
};
extern GraphWindowTitle g_GraphWindowTitle;

// Starts the kit (its error reports go to the message collector); 1 on success.
INT4 hmInitializeHoops();
void hmCreateGraphWindow(const double& width, const double& height, INT4& ok, bool insertTitle, bool builtIn);
void hmShowGraphWindow();
void hmDoneCreatingGraph();
void hmCancelGraph();
// True while a graph window is being created (between its creation and hmDoneCreatingGraph).
bool hmIsCreatingGraph();
void hmFindOpenSegment(INT4& found, INT4& number);
// Opens path/prefix<k>, k one more than the children of path named prefix..., in front of its
// siblings; it stays open for the caller.
void hmNextNumberedSegment(std::string_view path, std::string_view prefix);
// Leaves the open segment's nearest windowed ancestor (or itself) open instead of it.
void hmOpenWindowedParent();
void hmGetAspectRatio(INT4& x, INT4& y);
// A response-optimizer plot's window: its factor and response counts, total and visible.
struct OptiPlotCounts {
    INT4 factors = 0, responses = 0, visibleFactors = 0, visibleResponses = 0;
};
void hmCreateOptiplot(const double& width, const double& height, const OptiPlotCounts& counts, INT4& ok);
void hmDoneCreatingOptiplot();
// Takes the window's settings (its aspect) from the graph file just read into the picture.
void hmInfoFromMetafile();
void hmSolidFillKludge();
void mNoteGraphicsPause(const INT4& force);
// The checks before a new graph window: enough drawing resources (preference "GDIRequired")
// and enough memory (preference "MinRealMemoryRequired", whole megabytes); each shortage asks
// Retry or Cancel. False when the user cancelled.
bool mCheckGraphWindowResources();
// Whether graph windows share a display palette: only on a display with a palette, which the
// windows' displays never are (they show true colour); the picture's driver options then stay
// without a colour map.
bool mGraphDisplayHasPalette();

class CmGraphDoc;
struct ThreeDScene;

// A graph window as the stand-in keeps it, with the graph document that stands for it in the
// graph document library (the list of open graphs, the limit, closing them).
struct GraphWindowRecord {
    CmGraphDoc* doc = nullptr;
    INT4 number = 0;
    std::string path;         // its picture segment
    std::string title;        // the command that made it
    host::WindowId frame = 0; // its graph frame while windows are shown, else 0
    double aspect = 1;        // height over width
    bool done = false, shown = false;
    // the scenes of its 3-D graphs (one per figure of a layout), which its turning tools change,
    // and the one they turn: the figure clicked last, else the first
    std::vector<std::shared_ptr<ThreeDScene>> scenes;
    std::size_t activeScene = 0;
};
// The open graph windows, oldest first (cancelled ones, and those whose document the library
// closed, are gone).
const std::vector<GraphWindowRecord>& mGraphWindows();
// Gives the window being created the scene of one of its 3-D graphs (null: nothing to turn).
void mKeepGraphScene(std::shared_ptr<ThreeDScene> scene);
// Gives the window being created, whose picture was just read from a graph file, the scenes its
// figures were saved with.
void mTakeUpSavedScenes();
// The scene that the turning tools of the open graph whose document is `doc` turn (null when it
// has none).
ThreeDScene* mGraphSceneOf(const CmGraphDoc* doc);
// Makes the scene of the figure whose drawing is nearest the window point (fx, fy) (-1 to 1 across
// the graph's window, up positive; within a fifth of the window) the one its turning tools turn;
// false when no scene's figure is that near.
bool mChooseGraphScene(const CmGraphDoc* doc, const float& fx, const float& fy);
// Turns the 3-D graph of `doc` by one step (TURN3D_LEFT ... TURN3D_RESET, graph/surfaces/three_d_plots.h)
// and shows it; the graph is then changed and its last edit can no longer be undone. False when
// the graph has no scene, is in edit mode, or while a graph is being drawn.
bool mTurnGraphWindow(CmGraphDoc* doc, const INT4& turn);
// What the graph windows' turning tools need of the 3-D graphs and of brushing, installed at
// start-up (mInstallGraphWindowSceneSteps, graph/surfaces/three_d_scene.h); until then a window
// takes up no saved scenes and turns nothing.
struct GraphWindowSceneSteps {
    // The scenes that the figures of the picture at `picture` carry.
    std::vector<std::shared_ptr<ThreeDScene>> (*savedScenes)(const std::string& picture) = nullptr;
    // Whether the scene's figure comes within `proximity` of the window point (fx, fy).
    bool (*sceneUnder)(const ThreeDScene& scene, const float& fx, const float& fy,
                       const float& proximity) = nullptr;
    // Changes the scene's view by one step and draws it again; false when it cannot.
    bool (*turnScene)(ThreeDScene& scene, const INT4& turn) = nullptr;
    // In brush mode, the points drawn anew take up brushing.
    void (*takeUpRedrawnPoints)() = nullptr;
};
extern GraphWindowSceneSteps g_GraphWindowSceneSteps;
// Gives open graph `window` (an index into mGraphWindows()) a new title; false when there is none.
bool mSetGraphWindowTitle(size_t window, const std::string& title);
// Asks the user for a new title of open graph `window` ("Rename Graph", over `owner`); when one
// is given the graph takes it, the project manager is told and the main window is sent message
// 2139 (the project changed). False when there is no such graph or the user kept the title.
bool mRenameGraphWindow(size_t window, host::WindowId owner);
// Whether each new graph gets a graph frame (an MDI child of the main frame with its graph view)
// as well as its document: on while the program shows its windows. At the console graphs stay
// documents only. Off until set; the engine reset leaves it as it is.
void mSetGraphFramesWanted(bool wanted);
bool mGraphFramesWanted();
// The graph frame of open graph `number`, 0 when it has none.
host::WindowId mGraphFrameOf(INT4 number);
// Makes the frame of graph `number` the active MDI child; false when it has no shown frame.
bool mActivateGraphWindow(INT4 number);
// No windows, the running number back to 0, the kit reset. For tests and the engine reset.
void mResetGraphWindows();
// Closes the window of graph `number` (its record and picture segment go; the aliases then
// name the newest graph left). A changed graph asks first whether to save it. False when there is
// no such window, it is still being drawn, or the user kept it.
bool mCloseGraphWindow(INT4 number);

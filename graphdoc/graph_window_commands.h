// The commands a graph window carries out on its graph, through one entry point that takes the
// command id (the host's menus and accelerators, the graph's view and its edit menu all come
// here), the graph's right-button edit menu, and the small services those commands rest on: the
// file extension of a save format, the command of a graph's mode, the retain-tool switch and the
// session line of a graph.
//
// What the library cannot do itself (writing a graph file or a picture, copying and printing a
// whole graph, asking for a new title: the graph engine keeps those with its window records) it
// asks of the services the program installs at start-up (`mSetGraphWindowServices`); until then
// each does nothing and answers false.
#pragma once
#include "base/types.h"
#include "host/win/menu.h"
#include "host/win/window.h"

#include <cstdint>
#include <functional>
#include <string>

class CmGraphDoc;

namespace ged {

// The services of the graph engine that the graph window commands call.
struct GraphWindowServices {
    // Asks where to save the graph and saves it; true only when a graph file was written (a
    // picture chosen in the dialog, a cancel or a failure give false).
    std::function<bool(CmGraphDoc*)> saveGraphAs;
    // Copies the whole graph to the clipboard as a picture (and as a graph); false when it could
    // not be made.
    std::function<bool(CmGraphDoc*)> copyGraph;
    // Prints the graph: with the print dialog when `ask`, else on the printer chosen before.
    std::function<bool(CmGraphDoc*, bool ask)> printGraph;
    // Asks for a new title over `owner`; true when the graph took one.
    std::function<bool(CmGraphDoc*, host::WindowId owner)> renameGraph;
    // The graph's title (empty when the engine does not know the graph).
    std::function<std::string(const CmGraphDoc*)> graphTitle;
    // Activates the window of the worksheet the graph was drawn from.
    std::function<void(CmGraphDoc*)> switchToAssociate;
    // Whether the graph is a 3-D graph that can be turned, and turns it by one step (1 left,
    // 2 right, 3 up, 4 down, 5 zoom in, 6 zoom out, 7 back to the view it was drawn with).
    std::function<bool(const CmGraphDoc*)> canTurn3D;
    std::function<bool(CmGraphDoc*, int step)> turn3D;
    // The running program's title as the edit pop-up tells the programs apart ("kestrix " the
    // main program's; the graph editor's has no session, report or session lines to go to).
    // Unset: the main program's.
    std::function<std::string()> applicationTitle;
};
void mSetGraphWindowServices(GraphWindowServices services);
const GraphWindowServices& mGraphWindowServices();

// Command ids of the graph window commands.
enum : uint32_t {
    kCmdRenameGraph = 41008,
    kCmdSaveGraphAs = 41015,
    kCmdPrintGraph = 41020,
    kCmdCopyGraph = 44055,
    kCmdOptiReset = 45002,
    kCmdRefresh = 45035,
    kCmdSetGraphPlacement = 45060,
    kCmdSwitchTo = 48001,
    kCmdViewMode = 48002,
    kCmdEditMode = 48003,
    kCmdBrushMode = 48004,
    kCmdLayoutMode = 48015,
    kCmdDuplicate = 48020,
    kCmdBringToFront = 48025,
    kCmdSendToBack = 48030,
    kCmdRotateFirst = 48035,
    kCmdRotateLast = 48090,
    kCmdAlign = 48095,
    kCmdFlipHorizontal = 48100,
    kCmdFlipVertical = 48105,
    kCmdToolPalette = 48110,
    kCmdAttributePalette = 48115,
    kCmdRetainTool = 48120,
    kCmdGrids = 48125,
    kCmdUnlockData = 48130,
    kCmdBrushPalette = 48135,
    kCmdSetIDVariables = 48140,
    kCmdBrushingColor = 48145,
    kCmdIndicatorVariable = 48150,
    kCmdGoToSessionLine = 48200,
    // turning a 3-D graph: left, right, up, down, zoom in, zoom out, reset (steps 1 to 7)
    kCmdTurn3DFirst = 48210,
    kCmdTurn3DLast = 48216,
    kCmdOptiSaveDialog = 48201,
    kCmdDelete = 48702,
    kCmdOptiSave = 49332,
    kCmdOptiDelete = 49333,
    kCmdOptiInitial = 49334,
    kCmdOptiNext = 49335,
    kCmdOptiPrevious = 49336,
    kCmdOptiList = 49338,
    kCmdAppendToReport = 49350,
    kCmdOptiEnd = 49351,
    kCmdOptiToolbar = 49353,
    kCmdOptiBeginning = 49354,
    kCmdCopy = 57634,
    kCmdCut = 57635,
    kCmdPaste = 57637,
    kCmdSelectAll = 57642,
    kCmdUndo = 57643,
    kCmdLucidora = 40638,
};

// Carries command `id` out on `doc`, which first becomes the current graph. An id that is not a
// graph window command, or a command on a graph that is not open, does nothing and gives false.
bool mDoMenuCommand(CmGraphDoc* doc, uint32_t id);

// The graph's edit menu ("Graph"): the items that apply to the graph in its mode, in the host
// titled `applicationTitle` (the main program's title is "kestrix "), without a separator at
// either end or two in a row. The caller owns the menu (host::destroyMenu).
host::MenuHandle mBuildGraphEditMenu(const CmGraphDoc* doc, const std::string& applicationTitle);
// Shows that menu at screen point (x, y), owned by the main window, which receives the command
// chosen; the command chosen (0 for none).
uint32_t mGEPopupGraphEditMenu(CmGraphDoc* doc, int32_t x, int32_t y);

// The command of the graph's mode (48002 view, 48003 edit, 48004 brush, 48015 layout); 0, after
// an internal-error report, for any other mode.
INT4 mGetActiveGraphModeMenuID(const CmGraphDoc* doc);

// The extension of the files of save format `format` (1 ".KGF", 2 ".JPG", 3-5 ".PNG", 6-7 ".TIF",
// 8-10 ".BMP"); any other format is an internal error and leaves `extension` as it was.
void mGetGraphFileExtension(INT4 format, std::string& extension);

// The library-wide retain-tool switch: a drawing tool stays chosen after an object is drawn.
bool mGetRetainTool();
void mSetRetainTool(bool retain);

// Makes the graph current and reads the integer user option "SessionLine" of its picture (0 when
// it has none).
INT4 mGetSessionLineNumber(CmGraphDoc* doc);

// The command that 48025 (bring to front) and 48030 (send to back) carry out on the annotation
// objects of the current graph: the selected ones (those showing handles) move in front of, or
// behind, the others; the order among the rest is kept. The change cannot be undone.
void mReorderAnnotation(CmGraphDoc* doc, bool toFront);

// The switch back to its start and no services (tests).
void mResetGraphWindowCommands();

} // namespace ged

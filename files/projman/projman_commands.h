// The commands of the project manager's panes: each command id maps to one operation of the item
// behind the tree's current node or the list's shown item, and to the operation that updates its
// menu entry. Ids that share an operation (the design commands of the four design kinds, the
// several "Print..." entries) map to the same one.
#pragma once
#include "base/types.h"
#include "worksheet/owner_id.h"

#include <functional>
#include <string>

// Operations of the tree's commands (CmProjManItem::mDoTreeCommand / mUpdateTreeCommand).
enum ProjManTreeOp : INT4 {
    PMT_BRING_TO_FRONT,
    PMT_SORT_BY_ORDER,
    PMT_SORT_BY_ID,
    PMT_SORT_BY_NAME,
    PMT_SORT_BY_WORKSHEET,
    PMT_CLEAR_WINDOW,
    PMT_CLOSE,
    PMT_COLLAPSE_ALL,
    PMT_COPY_TO_WORD_PROCESSOR,
    PMT_DUPLICATE,
    PMT_EXPAND_ALL,
    PMT_SHOW_WORKSHEET,
    PMT_MOVE_TO_WORD_PROCESSOR,
    PMT_ADD_DOCUMENT,
    PMT_ADD_INTERNET_ADDRESS,
    PMT_PRINT,
    PMT_RENAME,
    PMT_SAVE_AS,
    PMT_SHOW_HIDDEN_COLUMNS,
    PMT_CONTOUR_SURFACE_PLOTS,
    PMT_DISPLAY_DESIGN,
    PMT_FACTORIAL_PLOTS,
    PMT_ANALYZE_DESIGN,
    PMT_MIXTURE_FACTORIAL_PLOTS,
    PMT_SELECT_OPTIMAL_MIXTURE,
    PMT_MODIFY_DESIGN,
    PMT_RESPONSE_OPTIMIZER,
    PMT_OVERLAID_CONTOUR_PLOT,
    PMT_PREDICT_TAGUCHI_RESULTS,
    PMT_SELECT_OPTIMAL_DESIGN,
    PMT_SIMPLEX_DESIGN_PLOT,
    PMT_RESPONSE_TRACE_PLOT,
    PMT_PRINT_WINDOW,   // update only: the main menu's "Print Window"
    PMT_SAVE_WINDOW_AS, // update only: the main menu's "Save Window As"
    PMT_NONE = -1,
};

// Operations of the list's commands on the selected rows (mDoListCommand / mUpdateListCommand).
enum ProjManListOp : INT4 {
    PML_APPEND_TO_REPORT,
    PML_COMMAND_LINE_EDITOR,
    PML_COPY,
    PML_FORMAT_DATE_TIME,
    PML_CLOSE_OR_DELETE,
    PML_GO_TO,
    PML_BRING_GRAPH_TO_FRONT,
    PML_MAXIMIZE,
    PML_MINIMIZE,
    PML_FORMAT_NUMERIC,
    PML_OPEN_DOCUMENT,
    PML_PRINT_SELECTION,
    PML_RENAME, // update only: the pane edits the label itself
    PML_RESTORE,
    PML_SAVE_SELECTION_AS,
    PML_SET_DESCRIPTION,
    PML_SET_VALUE_ORDER,
    PML_LUCIDORA,
    PML_FORMAT_TEXT,
    PML_TILE,
    PML_TILE_WITH_WORKSHEET,
    PML_SET_WIDTH,
    PML_BRING_WORKSHEET_TO_FRONT,
    PML_PRINT_WINDOW,   // update only: "Print Window" while the list has the focus
    PML_SAVE_WINDOW_AS, // update only: "Save Window As" while the list has the focus
    PML_NONE = -1,
};

struct CmProjManCommand {
    UINT4 id;
    INT4 operation;       // what the command does
    INT4 updateOperation; // what updates its menu entry; PMT_NONE / PML_NONE for no update
    bool design;          // a design command (tree pane and text pane only)
};

// The tree's command for an id, or null (also the main menu's 41020 and 41015).
const CmProjManCommand* mFindTreeCommand(UINT4 id);
// The list's command for an id, or null.
const CmProjManCommand* mFindListCommand(UINT4 id);
// The tree commands that the list pane also takes (without a selection).
bool mIsTreeCommandOfListPane(UINT4 id);

// Command ids the panes handle themselves.
enum : UINT4 {
    kCmdListRename = 40551,
    kCmdTreeRename = 40568,
    kCmdTreeClose = 40570,
    kCmdPrintWindow = 41020,
    kCmdSaveWindowAs = 41015,
    kCmdListCopy = 40562,
    kCmdEditUndo = 57643,
    kCmdEditDelete = 48702,
    kCmdEditCopy = 57634,
    kCmdEditCut = 57635,
    kCmdEditPaste = 57637,
    kCmdEditSelectAll = 57642,
    kCmdEditClear = 57632,
};

// Whether a session command may run now (no command running, no yield loop, no graphics
// pause): the commands and label edits that need the session ask it. Installed at start-up;
// without a hook the answer is yes.
void mSetProjManCommandAllowedHook(std::function<bool()> hook);
bool mProjManCommandAllowed();

// Renames the worksheet titled `oldTitle` (the worksheets' own rename: the new title checked, a
// refusal shown in a box, the project marked changed); false when the title is refused. A test
// may install a hook in its place.
void mSetProjManRenameWorksheetHook(std::function<bool(const std::string&, const std::string&)> hook);
bool mProjManRenameWorksheet(const std::string& oldTitle, const std::string& newTitle);

// What the project manager's lists reach of the windows above them (installed by the
// application; tests may install their own): the Command Line Editor run with a text (true when
// the commands were submitted; without a hook nothing runs), the session window's frame (0 when there is
// none).
void mSetProjManCommandLineEditorHook(std::function<bool(const std::string&)> hook);
bool mProjManShowCommandLineEditor(const std::string& text);
// The history lines selected in the project manager's History list (each ended by "\r\n");
// false while the list does not show the history or has no selected line.
bool mProjManSelectedHistoryText(std::string& text);
void mSetProjManSessionFrameSource(std::function<UINT4()> source);
UINT4 mProjManSessionFrame();
// The frame of the window model that stands for the data windows in the main window's stack of
// windows (0 when there is none): the data window in front of the others takes its place there.
void mSetProjManDataFrameSource(std::function<UINT4()> source);
UINT4 mProjManDataFrame();
// Brings a worksheet's data window forward as the project manager brings its windows: restored
// when minimised, the data window in front of the others, placed directly behind the project
// manager, which stays the active window (flashing first when asked). Without the data windows'
// frame it is only activated.
void mProjManBringWorksheetWindowToFront(OwnerId owner, bool flash = true);

// Mouse and key input of a graph window: in edit mode the chosen tool draws a new object where
// the pointer goes (markers, lines, rectangles, ellipses, polylines, polygons, text boxes) into a
// new annotation segment of the graph, and with no tool a click picks the object under the
// pointer (a dragged rectangle everything inside it); in brush mode a click or a dragged
// rectangle goes to the brushing routines; in view mode the mouse does nothing.
//
// A press starts a drag, moves are its steps (the shape follows the pointer as a dashed outline
// in the graph's "ghost" segment), the release ends it and makes the object. A polyline or
// polygon takes one click per point and ends with a double click or Enter (Escape cancels it).
#pragma once
#include "base/types.h"

#include <cstdint>
#include <string>

class CmGraphDoc;

namespace ged {

struct GRIDINFO;

enum : INT4 {
    GE_TOOL_SELECT = 0,
    GE_TOOL_TEXT = 1,
    GE_TOOL_RECTANGLE = 2,
    GE_TOOL_ELLIPSE = 3,
    GE_TOOL_LINE = 4,
    GE_TOOL_MARKER = 5,
    GE_TOOL_POLYLINE = 6,
    GE_TOOL_POLYGON = 7,
};
// Key states that come with a mouse event.
enum : UINT4 { GE_MK_SHIFT = 1, GE_MK_CONTROL = 2 };
// Keys of mGEKeyDown (the window model's virtual key codes).
enum : UINT4 {
    GE_VK_RETURN = 0x0D,
    GE_VK_ESCAPE = 0x1B,
    GE_VK_LEFT = 0x25,
    GE_VK_UP = 0x26,
    GE_VK_RIGHT = 0x27,
    GE_VK_DOWN = 0x28,
    GE_VK_DELETE = 0x2E,
    GE_VK_F6 = 0x75,
};
enum : UINT4 { GE_CMD_DELETE = 48702 };
enum : INT4 {
    GE_MAX_ANNOTATION_OBJECTS = 500,
    STR_TOO_MANY_OBJECTS = 49362, // "Sorry, that would make too many objects."
    GE_UNDO_CREATE = 106,
    STR_UNDO_CREATE = 8046, // "Create"
};

// Each answers whether the picture changed (the window then draws it again). Client pixels of the
// graph's window; the graph's driver window size must be the window's.
bool mGELButtonDown(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y);
bool mGEMouseMove(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y);
bool mGELButtonUp(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y);
// A double click: a drag still going on ends there first, as the button's release would end it;
// then in edit mode it ends a polyline or polygon being drawn (or edits the selected texts); in
// another mode it switches the graph to edit mode.
bool mGELButtonDblClk(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y);
// The window tells the library that the left button has stayed down 300 ms since it went down
// (once for each press): a move of the selection shows the move pointer from then on, before the
// pointer leaves its place. True when the pointer's shape changed.
bool mGEDragTimedOut(CmGraphDoc* doc);
// The pointer a drag going on shows, or 0 for none (the mode's and tool's own): GE_CURSOR_MOVE
// while the selection is moved (once the button was held 300 ms or the pointer went beyond the
// movement threshold; not while what is selected may not move), GE_CURSOR_HANDLE while an object
// is reshaped by a handle, GE_CURSOR_AREA while a rectangle is dragged around objects.
enum : INT4 { GE_CURSOR_AREA = 8108, GE_CURSOR_MOVE = 8109, GE_CURSOR_HANDLE = 8112 };
INT4 mGEDragCursor(const CmGraphDoc* doc);
// Enter ends the drawing open (or, with none, edits the selected texts), Escape cancels it (and a
// drag going on); Delete runs the Delete command on the selection unless it holds data display
// elements that are locked; the arrow keys nudge the selection by a pixel (10 with Ctrl, 5 with
// Shift, 50 with both). False for other keys.
bool mGEKeyDown(CmGraphDoc* doc, UINT4 key, UINT4 flags);

// Ends a polyline or polygon being drawn, keeping it when it has at least two points.
bool mEndModalAction(CmGraphDoc* doc);
// Drops a drag or drawing going on, leaving the graph as it was.
void mCancelModalAction(CmGraphDoc* doc);
bool mIsDragging();

// Undo of the objects just drawn (the graph's undo action GE_UNDO_CREATE): they go, with their
// annotation segments, and nothing is selected. False when the graph's undo is another one.
bool mUndoCreate(CmGraphDoc* doc);

// Whether n more annotation objects stay within the limit of 500 objects of a graph; otherwise
// the user is told and the answer is false. The count is of the annotation segments that hold an
// object: one that Delete emptied (kept for Undo) does not count.
bool mCanWeDrawMore(CmGraphDoc* doc, INT4 n);
// Whether the segment is an annotation segment of the current graph that holds an object.
bool mHoldsAnnotationObject(INT4 segmentKey);
// Adds change (negative when objects went) to the graph's count of annotation objects, when it
// is known.
void mCountAnnotationChange(CmGraphDoc* doc, INT4 change);
// A new subsegment of "?Current/annotation", drawn above the others and counted; left open.
INT4 mOpenNextAnnotationSegment(CmGraphDoc* doc);
// Client pixels to the object coordinates of the open segment (z the document's drawing depth).
void mConvertClientToObject(CmGraphDoc* doc, INT4 x, INT4 y, float point[3]);

// Snapping to the grid: the drawing tools snap the points where the pointer goes. With x
// snapping on, x moves to the nearest of Nx + 1 grid lines spread evenly over -1..1 (from the
// left); with y snapping on, y to the nearest of Ny + 1 lines (from the top). Nx and Ny are the
// grid counts of the graph; a count of 0 follows from the grid settings and the window's size
// (`mGridCountsFor`). F6 switches snapping in both directions (each switch inverted).
void mSnapToGrid(const CmGraphDoc* doc, float point[3]);
void mToggleSnapToGrid(CmGraphDoc* doc);
// Grid counts of a window of width x height pixels: grid lines per division times the divisions
// (inches or centimetres, at 96 pixels an inch) across it; at least 1.
void mGridCountsFor(const GRIDINFO& grid, INT4 width, INT4 height, float& nx, float& ny);

// The text of a new text box is asked with the Text dialog over the graph's view; tests install
// an answer of their own (null: the dialog again). False: cancelled.
using NewTextAsker = bool (*)(std::string& text);
void mSetNewTextAsker(NewTextAsker asker);
// Asks for a text (the Text dialog over the graph's view, or the asker installed); false: cancelled.
bool mGEAskText(CmGraphDoc* doc, std::string& text);

} // namespace ged

namespace ged {
// The right-click menu of the graph at screen point (x, y): the graph's edit menu, when the host
// allows a pop-up menu now. An x of 0 or less (the keyboard's context key) opens it
// kKeyboardMenuInset pixels right of and below the view's top-left corner. The command chosen,
// 0 for none.
constexpr int32_t kKeyboardMenuInset = 50;
uint32_t mGEContextMenu(CmGraphDoc* doc, int32_t x, int32_t y);
} // namespace ged

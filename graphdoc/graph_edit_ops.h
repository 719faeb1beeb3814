// Editing the selected objects of a graph: moving, nudging, aligning, rotating, flipping,
// resizing and reshaping them, changing their type, size and colour, editing the text of text
// objects, deleting, duplicating, cutting, copying and pasting them (the editor's own clipboard
// format, or plain text as a new text object), selecting everything, and undoing the last change.
//
// Every change of existing objects is recorded for Undo with a copy of each changed object's
// segment as it was (its attributes, geometry and subsegments), so Undo puts the segments back
// exactly and selects the objects again. Objects made by Paste and Duplicate are undone as new
// objects are: their annotation segments go.
//
// Data display elements (objects of segments marked "IsData") cannot be moved, reshaped or
// deleted while the data display is locked; 3-D objects cannot be moved. The user is told so.
#pragma once
#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

class CmGraphDoc;

namespace ged {

// Undo actions of the edits (the document keeps the action of its last change).
enum : INT4 {
    GE_UNDO_SIZE = 0,
    GE_UNDO_TYPE = 1,
    GE_UNDO_COLOR = 2,
    GE_UNDO_ARROW_DIR = 3,
    GE_UNDO_ARROW_STYLE = 4,
    GE_UNDO_MOVE = 100,
    GE_UNDO_RESIZE = 101,
    GE_UNDO_ADJUST = 102,
    GE_UNDO_TEXT = 103,
    GE_UNDO_ROTATE = 107,
    GE_UNDO_DELETE = 108,
    GE_UNDO_FLIP_H = 109,
    GE_UNDO_FLIP_V = 110,
};
// Undo menu texts (string ids) of the changes.
enum : INT4 {
    STR_UNDO_SIZE = 8053,
    STR_UNDO_TYPE = 8054,
    STR_UNDO_COLOR = 8055,
    STR_UNDO_ARROW_STYLE = 8056,
    STR_UNDO_ARROW_DIR = 8057,
    STR_UNDO_DELETE = 8049,
    STR_UNDO_MOVE = 57000,
    STR_UNDO_RESIZE = 57001,
    STR_UNDO_ADJUST = 57002,
    STR_UNDO_TEXT = 57003,
    STR_UNDO_ROTATE = 57004,
    STR_UNDO_FLIP = 57005,
    STR_3D_LOCKED = 49355,
    STR_DATA_LOCKED = 49356,
    STR_INCOMPATIBLE_CLIP = 57007,
    STR_TEXT_TOO_LONG = 23013,
};

// The kind of a graph item as the selection counts it: 1 marker, 3 polygon, 4 line or polyline,
// 5 ellipse, 6 text object (the frame of a segment whose "Polygon" user option is 3), 7 mesh,
// 9 a text item; 0 for anything else.
INT4 mKindOfObject(INT4 key);
// How many selected objects' owners carry the integer user value `option` (its net value not 0):
// "IsData" (data display elements), "3D" (3-D objects), "TopLayer" (the user's own drawings).
INT4 mSelectedWithOption(const CmGraphDoc* doc, std::string_view option);
// A plain text item of the graph (a title or label; not one of a 3-D graph) made a text object
// in its own segment, laid out where the text was and turned as it was; the frame's key, kind 6.
// Anything else (or a `kind` other than 9) is left as it is, with its kind.
INT4 mConvertText(CmGraphDoc* doc, INT4 key, INT4& kind);
// The object `key` joins the selection of `doc` (its owner found, its kind classified).
void mSelectObject(CmGraphDoc* doc, INT4 key);

// The attribute palette's sections for what is selected: markers the marker section, texts the
// text section, lines the line section, fills the fill and edge sections (all disabled first).
void mEndNewSelection(CmGraphDoc* doc);

// The points of an object (ellipse: centre and the two axis ends); empty when it is gone.
struct EditPoint {
    float x = 0, y = 0, z = 0;
};
std::vector<EditPoint> mGetObjectPoints(INT4 key);
// The bounding box of an object: an ellipse by the box around it, others by their points.
void mGetObjectBox(INT4 key, INT4 kind, float& left, float& bottom, float& right, float& top);

// Whether the selection may be moved or reshaped: not while locked data display elements or
// 3-D objects (for moves) are selected. When not, the user is told (unless `quiet`).
bool mSelectionMayChange(CmGraphDoc* doc, bool moving, bool quiet = false);

// Moves every selected object by (dx, dy) in object coordinates; false (nothing recorded) for an
// empty selection, a zero offset or locked objects.
bool mGEMoveSelection(CmGraphDoc* doc, float dx, float dy);
// Moves every selected object by (dx, dy) window pixels (y grows downwards), each converted in
// its own segment's coordinates; false as mGEMoveSelection.
bool mGEMoveSelectionByPixels(CmGraphDoc* doc, float dx, float dy);
// The arrow keys: the selection moves by a pixel (dx, dy of -1, 0, 1; y grows downwards), 10 with
// Ctrl, 5 with Shift, 50 with both.
bool mNudgeObject(CmGraphDoc* doc, INT4 dx, INT4 dy, bool ctrl, bool shift);
// Aligns the selected objects: horizontally 1 left, 2 centre, 3 right; vertically 1 bottom,
// 2 centre, 3 top; 0 leaves that direction. With `page` the selection moves as one block to the
// window's edge or centre; otherwise the objects line up with the edges of their common box.
bool mGEAlignObjects(CmGraphDoc* doc, bool page, INT4 horizontal, INT4 vertical);
// The Align command: the Align dialog, then the alignment it asks for.
bool mGEAlign(CmGraphDoc* doc);
// Rotates each selected object about its own centre by `degrees` (counter-clockwise), so that it
// looks right on the screen whatever the window's proportions. Markers stay as they are.
bool mGERotate(CmGraphDoc* doc, float degrees);
// The rotate commands 48035 to 48090 (48060 and 48090 ask for the angle).
bool mDoRotateCommand(CmGraphDoc* doc, UINT4 id);
// Mirrors the selection about the centre of its common box (horizontally: x; else y).
bool mGEFlip(CmGraphDoc* doc, bool horizontal);
// Gives the selected rectangle, text object or ellipse at `index` of the selection the box with
// corners a and b (a text object's text is laid out again in its new frame). False when nothing
// changed (a degenerate box, the same box, another kind, a rotated shape).
bool mResizeObject(CmGraphDoc* doc, size_t index, EditPoint a, EditPoint b);
// Moves vertex `vertex` of the selected polyline or polygon at `index` to `to`.
bool mAdjustVertex(CmGraphDoc* doc, size_t index, size_t vertex, EditPoint to);

// The attribute changes of the attribute palette: class 0 text, 1 marker, 2 line or edge, 3 fill
// (4 is taken as 2). A type is a table index (0 or less: none, the line, edge or face is hidden),
// a size is in the palette's units, a colour an index of the graph colour table. With a selection
// the selected objects change (one Undo); without one the defaults of the current tool do.
void mChangeType(CmGraphDoc* doc, INT4 attributeClass, INT4 value);
void mChangeSize(CmGraphDoc* doc, INT4 attributeClass, float value);
void mChangeColor(CmGraphDoc* doc, INT4 attributeClass, INT4 index);
// Arrow heads of the selected lines (direction 0 none, 1 forward, 2 backward, 3 both; style 0-2).
void mChangeArrowDirection(CmGraphDoc* doc, INT4 direction);
void mChangeArrowStyle(CmGraphDoc* doc, INT4 style);
// The commands of the attribute palette's menus (fonts, sizes, types, colours, arrow heads): the
// change they stand for on the graph; false for another id.
bool mDoAttributeCommand(CmGraphDoc* doc, UINT4 id);

// The text of a text object (its "raw" subsegment); empty for another kind.
std::string mGetObjectText(INT4 key);
// Lays the text object whose frame is `key` out again in its frame (`widen`: first widened about
// its centre until each line between hard breaks fits); the new frame's key.
INT4 mRefillText(CmGraphDoc* doc, INT4 key, bool widen = false);
// Replaces the text of the text object `key` (an empty text becomes " "), widening its frame
// for a longer text; the new frame's key.
INT4 mReplaceText(CmGraphDoc* doc, INT4 key, std::string text);
// Edits the text of every selected text object with the Text dialog (or the text asker installed
// for tests, the same one the text tool uses); one Undo for all. False when nothing changed.
bool mEditGeometry(CmGraphDoc* doc);

// The object clipboard.
std::string mGEWriteClip(CmGraphDoc* doc);
// Creates the objects of a clip block as a new selection (new annotation segments); with
// `offset` the objects are centred in the window the first time (and the block's centre is then
// zeroed). False when nothing was made.
bool mGEReadClip(CmGraphDoc* doc, std::string& block, bool offset);
bool mGECopyToClipboard(CmGraphDoc* doc);
bool mGECutToClipboard(CmGraphDoc* doc);
bool mGEPasteFromClipboard(CmGraphDoc* doc);
bool mGECanPaste();
bool mGEDelete(CmGraphDoc* doc);
bool mGEDuplicate(CmGraphDoc* doc);
void mGESelectAll(CmGraphDoc* doc);
// The clipboard format of the editor's objects.
UINT4 mGEClipboardFormat();
// The desktop type the editor's objects travel in between programs.
inline constexpr const char* kGraphObjectsMimeType = "application/x-kestrix-graph-objects";
// True when a clip block, from this program or another, holds only objects that can be made:
// every record whole, every coordinate and size a finite number of sensible size, every window
// of some width and height.
bool mGEClipBlockIsSound(const std::string& block);

// Undoes the document's last change; false when it has none.
bool mGEUndo(CmGraphDoc* doc);

} // namespace ged

namespace ged {

// The handle marks of the selected objects, in the outer pixels of the graph's window: each
// object's points (a marker beside its point; an upright rectangle or text frame its corners and
// the middles of its sides; an upright ellipse the corners and middles of its box). `active`
// marks those the mouse can drag: not for markers and 3-D text, not for locked data display
// elements or 3-D objects, and not for a turned ellipse or text object.
struct SelectionHandle {
    size_t entry = 0; // position in the selection
    INT4 index = 0;   // the handle of that object (a vertex's number for polylines and polygons)
    float x = 0, y = 0;
    bool active = false;
    bool vertex = false; // moving it moves one vertex (else it resizes the object's box)
};
std::vector<SelectionHandle> mGetSelectionHandles(CmGraphDoc* doc);
// The active handle within 5 pixels of client pixel (x, y); false when none.
bool mHandleAt(CmGraphDoc* doc, INT4 x, INT4 y, SelectionHandle& handle);
// The text object whose frame holds client pixel (x, y), topmost first (its frame is not drawn,
// so the kit's picking passes it by); 0 when none.
INT4 mTextObjectAt(CmGraphDoc* doc, INT4 x, INT4 y);
// The box of object `key` of kind `kind` in outer pixels (left < right, top < bottom); false
// when it is gone.
bool mObjectPixelBox(INT4 key, INT4 kind, float& left, float& top, float& right, float& bottom);
// The box of the selection in outer pixels (left < right, top < bottom); false when empty.
bool mSelectionPixelBox(CmGraphDoc* doc, float& left, float& top, float& right, float& bottom);
// Client pixel (x, y) in the object coordinates of the segment that owns object `key`.
EditPoint mPixelToOwner(INT4 key, INT4 x, INT4 y);
// A handle dragged to client pixel (x, y): the object reshaped (one Undo); false when nothing
// changed. With `constrain` (Shift held) a corner's handle makes the box a square on the screen,
// and a vertex goes where the side from the vertex before it (a polygon's first vertex: its last
// one; a polyline's first vertex: the one after it) is horizontal, vertical or diagonal. A
// polygon that repeats its first point at its end keeps both ends together.
bool mDragHandle(CmGraphDoc* doc, const SelectionHandle& handle, INT4 x, INT4 y, bool constrain = false);
// The outline a handle dragged to (x, y) would give, in outer pixels (a closed box of 5 points,
// or the vertex with its neighbours: the vertex before it, the vertex itself, the one after it).
std::vector<EditPoint> mHandleFeedback(CmGraphDoc* doc, const SelectionHandle& handle, INT4 x, INT4 y,
                                       bool constrain = false);

// Runs `render` with the handle marks of the graph whose picture is the segment at
// `segmentPath` drawn into its picture (small black squares), and takes them out again.
void mWithSelectionMarks(const std::string& segmentPath, const std::function<void()>& render);

} // namespace ged

namespace ged {

// Layout mode: each figure of the graph shows as a green rectangle around its figure box (in the
// graph's subsegment "Layout"), which the user selects, moves and resizes as other objects; when
// the mode ends each figure is placed so that its figure box fills its rectangle, and the
// rectangles go. A figure whose rectangle did not change keeps its place.
void mInitiateLayoutMode(CmGraphDoc* doc);
void mTerminateLayoutMode(CmGraphDoc* doc);
// The layout rectangle under client pixel (x, y), topmost first; 0 when none.
INT4 mLayoutRectangleAt(CmGraphDoc* doc, INT4 x, INT4 y);

} // namespace ged

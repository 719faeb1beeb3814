// List controls (class "SysListView32") in the report style: columns with a title and a width,
// rows whose texts and images the parent gives on request (owner data: the control keeps only the
// row count and each row's focused and selected states), a view type in the style bits, a
// scrolled top row, label editing of column 0 in an edit control, and the drawing state (redraw
// switched off, rows redrawn, updates) for inspection. Rows are 16 pixels high; in report view a
// header of 20 pixels lies above them. Changes go to the parent as WM_NOTIFY.
//
// Keys (listControlProc, after LVN_KEYDOWN has gone to the parent): Home, End, Up and Down move
// the focused row; with Shift held the selection becomes the rows from the anchor to the focused
// row, otherwise it is left as it is and the anchor moves with the focus. Space selects the
// focused row; with Ctrl held it toggles it.
#pragma once
#include "host/win/common_controls.h"

#include <cstdint>
#include <string>

namespace host {

// List styles, by the values the system uses.
enum : uint32_t {
    LVS_ICON = 0x0000,
    LVS_REPORT = 0x0001,
    LVS_SMALLICON = 0x0002,
    LVS_LIST = 0x0003,
    LVS_TYPEMASK = 0x0003,
    LVS_SINGLESEL = 0x0004,
    LVS_EDITLABELS = 0x0200,
    LVS_ALIGNLEFT = 0x0800,
    LVS_OWNERDATA = 0x1000,
    LVS_NOSORTHEADER = 0x8000,
};
// Row states and what a cell request asks for.
enum : uint32_t { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002 };
enum : uint32_t { LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002 };

inline constexpr int32_t kListRowHeight = 16;
inline constexpr int32_t kListHeaderHeight = 20;

// LVN_GETDISPINFO: the parent sets `text` (kept valid until the next request) and `image`.
struct ListDispInfo {
    NotifyHeader hdr;
    int row = 0, column = 0;
    uint32_t mask = 0;
    const char* text = nullptr;
    int image = 0;
};
// LVN_KEYDOWN, NM_DBLCLK, NM_RCLICK, LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT.
struct ListNotify {
    NotifyHeader hdr;
    uint16_t key = 0;
    int row = -1;
    WindowId edit = 0;
    const char* text = nullptr; // LVN_ENDLABELEDIT: the new text; null when cancelled
};

WindowId createListControl(WindowId parent, uint32_t id, uint32_t style, const Rect& rect);
bool isListControl(WindowId window);
LRESULT listControlProc(const Message& message);

// Columns. Insert returns the position used (at most the count), or -1.
int listInsertColumn(WindowId list, int index, const std::string& title, int width, int subItem);
bool listDeleteColumn(WindowId list, int index);
int listColumnCount(WindowId list);
int listColumnWidth(WindowId list, int index);
bool listSetColumnWidth(WindowId list, int index, int width);
std::string listColumnTitle(WindowId list, int index);

// Rows.
void listSetRowCount(WindowId list, int count);
int listRowCount(WindowId list);
void listDeleteAllRows(WindowId list);
uint32_t listRowState(WindowId list, int row);
// Sets the bits of `mask` to those of `state` for the row, or for every row when row is -1.
void listSetRowState(WindowId list, int row, uint32_t mask, uint32_t state);
// The first row after `after` (-1: from the start) that has all bits of `state`; -1 for none.
int listNextRow(WindowId list, int after, uint32_t state);
int listFocusedRow(WindowId list);

// Scrolling and drawing.
int listTopIndex(WindowId list);
int listRowsPerPage(WindowId list);
bool listEnsureVisible(WindowId list, int row);
void listRedrawRows(WindowId list, int first, int last);
// The last range redrawn and how often rows were redrawn.
void listLastRedraw(WindowId list, int& first, int& last);
int listRedrawCount(WindowId list);
void listSetRedraw(WindowId list, bool on);
bool listRedrawOn(WindowId list);
void listUpdateWindow(WindowId list);
int listUpdateCount(WindowId list);

// Geometry in client coordinates: the row's bounding rectangle, and the row at a point (-1).
bool listRowRect(WindowId list, int row, Rect& rect);
int listHitTest(WindowId list, int32_t x, int32_t y);

// What the parent gives for a cell (LVN_GETDISPINFO).
std::string listCellText(WindowId list, int row, int column);
int listRowImage(WindowId list, int row);

// The small-image list; returns the one it replaces.
ImageListHandle listSetImageList(WindowId list, ImageListHandle images);
ImageListHandle listImageList(WindowId list);

// Label editing of the focused row's column 0 (the style must have LVS_EDITLABELS):
// LVN_BEGINLABELEDIT, a nonzero answer cancels. The edit ends with Enter, Escape (cancelled) or
// the loss of the focus.
WindowId listEditLabel(WindowId list, int row);
WindowId listEditControl(WindowId list);
// LVN_ENDLABELEDIT with the text, or null when cancelled.
void listEndLabelEdit(WindowId list, bool cancel);

// What the user does: a double click on a row (focuses and selects it first, then NM_DBLCLK).
void listDoubleClick(WindowId list, int row);
// A click on a row: it becomes the focused row and the anchor, and the only one selected; with
// `control` its selection is toggled and the others kept; with `shift` the selection becomes the
// rows from the anchor to it (the anchor stays). In a single-selection list both are plain
// clicks. A row past the rows (-1) clears the selection.
void listClick(WindowId list, int row, bool shift, bool control);

} // namespace host

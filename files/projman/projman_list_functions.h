// What the project items share to fill the list pane and show their menus: the unit of stored
// list column widths (tenths of the tree font's average character width), column setup and
// read-back, the end of a fill, selection queries, the view type, simulated keys, node texts
// and the pop-up menus 5222 (tree) and 5220 (list).
#pragma once
#include "base/types.h"
#include "files/projman/projman_item.h"
#include "host/win/menu.h"

#include <string>
#include <vector>

class CmProjManTreeView;

// The average character width of the tree pane's font in pixels, measured when the root is
// inserted.
extern INT4 g_i4AvgCharWidth;

// Stored width <-> pixels, rounding halves up.
INT4 mWidthToPixels(INT4 width);
INT4 mPixelsToWidth(INT4 pixels);

// Deletes every row and column, sets the report view, turns label editing on and removes (and
// destroys) the small-image list.
void mListReset(UINT4 list);
// 0 icon, 1 report, 2 small icon, 3 list; another type is reported and changes nothing.
void mListSetViewType(UINT4 list, INT4 type);
void mListSetEditLabels(UINT4 list, bool on);
// A left-aligned column at `index` with width mWidthToPixels(widths[index]); its position.
INT4 mListInsertColumn(UINT4 list, INT4 index, const std::string& title, const INT4* widths);
// widths[i] = mPixelsToWidth(width of column i), i < n.
void mListGetColumnWidths(UINT4 list, INT4 n, INT4* widths);
// The same for the list pane beside the tree pane.
void mListPaneGetColumnWidths(CmProjManTreeView* tree, INT4 n, INT4* widths);
// Ends a fill: the row count, the last row scrolled into view when asked, the visible rows
// redrawn with drawing on again, the first row focused and selected when no row has the focus,
// and the list updated at once.
void mListFinishFill(UINT4 list, INT4 rows, bool showLast);
INT4 mListFirstSelected(UINT4 list);
INT4 mListNextSelected(UINT4 list, INT4 row);
void mListGetSelection(UINT4 list, std::vector<INT4>& rows, INT4& first);
// The row table's entries of the selected rows; `object` the entry of `row`, or for -1 the first
// object (unchanged when there is none).
void mListGetSelectedObjects(const std::vector<INT4>& rowTable, const std::vector<INT4>& rows, INT4 row,
                             std::vector<INT4>& objects, INT4& object);
// A key-down sent to the window with Ctrl and Shift held as asked, their state put back after.
void mListSendKey(UINT4 window, UINT4 key, bool ctrl, bool shift);
void mListSendCtrlSpace(UINT4 window);
// The node's label, at most 256 characters.
void mGetNodeText(CmProjManTreeView* tree, ProjManNode node, std::string& text);

// Menu 5222 (tree pop-ups) or 5220 (list pop-ups) as a new menu; 0 for another id.
host::MenuHandle mLoadProjManMenu(UINT4 id);
// Shows pop-up `position` of the menu at the screen point, owned by the main window (the chosen
// command goes through its routing); nothing when the menu or the pop-up is missing.
void mShowPopupMenu(UINT4 menuId, INT4 position, INT4 x, INT4 y);

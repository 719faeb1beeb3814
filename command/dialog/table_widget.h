// The dialog table widget (window class "ProGrf"): a child window of a generated dialog that shows
// one table of the table book as a grid with a header row, an optional fixed row-label column,
// scrollable value columns and one edit box (control id 300) floating over the active cell. The
// widget holds no cell data: every text is read from the table book when painted, and every edit
// is written back at once. Painting goes to a drawing surface, so tests run it on a recording one.
//
// Editing: arrow keys move the active cell (Shift+Up/Down extends a block of rows), Page Up/Down
// scroll, F5 selects the whole column; typing in a keyword column completes the keyword. F4 or a
// press on a header's drop-down button opens the column's keyword menu; a press in the cells
// moves the active cell and a drag (or Shift+press) selects a block of rows, scrolling every
// 200 ms while the pointer stays above or below the cells.
#pragma once
#include "command/dialog/dialog_record.h"
#include "command/dialog/table_book.h"
#include "host/gdi/bitmap.h"
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kTableWidgetClass = "ProGrf";
inline constexpr uint32_t kTableEditId = 300;
inline constexpr uint32_t kTableVScrollId = 100;
inline constexpr uint32_t kTableHScrollId = 200;
inline constexpr int kTableScrollBarSize = 16;

// Scroll messages and request codes, by the values the system uses.
enum : uint32_t {
    WM_HSCROLL_MSG = 0x0114,
    WM_VSCROLL_MSG = 0x0115,
    WM_MOUSEMOVE_MSG = 0x0200,
    WM_LBUTTONUP_MSG = 0x0202,
};
// Mouse-key state in wParam of mouse messages.
inline constexpr uint32_t kMouseShift = 0x0004;
// The timer that repeats a drag step while the pointer is outside the cells, and its period.
inline constexpr uint32_t kTableDragTimer = 1;
inline constexpr uint32_t kTableDragPeriod = 200;
// Width of a header's drop-down button.
inline constexpr int32_t kDropButtonWidth = 18;
enum : int {
    SB_LINEUP_CODE = 0,
    SB_LINEDOWN_CODE = 1,
    SB_PAGEUP_CODE = 2,
    SB_PAGEDOWN_CODE = 3,
    SB_THUMBPOSITION_CODE = 4,
    SB_THUMBTRACK_CODE = 5,
    SB_TOP_CODE = 6,
    SB_BOTTOM_CODE = 7,
};

// The four layout scales of the dialog: dialog-font width/8 and height/13, system-font
// width/7 and height/16.
struct TbwScales {
    double dx = 1, dy = 1, sx = 1, sy = 1;
};

struct TbwState {
    int16_t height = 0, width = 0;
    int16_t activeCol = 0, activeRow = 1;
    host::WindowId vscroll = 0, hscroll = 0, edit = 0;
    host::Rect body, grid, frame, cells;
    int16_t firstCol = 0, firstRow = 1;
    int16_t selCol = -1, selFirst = 0, selLast = 0, selAnchor = 1;
    int16_t rowCt = 0, minCol = 0, headerHeight = 0;
    bool highlight = false, buttonDown = false;
    // Not shown in the grid's picture but needed by it.
    int element = -1;
    CmTableHandle table = 0;
    int16_t columnCt = 0;
    int16_t rowHeight = 20;
    int32_t labelWidth = 0;
    TbwScales scales;
    bool editModified = false;
    // In a keyword column: the letters typed since the cell's text was loaded (in upper case) and
    // the completion they gave, which the edit box shows. While it still shows that completion,
    // the next letter extends the typed letters, not the completed keyword.
    std::string typedLetters, completion;
    int16_t vscrollPos = 1, hscrollPos = 0;
    int beeps = 0; // refused moves and scrolls, for inspection
    bool editShown = true;
    int32_t dragX = 0, dragY = 0;         // the pointer's last place during a drag
    int32_t pointerX = -1, pointerY = -1; // where the pointer last pressed or moved (WM_SETCURSOR)
    // What must be painted again: the union of the areas invalidated since the last paint
    // (empty when nothing), and how often the frame was redrawn on a focus change.
    host::Rect invalid;
    int frameRedraws = 0;
};

// The dialog's variable list as the widget keeps it in line with the active column: whether the
// list is active (filled for a text box or a table cell), showing it for the active cell of a
// table element (the dialog decides whether its box has a list), and disabling it. Set by the
// dialog window; without it there is no list to keep in line.
struct TbwVariableList {
    bool (*active)() = nullptr;
    void (*show)(int element) = nullptr;
    void (*disable)() = nullptr;
};
void mSetTableVariableList(const TbwVariableList& list);
// Forgets every widget and what the last focused table was, as the program starts: the window
// model is reset without destroying its windows one by one, so their ids can come back.
void mResetTableWidgets();
// Whether a column of this class takes worksheet variables, so that the variable list serves it.
bool mTbwColumnTakesVariables(int columnClass);
// The area of the widget to paint again (client coordinates), and taking it when painting.
void mTbwInvalidate(TbwState& st, const host::Rect& area);
host::Rect mTbwTakeInvalid(host::WindowId widget);
// Brings the dialog's variable list in line after the active cell moved from column `from`: shown
// for a variable column without a drop-down button, else disabled while it is active.
void mTbwVariableListInLine(TbwState& st, int from);

// Creates the widget of table element `element` under `parent` (its control id = the element),
// placed and sized from the element definition. The element's table must exist in the book.
host::WindowId mCreateTableWidget(host::WindowId parent, int element, const TbwScales& scales);
// The widget's state, or null for a window that is no table widget.
TbwState* mLockTableWidget(host::WindowId widget);
// Word offset of column `column`'s definition in the dialog record (-1 when none).
int mGetWidgetColumnDef(host::WindowId widget, int column);

bool mGetCellRect(int column, int row, host::Rect& out, host::WindowId widget);
int mGetLastShownColumn(host::WindowId widget);
int mGetLastShownRow(host::WindowId widget);
void mHitTest(int x, int y, host::WindowId widget, int& column, int& row);

void mReloadEditText(host::WindowId edit);
void mMoveActiveCell(int column, int row, host::WindowId widget);
void mRepaintTableCells(int element, int firstCol, int lastCol, int firstRow, int lastRow, bool scroll);
// Writes `text` into a cell through the table book; on a refusal the wrong part of the text is
// selected in the edit box. Answers whether the book took it.
bool mCommitCellText(host::WindowId widget, int column, const std::string& text, bool quiet, int row);
// Writes the edit box's text to the active cell when it was changed; false when refused.
bool mCommitEditText(host::WindowId edit);
void mCancelSelection(host::WindowId widget);
void mGetTableSelection(int element, int& column, int& first, int& last, bool& wholeColumn);

// The identifier (element) of the table whose edit box had the focus last (-1 when none).
int mGetFocusedTableId();
// Gives the active cell of element's widget its text again, caret at the end; the same for every
// table widget, all text selected.
void mReloadActiveCell(int element);
void mReloadAllTables();

// The keyword menu of the active column: opened by F4 or the header button; a chosen item
// (numbered from 1) arrives as WM_COMMAND and is applied.
void mOpenKeywordMenu(host::WindowId widget);
void mApplyMenuChoice(host::WindowId widget, int item);
// The entries the chooser box lists for the focused table's active column: TrueType font names
// for a font column, a cycle or code column's own chooser list, else `keywords`.
std::vector<std::string> mFillChooserList(const std::vector<std::string>& keywords, int count);
// Runs a box of the dialog for a menu choice: the chooser box (`entries` listed; the result is
// the chosen entry) or the column editor box (no entries; the result is the text typed there).
// False when the box was cancelled or cannot be shown. Without a runner every box is cancelled.
using TbwBoxRunner =
    std::function<bool(int box, const std::vector<std::string>& entries, std::string& result)>;
void mSetTableBoxRunner(TbwBoxRunner runner);

// The widget's scroll bars (its "ScrollBar" children) as a front end shows them: the bar's place
// in the widget's client area, its range, the thumb's position and the rows or columns one page
// shows. The vertical bar ranges over the rows 1 to the row count, the horizontal one over the
// value columns; the thumb is the first shown row or column.
struct TbwScrollBar {
    bool vertical = true;
    host::Rect rect;
    int position = 0, minimum = 0, maximum = 0, page = 1;
};
std::vector<TbwScrollBar> mTbwScrollBars(host::WindowId widget);

// The cursor over the widget: the program's cell cursor (resource 301) over the cells and headers
// inside the body, the arrow over a header's drop-down button, 0 elsewhere (the default
// handling). WM_SETCURSOR shows it with the base library's mCursorSet at the pointer's last place
// (its last press or move) and answers 1; 0 for the default.
inline constexpr uint32_t kTableCellCursor = 301;
uint32_t mTbwCursorAt(host::WindowId widget, int32_t x, int32_t y);
host::LRESULT mTbwSetCursor(host::WindowId widget);

// Shared by the widget's own files.
host::WindowId mTbwWidgetOf(int element);
int mTbwColumnWord(const TbwState& st, int column, int at);
bool mTbwHasDropDown(const TbwState& st, int column);
int32_t mTbwColumnWidth(const TbwState& st, int column);
bool mTbwHasLabelColumn(const TbwState& st);
// Whether the active cell is in view (a row is active in the grid).
bool mTbwActiveRowShown(host::WindowId widget);
void mTbwRowsConcerned(const TbwState& st, uint32_t& first, uint32_t& last);
void mTbwLoadEdit(TbwState& st, bool selectAll);
// The drop-down button of a column's header, in client coordinates; false when it has none or
// the column is not shown.
bool mTbwDropButtonRect(host::WindowId widget, int column, host::Rect& out);
// Makes `column` active in the active row (cancelling a selection, committing the edit text);
// false when the commit was refused.
bool mTbwActivateColumn(host::WindowId widget, int column);

// Paints the widget on `surface` (its client area at the surface's origin): the sunken frame, the
// row labels, the header faces with their labels (two lines in a tall header) and drop-down
// buttons, and the cells with their outlines.
void mPaintTableWidget(host::WindowId widget, host::gdi::Surface& surface);
// A cell text cut to `width` pixels, ending in ">>" when it had to be cut.
std::string mFitCellText(const std::string& text, int32_t width, host::gdi::FontHandle font,
                         const host::gdi::Surface& surface);
// The drop-down button bitmaps: "DrpLisUp", "DrpLisFc", "DrpLisDn" and "DrpLisFd" (an empty
// bitmap for any other name), white standing for the background.
const host::gdi::Bitmap& mDropButtonBitmap(const std::string& name);
// The keyword completion of `typed` (already upper case) among `keywords` with their allowed
// flags: "" for no match, the keyword for one, the last match cut to the typed length for several.
std::string mCompleteKeyword(const std::string& typed, const std::vector<std::string>& keywords,
                             const std::vector<uint8_t>& allowed);

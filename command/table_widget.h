// The dialog table widget (window class "ProGrf"): a child window of a generated dialog that shows
// one table of the table book as a grid with a header row, an optional fixed row-label column,
// scrollable value columns and one edit box (control id 300) floating over the active cell. The
// widget holds no cell data: every text is read from the table book when painted, and every edit
// is written back at once. Painting goes to a drawing surface, so tests run it on a recording one.
//
// Editing: arrow keys move the active cell (Shift+Up/Down extends a block of rows), Page Up/Down
// scroll, F5 selects the whole column; typing in a keyword column completes the keyword.
#pragma once
#include "command/dialog_record.h"
#include "command/table_book.h"
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <cstdint>
#include <string>

inline constexpr const char* kTableWidgetClass = "ProGrf";
inline constexpr uint32_t kTableEditId = 300;
inline constexpr uint32_t kTableVScrollId = 100;
inline constexpr uint32_t kTableHScrollId = 200;
inline constexpr int kTableScrollBarSize = 16;

// Scroll messages and request codes, by the values the system uses.
enum : uint32_t { WM_HSCROLL_MSG = 0x0114, WM_VSCROLL_MSG = 0x0115 };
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
    int16_t vscrollPos = 1, hscrollPos = 0;
    int beeps = 0; // refused moves and scrolls, for inspection
};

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

// Paints the widget on `surface` (its client area at the surface's origin).
void mPaintTableWidget(host::WindowId widget, host::gdi::Surface& surface);
// A cell text cut to `width` pixels, ending in ">>" when it had to be cut.
std::string mFitCellText(const std::string& text, int32_t width, host::gdi::FontHandle font,
                         const host::gdi::Surface& surface);
// The keyword completion of `typed` (already upper case) among `keywords` with their allowed
// flags: "" for no match, the keyword for one, the last match cut to the typed length for several.
std::string mCompleteKeyword(const std::string& typed, const std::vector<std::string>& keywords,
                             const std::vector<uint8_t>& allowed);

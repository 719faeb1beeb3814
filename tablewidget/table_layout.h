// The records, numbers and bits that a host and the table control share: the layout record given
// once to a control, the cell style bits, the move codes, the control's private messages and the
// records by which it hands texts and the active cell back.
#pragma once
#include "host/win/window.h"

#include <cstdint>

// The layout of one control: nine signed 32-bit fields, 36 bytes.
struct TABLELAYOUT {
    int32_t iSizeOfStructure; // must be greater than 0
    int32_t iColumnCt;
    int32_t iVisibleColumnCt;
    int32_t iMaxRows;      // data rows of every column
    int32_t iVisibleRowCt; // rows shown, the label row included
    int32_t iRowHeight;    // 0: the client height / iVisibleRowCt
    int32_t iColumnHeight; // 0: (iVisibleRowCt - 1) x row height
    int32_t iColumnWidth;  // 0: the client width (less a vertical bar) / iVisibleColumnCt
    int32_t iNotifyId;     // 0: no editor-placed notification
};
static_assert(sizeof(TABLELAYOUT) == 36);

// Where a text-reading message copies its text: the buffer's size, then the buffer.
struct TABLETEXTOUT {
    int32_t iSize;
    char* pBuffer;
};

// The active cell as the control reports it.
struct TABLEPOINT {
    int32_t x; // column
    int32_t y; // row
};

// Style bits of a cell (per row of a column).
enum : uint32_t {
    TCS_READONLY = 1, // no editor, never highlighted; for a whole column: it cannot become active
    TCS_DIGITS = 2,   // typed characters other than the digits are refused with a beep
    TCS_DROPLIST = 4, // the editor is a drop-down list of the row's choice list
};

// Move codes of the keys, the move message and the scroll logic.
enum : int32_t {
    kMoveUp = 0,
    kMoveDown = 1,
    kMovePageUp = 2,
    kMovePageDown = 3,
    kMoveNextColumn = 4,
    kMovePreviousColumn = 5,
    kMoveFirstRow = 6,
    kMoveLastRow = 7,
};

// The control's private messages.
enum : uint32_t {
    TCM_SETACTIVEITEM = host::WM_USER + 316,
    TCM_MOVE = host::WM_USER + 317,
    TCM_INIT = host::WM_USER + 330,
    TCM_SETCOLUMNSTYLE = host::WM_USER + 331,
    TCM_SETCOLUMNSTRING = host::WM_USER + 332,
    TCM_GETCOLUMNSTRING = host::WM_USER + 333,
    TCM_SETCOLTEXTLIMIT = host::WM_USER + 334,
    TCM_GETCOLTEXTLIMIT = host::WM_USER + 335,
    TCM_SETCOLCELLBKCOLOR = host::WM_USER + 336,
    TCM_SETCOLUMNWIDTH = host::WM_USER + 337,
    TCM_GETCOLUMNWIDTH = host::WM_USER + 338,
    TCM_INVALIDATE = host::WM_USER + 339,
    TCM_GETACTIVECELL = host::WM_USER + 340,
    TCM_SETCOMBOBOXCHOICES = host::WM_USER + 341,
    TCM_DROPLISTCHANGED = host::WM_USER + 342,
    TCM_SETCOMBOBOXCHOICE = host::WM_USER + 343,
    TCM_SETCELLSTYLE = host::WM_USER + 344,
    TCM_SETCOLLABELTEXT = host::WM_USER + 360,
    TCM_GETCOLLABELTEXT = host::WM_USER + 361,
    TCM_SETFOCUS = host::WM_USER + 362,
    TCM_EDITORPLACED = host::WM_USER + 363,
    TCM_SETEDITABLEROWS = host::WM_USER + 364,
    TCM_CANMOVE = host::WM_USER + 365,
};

// Colours: the stored value that means the system window colour, and the colour of a row that
// is not editable.
inline constexpr uint32_t kTableDefaultColour = 0x80000000u;
inline constexpr uint32_t kTableLockedRowColour = 0xC0C0C0u;

// The system colours the control paints with.
inline constexpr uint32_t kTableWindowColour = 0xFFFFFFu;
inline constexpr uint32_t kTableHighlightColour = 0x800000u;
inline constexpr uint32_t kTableButtonFaceColour = 0xC0C0C0u;
inline constexpr uint32_t kTableButtonShadowColour = 0x808080u;
inline constexpr uint32_t kTableButtonHighlightColour = 0xFFFFFFu;

// Scroll-bar sizes of the system.
inline constexpr int32_t kTableScrollBarWidth = 16;
inline constexpr int32_t kTableScrollBarHeight = 16;

// Column and row packed into one wParam, as the exported functions send them.
inline host::WPARAM mPackCell(int32_t column, int32_t row) {
    return (static_cast<host::WPARAM>(static_cast<uint32_t>(column) & 0xFFFFu) << 16) |
           (static_cast<uint32_t>(row) & 0xFFFFu);
}
inline int32_t mCellColumn(host::WPARAM w) {
    return static_cast<int16_t>(static_cast<uint16_t>((w >> 16) & 0xFFFFu));
}
inline int32_t mCellRow(host::WPARAM w) {
    return static_cast<int16_t>(static_cast<uint16_t>(w & 0xFFFFu));
}

// Plain functions through which engine-side and class code reach the data window of the
// current worksheet without depending on the window's classes. Each takes the current
// worksheet, asks it for its data window and forwards one call; without a current worksheet
// or a data window the call does nothing and a getter gives 0.
//
// The data window's font and print settings and the brushing options kept with it are one
// record for the program: the preference pages and the graph engine read and write them here.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <cstdint>
#include <string>

class CmVariable;
class CmWorksheet;
class CmWorksheetView;
struct CmCellBlock;

// ---- cells and drawing ----
// The data window of the current worksheet, or null.
CmWorksheetView* mGetDataWindowGrid();
// The last row shown of the data window (the rows to redraw for a column).
INT4 mGetDataWindowRowExtent();
// The current cell of the data window (row and column from 1; 0 without a window).
INT4 mGetDataWindowCurrentRow();
INT4 mGetDataWindowCurrentCol();
void mGetDataWindowCurrentCell(INT4& row, INT4& column);
// Whether the cell editor is open.
bool mIsDataWindowEditorActive();
// 1 while the window's input mode code is 4 (a cell is being edited), else 0.
INT4 mIsDataWindowMode4();
// Ends a pending action (an open cell edit is stored).
void mEndDataWindowAction();
// The selected ranges: their number (0 without a window) and the block they cover.
INT4 mGetDataWindowSelectionInfo(CmCellBlock& block);
INT4 mGetDataWindowSelectionInfo2(CmCellBlock& block);
// The cells a print or exchange action covers: the selection, or, when whole columns are
// selected (the selection starts at row 1 and reaches the last row shown or further), those
// columns down to the longest of them.
bool mGetDataWindowBlock(CmCellBlock& block);
// Redraws `count` rows of a column from `firstRow` on (count 0: all).
void mRedrawDataWindowColumn(INT4 column, INT4 firstRow, INT4 count, bool, bool);
void mRefreshDataWindowLayout();
void mRedrawDataWindow();
void mFlushDataWindowUpdates();
// Sets the column's bit among the columns changed for the exchange server.
void mMarkDataWindowColumn(INT4 column);
void mClearDataWindowPending();
// The layout back to its start (after the worksheet's variables were reset).
void mResetDataWindowLayout();
// The step after a column changed.
void mDataWindowAfterChange(INT4 column);
// Ends cell editing; false when the edited value was refused.
bool mDataWindowEndCellEdit();
void mDataWindowOption(INT4 code);
double mGetDataWindowStandardWidth();
// Moves columns first to last before display position `before`.
bool mMoveDataWindowColumns(INT4 first, INT4 last, INT4 before);

// ---- columns ----
CmWorksheet* mGetCurrentWorksheetC();
// The data window's column index of a worksheet column (the same number).
INT4 mDataWindowColumnIndex(INT4 column);
// A width of 0.25 or more sets the column's width; a smaller one sizes it to its contents.
void mSetDataWindowColumnWidth(INT4 column, double width, bool redraw, bool record, bool notify);
// Widens a column whose width follows its contents (no width the user set) until its name and
// every text it holds show whole: the texts a file brought in (a typed text runs to the cell's edge).
void mShowDataWindowTextsWhole(INT4 column);
// The width a text needs in the variable's column, as a real and rounded up to whole units.
double mMeasureDataWindowText(const std::string& text, const CmVariable* variable, bool flag);
INT4 mDataWindowTextWidth(const std::string& text, const CmVariable* variable, bool flag);

// Whether file errors of the engine are shown in a message box rather than in the session: asked
// of the current worksheet's data window. A session without a data window (the console) answers
// no, and the errors go to the session.
bool mShouldShowErrorBox();

// ---- fonts and printing ----
enum : INT4 { FONT_STYLE_ITALIC = 1, FONT_STYLE_BOLD = 2, FONT_STYLE_UNDERLINE = 4 };
enum : INT4 { PRINT_ALIGN_LEFT = 1, PRINT_ALIGN_CENTRE = 2, PRINT_ALIGN_RIGHT = 3 };
// Style flags of the font; a weight of 700 or more counts as bold.
INT4 mGetDataWindowDataFontStyle();
void mSetDataWindowDataFontStyle(INT4 style);
INT4 mGetDataWindowHeaderFontStyle();
void mSetDataWindowHeaderFontStyle(INT4 style);
// The font weight behind the style (400 normal, 700 bold).
INT4 mGetDataWindowDataFontWeight();
void mSetDataWindowDataFontWeight(INT4 weight);
INT4 mGetDataWindowDataFontSize();
void mSetDataWindowDataFontSize(INT4 size);
INT4 mGetDataWindowHeaderFontSize();
void mSetDataWindowHeaderFontSize(INT4 size);
const CmString& mGetDataWindowDataFontName();
const CmString& mGetDataWindowHeaderFontName();
// 1 left, 2 centred, 3 right, anything else numbers right and text left.
INT4 mGetDataWindowPrintAlignment();
void mSetDataWindowPrintAlignment(INT4 alignment);
bool mGetDataWindowPrintColumnIds();
void mSetDataWindowPrintColumnIds(bool on);
bool mGetDataWindowPrintColumnNames();
void mSetDataWindowPrintColumnNames(bool on);
bool mGetDataWindowPrintRowLabels();
void mSetDataWindowPrintRowLabels(bool on);
bool mGetDataWindowPrintGridLines();
void mSetDataWindowPrintGridLines(bool on);

// ---- brushing options ----
// A text with a token position.
void mGetBrushIndicator(CmString& text, INT4& position);
void mSetBrushIndicator(const CmString& text, INT4 position);
uint8_t mGetBrushSwitch1();
void mSetBrushSwitch1(uint8_t value);
uint8_t mGetBrushSwitch2();
void mSetBrushSwitch2(uint8_t value);
uint8_t mGetBrushSwitch3();
void mSetBrushSwitch3(uint8_t value);
INT4 mGetBrushNumber();
void mSetBrushNumber(INT4 number);
// A NUL-terminated text, copied whole (null is the empty text).
const char* mGetBrushText();
void mSetBrushText(const char* text);

// The settings and options back to their start (engine reset).
void mResetDataWindowSettings();

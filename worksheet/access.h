// The worksheet access functions: the plain-function interface to the variables of the current
// worksheet, exported to add-in libraries and used by class code and the engine alike. They take
// a variable's kind (2 constant, 3 column, 4 matrix), its number and 1-based rows and columns.
// While the current worksheet is an ordinary current worksheet its data lies in the cell store;
// when another worksheet is temporarily current, when the current one is not in the set of open
// worksheets, or inside the yield loop for a worksheet made current there, they go through the
// variable objects instead. Getters never create variable objects (an absent variable answers
// as an empty default one); setters create them on first use.
//
// Engine routines call the by-reference twins (suffix ByRef).
#pragma once
#include "base/types.h"

class CmString;

// ---- cells ----
double mGetNumericCell(INT4 column, INT4 row);
double mGetNumericMatrixCell(INT4 matrix, INT4 row, INT4 col);
// Copies the text of the row without trailing blanks into `buffer` of `size` bytes (cut to
// size-1 characters and terminated) and returns its full length; a row past the end gives ""
// and 0. The third argument is not used.
INT4 mGetAlphaCell(INT4 column, INT4 row, INT4 unused, char* buffer, INT4 size);
bool mSetNumericCell(INT4 column, INT4 row, double value);
bool mSetNumericMatrixCell(INT4 matrix, INT4 row, INT4 col, double value);
bool mSetAlphaCell(INT4 column, INT4 row, const char* text);
// Sets `count` rows from `firstRow` on at once (the column grows when they pass its end): the
// same as that many mSetNumericCell calls, with one check and one change notice.
bool mSetNumericCells(INT4 column, INT4 firstRow, INT4 count, const double* values);
// Rows firstRow .. firstRow + count - 1 of a numeric column into `values` in one copy; false (and
// nothing read) for a text column or rows past its end.
bool mGetNumericCells(INT4 column, INT4 firstRow, INT4 count, double* values);

// ---- storage ----
// Reuse flags bit 2 lets the present block be kept; notice flags as the column allocation flags.
bool mAllocateColumn(INT4 column, INT4 rows, INT4 reuseFlags, INT4 noticeFlags);
bool mAllocateMatrix(INT4 matrix, INT4 rows, INT4 cols, INT4 flags);
bool mAllocateAlphaColumn(INT4 column, INT4 rows, INT4 width);
// Resizing keeps the leading cells; new cells get the missing value (text: blanks). -1 for
// rows or width of a text column keeps the present value.
bool mResizeNumericCol(INT4 column, INT4 rows);
bool mResizeNumericMatrix(INT4 matrix, INT4 rows, INT4 cols);
bool mResizeAlphaCol(INT4 column, INT4 rows, INT4 width);
void mEraseVariable(INT4 kind, INT4 number);
void mEraseData(INT4 kind, INT4 number);

// ---- counts and properties ----
INT4 mGetRCRowCt(INT4 kind, INT4 number);
INT4 mGetRCColCt(INT4 kind, INT4 number);
INT4 mGetRCCharCt(INT4 kind, INT4 number);
INT4 mGetRCMissingCt(INT4 kind, INT4 number);
void mSetRCMissingCt(INT4 kind, INT4 number, INT4 count);
// Counts and stores an unknown missing count, turning magnitudes of 1.001E18 or more into the
// missing value; returns the number converted (0 when the count was known).
INT4 UpdateMissing(INT4 column);
INT4 mGetRCLastInUse(INT4 kind);
INT4 mGetVarInUseCt(INT4 kind);
INT4 mIsRCVarEmpty(INT4 kind, INT4 number);
INT4 mIsRCVarInUse(INT4 kind, INT4 number);
INT4 mIsRCVarAlpha(INT4 kind, INT4 number);
INT4 mIsVarNamed(INT4 kind, INT4 number);
INT4 mGetAvailable(INT4 kind, INT4 number);
INT4 mGetVarLabel(INT4 kind, INT4 number, INT4 size, char* buffer, INT4 labelFlags, INT4 formatFlags);
INT4 mGetLongVarLabel(INT4 kind, INT4 number, INT4 size, char* buffer, INT4 labelFlags, INT4 formatFlags);
INT4 mSetVarLabel(INT4 kind, INT4 number, const char* text, INT4 makeUnique, INT4 last);
INT4 mIsLabelUsed(const char* name, INT4* kind, INT4* number);

// ---- constants ----
INT4 mGetConstant(INT4 constant, double* value);
// True with the number of a constant that holds one (not text, not empty) in `value`; false,
// and `value` left alone, for any other constant, which mGetConstant and mGetAlphaConstant read.
bool mGetHeldConstantNumber(INT4 constant, double& value);
void mSetConstant(INT4 constant, double value);
// 1 and the text when K holds text and `size` holds it; 0 otherwise.
INT4 mGetAlphaConstant(INT4 constant, INT4 size, char* buffer);
void mSetAlphaConstant(INT4 constant, const char* text);

// ---- by-reference twins ----
INT4 mGetRCRowCtByRef(const INT4& kind, const INT4& number);
INT4 mGetRCColCtByRef(const INT4& kind, const INT4& number);
INT4 mGetRCCharCtByRef(const INT4& kind, const INT4& number);
INT4 mGetRCMissingCtByRef(const INT4& kind, const INT4& number);
void mSetRCMissingCtByRef(const INT4& kind, const INT4& number, const INT4& count);
INT4 mGetVarCellCt(INT4 kind, INT4 number);
INT4 mGetVarOffset(INT4 kind, INT4 number);
INT4 mGetVarCellCtByRef(const INT4& kind, const INT4& number);
INT4 mGetVarOffsetByRef(const INT4& kind, const INT4& number);
void mSetVarOffset(INT4 kind, INT4 number, INT4 offset);
void mSetVarCellCt(INT4 kind, INT4 number, INT4 cells);
void mSetVarColCt(INT4 kind, INT4 number, INT4 cols);
void mSetVarCharCt(INT4 kind, INT4 number, INT4 width);
void mSetVarOffsetByRef(const INT4& kind, const INT4& number, const INT4& offset);
void mSetVarCellCtByRef(const INT4& kind, const INT4& number, const INT4& cells);
void mSetVarColCtByRef(const INT4& kind, const INT4& number, const INT4& cols);
void mSetVarCharCtByRef(const INT4& kind, const INT4& number, const INT4& width);
INT4 mVarExists(INT4 kind, INT4 number);
INT4 mIsVarNamedByRef(const INT4& kind, const INT4& number);
INT4 mIsRCVarInUseByRef(const INT4& kind, const INT4& number);
INT4 mVarExistsByRef(const INT4& kind, const INT4& number);
INT4 mGetConstantByRef(const INT4& constant, double& value);
void mSetConstantByRef(const INT4& constant, const double& value);
// K's text (at most 120 characters, cut at `fieldLength`) into a blank-padded fixed-length
// field; its length goes to `length`.
INT4 mGetAlphaConstantByRef(const INT4& constant, char* field, const INT4& fieldLength, INT4& length);
void mSetAlphaConstantByRef(const INT4& constant, const char* text, const INT4& length);
INT4 mIsConstantTextByRef(const INT4& constant);
INT4 UpdateMissingByRef(const INT4& column);
INT4 mGetAlphaCellLength(INT4 column, INT4 row);
INT4 mAllocateWorkArea(INT4 count, INT4 mode);
INT4 mGetRCCellsPerRow(INT4 kind, INT4 number);
void mEraseColumnC(INT4 column);
void mGetVarLabelString(INT4 kind, INT4 number, CmString& label, INT4 labelFlags, INT4 formatFlags);

// ---- change notices for class code ----
// The change notice of a variable (mNoteVarChanged).
void mNoteVarChangedC(INT4 kind, INT4 number);
// Clear / set the current worksheet's modified flag.
void mClearWorksheetModified();
void mSetWorksheetModifiedC();

// ---- the callback table of add-in libraries ----
inline constexpr int kAddInCallbackCount = 23;
using AddInFunction = void (*)();
// Fills the 23 function addresses handed to add-in libraries, in their fixed order.
void mFillAddInCallbackTable(AddInFunction table[kAddInCallbackCount]);

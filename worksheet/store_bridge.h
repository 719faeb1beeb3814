// Plain functions over the variable objects of the current worksheet for engine routines and
// class code: display-format properties, value-order kinds, missing counts and the row range in
// effect, free temporary columns, moving variables when positions are inserted or removed, and
// opening a new worksheet. Getters never create variable objects (a variable without one
// answers like an empty default variable); setters create it.
#pragma once
#include "base/types.h"

#include <string>

class CmVariable;

// ---- display formats ----
INT4 mGetVarFormatWidth(INT4 kind, INT4 number);
// The column's set width in characters (its data window width), whatever its values need.
INT4 mGetVarColumnWidth(INT4 kind, INT4 number);
void mSetVarFormatWidth(INT4 kind, INT4 number, INT4 width);
INT4 mGetVarFormatClass(INT4 kind, INT4 number);
// Marks the variable's worksheet changed when the class differs, then replaces the format kind.
void mSetVarFormatClass(INT4 kind, INT4 number, INT4 displayClass);
INT4 mGetVarFormatDecimals(INT4 kind, INT4 number);
void mSetVarFormatDecimals(INT4 kind, INT4 number, INT4 decimals);
void mGetVarTimePattern(INT4 kind, INT4 number, UINT4 pattern[3]);
void mSetVarTimePattern(INT4 kind, INT4 number, const UINT4 pattern[3]);
// 1 for a numeric display class (1, 2, 5) / date-time (3); an empty unformatted variable gives 0.
INT4 mIsVarNumericFormat(INT4 kind, INT4 number);
INT4 mIsVarDateTime(INT4 kind, INT4 number);

// ---- format flags and variable marks ----
INT4 mGetVarFlagB(INT4 kind, INT4 number);
void mSetVarFlagB(INT4 kind, INT4 number, INT4 flag);
INT4 mGetVarAutoFormat(INT4 kind, INT4 number);
void mSetVarAutoFormat(INT4 kind, INT4 number, INT4 flag);
// The temporary-variable mark of scratch columns and macro variables; clearing it first erases
// the variable's data.
void mSetTempVariable(INT4 kind, INT4 number, INT4 flag);
INT4 mIsTempVariable(INT4 kind, INT4 number);
// The mark that the macro scanner sets and tests; it makes the variable count as in use.
void mSetVarMacroMark(INT4 kind, INT4 number, INT4 flag);
INT4 mGetVarMacroMark(INT4 kind, INT4 number);
// The further mark of the variable that the worksheet window reads.
INT4 mGetVarDisplayMark(INT4 kind, INT4 number);
// 1 when the variable's name reads as empty (it is named through a macro's tables).
INT4 mIsNameSuppressed(INT4 kind, INT4 number);
// The data's has-data flag: the refresh of changed columns re-derives automatic formats only
// when it is set.
INT4 mGetVarPresenceFlag(INT4 kind, INT4 number);
void mSetHasDataC(INT4 column, INT4 flag);
// A column that holds rows gets its has-data flag; an empty one returns to the automatic
// format (display class none, no text width, no data).
void mResetEmptyColumn(INT4 column);

// ---- value orders ----
// Engine form: only 0 (default) and 1 (worksheet order) are accepted.
void mSetValueOrderKind(INT4 column, INT4 kind);
INT4 mGetValueOrderKind(INT4 column);

// ---- save blocks of formats, value lists and value orders ----
// Copies of the display formats / value lists / value orders of n columns, kept inside one
// command. A save gives null (after the worksheet-full box) when memory is short. A restore
// gives record i to columns[i] exactly as saved; the free releases the block and nulls the
// handle.
struct CmFormatSaveBlock;
struct CmLegalValuesSaveBlock;
struct CmValueOrderSaveBlock;
CmFormatSaveBlock* mSaveColumnFormats(const INT4* columns, INT4 count);
void mRestoreColumnFormats(const CmFormatSaveBlock* hFormat, const INT4* columns, INT4 count);
void mFreeColumnFormats(CmFormatSaveBlock*& hFormat);
CmLegalValuesSaveBlock* mSaveLegalValues(const INT4* columns, INT4 count);
void mRestoreLegalValues(const CmLegalValuesSaveBlock* hLValues, const INT4* columns, INT4 count);
void mFreeLegalValues(CmLegalValuesSaveBlock*& hLValues);
CmValueOrderSaveBlock* mSaveValueOrders(const INT4* columns, INT4 count);
void mRestoreValueOrders(const CmValueOrderSaveBlock* hOValues, const INT4* columns, INT4 count);
void mFreeValueOrders(CmValueOrderSaveBlock*& hOValues);

// ---- cells formatted by the column's display format ----
// Row `row` of the column, or `value`, into `buffer` of `size` bytes (cut to fit, terminated);
// returns the full length. A missing number gives "*", a row past the end "".
INT4 mFormatColumnCell(INT4 column, INT4 row, char* buffer, INT4 size);
INT4 mFormatValueAsColumn(INT4 column, double value, char* buffer, INT4 size);
// Engine form: into a blank-padded field of `fieldLength`; returns the length used.
INT4 mFormatColumnCellByRef(const INT4& column, const INT4& row, char* field, const INT4& fieldLength);
// The row as the data window shows it, right-justified in the column's display width; blanks
// when the row lies past the end.
std::string mFormatColumnCellRaw(INT4 column, INT4 row);

// ---- refresh after commands ----
// Brings the formats of changed columns (all columns in use with `all`, else `column`) up to
// date after a command or a data-window action.
void mRefreshChangedColumns(bool all, INT4 column);

// ---- counting and ranges ----
// Missing values of a column (rows of the row set only, when asked and active); numbers beyond
// 1.001E18 in magnitude become missing and are counted in `converted`. Returns the missing count.
INT4 mCountColumnMissing(INT4 column, bool rowSetOnly, INT4& present, INT4& missing, INT4& converted);
// Rows in effect: 1 and the row count without an active row set; else the set's range cut at
// the row count (0 and 0 when empty).
void mGetRowRange(INT4 kind, INT4 number, INT4& first, INT4& last);
INT4 mGetFirstVarNumber(INT4 kind);
INT4 mGetLastVarNumber(INT4 kind);

// ---- temporary columns ----
// The first column from 2000 to 4000 not in use; else the highest free one below 2000; 0 when
// none.
INT4 mFindFreeTempColumn();

// A temporary column of the current worksheet (one zero value, no name, temporary mark) for
// class code; 0 after the worksheet-full box when none can be made.
INT4 mAllocTempColumnC();
void mFreeTempColumnC(INT4 column);
// Copies the numbers of `variable` (a column of any worksheet, or one of no worksheet) into a new
// temporary column of the current worksheet named with the variable's name; returns its number,
// or 0 after the worksheet-full box (no column is left behind then).
INT4 mCopyVarToTempColumn(const CmVariable& variable);

// ---- moving variables ----
// Moves the variables from `start` up by `shift` (negative: down); the vacated numbers are empty.
void mShiftVariables(INT4 kind, INT4 start, INT4 shift);
// Deletes first..last and moves the following variables down by their count.
void mDeleteVarsAndShift(INT4 kind, INT4 first, INT4 last);
// Moves the variables after `after` up by `count`.
void mInsertVarsAfter(INT4 kind, INT4 after, INT4 count);
// Moves each listed column to its target number (columns only).
void mMoveColumns(INT4 kind, const INT4* sources, const INT4* targets, INT4 count);

// ---- worksheets ----
// Opens a new worksheet window when memory suffices; 1 on success, else 0 (after the
// worksheet-full box when memory is short).
INT4 mOpenNewWorksheet();
// The worksheet-full box (text 4108).
void mReportWorksheetFull();
// The engine's restart of worksheet data: all columns, constants and matrices erased, pi, e and
// the missing value back in K1000, K999 and K998, the store compacted.
void mResetWorksheetVariables();
// After the user confirmed it: the engine session starts again on the store and its command
// input is reopened; the current worksheet's data stays. 1 when done.
INT4 mRestartEngine();

// What a restart of the engine needs of the session above the worksheets: whether it may go on,
// the session's reset (made while the current worksheet's data is out of the store) and the
// reopening of the command input after it. A hook not installed lets the restart go on, resets
// nothing and reopens nothing.
struct CmEngineRestartHooks {
    bool (*mayRestart)() = nullptr;
    void (*resetSession)() = nullptr;
    INT4 (*afterRestart)() = nullptr;
};
void mSetEngineRestartHooks(const CmEngineRestartHooks& hooks);

// Plain functions over the variable objects of the current worksheet for engine routines and
// class code: display-format properties, value-order kinds, missing counts and the row range in
// effect, free temporary columns, moving variables when positions are inserted or removed, and
// opening a new worksheet. Getters never create variable objects (a variable without one
// answers like an empty default variable); setters create it.
#pragma once
#include "base/types.h"

// ---- display formats ----
INT4 mGetVarFormatWidth(INT4 kind, INT4 number);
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

// ---- value orders ----
// Engine form: only 0 (default) and 1 (worksheet order) are accepted.
void mSetValueOrderKind(INT4 column, INT4 kind);
INT4 mGetValueOrderKind(INT4 column);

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

// ---- moving variables ----
// Moves the variables from `start` up by `shift` (negative: down); the vacated numbers are empty.
void mShiftVariables(INT4 kind, INT4 start, INT4 shift);
// Deletes first..last and moves the following variables down by their count.
void mDeleteVarsAndShift(INT4 kind, INT4 first, INT4 last);
// Moves the variables after `after` up by `count`.
void mInsertVarsAfter(INT4 kind, INT4 after, INT4 count);

// ---- worksheets ----
// Opens a new worksheet window when memory suffices; 1 on success, else 0 (after the
// worksheet-full box when memory is short).
INT4 mOpenNewWorksheet();
// The worksheet-full box (text 4108).
void mReportWorksheetFull();

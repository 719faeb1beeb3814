// The column descriptors of a conversion and the storing of converted cells into worksheet
// columns: names checked and made valid, cells converted to their column's kind (with the
// convert-missing options), texts widening their columns, skipped rows becoming missing.
#pragma once
#include "io/io_types.h"

#include <string>

// Resets descriptor `index` (all but its source rows), numbers it offset + index + 1 and sets
// its kind and name (none: unnamed). Nothing when index is past the columns.
void mSetColumnInfo(UINT4 index, TYPE type, const char* name);
bool mGetColumnInfo(UINT4 index, _CINFO** out);
// The column-information callback handed to the library.
bool mColumnInfoCallback(UINT4 index, _CINFO** out);
// A name typed in the preview: true when accepted and copied into the descriptor.
bool mRenameConversionColumn(UINT4 index, const char* name);
// Trims and checks a typed name; false after its message.
bool mCheckColumnName(std::string& name);
// Makes a name read from a file valid.
void mSanitiseColumnName(std::string& name);
bool mRegisterColumnId(const _CINFO& descriptor, UINT4 index);
bool mRegisterColumnName(const char* name, UINT4 index);
// Forgets `name` as the name of descriptor `index` (a name another descriptor holds stays).
void mForgetColumnName(const char* name, UINT4 index);
// The text a cell gives as a column name (the buffer, at least 32 characters, keeps what the
// caller put there for other kinds).
char* mCellToText(const _DATATYPE& cell, char* buffer);
// Stores a cell of the loading pass; false when a column could not be allocated or grown.
bool mStoreCellInColumn(_DATATYPE& cell, UINT4 index);
// Lines of numbers of the loading pass stored at once, as mStoreCellInColumn would store them
// one by one: how many rows from file row `fileRow` on (at most `count`) the column takes plain
// numbers in, each after the one before (0 when the next cell needs mStoreCellInColumn), ...
INT4 mPlainNumberRoom(UINT4 index, INT4 fileRow, INT4 count);
// ... how many of the leading numbers it stores as they are (within the worksheet's limits),
INT4 mLeadingPlainNumbers(const double* values, INT4 count);
// ... and the storing of the numbers in those rows: false when the column could not take them.
bool mStoreNumberRun(UINT4 index, INT4 fileRow, const double* values, INT4 count);
// True when a text stands for a missing value: empty or blank, "NA", "*", or a text the MISSING
// options name.
bool mIsMissingText(const char* text);
// The loading pass counts per column the texts it could not read as the column's kind, the
// numbers beyond the worksheet's limit (infinities included), the values that are not a number
// and the texts it cut; mNoteColumnChanges writes one note per column that changed, and one for
// the column names it changed, and forgets the counts; mForgetColumnChanges forgets them.
void mNoteColumnChanges();
void mForgetColumnChanges();
// The name (sanitised, at most 31 characters) of column `index` from the file's text `written`,
// made unique among the names of the file given so far: a repeated one gets "_1", "_2", ...
// Changes, and names the file wrote longer, are counted for the note.
void mMakeFileColumnName(UINT4 index, INT4 columnNumber, const std::string& written, std::string& name);
bool mStoreConvertedCell(_CINFO& descriptor, _DATATYPE& cell, INT4 column, INT4 row);
void mApplyMissingConversion(const _CINFO& descriptor, _DATATYPE& cell);
bool mConvertPreviewCell(const _CINFO& descriptor, _DATATYPE& cell);
// Stores the numbers of the loading pass still waiting; false when a column could not take them.
bool mFlushConvertedCells();
// Forgets the name and id tables (with the preview store).
void mClearColumnTables();
// The descriptor whose target id text is `id` (case ignored, as column ids are), or -1.
INT4 mFindColumnId(const char* id);
// Forgets `id` as a target.
void mForgetColumnId(const char* id);
// Registers `id` as the target of descriptor `index`; false when it is taken.
bool mRegisterColumnIdText(const char* id, UINT4 index);

// Writing the current worksheet as a foreign file: one descriptor per column in use, and the
// write and column-information callbacks that the conversion library calls, with the save
// options' convert-missing settings applied on the way out.
#pragma once
#include "io/io_types.h"

#include <string>

// True when there is something to write and the descriptors exist (message 10068 otherwise).
bool mBuildExportColumns(const std::string& path);
INT4 mGetMaxRowCount();
INT2 mWriteCellCallback(_DATATYPE* cell, UINT4 row, UINT4 column, INT4 user);
void mGetExportCell(_DATATYPE& cell, UINT4 row, UINT4 index);
// Writes the current worksheet to `path` as `type` with the save options; true when written.
// A failure pushes the library's error as a run-time error. A spreadsheet form too small for
// the worksheet's rows or columns is refused (with a message) before anything is written.
bool mConvertFileOut(const std::string& path, FILETYPES type);
// True, with a message, when the name asks for a form that cannot be written (.xlsx, .ods,
// .sav, .rds, .pdf, .zip, .gz and the like): nothing is written under it, whatever the file type.
bool mSaveFormRefused(const std::string& path);
// One note per date/time column of the current worksheet for what a worksheet form just saved
// cannot hold of it: the portable form keeps no date/time pattern (the values are day numbers);
// single precision moves a time of day by up to a few minutes (told with the largest move).
void mNoteDateTimesOfForm(bool portable);

// Reading foreign files into the current worksheet through the conversion library: the open and
// save option records, the two passes of a conversion (a scan that learns the size and the first
// data row, then the load that stores every cell), merging, and the library's error codes
// turned into run-time errors.
#pragma once
#include "io/io_types.h"

#include <string>

// ---- option records ----
// The working open options (made from the kept record when an open command starts).
_EFILEOPTIONS& mWorkingOpenOptions();
// The record a save hands to the library.
_EFILEOPTIONS& mSaveOptions();
// The user's last open settings, kept for the session.
_EFILEOPTIONS& mKeptOpenOptions();
// Frees the working open options and the save options (the kept record stays).
void mDiscardWorkingOptions();
// New state record, save options and working open options at the library's defaults; the kept
// record takes a copy. Always false.
bool mResetConversionOptions();
void mSaveOpenOptions();
void mRestoreOpenOptions();
void mGetOpenOptions(_EFILEOPTIONS& out);

// Library error code -> run-time error code.
INT4 mMapConversionError(INT2 code);

// Keeps the date/time object's pattern of the session while a file is opened, and puts it
// back: each date read sets the pattern to its own form (the columns keep theirs), and a file's
// day-first dates (01.05.1973) would otherwise change the order in which later files' and typed
// dates are read (05/01/1973).
class SessionTimePattern {
public:
    SessionTimePattern();
    ~SessionTimePattern();
    SessionTimePattern(const SessionTimePattern&) = delete;
    SessionTimePattern& operator=(const SessionTimePattern&) = delete;

private:
    UINT4 m_packed[3];
};

// Two passes over `path` (one when `previewOnly`): true when converted.
bool mConvertFileIn(const char* path, bool previewOnly);
// The two passes (one when `previewOnly`) over the worksheet item `item` ("Worksheet: 'title'")
// of the project file `path`; true when converted.
bool mConvertProjectWorksheet(const std::string& path, const std::string& item, bool previewOnly);
// One loading pass over columns that a preview prepared.
bool mConvertPreparedFile(const char* path);
// The read callback handed to the library: 0 stop, 1 go on, 11 first data row noted.
INT2 mReadCellCallback(_DATATYPE* cell, INT4 user);
// Reads compound worksheets itself, hands every other file to the library.
extern "C" bool KsxEFileConvertFrom(IoDateTime* time, void* handle, void* owner, char* path,
                                    EFILE_READ_FN read, bool flag);

// Where merged columns go: the number of the column after which `columns` new ones fit.
INT4 mFindPlaceForNewColumns(INT4 columns);
// The size check of the size record; false (after its message) when refused.
bool mCheckConversionSize(INT4& rows, INT4& columns);
// The merge placement; false when the user refused to overwrite columns.
bool mCheckMergeOverwrite(INT4 columns);
// Whether a size or merge message was shown (the library's error is not reported again).
bool mConversionSizeRefused();
// The row count the library announced in its size record.
INT4 mAnnouncedRows();

// What feeds a worksheet kept in a project (`item` of the project file `path`) cell by cell to
// `read`, as a worksheet file is fed: the project file's reader (files/workspace/, above the
// conversions), installed with the layer hooks. Until then a project's worksheet is not read.
using ProjectWorksheetReader = bool (*)(const std::string& path, const std::string& item, EFILE_READ_FN read,
                                        _EFILEOPTIONS& options, bool reportIgnored);
void mSetProjectWorksheetReader(ProjectWorksheetReader reader);

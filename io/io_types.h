// The records that cross between the worksheet side of the program and the conversion library
// Ksx13IO: file-type codes, value kinds, error codes, the value record of one cell in transit, the
// option record, the column descriptors and the conversion state record, and the callbacks.
// Both sides are built from this one header, so the layouts always agree.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <cstdio>
#include <cstring>
#include <string>

// File-type codes of the file dialogs and of the conversion library.
enum FILETYPES : INT4 {
    FILE_UNKNOWN = 0,
    FILE_TEXT = 1,
    FILE_EXCEL = 2,
    FILE_LOTUS = 3,
    FILE_QUATTRO = 4,
    FILE_DBASE = 5,
    FILE_KSP = 6,
    FILE_KSW10 = 7,
    FILE_KSW11 = 8,
    FILE_KSW12 = 9,
    FILE_KSW = 10,
    FILE_KPJ = 11,
    FILE_EXCEL95 = 13,
    FILE_EXCEL97 = 14
};

// Kinds of a value record. 4, 5, 8 and 9 are also the column kinds (`TYPE`).
enum : INT4 {
    DT_EMPTY = 0,
    DT_SKIP_ROW = 1,
    DT_SIZE = 2,
    DT_INTEGER = 3,
    DT_REAL = 4,
    DT_TEXT = 5,
    DT_BOOLEAN = 6,
    DT_BLANK = 7,
    DT_DATETIME_TEXT = 8,
    DT_DATETIME = 9,
    DT_FIRST_DATA = 10,
    // Consecutive lines of numbers (u.run): the fields of rows i4Row to i4Row + i4Rows - 1 and
    // columns i4Col to i4Col + i4Columns - 1, which taken one by one would be cells of kind
    // DT_REAL sent row after row, column after column. Sent only to a read callback that takes
    // them (_PREVIEWINFO::bNumberRuns).
    DT_NUMBER_RUN = 11
};
using TYPE = INT4;

// Error codes of the library (kept on the handle; texts are string resources 22009 + code).
enum : INT2 {
    EFERR_NONE = 0,
    EFERR_INVALID_PARAMETERS = 1,
    EFERR_OUT_OF_MEMORY = 2,
    EFERR_FILE_NOT_FOUND = 3,
    EFERR_CANNOT_CREATE = 4,
    EFERR_READ_WRITE = 5,
    EFERR_DISK_FULL = 6,
    EFERR_INVALID_FILE_TYPE = 7,
    EFERR_INVALID_RECORD = 8,
    EFERR_UNKNOWN = 9,
    EFERR_NO_DESCRIPTION = 10,
    EFERR_PASSWORD = 12
};

// Field definitions of text files.
enum FIELD_DEFINITION : INT4 { FIELD_FREE_FORMAT = 0, FIELD_SINGLE_CHARACTER = 1 };

// A separator or delimiter of 10 means none.
inline constexpr INT2 kNoSeparator = 10;
// Longest text a value record holds.
inline constexpr int kMaxCellText = 117;
// Tag of a live conversion handle.
inline constexpr INT4 EFINFO_HANDLE = 71561;
// Answer of the read callback to a first-data record.
inline constexpr INT2 kFirstDataNoted = 11;

// One cell in transit. Whoever fills a record first sets all of it to zero.
struct _DATATYPE {
    INT4 i4Row;
    INT4 i4Col;
    INT4 iType;
    union {
        INT4 i4Value;
        double dValue;
        INT2 bValue;
        char szValue[kMaxCellText + 1];
        struct {
            // Column i4Col + c's number of row i4Row + r at pValues[c * i4Stride + r].
            const double* pValues;
            INT4 i4Rows;
            INT4 i4Columns;
            INT4 i4Stride;
        } run;
    } u;
};

// The cells of a DT_NUMBER_RUN record one by one, as a reader sends them otherwise: row after
// row, column after column, each of kind DT_REAL, `take(cell)` for each until it returns false.
// False when a cell was refused.
template <typename Take> bool mEachNumberRunCell(const _DATATYPE& run, Take take) {
    const auto& lines = run.u.run;
    for (INT4 r = 0; r < lines.i4Rows; ++r)
        for (INT4 c = 0; c < lines.i4Columns; ++c) {
            _DATATYPE one{};
            one.iType = DT_REAL;
            one.i4Row = run.i4Row + r;
            one.i4Col = run.i4Col + c;
            one.u.dValue = lines.pValues[static_cast<size_t>(c) * static_cast<size_t>(lines.i4Stride) +
                                         static_cast<size_t>(r)];
            if (!take(one))
                return false;
        }
    return true;
}

// Sets the text of a record (cut to the record's 117 characters) and its kind.
inline void mSetCellText(_DATATYPE& cell, const char* text, size_t length, INT4 kind) {
    const size_t n = length < static_cast<size_t>(kMaxCellText) ? length : static_cast<size_t>(kMaxCellText);
    std::memcpy(cell.u.szValue, text, n);
    cell.u.szValue[n] = '\0';
    cell.iType = kind;
}

// The option record of conversions, owned by the main program.
struct _EFILEOPTIONS {
    bool bVarNames;
    INT4 i4NamesRow;
    INT4 i4NamesRowGiven;
    INT4 i4NamesUseRow;
    INT4 i4FirstDataRow;
    INT4 i4FirstDataRowGiven;
    INT4 i4FirstDataUseRow;
    INT4 i4DataRows;
    bool bIgnoreBlankRows;
    FIELD_DEFINITION enFieldDefinition;
    INT2 i2Separator;
    INT2 i2Delimiter;
    INT2 i2Decimal;
    INT4 i4NumMissFromKind; // 0 the missing value, 1 a number, 2 a text
    union {
        double dValue;
        char szText[512];
    } uNumMissFrom;
    INT4 i4NumMissToKind; // 0 the missing value, 1 a number
    double dNumMissTo;
    char szTextMissFrom[512];
    char szTextMissTo[512];
    FILETYPES enFileType;
    char szHelpFile[82];
    INT4 i4HelpContext;
};

// The descriptor of one incoming (or outgoing) column.
struct _CINFO {
    char szColId[12];
    char szName[34];
    TYPE iType; // 4 numeric, 5 text, 8 date/time as text, 9 date/time; 0 none
    INT4 i4ColNumber;
    INT4 i4Width;
    INT4 i4Rows;
    INT4 i4Missing;
    INT4 i4SourceRows;
    char szFormat[9];
    bool bCreated;
    bool bNamed;
};

// One cell of the preview store in memory.
struct PreviewCell {
    INT4 iType;
    UINT4 packedFormat[3];
    union {
        double dValue;
        INT4 i4Value;
        char* pszText;
    } u;
};

// The conversion state record, owned by the main program.
struct _PREVIEWINFO {
    PreviewCell** ppMemoryTable;
    _CINFO* pCInfo;
    ZHANDLE hCInfo;
    void* pNameTable;
    void* pIdTable;
    UINT4 u4Rows;
    UINT4 u4Cols;
    INT4 i4FirstShownColumn;
    INT4 i4BlankRowsAfter;
    INT4 i4BlankRowsBefore;
    bool bDataRowsOnly;
    std::FILE* pDiskStore;
    char szDiskStoreName[512];
    bool bColumnsPrepared;
    char szPreparedPath[512];
    char szAllocation[32];
    bool bMerge;
    bool bPreviewOnly;
    bool bFirstPass;
    INT4 i4ColumnOffset;
    INT4 i4FirstDataRow;
    // The caller named the file's form as text (a command's file type TEXT): a file that no
    // reader recognises is read as text without asking whether to.
    bool bTextNamed;
    // The read callback of the conversion takes lines of numbers together (DT_NUMBER_RUN): a
    // text file's loading pass sends its lines of plain numbers so, not cell by cell.
    bool bNumberRuns;
};

// Description texts of a file for the file dialogs.
struct CmDescriptionInfo {
    bool bFlag1 = false;
    bool bFlag2 = false;
    CmString name;
    CmString location;
    CmString creator;
    CmString dates;
    CmString comments;
};

// What the library needs of the program's date/time object: reading and writing date/time texts
// by its current pattern, and choosing that pattern.
class IoDateTime {
public:
    virtual ~IoDateTime() = default;
    // True when the text reads as a date/time in a known pattern (the pattern becomes current).
    virtual bool mParse(const char* text, double& value) = 0;
    // The value as text in the current pattern.
    virtual void mFormat(double value, std::string& out) = 0;
    // Choose the date pattern, the time pattern, or the date-and-time pattern.
    virtual void mUseDatePart() = 0;
    virtual void mUseTimePart() = 0;
    virtual void mRebuildPattern() = 0;
    // Sets the current pattern from its text.
    virtual bool mSetPattern(const char* text) = 0;
    // The current pattern's text.
    virtual std::string mPatternText() = 0;
    // Year, month and day of a value; false for the missing value or an unreadable day.
    virtual bool mDateParts(double value, INT4& year, INT4& month, INT4& day) = 0;
};

// The callbacks. Read: 0 stops the conversion. Write: fills the record or answers 0 past the end
// of a row or of the data. Column information: the descriptor of a column.
using EFILE_READ_FN = INT2 (*)(_DATATYPE* cell, INT4 user);
using EFILE_WRITE_FN = INT2 (*)(_DATATYPE* cell, UINT4 row, UINT4 column, INT4 user);
using EFILE_COLINFO_FN = bool (*)(UINT4 column, _CINFO** out);

// Kinds of the options dialogs.
enum EFILE_OPTIONS_DIALOG : INT4 {
    EFILE_OPEN_OPTIONS = 0,
    EFILE_MERGE_OPTIONS = 1,
    EFILE_SAVE_OPTIONS = 2,
    EFILE_PROJECT_OPTIONS = 3
};

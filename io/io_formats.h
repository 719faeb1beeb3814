// The readers, writers and detectors of the file formats. EFileConvertFrom tries the detectors in
// a fixed order and EFileConvertTo chooses the writer by the file type. Each returns an error code
// of io_types.h (0 on success). A reader sends the size record (kind 2) first and then the cells.
#pragma once
#include "io/io_types.h"

#include <cstddef>
#include <cstdio>

// What a buffer of the record reads and writes below holds. It names the data only: the bytes
// are moved as they are, little-endian as the files store them.
enum XLS_BUF_TYPE : INT4 { XLS_BUF_UINT1 = 0, XLS_BUF_UINT2 = 1, XLS_BUF_UINT4 = 2, XLS_BUF_DOUBLE = 3 };

extern "C" {

// ---- Excel (BIFF2 to BIFF8) ----
// Reads or writes `count` elements of `size` bytes; the number of whole elements moved (0 for a
// missing buffer or file, or a size times count beyond what memory can hold).
size_t XLSfread(void* buffer, size_t size, size_t count, std::FILE* file, XLS_BUF_TYPE kind);
size_t XLSfwrite(const void* buffer, size_t size, size_t count, std::FILE* file, XLS_BUF_TYPE kind);
bool IsExcelWks(const char* path);
INT2 ReadExcelWks(IoDateTime* time, const char* path, EFILE_READ_FN read, INT4 user);
INT2 CreateExcelWks(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user);
INT2 CreateExcel95Wks(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user);
INT2 CreateExcel97Wks(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user);

// ---- 1-2-3 ----
bool IsLotusWks(const char* path);
INT2 ReadLotusWks(const char* path, EFILE_READ_FN read, INT4 user);
INT2 CreateLotusWks(const char* path, EFILE_WRITE_FN write, INT4 user);

// ---- Quattro Pro ----
bool IsQuattroProWks(const char* path);
INT2 ReadQuattroProWks(const char* path, EFILE_READ_FN read, INT4 user);
INT2 CreateQuattroProWks(const char* path, EFILE_WRITE_FN write, INT4 user);

// ---- dBase ----
bool IsDBaseFile(const char* path);
INT2 ReadDBaseFile(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options, bool firstPass);
INT2 CreateDBaseFile(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT4 user,
                     _EFILEOPTIONS* options, _PREVIEWINFO* state, EFILE_COLINFO_FN columnInfo);

// ---- text ----
INT2 ReadAscFile(IoDateTime* time, const char* path, EFILE_READ_FN read, INT2 separator, INT2 delimiter,
                 INT2 decimal, FIELD_DEFINITION fieldDefinition, bool firstPass, _EFILEOPTIONS* options,
                 _PREVIEWINFO* state);
INT2 CreateAscFile(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT2 separator, INT2 delimiter,
                   INT2 decimal);

// The row (from 0) of the header of a file whose rows start with a row name that the header
// has no field for, as R's write.table writes them: its first line that holds something is of
// texts only, and each of the next lines (at least one, at most 100 of the given bytes) has
// one field more; rows counted as the reader counts them (blank lines left out or not). -1 for
// other files.
INT4 mRowNamesHeaderRow(const char* begin, const char* end, INT2 separator, INT2 delimiter, char decimal,
                        bool freeFormat, bool skipBlankLines);

// ---- the system's own portable and older worksheets ----
bool IsKestrixPortableWks(const char* path);
INT2 ReadKestrixPortableWks(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options,
                            _PREVIEWINFO* state, bool firstPass);
INT2 mIOGetKSPDescription(const char* path, CmDescriptionInfo* description);
// 0 not a worksheet, 1 compound worksheet of the current release, 2 of release 12, 3 old flat form.
INT4 IsKestrixWks(const char* path);
INT2 ReadKestrixWks(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS* options,
                    _PREVIEWINFO* state, bool firstPass);
INT2 mIOGetWKSDescription(const char* path, CmDescriptionInfo* description);
}

// What the first lines of a text file show of its form: every line holds the same number of
// semicolons (outside quotes) and no tab, so the fields are separated by semicolons; and its
// numbers are written with a decimal comma (3,25) and none with a decimal point. Or: its first
// line is of quoted names between single blanks, and no line holds a tab, comma or semicolon
// outside quotes, nor another count of blanks (the header may have one less), so the fields are
// separated by blanks (R's write.table without a separator).
struct TextFileForm {
    bool semicolons = false;
    bool decimalComma = false;
    bool spaces = false;
};
TextFileForm mGuessTextFileForm(const char* path);

using IsKestrixPortableWksFn = decltype(&IsKestrixPortableWks);
using IsKestrixWksFn = decltype(&IsKestrixWks);
using mIOGetKSPDescriptionFn = decltype(&mIOGetKSPDescription);
using mIOGetWKSDescriptionFn = decltype(&mIOGetWKSDescription);

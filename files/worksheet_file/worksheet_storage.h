// The worksheet file: one stream "Worksheet" of typed records inside a compound file (or inside a
// storage of a project file). The writers put the header, extent, description and data window
// records, then the variables, the design state and the DDE links that belong to the worksheet;
// the reader walks the stream record by record, skips what it does not know and stops at the
// first record that does not read.
#pragma once
#include "base/types.h"
#include "host/storage/storage.h"
#include "worksheet/owner_id.h"

#include <string>

class CmIStream;
class CmWorksheet;

inline constexpr char kWorksheetStreamName[] = "Worksheet";
inline constexpr char kWorksheetClassId[] = "{DE9268E2-30F8-11D0-9A73-00A024C92FF4}";
// File types of the two forms written: the current one and the previous release's.
enum : INT4 { WORKSHEET_FILE_12 = 12, WORKSHEET_FILE_13 = 13 };
// The read was given up because a record is damaged.
inline constexpr host::HRESULT kWorksheetDamaged = 1;

// Writes the worksheet into `storage`: 0, the first failing result, or STG_E_MEDIUMFULL when the
// data could not leave the cell store. Stream failures throw the stream exceptions.
host::HRESULT mWriteWorksheetStorage(CmWorksheet& worksheet, host::Storage* storage, INT4 argument,
                                     INT4 fileType);
// Reads the worksheet stream of `storage` into the worksheet: 0 or the first failing result; the
// records read before a failure stay. Stream failures throw the stream exceptions.
host::HRESULT mReadWorksheetStorage(CmWorksheet& worksheet, host::Storage* storage);

// The same on the "Worksheet" stream itself.
host::HRESULT mWriteWorksheetStream(CmWorksheet& worksheet, CmIStream* stream, INT4 argument, INT4 fileType);
host::HRESULT mReadWorksheetStream(CmWorksheet& worksheet, CmIStream* stream);

// True when the file is a compound file with a "Worksheet" stream that starts with a valid header
// whose product tag contains "KSX".
bool mIsCurrentReleaseFile(const std::string& path);

// Writes a whole worksheet file, straight to the disk as its records are written: first beside
// the old file, which the new one replaces only when it is complete and forced to disk. 0 or the
// failing result; a stream failure gives its code.
host::HRESULT mWriteWorksheetToFile(CmWorksheet& worksheet, const std::string& path, INT4 fileType);
// Reads a worksheet file into `worksheet`: 0 or the failing result; a stream failure gives its
// code.
host::HRESULT mReadWorksheetFromFile(CmWorksheet& worksheet, const std::string& path);
// Opens a worksheet file as a new open worksheet of owner `owner`, which does not become
// current. On any failure the new worksheet is closed again, message 15140 names the file on the
// session, and the worksheets open before are untouched. 0 or the failing result.
host::HRESULT mOpenWorksheetFileAsNew(const std::string& path, OwnerId owner);

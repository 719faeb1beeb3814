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

// A worksheet too large for the file: nothing was written.
inline constexpr host::HRESULT kWorksheetTooLarge = 2;

// What a worksheet file can hold: each variable's record says its size in 32 bits, and the
// "Worksheet" stream of the compound file what a compound file of the large form holds (a stream
// of 2 GB or more is written in that form). The tests lower the limits to try the rules on small
// worksheets.
struct WorksheetFileLimits {
    int64_t record = 0x7FFFFFFF;
    uint64_t stream = host::kMaxLargeCompoundStreams;
};
// The limits SAVE weighs the current worksheet against: the defaults, which the tests lower.
void mSetWorksheetSaveLimits(const WorksheetFileLimits& limits);
const WorksheetFileLimits& mWorksheetSaveLimits();
// A worksheet file weighed before anything is written. `result`: 0 when it fits, with the bytes
// of its stream; kWorksheetTooLarge with the bytes needed and the limit they pass, and the
// variable when one variable's record is too large; or STG_E_MEDIUMFULL when the data could not
// leave the cell store.
struct WorksheetFilePlan {
    host::HRESULT result = 0;
    uint64_t bytes = 0; // of the stream, or of the variable's record
    uint64_t limit = 0;
    std::string variable; // its name as the session shows it
};
// Measures the stream the writer of `fileType` would write, without writing the cells.
WorksheetFilePlan mPlanWorksheetFile(CmWorksheet& worksheet, INT4 fileType,
                                     const WorksheetFileLimits& limits = {});
// The session's error line of a kWorksheetTooLarge plan.
void mReportWorksheetTooLarge(const WorksheetFilePlan& plan);
// A count of bytes as those lines give it, its digits in groups of three ("2,147,483,647").
std::string mDigitsWithCommas(uint64_t value);

// Writes a whole worksheet file, straight to the disk as its records are written: first beside
// the old file, which the new one replaces only when it is complete and forced to disk. A
// worksheet too large for the file is refused first (mPlanWorksheetFile), the old file untouched.
// 0 or the failing result; a stream failure gives its code.
host::HRESULT mWriteWorksheetToFile(CmWorksheet& worksheet, const std::string& path, INT4 fileType,
                                    const WorksheetFileLimits& limits = {});
// Reads a worksheet file into `worksheet`: 0 or the failing result; a stream failure gives its
// code.
host::HRESULT mReadWorksheetFromFile(CmWorksheet& worksheet, const std::string& path);
// Opens a worksheet file as a new open worksheet of owner `owner`, which does not become
// current. On any failure the new worksheet is closed again, message 15140 names the file on the
// session, and the worksheets open before are untouched. 0 or the failing result.
host::HRESULT mOpenWorksheetFileAsNew(const std::string& path, OwnerId owner);

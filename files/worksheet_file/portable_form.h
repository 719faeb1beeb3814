// The portable worksheet form: a text file of fixed 80-character lines carrying the stored
// constants, columns, matrices and the three description texts of a worksheet, with numbers in a
// fixed exponent notation. Numbers are written and read without regard to the process locale.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>

class CmWorksheet;
class CmVariable;

// Results of the portable reader.
enum : INT4 { PORTABLE_OK = 0, PORTABLE_REFUSED = 1, PORTABLE_MALFORMED = 2, PORTABLE_NOT_PORTABLE = 4 };

class CmPortableHeader {
public:
    // The header line for the date given (local time).
    static std::string mMakeLine(const std::tm& date);
    // Reads and checks the header line: 0, 2 (malformed) or 4 (not a portable worksheet); on 0
    // the saved time is that date at midnight, local time.
    static INT4 mRead(std::istream& in, std::time_t& saved);
    // True when the file opens and its header line passes the check.
    static bool mCheckFile(const std::string& path);
};

// The most values one column or matrix record holds: the count field of a record's header line
// has seven digits.
inline constexpr INT4 kPortableMostValues = 9999999;

// The first column or matrix (in the writer's order) holding more values than a record holds
// (`most`); null when every one fits. `values` receives its count of values.
const CmVariable* mFindPortableOverflow(const CmWorksheet& worksheet, int64_t& values,
                                        int64_t most = kPortableMostValues);

// The 16-character short and 32-character long number fields.
std::string mPortableShortField(double value);
std::string mPortableLongField(double value);

// Writes the worksheet in the portable form: 0 done, STG_E_MEDIUMFULL when the variables could
// not be brought up to date, STG_E_WRITEFAULT (and nothing written) when a column or matrix holds
// more values than a record holds (mFindPortableOverflow).
INT4 mWritePortableForm(CmWorksheet& worksheet, std::ostream& out);
// The same with the date of the header line given.
INT4 mWritePortableFormDated(CmWorksheet& worksheet, std::ostream& out, const std::tm& date);
// Reads a portable worksheet into the worksheet: 0 done, 1 a text matrix or refused data, 2 a
// malformed line, 4 not a portable worksheet. The records read before a failure stay; the
// variable being read is removed.
INT4 mReadPortableForm(CmWorksheet& worksheet, std::istream& in);
// Writes one variable's record (a constant's type 2 or 5 as asked).
INT4 mWritePortableRecord(const CmVariable& variable, std::ostream& out, INT4 recordType);

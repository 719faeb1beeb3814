// The old flat worksheet form: an 80-character text header followed by records of a 24-byte
// header (type, number, length in 4-byte words, shape, 8-character name) and their data. The
// single-precision form (flag 0) stores numbers as 4-byte reals; the double-precision form
// (flag 1) as 8-byte reals and keeps the description texts too.
#pragma once
#include "base/types.h"

#include <ctime>
#include <iosfwd>
#include <string>

class CmWorksheet;

// Results of the flat reader.
enum : INT4 { FLAT_OK = 0, FLAT_REFUSED = 2, FLAT_MALFORMED = 3, FLAT_UNSUPPORTED = 4 };

class CmFlatWorksheetHeader {
public:
    static std::string mMakeHeader(const std::tm& date, bool doublePrecision);
    // Reads and checks the header: 0 or 4. Tells the encoding and the saved time.
    static INT4 mRead(std::istream& in, bool& doublePrecision, bool& textNames, std::time_t& saved);
    static bool mCheckFile(const std::string& path);
};

// Writes the worksheet in the flat form (flag 0 single, 1 double precision): 0 done,
// STG_E_MEDIUMFULL when the variables could not be brought up to date.
INT4 mWriteFlatForm(CmWorksheet& worksheet, std::ostream& out, INT4 form);
INT4 mWriteFlatFormDated(CmWorksheet& worksheet, std::ostream& out, INT4 form, const std::tm& date);
// Reads a flat worksheet: 0 done, 4 unsupported header (message 279), 2 data refused, 3 a record
// that does not fit the file. Records read before a failure stay.
INT4 mReadFlatForm(CmWorksheet& worksheet, std::istream& in);

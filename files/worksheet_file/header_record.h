// The header record (type 1) that opens every worksheet stream: a reserved word, the product
// tag "KSX13   ", the platform tag "WIN     " and the time of writing.
//
// The time field keeps its 32-bit width and is written and read as unsigned seconds since
// 1 January 1970, so it covers 1970 to 2106: times after January 2038 are stored correctly, and
// a file never gives a time before 1970.
#pragma once
#include "worksheet/worksheet_record.h"

#include <ctime>
#include <string>

inline constexpr INT4 kHeaderRecordSize = 36;

class CmWorksheetHeaderRecord : public CmWorksheetRecord {
public:
    CmWorksheetHeaderRecord() : CmWorksheetRecord(WREC_HEADER) { i4ObjectSize = kHeaderRecordSize; }

    // Writes the header with the time set by mSetSavedTime (now when none was set).
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
    // Reads the header; its time becomes the worksheet's file time. 1 for a damaged header.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
    // Reads a header into this record only, without a worksheet; true when it is valid and its tag
    // contains "KSX".
    bool mProbe(CmIStream* stream);

    void mSetSavedTime(std::time_t time) { tSaved = time, bTimeGiven = true; }
    std::time_t mGetSavedTime() const { return tSaved; }
    const std::string& mGetProduct() const { return sProduct; }

    // The 32-bit field of a time: unsigned seconds, limited to 1970..2106.
    static UINT4 mEncodeTime(std::time_t time);

private:
    host::HRESULT readFields(CmIStream* stream);

    std::time_t tSaved = 0;
    bool bTimeGiven = false;
    std::string sProduct;
};

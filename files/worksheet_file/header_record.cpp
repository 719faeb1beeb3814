#include "files/worksheet_file/header_record.h"

#include "services/session_clock.h"
#include "worksheet/record_io.h"
#include "worksheet/worksheet.h"

#include <limits>

namespace {
constexpr char kProduct[] = "KSX13   ";
constexpr char kPlatform[] = "WIN     ";
} // namespace

UINT4 CmWorksheetHeaderRecord::mEncodeTime(std::time_t time) {
    if (time <= 0)
        return 0;
    const auto most = static_cast<std::time_t>(std::numeric_limits<UINT4>::max());
    return static_cast<UINT4>(time > most ? most : time);
}

host::HRESULT CmWorksheetHeaderRecord::mWrite(CmIStream* stream, INT4) {
    if (pcmWorksheet == nullptr)
        return 1;
    i4ObjectSize = kHeaderRecordSize;
    i4HeaderSize = kRecordFrameSize;
    mWriteFrame(stream);
    wsrec::putI4(stream, 0);
    wsrec::putBytes(stream, kProduct, 8);
    wsrec::putBytes(stream, kPlatform, 8);
    wsrec::putU4(stream, mEncodeTime(bTimeGiven ? tSaved : mSessionClock()));
    return 0;
}

host::HRESULT CmWorksheetHeaderRecord::readFields(CmIStream* stream) {
    if (mReadFrame(stream) != 0 || i4Type != WREC_HEADER)
        return 1;
    CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
    reader.mI4();
    char tags[16] = {};
    reader.mBytes(tags, 16);
    const UINT4 saved = reader.mU4();
    if (reader.mFailed())
        return 1;
    sProduct.assign(tags, 8);
    tSaved = static_cast<std::time_t>(saved);
    mSkipToEnd(stream);
    return 0;
}

host::HRESULT CmWorksheetHeaderRecord::mRead(CmIStream* stream, INT4) {
    const host::HRESULT result = readFields(stream);
    if (result == 0 && pcmWorksheet != nullptr)
        pcmWorksheet->mSetFileTime(tSaved);
    return result;
}

bool CmWorksheetHeaderRecord::mProbe(CmIStream* stream) {
    try {
        return readFields(stream) == 0 && sProduct.find("KSX") != std::string::npos;
    } catch (const CmIStreamException&) {
        return false;
    }
}

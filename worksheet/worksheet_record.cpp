#include "worksheet/worksheet_record.h"

#include "base/assert.h"
#include "worksheet/record_io.h"

host::HRESULT CmWorksheetRecord::mWrite(CmIStream* stream, INT4) {
    if (pcmWorksheet == nullptr)
        return 1;
    mWriteFrame(stream);
    return 0;
}

host::HRESULT CmWorksheetRecord::mRead(CmIStream* stream, INT4) {
    const host::HRESULT result = mReadFrame(stream);
    if (result == 0)
        mSkipToEnd(stream);
    return result;
}

void CmWorksheetRecord::mWriteFrame(CmIStream* stream) {
    wsrec::putI4(stream, i4Type);
    wsrec::putI4(stream, i4ObjectSize);
    wsrec::putI4(stream, i4HeaderSize);
}

host::HRESULT CmWorksheetRecord::mReadFrame(CmIStream* stream) {
    u8Start = wsrec::position(stream);
    uint8_t frame[kRecordFrameSize];
    stream->Read(frame, kRecordFrameSize);
    i4Type = wsrec::getI4(frame);
    i4ObjectSize = wsrec::getI4(frame + 4);
    i4HeaderSize = wsrec::getI4(frame + 8);
    if (!mIsValidFrame(i4ObjectSize, i4HeaderSize))
        return 1;
    const uint64_t size = wsrec::length(stream);
    if (u8Start > size || static_cast<uint64_t>(i4ObjectSize) > size - u8Start)
        return 1;
    return 0;
}

void CmWorksheetRecord::mSkipToEnd(CmIStream* stream) {
    wsrec::seekTo(stream, u8Start + static_cast<uint64_t>(i4ObjectSize));
}

host::HRESULT CmUnknownRecord::mRead(CmIStream* stream, INT4 argument) {
    return CmWorksheetRecord::mRead(stream, argument);
}

host::HRESULT CmUnknownRecord::mWrite(CmIStream*, INT4) {
    mAssert("false", __FILE__, __LINE__);
    return 0;
}

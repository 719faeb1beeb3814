// The record frame of a worksheet stream: every record starts with its type, its whole length
// (the object size) and the length of its leading part (the header size), three little-endian
// 32-bit integers. CmWorksheetRecord writes and checks that frame; the record classes add their
// bodies. CmUnknownRecord skips a record of a type the reader does not know.
#pragma once
#include "base/istream.h"
#include "base/types.h"
#include "host/storage/storage.h"

#include <cstdint>

class CmWorksheet;
class CmVariable;

// Record types of the worksheet stream used by the variable records.
enum : INT4 { WREC_HEADER = 1, WREC_CONSTANT = 2, WREC_COLUMN = 3, WREC_MATRIX = 4 };

inline constexpr INT4 kRecordFrameSize = 12;

class CmWorksheetRecord {
public:
    explicit CmWorksheetRecord(INT4 type) : i4Type(type) {}
    virtual ~CmWorksheetRecord() = default;
    CmWorksheetRecord(const CmWorksheetRecord&) = delete;
    CmWorksheetRecord& operator=(const CmWorksheetRecord&) = delete;

    // Writes the frame; 1 when no worksheet is set.
    virtual host::HRESULT mWrite(CmIStream* stream, INT4 argument);
    // Reads and checks the frame at the stream position; 1 when it is not valid.
    virtual host::HRESULT mRead(CmIStream* stream, INT4 argument);
    virtual void mSetVariable(CmVariable* variable) { pcmVariable = variable; }
    virtual void mSetWorksheet(CmWorksheet* worksheet) { pcmWorksheet = worksheet; }

    INT4 mGetType() const { return i4Type; }
    INT4 mGetObjectSize() const { return i4ObjectSize; }
    INT4 mGetHeaderSize() const { return i4HeaderSize; }

    // A frame is valid when its leading part holds at least the frame and the record holds its
    // leading part.
    static bool mIsValidFrame(INT4 objectSize, INT4 headerSize) {
        return headerSize >= kRecordFrameSize && objectSize >= headerSize;
    }

protected:
    void mWriteFrame(CmIStream* stream);
    // Reads the frame and remembers where the record starts. 1 when the frame is not valid or the
    // record would reach past the end of the stream.
    host::HRESULT mReadFrame(CmIStream* stream);
    // Moves to the end of the record read last.
    void mSkipToEnd(CmIStream* stream);
    uint64_t mGetStart() const { return u8Start; }

    INT4 i4Type;
    INT4 i4ObjectSize = kRecordFrameSize;
    INT4 i4HeaderSize = kRecordFrameSize;
    CmWorksheet* pcmWorksheet = nullptr;
    CmVariable* pcmVariable = nullptr;

private:
    uint64_t u8Start = 0;
};

class CmUnknownRecord : public CmWorksheetRecord {
public:
    CmUnknownRecord() : CmWorksheetRecord(0) {}
    // Reads the frame and moves past the record.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
    // Never written: reports and returns 0.
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
};

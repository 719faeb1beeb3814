// Little-endian fields of worksheet records on a compound-file stream. Writers put fixed-width
// integers, reals and texts; CmRecordReader reads them while counting the bytes consumed and
// refusing any read that would pass a limit the caller set (the end of the record's leading part
// or of the record itself), so that no length taken from a file can make a reader run past its
// record.
#pragma once
#include "base/cmstring.h"
#include "base/istream.h"
#include "base/types.h"
#include "host/bytes/little_endian.h"

#include <cstdint>
#include <string>

namespace wsrec {

void putI2(CmIStream* stream, INT2 value);
void putI4(CmIStream* stream, INT4 value);
void putU4(CmIStream* stream, UINT4 value);
void putF8(CmIStream* stream, double value);
void putU1(CmIStream* stream, uint8_t value);
void putBool4(CmIStream* stream, bool value);
void putBytes(CmIStream* stream, const void* bytes, size_t count);
// i4 length, then the bytes.
void putCountedText(CmIStream* stream, const CmString& text);
// i4 width, then the text cut or padded with zero bytes to the width.
void putPaddedText(CmIStream* stream, const std::string& text, INT4 width);

// The stream's position and length.
uint64_t position(CmIStream* stream);
uint64_t length(CmIStream* stream);
void seekTo(CmIStream* stream, uint64_t position);

inline INT2 getI2(const uint8_t* p) {
    return host::le::getI16(p);
}
inline UINT4 getU4(const uint8_t* p) {
    return host::le::getU32(p);
}
inline INT4 getI4(const uint8_t* p) {
    return host::le::getI32(p);
}
double getF8(const uint8_t* p);

} // namespace wsrec

// Reads the fields of one record. Every read first checks that the bytes counted so far plus the
// field stay within the limit; a read past it marks the reader failed and gives zeros, and the
// record is then treated as damaged. Stream failures still throw the stream exceptions.
class CmRecordReader {
public:
    CmRecordReader(CmIStream* stream, INT4 consumed, INT4 limit)
        : pStream(stream), i4Consumed(consumed), i4Limit(limit) {}

    INT4 mGetConsumed() const { return i4Consumed; }
    INT4 mGetRemaining() const { return i4Limit - i4Consumed; }
    void mSetLimit(INT4 limit) { i4Limit = limit; }
    bool mFailed() const { return bFailed; }
    void mFail() { bFailed = true; }

    INT2 mI2();
    INT4 mI4();
    UINT4 mU4();
    double mF8();
    uint8_t mU1();
    bool mBool4() { return mI4() != 0; }
    // Reads `count` bytes into `bytes`; false (and failed) when they do not fit.
    bool mBytes(void* bytes, INT4 count);
    // Reads `count` little-endian reals into `values` in one block; false (and failed, with nothing
    // read) when they do not fit.
    bool mF8s(double* values, INT4 count);
    // A counted text: a length from 0 to the bytes left, then the bytes.
    CmString mCountedText();
    // Skips `count` bytes (0 or more, within the limit).
    bool mSkip(INT4 count);

private:
    bool take(INT4 count);

    CmIStream* pStream;
    INT4 i4Consumed;
    INT4 i4Limit;
    bool bFailed = false;
};

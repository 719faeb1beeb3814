#include "worksheet/record_io.h"

#include "host/storage/storage.h"

#include <bit>
#include <cstring>
#include <vector>

namespace wsrec {

namespace {

void putLittle(CmIStream* stream, uint64_t value, unsigned bytes) {
    uint8_t buffer[8];
    for (unsigned i = 0; i < bytes; ++i)
        buffer[i] = static_cast<uint8_t>(value >> (8 * i));
    stream->Write(buffer, bytes);
}

} // namespace

void putI2(CmIStream* stream, INT2 value) {
    putLittle(stream, static_cast<UINT2>(value), 2);
}
void putI4(CmIStream* stream, INT4 value) {
    putLittle(stream, static_cast<UINT4>(value), 4);
}
void putU4(CmIStream* stream, UINT4 value) {
    putLittle(stream, value, 4);
}
void putU1(CmIStream* stream, uint8_t value) {
    putLittle(stream, value, 1);
}
void putBool4(CmIStream* stream, bool value) {
    putI4(stream, value ? 1 : 0);
}

void putF8(CmIStream* stream, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    putLittle(stream, bits, 8);
}

void putBytes(CmIStream* stream, const void* bytes, size_t count) {
    if (count > 0)
        stream->Write(bytes, static_cast<UINT4>(count));
}

void putCountedText(CmIStream* stream, const CmString& text) {
    putI4(stream, text.GetLength());
    putBytes(stream, text.c_str(), static_cast<size_t>(text.GetLength()));
}

void putPaddedText(CmIStream* stream, const std::string& text, INT4 width) {
    putI4(stream, width);
    std::string cell(static_cast<size_t>(width > 0 ? width : 0), '\0');
    cell.replace(0, std::min(text.size(), cell.size()), text, 0, std::min(text.size(), cell.size()));
    putBytes(stream, cell.data(), cell.size());
}

uint64_t position(CmIStream* stream) {
    uint64_t at = 0;
    stream->Seek(0, ZSTREAM_SEEK_CUR, &at);
    return at;
}

uint64_t length(CmIStream* stream) {
    host::Stream* raw = stream->mGetStream();
    return raw != nullptr ? raw->size() : 0;
}

void seekTo(CmIStream* stream, uint64_t at) {
    stream->Seek(static_cast<int64_t>(at), ZSTREAM_SEEK_SET);
}

double getF8(const uint8_t* p) {
    uint64_t bits = 0;
    for (unsigned i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(p[i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

} // namespace wsrec

bool CmRecordReader::take(INT4 count) {
    if (bFailed || count < 0 || count > i4Limit - i4Consumed) {
        bFailed = true;
        return false;
    }
    return true;
}

bool CmRecordReader::mBytes(void* bytes, INT4 count) {
    if (!take(count))
        return false;
    if (count > 0)
        pStream->Read(bytes, static_cast<UINT4>(count));
    i4Consumed += count;
    return true;
}

INT2 CmRecordReader::mI2() {
    uint8_t b[2] = {};
    mBytes(b, 2);
    return wsrec::getI2(b);
}

INT4 CmRecordReader::mI4() {
    return static_cast<INT4>(mU4());
}

UINT4 CmRecordReader::mU4() {
    uint8_t b[4] = {};
    mBytes(b, 4);
    return wsrec::getU4(b);
}

double CmRecordReader::mF8() {
    uint8_t b[8] = {};
    mBytes(b, 8);
    return wsrec::getF8(b);
}

bool CmRecordReader::mF8s(double* values, INT4 count) {
    // Within the bytes left, count * 8 cannot overflow; a negative count fails in mBytes.
    if (count > mGetRemaining() / 8 || !mBytes(values, count * 8)) {
        bFailed = true;
        return false;
    }
    if constexpr (std::endian::native != std::endian::little)
        for (INT4 i = 0; i < count; ++i)
            values[i] = wsrec::getF8(reinterpret_cast<const uint8_t*>(values + i));
    return true;
}

uint8_t CmRecordReader::mU1() {
    uint8_t b = 0;
    mBytes(&b, 1);
    return b;
}

CmString CmRecordReader::mCountedText() {
    const INT4 n = mI4();
    if (bFailed || !take(n))
        return CmString();
    std::string text(static_cast<size_t>(n), '\0');
    mBytes(text.data(), n);
    return CmString(std::move(text));
}

bool CmRecordReader::mSkip(INT4 count) {
    if (!take(count))
        return false;
    if (count > 0)
        pStream->Seek(count, ZSTREAM_SEEK_CUR);
    i4Consumed += count;
    return true;
}

#include "base/istream.h"

#include "base/assert.h"
#include "host/storage/storage.h"
#include "messages/message_ids.h"

namespace {

constexpr INT4 kAccessDenied = static_cast<INT4>(0x80030005);
constexpr INT4 kMediumFull = static_cast<INT4>(0x80030070);
constexpr unsigned kInformationIcon = 0x40;

LONG32 showStreamMessage(int stringId) {
    mMessageBox(stringId, "Kestrix", kInformationIcon);
    return 1;
}

} // namespace

LONG32 CmIStreamReadException::mHandleException() {
    switch (m_code) {
    case 0:
        return showStreamMessage(MSG_STREAM_END_OF_FILE);
    case kAccessDenied:
        return showStreamMessage(MSG_STREAM_NO_READ_PERMISSION);
    case kMediumFull:
        return showStreamMessage(MSG_STREAM_MEDIUM_FULL);
    case kStreamDamaged:
        return showStreamMessage(MSG_STREAM_DAMAGED);
    default:
        return showStreamMessage(MSG_STREAM_READ_FAULT);
    }
}

LONG32 CmIStreamWriteException::mHandleException() {
    switch (m_code) {
    case 0:
        return showStreamMessage(MSG_STREAM_END_OF_FILE);
    case kAccessDenied:
        return showStreamMessage(MSG_STREAM_NO_WRITE_PERMISSION);
    case kMediumFull:
        return showStreamMessage(MSG_STREAM_MEDIUM_FULL);
    default:
        return showStreamMessage(MSG_STREAM_WRITE_FAULT);
    }
}

CmIStream::CmIStream(const CmIStream& other) : m_stream(other.m_stream) {
    if (m_stream)
        m_stream->addRef();
}

CmIStream& CmIStream::operator=(const CmIStream& other) {
    if (this != &other) {
        if (other.m_stream)
            other.m_stream->addRef();
        Release();
        m_stream = other.m_stream;
    }
    return *this;
}

INT4 CmIStream::Read(void* buffer, UINT4 count, UINT4* done) {
    host::HRESULT hr = m_stream ? m_stream->read(buffer, count, done) : host::STG_E_INVALIDPOINTER;
    if (hr != host::S_OK)
        throw CmIStreamReadException(hr);
    return 0;
}

INT4 CmIStream::Write(const void* buffer, UINT4 count, UINT4* done) {
    host::HRESULT hr = m_stream ? m_stream->write(buffer, count, done) : host::STG_E_INVALIDPOINTER;
    if (hr != host::S_OK)
        throw CmIStreamWriteException(hr);
    return 0;
}

INT4 CmIStream::Seek(int64_t move, UINT4 origin, uint64_t* newPosition) {
    host::HRESULT hr = m_stream ? m_stream->seek(move, origin, newPosition) : host::STG_E_INVALIDPOINTER;
    if (hr != host::S_OK)
        throw CmIStreamWriteException(1);
    return 0;
}

void CmIStream::Release() {
    if (m_stream)
        m_stream->release();
    m_stream = nullptr;
}

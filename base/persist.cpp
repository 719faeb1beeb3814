#include "base/persist.h"

#include "base/assert.h"
#include "base/istream.h"

namespace {

uint64_t position(CmIStream* stream) {
    uint64_t at = 0;
    stream->Seek(0, ZSTREAM_SEEK_CUR, &at);
    return at;
}

void writeHeader(CmIStream* stream, uint64_t length, UINT4 version) {
    unsigned char header[CmPersist::kHeaderSize];
    for (int i = 0; i < 8; ++i)
        header[i] = static_cast<unsigned char>(length >> (8 * i));
    for (int i = 0; i < 4; ++i)
        header[8 + i] = static_cast<unsigned char>(version >> (8 * i));
    stream->Write(header, sizeof header);
}

} // namespace

void CmPersist::mBeginWrite(CmIStream* stream) {
    m_streamPosStart = position(stream);
    m_version = 1;
    writeHeader(stream, 0, m_version);
}

UINT4 CmPersist::mNewVersion(UINT4 version) {
    m_version = version == 0 ? m_version + 1 : version;
    return m_version;
}

void CmPersist::mEndWrite(CmIStream* stream) {
    m_streamPosEnd = position(stream);
    stream->Seek(static_cast<int64_t>(m_streamPosStart), ZSTREAM_SEEK_SET);
    writeHeader(stream, m_streamPosEnd - m_streamPosStart, m_version);
    stream->Seek(static_cast<int64_t>(m_streamPosEnd), ZSTREAM_SEEK_SET);
}

void CmPersist::mBeginRead(CmIStream* stream) {
    m_streamPosStart = position(stream);
    unsigned char header[kHeaderSize];
    stream->Read(header, sizeof header);
    uint64_t length = 0;
    for (int i = 7; i >= 0; --i)
        length = length << 8 | header[i];
    m_version = 0;
    for (int i = 3; i >= 0; --i)
        m_version = m_version << 8 | header[8 + i];
    m_streamPosEnd = m_streamPosStart + length;
}

void CmPersist::mBeginCheckedRead(CmIStream* stream, uint64_t minBody) {
    mBeginRead(stream);
    const uint64_t body = m_streamPosStart + kHeaderSize;
    uint64_t end = 0;
    stream->Seek(0, ZSTREAM_SEEK_END, &end);
    stream->Seek(static_cast<int64_t>(body), ZSTREAM_SEEK_SET);
    if (m_streamPosEnd < body + minBody || m_streamPosEnd > end)
        throw CmIStreamReadException(kStreamDamaged);
}

void CmPersist::mEndRead(CmIStream* stream) {
    // A record whose reader went past the end its length gives (or whose length does not even
    // cover its header) is damaged: the reading stops there.
    const uint64_t at = position(stream);
    if (m_streamPosEnd < m_streamPosStart + kHeaderSize || m_streamPosEnd < at)
        throw CmIStreamReadException(kStreamDamaged);
    if (m_streamPosEnd != at)
        stream->Seek(static_cast<int64_t>(m_streamPosEnd - at), ZSTREAM_SEEK_CUR);
}

void CmPersistUnknown::mRead(CmIStream* stream) {
    mBeginRead(stream);
    mEndRead(stream);
}

void CmPersistUnknown::mWrite(CmIStream*) {
    mAssert("false", __FILE__, __LINE__);
}

// The stream form of CmString: a 4-byte little-endian length, then the bytes.
#include "base/cmstring.h"
#include "base/istream.h"
#include "host/bytes/little_endian.h"
#include "host/storage/storage.h"

#include <algorithm>

namespace {

constexpr UINT4 kPiece = 1 << 16;

void lengthBytes(UINT4 n, unsigned char (&out)[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(n >> (8 * i));
}

UINT4 lengthOf(const unsigned char (&in)[4]) {
    return host::le::getU32(in);
}

// Reads the form through `read` (which returns a result code). The text is read in pieces, so a
// length damaged in the file is never allocated before the bytes are there.
template <typename ReadFn> INT4 readForm(std::string& text, ReadFn read) {
    unsigned char head[4];
    if (INT4 hr = read(head, 4); hr != 0)
        return hr;
    UINT4 length = lengthOf(head);
    std::string bytes;
    while (bytes.size() < length) {
        UINT4 n = std::min<UINT4>(kPiece, length - static_cast<UINT4>(bytes.size()));
        size_t at = bytes.size();
        bytes.resize(at + n);
        if (INT4 hr = read(bytes.data() + at, n); hr != 0)
            return hr;
    }
    text = std::move(bytes);
    return 0;
}

} // namespace

INT4 CmString::mRead(host::Stream* stream) {
    if (!stream)
        return host::STG_E_INVALIDPOINTER;
    return readForm(m_text, [stream](void* buffer, UINT4 n) { return stream->read(buffer, n, nullptr); });
}

INT4 CmString::mWrite(host::Stream* stream) const {
    if (!stream)
        return host::STG_E_INVALIDPOINTER;
    unsigned char head[4];
    lengthBytes(static_cast<UINT4>(m_text.size()), head);
    if (INT4 hr = stream->write(head, 4, nullptr); hr != 0 || m_text.empty())
        return hr;
    return stream->write(m_text.data(), static_cast<UINT4>(m_text.size()), nullptr);
}

INT4 CmString::mRead(CmIStream* stream) {
    return readForm(m_text, [stream](void* buffer, UINT4 n) { return stream->Read(buffer, n); });
}

INT4 CmString::mWrite(CmIStream* stream) const {
    unsigned char head[4];
    lengthBytes(static_cast<UINT4>(m_text.size()), head);
    stream->Write(head, 4);
    if (!m_text.empty())
        stream->Write(m_text.data(), static_cast<UINT4>(m_text.size()));
    return 0;
}

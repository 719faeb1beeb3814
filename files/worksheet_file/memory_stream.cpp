#include "files/worksheet_file/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint64_t kMaxSize = 0x7FFFFFFF;
}

host::HRESULT CmMemoryStream::read(void* buffer, uint32_t count, uint32_t* done) {
    const uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    if (done)
        *done = n;
    return n == count ? host::S_OK : host::S_FALSE;
}

host::HRESULT CmMemoryStream::write(const void* buffer, uint32_t count, uint32_t* done) {
    if (done)
        *done = 0;
    if (m_position + count > kMaxSize)
        return host::STG_E_MEDIUMFULL;
    if (m_bytes.size() < m_position + count)
        m_bytes.resize(m_position + count);
    if (count > 0)
        std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    if (done)
        *done = count;
    return host::S_OK;
}

host::HRESULT CmMemoryStream::seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
    int64_t base = 0;
    if (origin == host::STREAM_SEEK_CUR)
        base = static_cast<int64_t>(m_position);
    else if (origin == host::STREAM_SEEK_END)
        base = static_cast<int64_t>(m_bytes.size());
    else if (origin != host::STREAM_SEEK_SET)
        return host::STG_E_INVALIDFUNCTION;
    int64_t target;
    if (__builtin_add_overflow(base, move, &target) || target < 0)
        return host::STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(target);
    if (newPosition)
        *newPosition = m_position;
    return host::S_OK;
}

host::HRESULT CmMemoryStream::setSize(uint64_t size) {
    if (size > kMaxSize)
        return host::STG_E_MEDIUMFULL;
    m_bytes.resize(size);
    return host::S_OK;
}

// A stream held in a byte vector, for the records the design state keeps as bytes (the model
// lists, a kept model object): written to grow the vector, read from its start.
#pragma once
#include "host/storage/storage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class ByteStream final : public host::Stream {
public:
    explicit ByteStream(std::vector<uint8_t> bytes = {}) : m_bytes(std::move(bytes)) {}
    host::HRESULT read(void* buffer, uint32_t count, uint32_t* done) override {
        const uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        if (done)
            *done = n;
        return n == count ? host::S_OK : host::S_FALSE;
    }
    host::HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override {
        if (m_bytes.size() < m_position + count)
            m_bytes.resize(static_cast<std::size_t>(m_position + count), 0);
        if (count > 0)
            std::memcpy(m_bytes.data() + m_position, buffer, count);
        m_position += count;
        if (done)
            *done = count;
        return host::S_OK;
    }
    host::HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        const int64_t base = origin == host::STREAM_SEEK_CUR   ? static_cast<int64_t>(m_position)
                             : origin == host::STREAM_SEEK_END ? static_cast<int64_t>(m_bytes.size())
                                                               : 0;
        if (base + move < 0)
            return host::STG_E_INVALIDFUNCTION;
        m_position = static_cast<uint64_t>(base + move);
        if (newPosition)
            *newPosition = m_position;
        return host::S_OK;
    }
    host::HRESULT setSize(uint64_t size) override {
        m_bytes.resize(static_cast<std::size_t>(size), 0);
        return host::S_OK;
    }
    uint64_t size() const override { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
};

// A stream held in memory: the bytes of one worksheet stream for previews, copies and tests.
#pragma once
#include "host/storage/storage.h"

#include <cstdint>
#include <string>
#include <vector>

class CmMemoryStream final : public host::Stream {
public:
    CmMemoryStream() = default;
    explicit CmMemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    host::HRESULT read(void* buffer, uint32_t count, uint32_t* done) override;
    host::HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override;
    host::HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
    host::HRESULT setSize(uint64_t size) override;
    uint64_t size() const override { return m_bytes.size(); }

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    uint64_t m_position = 0;
};

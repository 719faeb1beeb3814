#include "host/archive/archive_storage.h"

#include "host/sys/disk_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace host::archive {

namespace {
constexpr std::size_t kInitialBlock = 16384;
} // namespace

MemoryStorage::MemoryStorage(const void* data, std::size_t size)
    : m_input(static_cast<const unsigned char*>(data)), m_size(data ? size : 0) {}

MemoryStorage::MemoryStorage() = default;

MemoryStorage::~MemoryStorage() {
    std::free(m_block);
}

std::ptrdiff_t MemoryStorage::read(void* buffer, std::size_t size) {
    if (!m_input)
        return 0;
    std::size_t count = std::min(size, m_size - m_readPos);
    if (count)
        std::memcpy(buffer, m_input + m_readPos, count);
    m_readPos += count;
    return static_cast<std::ptrdiff_t>(count);
}

// Grows geometrically so that writing n bytes costs O(n) copying in all.
int MemoryStorage::grow(std::size_t needed) {
    if (needed <= m_capacity)
        return STORAGE_OK;
    return reserve(std::max({needed, m_capacity + m_capacity / 2, kInitialBlock}));
}

int MemoryStorage::reserve(std::size_t capacity) {
    if (m_input)
        return STORAGE_WRITE_ERROR;
    if (capacity <= m_capacity)
        return STORAGE_OK;
    auto* block = static_cast<unsigned char*>(std::realloc(m_block, capacity));
    if (!block)
        return STORAGE_NO_MEMORY;
    m_block = block;
    m_capacity = capacity;
    return STORAGE_OK;
}

int MemoryStorage::write(const void* data, std::size_t size) {
    if (m_input)
        return STORAGE_WRITE_ERROR;
    if (size == 0)
        return STORAGE_OK;
    if (size > SIZE_MAX - m_size)
        return STORAGE_NO_MEMORY;
    if (int status = grow(m_size + size))
        return status;
    std::memcpy(m_block + m_size, data, size);
    m_size += size;
    return STORAGE_OK;
}

int MemoryStorage::close() {
    if (!m_block || m_size == m_capacity)
        return STORAGE_OK;
    if (m_size == 0) {
        std::free(m_block);
        m_block = nullptr;
        m_capacity = 0;
        return STORAGE_OK;
    }
    // Shrinking never fails in a way that loses data: keep the larger block if it does.
    if (auto* block = static_cast<unsigned char*>(std::realloc(m_block, m_size))) {
        m_block = block;
        m_capacity = m_size;
    }
    return STORAGE_OK;
}

void* MemoryStorage::release() {
    void* block = m_block;
    m_block = nullptr;
    m_capacity = 0;
    m_size = 0;
    return block;
}

FileStorage::~FileStorage() {
    if (m_file)
        std::fclose(m_file);
}

int FileStorage::open(const char* path, Mode mode) {
    if (m_file || !path)
        return STORAGE_OPEN_ERROR;
    m_file = std::fopen(diskPath(path).c_str(), mode == Mode::Read ? "rb" : "wb");
    if (!m_file)
        return STORAGE_OPEN_ERROR;
    std::setvbuf(m_file, m_buffer, _IOFBF, kBufferSize);
    m_written = 0;
    m_failed = false;
    return STORAGE_OK;
}

std::ptrdiff_t FileStorage::read(void* buffer, std::size_t size) {
    if (!m_file)
        return STORAGE_READ_ERROR;
    std::size_t count = std::fread(buffer, 1, size, m_file);
    if (count < size && std::ferror(m_file))
        return STORAGE_READ_ERROR;
    return static_cast<std::ptrdiff_t>(count);
}

int FileStorage::write(const void* data, std::size_t size) {
    if (!m_file || m_failed)
        return STORAGE_WRITE_ERROR;
    std::size_t count = std::fwrite(data, 1, size, m_file);
    m_written += count;
    if (count < size) {
        m_failed = true;
        return STORAGE_WRITE_ERROR;
    }
    return STORAGE_OK;
}

int FileStorage::close() {
    if (!m_file)
        return STORAGE_OK;
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok && !m_failed ? STORAGE_OK : STORAGE_WRITE_ERROR;
}

} // namespace host::archive

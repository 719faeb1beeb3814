// Storage objects of the archive kit: the sources and destinations through which the block codec
// reads and writes. A memory storage reads a caller's buffer or writes a growing buffer that it
// can hand over; a file storage reads or writes a file through a 4096-byte buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace host::archive {

// Status codes of the storages: 0 for success, negative for failure. Memory exhaustion uses the
// codec's code so that callers see one code for it.
enum : int {
    STORAGE_OK = 0,
    STORAGE_NO_MEMORY = -1199,
    STORAGE_OPEN_ERROR = -1201,
    STORAGE_READ_ERROR = -1202,
    STORAGE_WRITE_ERROR = -1203,
};

class Storage {
public:
    virtual ~Storage() = default;
    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Reads up to `size` bytes; returns the count read (0 at the end) or a negative status.
    virtual std::ptrdiff_t read(void* buffer, std::size_t size) = 0;
    // Appends `size` bytes; returns 0 or a negative status.
    virtual int write(const void* data, std::size_t size) = 0;
    // Finishes the storage (flushes a file, trims a growing buffer); returns 0 or a negative status.
    virtual int close() = 0;
};

class MemoryStorage final : public Storage {
public:
    // Reads the caller's `size` bytes at `data`; the caller keeps the buffer.
    MemoryStorage(const void* data, std::size_t size);
    // Writes into a block of the run-time heap that starts at 16384 bytes and grows as needed.
    MemoryStorage();
    ~MemoryStorage() override;

    std::ptrdiff_t read(void* buffer, std::size_t size) override;
    int write(const void* data, std::size_t size) override;
    // Shrinks a written block to the bytes written.
    int close() override;

    // Makes room for `capacity` bytes in all, so that writing up to that much never moves the block.
    int reserve(std::size_t capacity);
    std::size_t size() const { return m_size; }
    // Hands the written block to the caller (free it with std::free); the storage forgets it.
    // An empty storage gives null.
    void* release();

private:
    int grow(std::size_t needed);

    const unsigned char* m_input = nullptr; // reading form
    unsigned char* m_block = nullptr;       // writing form
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_readPos = 0;
};

class FileStorage final : public Storage {
public:
    enum class Mode { Read, Write };
    FileStorage() = default;
    ~FileStorage() override;

    // Opens `path` for reading, or creates or truncates it for writing.
    int open(const char* path, Mode mode);

    std::ptrdiff_t read(void* buffer, std::size_t size) override;
    int write(const void* data, std::size_t size) override;
    int close() override;

    // Bytes written so far.
    std::uint64_t written() const { return m_written; }

private:
    static constexpr std::size_t kBufferSize = 4096;
    std::FILE* m_file = nullptr;
    char m_buffer[kBufferSize];
    std::uint64_t m_written = 0;
    bool m_failed = false;
};

} // namespace host::archive

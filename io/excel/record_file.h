// Reading a file of records, each a 16-bit type, a 16-bit body length and the body (the framing
// that the Excel, 1-2-3 and Quattro Pro files share). A header or body cut short by the end of
// the file is reported as damage, never read past.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kio {

class RecordFile {
public:
    enum class Step { Record, End, Damaged, Failed };

    // Opens the file for reading in binary mode; isOpen() tells whether that worked.
    explicit RecordFile(const char* path);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Reads the next record: Record, End at the end of the file (a few zero bytes there, too short
    // for a record, are padding), Damaged when the file ends inside a record, Failed when the
    // system reports a read error.
    Step next();
    uint16_t type() const { return m_type; }
    const std::vector<uint8_t>& body() const { return m_body; }
    std::size_t size() const { return m_body.size(); }
    const uint8_t* data() const { return m_body.data(); }

    // Where the next record starts, and a return there (for look-ahead).
    long tell() const;
    bool seek(long position);

private:
    std::FILE* m_file = nullptr;
    uint16_t m_type = 0;
    std::vector<uint8_t> m_body;
};

} // namespace kio

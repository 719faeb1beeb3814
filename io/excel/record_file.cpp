#include "io/excel/record_file.h"

#include "host/sys/disk_names.h"

#include "io/excel/le_bytes.h"
#include "io/io_formats.h"

namespace kio {

RecordFile::RecordFile(const char* path) {
    if (path)
        m_file = std::fopen(host::diskPath(path).c_str(), "rb");
}

RecordFile::~RecordFile() {
    if (m_file)
        std::fclose(m_file);
}

RecordFile::Step RecordFile::next() {
    if (!m_file)
        return Step::Failed;
    uint8_t header[4];
    const std::size_t got = XLSfread(header, 1, sizeof header, m_file, XLS_BUF_UINT1);
    if (got == 0)
        return std::ferror(m_file) ? Step::Failed : Step::End;
    if (got < sizeof header) {
        if (std::ferror(m_file))
            return Step::Failed;
        // Zero bytes at the end are padding (workbook streams are often rounded up), not a record.
        for (std::size_t i = 0; i < got; ++i)
            if (header[i] != 0)
                return Step::Damaged;
        return Step::End;
    }
    m_type = getU16(header);
    const uint16_t length = getU16(header + 2);
    m_body.resize(length);
    if (length > 0 && XLSfread(m_body.data(), 1, length, m_file, XLS_BUF_UINT1) != length)
        return std::ferror(m_file) ? Step::Failed : Step::Damaged;
    return Step::Record;
}

long RecordFile::tell() const {
    return m_file ? std::ftell(m_file) : -1;
}

bool RecordFile::seek(long position) {
    if (!m_file || position < 0)
        return false;
    std::clearerr(m_file);
    return std::fseek(m_file, position, SEEK_SET) == 0;
}

} // namespace kio

// Compound files through libgsf (the compound-file module). Element names are Windows-1252 inside the system
// and UTF-8 for libgsf.
#include "host/bytes/little_endian.h"
#include "host/storage/large_compound_file.h"
#include "host/storage/storage_tree.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

namespace host::storage_detail {
namespace {

// The library checks its own arguments and logs what it finds wrong in a damaged file
// ("ole_dirent_new: assertion ... failed") on standard error, before its call fails; the failure
// itself reaches the program, which says in the session that the file is damaged. The library's
// lines are not the user's to read: they are dropped.
void dropLibraryLine(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void initialise() {
    static bool done = [] {
        gsf_init();
        constexpr GLogLevelFlags kLevels =
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
        for (const char* domain : {"libgsf", "libgsf:msole", "libgsf:utils", "libgsf:input", "libgsf:output",
                                   "libgsf:zip", "libgsf:infile", "libgsf:outfile"})
            g_log_set_handler(domain, kLevels, dropLibraryLine, nullptr);
        // Some of its lines carry no domain at all ("Unable to get child[0] for infile ...").
        g_log_set_handler(nullptr, kLevels, dropLibraryLine, nullptr);
        return true;
    }();
    (void)done;
}

// A stream left in its file. Small reads are served from a window of the stream read ahead, so
// that reading field by field does not go to the file each time; a read of a window or more goes
// straight into the reader's buffer.
class FileStreamSource final : public StreamSource {
public:
    // Takes over the reference to `stream`; `file` stays open while the source exists.
    FileStreamSource(std::shared_ptr<std::FILE> file, GsfInput* stream)
        : m_file(std::move(file)), m_stream(stream), m_size(static_cast<uint64_t>(gsf_input_size(stream))) {}
    ~FileStreamSource() override { g_object_unref(m_stream); }
    FileStreamSource(const FileStreamSource&) = delete;
    FileStreamSource& operator=(const FileStreamSource&) = delete;

    uint64_t size() const override { return m_size; }

    bool read(uint64_t offset, void* buffer, size_t count) override {
        if (count >= kWindow)
            return readAt(offset, buffer, count);
        if (offset < m_windowStart || offset + count > m_windowStart + m_window.size()) {
            m_window.resize(static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset)));
            m_windowStart = offset;
            if (!readAt(offset, m_window.data(), m_window.size())) {
                m_window.clear();
                return false;
            }
        }
        std::memcpy(buffer, m_window.data() + (offset - m_windowStart), count);
        return true;
    }

private:
    static constexpr size_t kWindow = 64 * 1024;

    bool readAt(uint64_t offset, void* buffer, size_t count) {
        return !gsf_input_seek(m_stream, static_cast<gsf_off_t>(offset), G_SEEK_SET) &&
               gsf_input_read(m_stream, count, static_cast<guint8*>(buffer)) != nullptr;
    }

    std::shared_ptr<std::FILE> m_file;
    GsfInput* m_stream;
    uint64_t m_size;
    std::vector<uint8_t> m_window;
    uint64_t m_windowStart = 0;
};

struct Reading {
    std::shared_ptr<std::FILE> file;
    gsf_off_t fileSize;
    bool leaveInFile;
};

// A stream's bytes are blocks of the file, so a stream larger than the file is damage: it is
// refused before anything is allocated. Its bytes are left in the file or read in one piece.
bool readStream(GsfInput* input, Node& node, const Reading& reading) {
    node.isStorage = false;
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > reading.fileSize || static_cast<uint64_t>(size) > kMaxCompoundStream)
        return false;
    if (reading.leaveInFile) {
        node.source = std::make_unique<FileStreamSource>(reading.file, GSF_INPUT(g_object_ref(input)));
        return true;
    }
    node.data.resizeForOverwrite(static_cast<uint64_t>(size));
    return node.data.pieces(
        [input](uint8_t* piece, size_t n) { return gsf_input_read(input, n, piece) != nullptr; });
}

bool readStorage(GsfInfile* dir, Node& node, const Reading& reading) {
    node.isStorage = true;
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(dir), node.classId.bytes);
    int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char* utf8 = gsf_infile_name_by_index(dir, i);
        GsfInput* child = gsf_infile_child_by_index(dir, i);
        if (!utf8 || !child) {
            if (child)
                g_object_unref(child);
            return false;
        }
        auto element = std::make_shared<Node>();
        bool ok = gsf_infile_num_children(GSF_INFILE(child)) >= 0
                      ? readStorage(GSF_INFILE(child), *element, reading)
                      : readStream(child, *element, reading);
        g_object_unref(child);
        if (!ok)
            return false;
        node.children[utf8ToCp1252(utf8).value_or("?")] = std::move(element);
    }
    return true;
}

bool writeStorage(GsfOutfile* dir, const Node& node) {
    bool ok = true;
    if (!node.classId.isNull())
        ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(dir), node.classId.bytes);
    for (const auto& [name, child] : node.children) {
        if (!ok)
            break;
        GsfOutput* out = gsf_outfile_new_child(dir, cp1252ToUtf8(name).c_str(), child->isStorage);
        if (!out)
            return false;
        if (child->isStorage)
            ok = writeStorage(GSF_OUTFILE(out), *child);
        else
            ok = child->data.pieces(
                [out](const uint8_t* piece, size_t n) { return gsf_output_write(out, n, piece); });
        ok = gsf_output_close(out) && ok;
        g_object_unref(out);
    }
    return ok;
}

// The compound file's own counts and sizes checked against the file before the library reads
// it: the library allocates what the header and the directory declare (the sector tables, the
// small-block container the root entry sizes) before it finds out that the file cannot hold
// them, and a failed allocation there ends the program. Everything declared must fit in the
// file: the header's counts of table sectors, every table sector, the directory's chain and
// the size of every stream in it.
class Plausibility {
public:
    Plausibility(std::FILE* file, uint64_t fileSize) : m_fd(::fileno(file)), m_fileSize(fileSize) {}

    bool check() {
        uint8_t header[512];
        if (m_fileSize < sizeof header)
            return true; // too short for a header: the library says so itself
        if (!readAt(0, header, sizeof header))
            return false;
        if (std::memcmp(header, kCompoundSignature, sizeof kCompoundSignature) != 0)
            return true; // not a compound file at all: the library says so itself
        const uint16_t shift = u16(header + 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        m_sectorSize = uint64_t{1} << shift;
        if (m_fileSize < m_sectorSize)
            return false;
        m_sectors = (m_fileSize - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
        const uint32_t tableSectors = u32(header + 0x2C), smallTableSectors = u32(header + 0x40),
                       extensionSectors = u32(header + 0x48);
        if (tableSectors > m_sectors || smallTableSectors > m_sectors || extensionSectors > m_sectors)
            return false;
        // The sectors of the allocation table: 109 in the header, the rest in a chain of extension
        // sectors, each ending with the next one's number.
        std::vector<uint32_t> tableIds;
        for (uint32_t i = 0; i < 109 && tableIds.size() < tableSectors; ++i)
            tableIds.push_back(u32(header + 0x4C + 4 * i));
        uint32_t extension = u32(header + 0x44);
        std::vector<uint8_t> sector(m_sectorSize);
        for (uint32_t n = 0; tableIds.size() < tableSectors; ++n) {
            if (n >= extensionSectors || !readSector(extension, sector.data()))
                return false;
            const std::size_t perSector = m_sectorSize / 4 - 1;
            for (std::size_t i = 0; i < perSector && tableIds.size() < tableSectors; ++i)
                tableIds.push_back(u32(sector.data() + 4 * i));
            extension = u32(sector.data() + 4 * perSector);
        }
        m_table.reserve(tableIds.size() * (m_sectorSize / 4));
        for (uint32_t id : tableIds) {
            if (!readSector(id, sector.data()))
                return false;
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
                m_table.push_back(u32(sector.data() + 4 * i));
        }
        // The directory: every stream's size within the file.
        uint32_t at = u32(header + 0x30);
        for (uint64_t steps = 0; at < kLastRegular; ++steps) {
            if (steps > m_sectors || !readSector(at, sector.data()))
                return false;
            for (std::size_t entry = 0; entry < m_sectorSize; entry += 128) {
                const uint8_t type = sector[entry + 0x42];
                uint64_t size = u32(sector.data() + entry + 0x78);
                if (shift == 12)
                    size |= static_cast<uint64_t>(u32(sector.data() + entry + 0x7C)) << 32;
                if ((type == 2 || type == 5) && size > m_fileSize)
                    return false;
            }
            if (at >= m_table.size())
                return false;
            at = m_table[at];
        }
        return true;
    }

private:
    static constexpr uint32_t kLastRegular = 0xFFFFFFFA; // larger numbers mark chain ends and the like

    static uint16_t u16(const uint8_t* p) { return le::getU16(p); }
    static uint32_t u32(const uint8_t* p) { return le::getU32(p); }
    bool readAt(uint64_t offset, uint8_t* buffer, std::size_t count) const {
        return readFileAt(m_fd, offset, buffer, count);
    }
    // A sector wholly inside the file (the last one may end early: it reads as zeros beyond).
    bool readSector(uint32_t id, uint8_t* buffer) const {
        if (id >= m_sectors)
            return false;
        const uint64_t offset = (static_cast<uint64_t>(id) + 1) * m_sectorSize;
        const std::size_t count =
            static_cast<std::size_t>(std::min<uint64_t>(m_sectorSize, m_fileSize - offset));
        std::memset(buffer, 0, m_sectorSize);
        return readAt(offset, buffer, count);
    }

    int m_fd;
    uint64_t m_fileSize;
    uint64_t m_sectorSize = 512, m_sectors = 0;
    std::vector<uint32_t> m_table;
};

} // namespace

HRESULT readCompoundFile(const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
                         Node& root) {
    initialise();
    {
        struct stat info {};
        if (::fstat(::fileno(file.get()), &info) != 0)
            return STG_E_READFAULT;
        // Files with 4096-byte sectors are read by our own reader, which takes 64-bit sizes and
        // offsets; the library reads the 512-byte form.
        if (isLargeCompoundFile(file.get()))
            return readLargeCompoundFile(file, leaveInFile, root);
        if (!Plausibility(file.get(), static_cast<uint64_t>(info.st_size)).check())
            return STG_E_READFAULT;
    }
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new_FILE(path.c_str(), file.get(), TRUE);
    if (!input)
        return STG_E_READFAULT;
    GsfInfile* compound = gsf_infile_msole_new(input, &error);
    const Reading reading{file, gsf_input_size(input), leaveInFile};
    g_object_unref(input);
    if (error)
        g_error_free(error);
    if (!compound)
        return STG_E_INVALIDHEADER;
    Node tree;
    bool ok = readStorage(compound, tree, reading);
    g_object_unref(compound);
    if (!ok)
        return STG_E_READFAULT;
    root = std::move(tree);
    return S_OK;
}

int writeCompoundFile(const Node& root, int fd) {
    initialise();
    // The library writes through a stream of its own over a second descriptor of the file, with
    // a large buffer; the streams' bytes go from the tree into it without another copy.
    const int copy = ::dup(fd);
    if (copy < 0)
        return errno;
    std::FILE* f = ::fdopen(copy, "wb");
    if (!f) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    std::setvbuf(f, nullptr, _IOFBF, size_t{1} << 20);
    errno = 0;
    GsfOutput* sink = gsf_output_stdio_new_FILE("compound file", f, TRUE);
    GsfOutfile* file = sink ? gsf_outfile_msole_new(sink) : nullptr;
    bool ok = file && writeStorage(file, root);
    if (file) {
        ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
        g_object_unref(file);
    }
    if (sink) {
        if (!gsf_output_is_closed(sink))
            ok = gsf_output_close(sink) && ok;
        g_object_unref(sink);
    }
    int failure = ok ? 0 : (errno != 0 ? errno : EIO);
    if (std::fflush(f) != 0 && failure == 0)
        failure = errno != 0 ? errno : EIO;
    if (std::fclose(f) != 0 && failure == 0)
        failure = errno != 0 ? errno : EIO;
    return failure;
}

} // namespace host::storage_detail

namespace host::storage_detail {

CompoundFileWriter::CompoundFileWriter(int fd) {
    initialise();
    // As writeCompoundFile: a stream of our own over a second descriptor, with a large buffer.
    const int copy = ::dup(fd);
    if (copy < 0) {
        m_failure = errno;
        return;
    }
    m_file = ::fdopen(copy, "wb");
    if (!m_file) {
        m_failure = errno != 0 ? errno : EIO;
        ::close(copy);
        return;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, size_t{1} << 20);
    errno = 0;
    GsfOutput* sink = gsf_output_stdio_new_FILE("compound file", m_file, TRUE);
    m_sink = sink;
    m_root = sink ? gsf_outfile_msole_new(sink) : nullptr;
    if (!m_root)
        fail();
}

CompoundFileWriter::~CompoundFileWriter() {
    if (!m_closed)
        close();
}

bool CompoundFileWriter::fail() {
    if (m_failure == 0)
        m_failure = errno != 0 ? errno : EIO;
    return false;
}

bool CompoundFileWriter::endStream() {
    if (!m_stream)
        return true;
    GsfOutput* stream = static_cast<GsfOutput*>(m_stream);
    m_stream = nullptr;
    const bool ok = gsf_output_close(stream);
    g_object_unref(stream);
    return ok || fail();
}

bool CompoundFileWriter::startStream(const std::string& name) {
    if (m_failure != 0 || m_closed || !endStream())
        return false;
    errno = 0;
    m_stream = gsf_outfile_new_child(GSF_OUTFILE(m_root), cp1252ToUtf8(name).c_str(), FALSE);
    return m_stream != nullptr || fail();
}

bool CompoundFileWriter::write(const void* bytes, std::size_t count) {
    if (m_failure != 0)
        return false;
    if (m_closed || !m_stream) {
        errno = EINVAL;
        return fail();
    }
    if (count == 0)
        return true;
    errno = 0;
    return gsf_output_write(static_cast<GsfOutput*>(m_stream), count, static_cast<const guint8*>(bytes)) ||
           fail();
}

int CompoundFileWriter::close() {
    m_closed = true;
    bool ok = endStream();
    if (m_root) {
        GsfOutfile* root = GSF_OUTFILE(m_root);
        if (ok && !m_rootClass.isNull())
            ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root), m_rootClass.bytes) || fail();
        errno = 0;
        ok = (gsf_output_close(GSF_OUTPUT(root)) || fail()) && ok;
        g_object_unref(root);
        m_root = nullptr;
    }
    if (m_sink) {
        GsfOutput* sink = static_cast<GsfOutput*>(m_sink);
        if (!gsf_output_is_closed(sink))
            ok = (gsf_output_close(sink) || fail()) && ok;
        g_object_unref(sink);
        m_sink = nullptr;
    }
    if (m_file) {
        errno = 0;
        if (std::fflush(m_file) != 0)
            fail();
        if (std::fclose(m_file) != 0)
            fail();
        m_file = nullptr;
    }
    return m_failure;
}

int CompoundFileWriter::finish() {
    if (m_closed)
        return m_failure != 0 ? m_failure : EINVAL;
    return close();
}

} // namespace host::storage_detail

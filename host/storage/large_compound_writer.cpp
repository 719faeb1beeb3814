// The writer of compound files of the large form (large_compound_file.h).
#include "host/bytes/little_endian.h"
#include "host/storage/large_compound_file.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace host::storage_detail {
namespace {

constexpr uint32_t kFree = 0xFFFFFFFF, kWriterEndOfChain = 0xFFFFFFFE, kTableSector = 0xFFFFFFFD,
                   kExtensionSector = 0xFFFFFFFC, kWriterNoEntry = 0xFFFFFFFF;
constexpr uint32_t kEntriesPerTable = kLargeSectorSize / 4;
constexpr uint32_t kWriterSmallBlock = 64;
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Sector numbers from 0xFFFFFFFA on mark chain ends and the like.
constexpr uint64_t kSectorLimit = 0xFFFFFFFA;

// Windows-1252 text as UTF-16: every character of that code page lies in the basic plane.
std::u16string toUtf16(const std::string& text) {
    const std::string utf8 = cp1252ToUtf8(text);
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        std::size_t length = 1;
        if (c >= 0xE0 && i + 2 < utf8.size()) {
            code = (c & 0x0F) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6 |
                   (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            code = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            length = 2;
        }
        out.push_back(static_cast<char16_t>(code));
        i += length;
    }
    return out;
}

char16_t upper(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    switch (c) {
    case 0xFF:
        return 0x178;
    case 0x153:
        return 0x152;
    case 0x161:
        return 0x160;
    case 0x17E:
        return 0x17D;
    default:
        return c;
    }
}

// The order of the directory's trees: shorter names first, then by their characters in upper case.
bool directoryLess(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return upper(a[i]) < upper(b[i]);
    return false;
}

int writeAllAt(int fd, const uint8_t* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, bytes, count, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        bytes += n;
        count -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

} // namespace

LargeCompoundWriter::LargeCompoundWriter(int fd) : m_fd(fd) {
    m_buffer.reserve(kBufferSize);
    // The header's sector, written over at the end.
    m_buffer.assign(kLargeSectorSize, 0);
    Entry root;
    root.name = u"Root Entry";
    root.type = 5;
    m_entries.push_back(std::move(root));
}

LargeCompoundWriter::~LargeCompoundWriter() = default;

bool LargeCompoundWriter::fail(int error) {
    if (m_failure == 0)
        m_failure = error != 0 ? error : EIO;
    return false;
}

bool LargeCompoundWriter::flushBuffer() {
    if (m_buffer.empty())
        return true;
    // The file is written from its start in order: where the buffer goes follows from what went.
    const uint64_t pending = m_buffer.size();
    const uint64_t fileEnd = kLargeSectorSize + m_written;
    const int error =
        writeAllAt(m_fd, m_buffer.data(), m_buffer.size(), static_cast<off_t>(fileEnd - pending));
    m_buffer.clear();
    return error == 0 || fail(error);
}

bool LargeCompoundWriter::put(const void* bytes, std::size_t count) {
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const std::size_t n = std::min(count, kBufferSize - m_buffer.size());
        m_buffer.insert(m_buffer.end(), from, from + n);
        m_written += n;
        from += n;
        count -= n;
        if (m_buffer.size() == kBufferSize && !flushBuffer())
            return false;
    }
    if (m_written / kLargeSectorSize >= kSectorLimit - 1)
        return fail(EFBIG);
    return true;
}

bool LargeCompoundWriter::padToSector() {
    const std::size_t rest = static_cast<std::size_t>(m_written % kLargeSectorSize);
    if (rest == 0)
        return true;
    static const uint8_t zeros[kLargeSectorSize] = {};
    return put(zeros, kLargeSectorSize - rest);
}

uint32_t LargeCompoundWriter::addEntry(uint32_t parent, const std::string& name, uint8_t type) {
    Entry entry;
    entry.name = toUtf16(name.substr(0, 31));
    entry.type = type;
    entry.parent = parent;
    const auto number = static_cast<uint32_t>(m_entries.size());
    m_entries.push_back(std::move(entry));
    m_entries[parent].children.push_back(number);
    return number;
}

uint32_t LargeCompoundWriter::addStorage(uint32_t parent, const std::string& name, const ClassId& id) {
    const uint32_t number = addEntry(parent, name, 1);
    m_entries[number].classId = id;
    return number;
}

void LargeCompoundWriter::setClass(uint32_t entry, const ClassId& id) {
    if (entry < m_entries.size())
        m_entries[entry].classId = id;
}

bool LargeCompoundWriter::startStreamIn(uint32_t parent, const std::string& name) {
    if (m_failure != 0 || m_finished || !endStream())
        return false;
    if (parent >= m_entries.size() || m_entries[parent].type == 2)
        return fail(EINVAL);
    m_current = addEntry(parent, name, 2);
    m_open = true;
    m_large = false;
    m_head.clear();
    return true;
}

bool LargeCompoundWriter::write(const void* bytes, std::size_t count) {
    if (m_failure != 0)
        return false;
    if (m_finished || !m_open)
        return fail(EINVAL);
    if (count == 0)
        return true;
    Entry& entry = m_entries[m_current];
    entry.size += count;
    if (m_large)
        return put(bytes, count);
    const auto* from = static_cast<const uint8_t*>(bytes);
    if (m_head.size() + count < kSmallStreamCutoff) {
        m_head.insert(m_head.end(), from, from + count);
        return true;
    }
    // No longer small: the stream's sectors start here.
    m_large = true;
    entry.start = static_cast<uint32_t>(m_written / kLargeSectorSize);
    return put(m_head.data(), m_head.size()) && put(bytes, count);
}

bool LargeCompoundWriter::endStream() {
    if (!m_open)
        return true;
    m_open = false;
    Entry& entry = m_entries[m_current];
    if (m_large) {
        m_runs.push_back({entry.start, (entry.size + kLargeSectorSize - 1) / kLargeSectorSize, 0});
        return padToSector();
    }
    if (entry.size == 0)
        return true;
    entry.start = static_cast<uint32_t>(m_small.size() / kWriterSmallBlock);
    m_small.insert(m_small.end(), m_head.begin(), m_head.end());
    m_small.resize((m_small.size() + kWriterSmallBlock - 1) / kWriterSmallBlock * kWriterSmallBlock, 0);
    m_head.clear();
    return true;
}

bool LargeCompoundWriter::writeRun(const std::vector<uint8_t>& bytes, uint32_t mark, uint32_t* first,
                                   uint64_t* sectors) {
    *sectors = (bytes.size() + kLargeSectorSize - 1) / kLargeSectorSize;
    *first = *sectors == 0 ? kWriterEndOfChain : static_cast<uint32_t>(m_written / kLargeSectorSize);
    if (*sectors == 0)
        return true;
    m_runs.push_back({*first, *sectors, mark});
    return put(bytes.data(), bytes.size()) && padToSector();
}

// Lays out the sorted entries from..to-1 as a balanced tree of siblings and returns its root. The
// nodes of the deepest level are red when that level is not full, so that every path from the
// root down passes the same number of black nodes.
uint32_t LargeCompoundWriter::arrange(std::vector<uint32_t>& sorted, std::size_t from, std::size_t to,
                                      int depth, int redDepth) {
    if (from >= to)
        return kWriterNoEntry;
    const std::size_t middle = from + (to - from) / 2;
    Entry& node = m_entries[sorted[middle]];
    node.red = depth == redDepth;
    const uint32_t left = arrange(sorted, from, middle, depth + 1, redDepth);
    const uint32_t right = arrange(sorted, middle + 1, to, depth + 1, redDepth);
    Entry& again = m_entries[sorted[middle]];
    again.left = left;
    again.right = right;
    return sorted[middle];
}

int LargeCompoundWriter::finish() {
    if (m_finished)
        return m_failure != 0 ? m_failure : EINVAL;
    m_finished = true;
    if (m_failure != 0 || !endStream())
        return m_failure;

    // The small-block container is the root's stream; its table chains each small stream.
    Entry& root = m_entries[kRoot];
    uint64_t sectors = 0;
    if (!m_small.empty()) {
        root.size = m_small.size();
        if (!writeRun(m_small, 0, &root.start, &sectors))
            return m_failure;
    }
    std::vector<uint8_t> smallTable;
    {
        std::vector<uint32_t> next(m_small.size() / kWriterSmallBlock, kFree);
        for (const Entry& e : m_entries)
            if (e.type == 2 && e.size > 0 && e.size < kSmallStreamCutoff) {
                const uint32_t blocks =
                    static_cast<uint32_t>((e.size + kWriterSmallBlock - 1) / kWriterSmallBlock);
                for (uint32_t i = 0; i < blocks; ++i)
                    next[e.start + i] = i + 1 < blocks ? e.start + i + 1 : kWriterEndOfChain;
            }
        if (!next.empty()) {
            next.resize((next.size() + kEntriesPerTable - 1) / kEntriesPerTable * kEntriesPerTable, kFree);
            smallTable.resize(next.size() * 4);
            for (std::size_t i = 0; i < next.size(); ++i)
                le::setU32(smallTable.data() + 4 * i, next[i]);
        }
    }
    uint32_t smallTableFirst = kWriterEndOfChain;
    uint64_t smallTableSectors = 0;
    if (!writeRun(smallTable, 0, &smallTableFirst, &smallTableSectors))
        return m_failure;

    // The directory: each storage's children as a tree of siblings.
    for (Entry& e : m_entries) {
        if (e.type == 2 || e.children.empty())
            continue;
        std::vector<uint32_t> sorted = e.children;
        std::sort(sorted.begin(), sorted.end(), [this](uint32_t a, uint32_t b) {
            return directoryLess(m_entries[a].name, m_entries[b].name);
        });
        int height = 0;
        while ((std::size_t{2} << height) - 1 < sorted.size())
            ++height;
        const bool full = sorted.size() == (std::size_t{2} << height) - 1;
        const uint32_t top = arrange(sorted, 0, sorted.size(), 0, full ? -1 : height);
        m_entries[top].red = false;
        e.child = top;
    }
    const std::size_t perSector = kLargeSectorSize / 128;
    std::vector<uint8_t> directory((m_entries.size() + perSector - 1) / perSector * perSector * 128, 0);
    for (std::size_t i = 0; i < directory.size() / 128; ++i) {
        const std::size_t at = i * 128;
        le::setU32(directory.data() + at + 0x44, kWriterNoEntry);
        le::setU32(directory.data() + at + 0x48, kWriterNoEntry);
        le::setU32(directory.data() + at + 0x4C, kWriterNoEntry);
        if (i >= m_entries.size())
            continue;
        const Entry& e = m_entries[i];
        for (std::size_t c = 0; c < e.name.size(); ++c)
            le::setU16(directory.data() + at + 2 * c, e.name[c]);
        le::setU16(directory.data() + at + 0x40, static_cast<uint16_t>(2 * (e.name.size() + 1)));
        directory[at + 0x42] = e.type;
        directory[at + 0x43] = e.red ? 0 : 1;
        le::setU32(directory.data() + at + 0x44, e.left);
        le::setU32(directory.data() + at + 0x48, e.right);
        le::setU32(directory.data() + at + 0x4C, e.child);
        if (e.type != 2)
            std::memcpy(directory.data() + at + 0x50, e.classId.bytes, 16);
        le::setU32(directory.data() + at + 0x74, e.type == 1 ? 0 : e.start);
        le::setU64(directory.data() + at + 0x78, e.type == 1 ? 0 : e.size);
    }
    uint32_t directoryFirst = kWriterEndOfChain;
    uint64_t directorySectors = 0;
    if (!writeRun(directory, 0, &directoryFirst, &directorySectors))
        return m_failure;

    // The allocation table covers every sector, its own and its extension sectors' too.
    const uint64_t used = m_written / kLargeSectorSize;
    uint64_t tables = (used + kEntriesPerTable - 1) / kEntriesPerTable;
    uint64_t extensions = 0;
    for (;;) {
        extensions = tables > 109 ? (tables - 109 + kEntriesPerTable - 2) / (kEntriesPerTable - 1) : 0;
        if (used + tables + extensions <= tables * kEntriesPerTable)
            break;
        ++tables;
    }
    if (used + tables + extensions >= kSectorLimit) {
        fail(EFBIG);
        return m_failure;
    }
    const auto tableFirst = static_cast<uint32_t>(used);
    const auto extensionFirst = static_cast<uint32_t>(used + tables);
    m_runs.push_back({tableFirst, tables, kTableSector});
    if (extensions > 0)
        m_runs.push_back({extensionFirst, extensions, kExtensionSector});
    {
        std::vector<uint8_t> sector(kLargeSectorSize);
        std::size_t run = 0;
        for (uint64_t t = 0; t < tables; ++t) {
            for (uint32_t i = 0; i < kEntriesPerTable; ++i) {
                const uint64_t id = t * kEntriesPerTable + i;
                while (run < m_runs.size() && id >= m_runs[run].first + m_runs[run].count)
                    ++run;
                uint32_t value = kFree;
                if (run < m_runs.size() && id >= m_runs[run].first) {
                    const Run& r = m_runs[run];
                    value = r.mark != 0                  ? r.mark
                            : id + 1 < r.first + r.count ? static_cast<uint32_t>(id + 1)
                                                         : kWriterEndOfChain;
                }
                le::setU32(sector.data() + 4 * i, value);
            }
            if (!put(sector.data(), sector.size()))
                return m_failure;
        }
        // The extension sectors list the table's sectors past the header's 109.
        for (uint64_t x = 0; x < extensions; ++x) {
            for (uint32_t i = 0; i + 1 < kEntriesPerTable; ++i) {
                const uint64_t index = 109 + x * (kEntriesPerTable - 1) + i;
                le::setU32(sector.data() + 4 * i,
                           index < tables ? static_cast<uint32_t>(tableFirst + index) : kFree);
            }
            le::setU32(sector.data() + kLargeSectorSize - 4,
                       x + 1 < extensions ? static_cast<uint32_t>(extensionFirst + x + 1)
                                          : kWriterEndOfChain);
            if (!put(sector.data(), sector.size()))
                return m_failure;
        }
    }
    if (!flushBuffer())
        return m_failure;

    std::vector<uint8_t> header(512, 0);
    std::memcpy(header.data(), kCompoundSignature, sizeof kCompoundSignature);
    le::setU16(header.data() + 0x18, 0x003E);
    le::setU16(header.data() + 0x1A, 0x0004);
    le::setU16(header.data() + 0x1C, 0xFFFE);
    le::setU16(header.data() + 0x1E, 12);
    le::setU16(header.data() + 0x20, 6);
    le::setU32(header.data() + 0x28, static_cast<uint32_t>(directorySectors));
    le::setU32(header.data() + 0x2C, static_cast<uint32_t>(tables));
    le::setU32(header.data() + 0x30, directoryFirst);
    le::setU32(header.data() + 0x38, kSmallStreamCutoff);
    le::setU32(header.data() + 0x3C, smallTableFirst);
    le::setU32(header.data() + 0x40, static_cast<uint32_t>(smallTableSectors));
    le::setU32(header.data() + 0x44, extensions > 0 ? extensionFirst : kWriterEndOfChain);
    le::setU32(header.data() + 0x48, static_cast<uint32_t>(extensions));
    for (uint32_t i = 0; i < 109; ++i)
        le::setU32(header.data() + 0x4C + 4 * i, i < tables ? tableFirst + i : kFree);
    if (const int error = writeAllAt(m_fd, header.data(), header.size(), 0); error != 0)
        fail(error);
    return m_failure;
}

namespace {

bool writeTree(LargeCompoundWriter& writer, uint32_t entry, const Node& node) {
    for (const auto& [name, child] : node.children) {
        if (child->isStorage) {
            if (!writeTree(writer, writer.addStorage(entry, name, child->classId), *child))
                return false;
            continue;
        }
        if (!writer.startStreamIn(entry, name))
            return false;
        if (child->source) {
            std::vector<uint8_t> piece(std::size_t{1} << 20);
            for (uint64_t at = 0, size = child->source->size(); at < size;) {
                const auto n = static_cast<std::size_t>(std::min<uint64_t>(piece.size(), size - at));
                if (!child->source->read(at, piece.data(), n) || !writer.write(piece.data(), n))
                    return false;
                at += n;
            }
        } else if (!child->data.pieces(
                       [&writer](const uint8_t* p, std::size_t n) { return writer.write(p, n); })) {
            return false;
        }
    }
    return true;
}

} // namespace

int writeLargeCompoundFile(const Node& root, int fd) {
    LargeCompoundWriter writer(fd);
    writer.setRootClass(root.classId);
    if (!writeTree(writer, LargeCompoundWriter::kRoot, root) && writer.failure() == 0)
        return EIO;
    return writer.finish();
}

} // namespace host::storage_detail

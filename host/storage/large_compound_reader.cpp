// The reader of compound files of the large form (large_compound_file.h). Everything the file
// declares is checked against the file before it is used: counts of table sectors, every sector
// number of a chain, chains that loop, directory trees that loop or share entries, stream sizes
// larger than the file, and sectors or small blocks claimed by two chains (which would let a small
// file ask for many times its size in memory).
#include "host/bytes/little_endian.h"
#include "host/storage/large_compound_file.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace host::storage_detail {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE, kNoEntry = 0xFFFFFFFF;
constexpr uint32_t kLastRegular = 0xFFFFFFF9;
constexpr uint32_t kSmallBlock = 64;
constexpr int kDeepestStorage = 64;

// Sectors of a chain, as runs of consecutive sector numbers.
struct Run {
    uint32_t first;
    uint32_t count;
    uint64_t before; // sectors of the chain before this run
};

class LargeFile {
public:
    LargeFile(int fd, uint64_t size) : m_fd(fd), m_size(size) {}

    bool open() {
        uint8_t header[512];
        if (m_size < 2 * kLargeSectorSize || !readFileAt(m_fd, 0, header, sizeof header))
            return false;
        if (le::getU16(header + 0x1C) != 0xFFFE || le::getU16(header + 0x1E) != 12 ||
            le::getU16(header + 0x20) != 6)
            return false;
        m_sectors = (m_size - kLargeSectorSize) / kLargeSectorSize; // whole sectors only
        const uint32_t tables = le::getU32(header + 0x2C), extensions = le::getU32(header + 0x48);
        if (tables == 0 || tables > m_sectors || extensions > m_sectors)
            return false;
        std::vector<uint32_t> tableIds;
        for (uint32_t i = 0; i < 109 && tableIds.size() < tables; ++i)
            tableIds.push_back(le::getU32(header + 0x4C + 4 * i));
        std::vector<uint8_t> sector(kLargeSectorSize);
        uint32_t extension = le::getU32(header + 0x44);
        for (uint32_t n = 0; tableIds.size() < tables; ++n) {
            if (n >= extensions || !readSector(extension, sector.data()))
                return false;
            for (uint32_t i = 0; i + 1 < kLargeSectorSize / 4 && tableIds.size() < tables; ++i)
                tableIds.push_back(le::getU32(sector.data() + 4 * i));
            extension = le::getU32(sector.data() + kLargeSectorSize - 4);
        }
        m_table.reserve(static_cast<std::size_t>(tables) * (kLargeSectorSize / 4));
        for (uint32_t id : tableIds) {
            if (!readSector(id, sector.data()))
                return false;
            for (uint32_t i = 0; i < kLargeSectorSize / 4; ++i)
                m_table.push_back(le::getU32(sector.data() + 4 * i));
        }
        m_directoryFirst = le::getU32(header + 0x30);
        m_smallTableFirst = le::getU32(header + 0x3C);
        return le::getU32(header + 0x38) == kSmallStreamCutoff;
    }

    // The chain from `first`, at least `sectors` long (when `sectors` is 0: to its end).
    bool chain(uint32_t first, uint64_t sectors, std::vector<Run>& runs) const {
        runs.clear();
        uint64_t taken = 0;
        uint32_t at = first;
        while ((sectors == 0 || taken < sectors) && at != kEndOfChain) {
            if (at > kLastRegular || at >= m_sectors || at >= m_table.size() || taken >= m_sectors)
                return false;
            if (!runs.empty() && runs.back().first + runs.back().count == at)
                ++runs.back().count;
            else
                runs.push_back({at, 1, taken});
            ++taken;
            at = m_table[at];
        }
        return sectors == 0 || taken >= sectors;
    }

    bool readSector(uint32_t id, uint8_t* buffer) const {
        return id < m_sectors &&
               readFileAt(m_fd, (uint64_t{id} + 1) * kLargeSectorSize, buffer, kLargeSectorSize);
    }

    // Bytes of a chain, from `offset` within it.
    bool readChain(const std::vector<Run>& runs, uint64_t offset, void* buffer, std::size_t count) const {
        auto* to = static_cast<uint8_t*>(buffer);
        auto run = std::upper_bound(runs.begin(), runs.end(), offset / kLargeSectorSize,
                                    [](uint64_t sector, const Run& r) { return sector < r.before; });
        if (run == runs.begin())
            return count == 0;
        --run;
        while (count > 0) {
            if (run == runs.end())
                return false;
            const uint64_t within = offset - run->before * kLargeSectorSize;
            const uint64_t length = uint64_t{run->count} * kLargeSectorSize;
            if (within >= length) {
                ++run;
                continue;
            }
            const auto n = static_cast<std::size_t>(std::min<uint64_t>(count, length - within));
            if (!readFileAt(m_fd, (uint64_t{run->first} + 1) * kLargeSectorSize + within, to, n))
                return false;
            to += n;
            count -= n;
            offset += n;
            ++run;
        }
        return true;
    }

    int fd() const { return m_fd; }
    uint64_t size() const { return m_size; }
    uint64_t sectors() const { return m_sectors; }
    uint32_t directoryFirst() const { return m_directoryFirst; }
    uint32_t smallTableFirst() const { return m_smallTableFirst; }

private:
    int m_fd;
    uint64_t m_size;
    uint64_t m_sectors = 0;
    std::vector<uint32_t> m_table;
    uint32_t m_directoryFirst = kEndOfChain, m_smallTableFirst = kEndOfChain;
};

// A stream's bytes left in the file, read through its chain; small reads through a window.
class ChainSource final : public StreamSource {
public:
    ChainSource(std::shared_ptr<std::FILE> file, std::shared_ptr<const LargeFile> layout,
                std::vector<Run> runs, uint64_t size)
        : m_file(std::move(file)), m_layout(std::move(layout)), m_runs(std::move(runs)), m_size(size) {}

    uint64_t size() const override { return m_size; }

    bool read(uint64_t offset, void* buffer, size_t count) override {
        if (offset > m_size || count > m_size - offset)
            return false;
        if (count >= kWindow)
            return m_layout->readChain(m_runs, offset, buffer, count);
        if (offset < m_windowStart || offset + count > m_windowStart + m_window.size()) {
            m_window.resize(static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset)));
            m_windowStart = offset;
            if (!m_layout->readChain(m_runs, offset, m_window.data(), m_window.size())) {
                m_window.clear();
                return false;
            }
        }
        std::memcpy(buffer, m_window.data() + (offset - m_windowStart), count);
        return true;
    }

private:
    static constexpr size_t kWindow = 64 * 1024;

    std::shared_ptr<std::FILE> m_file;
    std::shared_ptr<const LargeFile> m_layout;
    std::vector<Run> m_runs;
    uint64_t m_size;
    std::vector<uint8_t> m_window;
    uint64_t m_windowStart = 0;
};

std::string nameOf(const uint8_t* entry) {
    const uint16_t bytes = le::getU16(entry + 0x40);
    std::string utf8;
    const std::size_t units = bytes >= 2 && bytes <= 64 ? bytes / 2 - 1 : 0;
    for (std::size_t i = 0; i < units; ++i) {
        const uint16_t c = le::getU16(entry + 2 * i);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8ToCp1252(utf8).value_or("?");
}

class TreeReader {
public:
    TreeReader(std::shared_ptr<std::FILE> file, std::shared_ptr<const LargeFile> layout, bool leaveInFile)
        : m_file(std::move(file)), m_layout(std::move(layout)), m_leaveInFile(leaveInFile) {}

    bool read(Node& root) {
        std::vector<Run> runs;
        if (!m_layout->chain(m_layout->directoryFirst(), 0, runs) || runs.empty())
            return false;
        uint64_t sectors = 0;
        for (const Run& r : runs)
            sectors += r.count;
        m_directory.resize(static_cast<std::size_t>(sectors) * kLargeSectorSize);
        m_claimed.assign(static_cast<std::size_t>(m_layout->sectors()), false);
        if (!claim(runs) || !m_layout->readChain(runs, 0, m_directory.data(), m_directory.size()))
            return false;
        m_visited.assign(m_directory.size() / 128, false);
        const uint8_t* rootEntry = entry(0);
        if (rootEntry[0x42] != 5)
            return false;
        // The small-block container and its table.
        const uint64_t smallSize = le::getU64(rootEntry + 0x78);
        if (smallSize > m_layout->size())
            return false;
        if (smallSize > 0) {
            std::vector<Run> containerRuns;
            if (!m_layout->chain(le::getU32(rootEntry + 0x74),
                                 (smallSize + kLargeSectorSize - 1) / kLargeSectorSize, containerRuns) ||
                !claim(containerRuns))
                return false;
            m_small.resize(static_cast<std::size_t>(smallSize));
            if (!m_layout->readChain(containerRuns, 0, m_small.data(), m_small.size()))
                return false;
            std::vector<Run> tableRuns;
            if (!m_layout->chain(m_layout->smallTableFirst(), 0, tableRuns) || !claim(tableRuns))
                return false;
            uint64_t tableSectors = 0;
            for (const Run& r : tableRuns)
                tableSectors += r.count;
            std::vector<uint8_t> table(static_cast<std::size_t>(tableSectors) * kLargeSectorSize);
            if (!m_layout->readChain(tableRuns, 0, table.data(), table.size()))
                return false;
            m_smallTable.resize(table.size() / 4);
            for (std::size_t i = 0; i < m_smallTable.size(); ++i)
                m_smallTable[i] = le::getU32(table.data() + 4 * i);
            m_smallClaimed.assign(m_smallTable.size(), false);
        }
        m_visited[0] = true;
        root.isStorage = true;
        std::memcpy(root.classId.bytes, rootEntry + 0x50, 16);
        return readChildren(le::getU32(rootEntry + 0x4C), root, 0);
    }

private:
    const uint8_t* entry(uint32_t id) const { return m_directory.data() + std::size_t{id} * 128; }

    // Marks the sectors of a chain as taken; false when one of them already was.
    bool claim(const std::vector<Run>& runs) {
        for (const Run& r : runs)
            for (uint64_t id = r.first; id < uint64_t{r.first} + r.count; ++id) {
                if (m_claimed[static_cast<std::size_t>(id)])
                    return false;
                m_claimed[static_cast<std::size_t>(id)] = true;
            }
        return true;
    }

    // The entries of the tree of siblings under `top`, in order.
    bool readChildren(uint32_t top, Node& node, int depth) {
        if (depth > kDeepestStorage)
            return false;
        std::vector<uint32_t> pending;
        if (top != kNoEntry)
            pending.push_back(top);
        while (!pending.empty()) {
            const uint32_t id = pending.back();
            pending.pop_back();
            if (id >= m_visited.size() || m_visited[id])
                return false;
            m_visited[id] = true;
            const uint8_t* e = entry(id);
            for (uint32_t sibling : {le::getU32(e + 0x44), le::getU32(e + 0x48)})
                if (sibling != kNoEntry)
                    pending.push_back(sibling);
            auto child = std::make_shared<Node>();
            const uint8_t type = e[0x42];
            if (type == 1) {
                child->isStorage = true;
                std::memcpy(child->classId.bytes, e + 0x50, 16);
                if (!readChildren(le::getU32(e + 0x4C), *child, depth + 1))
                    return false;
            } else if (type == 2) {
                if (!readStream(e, *child))
                    return false;
            } else {
                return false;
            }
            node.children[nameOf(e)] = std::move(child);
        }
        return true;
    }

    bool readStream(const uint8_t* e, Node& node) {
        node.isStorage = false;
        const uint64_t size = le::getU64(e + 0x78);
        const uint32_t start = le::getU32(e + 0x74);
        if (size > m_layout->size())
            return false;
        if (size == 0)
            return true;
        if (size < kSmallStreamCutoff) {
            // Small blocks of the container, chained by the small-block table.
            uint32_t at = start;
            uint64_t done = 0;
            std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
            for (uint64_t steps = 0; done < size; ++steps) {
                if (at >= m_smallTable.size() || steps > m_smallTable.size() ||
                    (uint64_t{at} + 1) * kSmallBlock > m_small.size() || m_smallClaimed[at])
                    return false;
                m_smallClaimed[at] = true;
                const auto n = static_cast<std::size_t>(std::min<uint64_t>(kSmallBlock, size - done));
                std::memcpy(bytes.data() + done, m_small.data() + std::size_t{at} * kSmallBlock, n);
                done += n;
                at = m_smallTable[at];
            }
            node.data.write(0, bytes.data(), bytes.size());
            return true;
        }
        std::vector<Run> runs;
        if (!m_layout->chain(start, (size + kLargeSectorSize - 1) / kLargeSectorSize, runs) || !claim(runs))
            return false;
        auto source = std::make_unique<ChainSource>(m_file, m_layout, std::move(runs), size);
        if (m_leaveInFile) {
            node.source = std::move(source);
            return true;
        }
        node.data.resizeForOverwrite(size);
        uint64_t at = 0;
        return node.data.pieces([&source, &at](uint8_t* piece, std::size_t n) {
            const bool ok = source->read(at, piece, n);
            at += n;
            return ok;
        });
    }

    std::shared_ptr<std::FILE> m_file;
    std::shared_ptr<const LargeFile> m_layout;
    bool m_leaveInFile;
    std::vector<uint8_t> m_directory;
    std::vector<bool> m_visited;
    std::vector<bool> m_claimed;      // sectors taken by a chain
    std::vector<bool> m_smallClaimed; // small blocks taken by a stream
    std::vector<uint8_t> m_small;
    std::vector<uint32_t> m_smallTable;
};

} // namespace

bool readFileAt(int fd, uint64_t offset, void* buffer, std::size_t count) {
    auto* to = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t n = ::pread(fd, to, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        count -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

bool isLargeCompoundFile(std::FILE* file) {
    uint8_t header[0x20];
    return readFileAt(::fileno(file), 0, header, sizeof header) &&
           std::memcmp(header, kCompoundSignature, sizeof kCompoundSignature) == 0 &&
           le::getU16(header + 0x1E) == 12;
}

HRESULT readLargeCompoundFile(const std::shared_ptr<std::FILE>& file, bool leaveInFile, Node& root) {
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0)
        return STG_E_READFAULT;
    auto layout = std::make_shared<LargeFile>(::fileno(file.get()), static_cast<uint64_t>(info.st_size));
    if (!layout->open())
        return STG_E_READFAULT;
    Node tree;
    if (!TreeReader(file, layout, leaveInFile).read(tree))
        return STG_E_READFAULT;
    root = std::move(tree);
    return S_OK;
}

} // namespace host::storage_detail

// Compound files of the large form: 4096-byte sectors (format version 4), whose directory entries
// carry 64-bit stream sizes, for files whose streams pass what the 512-byte form holds. Written and
// read here, by our own code, with 64-bit offsets throughout.
//
// The writer puts the streams' bytes on the file as they come, each stream in sectors one after
// the other (a stream under the small-stream cutoff of 4096 bytes goes into the small-block
// container instead), and at the end the container, its allocation table, the directory, the
// allocation table and its extension sectors, then the header over the first sector.
#pragma once
#include "host/storage/storage_tree.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace host::storage_detail {

// The first eight bytes of every compound file, of either form.
inline constexpr uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Reads `count` bytes at `offset` of the open file `fd`, through short reads and interruptions;
// false when the file ends first or a read fails.
bool readFileAt(int fd, uint64_t offset, void* buffer, std::size_t count);

inline constexpr uint32_t kLargeSectorSize = 4096;
inline constexpr uint32_t kSmallStreamCutoff = 4096;

class LargeCompoundWriter final : public CompoundSink {
public:
    // Writes to the open, empty file `fd`, from its start.
    explicit LargeCompoundWriter(int fd);
    ~LargeCompoundWriter() override;
    LargeCompoundWriter(const LargeCompoundWriter&) = delete;
    LargeCompoundWriter& operator=(const LargeCompoundWriter&) = delete;

    static constexpr uint32_t kRoot = 0;

    // A storage inside `parent` (the root or a storage added before): its entry number.
    uint32_t addStorage(uint32_t parent, const std::string& name, const ClassId& id);
    void setClass(uint32_t entry, const ClassId& id);
    // Ends the stream being written, if any, and starts one inside `parent`.
    bool startStreamIn(uint32_t parent, const std::string& name);

    void setRootClass(const ClassId& id) override { setClass(kRoot, id); }
    bool startStream(const std::string& name) override { return startStreamIn(kRoot, name); }
    bool write(const void* bytes, std::size_t count) override;
    int finish() override;
    int failure() const override { return m_failure; }

private:
    struct Entry {
        std::u16string name;
        uint8_t type = 0; // 1 storage, 2 stream, 5 root
        ClassId classId;
        uint32_t parent = 0;
        uint32_t start = 0xFFFFFFFE;
        uint64_t size = 0;
        std::vector<uint32_t> children;
        uint32_t left = 0xFFFFFFFF, right = 0xFFFFFFFF, child = 0xFFFFFFFF;
        bool red = false;
    };
    // A run of sectors: a chain from `first` to `first + count - 1`, or `count` sectors all
    // marked `mark` (the allocation table's own sectors and its extension sectors).
    struct Run {
        uint32_t first;
        uint64_t count;
        uint32_t mark; // 0: a chain
    };

    bool fail(int error);
    bool endStream();
    bool put(const void* bytes, std::size_t count);
    bool padToSector();
    bool flushBuffer();
    uint32_t addEntry(uint32_t parent, const std::string& name, uint8_t type);
    uint32_t arrange(std::vector<uint32_t>& sorted, std::size_t from, std::size_t to, int depth,
                     int redDepth);
    bool writeRun(const std::vector<uint8_t>& bytes, uint32_t mark, uint32_t* first, uint64_t* sectors);

    int m_fd;
    int m_failure = 0;
    bool m_finished = false;
    std::vector<uint8_t> m_buffer;
    uint64_t m_written = 0; // bytes of sectors given to the file after the header
    std::vector<Entry> m_entries;
    std::vector<Run> m_runs;
    // The stream being written: its entry, and its first bytes until it is known not to be small.
    uint32_t m_current = 0;
    bool m_open = false;
    std::vector<uint8_t> m_head;
    bool m_large = false;
    std::vector<uint8_t> m_small; // the small-block container
};

// Writes the tree as a compound file of the large form to the open, empty file `fd`: 0 or the
// errno of the failing write.
int writeLargeCompoundFile(const Node& root, int fd);

// True when the file's header declares 4096-byte sectors.
bool isLargeCompoundFile(std::FILE* file);

// Builds the tree from an open compound file of the large form, as readCompoundFile does.
HRESULT readLargeCompoundFile(const std::shared_ptr<std::FILE>& file, bool leaveInFile, Node& root);

} // namespace host::storage_detail

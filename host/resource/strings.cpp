#include "host/resource/strings.h"
#include "host/sys/disk_names.h"

#include "host/bytes/little_endian.h"
#include "host/resource/string_table_format.h"
#include "host/sys/paths.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace host {
namespace {

struct Entry {
    uint32_t id, offset, length;
};

struct Table {
    bool loaded = false;
    uint32_t generation = 0; // raised at every load
    std::vector<Entry> entries;
    std::string text;
};

Table& stringTable() {
    static Table t;
    return t;
}

uint32_t readU32(const std::string& b, size_t at) {
    return host::le::getU32(b.data() + at);
}

bool parse(const std::string& file, Table& t) {
    using namespace strtable;
    if (file.size() < kHeaderSize + kChecksumSize || file.compare(0, kMagic.size(), kMagic) != 0)
        return false;
    const std::string_view body(file.data(), file.size() - kChecksumSize);
    if (host::le::getU64(reinterpret_cast<const unsigned char*>(file.data() + body.size())) != checksum(body))
        return false;
    const std::string bytes(body);
    uint64_t count = readU32(bytes, 8);
    uint64_t textStart = kHeaderSize + count * kEntrySize;
    if (textStart > bytes.size())
        return false;
    t.entries.clear();
    t.entries.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        size_t at = kHeaderSize + i * kEntrySize;
        Entry e{readU32(bytes, at), readU32(bytes, at + 4), readU32(bytes, at + 8)};
        if (textStart + e.offset + static_cast<uint64_t>(e.length) > bytes.size())
            return false;
        if (!t.entries.empty() && t.entries.back().id >= e.id)
            return false;
        t.entries.push_back(e);
    }
    t.text = bytes.substr(textStart);
    return true;
}

bool loadStringFile(const std::string& path, Table& t) {
    t.loaded = true;
    ++t.generation;
    t.entries.clear();
    t.text.clear();
    // Read in one piece: every session reads the whole table at start-up (a character at a time
    // it was a tenth of a console session's start).
    std::ifstream in(diskPath(path), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return false;
    if (!parse(bytes, t)) {
        t.entries.clear();
        return false;
    }
    return true;
}

} // namespace

bool openStringTable(const std::string& path) {
    return loadStringFile(path, stringTable());
}

uint32_t stringTableGeneration() {
    Table& t = stringTable();
    if (!t.loaded)
        loadStringFile(runtimeFilesDir() + "/" + std::string(kStringTableFile), t);
    return t.generation;
}

bool loadString(uint32_t id, std::string& out) {
    Table& t = stringTable();
    if (!t.loaded)
        loadStringFile(runtimeFilesDir() + "/" + std::string(kStringTableFile), t);
    auto it = std::lower_bound(t.entries.begin(), t.entries.end(), id,
                               [](const Entry& e, uint32_t v) { return e.id < v; });
    if (it == t.entries.end() || it->id != id)
        return false;
    out.assign(t.text, it->offset, it->length);
    return true;
}

} // namespace host

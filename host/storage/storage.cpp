#include "host/storage/storage.h"

#include "host/sys/disk_names.h"

#include "host/storage/large_compound_file.h"
#include "host/storage/storage_tree.h"
#include "host/sys/safe_file.h"
#include "host/sys/shared_library.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/stat.h>

namespace host {
namespace storage_detail {

namespace {
CompoundFormThresholds g_thresholds;

// The compound-file module's table, loaded on the first call; null (reported once on the standard
// error) when it cannot be loaded. Without the module such a file can be neither read nor written
// (a read fault, an I/O error).
const modules::CompoundModule* compoundModule() {
    const LoadedModule module = loadProgramModule(modules::kCompoundModuleFile, modules::kCompoundModuleEntry,
                                                  modules::kCompoundModuleVersion, nullptr);
    if (module.table == nullptr)
        reportMissingModule("compound-file", module.failure);
    return static_cast<const modules::CompoundModule*>(module.table);
}

// What a compound file is written to when the module is missing: nothing; every step fails.
class NoCompoundSink final : public CompoundSink {
public:
    void setRootClass(const ClassId&) override {}
    bool startStream(const std::string&) override { return false; }
    bool write(const void*, std::size_t) override { return false; }
    int finish() override { return EIO; }
    int failure() const override { return EIO; }
};
} // namespace

bool needsLargeForm(uint64_t largest, uint64_t total) {
    return largest > g_thresholds.stream || total > g_thresholds.streams;
}

HRESULT readCompoundFile(const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
                         Node& root) {
    const auto* module = compoundModule();
    return module != nullptr ? module->readCompoundFile(path, file, leaveInFile, root) : STG_E_READFAULT;
}

int writeCompoundFile(const Node& root, int fd) {
    const auto* module = compoundModule();
    return module != nullptr ? module->writeCompoundFile(root, fd) : EIO;
}

std::unique_ptr<CompoundSink> newCompoundFileWriter(int fd) {
    if (const auto* module = compoundModule())
        return std::unique_ptr<CompoundSink>(module->newCompoundFileWriter(fd));
    return std::make_unique<NoCompoundSink>();
}

} // namespace storage_detail

void setCompoundFormThresholds(const CompoundFormThresholds& thresholds) {
    storage_detail::g_thresholds = thresholds;
}

CompoundFormThresholds compoundFormThresholds() {
    return storage_detail::g_thresholds;
}

using storage_detail::Node;

namespace {

HRESULT fromErrno(int error, bool writing) {
    switch (error) {
    case 0:
        return S_OK;
    case ENOENT:
        return writing ? STG_E_PATHNOTFOUND : STG_E_FILENOTFOUND;
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return STG_E_MEDIUMFULL;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    case ENAMETOOLONG:
        return STG_E_INVALIDNAME;
    default:
        return writing ? STG_E_WRITEFAULT : STG_E_READFAULT;
    }
}

bool writable(uint32_t mode) {
    return (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
}

bool validName(const std::string& name) {
    return !name.empty() && name.size() <= 31 && name.find_first_of("/\\:!") == std::string::npos;
}

// One open file: its tree, shared by every storage and stream opened inside it. The file is
// written by commit, and when the last object of a changed writable file goes away.
struct File {
    std::string path;
    bool writable = false;
    bool changed = false;
    std::shared_ptr<Node> root = std::make_shared<Node>();

    HRESULT commit() {
        if (!writable)
            return S_OK;
        // A tree the file cannot hold is refused before anything is written; one the 512-byte form
        // cannot hold is written in the large form.
        const uint64_t total = storage_detail::streamBytes(*root);
        if (total > kMaxLargeCompoundStreams)
            return STG_E_DOCFILETOOLARGE;
        const bool large = storage_detail::needsLargeForm(storage_detail::largestStream(*root), total);
        // The file is written straight from the tree into the new file beside the old one.
        const int error = replaceFileWith(path, [this, large](int fd) {
            return large ? storage_detail::writeLargeCompoundFile(*root, fd)
                         : storage_detail::writeCompoundFile(*root, fd);
        });
        if (HRESULT hr = fromErrno(error, true); hr != S_OK)
            return hr;
        changed = false;
        return S_OK;
    }
    ~File() {
        if (changed)
            commit();
    }
};

class StreamImpl final : public Stream {
public:
    StreamImpl(std::shared_ptr<File> file, std::shared_ptr<Node> node, bool canWrite)
        : m_file(std::move(file)), m_node(std::move(node)), m_canWrite(canWrite) {}

    HRESULT read(void* buffer, uint32_t count, uint32_t* done) override {
        if (done)
            *done = 0;
        if (!buffer && count > 0)
            return STG_E_INVALIDPOINTER;
        const uint64_t size = m_node->size();
        uint64_t available = m_position < size ? size - m_position : 0;
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
        if (n > 0 && m_node->source) {
            if (!m_node->source->read(m_position, buffer, n))
                return STG_E_READFAULT;
        } else if (n > 0) {
            m_node->data.read(m_position, buffer, n);
        }
        m_position += n;
        if (done)
            *done = n;
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override {
        if (done)
            *done = 0;
        if (!m_canWrite)
            return STG_E_ACCESSDENIED;
        if (!buffer && count > 0)
            return STG_E_INVALIDPOINTER;
        if (m_position + count > storage_detail::kMaxStreamSize)
            return STG_E_DOCFILETOOLARGE;
        m_node->data.write(m_position, buffer, count);
        m_position += count;
        m_file->changed = true;
        if (done)
            *done = count;
        return S_OK;
    }

    HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<int64_t>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<int64_t>(m_node->size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        int64_t target;
        if (__builtin_add_overflow(base, move, &target) || target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<uint64_t>(target);
        if (newPosition)
            *newPosition = m_position;
        return S_OK;
    }

    HRESULT setSize(uint64_t size) override {
        if (!m_canWrite)
            return STG_E_ACCESSDENIED;
        if (size > storage_detail::kMaxStreamSize)
            return STG_E_DOCFILETOOLARGE;
        m_node->data.resize(size);
        m_file->changed = true;
        return S_OK;
    }

    uint64_t size() const override { return m_node->size(); }

private:
    std::shared_ptr<File> m_file;
    std::shared_ptr<Node> m_node;
    bool m_canWrite;
    uint64_t m_position = 0;
};

class StorageImpl final : public Storage {
public:
    StorageImpl(std::shared_ptr<File> file, std::shared_ptr<Node> node, bool canWrite, bool isRoot)
        : m_file(std::move(file)), m_node(std::move(node)), m_canWrite(canWrite), m_isRoot(isRoot) {}

    HRESULT createStream(const std::string& name, uint32_t mode, Stream** out) override {
        auto [hr, node] = create(name, mode, false);
        if (hr == S_OK)
            *out = new StreamImpl(m_file, node, true);
        return hr;
    }

    HRESULT openStream(const std::string& name, uint32_t mode, Stream** out) override {
        auto [hr, node] = open(name, mode, false);
        if (hr == S_OK)
            *out = new StreamImpl(m_file, node, m_canWrite && writable(mode));
        return hr;
    }

    HRESULT createStorage(const std::string& name, uint32_t mode, Storage** out) override {
        auto [hr, node] = create(name, mode, true);
        if (hr == S_OK)
            *out = new StorageImpl(m_file, node, true, false);
        return hr;
    }

    HRESULT openStorage(const std::string& name, uint32_t mode, Storage** out) override {
        auto [hr, node] = open(name, mode, true);
        if (hr == S_OK)
            *out = new StorageImpl(m_file, node, m_canWrite && writable(mode), false);
        return hr;
    }

    HRESULT destroyElement(const std::string& name) override {
        if (!m_canWrite)
            return STG_E_ACCESSDENIED;
        if (m_node->children.erase(name) == 0)
            return STG_E_FILENOTFOUND;
        m_file->changed = true;
        return S_OK;
    }

    HRESULT setClass(const ClassId& id) override {
        if (!m_canWrite)
            return STG_E_ACCESSDENIED;
        m_node->classId = id;
        m_file->changed = true;
        return S_OK;
    }

    ClassId classId() const override { return m_node->classId; }

    std::vector<StorageElement> elements() const override {
        std::vector<StorageElement> list;
        for (const auto& [name, node] : m_node->children)
            list.push_back({name, node->isStorage, node->isStorage ? 0 : node->size()});
        return list;
    }

    HRESULT commit() override { return m_isRoot ? m_file->commit() : S_OK; }

private:
    std::pair<HRESULT, std::shared_ptr<Node>> create(const std::string& name, uint32_t mode, bool isStorage) {
        if (!validName(name))
            return {STG_E_INVALIDNAME, nullptr};
        if (!m_canWrite)
            return {STG_E_ACCESSDENIED, nullptr};
        if (m_node->children.contains(name)) {
            if (!(mode & STGM_CREATE))
                return {STG_E_FILEALREADYEXISTS, nullptr};
            m_node->children.erase(name); // replaced: the new element takes the new spelling
        }
        auto node = std::make_shared<Node>();
        node->isStorage = isStorage;
        m_node->children[name] = node;
        m_file->changed = true;
        return {S_OK, node};
    }

    std::pair<HRESULT, std::shared_ptr<Node>> open(const std::string& name, uint32_t mode, bool isStorage) {
        if (!validName(name))
            return {STG_E_INVALIDNAME, nullptr};
        if (writable(mode) && !m_canWrite)
            return {STG_E_ACCESSDENIED, nullptr};
        auto it = m_node->children.find(name);
        if (it == m_node->children.end() || it->second->isStorage != isStorage)
            return {STG_E_FILENOTFOUND, nullptr};
        return {S_OK, it->second};
    }

    std::shared_ptr<File> m_file;
    std::shared_ptr<Node> m_node;
    bool m_canWrite;
    bool m_isRoot;
};

// ---- files written in one pass ----

// The state of a file written in one pass, shared by its root and its streams. Every write goes
// through one buffer of 1 MB, passed on whenever it is full: a stream written field by field
// reaches the file in large pieces, and the system copies the file's bytes from this buffer, not
// from wherever the caller holds them (from the worksheet's cell store that copy was at times
// twice as slow as the whole save).
struct OnePassFile {
    OnePassFile(int fd, bool large)
        : sink(large ? std::unique_ptr<storage_detail::CompoundSink>(
                           new storage_detail::LargeCompoundWriter(fd))
                     : storage_detail::newCompoundFileWriter(fd)),
          writer(*sink), limit(large ? kMaxLargeCompoundStreams : kMaxCompoundStream) {
        pending.reserve(kGather);
    }

    std::unique_ptr<storage_detail::CompoundSink> sink;
    storage_detail::CompoundSink& writer;
    uint64_t limit; // of a stream
    std::vector<uint8_t> pending;
    int current = 0; // the number of the stream being written, from 1
    bool finished = false;

    static constexpr std::size_t kGather = 1024 * 1024;

    bool flush() {
        if (pending.empty())
            return true;
        const bool ok = writer.write(pending.data(), pending.size());
        pending.clear();
        return ok;
    }
    bool write(const void* bytes, std::size_t count) {
        const auto* from = static_cast<const uint8_t*>(bytes);
        while (count > 0) {
            const std::size_t n = std::min(count, kGather - pending.size());
            pending.insert(pending.end(), from, from + n);
            from += n;
            count -= n;
            if (pending.size() == kGather && !flush())
                return false;
        }
        return true;
    }
    HRESULT failure() const {
        const int error = writer.failure();
        return error != 0 ? fromErrno(error, true) : STG_E_WRITEFAULT;
    }
};

class OnePassStream final : public Stream {
public:
    OnePassStream(std::shared_ptr<OnePassFile> file, int number, std::shared_ptr<uint64_t> size)
        : m_file(std::move(file)), m_number(number), m_size(std::move(size)) {}

    HRESULT read(void*, uint32_t, uint32_t* done) override {
        if (done)
            *done = 0;
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override {
        if (done)
            *done = 0;
        if (!buffer && count > 0)
            return STG_E_INVALIDPOINTER;
        if (!open())
            return STG_E_INVALIDFUNCTION;
        if (*m_size + count > m_file->limit)
            return STG_E_DOCFILETOOLARGE;
        if (!m_file->write(buffer, count))
            return m_file->failure();
        *m_size += count;
        if (done)
            *done = count;
        return S_OK;
    }

    // Only to where the stream is: its end.
    HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        const bool stays = (origin == STREAM_SEEK_CUR || origin == STREAM_SEEK_END) ? move == 0
                           : origin == STREAM_SEEK_SET ? move >= 0 && static_cast<uint64_t>(move) == *m_size
                                                       : false;
        if (!stays)
            return STG_E_INVALIDFUNCTION;
        if (newPosition)
            *newPosition = *m_size;
        return S_OK;
    }

    HRESULT setSize(uint64_t size) override {
        return size == *m_size && open() ? S_OK : STG_E_INVALIDFUNCTION;
    }

    uint64_t size() const override { return *m_size; }

private:
    bool open() const { return !m_file->finished && m_file->current == m_number; }

    std::shared_ptr<OnePassFile> m_file;
    int m_number;
    std::shared_ptr<uint64_t> m_size;
};

class OnePassStorage final : public Storage {
public:
    explicit OnePassStorage(std::shared_ptr<OnePassFile> file) : m_file(std::move(file)) {}

    HRESULT createStream(const std::string& name, uint32_t, Stream** out) override {
        if (!out)
            return STG_E_INVALIDPOINTER;
        *out = nullptr;
        if (!validName(name))
            return STG_E_INVALIDNAME;
        if (m_file->finished)
            return STG_E_INVALIDFUNCTION;
        if (!m_streams.empty() && !storage_detail::NameLess()(m_streams.back().name, name))
            return storage_detail::NameLess()(name, m_streams.back().name) ? STG_E_INVALIDFUNCTION
                                                                           : STG_E_FILEALREADYEXISTS;
        if (!m_file->flush() || !m_file->writer.startStream(name))
            return m_file->failure();
        m_streams.push_back({name, std::make_shared<uint64_t>(0)});
        m_file->current = static_cast<int>(m_streams.size());
        *out = new OnePassStream(m_file, m_file->current, m_streams.back().size);
        return S_OK;
    }

    HRESULT openStream(const std::string& name, uint32_t, Stream** out) override {
        if (out)
            *out = nullptr;
        if (!validName(name))
            return STG_E_INVALIDNAME;
        for (const Entry& stream : m_streams)
            if (!storage_detail::NameLess()(stream.name, name) &&
                !storage_detail::NameLess()(name, stream.name))
                return STG_E_INVALIDFUNCTION; // written already: it cannot be opened again
        return STG_E_FILENOTFOUND;
    }

    HRESULT createStorage(const std::string&, uint32_t, Storage** out) override {
        if (out)
            *out = nullptr;
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT openStorage(const std::string&, uint32_t, Storage** out) override {
        if (out)
            *out = nullptr;
        return STG_E_FILENOTFOUND;
    }
    HRESULT destroyElement(const std::string&) override { return STG_E_INVALIDFUNCTION; }

    HRESULT setClass(const ClassId& id) override {
        if (m_file->finished)
            return STG_E_INVALIDFUNCTION;
        m_class = id;
        m_file->writer.setRootClass(id);
        return S_OK;
    }
    ClassId classId() const override { return m_class; }

    std::vector<StorageElement> elements() const override {
        std::vector<StorageElement> list;
        for (const Entry& stream : m_streams)
            list.push_back({stream.name, false, *stream.size});
        return list;
    }

    // The file is finished when the writer's call returns.
    HRESULT commit() override { return S_OK; }

private:
    struct Entry {
        std::string name;
        std::shared_ptr<uint64_t> size;
    };

    std::shared_ptr<OnePassFile> m_file;
    std::vector<Entry> m_streams;
    ClassId m_class;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Positions of the hex digit pairs of each stored byte in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
constexpr int kBytePositions[16] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};

} // namespace

ClassId ClassId::fromText(const std::string& text) {
    ClassId id;
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return id;
    for (int i = 0; i < 16; ++i) {
        int hi = hexValue(text[kBytePositions[i]]), lo = hexValue(text[kBytePositions[i] + 1]);
        if (hi < 0 || lo < 0)
            return ClassId{};
        id.bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return id;
}

std::string ClassId::text() const {
    std::string out = "{00000000-0000-0000-0000-000000000000}";
    const char* digits = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        out[kBytePositions[i]] = digits[bytes[i] >> 4];
        out[kBytePositions[i] + 1] = digits[bytes[i] & 0xF];
    }
    return out;
}

HRESULT createStorageFile(const std::string& path, uint32_t mode, Storage** out) {
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    struct stat st;
    if (::stat(diskPath(path).c_str(), &st) == 0 && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    auto file = std::make_shared<File>();
    file->path = path;
    file->writable = true;
    if (HRESULT hr = file->commit(); hr != S_OK) {
        file->writable = false;
        return hr;
    }
    *out = new StorageImpl(file, file->root, true, true);
    return S_OK;
}

HRESULT openStorageFile(const std::string& path, uint32_t mode, Storage** out) {
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    // A file opened for writing is read into memory and closed; one opened for reading keeps its
    // streams' bytes in the file, open until the last object of the file is released.
    std::FILE* opened = std::fopen(diskPath(path).c_str(), "rbe"); // e: closed on exec
    if (!opened)
        return fromErrno(errno, false);
    const std::shared_ptr<std::FILE> handle(opened, [](std::FILE* f) { std::fclose(f); });
    struct stat st;
    if (::fstat(fileno(handle.get()), &st) != 0)
        return fromErrno(errno, false);
    if (S_ISDIR(st.st_mode))
        return fromErrno(EISDIR, false);
    auto file = std::make_shared<File>();
    if (HRESULT hr = storage_detail::readCompoundFile(path, handle, !writable(mode), *file->root); hr != S_OK)
        return hr;
    file->path = path;
    file->writable = writable(mode);
    *out = new StorageImpl(file, file->root, file->writable, true);
    return S_OK;
}

HRESULT writeStorageFileInOnePass(const std::string& path, const std::function<HRESULT(Storage*)>& write,
                                  bool* created, uint64_t plannedBytes) {
    if (plannedBytes > kMaxLargeCompoundStreams) {
        if (created)
            *created = false;
        return STG_E_DOCFILETOOLARGE;
    }
    const bool large = storage_detail::needsLargeForm(plannedBytes, plannedBytes);
    bool ran = false;
    HRESULT result = S_OK;
    std::exception_ptr thrown;
    const int error = replaceFileWith(path, [&](int fd) {
        ran = true;
        std::shared_ptr<OnePassFile> file;
        OnePassStorage* root = nullptr;
        try {
            file = std::make_shared<OnePassFile>(fd, large);
            root = new OnePassStorage(file);
        } catch (...) {
            thrown = std::current_exception();
            return ENOMEM; // nothing may leave this call: the new file must go
        }
        try {
            result = write(root);
        } catch (...) {
            thrown = std::current_exception();
        }
        root->release();
        const bool flushed = file->flush();
        const int finished = file->writer.finish();
        file->finished = true;
        if (thrown || result != S_OK)
            return finished != 0 ? finished : ECANCELED; // the new file goes
        return finished != 0 ? finished : flushed ? 0 : EIO;
    });
    if (created)
        *created = ran;
    if (thrown)
        std::rethrow_exception(thrown);
    if (result != S_OK)
        return result;
    return fromErrno(error, true);
}

HRESULT isStorageFile(const std::string& path) {
    std::FILE* f = std::fopen(diskPath(path).c_str(), "rb");
    if (!f)
        return fromErrno(errno, false);
    unsigned char head[8] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == sizeof head && std::memcmp(head, storage_detail::kCompoundSignature, sizeof head) == 0
               ? S_OK
               : S_FALSE;
}

} // namespace host

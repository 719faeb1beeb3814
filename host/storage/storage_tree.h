// The in-memory tree of a compound file and its conversion to and from the file's bytes.
#pragma once
#include "host/storage/storage.h"
#include "host/storage/stream_bytes.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::storage_detail {

// Element names compare ignoring case, as in compound files.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The bytes of a stream of a file opened for reading only: they stay in the file, and a large read
// goes from the file straight into the reader's buffer.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual uint64_t size() const = 0;
    // Copies `count` (1 or more) bytes from `offset`, within the size; false when the file fails.
    virtual bool read(uint64_t offset, void* buffer, size_t count) = 0;
};

struct Node {
    bool isStorage = true;
    ClassId classId;
    std::map<std::string, std::shared_ptr<Node>, NameLess> children;
    // A stream's bytes are in `data`, or in the file when `source` is set (read-only files).
    StreamBytes data;
    std::unique_ptr<StreamSource> source;

    uint64_t size() const { return source ? source->size() : data.size(); }
};

// The largest stream this layer keeps: what a file of the large form holds.
inline constexpr uint64_t kMaxStreamSize = kMaxLargeCompoundStreams;

// Builds the tree from an open compound file, read from its start (`path` names it in messages).
// The streams' bytes are read into the tree, or with `leaveInFile` left in the file, which their
// sources then keep open. STG_E_INVALIDHEADER when it is no compound file, STG_E_READFAULT when
// it is damaged or cannot be read.
HRESULT readCompoundFile(const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
                         Node& root);
// Writes a compound file holding the tree to the open, empty file `fd`. Returns 0 or the errno of
// the failing write (EIO when the compound-file library fails on its own).
int writeCompoundFile(const Node& root, int fd);
// The bytes of all the streams of the tree together, and of its largest stream.
uint64_t streamBytes(const Node& node);
uint64_t largestStream(const Node& node);
// Whether streams of these sizes need the large form (the thresholds of compoundFormThresholds).
bool needsLargeForm(uint64_t largest, uint64_t total);

// What a compound file is written through in one pass: the root's streams one after the other.
class CompoundSink {
public:
    virtual ~CompoundSink() = default;
    virtual void setRootClass(const ClassId& id) = 0;
    // Ends the stream being written, if any, and starts the next one. False once anything failed.
    virtual bool startStream(const std::string& name) = 0;
    // Appends to the stream started last. False once anything failed.
    virtual bool write(const void* bytes, std::size_t count) = 0;
    // Ends the last stream and writes the tables: 0 or the errno of the first failure. The file
    // is not forced to disk.
    virtual int finish() = 0;
    // 0, or the errno of the first failure so far.
    virtual int failure() const = 0;
};

// A compound file written in one pass to the open, empty file `fd`: the root's streams one after
// the other, each from its start to its end, their bytes going on to the file as they come (the
// library keeps only a stream's first 4096 bytes, until it knows whether the stream is small). The
// tables and the directory follow at finish(). Streams started in name order (NameLess) give the
// file writeCompoundFile gives for the same tree.
class CompoundFileWriter final : public CompoundSink {
public:
    explicit CompoundFileWriter(int fd);
    // Abandons a file not finished: what it wrote is left as it is, for the caller to remove.
    ~CompoundFileWriter() override;
    CompoundFileWriter(const CompoundFileWriter&) = delete;
    CompoundFileWriter& operator=(const CompoundFileWriter&) = delete;

    void setRootClass(const ClassId& id) override { m_rootClass = id; }
    bool startStream(const std::string& name) override;
    bool write(const void* bytes, std::size_t count) override;
    // As CompoundSink; EIO when the compound-file library fails on its own.
    int finish() override;
    int failure() const override { return m_failure; }

private:
    bool fail();
    bool endStream();
    int close();

    std::FILE* m_file = nullptr;
    void* m_sink = nullptr;   // GsfOutput
    void* m_root = nullptr;   // GsfOutfile
    void* m_stream = nullptr; // GsfOutput of the stream being written
    ClassId m_rootClass;
    int m_failure = 0;
    bool m_closed = false;
};

// A CompoundFileWriter for `fd`, made in the compound-file module; without the module, a sink
// whose every step fails with EIO.
std::unique_ptr<CompoundSink> newCompoundFileWriter(int fd);

} // namespace host::storage_detail

// The compound-file module's table (libksx_compound.so, host/modules/compound_module.h), declared
// beside its caller: the program's side of the three functions above (host/storage/storage.cpp)
// loads the module on first use.
namespace host::modules {

inline constexpr const char* kCompoundModuleFile = "libksx_compound.so";
inline constexpr const char* kCompoundModuleEntry = "ksxCompoundModule";
// Changed whenever the table below changes.
inline constexpr int kCompoundModuleVersion = 1;

struct CompoundModule {
    HRESULT(*readCompoundFile)
    (const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
     storage_detail::Node& root);
    int (*writeCompoundFile)(const storage_detail::Node& root, int fd);
    // A new CompoundFileWriter, which the caller deletes.
    storage_detail::CompoundSink* (*newCompoundFileWriter)(int fd);
};

} // namespace host::modules

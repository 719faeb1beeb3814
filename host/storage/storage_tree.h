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

// The largest stream this layer keeps (a compound file of format version 3 holds less anyway).
inline constexpr uint64_t kMaxStreamSize = 0x7FFFFFFF;

// Builds the tree from an open compound file, read from its start (`path` names it in messages).
// The streams' bytes are read into the tree, or with `leaveInFile` left in the file, which their
// sources then keep open. STG_E_INVALIDHEADER when it is no compound file, STG_E_READFAULT when
// it is damaged or cannot be read.
HRESULT readCompoundFile(const std::string& path, const std::shared_ptr<std::FILE>& file, bool leaveInFile,
                         Node& root);
// Writes a compound file holding the tree to the open, empty file `fd`. Returns 0 or the errno of
// the failing write (EIO when the compound-file library fails on its own).
int writeCompoundFile(const Node& root, int fd);

} // namespace host::storage_detail

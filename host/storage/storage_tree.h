// The in-memory tree of a compound file and its conversion to and from the file's bytes.
#pragma once
#include "host/storage/storage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host::storage_detail {

// Element names compare ignoring case, as in compound files.
struct NameLess {
    bool operator()(const std::string &a, const std::string &b) const;
};

struct Node {
    bool isStorage = true;
    ClassId classId;
    std::map<std::string, std::shared_ptr<Node>, NameLess> children;
    std::vector<uint8_t> data;
};

// The largest stream this layer keeps (a compound file of format version 3 holds less anyway).
inline constexpr uint64_t kMaxStreamSize = 0x7FFFFFFF;

// Builds the tree from a compound file's bytes; STG_E_INVALIDHEADER when they are none.
HRESULT readCompoundFile(const std::string &bytes, Node &root);
// Gives the bytes of a compound file holding the tree.
HRESULT writeCompoundFile(const Node &root, std::string &bytes);

} // namespace host::storage_detail

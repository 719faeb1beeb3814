// The parts of the compound-file tree that need no compound-file library: the order of element
// names, null class ids and the sizes of a tree's streams. Part of the program and of the
// compound-file module alike.
#include "host/storage/storage_tree.h"

#include <algorithm>

namespace host {

bool ClassId::isNull() const {
    return *this == ClassId{};
}

namespace storage_detail {

namespace {
unsigned char fold(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    return c;
}
} // namespace

bool NameLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
    });
}

uint64_t streamBytes(const Node& node) {
    if (!node.isStorage)
        return node.size();
    uint64_t total = 0;
    for (const auto& [name, child] : node.children)
        total += streamBytes(*child);
    return total;
}

uint64_t largestStream(const Node& node) {
    if (!node.isStorage)
        return node.size();
    uint64_t largest = 0;
    for (const auto& [name, child] : node.children)
        largest = std::max(largest, largestStream(*child));
    return largest;
}

} // namespace storage_detail
} // namespace host

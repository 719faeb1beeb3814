// The check sum the build writes into the program's own compiled files (the string table, the
// help book) and their readers compare, so that a file changed after it was built is refused
// rather than read.
#pragma once
#include <cstdint>
#include <string_view>

namespace host {

// 64-bit FNV-1a: each step is a one-to-one map of the running sum, so any one changed byte
// changes the sum; fast enough to check a whole file at every start.
inline uint64_t checksum(std::string_view bytes) {
    uint64_t sum = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        sum ^= static_cast<unsigned char>(c);
        sum *= 0x100000001b3ull;
    }
    return sum;
}

} // namespace host

#include "files/workspace/part_storage.h"

#include "host/sys/disk_names.h"

#include "files/workspace/stream_words.h"

#include <cstddef>

namespace wsstream {

namespace {
constexpr std::size_t kCopyBlock = 1024;
} // namespace

bool copyFileToStream(const std::string& path, host::Stream& s) {
    std::FILE* f = std::fopen(host::diskPath(path).c_str(), "rb");
    if (f == nullptr)
        return false;
    char block[kCopyBlock];
    std::size_t n = 0;
    bool ok = true;
    while (ok && (n = std::fread(block, 1, sizeof block, f)) > 0)
        ok = writeBytes(s, block, n);
    std::fclose(f);
    return ok;
}

bool copyStreamToFile(host::Stream& s, const std::string& path) {
    std::FILE* f = std::fopen(host::diskPath(path).c_str(), "wb");
    if (f == nullptr)
        return false;
    char block[kCopyBlock];
    bool ok = true;
    for (;;) {
        uint32_t done = 0;
        s.read(block, sizeof block, &done);
        if (done > 0 && std::fwrite(block, 1, done, f) != done)
            ok = false;
        if (done < sizeof block || !ok)
            break;
    }
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

} // namespace wsstream

// The record reads and writes of the spreadsheet files.
#include "io/io_formats.h"

#include <cstdint>

namespace {

bool fits(size_t size, size_t count) {
    return size == 0 || count <= SIZE_MAX / size;
}

} // namespace

extern "C" {

size_t XLSfread(void* buffer, size_t size, size_t count, std::FILE* file, XLS_BUF_TYPE) {
    if (buffer == nullptr || file == nullptr || !fits(size, count))
        return 0;
    return std::fread(buffer, size, count, file);
}

size_t XLSfwrite(const void* buffer, size_t size, size_t count, std::FILE* file, XLS_BUF_TYPE) {
    if (buffer == nullptr || file == nullptr || !fits(size, count))
        return 0;
    return std::fwrite(buffer, size, count, file);
}

} // extern "C"

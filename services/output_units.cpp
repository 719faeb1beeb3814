#include "services/output_units.h"

#include "host/text/cp1252.h"

#include <cerrno>
#include <unordered_map>

namespace {

std::unordered_map<INT4, std::FILE*> g_units;

} // namespace

void mAttachOutputUnit(INT4 unit, std::FILE* file) {
    g_units[unit] = file;
}

void mDetachOutputUnit(INT4 unit) {
    g_units.erase(unit);
}

INT4 mWriteUnitRecord(INT4 unit, std::string_view record) {
    const auto it = g_units.find(unit);
    if (it == g_units.end() || it->second == nullptr)
        return EBADF;
    std::FILE* file = it->second;
    // Listings are text for the user: UTF-8.
    const std::string utf8 = host::cp1252ToUtf8(record);
    if (std::fwrite(utf8.data(), 1, utf8.size(), file) != utf8.size() || std::fputc('\n', file) == EOF)
        return errno != 0 ? errno : EIO;
    return 0;
}

void mDetachAllOutputUnits() {
    g_units.clear();
}

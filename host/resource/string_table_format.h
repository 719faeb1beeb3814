// Layout of the compiled string table file (little-endian):
//   magic "KSXSTR01" (8 bytes), entry count u32,
//   count entries of { id u32, offset u32, length u32 } sorted by id (offset from the start of
//   the text area), then the text area.
#pragma once
#include <cstdint>
#include <string_view>

namespace host::strtable {
inline constexpr std::string_view kMagic = "KSXSTR01";
inline constexpr uint32_t kHeaderSize = 12;
inline constexpr uint32_t kEntrySize = 12;
} // namespace host::strtable

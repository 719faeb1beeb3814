// Layout of the compiled string table file (little-endian):
//   magic "KSXSTR02" (8 bytes), entry count u32,
//   count entries of { id u32, offset u32, length u32 } sorted by id (offset from the start of
//   the text area), then the text area, then the u64 check sum (`checksum`) of every byte before
//   it: a table whose sum differs was changed after it was built and is refused whole.
#pragma once
#include "host/bytes/checksum.h"

#include <cstdint>
#include <string_view>

namespace host::strtable {
inline constexpr std::string_view kMagic = "KSXSTR02";
inline constexpr uint32_t kHeaderSize = 12;
inline constexpr uint32_t kEntrySize = 12;
inline constexpr uint32_t kChecksumSize = 8;

using host::checksum;
} // namespace host::strtable

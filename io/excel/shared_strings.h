// The shared string table of a BIFF8 workbook: the SST record and the CONTINUE records after it,
// read into whole texts. A string's characters may run on into the next CONTINUE record, which
// then starts with a new option byte (8-bit or 16-bit characters); formatting runs and phonetic
// data are passed over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kio {

// `segments` holds the SST body and then the bodies of the CONTINUE records that follow it. The
// texts read go to `out` (replacing what it held). False when the table ends inside a string or
// gives fewer strings than it states; `out` then holds the strings read whole.
bool readSharedStrings(const std::vector<std::vector<uint8_t>>& segments, std::vector<std::string>& out);

} // namespace kio

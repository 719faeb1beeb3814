// The clipboard: an in-process store of data by format. Standard formats have their fixed ids;
// registered formats get ids from 0xC000 up, the same id for the same name (ignoring case).
#pragma once
#include <cstdint>
#include <string>

namespace host::clipboard {

using Format = uint32_t;
inline constexpr Format CF_TEXT = 1;

Format registerFormat(const std::string& name);
std::string formatName(Format format); // empty for an unknown id

// Empties the clipboard (the start of every copy), then puts data of one or more formats.
void empty();
void setData(Format format, std::string bytes);
bool hasData(Format format);
// False when the clipboard holds nothing of that format.
bool getData(Format format, std::string& out);

void reset(); // tests: no data, no registered formats

} // namespace host::clipboard

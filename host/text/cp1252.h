// Conversion between the system's internal single-byte text (Windows-1252) and UTF-8,
// used at the edges: terminal, text files, the authored resource sources.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined map to U+FFFD.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. Characters that have no Windows-1252 byte (and malformed UTF-8)
// become `replacement`; when `replacement` is 0 the conversion fails instead.
std::optional<std::string> utf8ToCp1252(std::string_view text, char replacement = '?');

} // namespace host

// Texts of spreadsheet records in the system's single-byte text (Windows-1252): 8-bit characters
// as they are, 16-bit characters (UTF-16 code units) converted, '?' for what has no byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kio {

// Appends `count` UTF-16 code units stored little-endian at `bytes` (2 x count bytes).
void appendUtf16(std::string& out, const uint8_t* bytes, std::size_t count);
// Appends `count` 8-bit characters that are the low bytes of UTF-16 code units (the compressed
// form of BIFF8 texts: Latin-1).
void appendCompressedUtf16(std::string& out, const uint8_t* bytes, std::size_t count);

// The system's text as UTF-16 code units.
std::vector<uint16_t> cp1252ToUtf16(std::string_view text);

} // namespace kio

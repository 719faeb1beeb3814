// The number forms of 1-2-3 release 3 files: the 10-byte extended-precision number and the
// 16-bit small number, and the format codes that mark dates and times.
#pragma once
#include <cstdint>

namespace kio {

// Decodes a 10-byte number. False for the special values (errors, not-available results) and for
// magnitudes a double cannot hold: no cell is made for them. `zero` tells an encoded zero, which
// is never a date.
bool decodeLotusExtended(const uint8_t* bytes, double& value, bool& zero);
// Decodes a small number.
double decodeLotusSmall(uint16_t word);

// Format bytes of WKS and WK1 cells: bits 6 to 4 the format type, bits 3 to 0 the special code
// when the type is 7.
enum class LotusDateKind { None, Date, Time };
LotusDateKind lotusIntegerDateKind(uint8_t format);
LotusDateKind lotusNumberDateKind(uint8_t format);
LotusDateKind lotusWk3FormatDateKind(uint8_t format);

} // namespace kio

// Huffman codes of the block codec: lengths built from symbol frequencies (at most 16 bits) and
// the canonical codes that follow from the lengths.
#pragma once
#include <cstdint>

namespace codec {

// Builds the code lengths of symbols 0 to n - 1 (n at most 511) from their frequencies. Returns
// n or more when two or more symbols occur; otherwise the one symbol that occurs (0 when none
// does), with every length 0: such a code is sent in its one-symbol form and takes no bits.
int makeCodeLengths(int n, const uint32_t* freq, uint8_t* len);

// Canonical codes: shorter codes first, equal lengths in increasing symbol order. Lengths must
// fill the code space exactly.
void makeCanonicalCodes(int n, const uint8_t* len, uint16_t* code);

} // namespace codec

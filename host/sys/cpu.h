// What the processor offers beyond the baseline the program is built for.
#pragma once

namespace host {

// True when the processor has 256-bit vector registers with double-precision arithmetic
// (AVX2); kernels built for them may then be called.
bool hasWideVectorRegisters();

// True when the processor counts the set bits of a word in one instruction (POPCNT); kernels
// built for it may then be called.
bool hasBitCount();

} // namespace host
